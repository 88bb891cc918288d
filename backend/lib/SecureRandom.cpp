/*
 * Draws bytes from the kernel's random source and maps them to the alphabets of account ids and
 * session tokens. Both generators get their bytes from Bytes, so a failed read reaches their
 * callers as an exception instead of a weak value.
 */
#include "SecureRandom.h"

#include <fstream>
#include <mutex>
#include <stdexcept>

namespace backend {

std::string SecureRandom::Bytes(size_t n) {
  // One open stream, shared: /dev/urandom never blocks once the system is up.
  static std::mutex mutex;
  static std::ifstream source("/dev/urandom", std::ios::binary);
  std::string out(n, '\0');
  std::lock_guard<std::mutex> lock(mutex);
  if (!source || !source.read(out.data(), std::streamsize(n))) {
    throw std::runtime_error("cannot read /dev/urandom");
  }
  return out;
}

std::string SecureRandom::AccountId() {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string id;
  // About one byte in 32 is rejected, so one draw of 32 usually yields the 28 characters; the loop
  // draws again when it does not.
  while (id.size() < 28) {
    for (unsigned char b : Bytes(32)) {
      if (b >= 248) continue;  // 248 = 62 * 4: rejection keeps the draw uniform
      id.push_back(kAlphabet[b % 62]);
      if (id.size() == 28) break;
    }
  }
  return id;
}

std::string SecureRandom::Token() {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string raw = Bytes(33);  // 33 bytes = 44 characters; the last is dropped
  std::string out;
  for (size_t i = 0; i + 2 < raw.size(); i += 3) {
    // Three bytes form a 24-bit number that is cut into four 6-bit indexes from the top: bytes 0,
    // 0, 1 give "AAAB".
    uint32_t v = uint32_t(uint8_t(raw[i])) << 16 | uint32_t(uint8_t(raw[i + 1])) << 8 |
                 uint32_t(uint8_t(raw[i + 2]));
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(kAlphabet[(v >> 6) & 63]);
    out.push_back(kAlphabet[v & 63]);
  }
  out.resize(43);
  return out;
}

}  // namespace backend
