#pragma once
// Where resource access finds the loaded content bundles. The bundle manager is the one
// source: it installs itself while it exists (created on first use, gone after a restart), so
// that ResourceManager reads bundle entries without knowing how bundles are downloaded,
// cached and loaded. With no source installed there are no bundles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tirvex {

class BundleSource {
 public:
  virtual ~BundleSource() = default;
  virtual bool HasBundle(const std::string& bundleName) const = 0;
  // The entry `entryName` (a full build path) of the loaded bundle `bundleName`; nothing when
  // the bundle is not loaded or has no such entry.
  virtual std::optional<std::vector<uint8_t>> LoadEntry(const std::string& bundleName,
                                                        const std::string& entryName) const = 0;

  // The installed source, or null. Main thread only.
  static BundleSource* Installed();
  // Installs `source`; Uninstall(source) removes it only if it is still the installed one.
  static void Install(BundleSource* source);
  static void Uninstall(BundleSource* source);
};

}  // namespace Tirvex
