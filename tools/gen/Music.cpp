// Music loops and sound effects, synthesised. A song is a chord progression in one key played
// by a pad, a bass, an arpeggio and a bell melody that walks over the chord tones, with soft
// noise percussion for the livelier pieces; each loops without a seam because every note and
// drum hit that rings past the end wraps around to the start. Effects are short, soft and
// pitched so they sit over any of the songs.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "Art.h"
#include "ContentParts.h"
#include "Synth.h"

namespace gen {

namespace {

// Songs point at these tables through lead and padVoice, and Render compares one of those pointers
// by address, so the voice tables must keep their identity and not be copied per song.
const std::vector<Partial> kPiano = {
    {1, 1, 1}, {2, 0.5f, 0.6f}, {3, 0.22f, 0.4f}, {4, 0.1f, 0.3f}, {5, 0.05f, 0.25f}};
const std::vector<Partial> kPad = {{1, 1, 1}, {2, 0.3f, 1}, {3, 0.12f, 1}, {4, 0.05f, 1}};
const std::vector<Partial> kString = {{1, 1, 1},    {2, 0.5f, 1},  {3, 0.33f, 1},
                                      {4, 0.2f, 1}, {5, 0.12f, 1}, {6, 0.08f, 1}};
const std::vector<Partial> kBass = {{1, 1, 1}, {2, 0.35f, 0.6f}, {3, 0.1f, 0.4f}};

// Filtered noise bursts: a shaker, a soft snare, a hand drum or wind, added into `out`
// (wrapping round its end when `loop`).
struct Noise {
  // Times are in seconds. The attack is a straight rise, decay is the time constant of the
  // exponential fall, and length cuts the burst off wherever the envelope then stands. Callers
  // fill this struct by position, so the order of the fields is part of its interface.
  float start = 0, length = 0.1f, attack = 0.002f, decay = 0.05f, amplitude = 0.2f;
  // A coefficient applied once per sample, so the same value gives a different colour at another
  // sample rate.
  float lowpass = 0.5f;  // 0 … 1, fraction of the band kept (lower is darker)
  float highpass = 0;    // 0 … 1, removes rumble
  float tone = 0;        // an added sine at this frequency (body of a drum), 0 for none
  float toneDrop = 1;    // the tone's pitch at the end relative to its start
};

// Adds to what is already in the buffer, so hits can be layered and overlap. With loop set, the
// index wraps and out must hold at least one sample, because its size is the divisor; without it,
// whatever passes the end is dropped. The same seed always gives the same noise.
void AddNoise(std::vector<float>& out, int rate, const Noise& n, uint32_t seed, bool loop) {
  art::Random rng(seed);
  const long first = std::lround(n.start * rate), count = std::lround(n.length * rate);
  const long size = static_cast<long>(out.size());
  float low = 0, lowState = 0, phase = 0;
  for (long i = 0; i < count; ++i) {
    long at = first + i;
    if (loop)
      at = ((at % size) + size) % size;
    else if (at >= size)
      break;
    const float t = static_cast<float>(i) / rate;
    // One decay time after the attack the level is down to about 0.37, after two to 0.14.
    float env = t < n.attack ? t / n.attack : std::exp(-(t - n.attack) / n.decay);
    float white = rng.Next() * 2 - 1;
    // One-pole low-pass: each sample moves this fraction of the way to the new noise value. At 1
    // the noise passes unchanged, at 0.05 only slow movement survives.
    low += n.lowpass * (white - low);
    // High-pass by subtraction: lowState is a slow average of the signal, trailing it by 5% a
    // sample, and highpass says how much of that average to take away.
    float band = low - n.highpass * lowState;
    lowState += 0.05f * (low - lowState);
    float v = band;
    if (n.tone > 0) {
      // The pitch falls by equal ratios in equal times. A tone of 90 with a drop of 0.5 and a
      // length of 0.25 s starts at 90 Hz, passes about 64 Hz halfway and ends at 45 Hz.
      float f = n.tone * std::pow(n.toneDrop, t / n.length);
      // Phase is summed in cycles rather than computed from t, so the moving frequency bends the
      // wave without jumps that would click.
      phase += f / rate;
      v = v * 0.4f + std::sin(2 * static_cast<float>(std::numbers::pi) * phase) * 0.8f;
    }
    out[static_cast<size_t>(at)] += v * env * n.amplitude;
  }
}

// --- Songs ---------------------------------------------------------------------------------

struct Chord {
  // Played as written by the bass; it need not match the first chord tone, which allows inversions
  // such as 42 under a D major chord.
  int root;                // MIDI note of the bass
  // Render indexes this list modulo its size, so it must not be empty. Three or four tones are
  // used here.
  std::vector<int> tones;  // chord tones, MIDI, around the middle
};

// Shaker is two noise hits per beat. Beat keeps the shaker and adds a low drum on the first and
// third beat and a snare on the second and fourth. Pulse is one low drum on every beat, with no
// shaker.
enum class Drums { None, Shaker, Beat, Pulse };

// The song tables use designated initialisers, which C++ accepts only in declaration order, so
// moving a field here means reordering the entries that name it.
struct Song {
  float bpm = 90;
  std::vector<Chord> chords;  // one per bar
  int beatsPerBar = 4;
  float padLevel = 0.06f, bassLevel = 0.2f, arpLevel = 0.05f, melodyLevel = 0.15f;
  const std::vector<Partial>* lead = &kBellPartials;
  const std::vector<Partial>* padVoice = &kPad;
  // Added on top of whichever bass style is chosen, the waltz included.
  int arpPattern = 0;     // 0 none, 1 eighths up, 2 broken, 3 sixteenths
  // Values below 1 count as 1. From 4 upwards some notes are stretched, so a bar may hold fewer.
  int melodyDensity = 2;  // notes per bar, roughly
  Drums drums = Drums::None;
  // Has no effect on the bass line of a waltz, which Render tests first.
  bool bassPulse = false;  // eighth-note bass
  bool waltz = false;      // three beats: the bass on one, the chord on two and three
  // Drives the melody only; the percussion uses fixed seeds. SongFor replaces it with a hash of
  // the name.
  uint32_t seed = 1;
  int melodyShift = 12;  // melody octave relative to the chord tones
};

// Builds the loop bar by bar: pad, bass, optional arpeggio and melody go into a looping Track,
// then the drums are added to a copy of its samples. The length follows from tempo and chord
// count: bgm_chat at 104 bpm has beats of 0.577 s, bars of 2.31 s and four chords, so it lasts
// about 9.2 s.
std::vector<float> Render(const Song& song) {
  const float beat = 60.f / song.bpm, bar = beat * song.beatsPerBar;
  const float length = bar * song.chords.size();
  Track t(kMusicRate, length, /*loop=*/true);
  Voice pad;
  pad.partials = *song.padVoice;
  // A quarter of a bar, capped at half a second, so fast songs still reach full pad level early in
  // the bar. The 1.2 s bars of bgm_masquerade give 0.3 s.
  pad.attack = std::min(0.5f, bar * 0.25f);
  pad.release = bar * 0.5f;
  pad.amplitude = song.padLevel;
  pad.vibratoRate = 4.5f;
  pad.vibratoDepth = 0.0015f;
  Voice bass;
  bass.partials = kBass;
  bass.attack = 0.015f;
  // Repeated eighths need a short decay to stay separate; a single held note per bar needs a long
  // one.
  bass.decay = song.bassPulse ? 0.25f : 1.2f;
  bass.release = 0.3f;
  bass.amplitude = song.bassLevel;
  Voice arp;
  arp.partials = kBellPartials;
  arp.attack = 0.004f;
  arp.decay = 0.3f;
  arp.release = 0.2f;
  arp.amplitude = song.arpLevel;
  Voice lead;
  lead.partials = *song.lead;
  lead.attack = 0.008f;
  // The test is on the address, so only a song whose lead points at kString itself gets this decay
  // and the deeper vibrato below. A copy with equal partials would be treated as a plucked voice.
  lead.decay = song.lead == &kString ? 0 : 0.7f;
  lead.release = 0.3f;
  lead.amplitude = song.melodyLevel;
  lead.vibratoRate = 5;
  lead.vibratoDepth = song.lead == &kString ? 0.004f : 0.002f;

  // One generator serves the whole song, and each draw shifts those after it. Adding, removing or
  // reordering a call to Next changes the melody of every song from that point on.
  art::Random rng(song.seed);
  // Kept across bars so the line continues over a chord change. It is a position in the pool, not
  // a pitch, so the same index can sound a different note under the next chord; -1 means nothing
  // has been chosen yet.
  int last = -1;  // index into the melody's note pool of the previous note
  for (size_t b = 0; b < song.chords.size(); ++b) {
    const Chord& c = song.chords[b];
    const float start = b * bar;
    for (int n : c.tones)
      for (float detune : {0.997f, 1.003f}) {
        // Each tone is played twice, 0.3% flat and 0.3% sharp, and the two beat slowly against
        // each other. At 440 Hz that is 438.7 and 441.3 Hz, or about 2.6 beats a second.
        pad.frequency = NoteFrequency(n) * detune;
        // The hold stops 0.15 s before the bar does, so a bar has to be longer than that. The
        // shortest in the tables is 1.2 s.
        t.Add(pad, start, bar - 0.15f);
      }
    if (song.waltz) {
      bass.frequency = NoteFrequency(c.root);
      t.Add(bass, start, beat * 0.9f);
      // A copy, so the louder level and shorter decay do not leak into the arpeggio below, which
      // may play in the same bar.
      Voice chord = arp;
      chord.amplitude = song.arpLevel * 1.4f;
      chord.decay = 0.25f;
      // Beat one belongs to the bass, so this starts at the second beat. The inner loop leaves out
      // the first tone, which in the waltzes here is the bass note some octaves higher.
      for (int k = 1; k < song.beatsPerBar; ++k)
        for (size_t n = 1; n < c.tones.size(); ++n) {
          chord.frequency = NoteFrequency(c.tones[n]);
          t.Add(chord, start + k * beat, beat * 0.5f);
        }
    } else if (song.bassPulse) {
      for (int i = 0; i < song.beatsPerBar * 2; ++i) {
        // Every fourth eighth jumps up an octave. With root 38 a four-beat bar plays 38 38 38 50
        // 38 38 38 50.
        bass.frequency = NoteFrequency(c.root + (i % 4 == 3 ? 12 : 0));
        t.Add(bass, start + i * beat / 2, beat * 0.4f);
      }
    } else {
      bass.frequency = NoteFrequency(c.root);
      t.Add(bass, start, bar * 0.6f);
      // The fifth above the root answers it at half level. In a four-beat bar the root is held for
      // 2.4 beats and the fifth enters at beat 2.5 for one beat. The level is changed on a copy,
      // so the root of the next bar keeps its full strength.
      bass.frequency = NoteFrequency(c.root + 7);
      Voice soft = bass;
      soft.amplitude *= 0.5f;
      t.Add(soft, start + beat * (song.beatsPerBar - 1.5f), beat);
    }
    if (song.arpPattern > 0) {
      // Pattern 3 plays four steps per beat, the others two. The step index restarts with each
      // bar, so a figure that does not divide evenly is cut at the bar line: three tones over
      // eight steps give 0 1 2 0 1 2 0 1.
      const int steps = song.arpPattern == 3 ? song.beatsPerBar * 4 : song.beatsPerBar * 2;
      const float step = bar / steps;
      for (int i = 0; i < steps; ++i) {
        size_t k = c.tones.size();
        // The broken pattern leaps instead of climbing. With four tones the eight steps pick 0 2 1
        // 3 2 0 3 1.
        int idx =
            song.arpPattern == 2 ? static_cast<int>((i * 2 + i / 2) % k) : static_cast<int>(i % k);
        arp.frequency = NoteFrequency(c.tones[static_cast<size_t>(idx)] + 12);
        // Pattern 1 is shifted by half a step, so its notes fall between the eighths, where the
        // bass and drums do not play. The last one still starts inside the bar.
        t.Add(arp, start + i * step + (song.arpPattern == 1 ? step * 0.5f : 0), step * 0.8f);
      }
    }
    // The melody: on strong beats a chord tone, between them a neighbour step, walking with
    // small intervals so it sings.
    std::vector<int> pool;
    // Every melody note is taken from this pool, so the tune stays on chord tones throughout.
    // Tones 65, 69 and 72 with a shift of 12 give 77, 81, 84, 89, 93 and 96.
    for (int n : c.tones) {
      pool.push_back(n + song.melodyShift);
      pool.push_back(n + song.melodyShift + 12);
    }
    // The walk moves by index, so neighbours in the pool have to be neighbours in pitch. The loop
    // above appends low and high copies in turn, and some chords are not listed in rising order.
    std::sort(pool.begin(), pool.end());
    const int notes = std::max(1, song.melodyDensity);
    float at = 0;
    for (int i = 0; i < notes; ++i) {
      float dur = bar / notes;
      // In denser melodies about three notes in ten last half as long again, the final one
      // excepted. The random draw happens before that last test, so it is used up for the final
      // note too.
      if (notes >= 4 && rng.Next() < 0.3f && i + 1 < notes) dur *= 1.5f;
      // Stretched notes can use up the bar early. With four notes in a 2 s bar, three stretches
      // start at 0, 0.75 and 1.5 s; the third is cut from 0.75 to 0.5 s, the fourth is left with
      // nothing, and the check below ends the bar.
      if (at + dur > bar) dur = bar - at;
      if (dur <= 0.05f) break;
      int target;
      if (last < 0) {
        // The first note of a song starts in the middle of the pool, leaving room to walk either
        // way: index 3 of 6.
        target = static_cast<int>(pool.size() / 2);
      } else {
        int step = static_cast<int>(std::floor(rng.Next() * 3)) - 1;  // −1, 0, +1
        // The clamp holds the walk at the ends of the pool and also covers a change to a smaller
        // chord: index 7 from a four-tone chord becomes 5 under a triad, whose pool has six
        // entries.
        target = std::clamp(last + step, 0, static_cast<int>(pool.size()) - 1);
      }
      // Stored before the rest is decided, so the walk goes on through a silent note.
      last = target;
      // The first note of a bar is never a rest, though its random draw is still taken.
      if (rng.Next() < 0.12f && i > 0) {  // a rest now and then
        at += dur;
        continue;
      }
      lead.frequency = NoteFrequency(pool[static_cast<size_t>(target)]);
      t.Add(lead, start + at, dur * 0.92f);
      at += dur;
    }
  }
  // A copy of the finished notes. Drums are written straight into it, so anything added to the
  // Track after this would not be heard.
  std::vector<float> out = t.Samples();
  if (song.drums != Drums::None) {
    const float total = length;
    // Rounded, because the float division can land just under a whole number and truncation would
    // then lose the last beat.
    const int beats = static_cast<int>(std::lround(total / beat));
    for (int i = 0; i < beats; ++i) {
      const float at = i * beat;
      const int inBar = i % song.beatsPerBar;
      if (song.drums == Drums::Shaker || song.drums == Drums::Beat) {
        // The second hit of each beat is softer, 0.05 against 0.08. Each hit has its own seed so
        // that repeats do not sound stamped, and since the seeds depend only on position, a given
        // bar has the same shaker noise in every song that uses it.
        for (int k = 0; k < 2; ++k)
          AddNoise(out, kMusicRate,
                   {at + k * beat / 2, 0.08f, 0.004f, 0.025f, k ? 0.05f : 0.08f, 0.9f, 0.9f},
                   100 + i * 2 + k, true);
      }
      if (song.drums == Drums::Beat) {
        // The low drum: mostly a sine falling from 90 to 45 Hz, with dark noise beneath it.
        if (inBar == 0 || inBar == 2)
          AddNoise(out, kMusicRate, {at, 0.25f, 0.002f, 0.09f, 0.5f, 0.2f, 0, 90, 0.5f}, 300 + i,
                   true);
        // The snare: brighter noise with the rumble reduced, over a body that falls from 190 to
        // 152 Hz.
        if (inBar == 1 || inBar == 3)
          AddNoise(out, kMusicRate, {at, 0.18f, 0.002f, 0.05f, 0.14f, 0.7f, 0.6f, 190, 0.8f},
                   500 + i, true);
      }
      if (song.drums == Drums::Pulse)
        AddNoise(out, kMusicRate, {at, 0.3f, 0.003f, 0.12f, 0.45f, 0.15f, 0, 70, 0.6f}, 700 + i,
                 true);
    }
  }
  // Comes after the drums so that notes and percussion are levelled as one mix.
  Normalize(out, 0.7f);
  return out;
}

// The seventh is given in semitones above the root, 11 for a major and 10 for a minor seventh; 0
// leaves it out. Triad(62, true, 10) gives 62, 65, 69, 72.
std::vector<int> Triad(int root, bool minor, int seventh = 0) {
  std::vector<int> tones = {root, root + (minor ? 3 : 4), root + 7};
  if (seventh) tones.push_back(root + seventh);
  return tones;
}

// The story's own pieces, by name; each says only where it differs from a plain Song.
struct NamedSong {
  // Must be lower case: SongFor lowers the requested name and then compares it whole.
  const char* name;
  Song song;
};
const NamedSong kStorySongs[] = {
    // Light plucks for the chat room.
    {"bgm_chat",
     {.bpm = 104,
      .chords = {{41, Triad(65, false)},
                 {43, Triad(67, true)},
                 {45, Triad(69, true)},
                 {46, Triad(70, false, 11)}},
      .padLevel = 0.04f,
      .arpLevel = 0.06f,
      .arpPattern = 1,
      .melodyDensity = 4}},
    // Brisk fencing: a driving bass, running sixteenths, strings.
    {"bgm_duel",
     {.bpm = 132,
      .chords = {{38, Triad(62, true)},
                 {34, Triad(58, false)},
                 {36, Triad(60, false)},
                 {33, {57, 61, 64}}},
      .arpLevel = 0.04f,
      .melodyLevel = 0.11f,
      .lead = &kString,
      .arpPattern = 3,
      .melodyDensity = 4,
      .drums = Drums::Beat,
      .bassPulse = true}},
    // The festival's climax: bells over a swelling choir of pads and a heartbeat drum.
    {"bgm_eclipse",
     {.bpm = 96,
      .chords = {{45, Triad(69, true)},
                 {41, Triad(65, false)},
                 {36, Triad(72, false)},
                 {43, Triad(67, false)},
                 {45, Triad(69, true)},
                 {41, Triad(65, false, 11)},
                 {38, Triad(62, true)},
                 {40, {64, 68, 71}}},
      .padLevel = 0.08f,
      .melodyLevel = 0.17f,
      .padVoice = &kString,
      .arpPattern = 1,
      .melodyDensity = 2,
      .drums = Drums::Pulse}},
    // A slow music-box waltz in E minor.
    {"bgm_ghost",
     {.bpm = 96,
      .chords = {{40, Triad(64, true)},
                 {45, Triad(69, true)},
                 {47, {71, 75, 78}},
                 {40, Triad(64, true)},
                 {36, Triad(72, false)},
                 {45, Triad(69, true)},
                 {47, {71, 75, 78, 81}},
                 {40, Triad(64, true)}},
      .beatsPerBar = 3,
      .padLevel = 0.03f,
      .arpLevel = 0.05f,
      .melodyDensity = 3,
      .waltz = true,
      .melodyShift = 24}},
    // A grand ballroom waltz in D major.
    {"bgm_masquerade",
     {.bpm = 150,
      .chords = {{38, Triad(62, false)},
                 {45, {57, 61, 64, 67}},
                 {38, Triad(62, false)},
                 {43, Triad(67, false)},
                 {40, Triad(64, true)},
                 {45, {57, 61, 64, 67}},
                 {43, Triad(67, false)},
                 {38, Triad(62, false)}},
      .beatsPerBar = 3,
      .padLevel = 0.05f,
      .arpLevel = 0.06f,
      .melodyLevel = 0.12f,
      .lead = &kString,
      .padVoice = &kString,
      .melodyDensity = 3,
      .waltz = true}},
    // Arrival in the fog: low strings and a far bell.
    {"bgm_mist",
     {.bpm = 66,
      .chords = {{38, Triad(50, true)},
                 {34, Triad(46, false)},
                 {36, Triad(48, false, 10)},
                 {33, {45, 49, 52}}},
      .padLevel = 0.09f,
      .melodyLevel = 0.1f,
      .padVoice = &kString,
      .melodyDensity = 1,
      .melodyShift = 24}},
    // Dreamy stargazing: celesta over pads in E major.
    {"bgm_stars",
     {.bpm = 76,
      .chords = {{40, Triad(64, false, 11)},
                 {45, Triad(69, false, 11)},
                 {37, Triad(61, true, 10)},
                 {47, {59, 63, 66, 69}}},
      .padLevel = 0.07f,
      .arpLevel = 0.045f,
      .arpPattern = 3,
      .melodyDensity = 2,
      .melodyShift = 24}},
    // Calm and warm, a music box over soft chords.
    {"lobby",
     {.bpm = 84,
      .chords = {{41, Triad(65, false, 11)},
                 {38, Triad(62, true, 10)},
                 {46, Triad(58, false, 11)},
                 {48, {60, 64, 67, 70}}},
      .arpLevel = 0.05f,
      .arpPattern = 2,
      .melodyDensity = 3,
      .melodyShift = 24}},
};

// Moods, by words in a name, tried in this order.
struct MoodSong {
  // Lower case as well, and matched anywhere in the name, so a short word reaches far: "end" also
  // claims "weekend".
  std::vector<const char*> words;
  Song song;
};
// The first entry with a matching word wins, so order decides names that fit several moods:
// "sad_ending" takes the sad song because that entry stands before the one with "end".
const MoodSong kMoodSongs[] = {
    {{"title", "main", "theme"},
     {.bpm = 76,
      .chords = {{41, Triad(65, false, 11)},
                 {38, Triad(62, true, 10)},
                 {46, Triad(58, false, 11)},
                 {48, {60, 64, 67, 65}},
                 {41, Triad(65, false, 11)},
                 {45, Triad(57, true, 10)},
                 {46, Triad(58, false, 11)},
                 {48, {60, 62, 67, 64}}},
      .arpPattern = 1,
      .melodyDensity = 3}},
    {{"tens", "danger", "critical", "suspense", "chase", "crisis"},
     {.bpm = 112,
      .chords = {{45, Triad(57, true)},
                 {41, Triad(53, false)},
                 {38, Triad(62, true)},
                 {40, {56, 59, 64}}},
      .padLevel = 0.05f,
      .arpLevel = 0.035f,
      .melodyLevel = 0.1f,
      .lead = &kString,
      .padVoice = &kString,
      .arpPattern = 3,
      .melodyDensity = 2,
      .drums = Drums::Pulse,
      .bassPulse = true}},
    {{"sad", "tear", "farewell", "rain", "lonely"},
     {.bpm = 64,
      .chords = {{38, Triad(62, true)},
                 {46, Triad(58, false)},
                 {43, Triad(55, true)},
                 {45, {57, 61, 64}}},
      .arpLevel = 0.03f,
      .lead = &kPiano,
      .arpPattern = 2,
      .melodyDensity = 3}},
    {{"roman", "love", "heart", "date", "sweet"},
     {.bpm = 72,
      .chords = {{41, Triad(65, false, 11)},
                 {40, Triad(64, true, 10)},
                 {38, Triad(62, true, 10)},
                 {46, Triad(58, false, 11)}},
      .lead = &kPiano,
      .arpPattern = 2,
      .melodyDensity = 4}},
    {{"end", "finale", "credit", "true"},
     {.bpm = 84,
      .chords = {{43, Triad(67, false)},
                 {42, {62, 66, 69}},
                 {40, Triad(64, true)},
                 {36, Triad(60, false, 11)},
                 {43, Triad(67, false)},
                 {47, Triad(59, true)},
                 {36, Triad(60, false)},
                 {38, {62, 66, 69, 72}}},
      .padLevel = 0.07f,
      .arpPattern = 1,
      .melodyDensity = 2,
      .drums = Drums::Shaker}},
    {{"night", "myst", "moon", "ghost", "secret"},
     {.bpm = 80,
      .chords = {{40, Triad(64, true)},
                 {36, Triad(60, false, 11)},
                 {45, Triad(57, true, 10)},
                 {47, {59, 63, 66, 69}}},
      .arpLevel = 0.04f,
      .arpPattern = 3,
      .melodyDensity = 2}},
    {{"fun", "comic", "happy", "festival", "event"},
     {.bpm = 120,
      .chords = {{43, Triad(67, false)},
                 {40, Triad(64, true)},
                 {36, Triad(60, false)},
                 {38, Triad(62, false)}},
      .arpPattern = 1,
      .melodyDensity = 4,
      .drums = Drums::Beat,
      .bassPulse = true}},
};

// Daily life, and any name no mood claims.
const Song kDailySong = {.bpm = 96,
                         .chords = {{36, Triad(60, false)},
                                    {45, Triad(57, true, 10)},
                                    {41, Triad(65, false, 11)},
                                    {43, {62, 67, 71, 65}}},
                         .arpPattern = 1,
                         .melodyDensity = 4,
                         .drums = Drums::Shaker};

// Picks the song for a music name: the story's own pieces by name, then by the words in it;
// the melody is seeded by the name, so two names of one mood still sound different.
Song SongFor(const std::string& name) {
  std::string n;
  for (char ch : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Holds n by reference, so it sees the renaming done further down.
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  // FNV-1a over the lowered name, with the multiplication wrapping at 32 bits. Names that differ
  // only in case share one melody.
  uint32_t hash = 2166136261u;
  for (char ch : n) hash = (hash ^ static_cast<uint8_t>(ch)) * 16777619u;
  // Takes the song by value, so the constant tables keep their own seed.
  auto seeded = [hash](Song s) {
    s.seed = hash;
    return s;
  };
  // These two names borrow a mood by turning into a word that matches it. The hash was taken
  // before this, so each still gets a melody of its own.
  if (n == "bgm_tender") n = "romance";
  if (n == "bgm_dawn") n = "ending";
  // Whole names go first; otherwise "bgm_ghost" would be caught by the word "ghost" in the mood
  // table.
  for (const NamedSong& named : kStorySongs)
    if (n == named.name) return seeded(named.song);
  for (const MoodSong& mood : kMoodSongs)
    if (std::any_of(mood.words.begin(), mood.words.end(), has)) return seeded(mood.song);
  return seeded(kDailySong);
}

// --- Effects -------------------------------------------------------------------------------

std::vector<float> Silence(float seconds, int rate = kEffectRate) {
  return std::vector<float>(static_cast<size_t>(seconds * rate), 0.f);
}

// Adds sample by sample over the shorter of the two lengths and never grows the target. Nothing is
// resampled, so both sides must use the same rate.
void Mix(std::vector<float>& into, const Track& t, float gain = 1) {
  const std::vector<float>& s = t.Samples();
  for (size_t i = 0; i < std::min(into.size(), s.size()); ++i) into[i] += s[i] * gain;
}

// Levels the sound, then fades the last 10 ms down to exactly zero, so an effect that is still
// ringing does not end in a click. A sound shorter than that is faded over its whole length, and
// an empty one skips the loop.
std::vector<uint8_t> Finish(std::vector<float> s, float peak, int rate = kEffectRate) {
  Normalize(s, peak);
  const size_t fade = std::min(s.size(), static_cast<size_t>(rate * 0.01f));
  for (size_t i = 0; i < fade; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / fade;
  return WavBytes(s, rate);
}
// Writes the default effect rate into the result, so the Track must have been created with
// kEffectRate.
std::vector<uint8_t> Finish(const Track& t, float peak) {
  return Finish(t.Samples(), peak);
}

Voice BellVoice(int note, float amp, float decay) {
  return {.frequency = NoteFrequency(note),
          .partials = kBellPartials,
          .amplitude = amp,
          .attack = 0.003f,
          .decay = decay,
          .release = 0.08f};
}

// Each note is held for one and a half steps and so overlaps the next, while the last is held for
// the whole tail with a longer decay. Four notes at 0.055 s with a tail of 0.2 s make 0.42 s: the
// last starts at 0.165 s and is held to 0.365 s, which leaves one step for its release.
std::vector<uint8_t> Arpeggio(const std::vector<int>& notes, float step, float decay, float tail,
                              float peak) {
  const float length = step * notes.size() + tail;
  Track t(kEffectRate, length);
  for (size_t i = 0; i < notes.size(); ++i)
    t.Add(BellVoice(notes[i], 0.4f, i + 1 == notes.size() ? decay * 1.6f : decay), i * step,
          i + 1 == notes.size() ? tail : step * 1.5f);
  return Finish(t, peak);
}

// Eight short bells at every tenth of the length, so the last starts at 0.7 of it and has time to
// fade. The pitches are drawn from a C major chord over two octaves, so any order is in tune, and
// the fixed seed repeats the same order on each run.
std::vector<uint8_t> Sparkle(float length, int seed, float peak) {
  Track t(kEffectRate, length);
  art::Random rng(static_cast<uint32_t>(seed));
  const int notes[] = {84, 88, 91, 96, 100, 103};
  for (int i = 0; i < 8; ++i) {
    Voice v = BellVoice(notes[static_cast<int>(rng.Next() * 6)], 0.18f, 0.12f);
    t.Add(v, i * length / 10, 0.1f);
  }
  return Finish(t, peak);
}

// Matches words anywhere in the lowered name, and the first test that fits wins, so the order of
// the blocks matters. "door_knock" is a knock because that test precedes the door, "doorbell" is a
// door, and "windchime" is a bell. A new word has to be placed with the blocks above it in mind.
std::vector<uint8_t> StoryEffect(const std::string& name) {
  std::string n;
  for (char ch : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  if (has("applause") || has("clap")) {
    // Many hands: short bright bursts, dense at first, thinning out.
    std::vector<float> s = Silence(2.4f);
    art::Random rng(131);
    for (int i = 0; i < 260; ++i) {
      // The exponent crowds the claps towards the start: a draw of 0.5 lands at 0.85 s instead of
      // 1.05 s. The latest begins before 2.1 s and ends within the 2.4 s buffer.
      float t = std::pow(rng.Next(), 1.3f) * 2.1f;
      AddNoise(s, kEffectRate, {t, 0.05f, 0.001f, 0.012f, 0.25f + 0.2f * rng.Next(), 0.8f, 0.7f},
               200 + i, false);
    }
    return Finish(std::move(s), 0.6f);
  }
  if (has("lantern") || has("flame")) {
    // A creak of the handle, then the soft whoosh of the flame catching.
    std::vector<float> s = Silence(1.2f);
    Track creak(kEffectRate, 1.2f);
    creak.Add({.frequency = 420,
               .glideTo = 360,
               .glideTime = 0.25f,
               .partials = {{1, 1, 1}, {2.1f, 0.5f, 1}, {3.3f, 0.3f, 1}},
               .amplitude = 0.08f,
               .attack = 0.02f,
               .release = 0.05f,
               .tremoloRate = 40,
               .tremoloDepth = 0.7f},
              0.02f, 0.25f);
    Mix(s, creak);
    // Begins at 0.35 s, after the creak's hold has ended at 0.27 s, and its slow attack turns the
    // noise into a whoosh rather than a hit.
    AddNoise(s, kEffectRate, {0.35f, 0.8f, 0.12f, 0.25f, 0.5f, 0.15f, 0.2f}, 141, false);
    return Finish(std::move(s), 0.6f);
  }
  if (has("owl")) {
    // Two soft hoots, the second lower and longer.
    Track t(kEffectRate, 1.6f);
    Voice v{.frequency = 410,
            .glideTo = 380,
            .glideTime = 0.2f,
            .partials = {{1, 1, 1}, {2, 0.12f, 1}},
            .amplitude = 0.4f,
            .attack = 0.05f,
            .release = 0.12f,
            .vibratoRate = 6,
            .vibratoDepth = 0.01f};
    t.Add(v, 0.05f, 0.18f);
    // The voice is reused, so the pitch and both glide settings have to be replaced together; the
    // envelope and vibrato carry over from the first hoot.
    v.frequency = 390;
    v.glideTo = 340;
    v.glideTime = 0.5f;
    t.Add(v, 0.55f, 0.5f);
    return Finish(t, 0.55f);
  }
  if (has("sword") || has("clash") || has("foil") || has("blade")) {
    // Two blades meeting: a bright scrape and an inharmonic ring.
    std::vector<float> s = Silence(1.0f);
    AddNoise(s, kEffectRate, {0, 0.08f, 0.001f, 0.02f, 0.5f, 0.95f, 0.9f}, 151, false);
    Track t(kEffectRate, 1.0f);
    t.Add({.frequency = 1850,
           .partials = {{1, 1, 1}, {1.47f, 0.6f, 0.8f}, {2.31f, 0.4f, 0.6f}, {3.6f, 0.25f, 0.4f}},
           .amplitude = 0.3f,
           .attack = 0.001f,
           .decay = 0.18f,
           .release = 0.1f},
          0.005f, 0.6f);
    Mix(s, t);
    return Finish(std::move(s), 0.6f);
  }
  if (has("knock")) {
    std::vector<float> s = Silence(0.9f);
    // Knocks at 0.05, 0.27 and 0.49 s, each with its own seed so they differ slightly.
    for (int i = 0; i < 3; ++i)
      AddNoise(s, kEffectRate,
               {0.05f + i * 0.22f, 0.2f, 0.001f, 0.04f, 0.6f, 0.25f, 0.2f, 140, 0.7f}, 11 + i,
               false);
    return Finish(std::move(s), 0.7f);
  }
  if (has("door") || has("open") || has("close")) {
    std::vector<float> s = Silence(1.2f);
    Track creak(kEffectRate, 1.2f);
    creak.Add({.frequency = 180,
               .glideTo = 320,
               .glideTime = 0.7f,
               .partials = {{1, 1, 1}, {2, 0.6f, 1}, {3, 0.4f, 1}, {5, 0.2f, 1}},
               .amplitude = 0.12f,
               .attack = 0.1f,
               .release = 0.2f,
               .tremoloRate = 30,
               .tremoloDepth = 0.6f},
              0.05f, 0.7f);
    Mix(s, creak);
    // The thud of the door shutting, placed after the creak's hold ends at 0.75 s.
    AddNoise(s, kEffectRate, {0.85f, 0.3f, 0.002f, 0.08f, 0.6f, 0.2f, 0.1f, 80, 0.6f}, 5, false);
    return Finish(std::move(s), 0.7f);
  }
  if (has("step") || has("foot") || has("walk") || has("run")) {
    std::vector<float> s = Silence(1.4f);
    // The shorter gap turns walking into running. The loop below then makes seven steps instead of
    // four, and alternates two levels for the left and right foot.
    const float gap = has("run") ? 0.18f : 0.32f;
    for (int i = 0; i * gap < 1.2f; ++i)
      AddNoise(
          s, kEffectRate,
          {0.05f + i * gap, 0.12f, 0.002f, 0.03f, i % 2 ? 0.45f : 0.55f, 0.3f, 0.3f, 110, 0.6f},
          21 + i, false);
    return Finish(std::move(s), 0.6f);
  }
  if (has("bell") || has("chime") || has("clock")) {
    Track t(kEffectRate, 3);
    const int notes[] = {76, 72, 74, 67};
    for (int i = 0; i < 4; ++i) {
      Voice v = BellVoice(notes[i], 0.4f, 0.9f);
      // Replaces the partials BellVoice set with a less harmonic set, for a larger bell. Strokes
      // come every half second, and the last is held until 2.7 s of the 3 s.
      v.partials = {{1, 1, 1},
                    {2.4f, 0.5f, 0.6f},
                    {3.0f, 0.3f, 0.5f},
                    {4.5f, 0.2f, 0.3f},
                    {5.2f, 0.1f, 0.2f}};
      t.Add(v, i * 0.5f, 1.2f);
    }
    return Finish(t, 0.7f);
  }
  if (has("heart")) {
    std::vector<float> s = Silence(1.6f);
    // Two heartbeats 0.8 s apart, each a strong thump followed 0.22 s later by a softer and
    // slightly lower one.
    for (int i = 0; i < 2; ++i) {
      AddNoise(s, kEffectRate, {0.05f + i * 0.8f, 0.25f, 0.004f, 0.08f, 0.8f, 0.05f, 0, 55, 0.8f},
               31 + i, false);
      AddNoise(s, kEffectRate, {0.27f + i * 0.8f, 0.2f, 0.004f, 0.07f, 0.55f, 0.05f, 0, 50, 0.8f},
               41 + i, false);
    }
    return Finish(std::move(s), 0.75f);
  }
  if (has("thunder") || has("storm")) {
    std::vector<float> s = Silence(2.5f);
    AddNoise(s, kEffectRate, {0, 0.2f, 0.002f, 0.08f, 0.6f, 0.8f, 0.4f}, 51, false);
    // The rumble starts under the crack and keeps only the slowest part of the noise, with a long
    // decay that lasts almost to the end of the buffer.
    AddNoise(s, kEffectRate, {0.1f, 2.3f, 0.05f, 0.7f, 0.9f, 0.03f, 0}, 52, false);
    return Finish(std::move(s), 0.75f);
  }
  if (has("rain") || has("wind") || has("wave")) {
    std::vector<float> s = Silence(3);
    // The 10 s decay is far longer than the sound, so the noise stays nearly level: it is still at
    // about 0.79 of its peak after 3 s. Wind differs from rain and waves only in its much darker
    // filter.
    AddNoise(s, kEffectRate, {0, 3, 0.6f, 10, 0.3f, has("wind") ? 0.04f : 0.5f, 0.5f}, 61, false);
    // One slow swell over the whole sound: 2.1 radians a second takes about 3 s for a full turn,
    // moving the gain between 0.4 and 1.
    for (size_t i = 0; i < s.size(); ++i)
      s[i] *= 0.7f + 0.3f * std::sin(static_cast<float>(i) / kEffectRate * 2.1f);
    return Finish(std::move(s), 0.5f);
  }
  if (has("page") || has("paper") || has("book")) {
    std::vector<float> s = Silence(0.5f);
    AddNoise(s, kEffectRate, {0.02f, 0.35f, 0.08f, 0.08f, 0.5f, 0.8f, 0.8f}, 71, false);
    return Finish(std::move(s), 0.5f);
  }
  if (has("glass") || has("break") || has("shatter")) {
    std::vector<float> s = Silence(1);
    AddNoise(s, kEffectRate, {0, 0.8f, 0.001f, 0.15f, 0.7f, 0.95f, 0.9f}, 81, false);
    Track t(kEffectRate, 1);
    // Shards: six tiny bells climbing by three semitones, 50 ms apart, over the noise burst.
    for (int i = 0; i < 6; ++i) t.Add(BellVoice(96 + i * 3, 0.15f, 0.08f), 0.02f + i * 0.05f, 0.1f);
    Mix(s, t);
    return Finish(std::move(s), 0.65f);
  }
  if (has("phone") || has("message") || has("notif") || has("dm"))
    return Arpeggio({88, 93}, 0.09f, 0.15f, 0.3f, 0.6f);
  if (has("magic") || has("spark") || has("twinkle") || has("star")) return Sparkle(1.2f, 91, 0.6f);
  if (has("laugh") || has("cheer") || has("crowd") || has("murmur")) {
    std::vector<float> s = Silence(1.5f);
    // Bursts of 0.3 s start every 0.12 s, so they overlap and blur into one murmur.
    for (int i = 0; i < 10; ++i)
      AddNoise(s, kEffectRate, {i * 0.12f, 0.3f, 0.05f, 0.15f, 0.3f, 0.3f, 0.6f}, 101 + i, false);
    return Finish(std::move(s), 0.5f);
  }
  if (has("surprise") || has("shock") || has("gasp")) {
    Track t(kEffectRate, 0.8f);
    Voice v = BellVoice(79, 0.4f, 0.3f);
    // Slides up a full octave in 80 ms, which gives the startled sound.
    v.glideTo = NoteFrequency(91);
    v.glideTime = 0.08f;
    t.Add(v, 0, 0.4f);
    return Finish(t, 0.6f);
  }
  // Anything else: a soft two-note chime.
  return Arpeggio({79, 84}, 0.12f, 0.25f, 0.5f, 0.55f);
}

}  // namespace

// Interface names are matched whole and with their exact case. Any other name goes on to
// StoryEffect, which ignores case and always returns a sound, so no name is refused.
std::vector<uint8_t> InterfaceEffect(const std::string& name) {
  if (name == "Hint") return Sparkle(0.6f, 3, 0.55f);
  if (name == "PurchaseRuby") {
    // A gem chime: a bright rising run over a shimmering chord.
    Track t(kEffectRate, 0.9f);
    const int run[] = {83, 88, 91, 95, 100};
    for (int i = 0; i < 5; ++i) t.Add(BellVoice(run[i], 0.35f, 0.15f), i * 0.05f, 0.12f);
    // The chord enters at 0.25 s, one step after the last note of the run.
    for (int n : {76, 83, 88}) t.Add(BellVoice(n, 0.2f, 0.35f), 0.25f, 0.5f);
    return Finish(t, 0.6f);
  }
  if (name == "ChoiceConfirm") return Arpeggio({81, 88}, 0.07f, 0.12f, 0.25f, 0.55f);
  if (name == "ChoiceSuccess") return Arpeggio({72, 76, 79, 84, 88}, 0.07f, 0.18f, 0.5f, 0.6f);
  if (name == "ChoiceFail") {
    Track t(kEffectRate, 0.8f);
    Voice v = BellVoice(70, 0.4f, 0.25f);
    v.partials = kPiano;
    t.Add(v, 0, 0.25f);
    // The same voice plays the second note, now lower and sagging a semitone from 65 to 64. The
    // glide is set only here, so the first note holds its pitch.
    v.frequency = NoteFrequency(65);
    v.glideTo = NoteFrequency(64);
    v.glideTime = 0.3f;
    t.Add(v, 0.22f, 0.45f);
    return Finish(t, 0.55f);
  }
  if (name == "EnterEpisode") {
    // A soft swell of air and a bell chord, as the title card slides in.
    std::vector<float> s = Silence(1.6f);
    // The air takes 0.35 s to swell, so it peaks just after the bell chord enters at 0.3 s.
    AddNoise(s, kEffectRate, {0, 0.7f, 0.35f, 0.2f, 0.25f, 0.3f, 0.7f}, 7, false);
    Track t(kEffectRate, 1.6f);
    for (int n : {65, 69, 72, 76}) t.Add(BellVoice(n + 12, 0.22f, 0.6f), 0.3f, 1.0f);
    t.Add(BellVoice(93, 0.1f, 0.3f), 0.45f, 0.4f);
    Mix(s, t);
    return Finish(std::move(s), 0.6f);
  }
  if (name == "Touch_01") return Arpeggio({88}, 0.05f, 0.03f, 0.05f, 0.6f);
  if (name == "Touch_02") return Arpeggio({81}, 0.05f, 0.035f, 0.06f, 0.55f);
  if (name == "GetItem") return Arpeggio({84, 88, 91, 96}, 0.055f, 0.12f, 0.2f, 0.6f);
  if (name == "Caution") return Arpeggio({75, 70}, 0.12f, 0.08f, 0.12f, 0.5f);
  if (name == "Purchase") return Arpeggio({83, 88}, 0.075f, 0.2f, 0.36f, 0.6f);
  return StoryEffect(name);
}

// The opening sound: the night song as a bed, one low bell over it, and fades at both ends. The
// bell comes in at 2 s, so the intro should be longer than that for it to be heard.
std::vector<uint8_t> IntroSound(float seconds) {
  std::vector<float> song = Render(SongFor("night"));
  std::vector<float> s(static_cast<size_t>(seconds * kMusicRate), 0.f);
  // The song is a seamless loop, so the modulo can repeat it for any length. It lasts 12 s, four
  // bars of 3 s, and is lowered to leave room for the bell.
  for (size_t i = 0; i < s.size(); ++i) s[i] = song[i % song.size()] * 0.7f;
  Track bell(kMusicRate, seconds);
  Voice v = BellVoice(55, 0.6f, 1.6f);
  v.partials = {{1, 1, 1}, {2.4f, 0.5f, 0.6f}, {3.0f, 0.3f, 0.5f}, {4.5f, 0.2f, 0.3f}};
  bell.Add(v, 2.0f, 2.5f);
  Mix(s, bell);
  // Half a second in and one and a half out. In an intro shorter than 2 s the two fades overlap
  // and multiply; the minimum keeps each inside the buffer.
  const size_t in = kMusicRate / 2, out = static_cast<size_t>(kMusicRate * 1.5f);
  for (size_t i = 0; i < std::min(in, s.size()); ++i) s[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < std::min(out, s.size()); ++i)
    s[s.size() - 1 - i] *= static_cast<float>(i) / out;
  Normalize(s, 0.7f);
  return WavBytes(s, kMusicRate);
}

// Results keep the order of the names. All slots exist before the work begins and each task writes
// only its own, so the tasks need no lock; the song tables they share are only read.
std::vector<SoundFile> BuildMusic(const std::vector<std::string>& names) {
  std::vector<SoundFile> out(names.size());
  art::ParallelFor(static_cast<int>(names.size()), [&](int i) {
    out[static_cast<size_t>(i)] = {
        names[static_cast<size_t>(i)],
        WavBytes(Render(SongFor(names[static_cast<size_t>(i)])), kMusicRate)};
  });
  return out;
}

// Goes through InterfaceEffect rather than StoryEffect, so a list may mix interface names with
// story ones.
std::vector<SoundFile> BuildStoryEffects(const std::vector<std::string>& names) {
  std::vector<SoundFile> out(names.size());
  art::ParallelFor(static_cast<int>(names.size()), [&](int i) {
    out[static_cast<size_t>(i)] = {names[static_cast<size_t>(i)],
                                   InterfaceEffect(names[static_cast<size_t>(i)])};
  });
  return out;
}

}  // namespace gen
