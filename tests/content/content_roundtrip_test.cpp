// A content folder built by the tool and read back through the game's resource access in
// bundle mode: a table, a story file, an atlas sprite, a picture and a sound.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "content/ContentBuilder.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "delivery/BundleManager.h"
#include "frame/Engine.h"
#include "platform/Resources.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/ui/Atlas.h"
#include "story/SoundManager.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void WritePng(const fs::path& path, uint32_t rgba) {
  fs::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, rgba);
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

class Idle : public platform::Application {};

TEST(ContentRoundTrip, BuiltBundlesReadBackThroughResourceAccess) {
  fs::path dir = fs::temp_directory_path() / ("ombrelune-roundtrip-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::path src = dir / "src";
  Write(src / "scripts/Scripts/ITEM.json",
        R"([{"ITEM_CODE": 5001, "TYPE": 0, "DUPLICATE": true},
            {"ITEM_CODE": 2000, "TYPE": 1, "GIFT_ITEM": {"STORY_INDEX": 3, "TARGET": 101, "QTY": 1}}])");
  Write(src / "scripts/Scripts/VALUE.json", R"([{"INDEX": 60, "VALUE": 30}])");
  Write(src / "scripts/Scripts/Story/English/Prologue.json", R"([{"INDEX": 1, "TEXT": "Hello"}])");
  WritePng(src / "atlas/Atlas/Icons/ruby.png", 0xff0000ff);
  WritePng(src / "atlas/Atlas/Icons/star.png", 0xff00ffff);
  WritePng(src / "textures/Textures/BG/Hall.png", 0xff336699);
  auto wav = platform::Resources::Instance().ReadBuiltin("Sound/Effect/Touch_01.wav");
  ASSERT_TRUE(wav);
  Write(src / "sound/Sound/Effect/Bell.wav", std::string(wav->begin(), wav->end()));

  content::BuildOptions options;
  options.source = src;
  options.output = dir / "out";
  content::BuildResult built = content::ContentBuilder::Build(options);
  ASSERT_TRUE(built.ok) << (built.errors.empty() ? "" : built.errors[0]);

  platform::HeadlessHost host;
  Idle app;
  Tirvex::SetHost(&host);
  host.Start(app);
  std::string error;
  ASSERT_TRUE(Tirvex::BundleManager::Instance().LoadContentFolder(built.folder, error)) << error;
  auto& resources = Tirvex::ResourceManager::Instance();
  // As start-up switches it.
  resources.SetResourceLoadType(true);
  resources.SetBundleTargetDirectory(options.targetDirectory);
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
  sound.SetAudio(nullptr);

  host.Scene().Root().DestroyChildren();
  host.Scene().FlushDestroyed();
  Tirvex::SetHost(nullptr);
  fs::remove_all(dir);
}

}  // namespace
