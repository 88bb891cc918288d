// Picture names taken from bundles, the slanted sprite, the one-shot bundle initializers and
// the currency bar with its floating change indicators, on the headless host.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "content/Constants.h"
#include "content/Enums.h"
#include "delivery/BundleSpriteInitializer.h"
#include "delivery/BundleTextureInitializer.h"
#include "delivery/DeliveryScreens.h"
#include "delivery/SpriteManager.h"
#include "delivery/UICustomSprite.h"
#include "frame/Engine.h"
#include "frame/FrameScreens.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIPopup.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "story/StoryScreens.h"
#include "story/UIAsset.h"
#include "story/UIAssetDirection.h"

namespace {

using Tirvex::GameManager;
using Tirvex::PoolManager;
using Tirvex::SpriteManager;
using Tirvex::UIAsset;
using Tirvex::UIAssetDirection;

// Each pair is built by calling the naming function, then compared as text, so a failure prints
// both strings. The rows also pin the fallbacks: a French thumbnail, a Japanese lobby banner and a
// simplified Chinese logo land in the English folder, while Russian thumbnails, Korean banners and
// German logos keep their own.
TEST(SpriteNames, RulesGiveTheGameNames) {
  struct Case {
    std::string got, want;
  };
  const std::vector<Case> cases = {
      {SpriteManager::AtlasName(SpriteManager::kATLAS::Item), "Item"},
      {SpriteManager::AtlasName(SpriteManager::kATLAS::DLC), "DLC"},
      {SpriteManager::AtlasAssetName(SpriteManager::kATLAS::DLC), "Atlas/DLC.asset"},
      {SpriteManager::ItemIconName(5001), "ITEM_5001"},
      {SpriteManager::DLCTabName(2, 103, true), "tab_2_103_on"},
      {SpriteManager::DLCTabName(2, 103, false), "tab_2_103_off"},
      {SpriteManager::DLCTypeName(4), "type_4"},
      {SpriteManager::DLCThumbnailPath(Language::Russian, 7), "DLC/Thumbnail/Russian/7.png"},
      {SpriteManager::DLCThumbnailPath(Language::French, 7), "DLC/Thumbnail/English/7.png"},
      {SpriteManager::DLCIllustThumbnailPath(3, true), "DLC/IllustThumbnail/3_on.png"},
      {SpriteManager::DLCIllustThumbnailPath(3, false), "DLC/IllustThumbnail/3_off.png"},
      {SpriteManager::DLCIllustPath(12), "DLC/Illust/12.png"},
      {SpriteManager::LobbyBannerPath(Language::Korean, "event1"),
       "Textures/Lobby/Banner/Korean/event1.png"},
      {SpriteManager::LobbyBannerPath(Language::Japanese, "event1"),
       "Textures/Lobby/Banner/English/event1.png"},
      {SpriteManager::TitleLogoPath(Language::German), "Texture/German"},
      {SpriteManager::TitleLogoPath(Language::ChineseSimplified), "Texture/English"},
      {SpriteManager::ButtonName(true), "BTN_2_1"},
      {SpriteManager::ButtonName(false), "BTN_2_2"},
      {SpriteManager::OfferwallCharacterName(2), "freecharging_cha_2"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// The logo and the thumbnails choose their folder by separate rules, so a language can have one
// and not the other. French has its own logo but takes the English thumbnails, Korean has its own
// of both, and Italian and Unknown fall back to English for both.
TEST(SpriteNames, LanguageFoldersDifferForLogoAndThumbnails) {
  struct Case {
    Language language;
    const char* logo;
    const char* thumbnail;
  };
  const Case cases[] = {
      {Language::English, "English", "English"},
      {Language::French, "French", "English"},
      {Language::German, "German", "English"},
      {Language::Italian, "English", "English"},
      {Language::Japanese, "Japanese", "English"},
      {Language::Korean, "Korean", "Korean"},
      {Language::Portuguese, "Portuguese", "Portuguese"},
      {Language::Russian, "Russian", "Russian"},
      {Language::Spanish, "Spanish", "Spanish"},
      {Language::ChineseTraditional, "English", "English"},
      {Language::Unknown, "English", "English"},
  };
  for (const Case& c : cases) {
    // The streamed number tells which language failed, since all rows are checked by the same
    // statement.
    EXPECT_EQ(SpriteManager::TitleLogoFolder(c.language), c.logo) << static_cast<int>(c.language);
    EXPECT_EQ(SpriteManager::DLCThumbnailFolder(c.language), c.thumbnail)
        << static_cast<int>(c.language);
  }
}

// A limit of 0 means no limit. Otherwise the longer side is brought down to the limit and the
// other side by the same factor: 120 by 80 with limit 60 is scaled by 60 / 120 = 0.5 and becomes
// 60 by 40.
TEST(SpriteNames, IconFitsItsBoxOnlyWhenAsked) {
  struct Case {
    float w, h, max, wantW, wantH;
  };
  const Case cases[] = {
      {120, 80, 0, 120, 80},  // natural size kept
      {120, 80, 60, 60, 40},  // shrunk, proportions kept
      {80, 120, 60, 40, 60},  // tall picture: height decides
      {30, 20, 60, 30, 20},   // never grown
      {60, 60, 60, 60, 60},
  };
  for (const Case& c : cases) {
    float w = c.w, h = c.h;
    // FitSize writes its result into the two arguments, hence the copies taken from the constant
    // case.
    SpriteManager::FitSize(w, h, c.max);
    EXPECT_FLOAT_EQ(w, c.wantW);
    EXPECT_FLOAT_EQ(h, c.wantH);
  }
}

// The corners run from the lower left up and round to the lower right, so index 3 is the lower
// right one. It rises by 1.5% of the height: 50 * 0.015 = 0.75 moves y from -20 to -19.25. Its
// texture coordinate moves by the same share, 0.4 * 0.015 = 0.006, from 0.2 to 0.206, which keeps
// picture and shape in step.
TEST(SpriteCustom, OnlyTheFourthCornerRises) {
  std::array<ui::Vertex, 4> v{{{{-50, -20}, {0.1f, 0.2f}, {}},
                               {{-50, 30}, {0.1f, 0.6f}, {}},
                               {{50, 30}, {0.9f, 0.6f}, {}},
                               {{50, -20}, {0.9f, 0.2f}, {}}}};
  Tirvex::UICustomSprite::Slant(v);
  EXPECT_FLOAT_EQ(v[3].position.y, -20 + (20 + 30) * 0.015f);
  EXPECT_FLOAT_EQ(v[3].uv.y, 0.2f + 0.4f * 0.015f);
  EXPECT_FLOAT_EQ(v[3].position.x, 50);
  EXPECT_FLOAT_EQ(v[2].position.y, 30);
  EXPECT_FLOAT_EQ(v[0].uv.y, 0.2f);
}

// An application that overrides nothing, so the host can be started while the tests build the
// scene themselves.
class Idle : public platform::Application {};

// Gives a test a started host whose scene it fills itself. Teardown destroys the nodes and flushes
// them while the host is still set, so components can reach it as they go. Only then is the
// pointer cleared, before host_ dies with the fixture.
class SpriteScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Tirvex::SetHost(&host_);
    host_.Start(app_);
  }
  void TearDown() override {
    host_.Scene().Root().DestroyChildren();
    host_.Scene().FlushDestroyed();
    Tirvex::SetHost(nullptr);
  }
  ui::Node* NewNode(const char* name) { return host_.Scene().Root().AddChild(name); }

  platform::HeadlessHost host_;
  Idle app_;
};

// The sprite already names the Item atlas, so asking for Item must leave the load counter alone,
// and asking for DLC must raise it by one. The counter is compared as an absolute value, so it has
// to stand at 0 when the test begins.
TEST_F(SpriteScene, UpdateAtlasSkipsAnAtlasAlreadyShown) {
  auto* sprite = NewNode("Icon")->AddComponent<ui::Sprite>();
  sprite->SetAtlas("Item");
  SpriteManager& sprites = SpriteManager::Instance();
  sprites.UpdateAtlas(sprite, SpriteManager::kATLAS::Item);
  EXPECT_EQ(sprites.AtlasLoads(), 0);
  sprites.UpdateAtlas(sprite, SpriteManager::kATLAS::DLC);
  EXPECT_EQ(sprites.AtlasLoads(), 1);
}

TEST_F(SpriteScene, InitializersRunOnceAndKeepTheLayoutWithoutBundles) {
  ui::Node* node = NewNode("Picture");
  auto* sprite = node->AddComponent<ui::Sprite>();
  sprite->Set("Common", "panel");
  auto* texture = node->AddComponent<ui::Texture>();
  auto* si = node->AddComponent<Tirvex::BundleSpriteInitializer>();
  si->m_sSpriteName = "icon_ruby";
  auto* ti = node->AddComponent<Tirvex::BundleTextureInitializer>();
  ti->m_sTexturePath = "Lobby/";
  ti->m_sTextureName = "Room";
  // The entry path is the path field, the name and ".png" joined as they are; the slash comes from
  // the path field.
  EXPECT_EQ(ti->EntryPath(), "Lobby/Room.png");
  // The initializers do their work while the host steps. With no bundle to read from, the sprite
  // keeps its atlas and takes the new name, and the texture stays without an image, yet both count
  // as done.
  host_.Step(2);
  EXPECT_TRUE(si->Done());
  EXPECT_TRUE(ti->Done());
  // The test never sets this field: the initializer finds the sprite on its own node.
  EXPECT_EQ(si->m_Sprite, sprite);
  EXPECT_EQ(sprite->AtlasName(), "Common");
  EXPECT_EQ(sprite->SpriteName(), "icon_ruby");
  EXPECT_EQ(texture->GetImage(), nullptr);
}

// Adds the currency bar to the scene, pushed but not yet shown. The screen classes are registered
// before the push that creates the bar from its prefab name.
class AssetBar : public SpriteScene {
 protected:
  void SetUp() override {
    SpriteScene::SetUp();
    Tirvex::RegisterFrameScreens();
    RegisterDeliveryScreens();
    story::RegisterAssetBarClasses();
    GameManager::Instance().Initialization();
    // The player captures this fixture, so TearDown has to take it away again before the fixture
    // is gone.
    Tirvex::FrameSounds::SetPlayer([this](int effect) { sounds_.push_back(effect); });
    // The game data lives in a singleton that outlasts a test. Clearing it here and in TearDown
    // makes the counts start from nothing.
    DataManager::Instance().m_GameData = GAME_DATA{};
    GameManager::Instance().Push<UIAsset>(Constants::kPREFAB_UI_ASSET);
    bar_ = GameManager::Instance().GetObject<UIAsset>();
    ASSERT_NE(bar_, nullptr);
  }
  void TearDown() override {
    Tirvex::FrameSounds::SetPlayer({});
    DataManager::Instance().m_GameData = GAME_DATA{};
    SpriteScene::TearDown();
  }
  // Collects the change indicators now under the bar. One that has gone back to the pool is no
  // longer found here.
  std::vector<UIAssetDirection*> Directions() {
    std::vector<UIAssetDirection*> out;
    bar_->GetNode()->GetComponentsInChildren(out);
    return out;
  }

  // Belongs to the scene, not to the fixture, and is not valid after the scene is torn down.
  UIAsset* bar_ = nullptr;
  std::vector<int> sounds_;
};

TEST_F(AssetBar, StartsHiddenAtTheTop) {
  EXPECT_FALSE(bar_->IsActive());
  EXPECT_FALSE(bar_->TopCheckable);
  ui::Node* bar = bar_->GetNode()->Find("Bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->size.y, 90);
  // The position is the centre of the bar, so its top edge at 640 with a height of 90 puts the
  // centre at 595.
  EXPECT_FLOAT_EQ(bar->position.y + bar->size.y / 2, 640);
}

// The first show takes the counts as its starting point, so items gained before it are not
// reported as a change.
TEST_F(AssetBar, ShowingFillsTheCountsWithoutIndicators) {
  DataManager& data = DataManager::Instance();
  data.AddItem(UIAsset::kITEM_RUBY, 120);
  data.AddItem(UIAsset::kITEM_TICKET, 3);
  data.AddItem(UIAsset::kITEM_HINT, 7);
  GameManager::Instance().Show<UIAsset>();
  EXPECT_TRUE(bar_->IsActive());
  EXPECT_TRUE(bar_->m_IsInit);
  EXPECT_EQ(bar_->m_LabelRuby->Text(), "120");
  EXPECT_EQ(bar_->m_LabelTicket->Text(), "3");
  EXPECT_EQ(bar_->m_LabelHint->Text(), "7");
  EXPECT_TRUE(Directions().empty());
}

// The second notification matters: by then the label already held 5, and the step to 10 still must
// not float anything while the bar has not been shown.
TEST_F(AssetBar, ChangeBeforeFirstShowHasNoIndicator) {
  DataManager::Instance().AddItem(UIAsset::kITEM_RUBY, 5);
  GameManager::Instance().Notify<UIAsset>(UIAsset::UpdateRuby);
  EXPECT_EQ(bar_->m_LabelRuby->Text(), "5");
  DataManager::Instance().AddItem(UIAsset::kITEM_RUBY, 5);
  GameManager::Instance().Notify<UIAsset>(UIAsset::UpdateRuby);
  EXPECT_EQ(bar_->m_LabelRuby->Text(), "10");
  EXPECT_TRUE(Directions().empty());
}

TEST_F(AssetBar, ChangesAfterShowFloatTheDifferenceAndReturnToThePool) {
  DataManager& data = DataManager::Instance();
  data.AddItem(UIAsset::kITEM_HINT, 10);
  GameManager::Instance().Show<UIAsset>();
  data.AddItem(UIAsset::kITEM_HINT, -3);
  GameManager::Instance().Notify<UIAsset>(UIAsset::UpdateHint);
  EXPECT_EQ(bar_->m_LabelHint->Text(), "7");
  std::vector<UIAssetDirection*> shown = Directions();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0]->IsPlaying());
  EXPECT_EQ(shown[0]->m_LabelValue->Text(), "-3");
  // An unchanged count floats nothing more.
  GameManager::Instance().Notify<UIAsset>(UIAsset::UpdateHint);
  EXPECT_EQ(Directions().size(), 1u);

  // The duration is in seconds and the host steps 60 frames a second; five more frames leave room
  // for the end of the animation.
  host_.Step(static_cast<int>(UIAssetDirection::kDURATION * 60) + 5);
  // The pointer can still be read because the finished indicator is kept in the pool, not
  // destroyed.
  EXPECT_FALSE(shown[0]->IsPlaying());
  EXPECT_TRUE(Directions().empty());
  EXPECT_EQ(PoolManager::Instance().IdleCount<UIAssetDirection>(), 1u);
  EXPECT_EQ(UIAssetDirection::DifferenceText(25), "+25");
}

// ActiveInHierarchy also depends on the parents, and the bar starts hidden, so it has to be shown
// before the exit button can count as active.
TEST_F(AssetBar, ExitButtonShowsAndHides) {
  GameManager::Instance().Show<UIAsset>();
  GameManager::Instance().Notify<UIAsset>(UIAsset::HideExit);
  EXPECT_FALSE(bar_->m_ObjExit->ActiveInHierarchy());
  GameManager::Instance().Notify<UIAsset>(UIAsset::ShowExit);
  EXPECT_TRUE(bar_->m_ObjExit->ActiveInHierarchy());
}

TEST_F(AssetBar, DepthFollowsTheScreenItServes) {
  GameManager::Instance().Show<UIAsset>();
  GameManager::Instance().Push<UIPopup>(Constants::kPREFAB_UI_POPUP);
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  ASSERT_NE(popup, nullptr);
  popup->Show();
  // The bar is shown as well, yet the popup must be the top layer, because both depths below are
  // measured from it: one above it after RestoreDepth, level with it after ApplyDepthForShop.
  ASSERT_EQ(GameManager::Instance().GetTopLayer(), popup);
  GameManager::Instance().Notify<UIAsset>(UIAsset::RestoreDepth);
  EXPECT_EQ(bar_->Depth, popup->Depth + 1);
  GameManager::Instance().Notify<UIAsset>(UIAsset::ApplyDepthForShop);
  EXPECT_EQ(bar_->Depth, popup->Depth);
}

}  // namespace
