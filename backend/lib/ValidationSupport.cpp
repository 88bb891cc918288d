/*
 * Implements the shared shape and time checks, which return normally when the input holds and
 * otherwise throw through Invalid with the caller's description in the message.
 */
#include "ValidationSupport.h"

#include <algorithm>

namespace backend {

void RequireKeys(const Json& object, std::initializer_list<const char*> required,
                 std::initializer_list<const char*> optional, const std::string& what) {
  if (!object.is_object()) Invalid(what + " must be an object");
  // Foreign keys are refused before missing ones are looked for, so an object with both faults is
  // reported for the foreign key.
  for (const auto& [key, value] : object.items()) {
    auto is = [&](const char* k) { return key == k; };
    if (std::none_of(required.begin(), required.end(), is) &&
        std::none_of(optional.begin(), optional.end(), is))
      Invalid("\"" + key + "\" does not belong to " + what);
  }
  for (const char* key : required)
    if (!object.contains(key)) Invalid(what + " needs \"" + key + "\"");
}

int64_t NeedInt(const Json& object, const char* key, const std::string& what) {
  auto it = object.find(key);
  // An absent key and a value that is no integer end in the same refusal.
  auto v = it == object.end() ? std::nullopt : AsInt64(*it);
  if (!v) Invalid(what + " needs the integer \"" + key + "\"");
  return *v;
}

void CheckClientTime(int64_t t, const ChangeContext& c, const std::string& what) {
  // Both ends are inclusive: a time exactly the tolerance away still passes.
  if (t < c.localNowMs - ChangeValidator::kClockToleranceMs ||
      t > c.localNowMs + ChangeValidator::kClockToleranceMs)
    Invalid(what + " is not the player's current time");
}

}  // namespace backend
