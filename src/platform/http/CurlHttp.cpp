#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/Host.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Settings.h"

#if LIBCURL_VERSION_NUM < 0x075500
#error "libcurl 7.85 or later is needed (protocol lists by name)"
#endif

#ifndef OMBRELUNE_VERSION
#define OMBRELUNE_VERSION "dev"
#endif

namespace platform {

namespace {

std::once_flag g_CurlInit;

void InitCurlOnce() {
  std::call_once(g_CurlInit, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      LogError("http: libcurl could not be initialised");
    }
  });
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsHeaderSafe(const std::string& text) {
  return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// Limits a transfer falls back to when its request leaves them negative.
struct Limits {
  double timeoutSeconds = 30;
  double stallSeconds = 15;
};

// What the xferinfo callback of one transfer consults and feeds, on the worker thread.
struct TransferControl {
  const std::atomic<bool>* canceled = nullptr;
  const std::atomic<bool>* stopping = nullptr;
  std::function<void(uint64_t, uint64_t)> report;
  bool Aborted() const { return (canceled && canceled->load()) || (stopping && stopping->load()); }

  // curl's low-speed limit averages over several seconds, so a transfer that stops dead is
  // caught late; this watches for bytes that stop moving in either direction.
  double stallSeconds = 0;
  std::chrono::steady_clock::time_point lastMove = std::chrono::steady_clock::now();
  curl_off_t lastBytes = -1;
  bool stalled = false;
  bool CheckStall(curl_off_t bytes) {
    auto now = std::chrono::steady_clock::now();
    if (bytes != lastBytes) {
      lastBytes = bytes;
      lastMove = now;
      return false;
    }
    if (stallSeconds > 0 && now - lastMove > std::chrono::duration<double>(stallSeconds)) {
      stalled = true;
    }
    return stalled;
  }
};

// Hashes a body on a thread of its own while the transfer goes on: MD5 is slower than a fast link,
// so hashing in the write callback would hold up receiving. The bytes wait in a bounded queue.
class BackgroundMd5 {
 public:
  BackgroundMd5() : m_Thread([this] { Run(); }) {}
  ~BackgroundMd5() { Finish(); }
  BackgroundMd5(const BackgroundMd5&) = delete;
  BackgroundMd5& operator=(const BackgroundMd5&) = delete;

  void Add(const char* data, size_t size) {
    std::unique_lock lock(m_Mutex);
    m_Room.wait(lock, [&] { return m_Queued < kMaxQueued; });
    std::vector<uint8_t> chunk;
    if (!m_Spare.empty()) {
      chunk = std::move(m_Spare.back());
      m_Spare.pop_back();
    }
    chunk.assign(data, data + size);
    m_Queued += size;
    m_Chunks.push_back(std::move(chunk));
    m_Ready.notify_one();
  }

  // Waits for the queued bytes to be hashed.
  Md5::Digest Finish() {
    {
      std::lock_guard lock(m_Mutex);
      m_Finished = true;
    }
    m_Ready.notify_one();
    if (m_Thread.joinable()) m_Thread.join();
    return m_Digest;
  }

 private:
  static constexpr size_t kMaxQueued = 8 << 20;

  void Run() {
    Md5 hasher;
    std::vector<uint8_t> chunk;
    while (true) {
      {
        std::unique_lock lock(m_Mutex);
        if (!chunk.empty()) m_Spare.push_back(std::move(chunk));  // reused: no fresh pages
        chunk.clear();
        m_Ready.wait(lock, [&] { return m_Finished || !m_Chunks.empty(); });
        if (m_Chunks.empty()) break;
        chunk = std::move(m_Chunks.front());
        m_Chunks.pop_front();
        m_Queued -= chunk.size();
      }
      m_Room.notify_one();
      hasher.Update(chunk.data(), chunk.size());
    }
    m_Digest = hasher.Final();
  }

  std::mutex m_Mutex;
  std::condition_variable m_Ready;
  std::condition_variable m_Room;
  std::deque<std::vector<uint8_t>> m_Chunks;
  std::vector<std::vector<uint8_t>> m_Spare;
  size_t m_Queued = 0;
  bool m_Finished = false;
  Md5::Digest m_Digest{};
  std::thread m_Thread;  // last: starts once everything it uses is built
};

struct Sink {
  std::vector<uint8_t>* memory = nullptr;
  int fd = -1;
  bool writeFailed = false;
  BackgroundMd5* hasher = nullptr;  // hashes what reaches the file, as it arrives
  uint64_t written = 0;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  Sink& sink = *static_cast<Sink*>(user);
  size_t total = size * count;
  if (sink.fd >= 0) {
    size_t done = 0;
    while (done < total) {
      ssize_t n = ::write(sink.fd, data + done, total - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        sink.writeFailed = true;
        return 0;
      }
      done += static_cast<size_t>(n);
    }
    sink.written += total;
    if (sink.hasher) sink.hasher->Add(data, total);
  } else {
    sink.memory->insert(sink.memory->end(), data, data + total);
  }
  return total;
}

int TransferInfo(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t,
                 curl_off_t uploadNow) {
  auto& control = *static_cast<TransferControl*>(user);
  if (control.Aborted()) return 1;
  if (control.CheckStall(downloadNow + uploadNow)) return 1;
  if (control.report) {
    control.report(static_cast<uint64_t>(downloadNow > 0 ? downloadNow : 0),
                   static_cast<uint64_t>(downloadTotal > 0 ? downloadTotal : 0));
  }
  return 0;
}

HttpResponse Failure(std::string error) {
  HttpResponse response;
  response.error = std::move(error);
  return response;
}

HttpResponse Canceled() {
  HttpResponse response = Failure("canceled");
  response.canceled = true;
  return response;
}

// Idle curl handles. A handle keeps its DNS and TLS session caches across curl_easy_reset, so a
// used one spares the next transfer to the same server the name lookup and a full handshake,
// while it starts from default options, nothing carried over from the last request.
class HandlePool {
 public:
  ~HandlePool() {
    for (CURL* handle : m_Idle) curl_easy_cleanup(handle);
  }
  CURL* Take() {
    {
      std::lock_guard lock(m_Mutex);
      if (!m_Idle.empty()) {
        CURL* handle = m_Idle.back();
        m_Idle.pop_back();
        return handle;
      }
    }
    return curl_easy_init();
  }
  void Give(CURL* handle) {
    if (!handle) return;
    curl_easy_reset(handle);
    std::lock_guard lock(m_Mutex);
    m_Idle.push_back(handle);
  }

 private:
  std::mutex m_Mutex;
  std::vector<CURL*> m_Idle;
};

// A handle of the pool for the length of one transfer.
class PooledHandle {
 public:
  explicit PooledHandle(HandlePool& pool) : m_Pool(pool), m_Handle(pool.Take()) {}
  ~PooledHandle() { m_Pool.Give(m_Handle); }
  PooledHandle(const PooledHandle&) = delete;
  PooledHandle& operator=(const PooledHandle&) = delete;
  CURL* get() const { return m_Handle; }

 private:
  HandlePool& m_Pool;
  CURL* m_Handle;
};

// Downloads to a file are received in pieces of this size: fewer callbacks and system calls than
// curl's 16 KB default (the curl tool uses 100 KB).
constexpr long kReceiveBufferBytes = 256 * 1024;

// Runs one transfer to its end on the calling thread, on a handle of `pool`.
HttpResponse Perform(const HttpRequest& request, const Limits& limits, TransferControl& control,
                     HandlePool& pool) {
  if (control.Aborted()) return Canceled();

  size_t schemeEnd = request.url.find("://");
  std::string scheme =
      schemeEnd == std::string::npos ? "" : Lower(request.url.substr(0, schemeEnd));
  bool isFile = scheme == "file";
  if (!isFile && scheme != "http" && scheme != "https") {
    return Failure("unsupported address (only http, https and file): " + scheme);
  }
  if (isFile && request.method == HttpRequest::Method::Post) {
    return Failure("a file address can only be read");
  }

  PooledHandle curl(pool);
  if (!curl.get()) return Failure("cannot start a transfer");
  CURL* handle = curl.get();
  char errorText[CURL_ERROR_SIZE] = {0};

  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // Each transfer gets a connection of its own. Reusing kept-alive connections measured slower
  // here, and a kept connection can outlive its server's shutdown and still be answered on.
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
  // The allowed protocols follow the address's own scheme, so that no redirect of a web address
  // can ever reach a local file.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, isFile ? "file" : "http,https");
  if (!isFile) {
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "ombrelune/" OMBRELUNE_VERSION);
  }

  double timeout = request.timeoutSeconds < 0 ? limits.timeoutSeconds : request.timeoutSeconds;
  double stall = request.stallSeconds < 0 ? limits.stallSeconds : request.stallSeconds;
  if (timeout > 0) {
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(timeout * 1000)));
  }
  if (stall > 0) {
    control.stallSeconds = stall;
    control.lastMove = std::chrono::steady_clock::now();
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, std::max(1L, std::lround(stall)));
  }
  double connect = stall > 0 ? stall : timeout;
  if (connect > 0) {
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, std::lround(connect * 1000)));
  }

  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, TransferInfo);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &control);

  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  bool hasContentType = false;
  auto addHeader = [&](const std::string& line) {
    curl_slist* list = curl_slist_append(headers.get(), line.c_str());
    if (list) {
      headers.release();
      headers.reset(list);
    }
    return list != nullptr;
  };
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || name.find(':') != std::string::npos || !IsHeaderSafe(name) ||
        !IsHeaderSafe(value)) {
      return Failure("invalid header \"" + name + "\"");
    }
    if (Lower(name) == "content-type") hasContentType = true;
    // curl sends "Name;" as a header with an empty value; "Name:" would remove it.
    if (!addHeader(value.empty() ? name + ";" : name + ": " + value)) {
      return Failure("out of memory");
    }
  }

  std::string body;
  if (request.method == HttpRequest::Method::Post) {
    std::string contentType;
    if (!request.formFields.empty() || (request.body.empty() && request.contentType.empty())) {
      for (const auto& [name, value] : request.formFields) {
        if (!body.empty()) body += '&';
        body += UrlEncodeForm(name) + "=" + UrlEncodeForm(value);
      }
      contentType = "application/x-www-form-urlencoded";
    } else {
      body = request.body;
      contentType = request.contentType.empty() ? "application/octet-stream" : request.contentType;
    }
    if (!hasContentType && !addHeader("Content-Type: " + contentType))
      return Failure("out of memory");
    // No "100 Continue" round trip before the body.
    if (!addHeader("Expect:")) return Failure("out of memory");
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
  }
  if (headers) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

  HttpResponse response;
  Sink sink;
  sink.memory = &response.body;
  std::filesystem::path target;
  std::filesystem::path partial;
  if (!request.downloadPath.empty()) {
    // The body lands beside the target and replaces it only when complete, so a failed transfer
    // never leaves a truncated file under the final name.
    target = request.downloadPath;
    static std::atomic<unsigned> counter{0};
    partial = target;
    partial += ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    sink.fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (sink.fd < 0) {
      return Failure("cannot write " + target.string() + ": " + std::strerror(errno));
    }
  }
  std::optional<BackgroundMd5> hasher;
  if (sink.fd >= 0 && request.hashBody) {
    try {
      hasher.emplace();
    } catch (const std::system_error&) {
      ::close(sink.fd);
      ::unlink(partial.c_str());
      return Failure("cannot start a transfer");
    }
    sink.hasher = &*hasher;
  }
  if (sink.fd >= 0) curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);

  CURLcode code = curl_easy_perform(handle);

  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  response.status = status;
  if (code == CURLE_OK) {
    if (isFile) response.status = 200;
    response.ok = response.status >= 200 && response.status < 300;
    if (!response.ok) response.error = "HTTP status " + std::to_string(response.status);
  } else if (code == CURLE_ABORTED_BY_CALLBACK && control.stalled && !control.Aborted()) {
    response.timedOut = true;
    response.error = "no data received for " + std::to_string(std::lround(stall)) + " s";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    response.canceled = true;
    response.error = "canceled";
  } else {
    response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    if (sink.writeFailed) {
      response.error = "cannot write " + target.string() + ": " + std::strerror(errno);
    } else {
      response.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
  }

  if (sink.fd >= 0) {
    bool keep = response.ok;
    if (keep && request.syncToDisk && ::fsync(sink.fd) != 0) {
      keep = false;
      response.ok = false;
      response.error = "cannot write " + target.string() + ": " + std::strerror(errno);
    }
    ::close(sink.fd);
    if (keep && ::rename(partial.c_str(), target.c_str()) != 0) {
      response.ok = false;
      response.error = "cannot write " + target.string() + ": " + std::strerror(errno);
    }
    if (!response.ok) ::unlink(partial.c_str());
    if (response.ok && hasher) {
      response.bodyMd5 = hasher->Finish();
      response.bodyBytes = sink.written;
    }
  }
  return response;
}

// One request between Send and the run of its completion on the main thread.
struct Transfer {
  uint64_t id = 0;
  HttpRequest request;
  HttpDone done;
  HttpProgress progress;
  std::atomic<bool> canceled{false};

  // Progress hand-over: the worker stores the latest counts and posts at most one delivery at a
  // time, so a fast transfer cannot flood the main thread's queue.
  std::atomic<uint64_t> received{0};
  std::atomic<uint64_t> total{0};
  std::atomic<bool> progressPending{false};
  uint64_t seenReceived = UINT64_MAX;  // worker only
  uint64_t seenTotal = UINT64_MAX;
  uint64_t deliveredReceived = UINT64_MAX;  // main thread only
  uint64_t deliveredTotal = UINT64_MAX;
};

// State shared with the closures posted to the host; outlives the client while they are queued.
struct SharedState {
  std::mutex mutex;
  bool destroyed = false;
  std::map<uint64_t, std::shared_ptr<Transfer>> live;
};

// A pool of worker threads, each running one transfer at a time on a handle of the pool of curl
// handles.
// Requests start in the order sent. Completion and progress closures go through Host::Post; once
// the client is destroyed they find it gone and do nothing.
class CurlHttp : public Http {
 public:
  CurlHttp(Host& host, int workers) : m_Host(host), m_Shared(std::make_shared<SharedState>()) {
    InitCurlOnce();
    Settings& settings = Settings::Instance();
    m_Limits.timeoutSeconds = settings.GetNumber("http.timeoutSeconds", 30);
    m_Limits.stallSeconds = settings.GetNumber("http.stallSeconds", 15);
    if (workers <= 0) workers = static_cast<int>(settings.GetNumber("http.workers", 4));
    workers = std::clamp(workers, 1, 16);
    for (int i = 0; i < workers; ++i) m_Workers.emplace_back([this] { WorkerLoop(); });
  }

  ~CurlHttp() override {
    {
      std::lock_guard lock(m_Shared->mutex);
      m_Shared->destroyed = true;
      for (auto& [id, transfer] : m_Shared->live) transfer->canceled = true;
      m_Shared->live.clear();
    }
    {
      std::lock_guard lock(m_QueueMutex);
      m_Stopping = true;
      m_Queue.clear();
    }
    m_QueueReady.notify_all();
    for (std::thread& worker : m_Workers) worker.join();
  }

  uint64_t Send(const HttpRequest& request, HttpDone done, HttpProgress progress) override {
    auto transfer = std::make_shared<Transfer>();
    transfer->id = ++m_NextId;
    transfer->request = request;
    transfer->done = std::move(done);
    transfer->progress = std::move(progress);
    {
      std::lock_guard lock(m_Shared->mutex);
      m_Shared->live[transfer->id] = transfer;
    }
    {
      std::lock_guard lock(m_QueueMutex);
      m_Queue.push_back(transfer);
    }
    m_QueueReady.notify_one();
    return transfer->id;
  }

  void Cancel(uint64_t id) override {
    std::shared_ptr<Transfer> transfer;
    {
      std::lock_guard lock(m_Shared->mutex);
      auto it = m_Shared->live.find(id);
      if (it == m_Shared->live.end()) return;
      transfer = it->second;
    }
    if (transfer->canceled.exchange(true)) return;
    // A transfer still waiting for a worker finishes now; a running one stops at its next
    // progress check.
    bool wasQueued = false;
    {
      std::lock_guard lock(m_QueueMutex);
      for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it) {
        if (*it == transfer) {
          m_Queue.erase(it);
          wasQueued = true;
          break;
        }
      }
    }
    if (wasQueued) PostCompletion(transfer, Canceled());
  }

  size_t InFlight() const override {
    std::lock_guard lock(m_Shared->mutex);
    return m_Shared->live.size();
  }

  HttpResponse SendSync(const HttpRequest& request) override {
    TransferControl control;
    control.stopping = &m_Stopping;
    return Perform(request, m_Limits, control, m_Handles);
  }

 private:
  void WorkerLoop() {
    while (true) {
      std::shared_ptr<Transfer> transfer;
      {
        std::unique_lock lock(m_QueueMutex);
        m_QueueReady.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
        if (m_Stopping) return;
        transfer = std::move(m_Queue.front());
        m_Queue.pop_front();
      }
      TransferControl control;
      control.canceled = &transfer->canceled;
      control.stopping = &m_Stopping;
      if (transfer->progress) {
        control.report = [this, transfer](uint64_t received, uint64_t total) {
          ReportProgress(transfer, received, total);
        };
      }
      HttpResponse response = Perform(transfer->request, m_Limits, control, m_Handles);
      if (transfer->canceled && !response.ok) {
        response = Canceled();
      }
      PostCompletion(transfer, std::move(response));
    }
  }

  // Worker thread.
  void ReportProgress(const std::shared_ptr<Transfer>& transfer, uint64_t received,
                      uint64_t total) {
    if (received == transfer->seenReceived && total == transfer->seenTotal) return;
    transfer->seenReceived = received;
    transfer->seenTotal = total;
    transfer->received = received;
    transfer->total = total;
    if (transfer->progressPending.exchange(true)) return;  // the pending delivery reads these
    m_Host.Post([shared = m_Shared, transfer] {
      {
        std::lock_guard lock(shared->mutex);
        if (shared->destroyed || !shared->live.count(transfer->id)) return;
      }
      // Cleared before reading, so that counts stored after this point post a new delivery.
      transfer->progressPending = false;
      if (transfer->canceled) return;
      DeliverProgress(*transfer);
    });
  }

  // Main thread.
  static void DeliverProgress(Transfer& transfer) {
    uint64_t received = transfer.received;
    uint64_t total = transfer.total;
    if (received == transfer.deliveredReceived && total == transfer.deliveredTotal) return;
    transfer.deliveredReceived = received;
    transfer.deliveredTotal = total;
    transfer.progress(received, total);
  }

  void PostCompletion(std::shared_ptr<Transfer> transfer, HttpResponse response) {
    m_Host.Post(
        [shared = m_Shared, transfer = std::move(transfer), response = std::move(response)] {
          {
            std::lock_guard lock(shared->mutex);
            if (shared->destroyed || shared->live.erase(transfer->id) == 0) return;
          }
          // The last counts reach the caller before the completion, however the hand-over raced.
          if (transfer->progress && response.ok) DeliverProgress(*transfer);
          if (transfer->done) transfer->done(response);
        });
  }

  Host& m_Host;
  std::shared_ptr<SharedState> m_Shared;
  Limits m_Limits;
  // Outlives every transfer: the workers are joined in the destructor's body.
  HandlePool m_Handles;
  uint64_t m_NextId = 0;

  std::mutex m_QueueMutex;
  std::condition_variable m_QueueReady;
  std::deque<std::shared_ptr<Transfer>> m_Queue;
  std::atomic<bool> m_Stopping{false};
  std::vector<std::thread> m_Workers;
};

}  // namespace

std::unique_ptr<Http> CreateCurlHttp(Host& host, int workers) {
  return std::make_unique<CurlHttp>(host, workers);
}

std::string UrlEncodeForm(const std::string& value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace platform
