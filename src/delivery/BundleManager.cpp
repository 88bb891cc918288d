#include "delivery/BundleManager.h"

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Resources.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleManifest.h"

namespace Tirvex {

void BundleManager::AddLoadedBundle(const std::string& name,
                                    std::shared_ptr<platform::BundleArchive> bundle) {
  if (!bundle) return;
  m_DicBundle[name] = std::move(bundle);
}

std::shared_ptr<platform::BundleArchive> BundleManager::GetBundle(const std::string& name) const {
  auto found = m_DicBundle.find(name);
  return found == m_DicBundle.end() ? nullptr : found->second;
}

bool BundleManager::HasBundle(const std::string& bundleName) const {
  return m_DicBundle.count(bundleName) > 0;
}

std::optional<std::vector<uint8_t>> BundleManager::LoadEntry(const std::string& bundleName,
                                                             const std::string& entryName) const {
  auto bundle = GetBundle(bundleName);
  if (!bundle) return std::nullopt;
  return bundle->Read(entryName);
}

bool BundleManager::LoadContentFolder(const std::filesystem::path& folder, std::string& error) {
  auto listText = platform::ReadTextFile(folder / "BundleData.json");
  if (!listText) {
    error = (folder / "BundleData.json").string() + ": cannot be read";
    return false;
  }
  platform::Json list = platform::Json::parse(*listText, nullptr, false);
  if (list.is_discarded() || !list.is_object() || !list.contains("MANIFEST_NAME") ||
      !list["MANIFEST_NAME"].is_string() || !list.contains("HASH") || !list["HASH"].is_string()) {
    error = (folder / "BundleData.json").string() +
            ": not a bundle list (needs the texts \"MANIFEST_NAME\" and \"HASH\")";
    return false;
  }
  std::string manifestName = list["MANIFEST_NAME"].get<std::string>();
  auto manifestHash = platform::Md5::FromHex(list["HASH"].get<std::string>());
  if (!platform::IsSafeBundleName(manifestName) || !manifestHash) {
    error = (folder / "BundleData.json").string() + ": bad manifest name or hash";
    return false;
  }

  platform::BundleArchive::OpenError why;
  auto manifestBundle =
      platform::BundleArchive::OpenChecked(folder / manifestName, *manifestHash, 0, why, error);
  if (!manifestBundle) return false;
  auto manifest = platform::BundleManifest::FromArchive(*manifestBundle, error);
  if (!manifest) return false;

  std::map<std::string, std::shared_ptr<platform::BundleArchive>> loaded;
  for (const auto& entry : manifest->Bundles()) {
    auto bundle = platform::BundleArchive::OpenChecked(
        folder / entry.name, *platform::Md5::FromHex(entry.hash), 0, why, error);
    if (!bundle) return false;
    loaded[entry.name] = std::move(bundle);
  }
  for (auto& [name, bundle] : loaded) m_DicBundle[name] = std::move(bundle);
  return true;
}

void BundleManager::DisposeBundle() {
  m_DicBundle.clear();
}

void BundleManager::DisposeObject() {
  DisposeBundle();
  SingletonSceneObject<BundleManager>::DisposeObject();
}

}  // namespace Tirvex
