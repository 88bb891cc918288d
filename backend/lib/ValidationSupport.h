#pragma once
// What every operation's checks share: the two refusals a change meets (malformed, or not
// possible for this record now), the game tables it is checked against, the key-set check of
// its objects and the check of the player's time it carries.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ChangeValidator.h"
#include "Json.h"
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

inline std::string Text(int64_t v) {
  return std::to_string(v);
}

// The object holds every required key and nothing but required and optional keys.
void RequireKeys(const Json& object, std::initializer_list<const char*> required,
                 std::initializer_list<const char*> optional, const std::string& what);

// The object holds nothing but the allowed keys (each may be missing).
inline void OnlyKeys(const Json& object, std::initializer_list<const char*> allowed,
                     const std::string& what) {
  RequireKeys(object, {}, allowed, what);
}

// The object's integer member key.
int64_t NeedInt(const Json& object, const char* key, const std::string& what);

// A time the client stamped: within the clock tolerance of the player's current time.
void CheckClientTime(int64_t t, const ChangeContext& c, const std::string& what);

}  // namespace backend
