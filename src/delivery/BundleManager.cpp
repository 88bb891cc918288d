/*
 * Turns a server's bundle list into archives in memory, one asynchronous step at a time. The list
 * leads to the manifest, and the manifest is split by cache state into a download queue and a load
 * queue, which the caller then hands to DownloadManager. Both kinds of packet finish in
 * ResBundleDownload, which files the archive in m_DicBundle for GetBundle and LoadEntry.
 * Initialization must come first, since every address and the cache folder derive from its values.
 * Failures in the sequence go through Fail and Report, which drop the receiver, so a retry has to
 * pass a new one.
 */
#include "delivery/BundleManager.h"

#include <cmath>
#include <cstdio>

#include "delivery/DeliveryHttp.h"
#include "delivery/DownloadBundlePacket.h"
#include "delivery/DownloadFilePacket.h"
#include "delivery/DownloadManager.h"
#include "frame/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Resources.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleManifest.h"

namespace Tirvex {

namespace {

// Parses the bundle list; false with `error` when a field is missing, of the wrong type, or
// would name something outside the cache.
bool ParseBundleData(const std::string& text, ASSET_BUNDLE_DATA& out, std::string& error) {
  // The false argument turns parse exceptions off, so malformed text comes back as a discarded
  // value and is tested below.
  platform::Json json = platform::Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "the bundle list is not a JSON object";
    return false;
  }
  auto manifest = json.find("MANIFEST_NAME");
  auto hash = json.find("HASH");
  if (manifest == json.end() || !manifest->is_string() || hash == json.end() ||
      !hash->is_string()) {
    error = "the bundle list needs the texts \"MANIFEST_NAME\" and \"HASH\"";
    return false;
  }
  // Both fields are written before they are checked, so a false return can leave `out` partly
  // changed. Callers must not use it then.
  out.MANIFEST_NAME = manifest->get<std::string>();
  out.HASH = hash->get<std::string>();
  // The name is later appended to the content address and joined to a local folder, so it has to
  // be a plain bundle name.
  if (!platform::IsSafeBundleName(out.MANIFEST_NAME)) {
    error = "the bundle list names the manifest \"" + out.MANIFEST_NAME + "\", not a bundle name";
    return false;
  }
  if (!platform::NormalizeBundleHash(out.HASH)) {
    error = "the bundle list's \"HASH\" is not 32 hexadecimal digits";
    return false;
  }
  // The manager reuses one record for every sequence, so sizes from an earlier list are dropped
  // here. A list without sizes is still accepted; the bundles then count as 0 bytes.
  out.BUNDLE_SIZE.clear();
  auto sizes = json.find("BUNDLE_SIZE");
  if (sizes != json.end() && sizes->is_object()) {
    for (auto it = sizes->begin(); it != sizes->end(); ++it) {
      // A negative or non-numeric size loses only its own entry, with a warning. Sizes serve the
      // download totals and do not decide what is fetched.
      if (it->is_number() && it->get<double>() >= 0) {
        out.BUNDLE_SIZE[it.key()] = it->get<double>();
      } else {
        platform::LogWarning("bundle list: the size of \"" + it.key() + "\" is not a number");
      }
    }
  }
  auto total = json.find("TOTAL_SIZE");
  out.TOTAL_SIZE = total != json.end() && total->is_number() ? total->get<double>() : 0;
  return true;
}

}  // namespace

// m_Self is a shared cell holding this pointer. Packet callbacks test both the weak lock and the
// pointer inside, because DisposeObject empties the cell while the manager object may still exist.
BundleManager::BundleManager() : m_Self(std::make_shared<BundleManager*>(this)) {
  BundleSource::Install(this);
}

BundleManager::~BundleManager() {
  BundleSource::Uninstall(this);
  *m_Self = nullptr;
}

// --- sequence

void BundleManager::Initialization(const std::string& uri, int bundleVersion) {
  m_sURI = uri;
  // Addresses are built by plain concatenation, so "host/7" must become "host/7/" before "scripts"
  // is appended.
  if (!m_sURI.empty() && m_sURI.back() != '/') m_sURI += '/';
  m_nBundleVersion = bundleVersion;
}

void BundleManager::ReqBundleDataFromServer(const std::string& fileName, ResultAction callback) {
  // The receiver is stored before the packet is queued, so it is in place whenever the result
  // arrives. It replaces the receiver of any earlier sequence.
  m_ResultAction = std::move(callback);
  auto packet = std::make_shared<DownloadFilePacket>();
  packet->SetPath(m_sURI + fileName);
  std::weak_ptr<BundleManager*> self = m_Self;
  packet->SetResultCallback(
      [self](const std::string& error, std::optional<std::vector<uint8_t>> bytes) {
        auto alive = self.lock();
        if (alive && *alive) (*alive)->ResBundleData(error, std::move(bytes));
      });
  DownloadManager::Instance().AddPacket(std::move(packet));
}

void BundleManager::ResBundleData(const std::string& error,
                                  std::optional<std::vector<uint8_t>> bytes) {
  // A body of zero bytes passes this test, since the optional holds a value, and is then rejected
  // by the parser as not being JSON.
  if (!error.empty() || !bytes) {
    Fail("bundle list " + m_sURI + kBUNDLE_DATA_FILE + ": " +
         (error.empty() ? std::string("no data") : error));
    return;
  }
  std::string problem;
  if (!ParseBundleData(std::string(bytes->begin(), bytes->end()), m_BundleData, problem)) {
    Fail("bundle list " + m_sURI + kBUNDLE_DATA_FILE + ": " + problem);
    return;
  }
  ReqManifest();
}

void BundleManager::ReqManifest() {
  std::string address = m_sURI + m_BundleData.MANIFEST_NAME;
  platform::ContentVersionMarker marker(platform::Resources::Instance().DataDir());
  // The marker is written before the manifest is requested, so it can exist for a version whose
  // download later fails. Failing to write it only logs a warning and the sequence goes on.
  if (!marker.Write(m_nBundleVersion, m_BundleData.MANIFEST_NAME, address)) {
    platform::LogWarning("bundle manager: cannot write the marker of content version " +
                         std::to_string(m_nBundleVersion));
  }
  auto packet = std::make_shared<DownloadBundlePacket>();
  packet->SetPath(address);
  packet->SetBundleName(m_BundleData.MANIFEST_NAME);
  packet->SetHash(m_BundleData.HASH);
  packet->SetBundleAutoRelease(false);
  packet->SetStore(Store());
  std::weak_ptr<BundleManager*> self = m_Self;
  packet->SetResultCallback([self](bool isError, const std::string& name,
                                   std::shared_ptr<platform::BundleArchive> bundle) {
    auto alive = self.lock();
    if (alive && *alive) (*alive)->ResManifest(isError, name, std::move(bundle));
  });
  DownloadManager::Instance().AddPacket(std::move(packet));
}

void BundleManager::ResManifest(bool isError, const std::string& name,
                                std::shared_ptr<platform::BundleArchive> bundle) {
  if (isError || !bundle) {
    Fail("manifest \"" + name + "\" could not be fetched");
    return;
  }
  std::string problem;
  auto manifest = platform::BundleManifest::FromArchive(*bundle, problem);
  if (!manifest) {
    // A manifest that does not read is as bad as a damaged download: fetch it afresh next time.
    Cache().ClearAllVersions(name);
    Fail("manifest \"" + name + "\": " + problem);
    return;
  }
  // A retry builds the queues again from the manifest.
  DisposePacket();
  auto& cache = Cache();
  std::weak_ptr<BundleManager*> self = m_Self;
  // Loads and downloads share this callback, so the receiver gets the same ProceedToTheNext for
  // either kind.
  auto result = [self](bool error, const std::string& bundleName,
                       std::shared_ptr<platform::BundleArchive> loaded) {
    auto alive = self.lock();
    if (alive && *alive) (*alive)->ResBundleDownload(error, bundleName, std::move(loaded));
  };
  for (const auto& entry : manifest->Bundles()) {
    std::string address = m_sURI + entry.name;
    // The test uses name and hash together: a bundle cached under an older hash counts as missing
    // and goes to the download queue.
    if (cache.IsCached(entry.name, entry.hash)) {
      auto packet = std::make_shared<AssetBundleLoadPacket>();
      packet->SetPath(address);
      packet->SetBundleName(entry.name);
      packet->SetHash(entry.hash);
      packet->SetCRC(0);
      packet->SetBundleAutoRelease(false);
      packet->SetStore(Store());
      packet->SetResultCallback(result);
      m_LoadPacket.push_back(std::move(packet));
    } else {
      auto packet = std::make_shared<DownloadBundlePacket>();
      packet->SetPath(address);
      packet->SetBundleName(entry.name);
      packet->SetHash(entry.hash);
      packet->SetCRC(0);
      packet->SetBundleAutoRelease(false);
      packet->SetStore(Store());
      packet->SetResultCallback(result);
      m_DownloadPacket.push_back(std::move(packet));
    }
  }
  bundle.reset();  // the manifest bundle is not kept
  // The empty test must come first: a manifest listing no bundles would otherwise match 0 == 0 and
  // report NeedToAll. With 5 bundles listed, 0 downloads give None, 5 give NeedToAll and 3 give
  // NeedToPart.
  if (m_DownloadPacket.empty()) {
    Report(kRESULT_TYPE::None);
  } else if (m_DownloadPacket.size() == manifest->Bundles().size()) {
    Report(kRESULT_TYPE::NeedToAll);
  } else {
    Report(kRESULT_TYPE::NeedToPart);
  }
}

void BundleManager::ReqBundleDownloadFromServer(ProgressCallback progressCallback) {
  auto& cache = Cache();
  while (!m_DownloadPacket.empty()) {
    // Each packet leaves the queue as it is handed over, so the counts and sizes read from
    // m_DownloadPacket no longer include it. Read them before this call.
    auto packet = std::move(m_DownloadPacket.front());
    m_DownloadPacket.pop_front();
    packet->SetProgressCallback(progressCallback);
    // Also sweeps the leftovers of a download that was cut off.
    cache.ClearAllVersions(packet->GetBundleName());
    DownloadManager::Instance().AddPacket(std::move(packet));
  }
}

void BundleManager::ReqBundleLoadFromServer(ProgressCallback progressCallback) {
  while (!m_LoadPacket.empty()) {
    auto packet = std::move(m_LoadPacket.front());
    m_LoadPacket.pop_front();
    packet->SetProgressCallback(progressCallback);
    DownloadManager::Instance().AddPacket(std::move(packet));
  }
}

void BundleManager::ResBundleDownload(bool isError, const std::string& name,
                                      std::shared_ptr<platform::BundleArchive> bundle) {
  if (isError || !bundle) {
    // Removing the cached copies makes the next manifest pass queue this bundle as a download
    // instead of loading the same bad file again.
    bool cleared = Cache().ClearAllVersions(name);
    platform::LogError("[ TxBundleManager]::ResBundleDownload ] " + name +
                       ", Clear Bundle = " + (cleared ? "True" : "False"));
    // After the first failure the receiver is gone, so later failures still clear their cache
    // entries and log, but do not report Error again.
    if (m_ResultAction) Fail("bundle \"" + name + "\" failed");
    return;
  }
  // Stored before reporting, so the receiver can already read the bundle when it is told to
  // proceed.
  m_DicBundle[name] = std::move(bundle);
  Report(kRESULT_TYPE::ProceedToTheNext);
}

void BundleManager::Report(kRESULT_TYPE result) {
  if (!m_ResultAction) return;
  auto action = m_ResultAction;  // the receiver may dispose this manager
  // Cleared before the call, not after: a receiver that starts a retry from inside the Error call
  // installs a new action, which a later reset would wipe out.
  if (result == kRESULT_TYPE::Error) m_ResultAction = nullptr;
  action(result);
}

void BundleManager::Fail(const std::string& why) {
  platform::LogError("bundle manager: " + why);
  Report(kRESULT_TYPE::Error);
}

// --- sizes

double BundleManager::GetDownloadSize() const {
  double total = 0;
  for (const auto& packet : m_DownloadPacket) {
    auto found = m_BundleData.BUNDLE_SIZE.find(packet->GetBundleName());
    if (found != m_BundleData.BUNDLE_SIZE.end()) total += found->second;
  }
  // Bytes to megabytes of 1024 * 1024: 3145728 bytes give 3.0.
  return total / 1048576.0;
}

std::vector<int> BundleManager::GetDownloadSizes() const {
  std::vector<int> sizes(m_DownloadPacket.size(), 0);
  size_t next = 0;
  for (const auto& packet : m_DownloadPacket) {
    auto found = m_BundleData.BUNDLE_SIZE.find(packet->GetBundleName());
    if (found != m_BundleData.BUNDLE_SIZE.end()) {
      // The slot index advances only for known names, so slots do not line up with queue
      // positions. Sizes 100, unknown, 300 give {100, 300, 0}, in bytes.
      sizes[next++] = static_cast<int>(found->second);
    }
  }
  return sizes;
}

std::string BundleManager::GetDownloadSizeToString() const {
  char text[64];
  // Two decimals and no unit: 1572864 queued bytes give "1.50".
  std::snprintf(text, sizeof text, "%.2f", GetDownloadSize());
  return text;
}

// --- version markers and the cache

std::filesystem::path BundleManager::CacheRootOf(int ver) {
  return platform::Resources::Instance().DataDir() / std::to_string(ver) / ".bundles";
}

void BundleManager::ClearCache(int ver) {
  if (ver <= 0) return;
  // The manager lets go of its store before the folder beneath it is removed. The next Store()
  // call builds a new one.
  if (m_Store && m_nStoreVersion == ver) {
    m_Store.reset();
    m_nStoreVersion = -1;
  }
  platform::ContentVersionMarker(platform::Resources::Instance().DataDir()).Clear(ver);
}

std::string BundleManager::GetCachingBundleInfo(int ver, const std::string& fileName) const {
  return platform::ContentVersionMarker(platform::Resources::Instance().DataDir())
      .Read(ver, fileName);
}

std::shared_ptr<BundleStore> BundleManager::Store() {
  // The store is tied to one content version. Initialization with another number makes the next
  // call build a store over that version's folder.
  if (!m_Store || m_nStoreVersion != m_nBundleVersion) {
    auto store = std::make_shared<BundleStore>();
    store->http = SharedHttp();
    // The cache is built on the store's HTTP client, so `http` has to be set first.
    store->cache = std::make_unique<platform::BundleCache>(Tirvex::Host(), *store->http,
                                                           CacheRootOf(m_nBundleVersion));
    m_Store = std::move(store);
    m_nStoreVersion = m_nBundleVersion;
  }
  return m_Store;
}

// The reference belongs to the current store. Do not keep it across ClearCache or a version
// change, either of which can replace that store.
platform::BundleCache& BundleManager::Cache() {
  return *Store()->cache;
}

// --- loaded bundles

void BundleManager::AddLoadedBundle(const std::string& name,
                                    std::shared_ptr<platform::BundleArchive> bundle) {
  // Null is refused here, as on the other paths that fill m_DicBundle, so a name found in the map
  // has an archive behind it.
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
  auto listText = platform::ReadTextFile(folder / kBUNDLE_DATA_FILE);
  if (!listText) {
    error = (folder / kBUNDLE_DATA_FILE).string() + ": cannot be read";
    return false;
  }
  ASSET_BUNDLE_DATA list;
  std::string problem;
  if (!ParseBundleData(*listText, list, problem)) {
    error = (folder / kBUNDLE_DATA_FILE).string() + ": " + problem;
    return false;
  }
  // The inner dereference relies on ParseBundleData having already refused a HASH that does not
  // normalize.
  auto manifestHash = platform::Md5::FromHex(*platform::NormalizeBundleHash(list.HASH));
  platform::BundleArchive::OpenError why;
  auto manifestBundle = platform::BundleArchive::OpenChecked(folder / list.MANIFEST_NAME,
                                                             *manifestHash, 0, why, error);
  if (!manifestBundle) return false;
  auto manifest = platform::BundleManifest::FromArchive(*manifestBundle, error);
  if (!manifest) return false;

  // Archives gather in a local map, so a failure on the third of five bundles returns with
  // m_DicBundle untouched. On success, bundles of the same name are replaced and others stay.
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

void BundleManager::KeepFirstDownloads(size_t count) {
  // Drops from the back, so queue order survives: 5 queued with a count of 2 disposes of the last
  // three. A count at or above the queue length changes nothing.
  while (m_DownloadPacket.size() > count) {
    m_DownloadPacket.back()->DisposePacket();
    m_DownloadPacket.pop_back();
  }
}

void BundleManager::PrepareDownloadsForTest(std::map<std::string, double> bundleSizes,
                                            const std::vector<std::string>& bundleNames) {
  // The size table is replaced, while the named packets are appended to whatever is already
  // queued.
  m_BundleData.BUNDLE_SIZE = std::move(bundleSizes);
  for (const std::string& name : bundleNames) {
    auto packet = std::make_shared<DownloadBundlePacket>();
    packet->SetBundleName(name);
    m_DownloadPacket.push_back(std::move(packet));
  }
}

// --- life cycle

void BundleManager::DisposePacket() {
  // Reaches only packets still waiting here. Those already handed to DownloadManager have left
  // these queues and are held off by the m_Self check in their callbacks.
  for (auto& packet : m_DownloadPacket) packet->DisposePacket();
  for (auto& packet : m_LoadPacket) packet->DisposePacket();
  m_DownloadPacket.clear();
  m_LoadPacket.clear();
}

void BundleManager::DisposeBundle() {
  // Drops only the manager's references; an archive obtained through GetBundle lives on while its
  // holder keeps the pointer.
  m_DicBundle.clear();
}

void BundleManager::DisposeObject() {
  m_BundleData = {};
  // The receiver goes first, so nothing in the teardown below can report to it. The base class
  // call stays last, after the manager's own state is cleared.
  m_ResultAction = nullptr;
  DisposePacket();
  DisposeBundle();
  *m_Self = nullptr;
  BundleSource::Uninstall(this);
  SingletonSceneObject<BundleManager>::DisposeObject();
}

}  // namespace Tirvex
