// Base64 (stored preferences) and hexadecimal digests (bundle lists): decoding never accepts
// what encoding would not give back.
#include <string>

#include "FuzzInput.h"
#include "frame/EncryptManager.h"
#include "platform/Md5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  std::string_view text = fuzz::Text(data, size);
  if (auto bytes = Tirvex::Base64Decode(text)) {
    if (Tirvex::Base64Encode(bytes->data(), bytes->size()) != text) __builtin_trap();
  }
  std::string encoded = Tirvex::Base64Encode(data, size);
  auto back = Tirvex::Base64Decode(encoded);
  if (!back || back->size() != size || !std::equal(back->begin(), back->end(), data))
    __builtin_trap();
  if (auto digest = platform::Md5::FromHex(text)) {
    std::string hex = platform::Md5::ToHex(*digest);
    if (hex.size() != text.size()) __builtin_trap();
  }
  return 0;
}
