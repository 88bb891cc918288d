// The reference backend's mailbox, attendance and advertisement rewards: the welcome mail of
// a new record, operator mail, opening, claiming (boxes opened on the device and checked by
// the server, an owned costume exchanged for rubies, cards that keep their level), removing,
// the attendance of each day and the hint's advertisement. A refused step leaves the stored
// record as it was.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace backend_test {
namespace {

// Plays mailbox, attendance and advertisement packets against a record whose tables, welcome mail
// and clock the fixture sets. Claim, Attendance and HintAd read the record at the moment they are
// called and send new totals, so each must be called while the record is in the state its packet
// should start from. WelcomeId and Send supply the mail ids that those packets name. Tests
// typically spoil one part of a good packet, then send the good one and read the record back; days
// and pauses pass by moving the clock, not by waiting. The last two tests open a backend of their
// own without the fixture.
const char* kOk = "";
const char* kInvalid = "INVALID_ARGUMENT";
const char* kNotNow = "FAILED_PRECONDITION";
// Milliseconds in 64 bits: the 30 days of the welcome mail come to 2,592,000,000, which is more
// than a 32-bit int can hold.
constexpr int64_t kDay = 24LL * 3600 * 1000;

class MailOperations : public PlayerChanges {
 protected:
  // Gifts 2000-2004 for the characters 101-105, 2005 for anyone; costume 1000 (price 50);
  // card 14101; the gift box 9111 draws 2005 or 5 rubies; attendance 50/10 (100/20 with the
  // advertisement); the shop's advertisement 5 rubies, 3 a day; advertisements pause 60 s.
  void AddTables(const fs::path& tables) override {
    Json items = Json::parse(ReadFile(tables / "Scripts/ITEM.json"));
    // The shared table's own row for 2000 goes first, because the loop below adds 2000 again with
    // another target and the code would otherwise have two rows.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const Json& r) { return r["ITEM_CODE"] == 2000; }),
                items.end());
    for (int c = 0; c < 5; ++c)
      items.push_back(Json{{"ITEM_CODE", 2000 + c},
                           {"TYPE", 1},
                           {"DUPLICATE", true},
                           {"GIFT_ITEM", {{"STORY_INDEX", 0}, {"TARGET", 101 + c}, {"QTY", 10}}}});
    items.push_back(Json{{"ITEM_CODE", 2005},
                         {"TYPE", 1},
                         {"DUPLICATE", true},
                         {"GIFT_ITEM", {{"STORY_INDEX", 0}, {"TARGET", 0}, {"QTY", 3}}}});
    items.push_back(Json{{"ITEM_CODE", 14101}, {"TYPE", 14}, {"DUPLICATE", false}});
    for (int box : {9111, 9112}) items.push_back(Json{{"ITEM_CODE", box}, {"TYPE", 0}});
    WriteFile(tables / "Scripts/ITEM.json", items.dump());
    WriteFile(tables / "Scripts/COSTUME.json",
              Json::array({Json{{"ITEM_CODE", 1000},
                                {"ACCESSORY", false},
                                {"PAY", {{"ITEM_CODE", 5001}, {"QTY", 50}}}}})
                  .dump());
    WriteFile(tables / "Scripts/Card/CARD_INFO.json",
              Json::array({Json{{"ITEM_CODE", 14101}, {"CHARACTER", 101}, {"MAX", 10}}}).dump());
    Json gacha = Json::parse(ReadFile(tables / "Scripts/GACHA_REWARD.json"));
    // Each draw of 9111 gives either one 2005 or 5 rubies, so two draws add two gifts, one gift
    // and 5 rubies, or 10 rubies. The claims in the tests are worked out from these two rows.
    gacha.push_back(Json{{"GACHA_ITEM_CODE", 9111}, {"PROB", 50}, {"ITEM_CODE", 2005}, {"QTY", 1}});
    gacha.push_back(Json{{"GACHA_ITEM_CODE", 9111}, {"PROB", 50}, {"ITEM_CODE", 5001}, {"QTY", 5}});
    WriteFile(tables / "Scripts/GACHA_REWARD.json", gacha.dump());
    Json values = Json::parse(ReadFile(tables / "Scripts/VALUE.json"));
    for (auto [key, value] : std::vector<std::pair<int, int>>{
             {1, 50}, {2, 10}, {3, 100}, {4, 20}, {10, 5}, {11, 3}, {50, 60}})
      values.push_back(Json{{"INDEX", key}, {"VALUE", value}});
    WriteFile(tables / "Scripts/VALUE.json", values.dump());
  }
  Json Players() const override {
    // The order of the entries matters: a test reads LOCALIZATION[1] as the Korean text and
    // REWARD[3] as the two boxes 9111. Adding a reward also changes every claim of this mail that
    // should be accepted.
    return {{"WELCOME_MAIL",
             {{"TITLE", "Welcome"},
              {"LOCALIZATION",
               {{{"LANGUAGE", "English"}, {"TITLE", "Welcome"}, {"MESSAGE", "Gifts"}},
                {{"LANGUAGE", "Korean"}, {"TITLE", "환영합니다"}, {"MESSAGE", "선물"}}}},
              {"REWARD",
               {{{"ITEM_CODE", 5001}, {"QTY", 100}},
                {{"ITEM_CODE", 14101}, {"QTY", 1}},
                {{"ITEM_CODE", 9112}, {"QTY", 3}},
                {{"ITEM_CODE", 9111}, {"QTY", 2}}}},
              {"VALID_DAYS", 30}}}};
  }

  // The only mail of the new record: the welcome mail.
  std::string WelcomeId() {
    // Takes the first key, so it has to be called while the welcome mail is the only or the oldest
    // one; on an empty mailbox there would be no key to read.
    Json mail = Record()["MAIL"];
    return mail.begin().key();
  }
  // Sends an operator mail to this player; its id.
  std::string Send(const Json& mail) {
    std::string message;
    // The count returned is the number of records reached, here one. A failed expectation does not
    // stop the function, so the id returned after a refusal would be that of an older mail, or
    // empty.
    EXPECT_EQ(b->SendMail(p.uid, mail.dump(), &message), 1) << message;
    Json box = Record()["MAIL"];
    std::string last;
    // Ends on the last key, which is the newest mail as long as ids rise with the time of sending
    // and keep the same number of digits. The record is read at once, with no further fetch by the
    // player.
    for (const auto& [id, m] : box.items()) last = id;
    return last;
  }
  // The claim the client sends: absolute item counts, the new cards, the log naming the mail.
  Json Claim(const std::string& id, const std::map<int, int64_t>& rises,
             const std::vector<int>& cards = {}) {
    // Adds each rise to the count held now: 5001 held 0 with a rise of 100 is sent as 100, and an
    // item not yet in the record counts from 0. All packets in a Run list are built before its
    // first step runs, so a claim listed twice is the same packet both times, as when a client
    // repeats a request. Empty rises or cards leave their field out altogether.
    Json r = Record();
    Json packet{{"MAIL", {{id + "/OBTAIN_DT", L()}}}};
    if (!rises.empty()) {
      Json items = Json::object();
      for (auto [code, rise] : rises) {
        const std::string key = std::to_string(code);
        int64_t held = r["ITEM_LIST"].contains(key) ? r["ITEM_LIST"][key].get<int64_t>() : 0;
        items[key] = held + rise;
      }
      packet["ITEM_LIST"] = items;
    }
    if (!cards.empty()) {
      Json info = Json::object();
      // A new card starts at level 1 without experience; a test that wants a wrong card changes
      // the finished packet.
      for (int c : cards)
        info[std::to_string(c)] = {{"INDEX", c}, {"EXP", 0}, {"ORDER", 1}, {"LEVEL", 1}};
      packet["CARD"] = {{"CARD_INFO", info}};
    }
    Json log = Log("ObtainMail");
    log["MAIL_ID"] = id;
    packet["LOG"] = log;
    return packet;
  }
  Json Attendance(int64_t rubies) {
    // The default is an int64_t because value() returns the type of its default; a plain 0 would
    // read the count as an int. The amount is the caller's, so a wrong one can be sent with a log
    // that agrees with it.
    int64_t held = Record()["ITEM_LIST"].value("5001", int64_t(0));
    return Json{{"ITEM_LIST", {{"5001", held + rubies}}},
                {"ATTENDANCE_DT", L()},
                {"LIMITED_AD_VIEW", 0},
                {"LOG", Log("ObtainAttendance", 5001, rubies)}};
  }
  Json HintAd() {
    Json r = Record();
    // Hints and the advertisement count both have to rise by one from what is stored, so both are
    // read from the same copy of the record. The time goes out as text here, unlike the one in
    // Attendance.
    int64_t hints = r["ITEM_LIST"].value("3000", int64_t(0));
    int64_t count = r["AD"].value("AD_COMPLETE_RV_COUNT", int64_t(0));
    return Json{{"ITEM_LIST", {{"3000", hints + 1}}},
                {"HINT_AD_DT", std::to_string(L())},
                {"LOG", Log("ObtainAdsReward", 3000, 1)},
                {"AD", {{"AD_COMPLETE_RV_COUNT", count + 1}}}};
  }
};

TEST_F(MailOperations, ANewRecordHoldsTheWelcomeMailInTheRecordsMailForm) {
  Json mail = Record()["MAIL"][WelcomeId()];
  // The id appears twice, as the key of the mail and as a number inside it, and the two must
  // agree. It also serves as the start time, from which the 30 valid days are counted.
  EXPECT_EQ(std::to_string(mail["MAIL_ID"].get<int64_t>()), WelcomeId());
  EXPECT_NEAR(double(mail["MAIL_ID"].get<int64_t>()), double(L()), 1000.0);
  EXPECT_EQ(mail["STDT"], mail["MAIL_ID"]);
  EXPECT_EQ(mail["EDDT"].get<int64_t>() - mail["STDT"].get<int64_t>(), 30 * kDay);
  EXPECT_EQ(mail["OPEN_DT"], 0);
  EXPECT_EQ(mail["OBTAIN_DT"], 0);
  EXPECT_EQ(mail["TYPE"], 0);
  EXPECT_EQ(
      mail["LOCALIZATION"][1],
      Json::parse(R"({"LANGUAGE":"Korean","TITLE":"환영합니다","MESSAGE":"선물","OPEN_URL":""})"));
  EXPECT_EQ(mail["REWARD"][3], Json::parse(R"({"ITEM_CODE":9111,"QTY":2})"));
  // These fields must be present even though the configured mail sets only a title, its
  // translations, rewards and valid days.
  for (const char* key : {"TITLE", "MESSAGE", "PAYLOAD", "TRANSACTION_ID", "PID", "OpenURL"})
    EXPECT_TRUE(mail.contains(key)) << key;
  // A second sign-in brings no second welcome mail.
  EXPECT_EQ(p.GetAll(L())["MAIL"].size(), 1u);
}

TEST_F(MailOperations, AClaimGrantsExactlyWhatTheMailHoldsOnce) {
  const std::string id = WelcomeId();
  // Rubies, the new card, the gift of character 102 (one, whatever the box's count), and two
  // draws of the gift box that both gave 2005.
  const std::map<int, int64_t> claim{{5001, 100}, {2001, 1}, {2005, 2}};
  Json notInMailbox = Claim("1234", claim, {14101});
  notInMailbox["MAIL"] = {{"1234/OBTAIN_DT", L()}};
  Json otherLog = Claim(id, claim, {14101});
  otherLog["LOG"]["MAIL_ID"] = "1234";
  Json resetCard = Claim(id, claim, {14101});
  resetCard["CARD"]["CARD_INFO"]["14101"]["LEVEL"] = 3;
  // The mail is worth 100 rubies, the card, one character's gift from 9112 and two draws of 9111.
  // Neither 99 nor 101 rubies fits, since draws add rubies in steps of 5; three 2005 would take
  // three draws, and 2001 with 2002 makes two gifts where one is due. The refused steps come first
  // so that they meet an unclaimed mail.
  Run({
      {"a mail that is not in the record", notInMailbox, kNotNow},
      {"a log naming another mail", otherLog, kInvalid},
      {"more rubies than the mail holds", Claim(id, {{5001, 101}, {2001, 1}, {2005, 2}}, {14101}),
       kInvalid},
      {"fewer rubies than the mail holds", Claim(id, {{5001, 99}, {2001, 1}, {2005, 2}}, {14101}),
       kInvalid},
      {"three draws of a box of two", Claim(id, {{5001, 100}, {2001, 1}, {2005, 3}}, {14101}),
       kInvalid},
      {"an item the box does not give", Claim(id, {{5001, 100}, {2001, 1}, {3000, 1}}, {14101}),
       kInvalid},
      {"two characters' gifts", Claim(id, {{5001, 100}, {2001, 1}, {2002, 1}}, {14101}), kInvalid},
      {"the card left out", Claim(id, claim), kInvalid},
      {"a card with a level", resetCard, kInvalid},
      {"the claim", Claim(id, claim, {14101}), kOk},
      {"the same claim again", Claim(id, claim, {14101}), kNotNow},
  });
  Json r = Record();
  EXPECT_EQ(r["ITEM_LIST"]["5001"], 100);
  EXPECT_EQ(r["ITEM_LIST"]["2005"], 2);  // the server counts both draws of the same item
  EXPECT_EQ(r["ITEM_LIST"]["2001"], 1);
  EXPECT_EQ(r["CARD"]["CARD_INFO"]["14101"]["LEVEL"], 1);
  EXPECT_NE(r["MAIL"][id]["OBTAIN_DT"], 0);
}

TEST_F(MailOperations, DrawsMayMixItemsAndRubiesWithinTheBoxCount) {
  // The 105 rubies are the mail's 100 and one draw of 5, the 2005 is the other draw, and 2004 is
  // the single gift, this time for character 105.
  Json ok = Claim(WelcomeId(), {{5001, 105}, {2004, 1}, {2005, 1}}, {14101});
  auto r = p.Update(ok);
  EXPECT_TRUE(r.ok) << r.error.message;
  // The answer carries the card state, which the client takes from it.
  EXPECT_TRUE(Json::parse(r.result)["CARD"]["CARD_INFO"].contains("14101"));
}

TEST_F(MailOperations, AnOwnedCostumeTurnsIntoItsPriceInRubies) {
  store->Patch(p.uid, {{"ITEM_LIST", {{"1000", 1}}}});
  const std::string id =
      Send({{"TITLE", "Costume"},
            {"REWARD", {{{"ITEM_CODE", 1000}, {"QTY", 1}}, {{"ITEM_CODE", 5001}, {"QTY", 10}}}}});
  // The costume costs 50, so with the mail's own 10 rubies the claim must come to exactly 60.
  // Taking the costume as well as its price is refused, and the count of 1000 stays at 1.
  Run({
      {"the costume a second time", Claim(id, {{1000, 1}, {5001, 10}}), kInvalid},
      {"the costume and its price", Claim(id, {{1000, 1}, {5001, 60}}), kInvalid},
      {"the price in rubies", Claim(id, {{5001, 60}}), kOk},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["1000"], 1);
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 60);
}

TEST_F(MailOperations, ACardInAMixedMailKeepsTheOwnedCardsLevelAndGrantsTheRest) {
  store->Patch(
      p.uid,
      {{"CARD",
        {{"TUTORIAL", 0},
         {"CARD_INFO",
          {{"14101",
            {{"INDEX", 14101}, {"LEVEL", 5}, {"EXP", 2}, {"ORDER", 3}, {"IS_CHECK", true}}}}},
         {"STORY", Json::object()}}}});
  const std::string id =
      Send({{"TITLE", "Card pack"},
            {"REWARD", {{{"ITEM_CODE", 14101}, {"QTY", 1}}, {{"ITEM_CODE", 5001}, {"QTY", 30}}}}});
  // A level 1 card in the packet would overwrite the level 5 one, so the claim has to leave the
  // card out and take just the 30 rubies.
  Run({
      {"the owned card granted anew", Claim(id, {{5001, 30}}, {14101}), kInvalid},
      {"the rubies, the card kept", Claim(id, {{5001, 30}}), kOk},
  });
  Json r = Record();
  EXPECT_EQ(r["CARD"]["CARD_INFO"]["14101"]["LEVEL"], 5);
  EXPECT_EQ(r["CARD"]["CARD_INFO"]["14101"]["ORDER"], 3);
  EXPECT_EQ(r["ITEM_LIST"]["5001"], 30);
}

TEST_F(MailOperations, OpeningRemovingAndAnEndedMail) {
  const std::string welcome = WelcomeId();
  const std::string note = Send({{"TITLE", "Note"}});
  // One valid day makes this mail end during the test while the welcome mail, with 30, stays good.
  const std::string gift = Send(
      {{"TITLE", "Soon over"}, {"REWARD", {{{"ITEM_CODE", 5001}, {"QTY", 5}}}}, {"VALID_DAYS", 1}});
  Run({
      {"opening a mail that is not there", Json{{"MAIL", {{"77/OPEN_DT", L()}}}}, kNotNow},
      {"opening at another time", Json{{"MAIL", {{note + "/OPEN_DT", L() - kDay}}}}, kInvalid},
      {"setting another field", Json{{"MAIL", {{note + "/TITLE", L()}}}}, kInvalid},
      {"opening", Json{{"MAIL", {{note + "/OPEN_DT", L()}}}}, kOk},
      {"removing a mail with its reward unclaimed", Json{{"MAIL", {{gift, nullptr}}}}, kNotNow},
      {"removing a mail without rewards", Json{{"MAIL", {{note, nullptr}}}}, kOk},
      {"removing it again", Json{{"MAIL", {{note, nullptr}}}}, kNotNow},
  });
  // A minute past the one valid day. An unclaimed reward blocked removal before; once the mail has
  // ended the reward can no longer be claimed, and removal is accepted.
  clock.Advance(kDay + 60'000);
  Run({
      {"claiming an ended mail", Claim(gift, {{5001, 5}}), kNotNow},
      {"cleaning the ended mail", Json{{"MAIL", {{gift, nullptr}}}}, kOk},
  });
  Json box = Record()["MAIL"];
  EXPECT_EQ(box.size(), 1u);
  EXPECT_TRUE(box.contains(welcome));
}

TEST_F(MailOperations, AttendanceOncePerDayWithTheTablesAmounts) {
  // The first attendance, from a new player; then the following days'.
  Json withoutReset = Attendance(50);
  withoutReset["LIMITED_AD_VIEW"] = 2;
  Json otherTime = Attendance(50);
  otherTime["ATTENDANCE_DT"] = L() + kDay;
  // The first attendance pays 50 and later ones 10, or 20 with the advertisement, so 10 on the
  // first day and 50 on the second are both wrong amounts. The two accepted steps add up to the 70
  // checked at the end.
  Run({
      {"a later day's amount on the first day", Attendance(10), kInvalid},
      {"the advertisement count kept", withoutReset, kInvalid},
      {"another time", otherTime, kInvalid},
      {"the first attendance", Attendance(50), kOk},
      {"a second attendance on the same day", Attendance(10), kNotNow},
  });
  clock.Advance(kDay);
  Run({
      {"the first amount again", Attendance(50), kInvalid},
      {"the next day, with the advertisement", Attendance(20), kOk},
      {"again that day", Attendance(20), kNotNow},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 70);
  EXPECT_EQ(Record()["ATTENDANCE_DT"], L());
}

TEST_F(MailOperations, TheHintsAdvertisementRewardLandsThenPauses) {
  Json two = HintAd();
  two["ITEM_LIST"]["3000"] = 2;
  Json countKept = HintAd();
  countKept["AD"]["AD_COMPLETE_RV_COUNT"] = 0;
  // Each spoiled packet differs from the good one in a single number: 2 hints instead of 1, or a
  // count left at 0 instead of raised to 1.
  Run({
      {"two hints", two, kInvalid},
      {"the count not raised", countKept, kNotNow},
      {"one hint", HintAd(), kOk},
      {"again before the pause ends", HintAd(), kNotNow},
  });
  // One second longer than the pause of 60 seconds in the table. HintAd is called anew here, so it
  // starts from 1 hint and a count of 1 and sends 2 and 2.
  clock.Advance(61'000);
  Run({{"after the pause", HintAd(), kOk}});
  Json r = Record();
  EXPECT_EQ(r["ITEM_LIST"]["3000"], 2);
  EXPECT_EQ(r["HINT_AD_DT"], L());  // stored as a number
  EXPECT_EQ(r["AD"]["AD_COMPLETE_RV_COUNT"], 2);
}

TEST_F(MailOperations, OperatorMailReachesOneOrEveryRecordAtTheNextSignIn) {
  Player other = Player::SignIn(*b);
  // The fetch gives the second player a record with its welcome mail before anything is sent, so
  // that a mail to everyone reaches two records.
  other.GetAll(L());
  std::string message;
  const Json mail{
      {"LOCALIZATION",
       {{{"LANGUAGE", "English"}, {"TITLE", "Sorry"}, {"MESSAGE", "For the wait"}},
        {{"LANGUAGE", "Japanese"}, {"TITLE", "お詫び"}, {"MESSAGE", "お待たせしました"}}}},
      {"REWARD", {{{"ITEM_CODE", 5001}, {"QTY", 30}}}},
      {"STDT", L()},
      {"EDDT", L() + 7 * kDay}};
  EXPECT_EQ(b->SendMail(p.uid, mail.dump(), &message), 1) << message;
  EXPECT_EQ(p.GetAll(L())["MAIL"].size(), 2u);
  EXPECT_EQ(other.GetAll(L())["MAIL"].size(), 1u);
  // With no uid the mail goes to every record and the result is their number. The first player
  // then holds the welcome mail, the personal one and this one; the other player holds two.
  EXPECT_EQ(b->SendMail("", mail.dump(), &message), 2) << message;
  EXPECT_EQ(p.GetAll(L())["MAIL"].size(), 3u);  // two mails of one moment both land
  Json last = other.GetAll(L())["MAIL"];
  EXPECT_EQ(last.size(), 2u);
  EXPECT_EQ(last[last.begin().key()]["TITLE"], "Welcome");

  // What the operator gets wrong is refused, and nothing is sent.
  for (const char* bad : {
           R"({"TITLE": "x", "REWARD": [{"ITEM_CODE": 77777, "QTY": 1}]})",
           R"({"TITLE": "x", "REWARD": [{"ITEM_CODE": 5001, "QTY": 0}]})",
           R"({"MESSAGE": "no title"})",
           R"({"TITLE": "x", "STDT": 10, "EDDT": 5})",
           R"({"TITLE": "x", "TYPE": 1})",
           R"({"TITLE": "x\u0007"})",
           R"({"TITLE": "x", "COLOR": 1})",
           R"({"TITLE": "x", "LOCALIZATION": [{"TITLE": "no language"}]})",
           "not json",
       }) {
    // Refusal is -1, which differs from a count of records. These go to everyone, so one wrongly
    // accepted would show in the mailbox size checked below.
    EXPECT_EQ(b->SendMail("", bad, &message), -1) << bad;
  }
  EXPECT_EQ(b->SendMail("nobody", mail.dump(), &message), -1);
  EXPECT_EQ(p.GetAll(L())["MAIL"].size(), 3u);
}

TEST(WelcomeMail, OneNamingAnItemTheGameLacksIsLeftOutAndTheServerStillRuns) {
  TempDir dir;
  std::string error;
  // The fixture's tables are not used here, so card 14101 is unknown to the game. The backend must
  // still open, and the new record then has an empty mailbox.
  auto b = OpenBackend(
      dir,
      {.players = {{"WELCOME_MAIL",
                    {{"TITLE", "Hi"}, {"REWARD", {{{"ITEM_CODE", 14101}, {"QTY", 1}}}}}}}},
      &error);
  ASSERT_TRUE(b) << error;
  Player p = Player::SignIn(*b);
  EXPECT_TRUE(p.GetAll(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count())["MAIL"]
                  .empty());
}

TEST(OperatorMailCommand, SendsToOneAndToAllAndRefusesAMissingTarget) {
  TempDir dir;
  std::string error;
  std::string uid;
  {
    // The inner block closes this backend before the program opens the same store; only the uid
    // outlives it.
    auto b = OpenBackend(dir, {}, &error);
    ASSERT_TRUE(b) << error;
    Player p = Player::SignIn(*b);
    p.GetAll(std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count());
    uid = p.uid;
  }
  WriteFile(dir.Path() / "mail.json",
            R"({"TITLE": "Hello", "REWARD": [{"ITEM_CODE": 5001, "QTY": 3}]})");
  const std::string bin = BinaryPath("ombrelune-backend");
  const std::vector<std::string> base = {
      bin,      "send-mail",      "--db", dir.StoreTarget(), "--server-config", dir / "config.json",
      "--mail", dir / "mail.json"};
  std::string out;
  // Each call starts from a copy of the base arguments, so the target given to one run does not
  // carry over to the next.
  auto with = [&](std::vector<std::string> extra) {
    auto args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    return RunProgram(args, &out);
  };
  EXPECT_EQ(with({"--to", uid}), 0) << out;
  EXPECT_EQ(with({"--all"}), 0) << out;
  EXPECT_NE(with({}), 0) << "neither --to nor --all";
  EXPECT_NE(with({"--to", uid, "--all"}), 0);
  EXPECT_NE(with({"--to", "nobody"}), 0);
  // No welcome mail is configured, so the two mails are the one sent by uid and the one sent to
  // all; the three refused runs add nothing. The store is read without another sign-in, so the
  // command itself must have written them to the record.
  Store store(dir.StoreTarget());
  EXPECT_EQ(store.Record(uid)["MAIL"].size(), 2u);
}

}  // namespace
}  // namespace backend_test
