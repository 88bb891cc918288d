#pragma once
// The harnesses the smoke program holds, each under its own entry point (the libFuzzer entry
// point of its source, renamed by the build), listed by fuzz/CMakeLists.txt.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

struct SmokeHarness {
  const char* name;
  int (*testOneInput)(const uint8_t* data, size_t size);
};

const std::vector<SmokeHarness>& SmokeHarnesses();

}  // namespace fuzz
