#pragma once
// The player record as the server stores it: the JSON object the client reads at sign-in, in
// its field order. Server-only values (session stamp, ban, offset, country, connection count)
// live in their own columns; "DT" and "IS_BAN" in the record mirror the columns.
#include <cstdint>
#include <string>

#include "Json.h"

namespace backend {

class PlayerRecord {
 public:
  // A new player's record: every key with 0, false, "", [] or {}.
  static Json New();
  // A whole mail record with the given id, type and reward, every other field empty.
  static Json NewMail(int64_t mailId, int type, const Json& reward);

  static int64_t Int(const Json& record, const char* key);
  static int64_t ItemCount(const Json& record, const char* map, int code);
  static bool ListContains(const Json& record, const char* key, int64_t value);
  // Whether GIFTS lists the gift as given to the character.
  static bool GiftGiven(const Json& record, int charCode, int64_t giftCode);
  static bool MapHasKey(const Json& record, const char* key, const std::string& member);

};

}  // namespace backend
