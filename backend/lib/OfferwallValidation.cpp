/*
 * Checks a claim of offerwall rubies against the player's record and the unclaimed credit. The
 * gain is worked out from the stored count, then compared with the log entry and the credit. The
 * amount goes into out.offerwallClaim only after every check has passed.
 */
#include "OfferwallValidation.h"

#include "PlayerRecord.h"
#include "ValidationSupport.h"

namespace backend {

void CheckRewardOfferwall(const Json& p, const ChangeContext& c, ValidatedChange& out) {
  for (const auto& [key, value] : p.items())
    if (key != "LOG" && key != "ITEM_LIST" && key != "OFFERWALL")
      Invalid("\"" + key + "\" does not belong to an offerwall reward");
  const Json& items = p.value("ITEM_LIST", Json());
  if (!items.is_object() || items.size() != 1 || items.begin().key() != "5001")
    Invalid("an offerwall reward grants rubies only");
  // The packet carries the new total, not the gain: 150 sent with 120 stored gives 30. A value
  // that is not an integer gives 0 and is refused below.
  auto next = AsInt64(items.begin().value());
  const int64_t rubies = next ? *next - PlayerRecord::ItemCount(c.record, "ITEM_LIST", 5001) : 0;
  if (rubies <= 0) Invalid("an offerwall reward grants rubies");
  const Json& log = p["LOG"];
  if (AsInt64(log.value("GET_ITEM", Json())) != 5001 ||
      AsInt64(log.value("GET_ITEM_QTY", Json())) != rubies)
    Invalid("\"LOG\" does not record what the change grants");
  const Json& counter = p.value("OFFERWALL", Json());
  auto count = counter.is_object() && counter.size() == 1
                   ? AsInt64(counter.value("OFFERWALL_COMPLETE_COUNT", Json()))
                   : std::nullopt;
  if (!count) Invalid("an offerwall reward counts its completion in \"OFFERWALL\"");
  const Json& stored = c.record.value("OFFERWALL", Json::object());
  const int64_t before =
      stored.is_object() ? AsInt64(stored.value("OFFERWALL_COMPLETE_COUNT", Json(0))).value_or(0)
                         : 0;
  // A rise of more than one passes: with 3 stored, 5 is accepted, as failed claims leave the
  // client's counter ahead.
  if (*count <= before || *count > ChangeValidator::kMaxQuantity)
    Invalid("the offerwall completion count must rise");
  if (rubies > c.offerwallCredit)
    NotNow("the offerwall credited " + std::to_string(c.offerwallCredit) +
           " unclaimed rubies, not " + std::to_string(rubies));
  out.offerwallClaim = rubies;
}

}  // namespace backend
