#pragma once
// A thin RAII layer over one SQLite connection: prepared statements with bound parameters only
// (there is no way to run SQL text built from values), cached per connection, and a guard for
// one BEGIN IMMEDIATE transaction. Errors throw DatabaseError.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : m_Db(db), m_Stmt(stmt) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();  // resets and clears bindings, so the cached statement is ready for reuse

  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, const std::string& value);
  Statement& BindNull(int index);

  bool Step();  // true when a row is ready
  void Run();   // steps to completion

  int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3* m_Db;
  sqlite3_stmt* m_Stmt;
};

class Database {
 public:
  // Opens (creating) the file with WAL, synchronous=FULL, foreign keys on and a busy timeout,
  // and creates the schema. A new file is made owner-only.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // The SQL must be a constant of the program; values go through Bind.
  Statement Prepare(const char* sql);
  // Runs constant SQL without parameters (schema, pragmas, transaction control).
  void Exec(const char* sql);
  int64_t Changes() const;

 private:
  sqlite3* m_Db = nullptr;
  std::map<const char*, sqlite3_stmt*> m_Cache;
};

// One BEGIN IMMEDIATE ... COMMIT; rolls back when destroyed uncommitted.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  void Commit();

 private:
  Database& m_Db;
  bool m_Done = false;
};

}  // namespace backend
