#include "platform/bundles/BundleCache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/Host.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Resources.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleCacheRecord.h"
#include "platform/bundles/BundleManifest.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> g_StagingCounter{0};

// How a bundle is downloaded. It is hashed as it arrives, so storing it does not read it again.
// It is not flushed to the disk, nor is its folder after the rename: a crash of the process
// loses nothing the kernel holds, and what a power loss can leave (a missing file, or a stored
// file with lost or zeroed blocks) fails the MD5 and archive check made when it is opened, or
// behind the record soon after, which removes it so it is downloaded again. Flushing would only
// make that rarer, at the price of a wait on the disk for every bundle.
HttpRequest DownloadRequest(const std::string& address, const fs::path& staging) {
  HttpRequest http;
  http.url = address;
  http.downloadPath = staging.string();
  http.timeoutSeconds = 0;  // bundles may be large; only a stalled transfer is given up
  http.syncToDisk = false;
  http.hashBody = true;
  return http;
}

// What opening one file gave.
struct Opened {
  std::shared_ptr<BundleArchive> bundle;
  bool absent = false;
  std::string error;
  bool recheck = false;  // opened on the record's word: to be hashed once the cache is idle
};

// A file opened on the record's word, hashed after all: one damaged since (blocks a power loss
// took) is removed and forgotten, so that the next start downloads it again.
void Recheck(const fs::path& path, const Md5::Digest& md5, const std::string& name,
             BundleCacheRecord& record) {
  std::string error;
  BundleArchive::OpenError why = BundleArchive::OpenError::None;
  if (BundleArchive::OpenChecked(path, md5, 0, why, error)) return;
  if (why != BundleArchive::OpenError::WrongHash && why != BundleArchive::OpenError::NotAnArchive)
    return;
  LogWarning("bundle cache: stored \"" + name + "\" is damaged (" + error +
             "); removed, it will be downloaded again");
  record.Forget(name, Md5::ToHex(md5));
  std::error_code ec;
  fs::remove(path, ec);
}

// The stored version, checked (or, unchanged since the record says it was checked, opened); a
// stored file that is damaged or no longer matches is removed, so that it reads as absent from
// then on.
Opened OpenStored(const fs::path& path, const Md5::Digest& md5, uint32_t crc,
                  const std::string& name, BundleCacheRecord& record) {
  Opened result;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    result.absent = true;
    return result;
  }
  const std::string hash = Md5::ToHex(md5);
  BundleArchive::OpenError why = BundleArchive::OpenError::None;
  if (crc == 0 && record.Matches(name, hash, path)) {
    result.bundle = BundleArchive::Open(path, result.error);
    if (!result.bundle) why = BundleArchive::OpenError::NotAnArchive;
    result.recheck = result.bundle != nullptr;
  } else {
    result.bundle = BundleArchive::OpenChecked(path, md5, crc, why, result.error);
    if (result.bundle) record.Checked(name, hash, path);
  }
  if (!result.bundle) {
    record.Forget(name, hash);
    if (why == BundleArchive::OpenError::WrongHash ||
        why == BundleArchive::OpenError::NotAnArchive) {
      LogWarning("bundle cache: stored \"" + name + "\" is damaged (" + result.error +
                 "); removed, it will be downloaded again");
      fs::remove(path, ec);
    } else {
      LogWarning("bundle cache: stored \"" + name + "\" cannot be read (" + result.error + ")");
    }
    result.absent = true;
  }
  return result;
}

// Checks a finished download and moves it into place. Its MD5 was taken as it was received; the
// file is opened before the rename and its length (and CRC-32) checked through that descriptor,
// so what is used is what was checked. A download without a digest is hashed here instead.
Opened StoreDownload(const fs::path& staging, const fs::path& target, const Md5::Digest& md5,
                     uint32_t crc, const HttpResponse& response, const std::string& name,
                     const std::string& address, BundleCacheRecord& record) {
  Opened result;
  BundleArchive::OpenError why = BundleArchive::OpenError::None;
  std::string problem;
  if (!response.bodyMd5) {
    result.bundle = BundleArchive::OpenChecked(staging, md5, crc, why, problem);
  } else if (*response.bodyMd5 != md5) {
    why = BundleArchive::OpenError::WrongHash;
    problem = staging.string() + ": MD5 is " + Md5::ToHex(*response.bodyMd5) + ", expected " +
              Md5::ToHex(md5);
  } else {
    result.bundle = BundleArchive::OpenHashed(staging, response.bodyBytes, crc, why, problem);
  }
  std::error_code ec;
  if (!result.bundle) {
    fs::remove(staging, ec);
    result.error =
        "bundle \"" + name + "\" from " + address + " rejected: " +
        (why == BundleArchive::OpenError::WrongHash ? "it is not the expected file: " : "") +
        problem;
    return result;
  }
  fs::create_directories(target.parent_path(), ec);
  if (::rename(staging.c_str(), target.c_str()) != 0) {
    // The checked bytes are open and usable; they only fail to be kept for the next run.
    LogWarning("bundle cache: cannot store \"" + name + "\" at " + target.string() + ": " +
               std::strerror(errno));
    fs::remove(staging, ec);
  } else {
    record.Checked(name, Md5::ToHex(md5), target);
  }
  return result;
}

fs::path StagingPath(const fs::path& target) {
  return target.parent_path() /
         ("." + target.stem().string() + ".download-" + std::to_string(::getpid()) + "-" +
          std::to_string(g_StagingCounter.fetch_add(1)));
}

}  // namespace

// --- BundleRequest

void BundleRequest::Cancel() {
  if (m_Canceled || IsFinished()) return;
  m_Canceled = true;
  m_Callback = nullptr;
  if (m_StopTransfer) {
    auto stop = std::move(m_StopTransfer);
    m_StopTransfer = nullptr;
    stop();
  }
}

// --- BundleCache

// What the worker thread and the closures posted to the host share with the cache.
struct BundleCache::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  std::deque<std::function<void()>> idleJobs;  // run when no job waits
  bool stopping = false;
  std::thread worker;
  // Main thread only: whether the cache still exists, and its transfers in flight.
  bool alive = true;
  std::set<uint64_t> transfers;
  std::map<uint64_t, std::shared_ptr<BundleRequest>> pending;
  uint64_t nextId = 0;
  std::unique_ptr<BundleCacheRecord> record;
};

BundleCache::BundleCache(Host& host, Http& http, fs::path root)
    : m_Host(host),
      m_Http(http),
      m_Root(root.empty() ? DefaultRoot() : std::move(root)),
      m_Shared(std::make_shared<Shared>()) {
  m_Shared->record = std::make_unique<BundleCacheRecord>(m_Root);
}

BundleCache::~BundleCache() {
  m_Shared->alive = false;
  for (uint64_t id : m_Shared->transfers) m_Http.Cancel(id);
  m_Shared->transfers.clear();
  m_Shared->pending.clear();
  {
    std::lock_guard lock(m_Shared->mutex);
    m_Shared->stopping = true;
    m_Shared->jobs.clear();
    m_Shared->idleJobs.clear();
  }
  m_Shared->wake.notify_all();
  if (m_Shared->worker.joinable()) m_Shared->worker.join();
}

fs::path BundleCache::DefaultRoot() {
  return Resources::Instance().DataDir() / "bundles";
}

bool BundleCache::IsReady() {
  std::error_code ec;
  if (fs::is_directory(m_Root, ec)) return true;
  fs::create_directories(m_Root, ec);
  if (ec) {
    LogError("bundle cache: cannot create " + m_Root.string() + ": " + ec.message());
    return false;
  }
  return fs::is_directory(m_Root, ec);
}

fs::path BundleCache::PathOf(std::string_view name, std::string_view hash) const {
  auto normalized = NormalizeBundleHash(hash);
  if (!IsSafeBundleName(name) || !normalized) return {};
  return m_Root / std::string(name) / (*normalized + ".bundle");
}

bool BundleCache::IsCached(std::string_view name, std::string_view hash) const {
  fs::path path = PathOf(name, hash);
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

bool BundleCache::ClearAllVersions(std::string_view name) {
  if (!IsSafeBundleName(name)) {
    LogWarning("bundle cache: refused to clear \"" + std::string(name) + "\": not a bundle name");
    return false;
  }
  std::error_code ec;
  auto removed = fs::remove_all(m_Root / std::string(name), ec);
  m_Shared->record->Forget(name);
  if (ec) {
    LogError("bundle cache: cannot clear \"" + std::string(name) + "\": " + ec.message());
  }
  return removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

void BundleCache::RunOnWorker(std::function<void()> job, bool whenIdle) {
  std::lock_guard lock(m_Shared->mutex);
  if (!m_Shared->worker.joinable()) {
    m_Shared->worker = std::thread([shared = m_Shared.get()] {
      while (true) {
        std::function<void()> next;
        {
          std::unique_lock lock(shared->mutex);
          shared->wake.wait(lock, [&] {
            return shared->stopping || !shared->jobs.empty() || !shared->idleJobs.empty();
          });
          if (shared->stopping) return;
          auto& queue = shared->jobs.empty() ? shared->idleJobs : shared->jobs;
          next = std::move(queue.front());
          queue.pop_front();
        }
        next();
      }
    });
  }
  (whenIdle ? m_Shared->idleJobs : m_Shared->jobs).push_back(std::move(job));
  m_Shared->wake.notify_one();
}

void BundleCache::PostToMain(std::function<void()> fn) {
  m_Host.Post([shared = m_Shared, fn = std::move(fn)] {
    if (shared->alive) fn();
  });
}

std::shared_ptr<BundleRequest> BundleCache::Get(const std::string& address, const std::string& name,
                                                const std::string& hash, uint32_t crc, Done done) {
  auto request = std::make_shared<BundleRequest>();
  request->m_Name = name;
  request->m_Hash = hash;
  request->m_Address = address;
  request->m_Crc = crc;
  request->m_Callback = std::move(done);
  uint64_t id = ++m_Shared->nextId;
  m_Shared->pending[id] = request;

  auto normalized = NormalizeBundleHash(hash);
  std::string refusal;
  if (!IsSafeBundleName(name)) {
    refusal = "refused bundle name \"" + name + "\"";
  } else if (!normalized) {
    refusal = "bundle \"" + name + "\": refused hash \"" + hash + "\"";
  } else if (!IsReady()) {
    refusal = "bundle \"" + name + "\": the cache folder " + m_Root.string() + " is not usable";
  }
  if (!refusal.empty()) {
    PostToMain([this, id, refusal] { Finish(id, nullptr, refusal); });
    return request;
  }
  request->m_Hash = *normalized;

  // The worker gets plain values only: a request (and the callback it holds) is only ever
  // touched, and released, on the main thread.
  fs::path target = PathOf(name, *normalized);
  Md5::Digest md5 = *Md5::FromHex(*normalized);
  RunOnWorker([this, id, target, md5, crc, name] {
    Opened stored = OpenStored(target, md5, crc, name, *m_Shared->record);
    if (stored.recheck)
      RunOnWorker([this, target, md5, name] { Recheck(target, md5, name, *m_Shared->record); },
                  true);
    PostToMain([this, id, stored = std::move(stored)]() mutable {
      auto request = Pending(id);
      if (!request) return;
      if (stored.bundle) {
        request->m_FromCache = true;
        Finish(id, std::move(stored.bundle), {});
      } else {
        StartDownload(id);
      }
    });
  });
  return request;
}

std::shared_ptr<BundleRequest> BundleCache::Pending(uint64_t id) {
  auto found = m_Shared->pending.find(id);
  if (found == m_Shared->pending.end()) return nullptr;
  if (found->second->m_Canceled) {
    m_Shared->pending.erase(found);
    return nullptr;
  }
  return found->second;
}

void BundleCache::Finish(uint64_t id, std::shared_ptr<BundleArchive> bundle, std::string error) {
  auto request = Pending(id);
  if (!request) return;
  m_Shared->pending.erase(id);
  request->m_StopTransfer = nullptr;
  if (bundle) {
    request->m_Done = true;
    request->m_Progress = 1;
    request->m_Bundle = std::move(bundle);
  } else {
    request->m_Failed = true;
    request->m_Error = std::move(error);
    LogError("bundle cache: " + request->m_Error);
  }
  auto callback = std::move(request->m_Callback);
  request->m_Callback = nullptr;
  if (callback) callback(*request);
}

void BundleCache::StartDownload(uint64_t id) {
  auto request = Pending(id);
  if (!request) return;
  const std::string name = request->m_Name;
  const std::string address = request->m_Address;
  if (address.empty()) {
    Finish(id, nullptr, "bundle \"" + name + "\": no address to download from");
    return;
  }
  fs::path target = PathOf(name, request->m_Hash);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  fs::path staging = StagingPath(target);

  HttpRequest http = DownloadRequest(address, staging);
  auto progress = [this, shared = m_Shared, id](uint64_t received, uint64_t total) {
    if (!shared->alive) return;
    auto request = Pending(id);
    if (request && total > 0) {
      request->m_Progress = std::min(0.99f, static_cast<float>(received) / total);
    }
  };
  Md5::Digest md5 = *Md5::FromHex(request->m_Hash);
  uint32_t crc = request->m_Crc;
  auto transfer = std::make_shared<uint64_t>(0);
  auto done = [this, shared = m_Shared, id, name, address, staging, target, md5, crc,
               transfer](const HttpResponse& response) {
    if (!shared->alive) return;
    shared->transfers.erase(*transfer);
    if (!Pending(id)) return;
    if (!response.ok) {
      std::error_code ec;
      fs::remove(staging, ec);
      Finish(id, nullptr,
             "bundle \"" + name + "\": download of " + address + " failed: " + response.error);
      return;
    }
    RunOnWorker([this, id, name, address, staging, target, md5, crc, response] {
      Opened stored =
          StoreDownload(staging, target, md5, crc, response, name, address, *m_Shared->record);
      PostToMain([this, id, stored = std::move(stored)]() mutable {
        Finish(id, std::move(stored.bundle), std::move(stored.error));
      });
    });
  };
  // The HTTP client drops its callbacks once it is destroyed, and the cache cancels its
  // transfers when it goes, so `this` is alive whenever they run.
  *transfer = m_Http.Send(http, std::move(done), std::move(progress));
  m_Shared->transfers.insert(*transfer);
  request->m_StopTransfer = [shared = m_Shared, http = &m_Http, transfer] {
    if (shared->alive) http->Cancel(*transfer);
  };
}

std::shared_ptr<BundleArchive> BundleCache::GetSync(const std::string& address,
                                                    const std::string& name,
                                                    const std::string& hash, uint32_t crc,
                                                    std::string& error) {
  auto normalized = NormalizeBundleHash(hash);
  if (!IsSafeBundleName(name)) {
    error = "refused bundle name \"" + name + "\"";
    return nullptr;
  }
  if (!normalized) {
    error = "bundle \"" + name + "\": refused hash \"" + hash + "\"";
    return nullptr;
  }
  if (!IsReady()) {
    error = "bundle \"" + name + "\": the cache folder " + m_Root.string() + " is not usable";
    return nullptr;
  }
  fs::path target = PathOf(name, *normalized);
  Md5::Digest md5 = *Md5::FromHex(*normalized);
  Opened stored = OpenStored(target, md5, crc, name, *m_Shared->record);
  if (stored.bundle) return stored.bundle;
  if (address.empty()) {
    error = "bundle \"" + name + "\": no address to download from";
    return nullptr;
  }

  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  fs::path staging = StagingPath(target);
  HttpRequest http = DownloadRequest(address, staging);
  HttpResponse response = m_Http.SendSync(http);
  if (!response.ok) {
    fs::remove(staging, ec);
    error = "bundle \"" + name + "\": download of " + address + " failed: " + response.error;
    return nullptr;
  }
  stored = StoreDownload(staging, target, md5, crc, response, name, address, *m_Shared->record);
  if (!stored.bundle) error = stored.error;
  return stored.bundle;
}

// --- ContentVersionMarker

ContentVersionMarker::ContentVersionMarker(fs::path dataDir) : m_DataDir(std::move(dataDir)) {}

bool ContentVersionMarker::IsSafeFileName(std::string_view fileName) {
  if (fileName.empty() || fileName.size() > 128 || fileName.front() == '.') return false;
  for (char c : fileName) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

fs::path ContentVersionMarker::FolderOf(int version) const {
  fs::path base = m_DataDir.empty() ? Resources::Instance().DataDir() : m_DataDir;
  return base / std::to_string(version);
}

bool ContentVersionMarker::Write(int version, const std::string& fileName,
                                 const std::string& text) {
  if (!IsSafeFileName(fileName)) {
    LogWarning("content version marker: refused file name \"" + fileName + "\"");
    return false;
  }
  fs::path folder = FolderOf(version);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    LogError("content version marker: cannot create " + folder.string() + ": " + ec.message());
    return false;
  }
  return WriteFileAtomic(folder / fileName, text);
}

std::string ContentVersionMarker::Read(int version, const std::string& fileName) const {
  if (!IsSafeFileName(fileName)) return {};
  auto text = ReadTextFile(FolderOf(version) / fileName);
  return text ? *text : std::string();
}

bool ContentVersionMarker::Clear(int version) {
  fs::path folder = FolderOf(version);
  std::error_code ec;
  if (!fs::exists(folder, ec)) return false;
  fs::remove_all(folder, ec);
  if (ec) {
    LogError("content version marker: cannot delete " + folder.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace platform
