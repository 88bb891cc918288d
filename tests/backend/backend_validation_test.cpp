// What the backend accepts in a change: each story operation against the stored record and the
// game tables, bans and their clearing, the nickname, the push token, the account drop and
// the puzzle reward.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "server/NetworkManager.h"

namespace backend_test {
namespace {

// Each test puts the stored record into a starting state, sends changes through Run or p.Update,
// and then reads the record back. The steps of one Run act on the same record in the order listed,
// so an accepted step is the starting point of those after it. Refused steps usually stand before
// the accepted one, with one value changed, so that the status points to that value alone. The
// tests on bans, the account drop and log rows also query the database tables, because part of
// their outcome lies outside the record.
class BackendValidation : public PlayerChanges {};

const char* kOk = "";
// In the steps below this status goes to a change that is wrong in its own values, such as a wrong
// amount, a missing log or a bad box.
const char* kInvalid = "INVALID_ARGUMENT";
// This one goes to a change the stored record does not allow yet or any more, and also to a set of
// keys that matches no accepted operation, such as a nickname sent with the review flag.
const char* kNotNow = "FAILED_PRECONDITION";
const char* kDenied = "PERMISSION_DENIED";

TEST_F(BackendValidation, MainLineEpisodesGrantOnlyWhatTheirStoriesAllow) {
  // Shared by the steps that claim 10 rubies. The step that claims 11 builds its own log, so that
  // log and item amount agree and the refusal comes from what the episode pays.
  Json rubyLog = Log("ObtainStoryReward", 5001, 10);
  // ITEM_LIST carries totals after the change, not gains: item 101 goes to 22 with episode 2 and
  // to 37 with episode 3, a gain of 15. The refused tries for episode 2 all start from episode 1,
  // which the accepted prologue stored. Box 9110 is refused for episode 2 and accepted for episode
  // 3, so a box is judged against the story being finished.
  Run({
      {"skipping an episode", Json{{"LAST_EPISODE_INDEX", 2}}, kNotNow},
      {"the prologue", Json{{"LAST_EPISODE_INDEX", 1}}, kOk},
      {"the prologue again", Json{{"LAST_EPISODE_INDEX", 1}}, kNotNow},
      {"a main episode without its ruby log",
       Json{{"LAST_EPISODE_INDEX", 2}, {"ITEM_LIST", {{"5001", 10}}}}, kInvalid},
      {"more rubies than the episode pays",
       Json{{"LOG", Log("ObtainStoryReward", 5001, 11)},
            {"LAST_EPISODE_INDEX", 2},
            {"ITEM_LIST", {{"5001", 11}}}},
       kInvalid},
      {"more preference than the choices give",
       Json{
           {"LOG", rubyLog}, {"LAST_EPISODE_INDEX", 2}, {"ITEM_LIST", {{"101", 23}, {"5001", 10}}}},
       kInvalid},
      {"a main episode named as a side story",
       Json{{"LOG", rubyLog},
            {"LAST_EPISODE_INDEX", 2},
            {"ITEM_LIST", {{"5001", 10}}},
            {"ENDING_LIST", {{"0", 2}}}},
       kInvalid},
      {"a reward without its box",
       Json{
           {"LOG", rubyLog}, {"LAST_EPISODE_INDEX", 2}, {"ITEM_LIST", {{"5001", 10}, {"7001", 1}}}},
       kInvalid},
      {"a box another story names",
       Json{{"LOG", rubyLog},
            {"LAST_EPISODE_INDEX", 2},
            {"ITEM_LIST", {{"5001", 10}, {"9001", 1}}},
            {"RND_BOX_LIST", {{"9110", L()}}}},
       kInvalid},
      {"a box time far from now",
       Json{{"LOG", rubyLog},
            {"LAST_EPISODE_INDEX", 2},
            {"ITEM_LIST", {{"5001", 10}, {"7001", 1}}},
            {"RND_BOX_LIST", {{"7001", L() - 10 * 60'000}}}},
       kInvalid},
      {"an item code outside the tables",
       Json{
           {"LOG", rubyLog}, {"LAST_EPISODE_INDEX", 2}, {"ITEM_LIST", {{"5001", 10}, {"4242", 1}}}},
       kInvalid},
      {"episode 2 with choices, rubies and its story item",
       Json{{"LOG", rubyLog},
            {"LAST_EPISODE_INDEX", 2},
            {"ITEM_LIST", {{"101", 22}, {"103", 0}, {"102", 8}, {"5001", 10}, {"7001", 1}}},
            {"RND_BOX_LIST", {{"7001", L()}}}},
       kOk},
      {"a critical episode named wrongly",
       Json{{"LAST_EPISODE_INDEX", 3}, {"CRITICAL_LIST", {{"0", 2}}}}, kInvalid},
      {"a critical episode with a draw of the puzzle box",
       Json{{"LAST_EPISODE_INDEX", 3},
            {"ITEM_LIST", {{"101", 37}, {"9002", 2}}},
            {"RND_BOX_LIST", {{"9110", L()}}},
            {"CRITICAL_LIST", {{"7", 3}}}},
       kOk},
  });
  Json r = Record();
  EXPECT_EQ(r["LAST_EPISODE_INDEX"], 3);
  // 37 is the last total sent for item 101; adding the two sent values would give 59. Item 103
  // keeps its key although its total is 0.
  EXPECT_EQ(r["ITEM_LIST"],
            Json::parse(R"({"101":37,"103":0,"102":8,"5001":10,"7001":1,"9002":2})"));
  EXPECT_EQ(r["CRITICAL_LIST"], Json::parse("[3]"));  // appended, whatever position was sent
  EXPECT_TRUE(r["RND_BOX_LIST"].contains("7001"));
  // Several refused steps carried the same log, so a count of one shows that a log row is written
  // only with an accepted change.
  EXPECT_EQ(
      store->Int("SELECT count(*) FROM logs WHERE uid = ?1 AND name = 'ObtainStoryReward'", p.uid),
      1);
}

TEST_F(BackendValidation, SpinOffsEndingsAndTheTrueEnding) {
  // Item 101 starts at 40, which makes 62 the highest total the patrol may reach, a gain of 22; 63
  // is refused as one too many.
  store->Patch(p.uid,
               Json{{"LAST_EPISODE_INDEX", 3}, {"ITEM_LIST", {{"101", 40}}}, {"NICK", "Mina"}});
  Run({
      {"a night watch row under a patrol step",
       Json{{"LAST_EPISODE_INDEX", 4}, {"ENDING_LIST", {{"0", 30}}}}, kInvalid},
      {"a patrol beyond its choices and appeal",
       Json{{"LAST_EPISODE_INDEX", 4}, {"ITEM_LIST", {{"101", 63}}}, {"ENDING_LIST", {{"0", 20}}}},
       kInvalid},
      {"a patrol given up changes nothing",
       Json{{"LAST_EPISODE_INDEX", 4}, {"ITEM_LIST", {{"101", 41}}}}, kInvalid},
      {"a patrol never bought",
       Json{{"LAST_EPISODE_INDEX", 4}, {"ITEM_LIST", {{"101", 62}}}, {"ENDING_LIST", {{"0", 20}}}},
       kNotNow},
  });
  // The next step repeats the last refused one unchanged. Only this stored purchase differs, so
  // the earlier refusal came from the missing purchase and not from the amounts.
  store->Patch(p.uid, Json{{"SPINOFF", {20}}});
  Run({
      {"a patrol with its appeal",
       Json{{"LAST_EPISODE_INDEX", 4}, {"ITEM_LIST", {{"101", 62}}}, {"ENDING_LIST", {{"0", 20}}}},
       kOk},
  });
  // A null removes the key from the record. The five character items must all go to 0, and the
  // forged PREV_NICK is sent to show that an ending is accepted whatever name it claims.
  Json ending{
      {"LAST_EPISODE_INDEX", 0},
      {"CRITICAL_LIST", nullptr},
      {"GIFTS", nullptr},
      {"NICK", nullptr},
      {"PREV_NICK", "Forged"},
      {"ROUND_OF_EPISODE", 1},
      {"ITEM_LIST", {{"101", 0}, {"102", 0}, {"103", 0}, {"104", 0}, {"105", 0}, {"7002", 1}}},
      {"RND_BOX_LIST", {{"7002", L()}}},
      {"ENDING_LIST", {{"1", 40}}}};
  // Only the row differs. Row 41 is the ending of character 102, for whom this test has stored no
  // degree, while character 101 stands at 62.
  Json lowDegree = ending;
  lowDegree["ENDING_LIST"] = {{"1", 41}};
  // One leftover degree, even of a character the ending is not about, is enough for a refusal.
  Json keepsDegree = ending;
  keepsDegree["ITEM_LIST"]["105"] = 3;
  // The first ending must bring the count to 1; 5 would skip four rounds.
  Json wrongRound = ending;
  wrongRound["ROUND_OF_EPISODE"] = 5;
  // A reset differs from an ending in going back to episode 1 instead of 0 and in adding no row to
  // ENDING_LIST. It is not a finished round, so sending ROUND_OF_EPISODE makes it invalid.
  Json resetWithRound{{"LAST_EPISODE_INDEX", 1},
                      {"CRITICAL_LIST", nullptr},
                      {"GIFTS", nullptr},
                      {"NICK", nullptr},
                      {"PREV_NICK", ""},
                      {"ROUND_OF_EPISODE", 1},
                      {"ITEM_LIST", {{"101", 0}, {"102", 0}, {"103", 0}, {"104", 0}, {"105", 0}}}};
  Json reset = resetWithRound;
  reset.erase("ROUND_OF_EPISODE");
  // The refused endings must come first: the accepted one sets every degree to 0, after which a
  // refusal could come from the degree alone. The reset comes last because it works on the record
  // the ending leaves.
  Run({
      {"an ending whose degree is too low", lowDegree, kNotNow},
      {"an ending that keeps a degree", keepsDegree, kInvalid},
      {"an ending that skips rounds", wrongRound, kInvalid},
      {"the true ending with one ending", Json{{"TRUE_ENDING", 1}, {"COMPLETE_TRUE_ENDING", 1}},
       kNotNow},
      {"character 101's ending", ending, kOk},
      {"a reset that counts a round", resetWithRound, kInvalid},
      {"the progress reset", reset, kOk},
  });
  Json r = Record();
  // The reset keeps the endings already reached, the patrol's 20 and the character's 40, and the
  // round count of 1.
  EXPECT_EQ(r["ENDING_LIST"], Json::parse("[20,40]"));
  EXPECT_EQ(r["ROUND_OF_EPISODE"], 1);
  EXPECT_EQ(r["LAST_EPISODE_INDEX"], 1);
  EXPECT_EQ(r["PREV_NICK"], "");  // the reset came after the ending cleared the nickname
  EXPECT_FALSE(r.contains("NICK"));
  EXPECT_FALSE(r.contains("CRITICAL_LIST"));

  // Three character endings open the true ending; finishing it may pay its story item once.
  store->Patch(p.uid, Json{{"ENDING_LIST", {40, 41, 42}}});
  // Sent twice below, first refused and later accepted, so the same packet shows that finishing
  // depends on the true ending having been opened.
  Json finish{{"TRUE_ENDING", 0}, {"COMPLETE_TRUE_ENDING", 1}, {"ITEM_LIST", {{"7004", 1}}}};
  // Opening sends TRUE_ENDING as 1 and finishing sends it as 0, both with COMPLETE_TRUE_ENDING as
  // 1. The story item belongs to the finishing step only, and must be the one of this story: 7004
  // passes and 7003 does not.
  Run({
      {"finishing a true ending never opened", finish, kNotNow},
      {"opening it with a reward",
       Json{{"TRUE_ENDING", 1}, {"COMPLETE_TRUE_ENDING", 1}, {"ITEM_LIST", {{"7004", 1}}}},
       kInvalid},
      {"opening it", Json{{"TRUE_ENDING", 1}, {"COMPLETE_TRUE_ENDING", 1}}, kOk},
      {"finishing it with another story's item",
       Json{{"TRUE_ENDING", 0}, {"COMPLETE_TRUE_ENDING", 1}, {"ITEM_LIST", {{"7003", 1}}}},
       kInvalid},
      {"finishing it", finish, kOk},
  });
  EXPECT_EQ(Record()["TRUE_ENDING"], 0);
  EXPECT_EQ(Record()["COMPLETE_TRUE_ENDING"], 1);
}

TEST_F(BackendValidation, CharacterEndingPrevNickIsTheStoredNickname) {
  store->Patch(p.uid,
               Json{{"LAST_EPISODE_INDEX", 4}, {"ITEM_LIST", {{"102", 30}}}, {"NICK", "Mina"}});
  // This ending carries no story item and no box and still passes, so the item is optional. Its
  // position key is 0 because no earlier ending is stored here.
  Run({{"character 102's ending",
        Json{{"LAST_EPISODE_INDEX", 0},
             {"CRITICAL_LIST", nullptr},
             {"GIFTS", nullptr},
             {"NICK", nullptr},
             {"PREV_NICK", "Someone"},
             {"ROUND_OF_EPISODE", 1},
             {"ITEM_LIST", {{"101", 0}, {"102", 0}, {"103", 0}, {"104", 0}, {"105", 0}}},
             {"ENDING_LIST", {{"0", 41}}}},
        kOk}});
  // The packet said "Someone"; the stored name is taken from the record's NICK before that key is
  // removed.
  EXPECT_EQ(Record()["PREV_NICK"], "Mina");
}

TEST_F(BackendValidation, StoryItemsComeOnceFromMemoriesAndGifts) {
  // The log, the item total and the box describe one item and have to agree. The two variants
  // below each break a single part of this.
  Json obtain{{"LOG", Log("ObtainItem", 7003, 1)},
              {"ITEM_LIST", {{"7003", 1}}},
              {"RND_BOX_LIST", {{"7003", L()}}}};
  Json twice = obtain;
  twice["ITEM_LIST"]["7003"] = 2;
  Json mislogged = obtain;
  mislogged["LOG"]["GET_ITEM_QTY"] = 5;
  // Refused only because memory 50 is not stored yet; the identical packet is accepted once the
  // patch below adds it.
  Run({{"the item of a memory never bought", obtain, kNotNow}});
  store->Patch(p.uid, Json{{"SPINOFF", {50}}});
  // The packet for 7001 is consistent in itself, with its own log and box, and is still refused
  // because no memory gives that item. The last step finds 7003 already held, so the item cannot
  // be obtained twice.
  Run({
      {"an item no memory names",
       Json{{"LOG", Log("ObtainItem", 7001, 1)},
            {"ITEM_LIST", {{"7001", 1}}},
            {"RND_BOX_LIST", {{"7001", L()}}}},
       kInvalid},
      {"two of a single item", twice, kInvalid},
      {"a log that says otherwise", mislogged, kInvalid},
      {"the memory's item", obtain, kOk},
      {"the memory's item again", obtain, kNotNow},
  });
  EXPECT_EQ(Record()["ITEM_LIST"]["7003"], 1);
}

TEST_F(BackendValidation, BansStandAndOnlyTheirClearingOfChoicesPasses) {
  store->Patch(p.uid, Json{{"ITEM_LIST", {{"8001", 3}, {"4000", 2}}}});
  // The steps build on each other: the first lowers 8001 from 3 to 1, so the second, asking for 2,
  // would raise it. Item 4000 may not even be lowered, because it is not a bought choice.
  Run({
      {"clearing may lower a bought choice to 1",
       Json{{"IS_BAN", false}, {"ITEM_LIST", {{"8001", 1}}}}, kOk},
      {"clearing may not raise a choice", Json{{"IS_BAN", false}, {"ITEM_LIST", {{"8001", 2}}}},
       kInvalid},
      {"clearing may not touch other items", Json{{"IS_BAN", false}, {"ITEM_LIST", {{"4000", 1}}}},
       kInvalid},
      {"a plain clearing", Json{{"IS_BAN", false}}, kOk},
  });
  // A payment the client's own rule rejected: the ban is kept, the purchase is not.
  Json cheat{{"ITEM_LIST", {{"4000", 1}}},
             {"USED_ITEM", {{"4000", 1}}},
             {"SPINOFF", {{"0", 20}}},
             {"LOG", Log("BuySpinOff", 20, 1)},
             {"IS_BAN", true}};
  cheat["LOG"]["IS_BAN"] = true;
  // Sent directly, since this refused change does alter the record: the call answers with an error
  // and yet stores the ban.
  auto r = p.Update(cheat);
  EXPECT_EQ(r.error.status, kDenied);
  Json rec = Record();
  EXPECT_EQ(rec["IS_BAN"], true);
  // The count is still 2 and not the 1 that was sent, so the payment was dropped along with the
  // side story it was to buy.
  EXPECT_EQ(rec["ITEM_LIST"]["4000"], 2);
  EXPECT_TRUE(rec["SPINOFF"].empty());
  // The ban is kept in the account row as well as in the record, and both have to be set.
  EXPECT_EQ(store->Int("SELECT banned FROM accounts WHERE uid = ?1", p.uid), 1);

  Json clear{{"IS_BAN", false}};
  // The same plain clearing was accepted above while no ban stood. Once one does, clearing, other
  // changes and removals are denied alike.
  Run({
      {"a banned account cannot clear its ban", clear, kDenied},
      {"nor change anything", Json{{"NICK", "Free"}}, kDenied},
      {"nor drop its record to lose the ban", Json{{"NICK", nullptr}}, kDenied},
  });
  // Reporting a ban is the one change here that a banned account still gets accepted. The answer
  // holds the flag alone, and the whole record can still be read.
  auto self = p.Update(Json{{"IS_BAN", true}, {"LOG", Log("BanUser", 0, 0)}});
  ASSERT_TRUE(self.ok);
  EXPECT_EQ(self.result, R"({"IS_BAN":true})");
  EXPECT_EQ(p.GetAll(L())["IS_BAN"], true);
  // Two rows are expected although only one packet in this test names BanUser in its log, so the
  // backend also writes such a row itself.
  EXPECT_EQ(store->Int("SELECT count(*) FROM logs WHERE uid = ?1 AND name = 'BanUser'", p.uid), 2);
}

TEST_F(BackendValidation, NicknamesPushTokensAndUnsupportedChanges) {
  // Each character takes 3 bytes in UTF-8, so the name is 96 bytes long. It passes while 33 ASCII
  // bytes are refused: the limit of 32 counts characters, not bytes.
  std::string cjk;
  for (int i = 0; i < 32; ++i) cjk += "\xE6\x9C\x88";  // 32 times U+6708
  // Limits are tried on both sides: 32 and 33 characters, 4096 and 4097 bytes. The C1 control is
  // U+0085, valid UTF-8 in two bytes, so it is refused as a character and not as broken text. The
  // review flag can be set but not taken back.
  Run({
      {"a nickname", Json{{"NICK", "Mina"}}, kOk},
      {"32 characters of any script", Json{{"NICK", cjk}}, kOk},
      {"33 characters", Json{{"NICK", std::string(33, 'a')}}, kInvalid},
      {"an empty nickname", Json{{"NICK", ""}}, kInvalid},
      {"a tab", Json{{"NICK", "a\tb"}}, kInvalid},
      {"a C1 control", Json{{"NICK", "a\xC2\x85"}}, kInvalid},
      {"a number", Json{{"NICK", 7}}, kInvalid},
      {"a push token", Json{{"PUSH_TOKEN", std::string(4096, 't')}}, kOk},
      {"a push token over 4 KiB", Json{{"PUSH_TOKEN", std::string(4097, 't')}}, kInvalid},
      {"the review flag", Json{{"IS_REVIEW", true}}, kOk},
      {"the review flag unset", Json{{"IS_REVIEW", false}}, kInvalid},
      {"a nickname with another key", Json{{"NICK", "Mina"}, {"IS_REVIEW", true}}, kNotNow},
      {"a key of the catalogue no accepted change uses alone", Json{{"PAYLOAD", "p"}}, kNotNow},
      {"a spent item without its used count",
       Json{{"LOG", Log("SpendItem", 0, 0)}, {"ITEM_LIST", {{"3000", 0}}}}, kInvalid},
      {"a server-owned key", Json{{"DT", 5}}, kInvalid},
      {"an unknown log kind", Json{{"LOG", Log("FreeRubies", 0, 0)}}, kInvalid},
      {"a log with an unknown key",
       [&] {
         // Apart from the added key this is a log of a known kind, so the refusal comes from the
         // key.
         Json l = Log("ObtainStoryReward", 5001, 10);
         l["COUPON"] = "X";
         return Json{{"LOG", l}, {"LAST_EPISODE_INDEX", 1}};
       }(),
       kInvalid},
  });
  // Several later steps sent other names, all refused, so the last accepted name must still be
  // there.
  EXPECT_EQ(Record()["NICK"], cjk);
}

TEST_F(BackendValidation, TheAccountDropDeletesTheAccountButNotTheLogs) {
  // Two accepted changes first, so that there is a record to delete and a log count to compare.
  ASSERT_TRUE(p.Update(Json{{"LAST_EPISODE_INDEX", 1}}).ok);
  ASSERT_TRUE(p.Update(Json{{"NICK", "Mina"}}).ok);
  // The game's own packet.
  Json drop = NetworkManager::DropAccountPacket();
  // Leaving out one key shows that a drop counts only when it is complete; a partial one deletes
  // nothing.
  Json partial = drop;
  partial.erase("QUEST");
  Run({{"most of the drop", partial, kInvalid}});
  // Counted after the refused partial drop, so the one extra row expected below can only be the
  // drop's own.
  int64_t logs = store->Int("SELECT count(*) FROM logs WHERE uid = ?1", p.uid);
  ASSERT_TRUE(p.Update(drop).ok);
  for (const char* table : {"accounts", "identities", "sessions"})
    EXPECT_EQ(store->Int((std::string("SELECT count(*) FROM ") + table + " WHERE uid = ?1").c_str(), p.uid), 0)
        << table;
  EXPECT_EQ(store->Int("SELECT count(*) FROM logs WHERE uid = ?1", p.uid), logs + 1);
  EXPECT_EQ(p.Update(Json{{"NICK", "Again"}}).error.status, kDenied);  // sessions ended
}

TEST_F(BackendValidation, ThePuzzleRewardIsTheServersAndComesOnce) {
  // The mail claims 99999 rubies on purpose. The packet travels as a JSON string inside the JSON
  // argument, and REWARD_PUZZLE stays at L() while only the mail id varies between calls.
  auto obtain = [&](int64_t mailId) {
    Json mail{{"MAIL_ID", mailId},
              {"TITLE", ""},
              {"TYPE", 2},
              {"REWARD", Json::array({Json{{"ITEM_CODE", 5001}, {"QTY", 99999}}})}};
    Json packet{{"REWARD_PUZZLE", L()}, {"MAIL", mail}};
    return b->CallFunction(
        p.token, "onObtainPuzzleReward",
        Json{{"UUID", p.uid}, {"DT", std::to_string(p.dt)}, {"PACKET", packet.dump()}}.dump());
  };
  EXPECT_EQ(obtain(L()).error.status, kNotNow);  // pieces missing
  store->Patch(p.uid, Json{{"ITEM_LIST", {{"9001", 1}, {"9002", 3}}}});
  // With the pieces now held, an id one hour back, 3,600,000 ms, is refused for its time alone.
  EXPECT_EQ(obtain(L() - 3600'000).error.status, kInvalid);
  auto r = obtain(L());
  ASSERT_TRUE(r.ok) << r.error.message;
  EXPECT_EQ(r.result, "{}");
  Json rec = Record();
  EXPECT_EQ(rec["REWARD_PUZZLE"], L());
  Json mail = rec["MAIL"][std::to_string(L())];
  EXPECT_EQ(mail["TYPE"], 2);
  // The mail keeps its id and type, but the reward is the server's 50 rubies and not the amount
  // the packet claimed.
  EXPECT_EQ(mail["REWARD"], Json::parse(R"([{"ITEM_CODE":5001,"QTY":50}])"));
  // A fresh mail id does not help, so the reward is paid once per player and not once per mail.
  EXPECT_EQ(obtain(L() + 1).error.status, kNotNow);
}

}  // namespace
}  // namespace backend_test
