// A content folder built by the tool and read back through the game's resource access in
// bundle mode: a table, a story file, an atlas sprite, a picture and a sound.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "../support/BundledContent.h"
#include "../support/TempDir.h"
#include "content/TableManager.h"
#include "platform/Resources.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/ui/Atlas.h"
#include "story/SoundManager.h"

namespace {

namespace fs = std::filesystem;

using test_support::WriteText;

// Creates the parent folders first, because IMG_SavePNG does not make them. SDL_FillRect takes a
// pixel already packed for the surface, so the byte order of RGBA32 counts: on a little-endian
// machine red is the lowest byte and alpha the highest, which makes 0xff0000ff opaque red and
// 0xff00ffff opaque yellow.
void WritePng(const fs::path& path, uint32_t rgba) {
  fs::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, rgba);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

TEST(ContentRoundTrip, BuiltBundlesReadBackThroughResourceAccess) {
  test_support::BundledContent content("roundtrip");
  fs::path src = content.Dir() / "src";
  WriteText(src / "scripts/Scripts/ITEM.json",
            R"([{"ITEM_CODE": 5001, "TYPE": 0, "DUPLICATE": true},
            {"ITEM_CODE": 2000, "TYPE": 1, "GIFT_ITEM": {"STORY_INDEX": 3, "TARGET": 101, "QTY": 1}}])");
  WriteText(src / "scripts/Scripts/VALUE.json", R"([{"INDEX": 60, "VALUE": 30}])");
  WriteText(src / "scripts/Scripts/Story/English/Prologue.json",
            R"([{"INDEX": 1, "TEXT": "Hello"}])");
  WritePng(src / "atlas/Atlas/Icons/ruby.png", 0xff0000ff);
  WritePng(src / "atlas/Atlas/Icons/star.png", 0xff00ffff);
  WritePng(src / "textures/Textures/BG/Hall.png", 0xff336699);
  // The bytes of a built-in sound serve as the content of Bell.wav, so the bundle holds a real WAV
  // without a binary in the test. The iterator-range string keeps zero bytes, which a C string
  // would cut at.
  auto wav = platform::Resources::Instance().ReadBuiltin("Sound/Effect/Touch_01.wav");
  ASSERT_TRUE(wav);
  WriteText(src / "sound/Sound/Effect/Bell.wav", std::string(wav->begin(), wav->end()));

  ASSERT_TRUE(content.Load(src));
  auto& resources = Tirvex::ResourceManager::Instance();
  // LoadUIAtlas below is given only "Icons"; the folder part of the entry name comes from this
  // setting, so it has to be made before the atlas is asked for.
  resources.SetBundleAtlasDirectory("Atlas");

  TableManager::Instance().LoadBundleResource();
  ASSERT_NE(TableManager::Instance().GetItemData(2000), nullptr);
  EXPECT_EQ(TableManager::Instance().GetItemData(2000)->GIFT_ITEM.TARGET, 101);
  EXPECT_EQ(TableManager::Instance().GetValue(60), 30);

  auto story = resources.LoadBundleJson(kBUNDLE_NAME::Scripts, "Scripts/Story/English/Prologue");
  ASSERT_TRUE(story);
  EXPECT_NE(story->find("Hello"), std::string::npos);

  auto atlas = resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, "Icons");
  ASSERT_TRUE(atlas);
  // The tool names a sprite after its picture: ruby.png in the Icons folder becomes "ruby" in the
  // atlas "Icons".
  EXPECT_NE(atlas->Find("ruby"), nullptr);
  EXPECT_NE(atlas->Find("star"), nullptr);

  auto picture = resources.LoadBundle<Tirvex::ResourceManager::ImagePtr>(kBUNDLE_NAME::Textures,
                                                                         "Textures/BG/Hall", ".png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 16);

  platform::RecordingAudio audio;
  auto& sound = Tirvex::SoundManager::Instance();
  sound.SetAudio(&audio);
  sound.SetEffectVolume(1);
  sound.PlayEffect(kBUNDLE_NAME::Sound, "Bell", 1);
  EXPECT_TRUE(audio.HasClip("Sound/Effect/Bell.wav"));
  // The sound manager outlives this test while `audio` is a local, so the pointer is taken back
  // before it dangles.
  sound.SetAudio(nullptr);
}

}  // namespace
