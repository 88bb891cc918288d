/*
 * Turns an operator's JSON into a MailContent and writes a MailContent into a player's record as a
 * stored mail. ReadMailContent touches no record: it refuses bad input by throwing through Bad, so
 * a faulty mail is stopped before anything is stored. PutMail does not repeat those checks, so
 * code that fills a MailContent itself answers for its contents.
 */
#include "Mailbox.h"

#include <stdexcept>

#include "PlayerRecord.h"

namespace backend {
namespace {

constexpr size_t kMaxTextBytes = 4096;
constexpr size_t kMaxRewards = 32;
constexpr size_t kMaxLanguages = 32;
// The LL makes the product 64-bit. A day is 86,400,000 ms, and the longest validity, 3650 days, is
// 315,360,000,000 ms, far beyond 32 bits.
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
constexpr int64_t kMaxValidDays = 3650;

[[noreturn]] void Bad(const std::string& what) {
  throw std::runtime_error("mail: " + what);
}

// A missing key and a null both read as empty text, so callers test for emptiness, not presence.
// The limit counts bytes, not characters.
std::string Text(const Json& source, const char* key, bool multiline) {
  auto it = source.find(key);
  if (it == source.end() || it->is_null()) return "";
  if (!it->is_string()) Bad(std::string("\"") + key + "\" must be text");
  std::string s = it->get<std::string>();
  if (s.size() > kMaxTextBytes) Bad(std::string("\"") + key + "\" is too long");
  if (!IsValidUtf8(s)) Bad(std::string("\"") + key + "\" is not UTF-8");
  // Line breaks are blanked in a copy only: a multiline text passes the control character check
  // with its '\n', and the caller still gets the text unchanged.
  std::string checked = s;
  if (multiline) {
    for (char& c : checked)
      if (c == '\n') c = ' ';
  }
  if (HasControlCharacter(checked)) Bad(std::string("\"") + key + "\" holds a control character");
  return s;
}

// A missing time reads as 0, the value that leaves that side of the window open.
int64_t Time(const Json& source, const char* key) {
  auto it = source.find(key);
  if (it == source.end()) return 0;
  auto t = AsInt64(*it);
  if (!t || *t < 0) Bad(std::string("\"") + key + "\" must be a time in milliseconds");
  return *t;
}

// Refuses unknown keys because a misspelt one would otherwise be dropped silently: "VALID_DAY"
// would give a mail that does not end. The source must already be known to be an object.
void CheckKeys(const Json& source, std::initializer_list<const char*> keys, const char* what) {
  for (const auto& [key, value] : source.items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) Bad(std::string("unknown key \"") + key + "\" in " + what);
  }
}

}  // namespace

int64_t PutMail(Json& record, const MailContent& mail, int64_t localNowMs) {
  Json& mailbox = record["MAIL"];
  // A mailbox that is missing or not an object is replaced by an empty one, since the code below
  // needs string keys.
  if (!mailbox.is_object()) mailbox = Json::object();
  // With "1000" and "1001" held, a mail put at 1000 gets id 1002. The same id becomes both MAIL_ID
  // and the key, and the two must stay equal.
  int64_t id = localNowMs;
  while (mailbox.contains(std::to_string(id))) ++id;
  Json reward = Json::array();
  for (const ItemQty& item : mail.reward)
    reward.push_back(Json{{"ITEM_CODE", item.code}, {"QTY", item.qty}});
  Json m = PlayerRecord::NewMail(id, mail.type, reward);
  m["TITLE"] = mail.title;
  m["MESSAGE"] = mail.message;
  // A positive validDays overrides the fixed window: 7 days at time 1000 give STDT 1000 and EDDT
  // 604,801,000.
  m["STDT"] = mail.validDays > 0 ? localNowMs : mail.startDt;
  m["EDDT"] = mail.validDays > 0 ? localNowMs + mail.validDays * kDayMs : mail.endDt;
  m["TRANSACTION_ID"] = mail.transactionId;
  m["PID"] = mail.pid;
  m["OpenURL"] = mail.openUrl;
  for (const MailText& t : mail.texts) {
    // NewMail starts this as an empty array, so the texts keep their order and a mail without
    // texts keeps an empty list.
    m["LOCALIZATION"].push_back(Json{{"LANGUAGE", t.language},
                                     {"TITLE", t.title},
                                     {"MESSAGE", t.message},
                                     {"OPEN_URL", t.openUrl}});
  }
  mailbox[std::to_string(id)] = std::move(m);
  return id;
}

MailContent ReadMailContent(const Json& source, const GameTables* tables) {
  if (!source.is_object()) Bad("a mail is an object");
  CheckKeys(source,
            {"TYPE", "TITLE", "MESSAGE", "OPEN_URL", "LOCALIZATION", "REWARD", "STDT", "EDDT",
             "VALID_DAYS"},
            "a mail");
  MailContent mail;
  if (auto it = source.find("TYPE"); it != source.end()) {
    auto type = AsInt64(*it);
    // Purchase and puzzle mails are the server's own; the operator sends the other kinds.
    if (!type || (*type != kMailBase && *type != kMailCoupon && *type != kMailUnpaid))
      Bad("\"TYPE\" must be 0, 3 or 4");
    mail.type = static_cast<int>(*type);
  }
  mail.title = Text(source, "TITLE", false);
  mail.message = Text(source, "MESSAGE", true);
  mail.openUrl = Text(source, "OPEN_URL", false);
  if (auto it = source.find("LOCALIZATION"); it != source.end()) {
    if (!it->is_array() || it->size() > kMaxLanguages)
      Bad("\"LOCALIZATION\" must be a list of at most 32 languages");
    for (const Json& entry : *it) {
      if (!entry.is_object()) Bad("a \"LOCALIZATION\" entry is an object");
      CheckKeys(entry, {"LANGUAGE", "TITLE", "MESSAGE", "OPEN_URL"}, "a \"LOCALIZATION\" entry");
      MailText t{Text(entry, "LANGUAGE", false), Text(entry, "TITLE", false),
                 Text(entry, "MESSAGE", true), Text(entry, "OPEN_URL", false)};
      if (t.language.empty()) Bad("a \"LOCALIZATION\" entry needs its \"LANGUAGE\"");
      // Languages are compared as exact text, so names that differ in case count as two.
      for (const MailText& seen : mail.texts)
        if (seen.language == t.language) Bad("\"" + t.language + "\" is given twice");
      mail.texts.push_back(std::move(t));
    }
  }
  if (mail.title.empty() && mail.texts.empty()) Bad("a mail needs a \"TITLE\" or \"LOCALIZATION\"");
  if (auto it = source.find("REWARD"); it != source.end()) {
    if (!it->is_array() || it->size() > kMaxRewards)
      Bad("\"REWARD\" must be a list of at most 32 items");
    for (const Json& entry : *it) {
      if (!entry.is_object()) Bad("a \"REWARD\" entry is an object");
      CheckKeys(entry, {"ITEM_CODE", "QTY"}, "a \"REWARD\" entry");
      // A missing code and one that is not an integer both end up as no value, so the check below
      // refuses them alike.
      auto code = entry.contains("ITEM_CODE") ? AsInt64(entry["ITEM_CODE"]) : std::nullopt;
      auto qty = entry.contains("QTY") ? AsInt64(entry["QTY"]) : std::nullopt;
      // The upper bound comes before the cast to int further down, which could otherwise change
      // the code.
      if (!code || *code <= 0 || *code > INT32_MAX) Bad("a reward needs an \"ITEM_CODE\"");
      if (!qty || *qty <= 0 || *qty > 1000000) Bad("a reward's \"QTY\" must be 1 to 1000000");
      // Without tables the code is only checked for its range.
      if (tables && !tables->IsKnownItemCode(*code))
        Bad("item " + std::to_string(*code) + " is not in the item table");
      mail.reward.push_back(ItemQty{static_cast<int>(*code), static_cast<int>(*qty)});
    }
  }
  mail.startDt = Time(source, "STDT");
  mail.endDt = Time(source, "EDDT");
  // A side left at 0 is open and is not compared. Equal times pass.
  if (mail.startDt != 0 && mail.endDt != 0 && mail.endDt < mail.startDt)
    Bad("\"EDDT\" lies before \"STDT\"");
  if (auto it = source.find("VALID_DAYS"); it != source.end()) {
    auto days = AsInt64(*it);
    if (!days || *days < 1 || *days > kMaxValidDays) Bad("\"VALID_DAYS\" must be 1 to 3650");
    // Runs after both times are read. A 0 counts as not given, so "STDT": 0 may stand beside
    // "VALID_DAYS".
    if (mail.startDt != 0 || mail.endDt != 0) Bad("\"VALID_DAYS\" replaces \"STDT\" and \"EDDT\"");
    mail.validDays = *days;
  }
  return mail;
}

}  // namespace backend
