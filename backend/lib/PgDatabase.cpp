/*
 * Runs the program's SQL over one libpq connection. The constructor connects and migrates the
 * schema; after that, Prepare hands out cached statements, which send their values on the first
 * Step and walk the rows on later ones. Failures in Exec, Prepare and Step go through Check, which
 * chooses the exception and sets the conflict flag. The statements share that flag and the
 * connection with their PgDatabase, so they must not outlive it.
 */
#include "PgDatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace backend {
namespace {

// The same schema as the SQLite store's, at the same version (see SqliteDatabase.cpp): a new
// database takes version 4 whole, then each later version's step.
constexpr int64_t kSchemaVersion = 5;
// Runs only on a database below version 4, so an edit here does not reach existing stores; a
// schema change needs a step of its own. The trigger on logs makes any UPDATE or DELETE that hits
// a row fail.
constexpr const char* kSchemaV4 = R"sql(
CREATE TABLE users(
  uid TEXT PRIMARY KEY,
  created_utc BIGINT NOT NULL,
  restored_to TEXT);
CREATE TABLE identities(
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  uid TEXT NOT NULL REFERENCES users(uid),
  created_utc BIGINT NOT NULL,
  PRIMARY KEY(provider, subject));
CREATE TABLE sessions(
  token_hash TEXT PRIMARY KEY,
  uid TEXT NOT NULL REFERENCES users(uid),
  created_utc BIGINT NOT NULL,
  expires_utc BIGINT NOT NULL);
CREATE INDEX sessions_by_uid ON sessions(uid);
CREATE INDEX sessions_by_expiry ON sessions(expires_utc);
CREATE TABLE accounts(
  uid TEXT PRIMARY KEY REFERENCES users(uid),
  record TEXT NOT NULL,
  session_dt BIGINT NOT NULL,
  banned BIGINT NOT NULL DEFAULT 0,
  gmt_offset_ms BIGINT NOT NULL DEFAULT 0,
  country TEXT NOT NULL DEFAULT '',
  connect_count BIGINT NOT NULL DEFAULT 0,
  created_utc BIGINT NOT NULL,
  updated_utc BIGINT NOT NULL);
CREATE TABLE logs(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  uid TEXT NOT NULL,
  server_utc BIGINT NOT NULL,
  fn TEXT NOT NULL,
  name TEXT,
  entry TEXT);
CREATE INDEX logs_by_uid ON logs(uid);
CREATE FUNCTION logs_append_only() RETURNS trigger LANGUAGE plpgsql AS
  $$BEGIN RAISE EXCEPTION 'logs are append-only'; END$$;
CREATE TRIGGER logs_no_change BEFORE UPDATE OR DELETE ON logs
  FOR EACH ROW EXECUTE FUNCTION logs_append_only();
CREATE TABLE restore_grants(
  target_uid TEXT PRIMARY KEY REFERENCES users(uid),
  caller_uid TEXT NOT NULL REFERENCES users(uid),
  used BIGINT NOT NULL DEFAULT 0,
  created_utc BIGINT NOT NULL,
  used_utc BIGINT);
CREATE TABLE story_rewards(
  uid TEXT NOT NULL,
  story BIGINT NOT NULL,
  kind BIGINT NOT NULL,
  server_utc BIGINT NOT NULL,
  PRIMARY KEY(uid, story, kind));
CREATE TABLE ad_bonus(
  uid TEXT PRIMARY KEY,
  story BIGINT NOT NULL);
CREATE TABLE transactions(
  txid TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  pid TEXT NOT NULL,
  server_utc BIGINT NOT NULL);
CREATE TABLE rate_windows(
  kind BIGINT NOT NULL,
  key TEXT NOT NULL,
  start_ms BIGINT NOT NULL,
  used BIGINT NOT NULL,
  PRIMARY KEY(kind, key));
)sql";
constexpr const char* kSchemaV5 = R"sql(
CREATE TABLE offerwall_credits(
  txid TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  amount BIGINT NOT NULL,
  remaining BIGINT NOT NULL,
  created_utc BIGINT NOT NULL);
CREATE INDEX offerwall_credits_uid ON offerwall_credits(uid, remaining);
)sql";

// Any number, the same for every backend process: the lock that lets one of them migrate.
constexpr const char* kLockMigration = "SELECT pg_advisory_xact_lock(7310012466)";

// Throws for a failed result (and clears it): a ConflictError for a serialisation failure, a
// deadlock or a key that a concurrent transaction inserted first, which the caller may run
// again (and conflict is set): the next run sees the other's row.
void Check(PGresult* result, pg_conn* conn, bool& conflict, const char* what) {
  // libpq returns no result at all when it runs out of memory or cannot send. That counts as a
  // fatal error, and its message comes from the connection instead.
  ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  std::string state, message;
  if (result) {
    const char* s = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    state = s ? s : "";
    message = PQresultErrorMessage(result);
    // The state and message are copied into strings before this, since PQclear frees the text they
    // came from.
    PQclear(result);
  } else {
    message = PQerrorMessage(conn);
  }
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  std::string text = std::string(what) + ": " + message;
  if (state == "40001" || state == "40P01" || state == "23505") {
    // Set as well as thrown, so the conflict can still be seen when the work swallows the
    // exception.
    conflict = true;
    throw ConflictError(text);
  }
  throw DatabaseError(text);
}

// One prepared statement, used again and again: bind, step until false, then Reset. Values bound
// after the first Step are not sent, because the query runs only while there is no result, and
// Reset drops both the values and the rows.
class PgStatement : public PreparedStatement {
 public:
  PgStatement(pg_conn* conn, bool& conflict, std::string name)
      : m_Conn(conn), m_Conflict(conflict), m_Name(std::move(name)) {}
  ~PgStatement() override { Reset(); }

  void Bind(int index, int64_t value) override { Set(index, std::to_string(value)); }
  void Bind(int index, const std::string& value) override { Set(index, value); }
  void BindNull(int index) override { Set(index, std::nullopt); }

  bool Step() override {
    if (!m_Result) {
      // These pointers lead into m_Params, which must not change before the call returns. A null
      // pointer sends an SQL NULL.
      std::vector<const char*> values;
      for (const auto& p : m_Params) values.push_back(p ? p->c_str() : nullptr);
      PGresult* r = PQexecPrepared(m_Conn, m_Name.c_str(), int(values.size()), values.data(),
                                   nullptr, nullptr, 0);
      // Check clears a failed result itself, so r is kept only afterwards; otherwise Reset would
      // free it a second time.
      Check(r, m_Conn, m_Conflict, "step");
      m_Result = r;
      m_Row = -1;
    }
    // The row starts at -1: with two rows the calls give true, true, false. A command without rows
    // gives false at once.
    return ++m_Row < PQntuples(m_Result);
  }
  int64_t Int(int column) const override {
    // An SQL NULL arrives as empty text and reads as 0 here; IsNull tells the two apart.
    return std::strtoll(PQgetvalue(m_Result, m_Row, column), nullptr, 10);
  }
  std::string Text(int column) const override {
    return std::string(PQgetvalue(m_Result, m_Row, column),
                       size_t(PQgetlength(m_Result, m_Row, column)));
  }
  bool IsNull(int column) const override { return PQgetisnull(m_Result, m_Row, column) != 0; }
  void Reset() override {
    if (m_Result) PQclear(m_Result);
    m_Result = nullptr;
    m_Params.clear();
  }

 private:
  void Set(int index, std::optional<std::string> value) {
    if (index < 1) throw DatabaseError("bind: parameters count from 1");
    // Parameters may be bound in any order. Binding 3 first leaves 1 and 2 empty, and they go out
    // as NULL unless bound later.
    if (m_Params.size() < size_t(index)) m_Params.resize(size_t(index));
    m_Params[size_t(index) - 1] = std::move(value);
  }

  pg_conn* m_Conn;
  bool& m_Conflict;
  std::string m_Name;
  std::vector<std::optional<std::string>> m_Params;
  PGresult* m_Result = nullptr;
  int m_Row = -1;
};

}  // namespace

std::string PgParameters(const char* sql) {
  std::string out;
  bool quoted = false;
  for (const char* p = sql; *p; ++p) {
    // A doubled quote inside quoted text flips this twice and so changes nothing. "a=?1 AND
    // b='?2'" becomes "a=$1 AND b='?2'".
    if (*p == '\'') quoted = !quoted;
    if (*p == '?' && !quoted && p[1] >= '0' && p[1] <= '9') {
      out.push_back('$');
    } else {
      out.push_back(*p);
    }
  }
  return out;
}

PgDatabase::PgDatabase(const std::string& conninfo) {
  m_Conn = PQconnectdb(conninfo.c_str());
  if (!m_Conn || PQstatus(m_Conn) != CONNECTION_OK) {
    std::string message = m_Conn ? PQerrorMessage(m_Conn) : "out of memory";
    while (!message.empty() && message.back() == '\n') message.pop_back();
    // Even a failed connection must be released, and the destructor does not run when the
    // constructor throws. The message was copied first because it belongs to the connection.
    if (m_Conn) PQfinish(m_Conn);
    m_Conn = nullptr;
    throw DatabaseError("cannot connect to the PostgreSQL store: " + message);
  }
  try {
    // Notices (an index that already exists and the like) are not the operator's business.
    PQsetNoticeProcessor(
        m_Conn, [](void*, const char*) {}, nullptr);
    Migrate();
  } catch (...) {
    PQfinish(m_Conn);
    m_Conn = nullptr;
    throw;
  }
}

PgDatabase::~PgDatabase() {
  // The statements hold this connection, so they go before it is closed.
  m_Cache.clear();
  if (m_Conn) PQfinish(m_Conn);
}

// The whole migration is one transaction. PostgreSQL rolls back table creation too, so a failed
// step leaves the old schema and version in place.
void PgDatabase::Migrate() {
  Exec("BEGIN");
  try {
    // Held until the transaction ends. A second process waits here, then reads the version the
    // first one wrote and has nothing left to do.
    Exec(kLockMigration);
    Exec("CREATE TABLE IF NOT EXISTS schema_version(version BIGINT NOT NULL)");
    int64_t version = 0;
    {
      // An empty table has a NULL maximum, which becomes 0, the mark of a new database.
      Statement q = Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
      if (q.Step()) version = q.Int(0);
    }
    if (version > kSchemaVersion) {
      throw DatabaseError("the database has schema version " + std::to_string(version) +
                          ", newer than this backend's " + std::to_string(kSchemaVersion));
    }
    if (version < kSchemaVersion) {
      if (version < 4) Exec(kSchemaV4);
      // Version 0 runs both steps, version 4 only this one. It needs no test of its own while 5 is
      // the newest version; once kSchemaVersion rises, it must be limited to versions below 5, or
      // its CREATE TABLE would fail on a version 5 store.
      Exec(kSchemaV5);
      Exec("DELETE FROM schema_version");
      Prepare("INSERT INTO schema_version(version) VALUES(?1)").Bind(1, kSchemaVersion).Run();
    }
    Exec("COMMIT");
  } catch (...) {
    // Sent directly, since Exec could throw here and hide the error being passed on.
    PQclear(PQexec(m_Conn, "ROLLBACK"));
    throw;
  }
}

Statement PgDatabase::Prepare(const char* sql) {
  // The cache compares the pointer, not the text, so sql must be a string that stays in place
  // unchanged, such as a literal. The same pointer gives the same PgStatement, so one use must end
  // before the next begins.
  auto it = m_Cache.find(sql);
  if (it == m_Cache.end()) {
    // Names run s0, s1 and so on. They stay unique because entries leave the cache only in the
    // destructor.
    std::string name = "s" + std::to_string(m_Cache.size());
    PGresult* r = PQprepare(m_Conn, name.c_str(), PgParameters(sql).c_str(), 0, nullptr);
    Check(r, m_Conn, m_Conflict, "prepare");
    PQclear(r);
    it = m_Cache.emplace(sql, std::make_unique<PgStatement>(m_Conn, m_Conflict, name)).first;
  }
  return Statement(*it->second);
}

void PgDatabase::Exec(const char* sql) {
  // PQexec accepts several commands in one string, which the schema steps rely on, and stops at
  // the first that fails.
  PGresult* r = PQexec(m_Conn, sql);
  Check(r, m_Conn, m_Conflict, "exec");
  PQclear(r);
}

bool PgDatabase::TakeConflict() {
  bool seen = m_Conflict;
  m_Conflict = false;
  return seen;
}

bool PgDatabase::InFailedTransaction() const {
  return PQtransactionStatus(m_Conn) == PQTRANS_INERROR;
}

bool PgDatabase::Broken() const {
  // Reads libpq's own state without asking the server, so a lost connection shows only after a
  // command has failed on it.
  return PQstatus(m_Conn) != CONNECTION_OK;
}

}  // namespace backend
