// The feature queries over the player record: story progress and the true ending, memories,
// shares and gifts, the mailbox (windows, cleaning, texts), attendance, the quest and the
// daily reward on the client clock, direct messages, cards and coupons.
#include "ServerTestSupport.h"
#include "content/TableManager.h"
#include "localization/LocalizationSettings.h"

namespace server_test {
namespace {

// One day in milliseconds, the unit of the stamps in the record: 24 * 60 * 60 * 1000.
constexpr int64_t kDay = 86'400'000;
// 2024-03-02 12:00:00 on the client clock (TZ=UTC in these tests).
constexpr int64_t kNoon = 1'709'380'800'000;

// Every test starts at the same moment, in English, with the tick at zero, so time windows can be
// written as offsets from kNoon. Nothing moves the clock unless a test runs frames.
class Queries : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    LocalizationSettings::Instance().SaveData(Language::English);
    net().SetServerTime(kNoon);
    Tirvex::GameManager::Instance().ClearTick();
  }
  // The tables belong to a singleton and would otherwise carry over into later tests, so each one
  // loaded here is emptied. The check is an EXPECT, so a failure still lets the loop and the base
  // class finish their cleanup.
  void TearDown() override {
    TableManager& t = TableManager::Instance();
    for (const char* table :
         {"Scripts/DM/DM_CHARACTER", "Scripts/DM/DM_STORY_SEQ", "Scripts/Card/CARD_INFO",
          "Scripts/Card/CARD_STORY_SEQ", "Scripts/VALUE"})
      EXPECT_TRUE(t.LoadTableText(table, "[]")) << table;
    ServerFixture::TearDown();
  }
  // As a member, the zone is in place before SetUp and is restored only after TearDown. With a
  // zero offset, a server time of kNoon is also kNoon on the client clock.
  ScopedTimeZone utc_{"UTC0"};
};

TEST_F(Queries, StoryProgressListsAndTheTrueEnding) {
  // Episode 0 is not recorded and the second 2 is dropped as a duplicate, which leaves a list with
  // just 2.
  data().AddFinishedEpisode(0);
  data().AddFinishedEpisode(2);
  data().AddFinishedEpisode(2);
  data().AddCriticalEpisode(3);
  data().AddCriticalEpisode(3);
  data().AddSpinOff(20);
  EXPECT_EQ(record().ENDING_LIST, (std::vector<int32_t>{2}));
  EXPECT_EQ(data().GetFinishedCriticalCount(), 2);
  EXPECT_TRUE(data().HasAnCritical(3));
  EXPECT_TRUE(data().HasAnSpinOff(20));
  EXPECT_FALSE(data().HasClearDLC(1));

  // Character endings 40..44; three of them open the true ending.
  EXPECT_FALSE(data().CheckTrueEnding());  // no catalogue yet: no ending is known
  // The query turns 101 into 40, 102 into 41, 103 into 42 and 104 into 43, and gives 0 for 105.
  data().SetEndingIndexQuery([](int32_t charCode) { return charCode == 105 ? 0 : charCode - 61; });
  // Of these, 40 and 41 match a character but 45 does not, so two endings count. Adding 43 makes
  // the third.
  for (int32_t ending : {40, 41, 45}) data().AddFinishedEpisode(ending);
  EXPECT_FALSE(data().CheckTrueEnding());
  data().AddFinishedEpisode(43);
  EXPECT_TRUE(data().CheckTrueEnding());

  data().m_ListOfMemory = {{101, 1, 0}, {102, 0, 0}, {103, 0, 2}};
  struct Case {
    int32_t character, index;
    bool enabled;
  } cases[] = {{101, 1, true}, {101, 2, false}, {103, 2, true}, {103, 3, false}, {104, 1, false}};
  // Character 101 holds a 1 and reaches index 1 but not 2; 103 holds a 2 in its other field and
  // reaches 2 but not 3. Character 104 has no entry, which means not enabled.
  for (const auto& c : cases) EXPECT_EQ(data().IsEnableMemory(c.character, c.index), c.enabled);
  // Without an index, one nonzero value is enough, in whichever of the two fields it stands. Both
  // are zero for 102.
  EXPECT_TRUE(data().IsEnableMemory(101));
  EXPECT_FALSE(data().IsEnableMemory(102));
  EXPECT_TRUE(data().IsEnableMemory(103));

  EXPECT_EQ(data().GetShareIllustLanguagePath(), "Textures/Share/English/");
  // The path is built from the language saved at the time of the call, so a change takes effect at
  // once.
  LocalizationSettings::Instance().SaveData(Language::Japanese);
  EXPECT_EQ(data().GetShareIllustLanguagePath(), "Textures/Share/Japanese/");
}

TEST_F(Queries, MailWindowsCleaningAndTheNewMailBadge) {
  // A start or end of 0 leaves that side of the window open, and an opening time of 0 means the
  // mail is unread.
  auto mail = [](int64_t id, int64_t st, int64_t ed, int64_t opened) {
    MAIL_DATA m;
    m.MAIL_ID = id;
    m.STDT = st;
    m.EDDT = ed;
    m.OPEN_DT = opened;
    return m;
  };
  data().AddMail(mail(1, 0, kNoon - 1, 0));                // expired, unopened, open start
  data().AddMail(mail(2, kNoon + kDay, 0, 0));             // not yet, unopened
  data().AddMail(mail(3, kNoon - kDay, kNoon + kDay, 5));  // running, opened
  data().AddMail(mail(3, 0, 0, 0));                        // same id: not added
  data().AddMail(mail(4, 0, 0, 7));                        // unbounded, opened
  ASSERT_EQ(record().MAIL.size(), 4u);

  // Mail 1, ended but bounded on one side only, counts; mail 2 has not begun.
  EXPECT_TRUE(data().IsNewMail());
  // Cleaning takes the ended mail only: the one still to begin stays for later.
  data().CleanMail();
  std::vector<int64_t> left;
  for (const auto& m : record().MAIL) left.push_back(m.MAIL_ID);
  EXPECT_EQ(left, (std::vector<int64_t>{2, 3, 4}));
  // Mails 3 and 4 have been opened and mail 2 has not begun, so nothing is left to announce.
  EXPECT_FALSE(data().IsNewMail());
  EXPECT_FALSE(DataManager::IsMailShown(record().MAIL[0], kNoon));
  // The start is inclusive: mail 2 shows at exactly kNoon + kDay, and its end of 0 never closes
  // it.
  EXPECT_TRUE(DataManager::IsMailShown(record().MAIL[0], kNoon + kDay));
  // The mails passed in have other times than the stored ones, so removal must go by the id alone.
  data().RemoveMail(mail(2, 0, 0, 0));
  data().RemoveMail(mail(3, 0, 0, 0));
  ASSERT_EQ(record().MAIL.size(), 1u);
  record().MAIL.clear();
  EXPECT_FALSE(data().IsNewMail());

  MAIL_DATA bought = mail(9, 0, 0, 0);
  bought.TRANSACTION_ID = "tx-9";
  data().AddMail(bought);
  ASSERT_NE(data().GetIAPMailData("tx-9"), nullptr);
  EXPECT_EQ(data().GetIAPMailData("tx-9")->MAIL_ID, 9);
  EXPECT_EQ(data().GetIAPMailData("tx-0"), nullptr);
}

TEST_F(Queries, MailTextsFallBackFromTheLanguageToTheFirstEntryToTheMailToItsType) {
  MAIL_DATA m;
  m.TYPE = static_cast<int>(kMAIL_TYPE::Base);
  EXPECT_EQ(data().GetMailTitle(m), "");  // a base mail keeps its empty title
  EXPECT_EQ(data().GetMailMessage(m), "");
  m.TYPE = static_cast<int>(kMAIL_TYPE::InApp);
  EXPECT_EQ(data().GetMailTitle(m), "B911010");
  EXPECT_EQ(data().GetMailMessage(m), "B911011");
  m.TYPE = static_cast<int>(kMAIL_TYPE::Puzzle);
  EXPECT_EQ(data().GetMailTitle(m), "B800035");
  EXPECT_EQ(data().GetMailMessage(m), "B800036");
  m.TYPE = static_cast<int>(kMAIL_TYPE::Coupon);
  EXPECT_EQ(data().GetMailTitle(m), "B900026");
  m.TYPE = static_cast<int>(kMAIL_TYPE::Unpaid);
  EXPECT_EQ(data().GetMailTitle(m), "B911017");
  m.TITLE = "Title";
  m.MESSAGE = "Message";
  m.OpenURL = "https://mail";
  EXPECT_EQ(data().GetMailTitle(m), "Title");
  EXPECT_EQ(data().GetMailMessage(m), "Message");

  // The entry holds language, title, message and address. English is missing, so title and message
  // come from this Korean entry ahead of the mail's own texts.
  m.LOCALIZATION = {{"Korean", "K title", "K message", "https://k"}};
  EXPECT_EQ(data().GetMailTitle(m), "K title");  // the first entry
  EXPECT_EQ(data().GetMailMessage(m), "K message");
  EXPECT_EQ(data().GetMailOpenURL(m), "https://mail");  // the first entry is not tried
  m.LOCALIZATION.push_back({"English", "E title", "", "https://e"});
  // The type changes to one with its own texts, so the source of the next message can be told
  // apart. The English entry exists but its message is empty, and the result is the text for the
  // type, neither "K message" nor the mail's "Message".
  m.TYPE = static_cast<int>(kMAIL_TYPE::InApp);
  EXPECT_EQ(data().GetMailTitle(m), "E title");
  EXPECT_EQ(data().GetMailMessage(m), "B911011");  // empty for the language: by type
  EXPECT_EQ(data().GetMailOpenURL(m), "https://e");
}

TEST_F(Queries, QuestTimeAndTheDailyRewardOnTheClientClock) {
  // The start value shows that a failed call still writes its output: with no quest end set, 99
  // becomes 0.
  float remaining = 99;
  EXPECT_FALSE(data().TryGetQuestRemainTime(remaining));
  EXPECT_EQ(remaining, 0);
  // Whole seconds are cut toward zero: 90999 ms gives 90, and -1500 ms gives -1 where rounding
  // down would give -2. A quest that has ended still returns true, with a negative time.
  struct Case {
    int64_t end;
    float seconds;
  } cases[] = {{kNoon + 90'999, 90}, {kNoon - 1'500, -1}, {kNoon - 61'000, -61}};
  for (const auto& c : cases) {
    record().QUEST.EDDT = c.end;
    ASSERT_TRUE(data().TryGetQuestRemainTime(remaining));
    EXPECT_EQ(remaining, c.seconds);
  }

  // The subscription covers five more days.
  record().DAILY_REWARD.EDDT = kNoon + 5 * kDay;
  // Without a receipt the answer is 0, even though the subscription's end lies five days ahead.
  EXPECT_EQ(data().GetRemainDailyRewardDays(7100), 0);  // never bought
  PurchaseReceiptRecord& receipts = data().Receipts();
  receipts.Add("7100", kNoon - 11 * 3600 * 1000, "tx-today");  // 01:00 today
  EXPECT_EQ(data().GetRemainDailyRewardDays(7100), 0);
  // The receipt from today has to go first, or it could still decide the next result.
  receipts.Clear();
  // Exactly 24 hours earlier falls on the previous calendar day, so the purchase no longer counts
  // as made today and the five days appear.
  receipts.Add("7100", kNoon - kDay, "tx-yesterday");
  EXPECT_EQ(data().GetRemainDailyRewardDays(7100), 5);
  // Bought on the same day of an earlier month is not bought today.
  receipts.Clear();
  receipts.Add("7100", kNoon - 29 * kDay, "tx-a-month-ago");  // 2024-02-02
  EXPECT_EQ(data().GetRemainDailyRewardDays(7100), 5);
}

TEST_F(Queries, DirectMessagesLockAndNewByGroupOrderPurchaseAndOpeningTime) {
  // Character 101 has no entry in the record, so these are the defaults: affection 0, group 1 and
  // order 1.
  EXPECT_EQ(data().GetUserDMAffection(101), 0);
  EXPECT_EQ(data().GetUserDMGroup(101), 1);
  EXPECT_EQ(data().GetUserDMOrder(101), 1);
  record().DM.CHARACTER.push_back({102, 30, 2, 3, {{10, 1}}});
  EXPECT_EQ(data().GetUserDMGroup(102), 2);
  EXPECT_TRUE(data().GetIsUserDMSelected(102, 10));
  EXPECT_FALSE(data().GetIsUserDMSelected(101, 10));

  auto seq = [](int32_t index, DMStorySeqData::kTYPE type, int32_t character, int32_t group,
                int32_t order, int32_t hour) {
    DMStorySeqData s;
    s.INDEX = index;
    s.TYPE = type;
    s.GROUP = {character, group};
    s.ORDER = order;
    s.HOUR = hour;
    return s;
  };
  using T = DMStorySeqData::kTYPE;
  // Character 102 stands at group 2 and order 3. A normal chat is open up to that group; an ending
  // is judged by its order, so 3 is open and 4 is locked.
  struct Case {
    DMStorySeqData seq;
    bool locked;
  } cases[] = {
      {seq(1, T::Normal, 102, 2, 1, 0), false},
      {seq(2, T::Normal, 102, 3, 1, 0), true},   // group not reached
      {seq(3, T::Ending, 102, 1, 3, 0), false},  // the ending at the player's order
      {seq(4, T::Ending, 102, 1, 4, 0), true},
  };
  for (const auto& c : cases) EXPECT_EQ(data().GetIsUserLockDM(c.seq), c.locked) << c.seq.INDEX;

  TableManager& tables = TableManager::Instance();
  ASSERT_TRUE(tables.LoadTableText("Scripts/DM/DM_CHARACTER",
                                   R"([{"CHAR_CODE": 101}, {"CHAR_CODE": 102},
                                        {"CHAR_CODE": 103, "LOCK": true}])"));
  ASSERT_TRUE(tables.LoadTableText("Scripts/VALUE",
                                   R"([{"INDEX": 80, "VALUE": 60}])"));  // open for an hour
  platform::Json chats = platform::Json::array();
  // The rows are made from real structures through ToJson, so they use the same field names the
  // table loader reads.
  for (const DMStorySeqData& s :
       {seq(11, T::Normal, 101, 1, 1, 8), seq(12, T::Normal, 102, 2, 3, 12),
        seq(13, T::Normal, 103, 1, 1, 12)})
    chats.push_back(Tirvex::ToJson(s));
  ASSERT_TRUE(tables.LoadTableText("Scripts/DM/DM_STORY_SEQ", chats.dump()));
  // Now is 12:00: the chat of 102 opens now, the one of 101 opened at 08:00 and has closed.
  EXPECT_FALSE(data().GetIsUserNewDM(101));
  EXPECT_TRUE(data().GetIsUserNewDM(102));
  EXPECT_FALSE(data().GetIsUserNewDM(103));  // locked character
  // Code 0 asks about all characters together, and 102 alone makes it true. Once chat 12 is listed
  // as purchased, nothing new remains and the same call gives false.
  EXPECT_TRUE(data().GetIsUserNewDM(0));
  record().DM.PURCHASE.push_back({12, 1});
  EXPECT_FALSE(data().GetIsUserNewDM(0));
  // The supplied query takes the place of the opening hours, so the chat of 101, closed until now,
  // counts as new.
  data().SetDMOpenTimeQuery([](const DMStorySeqData&) { return true; });
  EXPECT_TRUE(data().GetIsUserNewDM(101));
}

TEST_F(Queries, CardsByCharacterAndFinishedCards) {
  TableManager& tables = TableManager::Instance();
  ASSERT_TRUE(tables.LoadTableText("Scripts/Card/CARD_INFO",
                                   R"([{"ITEM_CODE": 7001, "CHARACTER": 101},
                                        {"ITEM_CODE": 7002, "CHARACTER": 102},
                                        {"ITEM_CODE": 7003, "CHARACTER": 101}])"));
  ASSERT_TRUE(tables.LoadTableText("Scripts/Card/CARD_STORY_SEQ",
                                   R"([{"INDEX": 31, "GROUP": {"MAIN": 7001, "SUB": 1}},
                                        {"INDEX": 32, "GROUP": {"MAIN": 7001, "SUB": 2}}])"));
  // The cards are out of table order on purpose: the list for 101 must follow the record, with
  // 7003 before 7001, and skip 7002, which belongs to another character.
  record().CARD.CARD_INFO = {{7003, 1, 0, 1, false}, {7002, 1, 0, 1, false}, {7001, 2, 0, 1, true}};

  auto cards = data().GetCharCodeUserCardList(101);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].INDEX, 7003);
  EXPECT_EQ(cards[1].INDEX, 7001);
  EXPECT_EQ(data().GetUserCardData(7009), nullptr);
  EXPECT_FALSE(data().GetIsUserFinishedCard(7001));
  // Card 7001 has the stories 31 and 32, and it counts as finished only when both are in the
  // record.
  record().CARD.STORY = {{31, 1}};
  EXPECT_FALSE(data().GetIsUserFinishedCard(7001));
  record().CARD.STORY.push_back({32, 2});
  EXPECT_TRUE(data().GetIsUserFinishedCard(7001));
  EXPECT_FALSE(data().GetIsUserFinishedCard(7002));  // a card without stories never is
}

TEST_F(Queries, CouponsUsedByCodeOrTypeAndTheCheckedCoupons) {
  record().USED_COUPON_DATA = {{1, "WELCOME", 0}, {2, "SPRING", 3}};
  COUPON_DATA typed;
  typed.TYPE = 3;
  COUPON_DATA untyped;
  EXPECT_TRUE(data().HasUsedCoupon("WELCOME", nullptr));
  EXPECT_FALSE(data().HasUsedCoupon("NEW", nullptr));
  // The code is new, but SPRING was used with type 3, so another coupon of that type is refused. A
  // coupon whose type was never set does not match this way, although WELCOME is on record with
  // type 0.
  EXPECT_TRUE(data().HasUsedCoupon("NEW", &typed));
  EXPECT_FALSE(data().HasUsedCoupon("NEW", &untyped));

  COUPON_DATA parsed = data().ParseToCoupon(Json::parse(
      R"({"STDT": 1, "EDDT": 2, "TYPE": 3, "UUID": "u", "REWARD": {"5001": 50, "3000": "2"}})"));
  EXPECT_EQ(parsed.TYPE, 3);
  EXPECT_EQ(parsed.UUID, "u");
  ASSERT_EQ(parsed.REWARD.size(), 2u);
  EXPECT_EQ(parsed.REWARD[1].ITEM_CODE, 3000);
  // The reward quantity came as the text "2" while the other was a number; both are read, and the
  // rewards keep the order of the answer.
  EXPECT_EQ(parsed.REWARD[1].QTY, 2);

  data().AddCouponData("NEW", parsed);
  // Earlier reports are taken out first, so the check after the second add can only see the
  // problem which that add caused.
  platform::TakeReportedProblems();
  data().AddCouponData("NEW", untyped);  // a programming error: reported, the first stays
  EXPECT_FALSE(platform::TakeReportedProblems().empty());
  ASSERT_NE(data().GetCouponData("NEW"), nullptr);
  EXPECT_EQ(data().GetCouponData("NEW")->TYPE, 3);
  EXPECT_EQ(data().GetCouponData("OTHER"), nullptr);
  data().ClearCouponData();
  EXPECT_EQ(data().GetCouponData("NEW"), nullptr);
}

}  // namespace
}  // namespace server_test
