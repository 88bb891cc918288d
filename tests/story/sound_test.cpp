// The sound manager on the recording audio backend: caching, muted effects, fades, focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/AssetBundleConstants.h"
#include "content/ResourceManager.h"
#include "delivery/BundleManager.h"
#include "frame/Engine.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "platform/Resources.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/ui/Scene.h"
#include "story/SoundManager.h"

namespace {

using Tirvex::GameManager;
using Tirvex::SoundManager;

// Passes the host's focus changes on to GameManager, through which they reach the sound manager;
// without it host_.SetFocus would not pause the music.
class FocusForwarder : public platform::Application {
 public:
  void OnFocus(bool focused) override { GameManager::Instance().OnApplicationFocus(focused); }
};

std::vector<uint8_t> WavBytes() {
  // The length is given because the text holds zero bytes: without it the string would end after
  // five characters. 0x24 is 36, the RIFF size of a 44-byte file less its first 8 bytes; the part
  // of the header after "fmt " stays zero.
  std::string header("RIFF\x24\0\0\0WAVEfmt ", 16);
  header.resize(44, '\0');
  return {header.begin(), header.end()};
}

// Runs the shared sound manager against files made for the test. Each test starts with Theme and
// Night on disk, the recording backend attached and an empty event list; tests then compare the
// recorded events and volumes with what the calls should cause.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs out of each other's directories.
    dir_ = std::filesystem::temp_directory_path() /
           ("ombrelune-sound-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "Sound/BGM");
    std::filesystem::create_directories(dir_ / "Sound/Effect");
    WriteFile("Sound/BGM/Theme.ogg", std::string("OggS\0\2\0\0", 8));
    WriteFile("Sound/BGM/Night.ogg", std::string("OggS\0\2\0\0", 8));
    // The directory list belongs to the whole process, so it is kept here for TearDown to put back
    // before the test's directory is deleted.
    saved_ = platform::Resources::Instance().ResourceDirs();
    std::vector<std::filesystem::path> dirs{dir_};
    dirs.insert(dirs.end(), saved_.begin(), saved_.end());  // the generated interface sounds
    platform::Resources::Instance().SetResourceDirs(dirs);

    Tirvex::SetHost(&host_);
    host_.Start(app_);
    GameManager::Instance().Initialization();
    sound_ = &SoundManager::Instance();
    sound_->SetAudio(&audio_);
    sound_->Initialization();
    // Drops what the setup itself recorded, so that tests can compare whole event lists.
    audio_.ClearEvents();
  }
  void TearDown() override {
    SoundManager::Instance().DisposeObject();
    // The content managers are disposed only if they exist, since a test without bundles may never
    // have called for them.
    if (Tirvex::ResourceManager::Exists()) Tirvex::ResourceManager::Instance().DisposeObject();
    if (Tirvex::BundleManager::Exists()) Tirvex::BundleManager::Instance().DisposeObject();
    host_.Scene().Root().DestroyChildren();
    host_.Scene().FlushDestroyed();
    Tirvex::SetHost(nullptr);
    platform::Resources::Instance().SetResourceDirs(saved_);
    std::filesystem::remove_all(dir_);
  }
  void WriteFile(const std::string& rel, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(dir_ / rel, std::ios::binary) << bytes;
  }
  void WriteFile(const std::string& rel, const std::vector<uint8_t>& bytes) {
    WriteFile(rel, std::string(bytes.begin(), bytes.end()));
  }
  // Loads a content bundle holding `entries` (paths below the bundle target directory).
  static void LoadBundle(const std::string& name,
                         const std::map<std::string, std::vector<uint8_t>>& entries) {
    // Builds the archive in memory and registers it as already loaded, so no download is involved.
    // A failed assertion ends only this helper, not the calling test.
    platform::BundleArchiveWriter writer;
    std::string error;
    const std::string& target = Tirvex::AssetBundleConstants::Instance().BundleTargetDirectory;
    for (auto& [entry, bytes] : entries) ASSERT_TRUE(writer.Add(target + entry, bytes, error));
    auto archive = writer.Finish(error);
    ASSERT_TRUE(archive) << error;
    auto bundle = platform::BundleArchive::OpenMemory(std::move(*archive), name, error);
    ASSERT_TRUE(bundle) << error;
    Tirvex::BundleManager::Instance().AddLoadedBundle(name, bundle);
  }
  // Events without the per-frame volume steps of fades.
  std::vector<std::string> Events(bool withVolumes = false) const {
    // A fade adds a volume event frame after frame, which would make exact comparisons depend on
    // how many frames ran.
    std::vector<std::string> out;
    for (auto& e : audio_.Events())
      if (withVolumes || !e.starts_with("volume-music:")) out.push_back(e);
    return out;
  }

  std::filesystem::path dir_;
  std::vector<std::filesystem::path> saved_;
  platform::HeadlessHost host_;
  FocusForwarder app_;
  platform::RecordingAudio audio_;
  SoundManager* sound_ = nullptr;
};

TEST_F(Sound, MutedEffectsAreNeitherLoadedNorPlayedAndClipsAreCachedByKey) {
  sound_->SetEffectVolume(0);
  audio_.ClearEvents();
  sound_->PlayEffect(kSOUND_EFFECT::Touch_01);
  sound_->PlayEffect("Touch_02");
  EXPECT_TRUE(audio_.Events().empty());
  // Muting takes effect before the clip is looked up, so the key gets no cache entry, not even an
  // empty one.
  EXPECT_TRUE(sound_->m_DicOfEffect.empty());

  // Unmuted: the built-in interface effect is found with its extension and loaded once.
  sound_->SetEffectVolume(1);
  audio_.ClearEvents();
  sound_->PlayEffect(kSOUND_EFFECT::Touch_01);
  // The enum value and the text give the same key, hence one load for two plays.
  sound_->PlayEffect("Touch_01");
  EXPECT_EQ(Events(), (std::vector<std::string>{"load:Sound/Effect/Touch_01.wav",
                                                "effect:Sound/Effect/Touch_01.wav",
                                                "effect:Sound/Effect/Touch_01.wav"}));
  // The frame's popups play through the manager too.
  audio_.ClearEvents();
  // Touch_02 was already asked for above while muted, yet its load comes only now.
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  EXPECT_EQ(Events(), (std::vector<std::string>{"load:Sound/Effect/Touch_02.wav",
                                                "effect:Sound/Effect/Touch_02.wav"}));
  // An empty key plays nothing.
  audio_.ClearEvents();
  sound_->PlayEffect("");
  sound_->PlayBGM("");
  EXPECT_TRUE(audio_.Events().empty());
}

TEST_F(Sound, MusicFadesInLinearlyAndTheSameNameAgainRestartsWithANewFadeIn) {
  sound_->SetBGMVolume(0.8f);
  sound_->PlayBGM("Theme");
  EXPECT_EQ(Events(), (std::vector<std::string>{"load:Sound/BGM/Theme.ogg",
                                                "music:Sound/BGM/Theme.ogg:loop"}));
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0);
  host_.Step(15);  // a quarter of a second: half way
  // The tolerance is below the 0.8 / 30 = 0.027 that one frame adds, so a fade one frame early or
  // late would fail.
  EXPECT_NEAR(audio_.MusicVolume(), 0.4f, 0.02f);
  EXPECT_TRUE(sound_->IsFading());

  audio_.ClearEvents();
  sound_->PlayBGM("Theme");
  // Stopped, back at 0, played from the start; the cached clip is not loaded again.
  EXPECT_EQ(Events(true), (std::vector<std::string>{"stop-music", "volume-music:0.00",
                                                    "music:Sound/BGM/Theme.ogg:loop"}));
  host_.Step(15);
  EXPECT_NEAR(audio_.MusicVolume(), 0.4f, 0.02f);
  // With the 15 before them these frames run past the 30 of the fade, and the volume stops exactly
  // at its target.
  host_.Step(30);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.8f);
  EXPECT_FALSE(sound_->IsFading());

  // Another name replaces the music; a new fade stops the running one.
  sound_->PlayBGM("Night");
  host_.Step(6);
  sound_->PlayBGM("Theme");
  // Night's fade, if it were still running, would now be at 21 of 30 frames, or 0.56, and would
  // disturb the 0.4 expected of the new one.
  host_.Step(15);
  EXPECT_NEAR(audio_.MusicVolume(), 0.4f, 0.02f);
  EXPECT_EQ(sound_->CurrentBGM(), "Sound/BGM/Theme.ogg");
}

TEST_F(Sound, FadeOutEndsInAStopThatKeepsTheClipAndStopForgetsIt) {
  sound_->PlayBGM("Theme");
  host_.Step(40);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 1);
  audio_.ClearEvents();

  sound_->StopBGM(true);
  host_.Step(15);
  EXPECT_NEAR(audio_.MusicVolume(), 0.5f, 0.02f);
  EXPECT_TRUE(audio_.IsMusicPlaying());
  // No stop is recorded while the fade-out runs; it comes once the volume has reached 0.
  EXPECT_TRUE(Events().empty());
  host_.Step(15);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"stop-music"}));
  EXPECT_FALSE(sound_->IsBGMPlaying());
  EXPECT_EQ(sound_->CurrentBGM(), "Sound/BGM/Theme.ogg");

  // Music that was stopped does not come back with the focus.
  audio_.ClearEvents();
  host_.SetFocus(false);
  // Regaining focus acts only on music that losing it had paused, so here not even the effects are
  // stopped.
  host_.SetFocus(true);
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(audio_.IsMusicPlaying());

  // Stopping music that does not play does nothing; StopBGM() forgets the clip.
  sound_->StopBGM(true);
  EXPECT_FALSE(sound_->IsFading());
  sound_->PlayBGM("Theme");
  // Without the fade the stop is immediate, even at the start of a fade-in.
  sound_->StopBGM();
  EXPECT_FALSE(audio_.IsMusicPlaying());
  EXPECT_TRUE(sound_->CurrentBGM().empty());
}

TEST_F(Sound, AClipThatFailsToLoadIsCachedAsEmptyUntilClear) {
  WriteFile("Sound/Effect/Broken.wav", std::string("not a sound"));
  sound_->PlayEffect("Broken");
  // Broken exists but is no sound, and Missing has no file at all; both fail alike and leave no
  // load event.
  sound_->PlayBGM("Missing");
  EXPECT_TRUE(Events().empty());
  // The count is checked first because reading a missing key with [] would itself create an empty
  // entry.
  ASSERT_EQ(sound_->m_DicOfEffect.count("Broken"), 1u);
  EXPECT_EQ(sound_->m_DicOfEffect["Broken"], "");
  EXPECT_EQ(sound_->m_DicOfBGM["Missing"], "");
  EXPECT_FALSE(sound_->IsBGMPlaying());

  // Repaired on disk: still silent, the load is not tried again...
  WriteFile("Sound/Effect/Broken.wav", WavBytes());
  sound_->PlayEffect("Broken");
  EXPECT_TRUE(Events().empty());
  // ...until the restart empties the caches.
  sound_->Clear();
  audio_.ClearEvents();
  sound_->PlayEffect("Broken");
  EXPECT_EQ(Events(), (std::vector<std::string>{"load:Sound/Effect/Broken.wav",
                                                "effect:Sound/Effect/Broken.wav"}));
}

TEST_F(Sound, LosingFocusPausesTheMusicAndRegainingResumesIt) {
  sound_->SetBGMVolume(0.6f);
  sound_->PlayBGM("Theme");
  // These 40 frames outlast the 30-frame fade-in, so the volume rests at 0.6 when the focus goes.
  host_.Step(40);
  audio_.ClearEvents();

  host_.SetFocus(false);
  EXPECT_FALSE(audio_.IsMusicPlaying());
  EXPECT_TRUE(sound_->IsBGMPaused());
  EXPECT_EQ(Events(), (std::vector<std::string>{"pause-music"}));
  host_.Step(10);
  EXPECT_FALSE(audio_.IsMusicPlaying());

  audio_.ClearEvents();
  host_.SetFocus(true);
  // Effects are cut first, then the music goes on from its pause at the old volume, with no new
  // fade-in.
  EXPECT_EQ(Events(), (std::vector<std::string>{"stop-effects", "resume-music"}));
  EXPECT_TRUE(audio_.IsMusicPlaying());
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.6f);
  EXPECT_FALSE(sound_->IsBGMPaused());
}

TEST_F(Sound, EffectVolumeOtherThanOneBecomesTheChannelVolume) {
  sound_->SetEffectVolume(0.5f);
  sound_->PlayEffect(kSOUND_EFFECT::GetItem, 1);
  EXPECT_FLOAT_EQ(audio_.EffectVolume(), 0.5f);
  // The 1 passed before left the stored 0.5 in place; this 0.25 replaces it, and GetEffectVolume
  // shows that the change outlasts the call.
  sound_->PlayEffect(kSOUND_EFFECT::GetItem, 0.25f);
  EXPECT_FLOAT_EQ(sound_->GetEffectVolume(), 0.25f);
  EXPECT_FLOAT_EQ(audio_.EffectVolume(), 0.25f);
  auto events = audio_.Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "effect:Sound/Effect/GetItem.wav"), 2);
}

TEST_F(Sound, BundleClipsAndBuiltInClipsShareOneCacheByKey) {
  std::vector<uint8_t> ogg{'O', 'g', 'g', 'S', 0, 2, 0, 0};
  LoadBundle("sound", {{"Sound/BGM/Story.ogg", ogg},
                       {"Sound/BGM/Theme.ogg", ogg},
                       {"Sound/Effect/EnterEpisode.wav", WavBytes()}});
  auto& resources = Tirvex::ResourceManager::Instance();

  sound_->PlayBGM(kBUNDLE_NAME::Sound, "Story");
  sound_->PlayEffect(kBUNDLE_NAME::Sound, "EnterEpisode");
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"load:Sound/BGM/Story.ogg", "music:Sound/BGM/Story.ogg:loop",
                                      "load:Sound/Effect/EnterEpisode.wav",
                                      "effect:Sound/Effect/EnterEpisode.wav"}));
  // The same keys without a bundle play what was loaded, though no built-in file has them.
  audio_.ClearEvents();
  // The cache knows only the key, not the bundle, so nothing is loaded. Story is still playing and
  // therefore stops before it starts again.
  sound_->PlayBGM("Story");
  sound_->PlayEffect(kSOUND_EFFECT::EnterEpisode);
  EXPECT_EQ(Events(), (std::vector<std::string>{"stop-music", "music:Sound/BGM/Story.ogg:loop",
                                                "effect:Sound/Effect/EnterEpisode.wav"}));
  // And the other way round: a key first loaded built-in is not read from the bundle.
  sound_->PlayBGM("Theme");
  // The path is the same from either source, so the count of bundle reads is what tells them
  // apart.
  uint64_t reads = resources.BundleReads();
  sound_->PlayBGM(kBUNDLE_NAME::Sound, "Theme");
  EXPECT_EQ(resources.BundleReads(), reads);
  // A key the bundle lacks is cached as empty too.
  sound_->PlayEffect(kBUNDLE_NAME::Sound, "Door");
  EXPECT_EQ(sound_->m_DicOfEffect["Door"], "");
}

}  // namespace
