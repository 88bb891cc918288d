#pragma once
// One connection to a PostgreSQL store through libpq: the program's SQL (?1 parameters) is
// prepared once per connection with $1 parameters; values travel as text. The schema is created
// or brought up to date on connecting, under an advisory lock, so backend processes starting
// together migrate it once.
#include <map>
#include <memory>
#include <string>

#include "Database.h"

struct pg_conn;

namespace backend {

class PgDatabase : public Database {
 public:
  // conninfo: a postgresql:// address or key=value text, as libpq takes them. Error messages
  // never repeat it (it may hold a password).
  explicit PgDatabase(const std::string& conninfo);
  ~PgDatabase() override;
  PgDatabase(const PgDatabase&) = delete;
  PgDatabase& operator=(const PgDatabase&) = delete;

  Statement Prepare(const char* sql) override;
  void Exec(const char* sql) override;

  // Whether a statement failed on a conflict (a serialisation failure or a deadlock) since the
  // last question: the work that saw it may be run again.
  bool TakeConflict();
  // Inside a transaction that a failed statement ended: only ROLLBACK is accepted.
  bool InFailedTransaction() const;
  // True once the connection to the server is lost: the connection is then thrown away.
  bool Broken() const;

 private:
  void Migrate();

  pg_conn* m_Conn = nullptr;
  bool m_Conflict = false;
  std::map<const char*, std::unique_ptr<PreparedStatement>> m_Cache;
};

// "?1" parameters written as PostgreSQL's "$1" (outside quoted text).
std::string PgParameters(const char* sql);

}  // namespace backend
