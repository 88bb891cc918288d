// The sample content the build makes: every bundle of the built set checks against the
// manifest, the bundles hold the generated pictures and sounds under the names the game asks
// for (music as Ogg Vorbis that the audio layer plays), and with no content server the game's
// own default address is that set.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "content/AssetBundleConstants.h"
#include "delivery/ContentAddress.h"
#include "lib/LocalContent.h"
#include "platform/Audio.h"
#include "platform/Json.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleManifest.h"

namespace {

namespace fs = std::filesystem;
using platform::BundleArchive;

const fs::path kBuilt =
    fs::path(OMBRELUNE_BUILT_CONTENT_DIR) / "AOS" / std::to_string(OMBRELUNE_CONTENT_VERSION);
const std::string kPrefix(BundleArchive::kDefaultTargetDirectory);

platform::Json ReadJson(const fs::path& path) {
  std::ifstream in(path);
  return platform::Json::parse(in);
}

// The built bundles, opened and checked against the manifest's hashes.
std::map<std::string, std::shared_ptr<BundleArchive>> OpenBuiltSet() {
  std::map<std::string, std::shared_ptr<BundleArchive>> out;
  platform::Json list = ReadJson(kBuilt / "BundleData.json");
  std::string error;
  auto manifestBundle =
      BundleArchive::Open(kBuilt / list["MANIFEST_NAME"].get<std::string>(), error);
  EXPECT_TRUE(manifestBundle) << error;
  if (!manifestBundle) return out;
  auto manifest = platform::BundleManifest::FromArchive(*manifestBundle, error);
  EXPECT_TRUE(manifest) << error;
  if (!manifest) return out;
  for (const auto& bundle : manifest->Bundles()) {
    BundleArchive::OpenError why{};
    auto opened = BundleArchive::OpenChecked(kBuilt / bundle.name,
                                             *platform::Md5::FromHex(bundle.hash), 0, why, error);
    EXPECT_TRUE(opened) << bundle.name << ": " << error;
    EXPECT_EQ(list["BUNDLE_SIZE"][bundle.name].get<double>(),
              static_cast<double>(fs::file_size(kBuilt / bundle.name)))
        << bundle.name;
    if (opened) out[bundle.name] = opened;
  }
  return out;
}

// Every text value of `key` anywhere in the content's JSON files.
std::set<std::string> ValuesOf(const std::string& key) {
  std::set<std::string> out;
  std::function<void(const platform::Json&)> walk = [&](const platform::Json& j) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == key && it.value().is_string()) out.insert(it.value().get<std::string>());
        walk(it.value());
      }
    } else if (j.is_array()) {
      for (const auto& e : j) walk(e);
    }
  };
  for (auto& entry : fs::recursive_directory_iterator(fs::path(OMBRELUNE_SOURCE_DIR) / "content")) {
    if (entry.path().extension() == ".json") walk(ReadJson(entry.path()));
  }
  out.erase("");
  out.erase("1");  // the stop mark, not a piece
  return out;
}

TEST(ContentBuild, TheBuiltSetChecksAndHoldsThePicturesAndSoundsTheContentNames) {
  auto bundles = OpenBuiltSet();
  ASSERT_EQ(bundles.size(), 7u);
  // Every bundle has something in it: the generated art is in, not only the scripts.
  for (auto& [name, bundle] : bundles) EXPECT_FALSE(bundle->EntryNames().empty()) << name;
  EXPECT_TRUE(bundles["atlas"]->Has(kPrefix + "Atlas/Cha_101.prefab"));
  EXPECT_TRUE(bundles["atlas"]->Has(kPrefix + "Atlas/Cha_101.png"));
  EXPECT_TRUE(bundles["textures"]->Has(kPrefix + "Textures/BG/BG_Gate_Night.png"));
  EXPECT_TRUE(bundles["scripts"]->Has(kPrefix + "Scripts/DIRECTION_SEQ.json"));

  // Music under the name the game asks the sound bundle for, effects as WAVE.
  std::set<std::string> music = ValuesOf("BGM");
  ASSERT_FALSE(music.empty());
  for (const std::string& key : music)
    EXPECT_TRUE(bundles["sound"]->Has(kPrefix + "Sound/BGM/" + key + ".ogg")) << key;
  for (const std::string& key : ValuesOf("SOUND"))
    EXPECT_TRUE(bundles["sound"]->Has(kPrefix + "Sound/Effect/" + key + ".wav")) << key;
  for (const std::string& entry : bundles["sound"]->EntryNames())
    EXPECT_EQ(entry.find("Sound/BGM/") != std::string::npos && !entry.ends_with(".ogg"), false)
        << entry << ": music that is not Ogg Vorbis";
}

TEST(ContentBuild, BundledMusicIsOggVorbisThatTheAudioLayerPlays) {
  auto bundles = OpenBuiltSet();
  ASSERT_TRUE(bundles.count("sound"));
  auto bytes = bundles["sound"]->Read(kPrefix + "Sound/BGM/BGM_Tender.ogg");
  ASSERT_TRUE(bytes);
  ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
  auto audio = platform::CreateSdlAudio();
  ASSERT_TRUE(audio->LoadClip("BGM_Tender", *bytes));
  audio->PlayMusic("BGM_Tender", true, 0.5f);
  EXPECT_TRUE(audio->IsMusicPlaying());
  // The mixer (now open) reads it as Vorbis of the loop's length, 10 to 25 seconds.
  Mix_Music* music =
      Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG);
  EXPECT_GE(Mix_MusicDuration(music), 10.0);
  EXPECT_LE(Mix_MusicDuration(music), 25.5);
  Mix_FreeMusic(music);
  audio->StopMusic(0);
  EXPECT_FALSE(audio->IsMusicPlaying());
}

TEST(ContentBuild, WithNoContentServerTheDefaultAddressIsTheBuiltSet) {
  fs::path data =
      fs::temp_directory_path() / ("ombrelune-content-address-" + std::to_string(::getpid()));
  fs::remove_all(data);
  platform::Resources::Instance().SetDataDir(data);
  platform::Settings::Instance().Set("content.baseUrl", "");
  // No server and no local source: an error to show, at once.
  Tirvex::ContentAddress::SetLocalContent({});
  Tirvex::ContentAddress address;
  address.Begin(OMBRELUNE_CONTENT_VERSION);
  ASSERT_TRUE(address.Ready());
  EXPECT_EQ(address.Error(), "no content server is set (content.baseUrl)");

  Tirvex::ContentAddress::SetLocalContent(content::LocalContent::Find);
  address.Begin(OMBRELUNE_CONTENT_VERSION);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!address.Ready() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(address.Ready());
  EXPECT_EQ(address.Error(), "");
  EXPECT_EQ(address.BaseUrl(),
            "file://" + fs::absolute(OMBRELUNE_BUILT_CONTENT_DIR).string() + "/");
  // Nothing was built into the data folder.
  EXPECT_FALSE(fs::exists(data / "content"));

  // A configured server wins, with the trailing slash the manager expects.
  platform::Settings::Instance().Set("content.baseUrl", "http://127.0.0.1:9/cdn");
  address.Begin(OMBRELUNE_CONTENT_VERSION);
  ASSERT_TRUE(address.Ready());
  EXPECT_EQ(address.BaseUrl(), "http://127.0.0.1:9/cdn/");
  platform::Settings::Instance().Set("content.baseUrl", "");
  Tirvex::ContentAddress::SetLocalContent({});
  fs::remove_all(data);
}

}  // namespace
