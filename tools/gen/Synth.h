#pragma once
// A small additive synthesiser for the placeholder sounds. A voice is a sum of sine partials
// under an envelope (attack, exponential decay, release), with an optional exponential pitch
// glide and vibrato; voices are mixed into a track and the track is written as 16-bit mono
// PCM WAVE. A looping track wraps every voice around its end, so tails that ring past the
// loop point sound again at its start and the loop has no seam.
#include <cstdint>
#include <vector>

namespace gen {

struct Partial {
  float ratio = 1;  // frequency relative to the voice's
  float amplitude = 1;
  float decayScale = 1;  // multiplies the voice's decay time for this partial
};

struct Voice {
  float frequency = 440;
  float glideTo = 0;              // end frequency of the pitch glide; 0 for none
  float glideTime = 0.05f;        // seconds
  std::vector<Partial> partials;  // none: a pure sine
  float amplitude = 0.5f;
  float attack = 0.005f;   // seconds to full level
  float decay = 0;         // time constant of the exponential decay; 0 holds the level
  float release = 0.02f;   // seconds from note-off to silence
  float vibratoRate = 0;   // Hz
  float vibratoDepth = 0;  // fraction of the frequency
  float tremoloRate = 0;   // Hz
  float tremoloDepth = 0;  // fraction of the level
};

// Effects are 44.1 kHz; music is 22.05 kHz to stay small.
constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;

// A glassy bell: octave and upper partials that die away faster than the fundamental.
inline const std::vector<Partial> kBellPartials = {
    {1, 1, 1}, {2, 0.35f, 0.55f}, {3, 0.12f, 0.35f}, {4.2f, 0.06f, 0.25f}};

// Scales `samples` so that the loudest reaches `peak` (of full scale); silence stays silent.
void Normalize(std::vector<float>& samples, float peak);
// RIFF WAVE bytes of `samples` (clamped to full scale): PCM, 16-bit, mono.
std::vector<uint8_t> WavBytes(const std::vector<float>& samples, int sampleRate);

class Track {
 public:
  Track(int sampleRate, float seconds, bool loop = false);

  // Plays `voice` from `start` for `length` seconds, then its release.
  void Add(const Voice& voice, float start, float length);
  // Scales the track so that its loudest sample reaches `peak` (of full scale).
  void Normalize(float peak) { gen::Normalize(m_Samples, peak); }
  // Short fades at the ends so a one-shot sound starts and stops without a click.
  void FadeEdges(float inSeconds, float outSeconds);

  int SampleRate() const { return m_Rate; }
  const std::vector<float>& Samples() const { return m_Samples; }
  // RIFF WAVE bytes: PCM, 16-bit, mono.
  std::vector<uint8_t> ToWav() const { return WavBytes(m_Samples, m_Rate); }

 private:
  int m_Rate;
  bool m_Loop;
  std::vector<float> m_Samples;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(int midiNote);

}  // namespace gen
