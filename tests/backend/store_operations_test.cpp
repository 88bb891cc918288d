// The reference backend's checks of the store: purchases with a signed store receipt, with
// rubies, chapters, costumes in the currency they name, accessories, the follow reward and a
// subscription's daily reward. A refused change leaves the stored record exactly as it was.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "platform/sandbox/SandboxStore.h"

namespace backend_test {
namespace {

// The store's key pair of these tests, and a key that is not the store's.
constexpr const char* kPrivateKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEIGwK5CrDc4PF6j+DgdVP5gw2ozr/T87xrV54w+pTjFIg\n"
    "-----END PRIVATE KEY-----\n";
constexpr const char* kPublicKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MCowBQYDK2VwAyEAfg4ztrOKKjKh1yOP40oZ5aJNO2ArLTx4hcE4gfy6yTk=\n"
    "-----END PUBLIC KEY-----\n";
constexpr const char* kForgerKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEINEX6k+XBrHWIHr1PABipbqlWaLC0AM0V//Yzr0+7kUP\n"
    "-----END PRIVATE KEY-----\n";
constexpr int64_t kDay = 86400000;

class StoreOperations : public PlayerChanges {
 protected:
  // Store rows: 7001 a package once per player; 7010 rubies twice a day; 7081 a 30-day
  // subscription paying 10 rubies a day; 7071 a chapter (item 20101); rows paid in rubies: 7020
  // (50 rubies, once); 7090 the follow reward. Costumes: 1000 clothes for 50 rubies, 1100 an
  // accessory for 2 hints.
  void AddTables(const fs::path& tables) override {
    auto items = [](std::initializer_list<std::pair<int, int>> list) {
      Json a = Json::array();
      for (auto [code, qty] : list) a.push_back(Json{{"ITEM_CODE", code}, {"QTY", qty}});
      return a;
    };
    auto row = [&](int code, int payWay, int aosId, int type, int price, int max, int daily,
                   int until, Json reward, Json item) {
      return Json{{"CODE", code},
                  {"TAB", 1},
                  {"PAY_WAY", payWay},
                  {"ACTIVE", 1},
                  {"AOS_ID", aosId},
                  {"TYPE", type},
                  {"PRICE", price},
                  {"MAX_PURCHASE", max},
                  {"DAILY_MAX_PURCHASE", daily},
                  {"UNTIL_DAYS", until},
                  {"DAILY_REWARD", reward},
                  {"ITEM", item}};
    };
    WriteFile(
        tables / "Scripts/SHOP.json",
        Json::array({row(7001, 1, 17001, 0, 0, 1, 0, 0, items({}), items({{5001, 300}, {3000, 5}})),
                     row(7010, 1, 17010, 0, 0, 0, 2, 0, items({}), items({{5001, 60}})),
                     row(7081, 1, 17081, 0, 0, 0, 0, 30, items({{5001, 10}}), items({{5001, 300}})),
                     row(7071, 1, 20101, 1, 0, 0, 0, 0, items({}), items({})),
                     row(7020, 2, 0, 0, 50, 1, 0, 0, items({}), items({{4000, 5}})),
                     row(7090, 3, 0, 0, 0, 0, 0, 0, items({}), items({{5001, 30}}))})
            .dump());
    WriteFile(tables / "Scripts/COSTUME.json",
              Json::array({Json{{"ITEM_CODE", 1000},
                                {"ACCESSORY", false},
                                {"PAY", Json{{"ITEM_CODE", 5001}, {"QTY", 50}}}},
                           Json{{"ITEM_CODE", 1100},
                                {"ACCESSORY", true},
                                {"PAY", Json{{"ITEM_CODE", 3000}, {"QTY", 2}}}}})
                  .dump());
    WriteFile(tables / "Scripts/DLC.json",
              Json::array({Json{{"STRING_TITLE", 720001}, {"PID", "20101"}}}).dump());
  }
  std::string StorePublicKey() const override { return kPublicKey; }

  Json Receipt(const std::string& pid, const std::string& txid, const char* key = kPrivateKey,
               int state = 0) const {
    std::string data = Json{
        {"productId", pid},
        {"transactionId", txid},
        {"purchaseTime", clock.Get()},
        {"purchaseState", state},
        {"payload", "p"}}.dump();
    return Json{{"DATA", data}, {"SIGNATURE", platform::SandboxStore::Sign(data, key)}};
  }
  Json Mail(int64_t t, const std::string& txid, Json reward) const {
    return Json{{std::to_string(t), Json{{"MAIL_ID", t},
                                         {"TITLE", ""},
                                         {"MESSAGE", ""},
                                         {"STDT", 0},
                                         {"EDDT", 0},
                                         {"OPEN_DT", 0},
                                         {"OBTAIN_DT", 0},
                                         {"REWARD", reward},
                                         {"TYPE", 1},
                                         {"PAYLOAD", ""},
                                         {"TRANSACTION_ID", txid},
                                         {"PID", 0},
                                         {"OpenURL", ""},
                                         {"LOCALIZATION", Json::array()}}}};
  }
  static Json Items(std::initializer_list<std::pair<int, int>> list) {
    Json a = Json::array();
    for (auto [code, qty] : list) a.push_back(Json{{"ITEM_CODE", code}, {"QTY", qty}});
    return a;
  }
  // A store purchase as the client sends it, at the player's time now.
  Json StorePurchase(int code, const std::string& pid, const std::string& txid, Json reward,
                     Json receipt) const {
    const int64_t t = L();
    return Json{{"PURCHASE", Json{{pid, Json{{std::to_string(t), txid}}}}},
                {"MAIL", Mail(t, txid, reward)},
                {"LOG", Log("BuyPurchaseInApp", code, 1)},
                {"RECEIPT", receipt},
                {"PAYLOAD", "newpayload"}};
  }
  Json Package(const std::string& txid) const {
    return StorePurchase(7001, "17001", txid, Items({{5001, 300}, {3000, 5}}),
                         Receipt("17001", txid));
  }
  Json Rubies(const std::string& txid) const {
    return StorePurchase(7010, "17010", txid, Items({{5001, 60}}), Receipt("17010", txid));
  }
  void SetItems(Json items) { store->Patch(p.uid, Json{{"ITEM_LIST", items}}); }
  void SetLocalTime(int64_t localMs) { clock.Advance(localMs - kUtcPlus9 - clock.Get()); }
};

TEST_F(StoreOperations, ASignedPurchaseIsDeliveredByTheServersOwnMailOnce) {
  Run({{"the package", Package("GPA.1"), ""}});
  Json record = Record();
  ASSERT_EQ(record["PURCHASE"]["17001"].size(), 1u);
  ASSERT_EQ(record["MAIL"].size(), 1u);
  const Json& mail = record["MAIL"].begin().value();
  EXPECT_EQ(mail["REWARD"], Items({{5001, 300}, {3000, 5}}));
  EXPECT_EQ(mail["TRANSACTION_ID"], "GPA.1");
  EXPECT_EQ(mail["TYPE"], 1);
  EXPECT_EQ(store->Text("SELECT uid FROM transactions WHERE txid = ?1", "GPA.1"), p.uid);

  // The same receipt again (its answer was lost): answered, nothing granted a second time.
  const std::string before = store->RecordText(p.uid);
  auto again = p.Update(Package("GPA.1"));
  EXPECT_TRUE(again.ok) << again.error.message;
  EXPECT_EQ(store->RecordText(p.uid), before);

  // Another player replaying the transaction is refused.
  Player other = Player::SignIn(*b);
  other.GetAll(L());
  const std::string otherBefore = store->RecordText(other.uid);
  auto replay = other.Update(Package("GPA.1"));
  EXPECT_FALSE(replay.ok);
  EXPECT_EQ(replay.error.status, "PERMISSION_DENIED");
  EXPECT_EQ(store->RecordText(other.uid), otherBefore);
}

TEST_F(StoreOperations, ForgedAlteredAndMisdirectedReceiptsAreRefused) {
  Json altered = Receipt("17010", "GPA.2");
  altered["DATA"] = altered["DATA"].get<std::string>().replace(
      altered["DATA"].get<std::string>().find("17010"), 5, "17001");
  Json noReceipt = Rubies("GPA.5");
  noReceipt.erase("RECEIPT");
  Run({
      {"signed with another key",
       StorePurchase(7001, "17001", "GPA.2", Items({{5001, 300}, {3000, 5}}),
                     Receipt("17001", "GPA.2", kForgerKey)),
       "PERMISSION_DENIED"},
      {"altered after signing",
       StorePurchase(7001, "17001", "GPA.2", Items({{5001, 300}, {3000, 5}}), altered),
       "PERMISSION_DENIED"},
      {"a receipt of another product",
       StorePurchase(7001, "17001", "GPA.3", Items({{5001, 300}, {3000, 5}}),
                     Receipt("17010", "GPA.3")),
       "PERMISSION_DENIED"},
      {"a purchase not paid yet",
       StorePurchase(7010, "17010", "GPA.4", Items({{5001, 60}}),
                     Receipt("17010", "GPA.4", kPrivateKey, 4)),
       "FAILED_PRECONDITION"},
      {"no receipt", noReceipt, "INVALID_ARGUMENT"},
      {"a mail reward the row does not give",
       StorePurchase(7010, "17010", "GPA.6", Items({{5001, 6000}}), Receipt("17010", "GPA.6")),
       "INVALID_ARGUMENT"},
  });
  EXPECT_EQ(store->Int("SELECT COUNT(*) FROM transactions"), 0);
}

TEST_F(StoreOperations, LifetimeAndDailyLimitsHold) {
  SetLocalTime(1'799'000'000'000);
  // Each purchase a second after the one before (a mail's id is its time).
  auto then = [&](const char* what, auto packet, const char* status) {
    clock.Advance(1000);
    Run({{what, packet(), status}});
  };
  then(
      "the package", [&] { return Package("T1"); }, "");
  then(
      "the package once more", [&] { return Package("T2"); }, "FAILED_PRECONDITION");
  then(
      "rubies", [&] { return Rubies("T3"); }, "");
  then(
      "rubies again", [&] { return Rubies("T4"); }, "");
  then(
      "rubies a third time today", [&] { return Rubies("T5"); }, "FAILED_PRECONDITION");
  clock.Advance(kDay);
  Run({{"rubies the next day", Rubies("T5"), ""}});
}

TEST_F(StoreOperations, APurchaseWithRubiesCostsItsPriceOnTheServer) {
  SetItems(Json{{"5001", 70}});
  auto purchase = [&](int64_t held, int64_t used) {
    const int64_t t = L();
    return Json{{"PURCHASE", Json{{"7020", Json{{std::to_string(t), ""}}}}},
                {"MAIL", Mail(t, "", Items({{4000, 5}}))},
                {"ITEM_LIST", Json{{"5001", held}}},
                {"USED_ITEM", Json{{"5001", used}}},
                {"LOG", Log("BuyPurchase", 7020, 1, 5001, 50)},
                {"PAYLOAD", "x"}};
  };
  Run({{"paying less", purchase(60, 10), "INVALID_ARGUMENT"},
       {"the price", purchase(20, 50), ""},
       {"beyond its lifetime limit", purchase(0, 100), "FAILED_PRECONDITION"}});
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 20);
  EXPECT_EQ(Record()["MAIL"].begin().value()["REWARD"], Items({{4000, 5}}));
}

TEST_F(StoreOperations, ASubscriptionPaysEveryDayByDateUpToItsEnd) {
  // Bought on 5 January 2027 at 10:00, for 30 days: it ends on 5 February.
  SetLocalTime(1'799'143'200'000);
  const int64_t bought = L();
  const int64_t end = bought + 31 * kDay;
  Json subscription =
      StorePurchase(7081, "17081", "S1", Items({{5001, 300}}), Receipt("17081", "S1"));
  subscription["DAILY_REWARD"] = Json{{"PID", 17081}, {"EDDT", std::to_string(end)}};
  Json wrongEnd = subscription;
  wrongEnd["DAILY_REWARD"]["EDDT"] = std::to_string(end + 10 * kDay);
  Run({{"a longer subscription than sold", wrongEnd, "INVALID_ARGUMENT"},
       {"the subscription", subscription, ""}});
  EXPECT_EQ(Record()["DAILY_REWARD"]["EDDT"], end);
  int64_t rubies = 0;
  auto claim = [&](int64_t qty) {
    return Json{{"ITEM_LIST", Json{{"5001", rubies + qty}}},
                {"DAILY_REWARD", Json{{"OBTAIN_DT", std::to_string(L())}}},
                {"LOG", Log("ObtainDailyReward", 17081, 1)}};
  };
  Run({{"on the purchase day", claim(10), "FAILED_PRECONDITION"}});
  clock.Advance(kDay);
  Run({{"more than the day's reward", claim(20), "INVALID_ARGUMENT"},
       {"6 January", claim(10), ""}});
  rubies = 10;
  Run({{"twice a day", claim(10), "FAILED_PRECONDITION"}});
  // 5 February, a day of another month with the purchase's day number, still pays.
  clock.Advance(30 * kDay);
  Run({{"5 February", claim(10), ""}});
  rubies = 20;
  clock.Advance(kDay);
  Run({{"6 February", claim(10), "FAILED_PRECONDITION"}});
}

TEST_F(StoreOperations, ACostumeIsChargedInTheCurrencyItNames) {
  SetItems(Json{{"5001", 100}, {"3000", 3}});
  auto buy = [&](int code, const char* slot, int pay, int64_t held, int64_t used, int qty) {
    return Json{{"ITEM_LIST", Json{{std::to_string(code), 1}, {std::to_string(pay), held}}},
                {"USED_ITEM", Json{{std::to_string(pay), used}}},
                {slot, code},
                {"LOG", Log("BuyCloths", code, 1, pay, qty)}};
  };
  Run({{"an accessory charged in rubies", buy(1100, "EQUIP_ACC_CODE", 5001, 98, 2, 2),
        "INVALID_ARGUMENT"},
       {"an accessory worn as clothes", buy(1100, "EQUIP_CLOTHES_CODE", 3000, 1, 2, 2),
        "INVALID_ARGUMENT"},
       {"the accessory for two hints", buy(1100, "EQUIP_ACC_CODE", 3000, 1, 2, 2), ""},
       {"clothes for 50 rubies", buy(1000, "EQUIP_CLOTHES_CODE", 5001, 50, 50, 50), ""},
       {"the clothes again", buy(1000, "EQUIP_CLOTHES_CODE", 5001, 0, 100, 50),
        "FAILED_PRECONDITION"},
       {"taking the accessory off", Json{{"EQUIP_ACC_CODE", 0}}, ""},
       {"wearing clothes as an accessory", Json{{"EQUIP_ACC_CODE", 1000}}, "INVALID_ARGUMENT"}});
  Json record = Record();
  EXPECT_EQ(record["ITEM_LIST"]["3000"], 1);
  EXPECT_EQ(record["ITEM_LIST"]["5001"], 50);
  EXPECT_EQ(record["EQUIP_CLOTHES_CODE"], 1000);
  EXPECT_EQ(record["EQUIP_ACC_CODE"], 0);
}

TEST_F(StoreOperations, AChapterIsOwnedByItsSignedPurchase) {
  auto chapter = [&](const std::string& txid, Json receipt) {
    return Json{{"PURCHASE", Json{{"20101", Json{{std::to_string(L()), txid}}}}},
                {"ITEM_LIST", Json{{"20101", 1}}},
                {"LOG", Log("BuyDLC", 20101, 1)},
                {"RECEIPT", receipt}};
  };
  Run({{"forged", chapter("D1", Receipt("20101", "D1", kForgerKey)), "PERMISSION_DENIED"},
       {"the chapter", chapter("D1", Receipt("20101", "D1")), ""},
       {"a second chapter purchase", chapter("D2", Receipt("20101", "D2")),
        "FAILED_PRECONDITION"}});
  EXPECT_EQ(Record()["ITEM_LIST"]["20101"], 1);
}

TEST_F(StoreOperations, TheFollowRewardIsTheRowsOnce) {
  auto follow = [&](int64_t rubies) {
    return Json{{"ITEM_LIST", Json{{"5001", rubies}}}, {"TWITTER_FOLLOW", L()}};
  };
  Run({{"more than the row gives", follow(300), "INVALID_ARGUMENT"},
       {"the follow reward", follow(30), ""},
       {"a second time", follow(60), "FAILED_PRECONDITION"}});
}

}  // namespace
}  // namespace backend_test
