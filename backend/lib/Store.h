#pragma once
// Where the backend keeps its records, behind one interface: the embedded SQLite file (the
// default: one backend process) or a PostgreSQL database that any number of backend processes
// share. Every piece of work runs as one transaction on a connection of the store's own; what
// several processes must agree on (sessions, restore grants, purchase transactions, rate-limit
// windows) lives in the database, never in one process's memory.
#include <functional>
#include <memory>
#include <string>

#include "Database.h"

namespace backend {

class Store {
 public:
  // How much a piece of work must be kept apart from work running at the same time.
  // ReadCommitted suits work that adds rows under fresh keys, changes a row in one statement,
  // or first locks the rows it will decide on (each later statement then reads the latest
  // committed state); Serializable suits the rare work that decides on rows it cannot lock
  // (an identity not yet there). (The SQLite store runs one transaction at a time, which is
  // serializable either way.)
  enum class Isolation { ReadCommitted, Serializable };
  enum class Outcome {
    Done,      // the work ran; what it kept is committed, what it undid is gone
    Failed,    // the commit or the connection failed: nothing the work wrote stays
    Conflict,  // it lost the race with other work every time it was tried: nothing stays
  };
  // The work answers whether its writes stay (false: undone). It may be run more than once
  // (after a conflict), so it sets its results afresh on each run.
  using Work = std::function<bool(Database&)>;

  // A postgresql:// (or postgres://) address opens the PostgreSQL store; anything else is the
  // path of a SQLite file. Throws DatabaseError when the store cannot be opened or migrated.
  static std::unique_ptr<Store> Open(const std::string& target);
  static bool IsPostgresAddress(const std::string& target);

  virtual ~Store() = default;
  // Runs the work as one transaction and waits until it has committed (or not).
  virtual Outcome Run(Isolation isolation, const Work& work) = 0;
};

}  // namespace backend
