// The player record, the server configuration and the local configuration as DataManager reads
// and keeps them: field binding, the specially read keys, the item-map rule with select items
// and the cheat rule, the DM and card merges, the old quest form; the version and language
// rules of the server configuration; the configuration's defaults and migration; items.
#include "ServerTestSupport.h"
#include "localization/LocalizationSettings.h"
#include "platform/ui/Label.h"

namespace server_test {
namespace {

// The record model alone: no frame and no backend. Reading sends nothing; what the server
// must be told comes back as findings, and the transport is never created.
class GameDataRead : public ::testing::Test {
 protected:
  void SetUp() override {
    // ServerFixture clears the host in its TearDown, so this holds whatever order the tests run
    // in. A failure here ends SetUp early and gtest skips the test body.
    ASSERT_FALSE(Tirvex::HasHost());
    // The data manager lives as long as the process, so records and handlers left by an earlier
    // test would show up here without this reset.
    ResetDataManager();
  }
  void TearDown() override {
    // Checked after each test body: a read that called NetworkManager::Instance() would have
    // created the transport and failed the test, even if nothing was sent.
    EXPECT_FALSE(NetworkManager::Exists());
    ResetDataManager();
  }
  DataManager& data() { return DataManager::Instance(); }
  GAME_DATA& record() { return DataManager::Instance().m_GameData; }
};

TEST_F(GameDataRead, FieldsBindByNameAndTheSpecialKeysByTheirOwnRules) {
  int newPlayers = 0;
  std::vector<bool> adsRemoved;
  // Both handlers are set before the read because they are called during it. They capture locals
  // by reference, so the reset in TearDown has to drop them before another test can trigger them.
  data().SetNewUserHandler([&] { ++newPlayers; });
  data().SetAdsRemovedHandler([&](bool removed) { adsRemoved.push_back(removed); });
  ASSERT_TRUE(data().SetUserData(R"({
    "DT": 1700000000001, "LAST_EPISODE_INDEX": 4, "NICK": "Mina", "IS_REVIEW": true,
    "ENDING_LIST": [2, 3], "CRITICAL_LIST": {"0": 3, "2": 5}, "SPINOFF": [20],
    "QUEST": {"INDEX": 2, "EDDT": 1700000100000}, "DAILY_REWARD": {"PID": 7100},
    "ITEM_LIST": {"5001": 120, "3000": "4", "6000": 1},
    "USED_ITEM": {"5001": 30},
    "RND_BOX_LIST": {"9110": 1700000000000, "nine": 1},
    "DLC": {"7": "1700000000000", "x": 1, "8": 2},
    "GIFTS": {"101": [2000, 2001], "x": [1], "102": "not a list"},
    "SHARED_ILLU": {"40": 1700000000000}, "SHARED_CLOTHES": {"2001": "1700000000000"},
    "PURCHASE": {"7100": {"1699990000000": "tx-1", "1699999000000": "tx-2"}},
    "MAIL": {"1": {"MAIL_ID": 1, "TYPE": 1, "REWARD": [{"ITEM_CODE": 5001, "QTY": 10}]},
             "2": "not a mail", "3": null},
    "USED_COUPON_DATA": [{"CODE": "A"}], "CROSS_PROMOTION": ["x"], "CROSSPROMOTION": 1,
    "PAYLOAD": "", "ATTENDANCE_DT": 0, "IS_BAN": false, "UNKNOWN": 5})"));
  const GAME_DATA& g = record();
  EXPECT_EQ(g.DT, 1700000000001);
  EXPECT_EQ(g.LAST_EPISODE_INDEX, 4);
  // The next episode is the last finished one plus one, here 4 + 1.
  EXPECT_EQ(data().GetNextEpisodeIndex(), 5);
  EXPECT_EQ(g.NICK, "Mina");
  EXPECT_EQ(g.ENDING_LIST, (std::vector<int32_t>{2, 3}));
  // A positional object is read as its values rather than dropped.
  EXPECT_EQ(g.CRITICAL_LIST, (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(g.QUEST.EDDT, 1700000100000);
  EXPECT_EQ(data().Ruby(), 120);
  // The quantity arrives as the text "4"; whole numbers in quotes count like plain ones.
  EXPECT_EQ(data().Hint(), 4);
  EXPECT_EQ(data().GetUsedItemCount(5001), 30);
  // The keys are the codes and the times beside them are not kept. "nine" is no number and is
  // dropped without failing the read.
  EXPECT_EQ(g.RND_BOX_LIST, (std::vector<int32_t>{9110}));
  EXPECT_EQ(g.DLC, (std::vector<int32_t>{7, 8}));
  EXPECT_TRUE(data().HasSendGift(101, 2001));
  EXPECT_EQ(g.GIFTS.size(), 1u);  // keys and values that are no codes and lists are left out
  EXPECT_TRUE(data().HasSharedTwitterIllu(40));
  // The time was sent as text and is stored as a number, while SHARED_ILLU above sends a plain
  // number.
  EXPECT_EQ(g.SHARED_CLOTHES.at(2001), 1700000000000);
  ASSERT_EQ(g.MAIL.size(), 1u);  // values that are no mail are left out
  EXPECT_EQ(g.MAIL[0].REWARD[0].QTY, 10);
  // This key and the two cross promotion keys are present in the input with values, yet none of
  // them reaches the record.
  EXPECT_TRUE(g.USED_COUPON_DATA.empty());
  EXPECT_TRUE(g.CROSS_PROMOTION.empty());
  // Purchases go to the receipts rather than a record field: the outer key is the product, and the
  // inner keys are the purchase times.
  EXPECT_EQ(data().Receipts().PurchaseTimes("7100"),
            (std::vector<int64_t>{1699990000000, 1699999000000}));
  // A new payload identifier: 16 random bytes in Base64 without "/".
  EXPECT_GE(g.PAYLOAD.size(), 20u);
  EXPECT_EQ(g.PAYLOAD.find('/'), std::string::npos);
  // This record comes with an empty PAYLOAD and an ATTENDANCE_DT of 0 and is reported as a new
  // player once. The second read below has both filled in, so the count stays at 1.
  EXPECT_EQ(newPlayers, 1);
  // Item 6000 in ITEM_LIST sets this off, and the handler hears of it exactly once per read.
  EXPECT_EQ(adsRemoved, (std::vector<bool>{true}));

  // A fresh read replaces everything, containers included.
  ASSERT_TRUE(data().SetUserData(R"({"ATTENDANCE_DT": 5, "PAYLOAD": "kept"})"));
  EXPECT_TRUE(record().MAIL.empty());
  EXPECT_TRUE(record().ITEMS.empty());
  EXPECT_TRUE(record().ENDING_LIST.empty());
  EXPECT_EQ(record().PAYLOAD, "kept");
  EXPECT_EQ(newPlayers, 1);

  // Text that is no record replaces nothing.
  EXPECT_FALSE(data().SetUserData("[1, 2]"));
  // Broken JSON has to be reported by the return value, not by an exception, and the record of the
  // previous read must still be whole afterwards.
  EXPECT_FALSE(data().SetUserData("{not json"));
  EXPECT_EQ(record().PAYLOAD, "kept");
}

TEST_F(GameDataRead, TheItemMapRuleReplacesClampsSelectItemsAndListsThemForClearing) {
  // The query decides which codes are select items, of which a player may hold one at most. Here
  // it accepts 8000 to 8999; the reset before each test leaves it unset.
  data().SetSelectItemQuery([](int32_t code) { return code >= 8000 && code < 9000; });
  auto found = data().SetUserData(R"({"DT": 9,
    "USED_ITEM": {"5001": 40},
    "ITEM_LIST": {"8001": 3, "8002": 1, "5001": "25", "abc": 5, "101": -4, "3000": 1.5}})");
  ASSERT_TRUE(found);
  EXPECT_EQ(data().GetItemCount(8001), 1);
  EXPECT_EQ(data().GetItemCount(8002), 1);
  // USED_ITEM lists 40 of the same code, but used counts are kept apart and not subtracted, so the
  // balance is the listed 25.
  EXPECT_EQ(data().Ruby(), 25);
  EXPECT_EQ(data().GetItemCount(101), -4);  // preference degrees are not checked
  EXPECT_EQ(data().Hint(), 0);              // not a whole number: skipped
  EXPECT_FALSE(found->ban);
  // 8001 came with 3 and was cut to 1, so the server must be told. 8002 already had 1 and needs no
  // request.
  EXPECT_EQ(found->selectsToClear, (std::vector<int32_t>{8001}));
}

TEST_F(GameDataRead, AQuantityTheCheatRuleRejectsIsFoundAsABanAndEndsTheMap) {
  struct Case {
    const char* items;
    // Items are read in the order they are written, and a rejected quantity stops the reading.
    // With 5001 first, 3000 is never reached and the hint count stays 0; with 3000 first, its 5 is
    // already stored when the ban is found.
    int32_t hintAfter;
    bool ban;
  } cases[] = {
      {R"({"5001": -1, "3000": 5})", 0, true},
      {R"({"3000": 5, "5001": 100000000})", 5, true},
      {R"({"3000": 5, "5001": "99999999999"})", 5, true},
      {R"({"3000": 5, "5001": 99999999})", 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    // No reset is needed between cases, because each read replaces the whole item map. The limits
    // traced here for 5001: -1 and 100000000 are rejected, 99999999 passes.
    auto found = data().SetUserData(std::string(R"({"ITEM_LIST": )") + c.items + "}");
    ASSERT_TRUE(found);
    EXPECT_EQ(data().Hint(), c.hintAfter);
    EXPECT_EQ(found->ban, c.ban);
    // No select item query is set in this test, so a ban is the one finding that can make the
    // result non-empty.
    EXPECT_EQ(found->Empty(), !c.ban);
  }
}

TEST_F(GameDataRead, DMAndCardSectionsMergeEntryByEntry) {
  // Character 101 starts with quantity 5, group 2, order 3 and selection 10 at time 1. The merge
  // below sends only a quantity and selections, so group and order must survive.
  record().DM.CHARACTER.push_back({101, 5, 2, 3, {{10, 1}}});
  record().CARD.CARD_INFO.push_back({7001, 3, 20, 2, false});
  // Entries are matched by their own code or index, so the outer keys "a", "x" or "k" carry no
  // meaning, and a section may be an object or a list.
  data().MergeDMData(Json::parse(R"({
    "TUTORIAL": 99, "AFFECTION": {"101": 1},
    "CHARACTER": {"a": {"CHAR_CODE": 101, "QTY": 7,
                        "SELECT": {"x": {"SELECT_INDEX": 11, "DT": 2}, "y": {"SELECT_INDEX": 10, "DT": 5}}},
                  "b": null, "c": {"CHAR_CODE": 102.0, "QTY": 1}, "d": {"QTY": 4}},
    "PURCHASE": [{"INDEX": 4, "DT": 1}],
    "STORY": {"k": {"INDEX": 9, "DT": 3}}})"));
  const UserDMData& dm = record().DM;
  EXPECT_EQ(dm.TUTORIAL, 99);
  ASSERT_EQ(dm.CHARACTER.size(), 2u);  // an entry without a code is not guessed at
  EXPECT_EQ(dm.CHARACTER[0].QTY, 7);
  EXPECT_EQ(dm.CHARACTER[0].GROUP, 2);
  EXPECT_EQ(dm.CHARACTER[0].ORDER, 3);
  // Selection 10 was known and is updated in place, its time going from 1 to 5. Selection 11 is
  // new and is appended, so it comes second although the input names it first.
  ASSERT_EQ(dm.CHARACTER[0].SELECT.size(), 2u);
  EXPECT_EQ(dm.CHARACTER[0].SELECT[0].DT, 5);
  EXPECT_EQ(dm.CHARACTER[0].SELECT[1].SELECT_INDEX, 11);
  // The code was sent as 102.0, which is accepted because it is a whole number.
  EXPECT_EQ(dm.CHARACTER[1].CHAR_CODE, 102);
  // A new character without a GROUP gets 1.
  EXPECT_EQ(dm.CHARACTER[1].GROUP, 1);
  EXPECT_TRUE(data().GetIsUserDMPurchase(4));
  EXPECT_TRUE(data().GetIsUserDMStory(9));
  EXPECT_TRUE(data().GetIsUserDMSelected(101, 11));

  data().MergeCardData(Json::parse(R"({"TUTORIAL": 5,
    "CARD_INFO": [{"INDEX": 7001, "IS_CHECK": true}, {"INDEX": 7002, "LEVEL": 1, "ORDER": 1}],
    "STORY": {"1": {"INDEX": 31, "DT": 8}}})"));
  const UserCardInfoData* card = data().GetUserCardData(7001);
  ASSERT_NE(card, nullptr);
  // The update for 7001 carries only IS_CHECK; level and experience keep the values stored before
  // the merge.
  EXPECT_EQ(card->LEVEL, 3);
  EXPECT_EQ(card->EXP, 20);
  EXPECT_TRUE(card->IS_CHECK);
  ASSERT_NE(data().GetUserCardData(7002), nullptr);
  EXPECT_TRUE(data().GetIsUserFinishedCardTutorial());
  EXPECT_TRUE(data().GetIsUserFinishedCardStory(31));
}

TEST_F(GameDataRead, AnOldQuestStillRunningEndsNow) {
  ServerClock::Instance().SetServerTime(1'700'000'000'000);
  // The expected end is compared exactly with this value, so the test relies on the clock reading
  // the same throughout the loop.
  int64_t now = ServerClock::Instance().Now();
  // At 0 an ended quest could not be told from one that never started, whose end is also 0.
  ASSERT_NE(now, 0);
  struct Case {
    const char* hallway;
    // A start time of 0, as number or text, means no quest and gives index 0. A nonzero or absent
    // start time keeps the index and ends the quest now.
    int32_t index;
    int64_t end;
  } cases[] = {
      {R"({"INDEX": 3, "STDT": "0"})", 0, 0},
      {R"({"INDEX": 3, "STDT": 0})", 0, 0},
      {R"({"INDEX": 3, "STDT": "1699990000000"})", 3, now},
      {R"({"INDEX": "4"})", 4, now},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hallway);
    ASSERT_TRUE(data().SetUserData(std::string(R"({"HALLWAY_DATA": )") + c.hallway + "}"));
    EXPECT_EQ(record().QUEST.INDEX, c.index);
    EXPECT_EQ(record().QUEST.EDDT, c.end);
  }
}

class GameDataServer : public ServerFixture {};

TEST_F(GameDataServer, PlatformOverridesNoticesAndBannersFollowTheRules) {
  // The language has to be set before the configuration is read, since reading picks the notices
  // and banners by it.
  LocalizationSettings::Instance().SaveData(Language::Korean);
  // Both codes derive from the build's own version, so the overrides keep matching, and missing,
  // when that version changes.
  const std::string thisBuild = std::to_string(Constants::kVERSION_CODE);
  const std::string older = std::to_string(Constants::kVERSION_CODE - 1);
  const std::string config =
      R"({"FAQ": "https://faq", "DT": 1700000000000, "ACTIVE_USER_TACKING": true,
    "MAIL": {"x": 1},
    "PLATFORM": {"IOS": {"BUNDLE_VERSION": 99},
                 "AOS": {"ESSENTIAL_VERSION": 120, "REVIEW_VERSION": 0, "URL": "https://store",
                         "BUNDLE_VERSION": 57,
                         "VERSION": [{"VERSION_CODE": )" +
      older + R"(, "BUNDLE_VERSION": 1},
                                     {"VERSION_CODE": )" +
      thisBuild + R"(, "BUNDLE_VERSION": 58},
                                     {"VERSION_CODE": )" +
      thisBuild + R"(, "BUNDLE_VERSION": 59}]}},
    "NOTICE": {"Korean": {"n1": {"STDT": 0, "EDDT": 5, "ORDER_BY_ASC": 2, "IMAGE_PATH": "a.png"},
                          "n2": {"ORDER_BY_ASC": 1}},
               "English": {"e1": {}}},
    "CUSTOM_BANNER": {"English": {"ProjectA_1": {"URL": "u"}, "Solo": {}}}})";
  ASSERT_TRUE(data().SetServerData(config));
  const SERVER_DATA& s = data().m_ServerData;
  EXPECT_EQ(s.FAQ, "https://faq");
  EXPECT_EQ(s.DT, 1700000000000);
  EXPECT_TRUE(s.ACTIVE_USER_TACKING);
  EXPECT_EQ(s.PLATFORM.BUNDLE_VERSION, 58);  // only the first override for this build
  EXPECT_EQ(s.PLATFORM.URL, "https://store");
  ASSERT_EQ(s.NOTICE.size(), 2u);
  // The name joins the language and the entry's key. Entries stay in the order they were sent: n1
  // is first although its ORDER_BY_ASC is the larger.
  EXPECT_EQ(s.NOTICE[0].APP_EVENT, "Korean_n1");
  EXPECT_EQ(s.NOTICE[0].EDDT, 5);
  EXPECT_EQ(s.NOTICE[1].APP_EVENT, "Korean_n2");
  // No Korean banners: the English ones, which then count as English.
  ASSERT_EQ(s.CUSTOM_BANNER.size(), 2u);
  // The project name is the key up to its last underscore: "ProjectA_1" gives "ProjectA", "B_x_2"
  // further down gives "B_x", and "Solo" has none and stays whole.
  EXPECT_EQ(s.CUSTOM_BANNER[0].PROJECT_NAME, "ProjectA");
  EXPECT_EQ(s.CUSTOM_BANNER[0].LANGUAGE_CODE, "US");
  EXPECT_EQ(s.CUSTOM_BANNER[1].PROJECT_NAME, "Solo");
  // An essential version of 120 asks for no download and 140 below does, so these figures have to
  // move when kVERSION_CODE passes the upper one.
  EXPECT_FALSE(data().IsNeedDownloadApp());

  ASSERT_TRUE(data().SetServerData(
      R"({"CUSTOM_BANNER": {"Korean": {"B_x_2": {}}}, "PLATFORM": {"AOS": {"ESSENTIAL_VERSION": 140}}})"));
  ASSERT_EQ(data().m_ServerData.CUSTOM_BANNER.size(), 1u);
  EXPECT_EQ(data().m_ServerData.CUSTOM_BANNER[0].PROJECT_NAME, "B_x");
  EXPECT_EQ(data().m_ServerData.CUSTOM_BANNER[0].LANGUAGE_CODE, "KR");
  EXPECT_TRUE(data().m_ServerData.NOTICE.empty());
  EXPECT_TRUE(data().IsNeedDownloadApp());
  // The build under review is never sent to the store.
  data().m_ServerData.PLATFORM.REVIEW_VERSION = Constants::kVERSION_CODE;
  // The essential version of 140 is still in force here, so the next check shows that the review
  // rule wins over it.
  EXPECT_TRUE(data().IsReviewVersion());
  EXPECT_FALSE(data().IsNeedDownloadApp());
  EXPECT_FALSE(data().SetServerData("[]"));
}

class DataManagerConfig : public ServerFixture {};

TEST_F(DataManagerConfig, ANewInstallationHasTheDefaultsAndOldAutoLoginsGetTheirType) {
  // SetUp pointed the preferences at an empty scratch folder, so nothing is stored yet.
  data().Initialization();
  const CONFIG_DATA& fresh = data().GetConfigData();
  EXPECT_TRUE(fresh.VIBRATE);
  EXPECT_EQ(fresh.VOLUME_BGM, 1.0f);
  EXPECT_EQ(fresh.VOLUME_EFFECT, 1.0f);
  EXPECT_TRUE(fresh.PUSH);
  EXPECT_TRUE(fresh.IS_AGE_RESTRICTED_USER);
  EXPECT_FALSE(fresh.AUTO_LOGIN);
  EXPECT_EQ(fresh.LOGIN_TYPE, 0);

  struct Case {
    bool guest, facebook;
    // The guest flag is looked at first: with both flags set the type is 1. Facebook alone gives
    // 3, and neither gives 2.
    int type;
  } cases[] = {{true, true, 1}, {false, true, 3}, {false, false, 2}};
  for (const auto& c : cases) {
    CONFIG_DATA old;
    old.AUTO_LOGIN = true;
    old.IS_GUEST = c.guest;
    old.USE_FACEBOOK = c.facebook;
    data().m_ConfigData = old;
    // Initialization reads the stored configuration, so the old form must be saved first or the
    // values set above would not be what it loads.
    data().SaveConfigData();
    data().Initialization();
    EXPECT_EQ(data().m_ConfigData.LOGIN_TYPE, c.type);
    // Saved: a fresh load reads it back.
    platform::Preferences::ResetInstanceForTest();
    // The copy in memory is blanked as well as the preferences, so the load starts from what was
    // stored.
    data().m_ConfigData = {};
    data().Initialization();
    EXPECT_EQ(data().m_ConfigData.LOGIN_TYPE, c.type);
  }
}

class DataManagerItems : public ServerFixture {};

TEST_F(DataManagerItems, CountsAndTheRubyShortage) {
  EXPECT_EQ(data().GetItemCount(0), 0);
  EXPECT_FALSE(data().HasItem(4000, 0));  // never held
  // Adding none must not create an entry, because an existing entry is what makes HasItem(4000, 0)
  // true.
  data().AddItem(4000, 0);
  EXPECT_TRUE(record().ITEMS.empty());
  data().AddItem(4000, 2);
  EXPECT_TRUE(data().HasItem(4000, 0));
  EXPECT_TRUE(data().HasItem(4000, 2));
  EXPECT_FALSE(data().HasItem(4000, 3));
  // Zero and negative amounts are ignored, so used counts can only grow: 2 and then 1 give 3.
  data().AddUsedItemCount(4000, 0);
  data().AddUsedItemCount(4000, -1);
  EXPECT_TRUE(record().USED_ITEMS.empty());
  data().AddUsedItemCount(4000, 2);
  data().AddUsedItemCount(4000, 1);
  EXPECT_EQ(data().GetUsedItemCount(4000), 3);
  std::vector<bool> removed;
  data().SetAdsRemovedHandler([&](bool r) { removed.push_back(r); });
  data().AddItem(6000, 1);
  EXPECT_EQ(removed, (std::vector<bool>{true}));
  EXPECT_TRUE(data().IsRemoveAd());

  // The shared popup is pushed before the prompt needs it, and the pointer lets the test watch
  // whether it opens.
  UIPopup* popup = Popup();
  int shopOpened = 0;
  RubyShortagePrompt::SetShopOpener([&] { ++shopOpened; });
  data().AddItem(5001, 10);
  EXPECT_TRUE(data().HasRuby(10));
  EXPECT_FALSE(data().HasRuby(11));
  // The second argument chooses whether a shortage is shown to the player. With 10 held, asking
  // for 10 passes; asking for 11 fails, silently with false and with the popup with true.
  EXPECT_TRUE(RubyShortagePrompt::HasRuby(10, true));
  EXPECT_FALSE(RubyShortagePrompt::HasRuby(11, false));
  EXPECT_FALSE(popup->IsActive());
  EXPECT_FALSE(RubyShortagePrompt::HasRuby(11, true));
  EXPECT_TRUE(popup->IsActive());
  // The fixture's lookup returns "B" and the code for bundle texts, so this checks which text is
  // asked for, not its wording.
  EXPECT_EQ(popup->m_LabelTitle->Text(), "B600041");
  ASSERT_TRUE(host_.TapNode("UIPopup/Frame/Confirm"));
  host_.Step(2);
  EXPECT_EQ(shopOpened, 1);
  // Test group B goes to the shop at once.
  data().m_TestGroup = 2;
  EXPECT_FALSE(RubyShortagePrompt::HasRuby(11, true));
  EXPECT_EQ(shopOpened, 2);
  // The popup was closed by the confirmation above, and the direct way to the shop did not open it
  // again.
  EXPECT_FALSE(popup->IsActive());
}

}  // namespace
}  // namespace server_test
