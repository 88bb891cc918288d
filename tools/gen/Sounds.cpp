// Effects are short, soft and pitched in the same key as the title music (F major), so that
// they sit on top of it without clashing.
#include "Sounds.h"

#include "Synth.h"

namespace gen {

namespace {

// An effect's last steps: to `peak`, a click-free start and a fade of `fadeOut` seconds.
std::vector<uint8_t> Finish(Track& t, float peak, float fadeOut) {
  t.Normalize(peak);
  t.FadeEdges(0.001f, fadeOut);
  return t.ToWav();
}

// A short pitch sweep with a soft octave, played from the start.
std::vector<uint8_t> Blip(float seconds, const Voice& voice, float length, float peak) {
  Track t(kEffectRate, seconds);
  t.Add(voice, 0, length);
  return Finish(t, peak, 0.004f);
}

std::vector<uint8_t> ConfirmBlip() {
  return Blip(0.08f,
              {.frequency = 1320,
               .glideTo = 1760,
               .glideTime = 0.025f,
               .partials = {{1, 1, 1}, {2, 0.2f, 0.5f}},
               .attack = 0.002f,
               .decay = 0.028f,
               .release = 0.02f},
              0.055f, 0.6f);
}

std::vector<uint8_t> CancelBlip() {
  return Blip(0.09f,
              {.frequency = 880,
               .glideTo = 587,
               .glideTime = 0.05f,
               .partials = {{1, 1, 1}, {2, 0.15f, 0.5f}},
               .attack = 0.002f,
               .decay = 0.035f,
               .release = 0.025f},
              0.06f, 0.55f);
}

std::vector<uint8_t> Caution() {
  Track t(kEffectRate, 0.25f);
  // Odd harmonics give a soft square, a reedy buzz without harshness.
  Voice v{.frequency = 311.13f,  // E flat 4
          .partials = {{1, 1, 1}, {3, 0.33f, 1}, {5, 0.18f, 1}, {7, 0.1f, 1}, {9, 0.05f, 1}},
          .attack = 0.006f,
          .release = 0.025f,
          .tremoloRate = 28,
          .tremoloDepth = 0.25f};
  t.Add(v, 0, 0.095f);
  v.frequency = 233.08f;  // B flat 3
  t.Add(v, 0.12f, 0.1f);
  // The square is dense, so it peaks lower to sound as loud as the other effects.
  return Finish(t, 0.34f, 0.005f);
}

std::vector<uint8_t> GetItem() {
  Track t(kEffectRate, 0.4f);
  Voice v{.partials = kBellPartials,
          .amplitude = 0.4f,
          .attack = 0.003f,
          .decay = 0.12f,
          .release = 0.05f};
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6, rising
  for (int i = 0; i < 4; ++i) {
    v.frequency = NoteFrequency(notes[i] + 12);
    if (i == 3) v.decay = 0.2f;
    t.Add(v, i * 0.055f, i == 3 ? 0.17f : 0.1f);
  }
  // A quiet high glint on top of the last note.
  const Voice glint{.frequency = NoteFrequency(103),  // G7
                    .amplitude = 0.12f,
                    .attack = 0.002f,
                    .decay = 0.06f,
                    .release = 0.03f};
  t.Add(glint, 0.2f, 0.12f);
  t.Add(glint, 0.26f, 0.1f);
  return Finish(t, 0.6f, 0.02f);
}

std::vector<uint8_t> Purchase() {
  Track t(kEffectRate, 0.5f);
  Voice v{.frequency = NoteFrequency(83),  // B5
          .partials = {{1, 1, 1}, {2, 0.45f, 0.6f}, {3, 0.2f, 0.45f}, {5.4f, 0.08f, 0.25f}},
          .amplitude = 0.45f,
          .attack = 0.002f,
          .decay = 0.08f,
          .release = 0.06f};
  t.Add(v, 0, 0.07f);
  v.frequency = NoteFrequency(88);  // E6
  v.decay = 0.22f;
  t.Add(v, 0.075f, 0.36f);
  Voice shimmer = v;
  shimmer.frequency = NoteFrequency(100);  // E7
  shimmer.amplitude = 0.1f;
  shimmer.decay = 0.1f;
  t.Add(shimmer, 0.09f, 0.2f);
  return Finish(t, 0.6f, 0.03f);
}

// Eight seconds at 120 beats per minute: four bars, one chord each (Fmaj7, Dm7, B-flat maj7,
// Csus), soft pads, a round bass, a bell melody and a quiet arpeggio.
std::vector<uint8_t> TitleLoop() {
  const float bar = 2.f, beat = 0.5f;
  Track t(kMusicRate, 4 * bar, /*loop=*/true);

  struct Chord {
    int bass;
    int pad[4];
  };
  const Chord chords[4] = {{41, {53, 57, 60, 64}},
                           {38, {50, 53, 57, 60}},
                           {46, {50, 53, 57, 62}},
                           {48, {52, 55, 60, 62}}};
  Voice pad{.partials = {{1, 1, 1}, {2, 0.3f, 1}, {3, 0.1f, 1}, {4, 0.04f, 1}},
            .amplitude = 0.07f,
            .attack = 0.45f,
            .release = 0.9f,
            .vibratoRate = 4.5f,
            .vibratoDepth = 0.0015f};
  Voice bass{.partials = {{1, 1, 1}, {2, 0.35f, 0.6f}, {3, 0.1f, 0.4f}},
             .amplitude = 0.22f,
             .attack = 0.02f,
             .decay = 1.4f,
             .release = 0.4f};
  Voice arp{.partials = kBellPartials,
            .amplitude = 0.05f,
            .attack = 0.004f,
            .decay = 0.3f,
            .release = 0.2f};

  for (int b = 0; b < 4; ++b) {
    const Chord& c = chords[b];
    const float start = b * bar;
    for (int n : c.pad) {
      // Two slightly detuned copies make the pad breathe.
      for (float detune : {0.997f, 1.003f}) {
        pad.frequency = NoteFrequency(n) * detune;
        t.Add(pad, start, bar - 0.2f);
      }
    }
    bass.frequency = NoteFrequency(c.bass);
    t.Add(bass, start, 1.4f);
    bass.frequency = NoteFrequency(c.bass + 12);
    bass.amplitude = 0.1f;
    t.Add(bass, start + 2.5f * beat, 0.5f);
    bass.amplitude = 0.22f;
    // Off-beat arpeggio over the chord, an octave up.
    const int order[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
      arp.frequency = NoteFrequency(c.pad[order[i]] + 12);
      t.Add(arp, start + (i + 0.5f) * beat, 0.25f);
    }
  }

  struct Note {
    int pitch;
    float beat, beats;
  };
  const Note melody[] = {
      {69, 0, 1},    {72, 1, 1},       {76, 2, 2},                     // bar 1
      {74, 4, 1},    {72, 5, 0.5f},    {69, 5.5f, 0.5f}, {65, 6, 2},   // bar 2
      {74, 8, 1.5f}, {72, 9.5f, 0.5f}, {69, 10, 2},                    // bar 3
      {67, 12, 1},   {69, 13, 1},      {72, 14, 1},      {67, 15, 1},  // bar 4, leading back
  };
  Voice bell{.partials = kBellPartials,
             .amplitude = 0.16f,
             .attack = 0.006f,
             .decay = 0.7f,
             .release = 0.35f,
             .vibratoRate = 5,
             .vibratoDepth = 0.002f};
  for (const Note& n : melody) {
    bell.frequency = NoteFrequency(n.pitch);
    t.Add(bell, n.beat * beat, n.beats * beat * 0.9f);
  }
  t.Normalize(0.7f);
  return t.ToWav();
}

}  // namespace

std::vector<SoundFile> BuildSounds() {
  return {
      {"Sound/Effect/Touch_01.wav", ConfirmBlip()}, {"Sound/Effect/Touch_02.wav", CancelBlip()},
      {"Sound/Effect/Caution.wav", Caution()},      {"Sound/Effect/GetItem.wav", GetItem()},
      {"Sound/Effect/Purchase.wav", Purchase()},    {"Sound/BGM/Title.wav", TitleLoop()},
  };
}

}  // namespace gen
