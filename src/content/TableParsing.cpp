/*
 * Bridges the table readers to ResourceManager, passing its optional text through unchanged and
 * logging a warning for files a bundle lacks.
 */
#include "content/TableParsing.h"

#include "content/ResourceManager.h"
#include "frame/Engine.h"
#include "platform/Log.h"

namespace Tirvex::tables {

std::optional<std::string> ReadBundleJson(kBUNDLE_NAME bundle, const std::string& path) {
  // Without a host this answers none before ResourceManager::Instance() is reached, so the
  // singleton is not accessed.
  if (!HasHost()) return std::nullopt;
  return ResourceManager::Instance().LoadBundleJson(bundle, path);
}

std::optional<std::string> ReadBundleResource(kBUNDLE_NAME bundle,
                                              const std::string& pathAndExtension) {
  if (!HasHost()) return std::nullopt;
  return ResourceManager::Instance().LoadBundleResource<std::string>(bundle, pathAndExtension);
}

void ReportMissing(kBUNDLE_NAME bundle, const std::string& pathAndExtension) {
  platform::LogWarning(pathAndExtension + ": not found in bundle \"" + BundleName(bundle) +
                       "\"; read as an empty table");
}

}  // namespace Tirvex::tables
