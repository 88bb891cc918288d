// The sample game's stories played unattended on the headless host, as `--play-episode` plays
// them: from an empty data folder through the guest sign-in, then the prologue at each pace
// (taps, auto-play at double speed, fast-forward to each choice), the critical episode, and the
// ending step through the ending selector. Long stretches of the main line are taken as played
// by setting the stored record. After each run the record the backend holds must show the
// finished episodes, the rewards and the affection the first options give.
#include <gtest/gtest.h>

#include <string>

#include "../backend/BackendTestSupport.h"
#include "../title/TitleSession.h"
#include "platform/Json.h"
#include "server/FirebaseManager.h"

namespace {

using platform::Json;
using title_test::Session;

// The record line the run printed last.
Json PrintedRecord(const std::string& transcript) {
  const std::string tag = "record: ";
  size_t at = transcript.rfind(tag);
  if (at == std::string::npos) return Json();
  size_t end = transcript.find('\n', at);
  return Json::parse(transcript.substr(at + tag.size(), end - at - tag.size()), nullptr, false);
}

Json Play(int episode, app::StoryPace pace, bool wearOwnedOutfit = true,
          std::string* transcript = nullptr, std::string* uid = nullptr) {
  app::DemoOptions options;
  options.playEpisode = episode;
  options.pace = pace;
  options.wearOwnedOutfit = wearOwnedOutfit;
  options.stallFrames = 3600;
  Session s(options);
  EXPECT_TRUE(s.StepUntil(
      [&] { return s.game.Demo()->GetResult() != app::DemoDriver::Result::Running; }, 280));
  const std::string& log = s.game.Demo()->Transcript();
  EXPECT_EQ(s.game.Demo()->GetResult(), app::DemoDriver::Result::Done) << log;
  Json record = PrintedRecord(log);
  EXPECT_TRUE(record.is_object()) << log;
  if (transcript) *transcript = log;
  if (uid) *uid = FirebaseManager::Instance().UserId();
  return record;
}

class SampleStory : public title_test::TitleFixture {
 protected:
  // A new player plays the prologue; then the record is set to the end of episode 8 with
  // `endings` finished and Jules (103) at the ending value of 60, and the game restarts.
  void PlayPrologueThenSkipToTheEndingStep(const Json& endings) {
    std::string uid;
    Play(1, app::StoryPace::FastForward, true, nullptr, &uid);
    ASSERT_FALSE(uid.empty());
    {
      backend_test::Store store(DatabasePath());
      Json items = store.Record(uid)["ITEM_LIST"];
      items["103"] = 60;
      store.Patch(uid,
                  Json{{"LAST_EPISODE_INDEX", 11}, {"ITEM_LIST", items}, {"ENDING_LIST", endings}});
    }
    Restart();
  }
};

bool HasKey(const Json& record, const char* list, const char* key) {
  return record.contains(list) && record[list].is_object() && record[list].contains(key);
}

int Item(const Json& record, const char* code) {
  return HasKey(record, "ITEM_LIST", code) ? record["ITEM_LIST"][code].get<int>() : 0;
}

TEST_F(SampleStory, ThePrologueAtEachPaceEndsWithTheSameRecord) {
  for (app::StoryPace pace :
       {app::StoryPace::Tap, app::StoryPace::Auto2X, app::StoryPace::FastForward}) {
    SCOPED_TRACE(static_cast<int>(pace));
    Json record = Play(1, pace);
    EXPECT_EQ(record.value("LAST_EPISODE_INDEX", -1), 1);
    // The prologue's reward: the academy uniform, as a reward box and an item.
    EXPECT_TRUE(HasKey(record, "RND_BOX_LIST", "1000"));
    EXPECT_EQ(Item(record, "1000"), 1);
    // The first option of the gate choice: the honest answer, +15 with Silas.
    EXPECT_EQ(Item(record, "102"), 15);
    EXPECT_EQ(record.value("CRITICAL_LIST", Json::array()), Json::array());
    TearDown();
    SetUp();
  }
}

// The critical episode (5) after the prologue, whose reward is the uniform the outfit check
// asks for; the two episodes and the patrol between them are taken as played (the record is set
// to the end of the patrol). Worn, the situation succeeds; owned but not worn, it fails.
TEST_F(SampleStory, TheCriticalEpisodeSucceedsInTheUniformAndFailsWithoutIt) {
  std::string uid;
  Play(1, app::StoryPace::FastForward, true, nullptr, &uid);
  ASSERT_FALSE(uid.empty());
  const Json afterPatrol = {
      {"LAST_EPISODE_INDEX", 4}, {"CRITICAL_LIST", Json::array()}, {"EQUIP_CLOTHES_CODE", 0}};
  for (bool worn : {true, false}) {
    SCOPED_TRACE(worn ? "worn" : "owned, not worn");
    {
      backend_test::Store store(DatabasePath());
      store.Patch(uid, afterPatrol);
    }
    Restart();
    std::string log;
    Json record = Play(5, app::StoryPace::FastForward, worn, &log);
    EXPECT_EQ(record.value("LAST_EPISODE_INDEX", -1), 5);
    EXPECT_TRUE(HasKey(record, "RND_BOX_LIST", "9110")) << "the critical episode's reward";
    if (worn) {
      EXPECT_NE(log.find("critical: wear costume 1000"), std::string::npos) << log;
      EXPECT_EQ(record.value("CRITICAL_LIST", Json::array()), Json::array({5}));
    } else {
      EXPECT_NE(log.find("critical: continue without the outfit"), std::string::npos) << log;
      EXPECT_EQ(record.value("CRITICAL_LIST", Json::array({-1})), Json::array())
          << "a failed critical situation is reported as a plain episode";
    }
  }
}

// The ending step after the last episode: the ending selector offers the characters whose
// affection reached the ending value, the run takes the first, and finishing the ending starts
// the next round of the main line. The main line before it is taken as played: the record is
// set to the end of episode 8 with Jules (103) at the ending value of 60.
TEST_F(SampleStory, TheEndingStepGoesThroughTheEndingSelector) {
  ASSERT_NO_FATAL_FAILURE(PlayPrologueThenSkipToTheEndingStep(Json::array({4, 8})));
  std::string log;
  Json record = Play(12, app::StoryPace::FastForward, true, &log);
  ASSERT_TRUE(record.is_object());
  EXPECT_NE(log.find("lobby: episode 12"), std::string::npos) << "through the episode button";
  EXPECT_NE(log.find("ending selector: start 103"), std::string::npos) << log;
  EXPECT_EQ(record.value("ENDING_LIST", Json::array()), Json::array({4, 8, 43}))
      << "Jules's ending row";
  EXPECT_EQ(record.value("ROUND_OF_EPISODE", -1), 1);
  EXPECT_EQ(record.value("LAST_EPISODE_INDEX", -1), 0);
  EXPECT_FALSE(record.contains("CRITICAL_LIST") && !record["CRITICAL_LIST"].empty())
      << "an ending clears the critical list";
  EXPECT_NE(log.find("finished ending: back"), std::string::npos);
}

// With Yann's and Silas's endings already in the list, Jules's ending is the third: the
// finished ending opens the true ending, the run takes it, plays it, and the record shows it
// completed (the state back to 0, COMPLETE_TRUE_ENDING 1).
TEST_F(SampleStory, TheThirdCharacterEndingOpensTheTrueEnding) {
  ASSERT_NO_FATAL_FAILURE(PlayPrologueThenSkipToTheEndingStep(Json::array({41, 42})));
  std::string log;
  Json record = Play(12, app::StoryPace::FastForward, true, &log);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record.value("ENDING_LIST", Json::array()), Json::array({41, 42, 43}));
  EXPECT_NE(log.find("finished ending: the true ending"), std::string::npos) << log;
  EXPECT_NE(log.find("lobby: the true ending"), std::string::npos) << "through the episode button";
  EXPECT_EQ(record.value("TRUE_ENDING", -1), 0);
  EXPECT_EQ(record.value("COMPLETE_TRUE_ENDING", -1), 1);
}

}  // namespace
