// The change objects of the hallway operations as they leave the client: their keys in order,
// the end times as text or number as the server expects them, the advertisement counter raised
// before sending, and nothing sent when there is no other place.
#include "ServerTestSupport.h"
#include "content/TableManager.h"

namespace server_test {
namespace {

class QuestRequests : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    auto& tables = TableManager::Instance();
    tables.LoadTableText("Scripts/VALUE", R"([{"INDEX": 20, "VALUE": 1800},
        {"INDEX": 21, "VALUE": 900}, {"INDEX": 23, "VALUE": 600}, {"INDEX": 26, "VALUE": 300},
        {"INDEX": 50, "VALUE": 120}])");
    tables.LoadTableText("Scripts/QUEST", R"([
        {"INDEX": 301, "PROB": 1, "REWARD": {"ITEM_CODE": 2000, "QTY": 3}},
        {"INDEX": 302, "PROB": 1, "REWARD": {"ITEM_CODE": 4000, "QTY": 1}}])");
    record().QUEST = {301, 0, 0};
    record().ITEMS = {{5001, 40}, {2000, 1}};
    record().USED_ITEMS = {{5001, 7}};
    record().AD.AD_COMPLETE_RV_COUNT = 4;
  }
  void TearDown() override {
    TableManager::Instance().LoadTableText("Scripts/VALUE", "[]");
    TableManager::Instance().LoadTableText("Scripts/QUEST", "[]");
    ServerFixture::TearDown();
  }
  // The one update sent, answered.
  Json Sent() {
    EXPECT_TRUE(Settle());
    auto requests = backend_.Requests("onUpdateUserData");
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? Json() : ScriptedBackend::Packet(requests.back());
  }
  static std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    return keys;
  }
  static int64_t Decimal(const Json& j) {
    EXPECT_TRUE(j.is_string()) << j.dump();
    return j.is_string() ? std::stoll(j.get<std::string>()) : 0;
  }
};

TEST_F(QuestRequests, AStartSendsItsEndAsTextAndClearsTheLock) {
  const int64_t now = net().GetCurrentUTCTime();
  net().ReqStartQuest({});
  const Json p = Sent();
  EXPECT_EQ(Keys(p["QUEST"]), (std::vector<std::string>{"EDDT", "AD_EDDT", "INDEX"}));
  EXPECT_NEAR(double(Decimal(p["QUEST"]["EDDT"]) - now), 1'800'000, 2'000);
  EXPECT_EQ(p["QUEST"]["AD_EDDT"], 0);
  EXPECT_EQ(p["QUEST"]["INDEX"], 301);
}

TEST_F(QuestRequests, AnExchangeForAnAdvertisementLocksAndOneForRubiesPaysAndLogs) {
  const int64_t now = net().GetCurrentUTCTime();
  EXPECT_TRUE(net().ReqChangeQuestPlace(0, {}));
  EXPECT_EQ(record().AD.AD_COMPLETE_RV_COUNT, 5);  // raised before the answer
  Json p = Sent();
  EXPECT_EQ(Keys(p), (std::vector<std::string>{"QUEST", "AD"}));
  EXPECT_EQ(p["QUEST"]["INDEX"], 302);
  EXPECT_NEAR(double(Decimal(p["QUEST"]["AD_EDDT"]) - now), 300'000, 2'000);
  EXPECT_EQ(p["AD"], (Json{{"AD_COMPLETE_RV_COUNT", 5}}));

  backend_.ClearRequests();
  record().QUEST.INDEX = 301;
  EXPECT_TRUE(net().ReqChangeQuestPlace(5, {}));
  p = Sent();
  EXPECT_EQ(Keys(p), (std::vector<std::string>{"QUEST", "USED_ITEM", "LOG", "ITEM_LIST", "AD"}));
  EXPECT_EQ(p["QUEST"], (Json{{"INDEX", 302}}));
  EXPECT_EQ(p["USED_ITEM"], (Json{{"5001", 12}}));
  EXPECT_EQ(p["ITEM_LIST"], (Json{{"5001", 35}}));
  EXPECT_EQ(p["LOG"]["NAME"], "QuestChange");
  EXPECT_EQ(p["LOG"]["GET_ITEM"], 302);
  EXPECT_EQ(p["LOG"]["PAY_ITEM_QTY"], 5);
  EXPECT_EQ(p["AD"], (Json{{"AD_COMPLETE_RV_COUNT", 6}}));
}

TEST_F(QuestRequests, WithoutAnotherPlaceNothingIsSent) {
  TableManager::Instance().LoadTableText(
      "Scripts/QUEST", R"([{"INDEX": 301, "PROB": 1, "REWARD": {"ITEM_CODE": 2000, "QTY": 3}}])");
  EXPECT_FALSE(net().ReqChangeQuestPlace(0, {}));
  EXPECT_TRUE(Settle());
  EXPECT_TRUE(backend_.Requests("onUpdateUserData").empty());
  EXPECT_EQ(record().AD.AD_COMPLETE_RV_COUNT, 4);
}

TEST_F(QuestRequests, ShorteningsMoveTheEndAsTextForRubiesAndAsANumberForAnAdvertisement) {
  record().QUEST = {301, 9'000'000, 0};
  net().ReqReductionQuestByRuby(10, {});
  Json p = Sent();
  EXPECT_EQ(Keys(p), (std::vector<std::string>{"QUEST", "ITEM_LIST", "USED_ITEM", "LOG"}));
  EXPECT_EQ(p["QUEST"], (Json{{"EDDT", "8100000"}}));
  EXPECT_EQ(p["ITEM_LIST"], (Json{{"5001", 30}}));
  EXPECT_EQ(p["USED_ITEM"], (Json{{"5001", 17}}));
  EXPECT_EQ(p["LOG"]["NAME"], "QuestReduction");

  backend_.ClearRequests();
  const int64_t now = net().GetCurrentUTCTime();
  net().ReqReductionQuestByAd({});
  p = Sent();
  EXPECT_EQ(p["QUEST"]["EDDT"], 8'400'000);
  EXPECT_NEAR(double(Decimal(p["QUEST"]["AD_EDDT"]) - now), 120'000, 2'000);
  EXPECT_EQ(p["AD"], (Json{{"AD_COMPLETE_RV_COUNT", 5}}));
}

TEST_F(QuestRequests, ACollectionClearsBothTimesAndGrantsTheReward) {
  record().QUEST = {301, 9'000'000, 5};
  int told = 0;
  net().ReqEndQuest(302, {2000, 3}, [&] { ++told; });
  const Json p = Sent();
  EXPECT_EQ(p["QUEST"], (Json{{"INDEX", 302}, {"AD_EDDT", 0}, {"EDDT", 0}}));
  EXPECT_EQ(p["ITEM_LIST"], (Json{{"2000", 4}}));
  EXPECT_TRUE(p.contains("HALLWAY_DATA") && p["HALLWAY_DATA"].is_null());
  EXPECT_EQ(p["LOG"]["NAME"], "QuestComplete");
  EXPECT_EQ(p["LOG"]["GET_ITEM_QTY"], 3);
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace server_test
