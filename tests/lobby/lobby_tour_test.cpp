// The tour of the lobby on the sample content: from a new guest through the first episodes to
// every screen the lobby's buttons open, and a failure for a shown button that opens nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "../title/TitleSession.h"
#include "lobby/LobbyFeatures.h"

namespace {

using title_test::Session;

// Drives the demo driver through its tour of the sample content and judges it by its transcript.
// Tour() fills the options before it builds the session, steps the game until the driver's result
// leaves Running, checks that result and hands the log to the test, which searches it for lines.
// Features set by a test live outside the session, so TearDown clears them.
class LobbyTour : public title_test::TitleFixture {
 protected:
  void TearDown() override {
    lobby::LobbyFeatures::Clear();
    TitleFixture::TearDown();
  }
  std::string Tour(app::DemoDriver::Result expected) {
    app::DemoOptions options;
    options.tour = true;
    options.playEpisode = app::DemoOptions::kTOUR_EPISODES;
    options.pace = app::StoryPace::FastForward;
    options.screenshotDir = (work_ / "tour").string();
    options.stallFrames = 3600;
    Session s(options);
    s.StepUntil([&] { return s.game.Demo()->GetResult() != app::DemoDriver::Result::Running; },
                280);
    std::string log = s.game.Demo()->Transcript();
    // Only an EXPECT, so that the log is still returned and searched after a wrong result.
    EXPECT_EQ(s.game.Demo()->GetResult(), expected) << log;
    return log;
  }
};

TEST_F(LobbyTour, ListsEveryScreenWithItsPicture) {
  const std::string log = Tour(app::DemoDriver::Result::Done);
  for (const char* screen :
       {"UITutorial", "UILobby", "UIMap", "UIMemoryPopup", "UIDistractor", "UIDMList",
        "UIDMChatRoom", "UIDMAffection", "UIHallWay", "UIHallwayChange", "UIShop", "UIViewChance",
        "UIWardrobe", "UICostumePopup", "UIDailyRewardPopup", "UIDLC", "UICustomBanner",
        "UIEventPopup", "UIMailPopup"}) {
    const std::string line = std::string("tour: ") + screen + " ";
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << screen << "\n" << log;
    // For "tour: UIMap a.png" the prefix is 12 characters long, so the picture is what follows up
    // to the line's end, "a.png".
    const std::string picture = log.substr(at + line.size(), log.find('\n', at) - at - line.size());
    EXPECT_TRUE(std::filesystem::exists(picture)) << picture;
  }
  EXPECT_EQ(log.find("nothing opens"), std::string::npos) << log;
}

TEST_F(LobbyTour, AShownButtonThatOpensNothingFailsTheTour) {
  // An empty function as the Mail feature leaves the button with nothing to open.
  lobby::LobbyFeatures::Set(lobby::kFEATURE::Mail, [] {});
  const std::string log = Tour(app::DemoDriver::Result::Failed);
  EXPECT_NE(log.find("buttons that open nothing: the Mail button"), std::string::npos) << log;
}

}  // namespace
