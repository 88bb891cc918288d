// The bundle manifest, as the content server's manifest bundle carries it.
#include <string>

#include "FuzzInput.h"
#include "platform/bundles/BundleManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  std::string error;
  auto manifest = platform::BundleManifest::Parse(fuzz::Text(data, size), error);
  if (manifest) {
    for (const auto& bundle : manifest->Bundles()) {
      if (!platform::IsSafeBundleName(bundle.name) || bundle.hash.size() != 32) __builtin_trap();
    }
  } else if (error.empty()) {
    __builtin_trap();  // a refusal always says why
  }
  return 0;
}
