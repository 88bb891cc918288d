#pragma once
// The bundle cache: downloaded content bundles kept in the data folder, keyed by bundle name and
// the 128-bit hash (MD5) of the bundle file, one file per version:
//
//   <root>/<name>/<hash>.bundle        root = <data folder>/bundles by default
//
// Names must pass IsSafeBundleName and hashes must be 32 hexadecimal digits (kept in lower case),
// so nothing a server sends can make a path leave the cache folder; a request with anything else
// fails at once.
//
// Get answers a request from the cache when it holds that name with that hash, else downloads
// the address through the HTTP client and stores the result. A download lands in a hidden
// temporary file beside its final name; it is renamed into place only once its MD5 (and CRC-32
// when one is given) matches and it opens as a zip archive, so a partial, damaged or wrong file is
// never stored and never loaded (a download is hashed as it arrives, so it is not read twice). A
// cached file is checked the same way when it is opened, unless the cache's record
// (BundleCacheRecord) says this very file was checked before: it then opens at once and is hashed
// again in the background once the cache is idle. One that no longer matches is removed and
// downloaded again, which is also why downloads are not flushed to the disk. Hashing
// and opening run on worker threads; every result and progress report reaches the caller on the
// main thread (through the host), never inside Get. Downloads have no overall time limit, only the
// HTTP client's limit for a transfer that stops receiving.
//
// ContentVersionMarker keeps the per-content-version marker beside it: a folder named after the
// version (in decimal) in the data folder, holding a file named after the manifest whose text is
// the manifest's address. Deleting the folder is how a content version is forgotten.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class BundleArchive;
class Host;
class Http;

// One Get: polled each frame (IsDone, HasError, Progress) or reported through its callback.
class BundleRequest {
 public:
  const std::string& Name() const { return m_Name; }
  const std::string& Hash() const { return m_Hash; }
  bool IsDone() const { return m_Done; }      // finished with a bundle
  bool HasError() const { return m_Failed; }  // finished without one
  bool IsFinished() const { return m_Done || m_Failed; }
  const std::string& Error() const { return m_Error; }
  // 0..1: the download's share received; 1 once done.
  float Progress() const { return m_Progress; }
  // Whether the bundle came from the cache rather than a download.
  bool FromCache() const { return m_FromCache; }
  const std::shared_ptr<BundleArchive>& Bundle() const { return m_Bundle; }
  // Stops a download in flight and drops the callback; the request then never finishes.
  void Cancel();
  bool IsCanceled() const { return m_Canceled; }

 private:
  friend class BundleCache;
  std::string m_Name;
  std::string m_Hash;
  std::string m_Address;
  uint32_t m_Crc = 0;
  bool m_Done = false;
  bool m_Failed = false;
  bool m_Canceled = false;
  bool m_FromCache = false;
  float m_Progress = 0;
  std::string m_Error;
  std::shared_ptr<BundleArchive> m_Bundle;
  std::function<void(const BundleRequest&)> m_Callback;
  std::function<void()> m_StopTransfer;
};

class BundleCache {
 public:
  using Done = std::function<void(const BundleRequest&)>;

  // `host` receives results and `http` downloads; both must outlive the cache. `root` is the
  // cache folder, created on first use (empty = DefaultRoot()).
  BundleCache(Host& host, Http& http, std::filesystem::path root = {});
  ~BundleCache();
  BundleCache(const BundleCache&) = delete;
  BundleCache& operator=(const BundleCache&) = delete;

  // <data folder>/bundles.
  static std::filesystem::path DefaultRoot();
  const std::filesystem::path& Root() const { return m_Root; }

  // Whether the cache folder exists (it is created here when missing).
  bool IsReady();
  // Whether a file is stored for `name` with `hash` (its content is checked when it is opened).
  bool IsCached(std::string_view name, std::string_view hash) const;
  // Removes every stored version of `name`; true when anything was removed.
  bool ClearAllVersions(std::string_view name);
  // Where the version (name, hash) is stored; empty for an unsafe name or hash.
  std::filesystem::path PathOf(std::string_view name, std::string_view hash) const;

  // The bundle (name, hash) from the cache, or downloaded from `address` and stored. `crc` 0 means
  // no CRC-32 check. `done` (optional) runs once, on the main thread, when the request finishes.
  std::shared_ptr<BundleRequest> Get(const std::string& address, const std::string& name,
                                     const std::string& hash, uint32_t crc = 0, Done done = {});
  // The same on the calling thread, blocking (tools and tests): the bundle, or null with `error`.
  std::shared_ptr<BundleArchive> GetSync(const std::string& address, const std::string& name,
                                         const std::string& hash, uint32_t crc, std::string& error);

 private:
  struct Shared;
  // The live request `id`, or null once it has finished or was canceled (main thread).
  std::shared_ptr<BundleRequest> Pending(uint64_t id);
  void StartDownload(uint64_t id);
  void Finish(uint64_t id, std::shared_ptr<BundleArchive> bundle, std::string error);
  // `whenIdle`: only once no other job waits (the checks behind the record).
  void RunOnWorker(std::function<void()> job, bool whenIdle = false);
  void PostToMain(std::function<void()> fn);

  Host& m_Host;
  Http& m_Http;
  std::filesystem::path m_Root;
  std::shared_ptr<Shared> m_Shared;
};

class ContentVersionMarker {
 public:
  // `dataDir` empty = the data folder.
  explicit ContentVersionMarker(std::filesystem::path dataDir = {});

  // Whether `fileName` may name a marker file: 1 to 128 of letters, digits, ".", "_" and "-",
  // not starting with ".".
  static bool IsSafeFileName(std::string_view fileName);

  // Creates the folder of `version` when missing and writes `text` into its file `fileName`.
  bool Write(int version, const std::string& fileName, const std::string& text);
  // The text of that file, or empty when it is absent (or the name is unsafe).
  std::string Read(int version, const std::string& fileName) const;
  // Deletes the folder of `version`; true when it existed.
  bool Clear(int version);
  std::filesystem::path FolderOf(int version) const;

 private:
  std::filesystem::path m_DataDir;
};

}  // namespace platform
