#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "PgDatabase.h"
#include "Store.h"

namespace backend {
namespace {

// How often work that lost a race is tried in all before it is refused.
constexpr int kAttempts = 8;

// Connections made as calls need them and kept for the next: at most one per call running at
// once (the HTTP server's workers bound that). PostgreSQL groups the commits of concurrent
// transactions itself, so there is no write queue here.
class PgStore : public Store {
 public:
  explicit PgStore(std::string conninfo) : m_Conninfo(std::move(conninfo)) {
    Release(Connect());  // the first connection migrates the schema, and proves the address
  }

  Outcome Run(Isolation isolation, const Work& work) override {
    const char* begin = isolation == Isolation::Serializable
                            ? "BEGIN ISOLATION LEVEL SERIALIZABLE"
                            : "BEGIN ISOLATION LEVEL READ COMMITTED";
    thread_local std::minstd_rand random(std::random_device{}());
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
      std::unique_ptr<PgDatabase> db;
      try {
        db = Acquire();
      } catch (const DatabaseError&) {
        return Outcome::Failed;
      }
      db->TakeConflict();
      bool conflict = false, failed = false;
      try {
        db->Exec(begin);
        bool keep = work(*db);
        // The work reports its own failures, so it may have swallowed the error that ended
        // its transaction: what counts is the transaction's state.
        conflict = db->TakeConflict();
        failed = db->InFailedTransaction();
        if (!conflict && !failed) {
          db->Exec(keep ? "COMMIT" : "ROLLBACK");
          Release(std::move(db));
          return Outcome::Done;
        }
      } catch (const ConflictError&) {
        conflict = true;
      } catch (const std::exception&) {
        failed = true;
      }
      try {
        db->Exec("ROLLBACK");
      } catch (const DatabaseError&) {
        // The connection is gone, or the failed COMMIT ended the transaction already.
      }
      db->TakeConflict();
      if (!db->Broken()) Release(std::move(db));
      if (!conflict) return Outcome::Failed;
      // Another transaction won: wait a little, less alike each time, and try again.
      std::uniform_int_distribution<int> wait(0, (1 << std::min(attempt, 6)) * 200);
      std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
    }
    return Outcome::Conflict;
  }

 private:
  std::unique_ptr<PgDatabase> Connect() { return std::make_unique<PgDatabase>(m_Conninfo); }

  std::unique_ptr<PgDatabase> Acquire() {
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      while (!m_Idle.empty()) {
        auto db = std::move(m_Idle.back());
        m_Idle.pop_back();
        if (!db->Broken()) return db;
      }
    }
    return Connect();
  }

  void Release(std::unique_ptr<PgDatabase> db) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Idle.push_back(std::move(db));
  }

  const std::string m_Conninfo;
  std::mutex m_Mutex;
  std::vector<std::unique_ptr<PgDatabase>> m_Idle;
};

}  // namespace

std::unique_ptr<Store> OpenPgStore(const std::string& conninfo) {
  return std::make_unique<PgStore>(conninfo);
}

}  // namespace backend
