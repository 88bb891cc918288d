// A downloaded bundle: a zip archive read from memory, every entry read, and its manifest.
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  std::string error;
  auto archive =
      platform::BundleArchive::OpenMemory(std::vector<uint8_t>(data, data + size), "fuzz", error);
  if (!archive) return 0;
  for (const std::string& name : archive->EntryNames()) (void)archive->Read(name);
  (void)platform::BundleManifest::FromArchive(*archive, error);
  return 0;
}
