#include "SqliteDatabase.h"
#include "Store.h"
#include "WriteQueue.h"

namespace backend {
namespace {

// One connection, one writer thread: calls are grouped into shared commits (WriteQueue).
class SqliteStore : public Store {
 public:
  explicit SqliteStore(const std::string& path) : m_Db(path), m_Writes(m_Db) {}

  Outcome Run(Isolation, const Work& work) override {
    return m_Writes.Run([&] { return work(m_Db); }) ? Outcome::Done : Outcome::Failed;
  }

 private:
  SqliteDatabase m_Db;
  WriteQueue m_Writes;  // after the database: stops before it closes
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path) {
  return std::make_unique<SqliteStore>(path);
}

}  // namespace backend
