/*
 * Writes a small story content to disk, then brings up what a story needs to run on it: built
 * bundles, game tables, an in-process backend behind a recorder, and a signed-in player. The
 * helpers then drive the story manager frame by frame, by key presses or direct calls, and wait
 * for the backend to answer. A listener collects the lines played until a test takes them. SetUp's
 * order matters, as each stage uses the one before, and TearDown lets the story go before the
 * backend it talks to.
 */
#include "engine_test_support.h"

#include <future>

#include "StoryRunForTest.h"
#include "frame/UIFade.h"
#include "localization/LocalizationSettings.h"
#include "story/UIEntryEffect.h"
#include "story/UIHallwayReward.h"

namespace story_test {

namespace {

// Creates the parent folders first, so files can be written in any order. The stream is a
// temporary that closes at the end of its statement, so the file is complete on return.
void Write(const fs::path& path, const Json& json) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << json.dump(1);
}

// A script file: one text per line, marked with the language folder.
Json Script(const std::string& file, const std::string& folder, int lines) {
  Json s = Json::array();
  for (int i = 1; i <= lines; ++i)
    s.push_back(Json{{"INDEX", i}, {"SCRIPT", folder + " " + file + " " + std::to_string(i)}});
  return s;
}

}  // namespace

void WriteStoryContent(const fs::path& source) {
  delivery_test::WriteSource(source, 0, 1024);
  const fs::path s = source / "scripts" / "Scripts";

  Json seq = Json::array();
  // One name serves as both direction and script file, so several catalogue rows can share a
  // story: T_PLAIN stands behind the ending step, spin-offs and character endings alike.
  auto row = [&](int index, int no, int main, const char* file, int charCode, int type,
                 int endingValue = 0) {
    seq.push_back(Json{{"INDEX", index},
                       {"EPISODE_NO", no},
                       {"MAIN", main},
                       {"DIRECTION_FILE", file},
                       {"SCRIPT_FILE", file},
                       {"CHAR_CODE", charCode},
                       {"EP_TYPE", type},
                       {"ENDING_VALUE", endingValue}});
  };
  row(1, 0, 1, "T_PROLOGUE", 0, 0);
  row(2, 1, 1, "T_EP1", 0, 1);
  row(3, 2, 1, "T_CRIT", 0, 2);
  row(4, 3, 1, "T_PLAIN", 0, 5);  // the main line's ending step (the normal ending)
  row(10, 0, 0, "T_PLAIN", 101, 3);
  row(11, 0, 0, "T_PLAIN", 101, 4);
  for (int c = 0; c < 5; ++c) row(20 + c, 0, 0, "T_PLAIN", 101 + c, 5, 30);
  row(30, 0, 0, "T_MEMORY", 101, 6);
  row(31, 0, 0, "T_MEMORY", 101, 7);
  row(32, 0, 0, "T_GIFT", 101, 8);
  row(40, 0, 0, "T_PLAIN", 0, 9);
  row(50, 0, 0, "T_BRANCHEND", 0, 3);  // a catalogue row for the branch-to-the-end story
  Write(s / "DIRECTION_SEQ.json", seq);

  // Prologue: two common lines.
  Write(s / "T_PROLOGUE.json", Json::array({Line(1), Line(2)}));
  // Episode: a choice after line 2 into branches 1, 2, 3; common lines 6 and 7 (7 rewards).
  Write(s / "T_EP1.json", Json::array({Line(1), Line(2, 0, 8001), Line(3, 1), Line(4, 2),
                                       Line(5, 3), Line(6), Line(7, 0, 0, 0, 7001)}));
  // Critical: the costume check after line 1 (success 2, failure 3), then a time attack after
  // line 4 into branches 1 to 4, and the common line 9.
  Write(s / "T_CRIT.json", Json::array({Line(1, 0, 0, 1), Line(2, 1), Line(3, 2), Line(4, 0, 8003),
                                        Line(5, 1), Line(6, 2), Line(7, 3), Line(8, 4), Line(9)}));
  Write(s / "T_PLAIN.json", Json::array({Line(1), Line(2)}));
  Write(s / "T_MEMORY.json", Json::array({Line(1), Line(2, 0, 0, 0, 7003)}));
  Write(s / "T_GIFT.json", Json::array({Line(1)}));
  // A choice after line 1 whose branch 1 is followed by branch 2 up to the end of the file.
  Write(s / "T_BRANCHEND.json",
        Json::array({Line(1, 0, 8002), Line(2, 1), Line(3, 2), Line(4, 2)}));
  // A gap: line 3 is missing, line 4 must never play.
  Write(s / "T_GAP.json", Json::array({Line(1), Line(2), Line(4)}));
  Write(s / "CARD_S1.json", Json::array({Line(1), Line(2)}));
  Write(s / "DLC_S1.json", Json::array({Line(1), Line(2)}));

  for (const char* folder : {"English", "Japanese", "Korean"}) {
    for (const char* file : {"T_PROLOGUE", "T_EP1", "T_CRIT", "T_PLAIN", "T_MEMORY", "T_GIFT",
                             "T_BRANCHEND", "T_GAP", "CARD_S1", "DLC_S1"})
      Write(s / folder / (std::string(file) + ".json"), Script(file, folder, 9));
  }

  Json select = Json::array();
  auto option = [&](int code, int index, int value, int target, int time = 0, int price = 0) {
    select.push_back(Json{{"INDEX", index},
                          {"SELECT_CODE", code},
                          {"VALUE", value},
                          {"PRICE", price},
                          {"TARGET", target},
                          {"INDEX_BUTTON", 1},
                          {"ADVERTISEMENT", false},
                          {"TIME", time}});
  };
  option(8001, 0, 0, 0);
  option(8001, 3, 15, 101);
  option(8001, 4, 15, 102);
  option(8001, 5, 15, 103);
  option(8002, 0, 0, 0);
  option(8002, 2, 0, 0);
  option(8003, 0, 0, 0);
  option(8003, 5, 15, 101, 10);
  option(8003, 6, 15, 102, 10);
  option(8003, 7, 15, 103, 10);
  option(8003, 8, 1, 104);
  option(8004, 0, 0, 0);
  option(8004, 2, 15, 101, 0, 50);
  Write(s / "SELECT.json", select);
  Write(s / "SELECT_CRITICAL.json",
        Json::array({Json{
            {"CRITICAL_CODE", 1}, {"ITEM_CODE", 1001}, {"SUCCESS_INDEX", 2}, {"FAIL_INDEX", 3}}}));

  Json items = Json::array();
  auto item = [&](int code, int type, bool duplicate) {
    items.push_back(Json{{"ITEM_CODE", code}, {"TYPE", type}, {"DUPLICATE", duplicate}});
  };
  for (int code : {3000, 4000, 5001, 6000}) item(code, 0, true);
  item(7001, 0, false);
  item(7003, 0, false);
  item(9001, 9, true);
  item(9110, 10, true);
  Write(s / "ITEM.json", items);
  // No interstitial before catalogue index 100; a ruby reward of 10 for main episodes.
  Write(s / "VALUE.json",
        Json::array({Json{{"INDEX", 12}, {"VALUE", 100}}, Json{{"INDEX", 13}, {"VALUE", 0}},
                     Json{{"INDEX", 40}, {"VALUE", 7}}, Json{{"INDEX", 41}, {"VALUE", 5}},
                     Json{{"INDEX", 60}, {"VALUE", 10}}}));
  Write(
      s / "GACHA_REWARD.json",
      Json::array({Json{{"GACHA_ITEM_CODE", 9110}, {"PROB", 1}, {"ITEM_CODE", 9001}, {"QTY", 2}}}));
  Write(s / "Card" / "CARD_STORY_SEQ.json",
        Json::array({Json{{"INDEX", 501},
                          {"STORY_NAME", "CARD_S1"},
                          {"SCRIPT_NAME", "CARD_S1"},
                          {"GROUP", Json{{"MAIN", 15101}, {"SUB", 1}}},
                          {"IF", 1}}}));
}

void StoryEngineFixture::SetUp() {
  ServerFixture::SetUp();
  source_ = dir_.Path() / "content";
  WriteContent(source_);
  content::BuildResult built = delivery_test::BuildContent(source_, dir_.Path() / "built", 1);
  // A failed ASSERT leaves SetUp early and gtest skips the test body but still runs TearDown,
  // which therefore has to cope with a half-built bench.
  ASSERT_TRUE(built.ok) << (built.errors.empty() ? "" : built.errors[0]);
  std::string error;
  ASSERT_TRUE(Tirvex::BundleManager::Instance().LoadContentFolder(built.folder, error)) << error;
  auto& resources = Tirvex::ResourceManager::Instance();
  resources.SetResourceLoadType(true);
  resources.SetBundleTargetDirectory(content::BuildOptions{}.targetDirectory);
  TableManager::Instance().LoadBundleResource();
  platform::TakeReportedProblems();

  platform::InProcessBackendOptions options;
  options.tablesDir = (source_ / "scripts").string();
  inProcess_ = std::make_unique<platform::InProcessBackendPlatform>(options);
  // The recorder holds a reference to inProcess_, and SetBackend gets a raw pointer to the
  // recorder, so both must outlive the calls made through them.
  recorder_ = std::make_unique<RecordingBackend>(*inProcess_);
  platform::SetBackend(recorder_.get());

  bool configured = false;
  net().ReqGetServerData([] { ADD_FAILURE() << "no server configuration"; },
                         [&] { configured = true; });
  ASSERT_TRUE(StepUntil([&] { return configured; }));
  // The future is polled with a zero wait between frames, because blocking on it here would stop
  // the frames that StepUntil runs.
  std::promise<platform::SignInResult> signedIn;
  auto answer = signedIn.get_future();
  recorder_->SignIn(platform::SignInProvider::Anonymous, "",
                    [&](const platform::SignInResult& r) { signedIn.set_value(r); });
  ASSERT_TRUE(StepUntil(
      [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  ASSERT_TRUE(answer.get().ok);
  // Called for its side effect: it loads the record into the client's data. Clearing afterwards
  // keeps the set-up calls out of what a test counts.
  StoredRecord();
  recorder_->Clear();

  // What the player already has, as start-up tells the tables.
  TableManager::Instance().SetOwnedItemQuery([](int32_t code) {
    return DataManager::Instance().HasRndbox(code) || DataManager::Instance().HasItem(code, 1);
  });
  story().Initialization();
  // Both lists grow together, so played_[i] and texts_[i] belong to the same line. The listener
  // captures the fixture, so the story must not play on after it is gone.
  story().SetLineListener([this](const Tirvex::EPISODE_DATA& line, const std::string& text) {
    played_.push_back(line.INDEX);
    texts_.push_back(text);
  });
}

// The story is disposed first and calls in flight are settled while the backend still exists. The
// recorder goes before the platform it refers to.
void StoryEngineFixture::TearDown() {
  if (StoryManager::Exists()) StoryManager::Instance().DisposeObject();
  Settle();
  // The bundle manager is a scene object: gone before the host goes.
  if (Tirvex::BundleManager::Exists()) Tirvex::BundleManager::Instance().DisposeBundle();
  Tirvex::ResourceManager::Instance().SetResourceLoadType(false);
  TableManager::Instance().SetOwnedItemQuery({});
  ServerFixture::TearDown();
  recorder_.reset();
  inProcess_.reset();
}

void StoryEngineFixture::Tap() {
  host_.PressKey(platform::Key::Right);
  host_.Step(1);
  Settle();
}

bool StoryEngineFixture::TapToEnd(int maxTaps) {
  // Each pass does one thing: closes a reward popup, returns, lets a fade run one frame, or taps.
  // Fade frames and popups use up maxTaps too, so a story with long fades may need a higher limit.
  // After the last pass, frames run on without taps for a story that is just finishing.
  for (int i = 0; i < maxTaps; ++i) {
    // A reward popup is closed as the player would.
    if (auto* popup = Tirvex::GameManager::Instance().GetObject<UIHallwayReward>()) {
      popup->OnBtnConfirm();
      host_.Step(1);
      continue;
    }
    if (!story().IsPlay() && !Tirvex::GameManager::Instance().HasKey<UIFade>()) return true;
    if (Tirvex::GameManager::Instance().HasKey<UIFade>()) {
      host_.Step(1);
      continue;
    }
    Tap();
  }
  return StepUntil(
      [this] { return !story().IsPlay() && !Tirvex::GameManager::Instance().HasKey<UIFade>(); });
}

void StoryEngineFixture::Pick(const Tirvex::SELECT_DATA& row, bool timeAttack) {
  story().AddPreferenceDegree(row.TARGET, row.VALUE);
  if (timeAttack && row.TIME == 0) story().Notify(StoryManager::kNOTIFY::WrongChoice);
  story().MoveToNext(row.INDEX);
}

Tirvex::SELECT_DATA StoryEngineFixture::Row(int code, int index) {
  for (const auto& r : story().GetSelectRows())
    if (r.SELECT_CODE == code && r.INDEX == index) return r;
  ADD_FAILURE() << "no choice row " << code << "/" << index;
  return {};
}

Json StoryEngineFixture::StoredRecord() {
  bool done = false;
  Json record;
  // This passes through the recorder, so it adds onGetAllV2 to Calls(), and a pending failNext
  // refuses it. It also replaces the client's user data with the answer, so local changes not yet
  // sent may be lost. A bad answer parses to a discarded value instead of throwing.
  net().RequestFunction(
      "onGetAllV2",
      NetworkManager::Dictionary{{"UUID", recorder_->UserId()},
                                 {"COUNTRY", "English"},
                                 {"LOCAL_DT", std::to_string(net().GetCurrentUTCTime())}},
      [&](const std::string& result, bool isError) {
        done = true;
        EXPECT_FALSE(isError);
        record = Json::parse(result, nullptr, false);
        EXPECT_TRUE(data().SetUserData(result));
      });
  EXPECT_TRUE(StepUntil([&] { return done; }));
  EXPECT_TRUE(Settle());
  return record;
}

void StoryEngineFixture::StartNext(int endingChar) {
  auto& s = story();
  // The true ending bypasses PrepareEpisode and has its type set directly. Otherwise
  // PrepareEpisode runs as part of the condition, whatever type it returns, and for an ending the
  // character must be set before the start.
  if (record().TRUE_ENDING == 1) {
    StoryRunForTest(s).m_PreparedEpisodeType = kEPISODE_TYPE::TrueEnding;
  } else if (s.PrepareEpisode(data().GetNextEpisodeIndex()) == kEPISODE_TYPE::Ending) {
    s.SetSpinOffCharCode(endingChar);
  }
  Start();
}

void StoryEngineFixture::Start() {
  story().StartEpisode();
  WaitForTitleCard();
}

void StoryEngineFixture::WaitForTitleCard() {
  EXPECT_TRUE(StepUntil([] { return !Tirvex::GameManager::Instance().HasKey<UIEntryEffect>(); }));
}

std::vector<int> StoryEngineFixture::TakePlayed() {
  std::vector<int> out;
  // The swap empties played_ for the next stretch. The texts are dropped, so a test that wants
  // them reads texts_ first.
  out.swap(played_);
  texts_.clear();
  return out;
}

}  // namespace story_test
