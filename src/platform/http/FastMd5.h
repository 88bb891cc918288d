#pragma once
// MD5 with the 64 steps of each block written out, for hashing large downloads and bundle files:
// markedly faster than Md5's looped form, so that hashing holds up downloads and cache checks
// less. It gives the same digests as Md5 (RFC 1321).
#include <cstddef>
#include <cstdint>

#include "platform/Md5.h"

namespace platform {

class FastMd5 {
 public:
  void Update(const void* data, size_t size);
  // Finishes the hash; the hasher then starts over, empty.
  Md5::Digest Final();

 private:
  void Blocks(const uint8_t* data, size_t count);

  uint32_t m_State[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  uint64_t m_Length = 0;
  uint8_t m_Buffer[64] = {};
  size_t m_Buffered = 0;
};

}  // namespace platform
