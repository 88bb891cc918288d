// The sample game's stories played unattended on the headless host, as `--play-episode` plays
// them: from an empty data folder through the guest sign-in, then the prologue, or the main
// line up to the first critical episode, at each pace (taps, auto-play at double speed,
// fast-forward to each choice). After each run the record the backend holds must show the
// finished episodes, the rewards and the affection the first options give.
#include <gtest/gtest.h>

#include <string>

#include "../title/TitleSession.h"
#include "platform/Json.h"

namespace {

using platform::Json;
using title_test::Session;

class SampleStory : public title_test::TitleFixture {};

// The record line the run printed last.
Json PrintedRecord(const std::string& transcript) {
  const std::string tag = "record: ";
  size_t at = transcript.rfind(tag);
  if (at == std::string::npos) return Json();
  size_t end = transcript.find('\n', at);
  return Json::parse(transcript.substr(at + tag.size(), end - at - tag.size()), nullptr, false);
}

Json Play(int episode, app::StoryPace pace, bool wearOwnedOutfit = true,
          std::string* transcript = nullptr) {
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
  return record;
}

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

// Five stories: the prologue (its reward is the uniform), two episodes (the second asks for a
// name), the patrol and the critical episode, whose outfit check asks for the uniform.
TEST_F(SampleStory, TheCriticalEpisodeSucceedsInTheUniformAndFailsWithoutIt) {
  {
    SCOPED_TRACE("worn");
    Json record = Play(5, app::StoryPace::FastForward);
    EXPECT_EQ(record.value("LAST_EPISODE_INDEX", -1), 5);
    EXPECT_EQ(record.value("CRITICAL_LIST", Json::array()), Json::array({5}));
    EXPECT_EQ(record.value("ENDING_LIST", Json::array()), Json::array({4})) << "the patrol";
    EXPECT_TRUE(HasKey(record, "RND_BOX_LIST", "9110")) << "the critical episode's reward";
    EXPECT_EQ(Item(record, "5001"), 10) << "the rubies of the two main episodes";
  }
  TearDown();
  SetUp();
  {
    SCOPED_TRACE("owned, not worn");
    Json record = Play(5, app::StoryPace::FastForward, false);
    EXPECT_EQ(record.value("LAST_EPISODE_INDEX", -1), 5);
    EXPECT_EQ(record.value("CRITICAL_LIST", Json::array({-1})), Json::array())
        << "a failed critical situation is reported as a plain episode";
    EXPECT_TRUE(HasKey(record, "RND_BOX_LIST", "9110"));
  }
}

// The whole main line once (the spin-offs go to the ending list too), then the ending step:
// the ending selector offers the characters whose affection reached the ending value, the run
// takes the first, and finishing the ending starts the next round of the main line.
TEST_F(SampleStory, TheMainLineEndsThroughTheEndingSelector) {
  std::string log;
  Json record = Play(12, app::StoryPace::FastForward, true, &log);
  ASSERT_TRUE(record.is_object());
  const std::string tag = "ending selector: start ";
  size_t at = log.find(tag);
  ASSERT_NE(at, std::string::npos) << "a character's ending was open\n" << log;
  const int character = std::stoi(log.substr(at + tag.size(), 3));
  const Json endings = record.value("ENDING_LIST", Json::array());
  ASSERT_FALSE(endings.empty());
  EXPECT_EQ(endings.back(), 40 + character % 100) << "that character's ending row";
  EXPECT_EQ(record.value("ROUND_OF_EPISODE", -1), 1);
  EXPECT_EQ(record.value("LAST_EPISODE_INDEX", -1), 0);
  EXPECT_FALSE(record.contains("CRITICAL_LIST") && !record["CRITICAL_LIST"].empty())
      << "an ending clears the critical list";
  EXPECT_NE(log.find("finished ending: back"), std::string::npos);
}

}  // namespace
