#pragma once
// What every operation's checks share: the two refusals a change meets (malformed, or not
// possible for this record now) and the game tables it is checked against.
#include <string>

#include "ChangeValidator.h"
#include "Refusal.h"

namespace backend {

[[noreturn]] inline void Invalid(const std::string& message) {
  Refuse(Status::InvalidArgument, message);
}
[[noreturn]] inline void NotNow(const std::string& message) {
  Refuse(Status::FailedPrecondition, message);
}

inline const GameTables& Tables(const ChangeContext& c) {
  if (!c.tables) NotNow("the server has no game tables to check this change against");
  return *c.tables;
}

}  // namespace backend
