// The lobby strip's rules as numbers: where a drag and a release leave the strip, how it eases,
// and which banner follows which.
#include <gtest/gtest.h>

#include "lobby/LobbyStrip.h"

namespace {

using lobby::kSCENE_TYPE;
using lobby::LobbyStrip;

TEST(LobbyStrip, ReleaseSettlesByPosition) {
  const struct {
    float x;
    kSCENE_TYPE scene;
  } cases[] = {{180, kSCENE_TYPE::Lobby}, {181, kSCENE_TYPE::Wardrobe}, {-360, kSCENE_TYPE::Lobby},
               {-361, kSCENE_TYPE::Map},  {377, kSCENE_TYPE::Wardrobe}, {-722, kSCENE_TYPE::Map},
               {0, kSCENE_TYPE::Lobby}};
  for (const auto& c : cases) EXPECT_EQ(LobbyStrip::SceneOnRelease(c.x), c.scene) << c.x;
}

TEST(LobbyStrip, ADragSwitchesAtItsThresholds) {
  const struct {
    kSCENE_TYPE from;
    float x;
    kSCENE_TYPE to;
  } cases[] = {
      {kSCENE_TYPE::Lobby, 150, kSCENE_TYPE::None},
      {kSCENE_TYPE::Lobby, 151, kSCENE_TYPE::Wardrobe},
      {kSCENE_TYPE::Lobby, -150, kSCENE_TYPE::None},
      {kSCENE_TYPE::Lobby, -151, kSCENE_TYPE::Map},
      {kSCENE_TYPE::Wardrobe, 180, kSCENE_TYPE::None},
      {kSCENE_TYPE::Wardrobe, 179, kSCENE_TYPE::Lobby},
      {kSCENE_TYPE::Map, -570, kSCENE_TYPE::None},
      {kSCENE_TYPE::Map, -569, kSCENE_TYPE::Lobby},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LobbyStrip::SwitchWhileDragging(c.from, c.x), c.to)
        << static_cast<int>(c.from) << " at " << c.x;
  // The drag follows the pointer, within the strip, and ignores a pointer that did not move.
  EXPECT_EQ(LobbyStrip::Drag(0, 100, 60), -40);
  EXPECT_EQ(LobbyStrip::Drag(-700, 100, 0), LobbyStrip::kMIN_ROOT_POS_X);
  EXPECT_EQ(LobbyStrip::Drag(370, 0, 100), LobbyStrip::kMAX_ROOT_POS_X);
  EXPECT_EQ(LobbyStrip::Drag(12, 50, 50), 12);
}

TEST(LobbyStrip, EasesByATenthAndArrives) {
  EXPECT_FLOAT_EQ(LobbyStrip::EaseStep(0, -722), -72.2f);
  EXPECT_FLOAT_EQ(LobbyStrip::EaseStep(-715, -722), -722);
  float x = 377;
  int frames = 0;
  while (x != 0 && frames < 1000) {
    x = LobbyStrip::EaseStep(x, 0);
    ++frames;
  }
  EXPECT_EQ(x, 0);
  EXPECT_LT(frames, 40) << "the strip arrives within a second or so";
}

TEST(LobbyBanner, FollowsByTypeAndSurvivesAnEmptyTable) {
  // Types 1, 2, 3 in table order: 1 -> position 1 (type 2) -> position 2 (type 3) -> 0 (type 1).
  int types[] = {1, 2, 3};
  int position = 0;
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    shown.push_back(types[position]);
    position = lobby::NextBannerPosition(types[position], 3);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(lobby::NextBannerPosition(1, 0), -1);
  EXPECT_EQ(lobby::NextBannerPosition(-4, 3), 2) << "a stray type still names a banner";
}

}  // namespace
