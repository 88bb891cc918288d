#pragma once
// Encodes a short clip with FFmpeg's own libraries into the Matroska file the game's video
// player opens: MPEG-4 Part 2 pictures at a constant quantiser and a Vorbis sound track. Both
// encoders, the colour conversion and the muxer run bit-exact and single-threaded, so the same
// frames and sound give the same bytes on every run.
#include <cstdint>
#include <string>
#include <vector>

#include "OggVorbis.h"

namespace gen {

struct ClipInput {
  int width = 0, height = 0;  // even
  int fps = 0;
  std::vector<std::vector<uint8_t>> frames;  // RGBA8, width * height * 4 bytes each
  Pcm sound;                                 // may be empty: no sound track
};

// The Matroska bytes; empty, with `error`, when an encoder is missing or refuses the input.
std::vector<uint8_t> EncodeClip(const ClipInput& clip, std::string& error);

}  // namespace gen
