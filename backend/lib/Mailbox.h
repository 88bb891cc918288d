#pragma once
// Mail that the server puts into a player's record: operator mail, the welcome mail and
// purchase deliveries. A mail lands in record["MAIL"] in the record's own mail form (the one
// the client reads at sign-in), keyed by the decimal text of its MAIL_ID.
#include <cstdint>
#include <string>
#include <vector>

#include "GameTables.h"
#include "Json.h"

namespace backend {

// Mail kinds as the client names them.
enum MailType : int {
  kMailBase = 0,
  kMailInApp = 1,
  kMailPuzzle = 2,
  kMailCoupon = 3,
  kMailUnpaid = 4
};

// A mail's texts in one language; language is a language's member name ("English").
struct MailText {
  std::string language;
  std::string title;
  std::string message;
  std::string openUrl;
};

struct MailContent {
  int type = kMailBase;
  // Shown when the mail has no texts (the client then falls back to its own texts by type).
  std::string title;
  std::string message;
  std::string openUrl;
  std::vector<MailText> texts;  // per language, in the order the client searches them
  std::vector<ItemQty> reward;
  // The window in which the mail can be seen and claimed, on the player's clock (local-scale
  // milliseconds); 0 leaves that side open.
  int64_t startDt = 0;
  int64_t endDt = 0;
  // Instead of a fixed window: open from delivery for this many days.
  int64_t validDays = 0;
  std::string transactionId;  // the store transaction of a purchase delivery
  int pid = 0;                // the product of a purchase delivery
};

// Puts the mail into the record's mailbox at localNowMs (the player's clock) and returns its
// id: the first time at or after localNowMs that no held mail has as its id (ids are times,
// so two mails of the same millisecond both land).
int64_t PutMail(Json& record, const MailContent& mail, int64_t localNowMs);

// Reads a mail as the operator writes it (command line file or the server configuration):
//   {"TYPE": 0, "TITLE": "", "MESSAGE": "", "OPEN_URL": "",
//    "LOCALIZATION": [{"LANGUAGE": "English", "TITLE": "...", "MESSAGE": "...", "OPEN_URL": ""}],
//    "REWARD": [{"ITEM_CODE": 5001, "QTY": 10}], "STDT": 0, "EDDT": 0}
// or, in place of STDT and EDDT, "VALID_DAYS": n (1 to 3650).
// Every key is optional except that a mail needs a title or a text. Reward codes are checked
// against the tables when given. Throws std::runtime_error saying what is wrong.
MailContent ReadMailContent(const Json& source, const GameTables* tables);

}  // namespace backend
