#pragma once
// Video playback through FFmpeg's libraries: the clip's first video stream is decoded as the
// host's frames advance and converted into an RGBA picture (a ui::Image backed by an SDL
// surface, updated in place); its first audio stream is decoded whole when the clip opens and
// played through the mixer's channels when the mixer is open, and muted otherwise (headless,
// no audio device). Playback follows Advance: frames due by the played time are decoded, later
// ones wait; a long pause skips the frames in between rather than speeding through them.
//
// A clip that cannot be opened or has no video stream is reported once; Finished() is then
// true and Frame() null. Clips are meant to be short (the intro): the audio is held in memory.
#include <memory>
#include <string>

#include "platform/Video.h"

namespace platform {

class FfmpegVideoPlayer : public VideoPlayer {
 public:
  FfmpegVideoPlayer();
  ~FfmpegVideoPlayer() override;

  bool Open(const std::string& path) override;
  void Play() override;
  void Stop() override;
  void Advance(double seconds) override;
  std::shared_ptr<ui::Image> Frame() const override;
  bool Finished() const override;

  // Seconds of the clip played so far; the clip's length (0 when unknown).
  double Position() const;
  double Duration() const;
  int FramesShown() const;
  bool HasAudio() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

std::unique_ptr<VideoPlayer> CreateVideoPlayer();

// Writes a short test clip (moving colour bars, an optional tone) with FFmpeg's own encoders:
// MPEG-4 video with PCM sound in a Matroska file. For tests and generated resources; false
// with `error` when no encoder is available.
bool WriteTestClip(const std::string& path, int width, int height, int frames, int fps,
                   bool withAudio, std::string& error);

}  // namespace platform
