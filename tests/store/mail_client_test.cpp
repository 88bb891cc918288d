// The client's side of the mailbox and the attendance: what a claim sends (draws of one item
// summed, cards apart from the other items, owned cards left alone), how a claim's boxes and
// owned costumes expand, which mails cleaning removes, and the attendance's way back from a
// failed claim; the event popup's filters and count-down text.
#include <gtest/gtest.h>

#include <random>

#include "../server/ServerTestSupport.h"
#include "content/TableManager.h"
#include "localization/LocalizationSettings.h"
#include "store/UIBaseEventPopup.h"
#include "store/UIMailPopup.h"

namespace server_test {
namespace {

using Tirvex::ITEM_DATA;

constexpr int64_t kNow = 1'800'000'000'000;

class MailClient : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    LocalizationSettings::Instance().SaveData(Language::English);
    net().SetServerTime(kNow);
    Tirvex::GameManager::Instance().ClearTick();
    TableManager& t = TableManager::Instance();
    Json items = Json::array();
    for (int c = 0; c < 5; ++c)
      items.push_back(Json{{"ITEM_CODE", 2000 + c},
                           {"TYPE", 1},
                           {"DUPLICATE", true},
                           {"GIFT_ITEM", {{"STORY_INDEX", 0}, {"TARGET", 101 + c}, {"QTY", 10}}}});
    items.push_back(Json{{"ITEM_CODE", 2005}, {"TYPE", 1}, {"DUPLICATE", true}});
    items.push_back(Json{{"ITEM_CODE", 14101}, {"TYPE", 14}, {"DUPLICATE", false}});
    items.push_back(Json{{"ITEM_CODE", 5001}, {"TYPE", 0}, {"DUPLICATE", true}});
    ASSERT_TRUE(t.LoadTableText("Scripts/ITEM", items.dump()));
    ASSERT_TRUE(t.LoadTableText(
        "Scripts/COSTUME",
        R"([{"ITEM_CODE":1000,"ACCESSORY":false,"PAY":{"ITEM_CODE":5001,"QTY":50}}])"));
    // The puzzle box always gives 9001; the gift box always 2005.
    ASSERT_TRUE(t.LoadTableText("Scripts/GACHA_REWARD", R"([
        {"GACHA_ITEM_CODE":9110,"PROB":10,"ITEM_CODE":9001,"QTY":1},
        {"GACHA_ITEM_CODE":9110,"PROB":0,"ITEM_CODE":9002,"QTY":1},
        {"GACHA_ITEM_CODE":9111,"PROB":5,"ITEM_CODE":2005,"QTY":1}])"));
  }
  void TearDown() override {
    TableManager& t = TableManager::Instance();
    for (const char* table : {"Scripts/ITEM", "Scripts/COSTUME", "Scripts/GACHA_REWARD"})
      EXPECT_TRUE(t.LoadTableText(table, "[]")) << table;
    ServerFixture::TearDown();
  }
  static MAIL_DATA Mail(int64_t id, std::vector<ITEM_DATA> reward) {
    MAIL_DATA m;
    m.MAIL_ID = id;
    m.REWARD = std::move(reward);
    return m;
  }
  Json LastPacket() {
    auto updates = backend_.Requests("onUpdateUserData");
    return updates.empty() ? Json() : ScriptedBackend::Packet(updates.back());
  }
  std::mt19937 random_{7};
};

TEST_F(MailClient, AClaimSumsDrawsOfOneItemAndSendsNewCardsApartFromTheOtherItems) {
  record().ITEMS = {{5001, 10}, {2005, 1}};
  data().AddMail(Mail(42, {{5001, 100}, {14101, 1}, {9111, 2}}));
  std::vector<ITEM_DATA> drawn;
  auto list = UIMailPopup::ExpandReward(record().MAIL[0], 0, random_, &drawn);
  EXPECT_EQ(drawn, (std::vector<ITEM_DATA>{{2005, 1}, {2005, 1}}));
  bool done = false;
  net().ReqObtainMail(record().MAIL[0], list, [&] { done = true; });
  ASSERT_TRUE(Settle());
  Json packet = LastPacket();
  EXPECT_EQ(packet["ITEM_LIST"], Json::parse(R"({"5001":110,"2005":3})"));
  EXPECT_EQ(packet["CARD"],
            Json::parse(R"({"CARD_INFO":{"14101":{"INDEX":14101,"EXP":0,"ORDER":1,"LEVEL":1}}})"));
  EXPECT_EQ(packet["MAIL"], Json::parse(R"({"42/OBTAIN_DT":)" + std::to_string(kNow) + "}"));
  EXPECT_EQ(packet["LOG"]["MAIL_ID"], "42");
  EXPECT_TRUE(done);
  EXPECT_EQ(data().GetItemCount(2005), 3);  // what the server now holds
  EXPECT_EQ(data().Ruby(), 110);
  EXPECT_EQ(record().MAIL[0].OBTAIN_DT, 1);

  // An owned card is not sent again (its level stays); the rubies still are.
  record().CARD.CARD_INFO.push_back({14101, 5, 2, 3, true});
  data().AddMail(Mail(43, {{14101, 1}, {5001, 5}}));
  net().ReqObtainMail(record().MAIL[1], record().MAIL[1].REWARD, {});
  ASSERT_TRUE(Settle());
  packet = LastPacket();
  EXPECT_FALSE(packet.contains("CARD"));
  EXPECT_EQ(packet["ITEM_LIST"], Json::parse(R"({"5001":115})"));
}

TEST_F(MailClient, BoxesExpandOnceAndOwnedCostumesTurnIntoRubies) {
  // 9112 x3 gives one gift of the chosen character; the puzzle box is opened, never the other.
  auto list = UIMailPopup::ExpandReward(Mail(1, {{9112, 3}, {9110, 2}, {9111, 1}, {3000, 1}}), 102,
                                        random_, nullptr);
  EXPECT_EQ(list, (std::vector<ITEM_DATA>{{3000, 1}, {2001, 1}, {9001, 1}, {9001, 1}}));

  struct Case {
    const char* what;
    std::vector<ITEM_DATA> owned, list, expected;
  };
  const std::vector<Case> cases = {
      {"an owned costume joins the ruby entry", {{1000, 1}}, {{1000, 1}, {5001, 10}}, {{5001, 60}}},
      {"without a ruby entry, one is made",
       {{1000, 1}},
       {{1000, 1}, {3000, 1}},
       {{3000, 1}, {5001, 50}}},
      {"a costume granted twice in one claim: the second is exchanged",
       {},
       {{1000, 1}, {1000, 1}},
       {{1000, 1}, {5001, 50}}},
      {"a costume not owned is granted", {}, {{1000, 1}}, {{1000, 1}}},
  };
  for (const auto& c : cases) {
    record().ITEMS = c.owned;
    auto got = c.list;
    UIMailPopup::ExchangeOwnedCostumes(got);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST_F(MailClient, CleaningRemovesOnlyEndedMailsAndAskesNothingWhenNoneHasEnded) {
  MAIL_DATA ended = Mail(1, {});
  ended.EDDT = kNow - 1;
  MAIL_DATA later = Mail(2, {});
  later.STDT = kNow + 1000;
  data().AddMail(later);
  int cleaned = 0;
  net().ReqCleanMail([&] { ++cleaned; });
  EXPECT_EQ(cleaned, 1);
  EXPECT_TRUE(backend_.Requests().empty());
  data().AddMail(ended);
  net().ReqCleanMail([&] { ++cleaned; });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LastPacket(), Json::parse(R"({"MAIL":{"1":null}})"));
  EXPECT_EQ(cleaned, 2);
}

TEST_F(MailClient, AFailedAttendanceClaimRunsTheWayBackAndChangesNothing) {
  record().ITEMS = {{5001, 10}};
  backend_.SetAnswer([](const std::string&, const Json&) {
    return platform::CallResult{false, {}, "UNAVAILABLE", "UNAVAILABLE"};
  });
  int failed = 0, done = 0;
  net().ReqGetAttendanceReward(
      50, [&] { ++done; }, [&] { ++failed; });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(data().Ruby(), 10);
  backend_.SetAnswer(ScriptedBackend::Accept);
  net().ReqGetAttendanceReward(
      50, [&] { ++done; }, [&] { ++failed; });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(data().Ruby(), 60);
  Json packet = LastPacket();
  EXPECT_NEAR(double(packet["ATTENDANCE_DT"].get<int64_t>()), double(kNow), 1000.0);
  EXPECT_EQ(packet["LIMITED_AD_VIEW"], 0);
}

TEST_F(MailClient, TheEventPopupQueuesOnlyWhatRunsHereAndCountsDownInTwoDigits) {
  EXPECT_EQ(UIBaseEventPopup::RemainParts(3725), (std::vector<std::string>{"01", "02", "05"}));
  Ombrelune::EventData event;
  event.LANGUAGE.ENGLISH = true;
  EXPECT_TRUE(UIBaseEventPopup::IsShown(event, kNow));
  auto ios = event;
  ios.PLATFORM = "IOS";
  EXPECT_FALSE(UIBaseEventPopup::IsShown(ios, kNow));
  auto korean = event;
  korean.LANGUAGE = {};
  korean.LANGUAGE.KOREAN = true;
  EXPECT_FALSE(UIBaseEventPopup::IsShown(korean, kNow));
  auto over = event;
  over.STDT = kNow - 2000;
  over.EDDT = kNow - 1000;
  EXPECT_FALSE(UIBaseEventPopup::IsShown(over, kNow));
}

}  // namespace
}  // namespace server_test
