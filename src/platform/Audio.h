#pragma once
// Audio: one looping music channel and one effect channel, each with a volume in [0, 1].
// Clips are decoded from bytes (a built-in resource or a bundle entry) and kept by name.
// The SDL_mixer backend plays them; the null backend only records what was asked, for tests
// and for headless runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Audio {
 public:
  virtual ~Audio() = default;

  // Decodes a clip (WAV, OGG, MP3) and keeps it under `name`; false when the bytes are not
  // a clip (reported once). Loading a name again replaces the clip.
  virtual bool LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
  virtual bool HasClip(const std::string& name) const = 0;
  virtual void UnloadAll() = 0;

  // Music: plays `name` looping (or once), fading in over `fadeSeconds`; replaces what plays.
  virtual void PlayMusic(const std::string& name, bool loop, float fadeSeconds) = 0;
  virtual void StopMusic(float fadeSeconds) = 0;
  virtual bool IsMusicPlaying() const = 0;
  // Pausing keeps the music's position; resuming goes on from it.
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual float MusicVolume() const = 0;

  // Effects: plays `name` once on the effect channel, over any effect still playing.
  virtual void PlayEffect(const std::string& name) = 0;
  virtual void StopEffects() = 0;
  virtual void SetEffectVolume(float volume) = 0;
  virtual float EffectVolume() const = 0;
};

// The null backend records what it was asked, in order ("music:Title:loop", "effect:Touch_01",
// "stop-music", ...); see platform/headless/RecordingAudio.h, which callers of CreateNullAudio
// include.
class RecordingAudio;
// SDL_mixer; the null backend when the "audio.enabled" setting is false, and (after one report)
// when no audio device can be opened.
std::unique_ptr<Audio> CreateSdlAudio();
std::unique_ptr<RecordingAudio> CreateNullAudio();

}  // namespace platform
