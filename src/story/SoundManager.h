#pragma once
// Background music on one looping channel with short fades, and short effects on a second
// channel, played through the platform's audio output (which the application hands over with
// SetAudio; without one every call is silent).
//
// Clips come from the content bundles (story music and sounds) or from the built-in resources
// (the interface effects of kSOUND_EFFECT, the title music):
//   music by bundle and key     bundle entry  m_BGMRootPath + key + ".ogg"
//   music by key                built-in      m_BGMRootPath + key (as given, or + ".wav"/".ogg")
//   effect by bundle and key    bundle entry  m_EffectRootPath + key + ".wav"
//   effect by member or key     built-in      m_EffectRootPath + name (as given, + ".wav"/".ogg")
// Both caches are keyed by the key alone: the first load of a key, from wherever, serves every
// later play of it. A clip that cannot be loaded is cached as empty and plays nothing; it is
// not tried again until Clear() (a restart) empties the caches.
//
// Music starts at volume 0 and fades in linearly to the chosen music volume over
// kBGM_FADE_TIME; a fade-out runs from the current volume to 0 and then stops the channel.
// Fades advance every frame on real time, and a new fade replaces a running one. Playing the
// same music again restarts it from the beginning with a new fade-in. With the effect volume
// at 0 (effects muted) no effect is loaded or played.
//
// Focus: losing it pauses the music; regaining it stops both channels and resumes the music
// that was playing (music stopped or faded out before stays stopped).
//
// The music and effect channels are the scene nodes tagged "AudioSourceForBGM" and
// "AudioSourceForEffect" when start-up created them; they only mark where sound lives in the
// scene, the audio output does the playing.
#include <map>
#include <string>

#include "content/Enums.h"
#include "frame/GameManager.h"
#include "frame/SingletonSceneObject.h"

namespace platform {
class Audio;
}
namespace ui {
class Node;
}

namespace Tirvex {

class SoundManager : public SingletonSceneObject<SoundManager> {
 public:
  // A clip as the audio output knows it: its name there, or empty when it could not be loaded.
  using AudioClip = std::string;

  static constexpr float kBGM_FADE_TIME = 0.5f;

  std::map<std::string, AudioClip> m_DicOfBGM;
  std::map<std::string, AudioClip> m_DicOfEffect;
  ui::Node* m_AudioSourceForBGM = nullptr;
  ui::Node* m_AudioSourceForEffect = nullptr;
  std::string m_BGMRootPath = "Sound/BGM/";
  std::string m_EffectRootPath = "Sound/Effect/";
  // The music volume chosen in the settings, where every fade-in ends.
  float m_BGMVolume = 1;

  ~SoundManager() override;

  // The audio output to play through (not owned); null silences everything.
  void SetAudio(platform::Audio* audio);
  platform::Audio* GetAudio() const { return m_Audio; }

  // Finds the channels by tag, listens to focus changes (again, if called again) and becomes
  // the player of the frame's and the buttons' effect sounds.
  void Initialization() override;

  // --- music
  void PlayBGM(kBUNDLE_NAME bundle, const std::string& key);
  void PlayBGM(const std::string& key);
  // Stops the music at once and forgets its clip.
  void StopBGM();
  // Fades the music out (the clip stays set), or stops it at once.
  void StopBGM(bool fadeOut);

  // --- effects (callers pass volume 1; another volume becomes the effect channel's)
  void PlayEffect(kBUNDLE_NAME bundle, const std::string& key, float volume = 1);
  void PlayEffect(kSOUND_EFFECT effect, float volume = 1);
  void PlayEffect(const std::string& key, float volume = 1);
  // Stops every effect that is sounding.
  void StopEffect();

  // --- volumes
  void SetBGMVolume(float volume);
  void SetEffectVolume(float volume);
  float GetBGMVolume() const { return m_BGMVolume; }
  float GetEffectVolume() const;

  // --- state of the music channel
  const AudioClip& CurrentBGM() const { return m_Clip; }
  bool IsBGMPlaying() const { return m_bPlaying; }
  bool IsBGMPaused() const { return m_bPaused; }
  bool IsFading() const { return m_Fade.active; }
  float BGMChannelVolume() const { return m_ChannelVolume; }

  void OnApplicationFocus(bool focused);
  void Update(const platform::FrameTime& time) override;

  // Restart: stops both channels and empties both caches.
  void Clear();
  // Empties the caches, stops listening and disposes the singleton.
  void DisposeObject() override;

 private:
  struct Fade {
    bool active = false;
    float from = 0;
    float to = 0;
    float elapsed = 0;
    bool stopAtEnd = false;
  };

  AudioClip LoadBGM(kBUNDLE_NAME bundle, const std::string& key);
  AudioClip LoadBGM(const std::string& key);
  AudioClip LoadEffect(kBUNDLE_NAME bundle, const std::string& key);
  AudioClip LoadEffect(const std::string& key);
  // Loads bytes into the audio output under `name`; empty when there are none or they are no
  // clip (reported once; the caller caches the result).
  AudioClip LoadClip(const std::string& name, const std::string& key, bool found,
                     const std::vector<uint8_t>& bytes);
  AudioClip LoadBuiltin(const std::string& rootPath, const std::string& key);

  void PlayClip(const AudioClip& clip);
  void PlayEffectClip(const AudioClip& clip, float volume);
  void StartFade(float from, float to, bool stopAtEnd);
  void StopChannel();
  void SetChannelVolume(float volume);
  void StopListening();

  platform::Audio* m_Audio = nullptr;
  // --- the music channel
  AudioClip m_Clip;
  bool m_bPlaying = false;
  bool m_bPaused = false;
  float m_ChannelVolume = 1;
  Fade m_Fade;
  // --- the effect channel's volume while there is no output
  float m_EffectVolume = 1;

  GameManager::ListenerId m_FocusListener = 0;
};

}  // namespace Tirvex
