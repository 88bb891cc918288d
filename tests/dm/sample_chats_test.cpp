// The sample game's chats played unattended on the headless host, as `--play-dm` plays them:
// a new guest plays the prologue, opens the chat list with the lobby's DM button, reads the
// tutorial (which plays Yoël's tutorial chat), and plays Yann's chain to its ending chat, opening
// early each chat that is closed at the time of the run. A new guest holds no rubies, so the record
// is given some after the first visit.
#include <gtest/gtest.h>

#include <string>

#include "../backend/BackendTestSupport.h"
#include "../title/TitleSession.h"
#include "platform/Json.h"
#include "server/FirebaseManager.h"

namespace {

using platform::Json;
using title_test::Session;

struct ChatRun {
  app::DemoDriver::Result result;
  std::string transcript;
  std::string uid;
};

ChatRun PlayChats(int charCode) {
  app::DemoOptions options;
  options.playDM = charCode;
  // Generous: the download at the start runs on real time while the headless frames race.
  options.stallFrames = 36000;
  Session s(options);
  EXPECT_TRUE(s.StepUntil(
      [&] { return s.game.Demo()->GetResult() != app::DemoDriver::Result::Running; }, 280));
  return {s.game.Demo()->GetResult(), s.game.Demo()->Transcript(),
          FirebaseManager::Instance().UserId()};
}

class SampleChats : public title_test::TitleFixture {};

TEST_F(SampleChats, YannsChainIsPlayedToItsEndingChat) {
  ChatRun first = PlayChats(1);
  EXPECT_NE(first.transcript.find("tutorial: page 3 of 3"), std::string::npos) << first.transcript;
  ASSERT_FALSE(first.uid.empty());
  {
    backend_test::Store store(DatabasePath());
    Json record = store.Record(first.uid);
    // The tutorial was recorded with its reward, and its chat moved Yoël's chain on.
    EXPECT_GT(record["DM"]["TUTORIAL"].get<int64_t>(), 0);
    EXPECT_EQ(record["ITEM_LIST"].value("13001", 0), 1);
    EXPECT_EQ(record["DM"]["CHARACTER"]["4"]["ORDER"], 2);
    Json items = record["ITEM_LIST"];
    items["5001"] = 100;
    store.Patch(first.uid, Json{{"ITEM_LIST", items}});
  }
  Restart();
  ChatRun second = PlayChats(1);
  ASSERT_EQ(second.result, app::DemoDriver::Result::Done) << second.transcript;
  for (const char* step : {"chat 31101", "chat 31102", "reply: ", "[Yann] ", "[ending picture]",
                           "ending chat 31104 played"})
    EXPECT_NE(second.transcript.find(step), std::string::npos) << step << "\n" << second.transcript;
  backend_test::Store store(DatabasePath());
  Json record = store.Record(first.uid);
  // Both first replies raise Yann to 30: the second ending; its clear starts the chain over.
  EXPECT_TRUE(record["DM"]["STORY"].contains("31104"));
  EXPECT_EQ(record["DM"]["CHARACTER"]["1"]["ORDER"], 1);
  EXPECT_EQ(record["DM"]["CHARACTER"]["1"]["QTY"], 0);
  EXPECT_EQ(record["ITEM_LIST"].value("2000", 0), 1);
}

}  // namespace
