#pragma once
// The null audio backend: plays nothing and records every request, in order, as a short text:
//   "load:NAME"                       a clip was accepted
//   "music:NAME:loop" / "music:NAME:once"
//   "stop-music", "stop-effects", "unload-all"
//   "effect:NAME"
//   "volume-music:0.50", "volume-effect:0.50"  (two decimals, clamped to [0, 1])
// It accepts only bytes that start like a clip (RIFF WAVE, Ogg, MP3 with an ID3 tag or a frame
// header), so tests see bad clips refused. Playing a name that was never loaded records nothing.
// Used by tests, by headless runs, and when no audio device can be opened.
#include <set>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace platform {

class RecordingAudio : public Audio {
 public:
  bool LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) override;
  bool HasClip(const std::string& name) const override;
  void UnloadAll() override;

  void PlayMusic(const std::string& name, bool loop, float fadeSeconds) override;
  void StopMusic(float fadeSeconds) override;
  bool IsMusicPlaying() const override { return m_MusicPlaying && !m_MusicPaused; }
  void PauseMusic() override;
  void ResumeMusic() override;
  void SetMusicVolume(float volume) override;
  float MusicVolume() const override { return m_MusicVolume; }

  void PlayEffect(const std::string& name) override;
  void StopEffects() override;
  void SetEffectVolume(float volume) override;
  float EffectVolume() const override { return m_EffectVolume; }

  std::vector<std::string> Events() const { return m_Events; }
  void ClearEvents() { m_Events.clear(); }

  // Whether `bytes` start with the header of a WAV, Ogg or MP3 file.
  static bool LooksLikeClip(const std::vector<uint8_t>& bytes);

 private:
  std::set<std::string> m_Clips;
  std::vector<std::string> m_Events;
  bool m_MusicPlaying = false;
  bool m_MusicPaused = false;
  float m_MusicVolume = 1;
  float m_EffectVolume = 1;
};

}  // namespace platform
