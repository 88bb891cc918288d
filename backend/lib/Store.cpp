/*
 * Picks the store from the target's form: a PostgreSQL address prefix, matched case-sensitively at
 * the very start, opens that store, and other non-empty text is taken as a SQLite path.
 */
#include "Store.h"

namespace backend {

std::unique_ptr<Store> OpenSqliteStore(const std::string& path);  // SqliteStore.cpp
std::unique_ptr<Store> OpenPgStore(const std::string& conninfo);  // PgStore.cpp

bool Store::IsPostgresAddress(const std::string& target) {
  return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Store> Store::Open(const std::string& target) {
  if (target.empty())
    throw DatabaseError("no store: give a SQLite file or a postgresql:// address");
  if (IsPostgresAddress(target)) return OpenPgStore(target);
  return OpenSqliteStore(target);
}

}  // namespace backend
