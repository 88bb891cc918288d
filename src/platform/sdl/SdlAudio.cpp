/*
 * Plays music and effects through SDL_mixer, or hands the calls to a recording backend when no
 * device opens. Loading and playing go through Fallback(), which opens the device on first use and
 * settles for good which of the two serves this object. Clips sit in m_Clips and own their bytes
 * and decoded forms, so clearing the map stops and frees them, and that must happen before the
 * mixer closes. The volumes are kept here as well, because whichever backend starts up takes its
 * levels from them.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <memory>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/headless/RecordingAudio.h"

namespace platform {

namespace {

constexpr int kEffectGroup = 1;
constexpr int kEffectChannels = 8;

float Clamp01(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return volume > 1 ? 1 : volume;
}

// A volume of 0.5 gives 64 of MIX_MAX_VOLUME's 128.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME));
}

int FadeMilliseconds(float seconds) {
  // Also catches NaN. Longer fades are cut to 60 seconds, so 0.25 gives 250 and 90 gives 60000,
  // and the cast cannot overflow.
  if (!(seconds > 0)) return 0;
  return static_cast<int>(std::lround(std::fmin(seconds, 60.0f) * 1000));
}

}  // namespace

// SDL_mixer backend. The device opens on first use; when it cannot, the failure is reported once
// and every call goes to a recording backend instead, so the game runs on without sound.
// Music streams from the clip's bytes (kept alive with the clip); an effect clip is decoded to
// samples the first time it plays and played on a free channel of the effect group, over
// anything still sounding there.
class SdlAudio : public Audio {
 public:
  ~SdlAudio() override {
    // Clips are stored only once the device is open, so there is nothing to free here.
    if (!m_Open) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Freed before the mixer closes; left to the member's own destruction they would go after it.
    m_Clips.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) override {
    if (Audio* fallback = Fallback()) return fallback->LoadClip(name, bytes);
    // Stops and frees an older clip of that name; if the load below fails, the name has no clip.
    m_Clips.erase(name);
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
      LogWarning("audio: clip \"" + name + "\" is empty or too large");
      return false;
    }
    auto clip = std::make_unique<Clip>();
    clip->bytes = bytes;
    // Opening the stream checks the format without decoding the whole clip.
    SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
    // The 1 hands rw to SDL_mixer, which closes it. It only points at clip->bytes, so those must
    // not change or move while the music exists.
    clip->music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!clip->music) {
      LogWarning("audio: clip \"" + name + "\" cannot be decoded: " + Mix_GetError());
      return false;
    }
    m_Clips[name] = std::move(clip);
    return true;
  }

  bool HasClip(const std::string& name) const override {
    // This const query looks at the state as it is and does not open the device.
    if (m_Fallback) return m_Fallback->HasClip(name);
    return m_Clips.count(name) != 0;
  }

  void UnloadAll() override {
    if (Audio* fallback = Fallback()) return fallback->UnloadAll();
    // Halting first ends a fade-out at once; Mix_FreeMusic would wait for one to finish.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    m_Clips.clear();
  }

  void PlayMusic(const std::string& name, bool loop, float fadeSeconds) override {
    if (Audio* fallback = Fallback()) return fallback->PlayMusic(name, loop, fadeSeconds);
    auto it = m_Clips.find(name);
    if (it == m_Clips.end()) {
      LogWarning("audio: no clip \"" + name + "\" to play as music");
      return;
    }
    Mix_VolumeMusic(MixVolume(m_MusicVolume));
    // One pass is "1" for SDL_mixer; -1 repeats forever.
    int loops = loop ? -1 : 1;
    int fade = FadeMilliseconds(fadeSeconds);
    int result = fade > 0 ? Mix_FadeInMusic(it->second->music, loops, fade)
                          : Mix_PlayMusic(it->second->music, loops);
    if (result != 0) LogWarning("audio: cannot play \"" + name + "\": " + Mix_GetError());
  }

  void StopMusic(float fadeSeconds) override {
    if (Audio* fallback = Fallback()) return fallback->StopMusic(fadeSeconds);
    int fade = FadeMilliseconds(fadeSeconds);
    if (fade > 0 && Mix_PlayingMusic()) {
      Mix_FadeOutMusic(fade);
    } else {
      Mix_HaltMusic();
    }
  }

  void PauseMusic() override {
    if (Audio* fallback = Fallback()) return fallback->PauseMusic();
    if (m_Open) Mix_PauseMusic();
  }

  void ResumeMusic() override {
    if (Audio* fallback = Fallback()) return fallback->ResumeMusic();
    if (m_Open) Mix_ResumeMusic();
  }

  bool IsMusicPlaying() const override {
    if (m_Fallback) return m_Fallback->IsMusicPlaying();
    if (!m_Open) return false;
    // Music that is fading out already counts as stopped.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0 && Mix_FadingMusic() != MIX_FADING_OUT;
  }

  void SetMusicVolume(float volume) override {
    // Stored before Fallback(), since a device or recording backend started by this very call
    // takes its volume from here.
    m_MusicVolume = Clamp01(volume);
    if (Audio* fallback = Fallback()) return fallback->SetMusicVolume(volume);
    Mix_VolumeMusic(MixVolume(m_MusicVolume));
  }

  float MusicVolume() const override { return m_MusicVolume; }

  void PlayEffect(const std::string& name) override {
    if (Audio* fallback = Fallback()) return fallback->PlayEffect(name);
    auto it = m_Clips.find(name);
    if (it == m_Clips.end()) {
      LogWarning("audio: no clip \"" + name + "\" to play as an effect");
      return;
    }
    Clip& clip = *it->second;
    if (!clip.chunk && !clip.chunkFailed) {
      SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
      clip.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
      if (!clip.chunk) {
        clip.chunkFailed = true;  // reported once, not on every play
        LogWarning("audio: clip \"" + name +
                   "\" cannot be decoded as an effect: " + Mix_GetError());
      }
    }
    if (!clip.chunk) return;
    int channel = Mix_GroupAvailable(kEffectGroup);
    // All 8 channels are busy: take the one that has played longest, which cuts its sound off.
    if (channel < 0) channel = Mix_GroupOldest(kEffectGroup);
    if (channel < 0) return;
    Mix_Volume(channel, MixVolume(m_EffectVolume));
    if (Mix_PlayChannel(channel, clip.chunk, 0) < 0) {
      LogWarning("audio: cannot play effect \"" + name + "\": " + Mix_GetError());
    }
  }

  void StopEffects() override {
    if (Audio* fallback = Fallback()) return fallback->StopEffects();
    Mix_HaltGroup(kEffectGroup);
  }

  void SetEffectVolume(float volume) override {
    m_EffectVolume = Clamp01(volume);
    if (Audio* fallback = Fallback()) return fallback->SetEffectVolume(volume);
    Mix_Volume(-1, MixVolume(m_EffectVolume));
  }

  float EffectVolume() const override { return m_EffectVolume; }

 private:
  struct Clip {
    Clip() = default;
    // A copy would free the same music and chunk twice.
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    ~Clip() {
      // Freeing halts whatever still plays the clip, before its bytes go.
      if (music) Mix_FreeMusic(music);
      if (chunk) Mix_FreeChunk(chunk);
    }
    std::vector<uint8_t> bytes;
    Mix_Music* music = nullptr;
    Mix_Chunk* chunk = nullptr;
    bool chunkFailed = false;
  };

  // Opens the device on first use; returns the recording backend when there is none.
  Audio* Fallback() {
    if (m_Open) return nullptr;
    if (m_Fallback) return m_Fallback.get();
    if (Open()) return nullptr;
    // m_Fallback is never reset, so a failed open is not tried again.
    m_Fallback = CreateNullAudio();
    m_Fallback->SetMusicVolume(m_MusicVolume);
    m_Fallback->SetEffectVolume(m_EffectVolume);
    // Drops what the two volume calls recorded, so that the record starts with the caller's own
    // call.
    m_Fallback->ClearEvents();
    return m_Fallback.get();
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      LogWarning(std::string("audio: no audio output (") + SDL_GetError() + "); playing silently");
      return false;
    }
    int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    int got = Mix_Init(wanted);
    // Not fatal: clips in another format can still load.
    if ((got & MIX_INIT_OGG) == 0) LogWarning("audio: Ogg Vorbis decoding is not available");
    double frequency = Settings::Instance().GetNumber("audio.frequency", 44100);
    // Written so that NaN fails too: 4000 or NaN becomes 44100, 48000 stays.
    if (!(frequency >= 8000 && frequency <= 192000)) frequency = 44100;
    if (Mix_OpenAudio(static_cast<int>(frequency), MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
      LogWarning(std::string("audio: cannot open the audio device (") + Mix_GetError() +
                 "); playing silently");
      // Undo in reverse order here, since the destructor skips all of this while m_Open is false.
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kEffectChannels);
    // Channels 0 to 7 form the group that PlayEffect picks from.
    Mix_GroupChannels(0, kEffectChannels - 1, kEffectGroup);
    Mix_Volume(-1, MixVolume(m_EffectVolume));
    Mix_VolumeMusic(MixVolume(m_MusicVolume));
    m_Open = true;
    return true;
  }

  bool m_Open = false;
  std::unique_ptr<RecordingAudio> m_Fallback;
  std::map<std::string, std::unique_ptr<Clip>> m_Clips;
  float m_MusicVolume = 1;
  float m_EffectVolume = 1;
};

std::unique_ptr<Audio> CreateSdlAudio() {
  // Switched off by the settings, the device is never touched.
  if (!Settings::Instance().GetBool("audio.enabled", true)) return CreateNullAudio();
  return std::make_unique<SdlAudio>();
}

}  // namespace platform
