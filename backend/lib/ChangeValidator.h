#pragma once
// Checks one change object of "onUpdateUserData" before anything of it is applied.
//
// A change is a JSON object of absolute new values. Every top-level key must be one the client
// can send, with its type; then the change must match exactly one operation by its log name or
// its key set, and pass that operation's checks against the stored record and the game tables:
// an item quantity may only rise by what the operation grants and only fall by what it costs.
// The server trusts nothing the client computed. Operations not listed here (the economy:
// the advertisement rewards beyond the hint and the shop) are refused for now.
#include <functional>
#include <string>

#include "GameTables.h"
#include "Json.h"
#include "Mailbox.h"

namespace backend {

enum class Operation {
  FinishedEpisode,
  FinishedCritical,
  FinishedEnding,
  EnableTrueEnding,
  ObtainItem,
  FinishedDLC,
  BuyDistractor,
  BuySpinOff,
  SendGift,
  UseItem,
  AdCounter,
  EpisodeAdReward,
  Ban,
  CancelBan,
  ChangeNick,
  RegistReview,
  EquipClothes,
  PushToken,
  DMStory,
  DMFinish,
  DMSelect,
  DMPurchase,
  FinishedDMTutorial,
  CardCheck,
  CardExpUp,
  CompleteCardTutorial,
  FinishedCard,
  ExchangePuzzle,
  OpenMail,
  ObtainMail,
  RemoveMail,
  Attendance,
  AdReward,
  StartQuest,
  ChangeQuestPlace,
  ReductionQuestByRuby,
  ReductionQuestByAd,
  EndQuest,
  StorePurchase,
  RubyPurchase,
  PurchaseDLC,
  BuyCostume,
  EquipAcc,
  DailyReward,
  SNSReward,
  ShareReward,
  RewardOfferwall,
  Drop,
};

// Who a store transaction id was granted to already.
enum class TransactionOwner { None, Self, Other };

// The rewards a story gives once for the life of a record, whatever resets come between.
enum class StoryReward : int { AdBonus = 1, StoryItem = 2 };

struct ChangeContext {
  const Json& record;  // as stored
  bool banned = false;
  const GameTables* tables = nullptr;  // null when the server has none
  int64_t localNowMs = 0;              // the player's clock as the server sees it
  // The last finished main episode that paid rubies, whose advertisement bonus is offered; 0
  // when none.
  int adBonusStory = 0;
  // Whether the story already gave that kind of reward in the life of the record.
  std::function<bool(int story, StoryReward kind)> rewarded;
  // The store's public key (PEM) that receipts are checked with; empty refuses purchases.
  std::string storePublicKey;
  // Whether a store transaction id was granted, and to whom.
  std::function<TransactionOwner(const std::string& transactionId)> transactionOwner;
  // Rubies the offerwall's server credited to this player and the player has not claimed.
  int64_t offerwallCredit = 0;
};

struct ValidatedChange {
  Operation operation = Operation::Ban;
  // A ban reported together with another change (a payment the client's own rule rejected):
  // the ban is recorded, the rest refused.
  bool refuseAfterBan = false;
  std::string prevNick;  // the stored nickname, kept by an ending
  // The story whose reward of this kind the change gives (0 = none): recorded as given.
  int rewardedStory = 0;
  StoryReward rewardKind = StoryReward::AdBonus;
  // A finished main episode that paid rubies: its advertisement bonus is offered next.
  int offersAdBonus = 0;
  bool clearsAdBonus = false;  // the offered bonus was taken
  // The change pays for something with a watched advertisement (the advertisement limit).
  bool watchedAd = false;
  // A store transaction this change grants (recorded as seen), with its product.
  std::string transactionId;
  std::string transactionProduct;
  // The same transaction was granted to this player before: answered, nothing applied.
  bool alreadyGranted = false;
  // The delivery mail the server built for a purchase, and its id (0 when none).
  MailContent mail;
  int64_t mailId = 0;
  // Offerwall rubies this change claims (taken off the credits).
  int64_t offerwallClaim = 0;
};

class ChangeValidator {
 public:
  // Throws Refusal when the change must not be applied.
  static ValidatedChange Validate(const Json& packet, const ChangeContext& context);
  static const char* Name(Operation operation);

  static constexpr int64_t kClockToleranceMs = 5 * 60 * 1000;
  static constexpr int64_t kMaxQuantity = 2147483647;
};

// Applies a validated change to the record. The log entry and the ban flag are stored by the
// caller, outside the record.
class ChangeApplier {
 public:
  static void Apply(const Json& packet, const ValidatedChange& change, Json& record);
};

}  // namespace backend
