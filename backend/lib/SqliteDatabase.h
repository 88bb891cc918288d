#pragma once
// The embedded store: one SQLite file, opened with WAL, synchronous=FULL, foreign keys on and a
// busy timeout; the schema is created or brought up to date on opening.
#include <map>
#include <memory>
#include <string>

#include "Database.h"

struct sqlite3;

namespace backend {

class SqliteDatabase : public Database {
 public:
  // Opens (creating) the file and migrates its schema. A new file is made owner-only. A file
  // written by a newer backend (a schema version above this one's) is refused.
  explicit SqliteDatabase(const std::string& path);
  ~SqliteDatabase() override;
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  Statement Prepare(const char* sql) override;
  void Exec(const char* sql) override;

 private:
  void Migrate();

  sqlite3* m_Db = nullptr;
  std::map<const char*, std::unique_ptr<PreparedStatement>> m_Cache;
};

}  // namespace backend
