#pragma once
// The placeholder sound effects and the title music, synthesised at build time.
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

struct SoundFile {
  std::string path;  // relative to the output folder
  std::vector<uint8_t> wav;
};

// Effects are 44.1 kHz; the 8-second title loop is 22.05 kHz to stay small.
std::vector<SoundFile> BuildSounds();

}  // namespace gen
