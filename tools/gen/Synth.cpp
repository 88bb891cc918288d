/*
 * Renders voices sample by sample into one float buffer, then levels, fades and packs it as WAVE
 * bytes. Add sums without limiting, so overlapping voices may exceed full scale; normalising
 * before the export keeps the clamp in WavBytes from flattening their peaks. Fades scale what is
 * already in the buffer, so they belong after the last Add.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gen {

Track::Track(int sampleRate, float seconds, bool loop)
    : m_Rate(sampleRate),
      m_Loop(loop),
      m_Samples(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.f) {}

void Track::Add(const Voice& v, float start, float length) {
  const double tau = 2 * std::numbers::pi;
  const double dt = 1.0 / m_Rate;
  // The release follows the length, so a voice occupies both.
  const float total = length + v.release;
  const long first = std::lround(start * m_Rate);
  const long count = std::lround(total * m_Rate);
  const long n = static_cast<long>(m_Samples.size());
  static const std::vector<Partial> kSine = {Partial{}};
  const std::vector<Partial>& partials = v.partials.empty() ? kSine : v.partials;
  double phase = 0;  // of the fundamental, in cycles
  for (long i = 0; i < count; ++i) {
    long index = first + i;
    // In an 8-second loop at 22050 Hz, index 176500 wraps to 100; a one-shot track cuts the tail
    // off instead.
    if (m_Loop) {
      index %= n;
    } else if (index >= n) {
      break;
    }
    if (index < 0) continue;
    const double t = i * dt;

    double freq = v.frequency;
    if (v.glideTo > 0) {
      // Equal times cover equal musical intervals: 1320 to 1760 Hz passes about 1524 halfway. The
      // cap then holds the end pitch.
      double u = std::min(t / std::max(v.glideTime, 1e-4f), 1.0);
      freq = v.frequency * std::pow(v.glideTo / v.frequency, u);
    }
    if (v.vibratoRate > 0) freq *= 1 + v.vibratoDepth * std::sin(tau * v.vibratoRate * t);
    // Summing the frequency keeps the wave continuous while glide or vibrato changes it. Wrapping
    // phase here would make partials with fractional ratios jump.
    phase += freq * dt;

    double level =
        v.attack > 0 && t < v.attack ? std::sin(t / v.attack * std::numbers::pi / 2) : 1.0;
    if (t > length) {
      // Squared ramp: halfway through the release a quarter of the level is left.
      double r = v.release > 0 ? 1 - (t - length) / v.release : 0;
      level *= std::max(r, 0.0) * std::max(r, 0.0);
    }
    // Starts at full level and dips to 1 - tremoloDepth, so a depth of 0.25 swings between 1 and
    // 0.75.
    if (v.tremoloRate > 0)
      level *= 1 - v.tremoloDepth * 0.5 * (1 - std::cos(tau * v.tremoloRate * t));

    double sum = 0;
    for (const Partial& p : partials) {
      double a = p.amplitude;
      if (v.decay > 0) a *= std::exp(-t / (v.decay * p.decayScale));
      // Partials above the Nyquist frequency would fold back as harsh tones.
      if (freq * p.ratio >= m_Rate * 0.45) continue;
      sum += a * std::sin(tau * std::fmod(phase * p.ratio, 1.0));
    }
    m_Samples[static_cast<size_t>(index)] += static_cast<float>(sum * level * v.amplitude);
  }
}

void Track::FadeEdges(float inSeconds, float outSeconds) {
  const size_t n = m_Samples.size();
  // Capped at the track length, so a fade longer than the track stays in bounds.
  const size_t in = std::min(n, static_cast<size_t>(inSeconds * m_Rate));
  const size_t out = std::min(n, static_cast<size_t>(outSeconds * m_Rate));
  for (size_t i = 0; i < in; ++i) m_Samples[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out; ++i) m_Samples[n - 1 - i] *= static_cast<float>(i) / out;
}

float NoteFrequency(int midiNote) {
  return static_cast<float>(440.0 * std::pow(2.0, (midiNote - 69) / 12.0));
}

void Normalize(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // Silence has no peak to divide by.
  if (loudest <= 0) return;
  const float gain = peak / loudest;
  for (float& s : samples) s *= gain;
}

std::vector<uint8_t> WavBytes(const std::vector<float>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out(44 + dataBytes, 0);
  size_t at = 0;
  auto put = [&](uint32_t v, int bytes) {
    // Low byte first, as WAVE requires, whatever the host's byte order.
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(t[i]);
  };
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(static_cast<uint32_t>(sampleRate), 4);
  put(static_cast<uint32_t>(sampleRate) * 2, 4);  // bytes per second
  put(2, 2);                                      // bytes per frame
  put(16, 2);                                     // bits per sample
  tag("data");
  put(dataBytes, 4);
  for (float s : samples) {
    long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
    put(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
  }
  return out;
}

}  // namespace gen
