// The promotion banner in the lobby with the sample server configuration and the reference
// backend: its pictures arrive (downloaded once, then from the cache), it turns every five
// seconds, it stands only in the lobby scene, and a touch reports it and opens its page; a
// banner whose picture cannot be had is passed over, and an empty list shows nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "LobbySession.h"
#include "platform/Resources.h"
#include "platform/sandbox/RecordingDevice.h"
#include "server/DataManager.h"
#include "server/NoticeCache.h"
#include "server/UICustomBanner.h"

namespace lobby_test {
namespace {

namespace fs = std::filesystem;
using kSCENE = UILobby::kSCENE_TYPE;

UICustomBanner* Banner() {
  return Tirvex::GameManager::Instance().GetObject<UICustomBanner>();
}

class CustomBanner : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    platform::Device::SetInstance(&device_);
  }
  void TearDown() override {
    platform::Device::SetInstance(nullptr);
    lobby::LobbyFeatures::Clear();
    LobbyFixture::TearDown();
  }
  // The sample server configuration with its banners replaced.
  void UseBanners(const Json& banners) {
    auto text = platform::ReadTextFile(
        platform::Resources::Instance().LocateBuiltin("backend/server-config.json"));
    ASSERT_TRUE(text);
    Json config = Json::parse(*text);
    config["CUSTOM_BANNER"] = banners;
    const auto path = work_ / "server-config.json";
    std::ofstream(path) << config.dump();
    UseBackend(path.string());
  }
  std::set<std::string> SeenFor(Session& s, double seconds) {
    std::set<std::string> seen;
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; i += 10) {
      s.Settle(10);
      if (Banner() && Banner()->Shown()) seen.insert(Banner()->Shown()->PROJECT_NAME);
    }
    return seen;
  }

  platform::RecordingDevice device_;
};

TEST_F(CustomBanner, TurnsInTheLobbySceneOnlyAndATouchOpensItsPage) {
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}});
  ASSERT_TRUE(s);
  ASSERT_EQ(DataManager::Instance().m_ServerData.CUSTOM_BANNER.size(), 2u);
  ASSERT_TRUE(s->StepUntil([] { return Banner() && Banner()->Shown(); }, 20)) << "no picture";
  EXPECT_TRUE(Banner()->IsActive());
  for (const auto& banner : DataManager::Instance().m_ServerData.CUSTOM_BANNER)
    EXPECT_TRUE(fs::exists(NoticeCache::PicturePath(banner.IMAGE_PATH))) << banner.IMAGE_PATH;
  // Five seconds a banner: over twelve seconds both are seen.
  const std::string first = Banner()->Shown()->PROJECT_NAME;
  s->Settle(static_cast<int>(UICustomBanner::kROTATION_SECONDS * 60) + 10);
  EXPECT_NE(Banner()->Shown()->PROJECT_NAME, first);
  EXPECT_EQ(SeenFor(*s, 12), (std::set<std::string>{"Ombrelune", "BellTower"}));

  // The map hides it and stops it; the lobby brings it back.
  s->Tap(Part("Bottom/Right"));
  s->Settle(60);
  ASSERT_EQ(Lobby()->SceneType(), kSCENE::Map);
  EXPECT_FALSE(Banner()->IsActive());
  EXPECT_FALSE(Banner()->m_Coroutine);
  s->Tap(Part("Bottom/Left"));
  s->Settle(60);
  ASSERT_EQ(Lobby()->SceneType(), kSCENE::Lobby);
  EXPECT_TRUE(Banner()->IsActive());

  // A touch: the analytics event, then the page in the browser.
  const CustomBannerData shown = *Banner()->Shown();
  s->Tap(Banner()->GetNode()->Find("Banner"));
  s->Settle(5);
  ASSERT_FALSE(device_.openedAddresses.empty());
  EXPECT_EQ(device_.openedAddresses.back(), shown.URL);
  auto log = platform::ReadTextFile(platform::Resources::Instance().DataDir() / "analytics.jsonl");
  ASSERT_TRUE(log);
  EXPECT_NE(log->find("CROSS_PROMOTION_" + shown.PROJECT_NAME + "_US"), std::string::npos);
}

TEST_F(CustomBanner, AMissingPictureIsPassedOverAndALinkThatIsNoPageIsNotOpened) {
  ASSERT_NO_FATAL_FAILURE(UseBanners(Json{
      {"English",
       {{"Gone_1", {{"URL", "https://example.invalid/gone"}, {"IMAGE_PATH", "Texture/None.png"}}},
        {"Local_1",
         {{"URL", "file:///etc/passwd"},
          {"IMAGE_PATH", "Texture/Promo_BellTower_English.png"}}}}}}));
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}});
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->StepUntil([] { return Banner() && Banner()->m_IsLoad; }, 20));
  EXPECT_EQ(SeenFor(*s, 12), (std::set<std::string>{"Local"}));
  s->Tap(Banner()->GetNode()->Find("Banner"));
  s->Settle(5);
  EXPECT_TRUE(device_.openedAddresses.empty());
}

TEST_F(CustomBanner, WithoutBannersNothingShows) {
  ASSERT_NO_FATAL_FAILURE(UseBanners(Json::object()));
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}});
  ASSERT_TRUE(s);
  ASSERT_NE(Banner(), nullptr);
  EXPECT_TRUE(Banner()->m_IsLoad);
  EXPECT_TRUE(SeenFor(*s, 6).empty());
  EXPECT_FALSE(Banner()->GetNode()->Find("Banner")->ActiveSelf());
}

}  // namespace
}  // namespace lobby_test
