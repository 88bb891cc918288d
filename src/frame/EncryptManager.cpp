/*
 * Turns bytes into Base64 text and back, and checks MD5 digests. The encoder takes three bytes at
 * a time as a 24-bit group and writes it as four 6-bit characters; the decoder reverses this and
 * gives up at the first invalid character. The EncryptManager methods only adapt these byte
 * functions to strings.
 */
#include "frame/EncryptManager.h"

namespace Tirvex {

// --- Base64

namespace {

constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of an alphabet character, or -1.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kBase64Alphabet[(group >> 18) & 63];
    out += kBase64Alphabet[(group >> 12) & 63];
    out += kBase64Alphabet[(group >> 6) & 63];
    out += kBase64Alphabet[group & 63];
  }
  size_t rest = size - i;
  // One byte fills the first character and two bits of the second, the rest being zero: "M" (77)
  // gives indices 19 and 16, so "TQ==".
  if (rest == 1) {
    uint32_t group = uint32_t{bytes[i]} << 16;
    out += kBase64Alphabet[(group >> 18) & 63];
    out += kBase64Alphabet[(group >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8);
    out += kBase64Alphabet[(group >> 18) & 63];
    out += kBase64Alphabet[(group >> 12) & 63];
    out += kBase64Alphabet[(group >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  // Empty text passes and decodes to an empty vector, which is distinct from nullopt.
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  if (!text.empty() && text.back() == '=')
    padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;

  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    size_t pad = last ? padding : 0;
    // Padded positions keep the value 0, so they add nothing to the group.
    int v[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < 4 - pad; ++k) {
      v[k] = Base64Value(text[i + k]);
      if (v[k] < 0) return std::nullopt;  // also catches "=" before the end
    }
    uint32_t group =
        (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    // What padding leaves over must be zero, or two texts would decode to the same bytes.
    if (pad == 1 && (group & 0xff) != 0) return std::nullopt;
    // "TQ==" passes, but "TR==" has index 17 in second place, which leaves 0x1000 in the low 16
    // bits and is refused.
    if (pad == 2 && (group & 0xffff) != 0) return std::nullopt;
    out.push_back(uint8_t(group >> 16));
    if (pad < 2) out.push_back(uint8_t(group >> 8));
    if (pad < 1) out.push_back(uint8_t(group));
  }
  return out;
}

// --- EncryptManager

std::string EncryptManager::EncryptBase64(std::string_view text) const {
  return Base64Encode(text.data(), text.size());
}

std::optional<std::string> EncryptManager::DecryptBase64(std::string_view text) const {
  auto bytes = Base64Decode(text);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::string EncryptManager::EncryptMD5(std::string_view text) const {
  return Md5Hex(text.data(), text.size());
}

bool EncryptManager::IsVerifyMD5(std::string_view text, std::string_view hash) const {
  std::string digest = EncryptMD5(text);
  // Equal lengths keep the index into hash within bounds below.
  if (hash.size() != digest.size()) return false;
  for (size_t i = 0; i < digest.size(); ++i) {
    char c = hash[i];
    // Only the given hash is lowered, so the match relies on Md5Hex writing lowercase digits.
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != digest[i]) return false;
  }
  return true;
}

}  // namespace Tirvex
