#pragma once
// The content bundles: fetching the bundle list and the manifest from the content server,
// deciding which bundles are missing from the local bundle cache, queueing their downloads and
// the loads of the cached ones on the download queue, and holding every loaded bundle for the
// rest of the run so the resource layer can read objects out of them by build path.
//
// Content address: <base>/AOS/<version>/, holding "BundleData.json" (the bundle list: the
// manifest's file name and hash, and each bundle's size), the manifest bundle and one file per
// bundle. Bundles are named by the bundle enumeration's member names in lower case ("scripts",
// "atlas", "shop", "sound", "textures", "event", "dlc").
//
// The cache of content version V lives inside the version's marker folder (<data>/V/, which
// also holds a file named after the manifest whose text is the manifest's address), so
// clearing a version (ClearCache) removes its bundles with it. Bundles are stored only after
// their hash matches; a bundle that fails has every cached version of its name removed.
//
// One sequence: Initialization -> ReqBundleDataFromServer -> result None / NeedToAll /
// NeedToPart -> ReqBundleDownloadFromServer or ReqBundleLoadFromServer -> one ProceedToTheNext
// per bundle. Any failure reports Error once and clears the result receiver, so results of
// packets already queued report nothing.
//
// Bundles also arrive without a sequence through AddLoadedBundle or, all at once from a built
// content folder, through LoadContentFolder (tools and tests).
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/BundleSource.h"
#include "content/Enums.h"
#include "frame/SingletonSceneObject.h"

namespace platform {
class BundleArchive;
class BundleCache;
}  // namespace platform

namespace Tirvex {

class AssetBundleLoadPacket;
class DownloadBundlePacket;
struct BundleStore;

// The bundle list, "BundleData.json".
struct ASSET_BUNDLE_DATA {
  std::string MANIFEST_NAME;
  std::string HASH;
  std::map<std::string, double> BUNDLE_SIZE;
  double TOTAL_SIZE = 0;
};

class BundleManager : public SingletonSceneObject<BundleManager>, public BundleSource {
 public:
  enum class kRESULT_TYPE : int {
    None = 0,
    NeedToAll = 1,
    NeedToPart = 2,
    ProceedToTheNext = 3,
    Error = 4,
  };
  using ResultAction = std::function<void(kRESULT_TYPE)>;
  using ProgressCallback = std::function<void(float)>;

  static constexpr const char* kBUNDLE_DATA_FILE = "BundleData.json";

  BundleManager();
  ~BundleManager() override;

  // --- sequence
  // Keeps the content address (with a trailing "/" added unless empty) and the version.
  void Initialization(const std::string& uri, int bundleVersion);
  void ReqBundleDataFromServer(const std::string& fileName, ResultAction callback);
  void ReqBundleDownloadFromServer(ProgressCallback progressCallback);
  void ReqBundleLoadFromServer(ProgressCallback progressCallback);
  // The content address as kept (with its trailing "/").
  const std::string& GetURI() const { return m_sURI; }
  // Whether a sequence is waiting for results (a failure clears the receiver).
  bool HasResultAction() const { return static_cast<bool>(m_ResultAction); }

  // --- sizes
  int GetDownloadPacketCount() const { return static_cast<int>(m_DownloadPacket.size()); }
  int GetLoadPacketCount() const { return static_cast<int>(m_LoadPacket.size()); }
  // Megabytes of the queued downloads (names missing from the size list count nothing).
  double GetDownloadSize() const;
  // One slot per queued download; the known sizes fill the slots in queue order, unknown names
  // leave the last slots 0.
  std::vector<int> GetDownloadSizes() const;
  std::string GetDownloadSizeToString() const;
  // Keeps the first `count` queued downloads and disposes of the rest.
  void KeepFirstDownloads(size_t count);
  // Test setup in place of a bundle list and a manifest read from the server: the bundle sizes
  // (bytes) as the list gives them, and one queued download per name, in order, that nothing
  // fetches until ReqBundleDownloadFromServer.
  void PrepareDownloadsForTest(std::map<std::string, double> bundleSizes,
                               const std::vector<std::string>& bundleNames);

  // --- version markers and the cache
  void ClearCache(int ver);
  std::string GetCachingBundleInfo(int ver, const std::string& fileName) const;
  // <data folder>/<ver>/.bundles (the name cannot be a marker file's).
  static std::filesystem::path CacheRootOf(int ver);
  // The cache of the current version (made on first use).
  platform::BundleCache& Cache();

  // --- loaded bundles
  void AddLoadedBundle(const std::string& name, std::shared_ptr<platform::BundleArchive> bundle);
  // The loaded bundle, or null.
  std::shared_ptr<platform::BundleArchive> GetBundle(const std::string& name) const;
  bool HasBundle(kBUNDLE_NAME bundleName) const { return HasBundle(BundleName(bundleName)); }
  bool HasBundle(const std::string& bundleName) const override;
  size_t LoadedCount() const { return m_DicBundle.size(); }
  // The entry `entryName` (a full build path) of the loaded bundle `bundleName`; nothing when the
  // bundle is not loaded or has no such entry.
  std::optional<std::vector<uint8_t>> LoadEntry(const std::string& bundleName,
                                                const std::string& entryName) const override;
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
  void DisposePacket();
  // Unloads every bundle.
  void DisposeBundle();
  void DisposeObject() override;

 private:
  void ResBundleData(const std::string& error, std::optional<std::vector<uint8_t>> bytes);
  void ReqManifest();
  void ResManifest(bool isError, const std::string& name,
                   std::shared_ptr<platform::BundleArchive> bundle);
  void ResBundleDownload(bool isError, const std::string& name,
                         std::shared_ptr<platform::BundleArchive> bundle);
  void Report(kRESULT_TYPE result);
  void Fail(const std::string& why);
  std::shared_ptr<BundleStore> Store();

  ASSET_BUNDLE_DATA m_BundleData;
  ResultAction m_ResultAction;
  int m_nBundleVersion = 0;
  std::string m_sURI;
  std::deque<std::shared_ptr<DownloadBundlePacket>> m_DownloadPacket;
  std::deque<std::shared_ptr<AssetBundleLoadPacket>> m_LoadPacket;
  std::map<std::string, std::shared_ptr<platform::BundleArchive>> m_DicBundle;
  std::shared_ptr<BundleStore> m_Store;
  int m_nStoreVersion = -1;
  // Callbacks handed to queued packets hold this weakly: they do nothing once the manager is
  // gone.
  std::shared_ptr<BundleManager*> m_Self;
};

}  // namespace Tirvex
