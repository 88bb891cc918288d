/*
 * Implements audio without sound: it tracks which clips are loaded, whether music is playing or
 * paused, and both volumes. Calls that take effect append a short text to an event list, which
 * thus records them in order. A clip must be loaded under its name before it can be played;
 * otherwise a warning is logged and no event is added.
 */
#include <cstdio>
#include <cstring>

#include "platform/Log.h"
#include "platform/headless/RecordingAudio.h"

namespace platform {

namespace {

std::string VolumeText(float volume) {
  // Both callers pass clamped volumes, so the text runs from "0.00" to "1.00" and fits easily.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(volume));
  return buffer;
}

float Clamp01(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return volume > 1 ? 1 : volume;
}

}  // namespace

// Looks only at the leading bytes and decodes nothing. For RIFF, bytes 4 to 7 hold a size and are
// skipped. A bare MPEG frame such as FF FB 90 followed by any byte passes: FB has its top three
// bits set, its version and layer bits avoid the reserved values, and the high half of 90 is not
// F.
bool RecordingAudio::LooksLikeClip(const std::vector<uint8_t>& bytes) {
  auto startsWith = [&](size_t offset, const char* magic) {
    size_t length = std::strlen(magic);
    return bytes.size() >= offset + length &&
           std::memcmp(bytes.data() + offset, magic, length) == 0;
  };
  if (startsWith(0, "RIFF") && startsWith(8, "WAVE")) return true;
  if (startsWith(0, "OggS")) return true;
  if (startsWith(0, "ID3")) return true;
  // An MPEG audio frame header: 11 sync bits, then a valid version, layer and bit rate.
  if (bytes.size() >= 4 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 &&
      (bytes[1] & 0x18) != 0x08 && (bytes[1] & 0x06) != 0 && (bytes[2] & 0xF0) != 0xF0) {
    return true;
  }
  return false;
}

bool RecordingAudio::LoadClip(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (!LooksLikeClip(bytes)) {
    LogWarning("audio: clip \"" + name + "\" is not a WAV, Ogg or MP3 file");
    // A failed load also forgets an earlier clip of the same name, so HasClip does not go on
    // reporting the old one.
    m_Clips.erase(name);
    return false;
  }
  m_Clips.insert(name);
  m_Events.push_back("load:" + name);
  return true;
}

bool RecordingAudio::HasClip(const std::string& name) const {
  return m_Clips.count(name) != 0;
}

void RecordingAudio::UnloadAll() {
  m_Clips.clear();
  m_MusicPlaying = false;
  m_Events.push_back("unload-all");
}

void RecordingAudio::PlayMusic(const std::string& name, bool loop, float /*fadeSeconds*/) {
  if (!HasClip(name)) {
    LogWarning("audio: no clip \"" + name + "\" to play as music");
    return;
  }
  // Starting music replaces whatever was playing and clears a pause; the fade time is ignored.
  m_MusicPlaying = true;
  m_MusicPaused = false;
  m_Events.push_back("music:" + name + (loop ? ":loop" : ":once"));
}

void RecordingAudio::PauseMusic() {
  // Pausing twice, or with no music playing, adds no event, so a pause is recorded once.
  if (!m_MusicPlaying || m_MusicPaused) return;
  m_MusicPaused = true;
  m_Events.push_back("pause-music");
}

void RecordingAudio::ResumeMusic() {
  if (!m_MusicPaused) return;
  m_MusicPaused = false;
  m_Events.push_back("resume-music");
}

// Unlike pausing, this is recorded even when no music is playing.
void RecordingAudio::StopMusic(float /*fadeSeconds*/) {
  m_MusicPlaying = false;
  m_MusicPaused = false;
  m_Events.push_back("stop-music");
}

void RecordingAudio::SetMusicVolume(float volume) {
  // The stored and recorded volume is the clamped one: 1.7 is logged as "volume-music:1.00".
  m_MusicVolume = Clamp01(volume);
  m_Events.push_back("volume-music:" + VolumeText(m_MusicVolume));
}

void RecordingAudio::PlayEffect(const std::string& name) {
  if (!HasClip(name)) {
    LogWarning("audio: no clip \"" + name + "\" to play as an effect");
    return;
  }
  // Effects keep no playing state, so this event is the only trace of one.
  m_Events.push_back("effect:" + name);
}

void RecordingAudio::StopEffects() {
  m_Events.push_back("stop-effects");
}

void RecordingAudio::SetEffectVolume(float volume) {
  m_EffectVolume = Clamp01(volume);
  m_Events.push_back("volume-effect:" + VolumeText(m_EffectVolume));
}

std::unique_ptr<RecordingAudio> CreateNullAudio() {
  return std::make_unique<RecordingAudio>();
}

}  // namespace platform
