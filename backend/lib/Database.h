#pragma once
// One connection to the backend's store, whichever database holds it: prepared statements with
// bound parameters only (there is no way to run SQL text built from values), cached per
// connection. The SQL is the program's own constant text, written once for both databases:
// parameters are ?1, ?2, ... and only what SQLite and PostgreSQL both understand is used.
// Errors throw DatabaseError; a transaction that lost a race with another (PostgreSQL's
// serialisation failure or deadlock) throws ConflictError, and running it again may succeed.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace backend {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ConflictError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// What a database's prepared statement does; Statement is the handle callers hold.
class PreparedStatement {
 public:
  virtual ~PreparedStatement() = default;
  virtual void Bind(int index, int64_t value) = 0;
  virtual void Bind(int index, const std::string& value) = 0;
  virtual void BindNull(int index) = 0;
  virtual bool Step() = 0;
  virtual int64_t Int(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  virtual bool IsNull(int column) const = 0;
  // Back to unbound and unstepped, ready for the next use.
  virtual void Reset() = 0;
};

class Statement {
 public:
  explicit Statement(PreparedStatement& stmt) : m_Stmt(stmt) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { m_Stmt.Reset(); }  // the cached statement is ready for reuse

  Statement& Bind(int index, int64_t value) {
    m_Stmt.Bind(index, value);
    return *this;
  }
  Statement& Bind(int index, const std::string& value) {
    m_Stmt.Bind(index, value);
    return *this;
  }
  Statement& BindNull(int index) {
    m_Stmt.BindNull(index);
    return *this;
  }

  bool Step() { return m_Stmt.Step(); }  // true when a row is ready
  void Run() {                           // steps to completion
    while (Step()) {
    }
  }

  int64_t Int(int column) const { return m_Stmt.Int(column); }
  std::string Text(int column) const { return m_Stmt.Text(column); }
  bool IsNull(int column) const { return m_Stmt.IsNull(column); }

 private:
  PreparedStatement& m_Stmt;
};

class Database {
 public:
  virtual ~Database() = default;
  // The SQL must be a constant of the program; values go through Bind.
  virtual Statement Prepare(const char* sql) = 0;
  // Runs constant SQL without parameters (schema, transaction control).
  virtual void Exec(const char* sql) = 0;
};

// A part of the current transaction that is undone when the guard goes without Keep().
class Savepoint {
 public:
  explicit Savepoint(Database& db) : m_Db(db) { m_Db.Exec("SAVEPOINT part"); }
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  ~Savepoint() {
    try {
      if (!m_Kept) m_Db.Exec("ROLLBACK TO SAVEPOINT part");
      m_Db.Exec("RELEASE SAVEPOINT part");
    } catch (const DatabaseError&) {
      // The transaction failed already; the store rolls it back whole.
    }
  }
  void Keep() { m_Kept = true; }

 private:
  Database& m_Db;
  bool m_Kept = false;
};

}  // namespace backend
