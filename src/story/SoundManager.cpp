/*
 * Plays music and effects by key through the audio output. A play call looks its key up in a
 * cache, loads the clip on a miss, and hands the clip's name to PlayClip or PlayEffectClip. Music
 * starts silent and StartFade only records the fade; Update has to run each frame to move the
 * volume and to stop the channel after a fade-out. The playing and paused flags, the current clip
 * and the fade are shared by the play, stop and focus methods, so they must change together.
 */
#include "story/SoundManager.h"

#include <algorithm>

#include "content/ResourceManager.h"
#include "frame/Engine.h"
#include "frame/FrameSounds.h"
#include "platform/Audio.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scene.h"

namespace Tirvex {

namespace {

float Clamp01(float volume) {
  // The test is negated because every comparison with NaN is false; a plain volume <= 0 would let
  // NaN through.
  if (!(volume > 0)) return 0;  // also NaN
  return std::min(volume, 1.0f);
}

}  // namespace

// The focus listener captures this, so it must be removed before the object goes.
SoundManager::~SoundManager() {
  StopListening();
}

void SoundManager::SetAudio(platform::Audio* audio) {
  m_Audio = audio;
  if (!m_Audio) return;
  // Volumes set while there was no output were only stored, so a new output gets both here.
  m_Audio->SetMusicVolume(m_ChannelVolume);
  m_Audio->SetEffectVolume(m_EffectVolume);
}

void SoundManager::Initialization() {
  if (HasHost()) {
    m_AudioSourceForBGM = Scene().FindWithTag(EnumToName(kTAG::AudioSourceForBGM));
    m_AudioSourceForEffect = Scene().FindWithTag(EnumToName(kTAG::AudioSourceForEffect));
  }
  // Drops the listener of an earlier call; otherwise a second call would leave two, with only the
  // newer id remembered.
  StopListening();
  m_FocusListener =
      GameManager::Instance().AddApplicationFocusEvent([this](bool f) { OnApplicationFocus(f); });
  // Both players look the singleton up on each call instead of capturing this, so a sound asked
  // for without a manager is ignored.
  FrameSounds::SetPlayer([](int effect) {
    if (SoundManager::Exists())
      SoundManager::Instance().PlayEffect(static_cast<kSOUND_EFFECT>(effect));
  });
  ui::Button::SetSoundPlayer([](const std::string& name) {
    if (SoundManager::Exists()) SoundManager::Instance().PlayEffect(name);
  });
}

void SoundManager::StopListening() {
  // Id 0 means not listening, which makes repeated calls harmless. The game manager may already be
  // gone at shutdown.
  if (m_FocusListener != 0 && GameManager::Exists())
    GameManager::Instance().RemoveApplicationFocusEvent(m_FocusListener);
  m_FocusListener = 0;
}

// ---- loading

SoundManager::AudioClip SoundManager::LoadClip(const std::string& name, const std::string& key,
                                               bool found, const std::vector<uint8_t>& bytes) {
  if (!found) {
    platform::LogWarning("sound: no clip \"" + key + "\" (" + name + ")");
    return {};
  }
  if (!m_Audio->LoadClip(name, bytes)) {
    platform::LogWarning("sound: the clip \"" + key + "\" (" + name + ") cannot be played");
    return {};
  }
  // The returned name is the handle used later to play the clip, so it must be the one the bytes
  // were loaded under.
  return name;
}

SoundManager::AudioClip SoundManager::LoadBuiltin(const std::string& rootPath,
                                                  const std::string& key) {
  // Built-in sounds are generated files with their extension; a key names them with or
  // without it.
  std::string base = rootPath + key;
  // The bare key goes first, so a key that already has its extension matches at once. For "tap"
  // the tries are "tap", "tap.wav" and "tap.ogg", and the first file found wins, even if it then
  // fails to load.
  for (const char* extension : {"", ".wav", ".ogg"}) {
    if (auto bytes = ResourceManager::LoadResource<ResourceManager::Bytes>(base + extension))
      return LoadClip(base + extension, key, true, *bytes);
  }
  return LoadClip(base, key, false, {});
}

SoundManager::AudioClip SoundManager::LoadBGM(kBUNDLE_NAME bundle, const std::string& key) {
  if (auto it = m_DicOfBGM.find(key); it != m_DicOfBGM.end()) return it->second;
  std::string path = m_BGMRootPath + key;
  auto bytes = ResourceManager::Instance().LoadBundle<ResourceManager::Bytes>(bundle, path, ".ogg");
  AudioClip clip =
      LoadClip(path + ".ogg", key, bytes.has_value(), bytes ? *bytes : ResourceManager::Bytes{});
  // Stored even when empty, so a missing clip costs one lookup and one warning, not one per play.
  m_DicOfBGM[key] = clip;
  return clip;
}

SoundManager::AudioClip SoundManager::LoadBGM(const std::string& key) {
  if (auto it = m_DicOfBGM.find(key); it != m_DicOfBGM.end()) return it->second;
  AudioClip clip = LoadBuiltin(m_BGMRootPath, key);
  m_DicOfBGM[key] = clip;
  return clip;
}

SoundManager::AudioClip SoundManager::LoadEffect(kBUNDLE_NAME bundle, const std::string& key) {
  if (auto it = m_DicOfEffect.find(key); it != m_DicOfEffect.end()) return it->second;
  std::string path = m_EffectRootPath + key;
  auto bytes = ResourceManager::Instance().LoadBundle<ResourceManager::Bytes>(bundle, path, ".wav");
  AudioClip clip =
      LoadClip(path + ".wav", key, bytes.has_value(), bytes ? *bytes : ResourceManager::Bytes{});
  m_DicOfEffect[key] = clip;
  return clip;
}

SoundManager::AudioClip SoundManager::LoadEffect(const std::string& key) {
  if (auto it = m_DicOfEffect.find(key); it != m_DicOfEffect.end()) return it->second;
  AudioClip clip = LoadBuiltin(m_EffectRootPath, key);
  m_DicOfEffect[key] = clip;
  return clip;
}

// ---- music

void SoundManager::PlayBGM(kBUNDLE_NAME bundle, const std::string& key) {
  if (key.empty() || !m_Audio) return;
  PlayClip(LoadBGM(bundle, key));
}

void SoundManager::PlayBGM(const std::string& key) {
  if (key.empty() || !m_Audio) return;
  PlayClip(LoadBGM(key));
}

void SoundManager::PlayClip(const AudioClip& clip) {
  // A clip that failed to load leaves the music now playing untouched.
  if (clip.empty()) return;
  // The clip is still set after a finished fade-out, so the channel may be stopped here a second
  // time.
  if (!m_Clip.empty()) StopChannel();
  m_Fade.active = false;
  // The volume drops to 0 before the music starts, so its first moment is not heard at the
  // previous level.
  SetChannelVolume(0);
  m_Clip = clip;
  m_bPaused = false;
  m_Audio->PlayMusic(m_Clip, true, 0);
  m_bPlaying = true;
  StartFade(0, m_BGMVolume, false);
}

void SoundManager::StopBGM() {
  // Nothing happens when the channel is already stopped, so a clip kept by an earlier fade-out
  // stays set.
  if (!m_bPlaying) return;
  m_Fade.active = false;
  StopChannel();
  m_Clip.clear();
}

void SoundManager::StopBGM(bool fadeOut) {
  if (!m_bPlaying) return;
  if (fadeOut) {
    // Starts from the current channel volume, not the chosen one, so stopping in the middle of a
    // fade-in makes no jump. The channel counts as playing until the fade ends.
    StartFade(m_ChannelVolume, 0, true);
  } else {
    m_Fade.active = false;
    StopChannel();
  }
}

void SoundManager::StopChannel() {
  if (m_Audio) m_Audio->StopMusic(0);
  // Clearing the paused flag as well keeps music stopped in the background from resuming when
  // focus returns.
  m_bPlaying = false;
  m_bPaused = false;
}

void SoundManager::StartFade(float from, float to, bool stopAtEnd) {
  m_Fade = Fade{true, from, to, 0, stopAtEnd};
  SetChannelVolume(from);
}

void SoundManager::SetChannelVolume(float volume) {
  volume = Clamp01(volume);
  // Equal values are not sent to the output again; code that must resend the volume calls the
  // output directly.
  if (volume == m_ChannelVolume) return;
  m_ChannelVolume = volume;
  if (m_Audio) m_Audio->SetMusicVolume(volume);
}

void SoundManager::Update(const platform::FrameTime& time) {
  float dt = time.unscaledDeltaTime;
  if (!m_Fade.active) return;
  m_Fade.elapsed += dt;
  // Frame times do not add up exactly; a fade that is due ends on its frame.
  float t = m_Fade.elapsed / kBGM_FADE_TIME;
  // Also caps a long frame that overshoots the end. Fading 0 to 0.8, elapsed 0.25 gives t 0.5 and
  // volume 0.4; elapsed 0.4996 gives t 0.9992, which is taken as 1.
  if (t > 0.999f) t = 1;
  SetChannelVolume(m_Fade.from + (m_Fade.to - m_Fade.from) * t);
  if (t < 1) return;
  m_Fade.active = false;
  if (m_Fade.stopAtEnd) StopChannel();
}

// ---- effects

void SoundManager::PlayEffect(kBUNDLE_NAME bundle, const std::string& key, float volume) {
  // Muted effects are not even loaded.
  if (key.empty() || !m_Audio || m_EffectVolume <= 0) return;
  PlayEffectClip(LoadEffect(bundle, key), volume);
}

void SoundManager::PlayEffect(kSOUND_EFFECT effect, float volume) {
  PlayEffect(std::string(EnumToName(effect)), volume);
}

void SoundManager::PlayEffect(const std::string& key, float volume) {
  if (key.empty() || !m_Audio || m_EffectVolume <= 0) return;
  PlayEffectClip(LoadEffect(key), volume);
}

void SoundManager::PlayEffectClip(const AudioClip& clip, float volume) {
  if (clip.empty()) return;
  // A volume of 1 means leave the channel as it is: after a call with 0.5, a call with 1 still
  // plays at 0.5.
  if (volume != 1) SetEffectVolume(volume);
  m_Audio->PlayEffect(clip);
}

// ---- volumes

void SoundManager::SetBGMVolume(float volume) {
  m_BGMVolume = Clamp01(volume);
  // The choice wins over a fade-in still on its way; a fade-out goes on.
  if (m_Fade.active && !m_Fade.stopAtEnd) m_Fade.active = false;
  SetChannelVolume(m_BGMVolume);
}

void SoundManager::StopEffect() {
  if (m_Audio) m_Audio->StopEffects();
}

void SoundManager::SetEffectVolume(float volume) {
  m_EffectVolume = Clamp01(volume);
  if (m_Audio) m_Audio->SetEffectVolume(m_EffectVolume);
}

float SoundManager::GetEffectVolume() const {
  return m_EffectVolume;
}

// ---- focus

void SoundManager::OnApplicationFocus(bool focused) {
  if (!m_Audio) return;
  if (!focused) {
    // The flag keeps a second loss of focus from pausing twice, and music that is not playing is
    // never marked as paused.
    if (m_bPlaying && !m_bPaused) {
      m_bPaused = true;
      m_Audio->PauseMusic();
    }
    return;
  }
  // Only a pause needs undoing: effects are stopped and the music that was playing goes on
  // from where it was. Music stopped before the focus went stays stopped.
  if (!m_bPaused) return;
  m_Audio->StopEffects();
  m_bPaused = false;
  if (!m_Clip.empty()) {
    m_Audio->ResumeMusic();
    m_Audio->SetMusicVolume(m_ChannelVolume);
  }
}

// ---- life cycle

void SoundManager::Clear() {
  m_Fade.active = false;
  if (m_Audio) {
    m_Audio->StopMusic(0);
    m_Audio->StopEffects();
    // The cached names refer to clips held by the output, so unloading and emptying both caches
    // belong together. The chosen volumes are kept.
    m_Audio->UnloadAll();
  }
  m_bPlaying = false;
  m_bPaused = false;
  m_Clip.clear();
  m_DicOfBGM.clear();
  m_DicOfEffect.clear();
}

void SoundManager::DisposeObject() {
  Clear();
  StopListening();
  FrameSounds::SetPlayer({});
  ui::Button::SetSoundPlayer({});
  SingletonSceneObject<SoundManager>::DisposeObject();
}

}  // namespace Tirvex
