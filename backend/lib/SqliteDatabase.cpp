#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

namespace backend {
namespace {

// The schema's versions: 1 lacked story_rewards and ad_bonus, 2 the store transactions, 3 the
// rate-limit windows (shared by every backend process on the store) and the version table, 4
// the offerwall credits. Every statement is idempotent, so a file of any older version is
// brought up to date by running them all again. The version is kept both in user_version (what
// files of versions 1 to 3 carry) and in schema_version, the table the PostgreSQL store keeps too.
constexpr int kSchemaVersion = 5;
// IF NOT EXISTS skips a table that is already there, so a column added to this text reaches new
// files only; an existing file would need its own ALTER TABLE.
constexpr const char* kSchemaV3 = R"sql(
CREATE TABLE IF NOT EXISTS users(
  uid TEXT PRIMARY KEY,
  created_utc INTEGER NOT NULL,
  restored_to TEXT);
CREATE TABLE IF NOT EXISTS identities(
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  uid TEXT NOT NULL REFERENCES users(uid),
  created_utc INTEGER NOT NULL,
  PRIMARY KEY(provider, subject));
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY,
  uid TEXT NOT NULL REFERENCES users(uid),
  created_utc INTEGER NOT NULL,
  expires_utc INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_uid ON sessions(uid);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_utc);
CREATE TABLE IF NOT EXISTS accounts(
  uid TEXT PRIMARY KEY REFERENCES users(uid),
  record TEXT NOT NULL,
  session_dt INTEGER NOT NULL,
  banned INTEGER NOT NULL DEFAULT 0,
  gmt_offset_ms INTEGER NOT NULL DEFAULT 0,
  country TEXT NOT NULL DEFAULT '',
  connect_count INTEGER NOT NULL DEFAULT 0,
  created_utc INTEGER NOT NULL,
  updated_utc INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS logs(
  id INTEGER PRIMARY KEY,
  uid TEXT NOT NULL,
  server_utc INTEGER NOT NULL,
  fn TEXT NOT NULL,
  name TEXT,
  entry TEXT);
CREATE INDEX IF NOT EXISTS logs_by_uid ON logs(uid);
CREATE TRIGGER IF NOT EXISTS logs_no_update BEFORE UPDATE ON logs
  BEGIN SELECT RAISE(ABORT, 'logs are append-only'); END;
CREATE TRIGGER IF NOT EXISTS logs_no_delete BEFORE DELETE ON logs
  BEGIN SELECT RAISE(ABORT, 'logs are append-only'); END;
CREATE TABLE IF NOT EXISTS restore_grants(
  target_uid TEXT PRIMARY KEY REFERENCES users(uid),
  caller_uid TEXT NOT NULL REFERENCES users(uid),
  used INTEGER NOT NULL DEFAULT 0,
  created_utc INTEGER NOT NULL,
  used_utc INTEGER);
CREATE TABLE IF NOT EXISTS story_rewards(
  uid TEXT NOT NULL,
  story INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  server_utc INTEGER NOT NULL,
  PRIMARY KEY(uid, story, kind)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS ad_bonus(
  uid TEXT PRIMARY KEY,
  story INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS transactions(
  txid TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  pid TEXT NOT NULL,
  server_utc INTEGER NOT NULL) WITHOUT ROWID;
)sql";

constexpr const char* kSetUserVersion = "PRAGMA user_version = 5";  // kSchemaVersion
constexpr const char* kSchemaV4 = R"sql(
CREATE TABLE IF NOT EXISTS rate_windows(
  kind INTEGER NOT NULL,
  key TEXT NOT NULL,
  start_ms INTEGER NOT NULL,
  used INTEGER NOT NULL,
  PRIMARY KEY(kind, key)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS schema_version(
  version INTEGER NOT NULL);
)sql";
constexpr const char* kSchemaV5 = R"sql(
CREATE TABLE IF NOT EXISTS offerwall_credits(
  txid TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  amount INTEGER NOT NULL,
  remaining INTEGER NOT NULL,
  created_utc INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS offerwall_credits_uid ON offerwall_credits(uid, remaining);
)sql";

// sqlite3_errmsg describes the connection's latest call, so this must run before anything else
// uses db.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw DatabaseError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Owns the statement and finalizes it; the connection is borrowed for error messages and must
// outlive it. Bind indexes start at 1, result columns at 0.
class SqliteStatement : public PreparedStatement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : m_Db(db), m_Stmt(stmt) {}
  ~SqliteStatement() override { sqlite3_finalize(m_Stmt); }

  void Bind(int index, int64_t value) override {
    if (sqlite3_bind_int64(m_Stmt, index, value) != SQLITE_OK) Fail(m_Db, "bind");
  }
  void Bind(int index, const std::string& value) override {
    // SQLITE_TRANSIENT makes SQLite copy the text, so value may be gone by the time of Step. The
    // explicit length keeps embedded zero bytes.
    if (sqlite3_bind_text(m_Stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
      Fail(m_Db, "bind");
    }
  }
  void BindNull(int index) override {
    if (sqlite3_bind_null(m_Stmt, index) != SQLITE_OK) Fail(m_Db, "bind");
  }
  // True means a row is ready to read, false that the statement has finished; any other result,
  // such as a lock still held after the busy timeout, throws.
  bool Step() override {
    int rc = sqlite3_step(m_Stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(m_Db, "step");
  }
  int64_t Int(int column) const override { return sqlite3_column_int64(m_Stmt, column); }
  std::string Text(int column) const override {
    // The text is fetched before its length, because the fetch may convert the value and the
    // length must be that of the converted form. NULL reads as an empty string, which only IsNull
    // tells apart.
    const auto* p = sqlite3_column_text(m_Stmt, column);
    int n = sqlite3_column_bytes(m_Stmt, column);
    return p ? std::string(reinterpret_cast<const char*>(p), size_t(n)) : std::string();
  }
  bool IsNull(int column) const override {
    return sqlite3_column_type(m_Stmt, column) == SQLITE_NULL;
  }
  // sqlite3_reset keeps the bound values, so they are cleared separately. Its result only repeats
  // a failure that Step has already thrown.
  void Reset() override {
    sqlite3_reset(m_Stmt);
    sqlite3_clear_bindings(m_Stmt);
  }

 private:
  sqlite3* m_Db;
  sqlite3_stmt* m_Stmt;
};

}  // namespace

SqliteDatabase::SqliteDatabase(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // Player records and session hashes are nobody else's business: create the file
    // owner-only; SQLite gives the -wal and -shm files the same mode.
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ec);
  }
  // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use this
  // object at the same time.
  int rc =
      sqlite3_open_v2(path.c_str(), &m_Db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still leave a handle, which holds the message; it is read before the close
    // frees it.
    std::string message =
        "cannot open database " + path + ": " + (m_Db ? sqlite3_errmsg(m_Db) : "out of memory");
    sqlite3_close(m_Db);
    m_Db = nullptr;
    throw DatabaseError(message);
  }
  sqlite3_extended_result_codes(m_Db, 1);
  // Another process (the operator's grant command) may hold the write lock for a moment.
  sqlite3_busy_timeout(m_Db, 5000);
  try {
    // These come before Migrate because SQLite ignores a foreign_keys change inside a transaction
    // and cannot enter WAL mode there.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("PRAGMA foreign_keys=ON");
    Migrate();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the cleanup is done here.
    // sqlite3_close refuses a connection with live statements, hence the cache goes first.
    m_Cache.clear();
    sqlite3_close(m_Db);
    m_Db = nullptr;
    throw;
  }
}

SqliteDatabase::~SqliteDatabase() {
  m_Cache.clear();
  if (m_Db) sqlite3_close(m_Db);
}

// BEGIN IMMEDIATE takes the write lock before the version is read. Of two processes opening a new
// file, the second waits, then finds version 5 and changes nothing.
void SqliteDatabase::Migrate() {
  Exec("BEGIN IMMEDIATE");
  try {
    int64_t version = 0;
    {
      // A new file reports 0 and so takes the same path as an old one.
      Statement q = Prepare("PRAGMA user_version");
      if (q.Step()) version = q.Int(0);
    }
    if (version > kSchemaVersion) {
      throw DatabaseError("the database has schema version " + std::to_string(version) +
                          ", newer than this backend's " + std::to_string(kSchemaVersion));
    }
    // A version 3 file runs all three scripts: the first finds its tables present, the others add
    // what is lacking.
    if (version < kSchemaVersion) {
      Exec(kSchemaV3);
      Exec(kSchemaV4);
      Exec(kSchemaV5);
      // The table has no key, so it is emptied first to hold exactly one row.
      Exec("DELETE FROM schema_version");
      Prepare("INSERT INTO schema_version(version) VALUES(?1)")
          .Bind(1, int64_t(kSchemaVersion))
          .Run();
      Exec(kSetUserVersion);
    }
    Exec("COMMIT");
  } catch (...) {
    // Called directly rather than through Exec, which could throw and replace the error being
    // passed on.
    sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// The cache compares the pointer, not the text, so sql must be a literal or otherwise keep its
// address and content for the life of this object; a reused buffer would get the old statement.
// Callers passing the same pointer share one statement and must not overlap.
Statement SqliteDatabase::Prepare(const char* sql) {
  auto it = m_Cache.find(sql);
  if (it == m_Cache.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(m_Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
      Fail(m_Db, "prepare");
    }
    it = m_Cache.emplace(sql, std::make_unique<SqliteStatement>(m_Db, stmt)).first;
  }
  return Statement(*it->second);
}

void SqliteDatabase::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is SQLite's allocation, so it is copied and freed before the throw.
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw DatabaseError(text);
  }
}

}  // namespace backend
