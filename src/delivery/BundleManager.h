#pragma once
// The content bundles loaded for this run, by bundle name ("scripts", "atlas", "shop", "sound",
// "textures", "event", "dlc": the bundle enumeration's member names in lower case), and the
// objects inside them by build path. The resource layer reads every bundle object through here.
//
// Bundles stay loaded until DisposeBundle or DisposeObject (a restart); a bundle added again under
// the same name replaces the earlier one. Fetching the bundle list and the manifest and queueing
// downloads is not part of this yet: bundles arrive through AddLoadedBundle, or all at once from a
// built content folder through LoadContentFolder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/SingletonSceneObject.h"

namespace platform {
class BundleArchive;
}

namespace Tirvex {

class BundleManager : public SingletonSceneObject<BundleManager> {
 public:
  // --- loaded bundles
  void AddLoadedBundle(const std::string& name, std::shared_ptr<platform::BundleArchive> bundle);
  // The loaded bundle, or null.
  std::shared_ptr<platform::BundleArchive> GetBundle(const std::string& name) const;
  bool HasBundle(const std::string& bundleName) const;
  size_t LoadedCount() const { return m_DicBundle.size(); }

  // --- objects
  // The entry `entryName` (a full build path) of the loaded bundle `bundleName`; nothing when the
  // bundle is not loaded or has no such entry.
  std::optional<std::vector<uint8_t>> LoadEntry(const std::string& bundleName,
                                                const std::string& entryName) const;
  std::optional<std::vector<uint8_t>> LoadBundleObject(const std::string& bundleName,
                                                       const std::string& fileName) const {
    return LoadEntry(bundleName, fileName);
  }

  // Loads every bundle of a built content version folder (the one holding "BundleData.json"):
  // the manifest bundle named there, checked against its hash, then each bundle it lists,
  // checked against its own. All or nothing: on any problem nothing is added and `error` says
  // what.
  bool LoadContentFolder(const std::filesystem::path& folder, std::string& error);

  // --- life cycle
  // Unloads every bundle.
  void DisposeBundle();
  void DisposeObject() override;

 private:
  std::map<std::string, std::shared_ptr<platform::BundleArchive>> m_DicBundle;
};

}  // namespace Tirvex
