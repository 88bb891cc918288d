// The intro clip the build encodes into the built-in resources, played by the FFmpeg player:
// pictures of the clip's size into the texture for its whole length, and its sound through the
// mixer when one is open.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/ui/Renderer.h"
#include "platform/video/FfmpegVideoPlayer.h"

namespace {

namespace fs = std::filesystem;

fs::path IntroClip(const char* language) {
  return fs::path(OMBRELUNE_GENERATED_DIR) / "Video" / language / "Intro.mkv";
}

// Mean brightness (0..255) of a picture, to tell a drawn frame from a black one.
double Brightness(const ui::Image& image) {
  SDL_Surface* s = image.Surface();
  double sum = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) sum += (row[4 * x] + row[4 * x + 1] + row[4 * x + 2]) / 3.0;
  }
  return sum / (s->w * s->h);
}

TEST(VideoIntro, TheBuiltInClipPlaysEveryFrameAtItsSizeForItsLength) {
  for (const char* language : {"English", "Korean"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(fs::is_regular_file(IntroClip(language)));
    platform::FfmpegVideoPlayer player;
    ASSERT_TRUE(player.Open(IntroClip(language).string()));
    ASSERT_NE(player.Frame(), nullptr);
    EXPECT_EQ(player.Frame()->Width(), 360);
    EXPECT_EQ(player.Frame()->Height(), 640);
    EXPECT_NEAR(player.Duration(), 8.0, 0.15);
    // It opens from black and shows the academy and the faces by the middle.
    EXPECT_LT(Brightness(*player.Frame()), 10);
    player.Play();
    double brightest = 0;
    int steps = 0;
    while (!player.Finished() && steps < 60 * 10) {
      player.Advance(1.0 / 60);
      brightest = std::max(brightest, Brightness(*player.Frame()));
      ++steps;
    }
    EXPECT_TRUE(player.Finished());
    EXPECT_NEAR(steps / 60.0, 8.0, 0.2);
    EXPECT_GT(brightest, 25);
    // 12 pictures a second, each shown once.
    EXPECT_NEAR(player.FramesShown(), 96, 2);
  }
}

TEST(VideoIntro, TheClipsSoundReachesTheMixerWhenItIsOpen) {
  // Without a mixer the clip plays muted (headless).
  {
    platform::FfmpegVideoPlayer muted;
    ASSERT_TRUE(muted.Open(IntroClip("English").string()));
    EXPECT_FALSE(muted.HasAudio());
  }
  ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  Mix_AllocateChannels(4);
  // Everything the mixer outputs passes here; the dummy device pulls it in real time.
  static std::atomic<long> loud{0};
  loud = 0;
  Mix_SetPostMix(
      [](void*, Uint8* stream, int bytes) {
        const auto* samples = reinterpret_cast<const int16_t*>(stream);
        long n = 0;
        for (int i = 0; i < bytes / 2; ++i) n += std::abs(samples[i]) > 200;
        loud += n;
      },
      nullptr);
  {
    platform::FfmpegVideoPlayer player;
    ASSERT_TRUE(player.Open(IntroClip("English").string()));
    EXPECT_TRUE(player.HasAudio());
    EXPECT_EQ(loud.load(), 0);
    player.Play();
    // The music has faded in after its first half second.
    for (int i = 0; i < 150 && loud.load() == 0; ++i) {
      player.Advance(0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(loud.load(), 0);
    player.Stop();
    EXPECT_TRUE(player.Finished());
  }
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
