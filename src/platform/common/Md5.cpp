/*
 * Computes MD5 digests of data that may arrive in pieces, and converts digests to and from
 * hexadecimal text. Update gathers bytes into 64-byte blocks and passes them to Transform, which
 * mixes each block into m_State; Final adds the padding, reads the digest out of the state and
 * resets the object for the next message. How the data is cut into pieces does not change the
 * result.
 */
#include "platform/Md5.h"

#include <algorithm>
#include <cstring>

namespace platform {

Md5::Md5() {
  Reset();
}

void Md5::Reset() {
  // The starting state fixed by the MD5 standard. m_Buffer needs no clearing, since m_Buffered
  // says how many of its bytes count.
  m_State = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  m_Length = 0;
  m_Buffered = 0;
}

namespace {

// Reads the low byte first whatever the machine's byte order, and from any alignment: bytes 01 02
// 03 04 give 0x04030201.
inline uint32_t Load32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// `n` must be 1 to 31, since a shift by 32 is undefined; the steps use 4 to 23.
inline uint32_t Rotl(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

// Takes the bit of y where x has a 1 and the bit of z where it has a 0, without a branch.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) {
  return z ^ (x & (y ^ z));
}
// The same choice steered by z: x where z has a 1, y where it has a 0.
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) {
  return y ^ (z & (x ^ y));
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) {
  return x ^ y ^ z;
}
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) {
  return y ^ (x | ~z);
}

}  // namespace

// Each step changes only its first variable. The uses below rotate the order of the four names
// instead of moving values between them. Arguments are evaluated more than once, so they must be
// plain variables or constants.
#define OMBRELUNE_MD5_STEP(f, a, b, c, d, x, t, s) \
  a += f(b, c, d) + (x) + (t);                     \
  a = Rotl(a, s) + b;

// The 64 steps of each block are written out: several times faster than a loop over tables,
// which matters for the tens of megabytes of bundles hashed on every download and check.
void Md5::Transform(const uint8_t* data, size_t count) {
  // Sums wrap modulo 2^32, as MD5 requires, which unsigned arithmetic guarantees. With a `count`
  // of 0 the state is written back unchanged and `data` is not read.
  uint32_t a = m_State[0], b = m_State[1], c = m_State[2], d = m_State[3];
  for (size_t block = 0; block < count; ++block, data += 64) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = Load32(data + i * 4);
    // The state before the block is kept because it is added back after the 64 steps, which chains
    // each block to those before it.
    const uint32_t aa = a, bb = b, cc = c, dd = d;

    // The four rounds of 16 steps each use every word of the block once, in different orders: the
    // first from 0 upwards, the second from 1 in steps of 5, the third from 5 in steps of 3 and
    // the fourth from 0 in steps of 7, all modulo 16.
    OMBRELUNE_MD5_STEP(F, a, b, c, d, x[0], 0xd76aa478, 7)
    OMBRELUNE_MD5_STEP(F, d, a, b, c, x[1], 0xe8c7b756, 12)
    OMBRELUNE_MD5_STEP(F, c, d, a, b, x[2], 0x242070db, 17)
    OMBRELUNE_MD5_STEP(F, b, c, d, a, x[3], 0xc1bdceee, 22)
    OMBRELUNE_MD5_STEP(F, a, b, c, d, x[4], 0xf57c0faf, 7)
    OMBRELUNE_MD5_STEP(F, d, a, b, c, x[5], 0x4787c62a, 12)
    OMBRELUNE_MD5_STEP(F, c, d, a, b, x[6], 0xa8304613, 17)
    OMBRELUNE_MD5_STEP(F, b, c, d, a, x[7], 0xfd469501, 22)
    OMBRELUNE_MD5_STEP(F, a, b, c, d, x[8], 0x698098d8, 7)
    OMBRELUNE_MD5_STEP(F, d, a, b, c, x[9], 0x8b44f7af, 12)
    OMBRELUNE_MD5_STEP(F, c, d, a, b, x[10], 0xffff5bb1, 17)
    OMBRELUNE_MD5_STEP(F, b, c, d, a, x[11], 0x895cd7be, 22)
    OMBRELUNE_MD5_STEP(F, a, b, c, d, x[12], 0x6b901122, 7)
    OMBRELUNE_MD5_STEP(F, d, a, b, c, x[13], 0xfd987193, 12)
    OMBRELUNE_MD5_STEP(F, c, d, a, b, x[14], 0xa679438e, 17)
    OMBRELUNE_MD5_STEP(F, b, c, d, a, x[15], 0x49b40821, 22)

    OMBRELUNE_MD5_STEP(G, a, b, c, d, x[1], 0xf61e2562, 5)
    OMBRELUNE_MD5_STEP(G, d, a, b, c, x[6], 0xc040b340, 9)
    OMBRELUNE_MD5_STEP(G, c, d, a, b, x[11], 0x265e5a51, 14)
    OMBRELUNE_MD5_STEP(G, b, c, d, a, x[0], 0xe9b6c7aa, 20)
    OMBRELUNE_MD5_STEP(G, a, b, c, d, x[5], 0xd62f105d, 5)
    OMBRELUNE_MD5_STEP(G, d, a, b, c, x[10], 0x02441453, 9)
    OMBRELUNE_MD5_STEP(G, c, d, a, b, x[15], 0xd8a1e681, 14)
    OMBRELUNE_MD5_STEP(G, b, c, d, a, x[4], 0xe7d3fbc8, 20)
    OMBRELUNE_MD5_STEP(G, a, b, c, d, x[9], 0x21e1cde6, 5)
    OMBRELUNE_MD5_STEP(G, d, a, b, c, x[14], 0xc33707d6, 9)
    OMBRELUNE_MD5_STEP(G, c, d, a, b, x[3], 0xf4d50d87, 14)
    OMBRELUNE_MD5_STEP(G, b, c, d, a, x[8], 0x455a14ed, 20)
    OMBRELUNE_MD5_STEP(G, a, b, c, d, x[13], 0xa9e3e905, 5)
    OMBRELUNE_MD5_STEP(G, d, a, b, c, x[2], 0xfcefa3f8, 9)
    OMBRELUNE_MD5_STEP(G, c, d, a, b, x[7], 0x676f02d9, 14)
    OMBRELUNE_MD5_STEP(G, b, c, d, a, x[12], 0x8d2a4c8a, 20)

    OMBRELUNE_MD5_STEP(H, a, b, c, d, x[5], 0xfffa3942, 4)
    OMBRELUNE_MD5_STEP(H, d, a, b, c, x[8], 0x8771f681, 11)
    OMBRELUNE_MD5_STEP(H, c, d, a, b, x[11], 0x6d9d6122, 16)
    OMBRELUNE_MD5_STEP(H, b, c, d, a, x[14], 0xfde5380c, 23)
    OMBRELUNE_MD5_STEP(H, a, b, c, d, x[1], 0xa4beea44, 4)
    OMBRELUNE_MD5_STEP(H, d, a, b, c, x[4], 0x4bdecfa9, 11)
    OMBRELUNE_MD5_STEP(H, c, d, a, b, x[7], 0xf6bb4b60, 16)
    OMBRELUNE_MD5_STEP(H, b, c, d, a, x[10], 0xbebfbc70, 23)
    OMBRELUNE_MD5_STEP(H, a, b, c, d, x[13], 0x289b7ec6, 4)
    OMBRELUNE_MD5_STEP(H, d, a, b, c, x[0], 0xeaa127fa, 11)
    OMBRELUNE_MD5_STEP(H, c, d, a, b, x[3], 0xd4ef3085, 16)
    OMBRELUNE_MD5_STEP(H, b, c, d, a, x[6], 0x04881d05, 23)
    OMBRELUNE_MD5_STEP(H, a, b, c, d, x[9], 0xd9d4d039, 4)
    OMBRELUNE_MD5_STEP(H, d, a, b, c, x[12], 0xe6db99e5, 11)
    OMBRELUNE_MD5_STEP(H, c, d, a, b, x[15], 0x1fa27cf8, 16)
    OMBRELUNE_MD5_STEP(H, b, c, d, a, x[2], 0xc4ac5665, 23)

    OMBRELUNE_MD5_STEP(I, a, b, c, d, x[0], 0xf4292244, 6)
    OMBRELUNE_MD5_STEP(I, d, a, b, c, x[7], 0x432aff97, 10)
    OMBRELUNE_MD5_STEP(I, c, d, a, b, x[14], 0xab9423a7, 15)
    OMBRELUNE_MD5_STEP(I, b, c, d, a, x[5], 0xfc93a039, 21)
    OMBRELUNE_MD5_STEP(I, a, b, c, d, x[12], 0x655b59c3, 6)
    OMBRELUNE_MD5_STEP(I, d, a, b, c, x[3], 0x8f0ccc92, 10)
    OMBRELUNE_MD5_STEP(I, c, d, a, b, x[10], 0xffeff47d, 15)
    OMBRELUNE_MD5_STEP(I, b, c, d, a, x[1], 0x85845dd1, 21)
    OMBRELUNE_MD5_STEP(I, a, b, c, d, x[8], 0x6fa87e4f, 6)
    OMBRELUNE_MD5_STEP(I, d, a, b, c, x[15], 0xfe2ce6e0, 10)
    OMBRELUNE_MD5_STEP(I, c, d, a, b, x[6], 0xa3014314, 15)
    OMBRELUNE_MD5_STEP(I, b, c, d, a, x[13], 0x4e0811a1, 21)
    OMBRELUNE_MD5_STEP(I, a, b, c, d, x[4], 0xf7537e82, 6)
    OMBRELUNE_MD5_STEP(I, d, a, b, c, x[11], 0xbd3af235, 10)
    OMBRELUNE_MD5_STEP(I, c, d, a, b, x[2], 0x2ad7d2bb, 15)
    OMBRELUNE_MD5_STEP(I, b, c, d, a, x[9], 0xeb86d391, 21)

    a += aa;
    b += bb;
    c += cc;
    d += dd;
  }
  m_State[0] = a;
  m_State[1] = b;
  m_State[2] = c;
  m_State[3] = d;
}

#undef OMBRELUNE_MD5_STEP

// Between calls m_Buffered stays within 0 to 63, which Final relies on. For example, 100 bytes
// given to a fresh object hash one block and leave 36 buffered; 30 more fill the block with 28,
// hash it and leave 2.
void Md5::Update(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  m_Length += size;
  if (m_Buffered > 0) {
    size_t take = std::min(size, m_Buffer.size() - m_Buffered);
    std::memcpy(m_Buffer.data() + m_Buffered, bytes, take);
    m_Buffered += take;
    bytes += take;
    size -= take;
    // The block is still incomplete and all input has been used up, so there is nothing to hash
    // yet.
    if (m_Buffered < m_Buffer.size()) return;
    Transform(m_Buffer.data(), 1);
    m_Buffered = 0;
  }
  // Whole blocks are hashed straight from the caller's memory, with no copy through m_Buffer.
  Transform(bytes, size / 64);
  bytes += size / 64 * 64;
  size %= 64;
  if (size > 0) {
    std::memcpy(m_Buffer.data(), bytes, size);
    m_Buffered = size;
  }
}

Md5::Digest Md5::Final() {
  // Must be taken before the padding goes in, because Update adds the padding to m_Length too.
  uint64_t bits = m_Length * 8;
  // One 0x80 byte, zeros up to 56 bytes modulo 64, then the length in bits, low byte first.
  uint8_t padding[72] = {0x80};
  // Room for the 8 length bytes must remain in the last block: with 3 bytes buffered the padding
  // is 53, but with 60 it is 60, running on into a second block. The result is 1 to 64, so the
  // 0x80 byte is always included.
  size_t padLength = m_Buffered < 56 ? 56 - m_Buffered : 120 - m_Buffered;
  uint8_t length[8];
  for (int i = 0; i < 8; ++i) length[i] = uint8_t(bits >> (8 * i));
  Update(padding, padLength);
  // These 8 bytes complete the last block, so Update hashes it and m_State is final afterwards.
  Update(length, 8);

  Digest digest;
  for (int i = 0; i < 4; ++i) {
    // The digest takes each word low byte first: 0x67452301 would come out as 01 23 45 67.
    for (int k = 0; k < 4; ++k) digest[i * 4 + k] = uint8_t(m_State[i] >> (8 * k));
  }
  Reset();
  return digest;
}

std::string Md5::FinalHex() {
  return ToHex(Final());
}

std::string Md5::ToHex(const Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (uint8_t byte : digest) {
    // The high half of the byte comes first, so 0x4b is written "4b".
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

// Accepts both letter cases, but exactly 32 digits with no spaces or prefix.
std::optional<Md5::Digest> Md5::FromHex(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Digest digest;
  for (size_t i = 0; i < digest.size(); ++i) {
    int high = nibble(hex[i * 2]);
    int low = nibble(hex[i * 2 + 1]);
    // The -1 of a character that is no digit must be caught before the two halves are joined: '4'
    // and 'b' give 4 and 11, which make 0x4b.
    if (high < 0 || low < 0) return std::nullopt;
    digest[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return digest;
}

// For data already in memory as one piece; larger or arriving data can go through Update in parts
// with the same result.
std::string Md5Hex(const void* data, size_t size) {
  Md5 md5;
  md5.Update(data, size);
  return md5.FinalHex();
}

}  // namespace platform
