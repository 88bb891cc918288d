#pragma once
// HTTP client on libcurl: file://, http:// and https:// (certificates checked). Transfers run
// on worker threads; progress and completion are handed to the main thread through the host's
// Post, so callbacks never run on a worker.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Md5.h"

namespace platform {

class Host;

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  // POST body: either form fields (sent url-encoded) or a raw body with its content type.
  std::vector<std::pair<std::string, std::string>> formFields;
  std::string body;
  std::string contentType;  // e.g. "application/json"
  // Whole-transfer limit and the limit for a transfer that receives nothing for that long, in
  // seconds (0 = none; negative = the "http.timeoutSeconds" / "http.stallSeconds" settings, 30
  // and 15 by default). The stall limit also bounds connecting.
  double timeoutSeconds = -1;
  double stallSeconds = -1;
  // When set, the body is streamed into this file instead of memory. It is written beside the
  // file and replaces it only when the transfer succeeds; on failure the file is left as it was.
  std::string downloadPath;
  // For a download to a file: whether the file is flushed to the disk before it replaces the
  // target, so that it survives a power loss. A caller that checks the file each time it opens
  // it (and fetches it again when the check fails) can leave this off and save the wait.
  bool syncToDisk = true;
  // For a download to a file: hash the body as it arrives (HttpResponse::bodyMd5), so that the
  // caller need not read the file again to check it.
  bool hashBody = false;
};

struct HttpResponse {
  bool ok = false;    // transfer completed and status is 2xx (file:// counts as 200)
  long status = 0;    // HTTP status, 0 when there was none
  std::string error;  // why it failed, empty on success
  std::vector<uint8_t> body;
  std::string Text() const { return std::string(body.begin(), body.end()); }
  bool timedOut = false;
  bool canceled = false;
  // With hashBody, on success: the MD5 and length of the bytes written to downloadPath.
  std::optional<Md5::Digest> bodyMd5;
  uint64_t bodyBytes = 0;
};

// Progress: bytes received so far and the expected total (0 when unknown).
using HttpProgress = std::function<void(uint64_t received, uint64_t total)>;
using HttpDone = std::function<void(const HttpResponse&)>;

class Http {
 public:
  virtual ~Http() = default;
  // Starts a transfer; returns an id usable with Cancel.
  virtual uint64_t Send(const HttpRequest& request, HttpDone done, HttpProgress progress = {}) = 0;
  // A canceled transfer completes with canceled = true (its callback still runs, once).
  virtual void Cancel(uint64_t id) = 0;
  virtual size_t InFlight() const = 0;
  // Blocking transfer on the calling thread (tools and tests).
  virtual HttpResponse SendSync(const HttpRequest& request) = 0;
};

// `host` receives completions; it must outlive the client. `workers` threads run transfers
// (0 = the "http.workers" setting, 4 by default). Redirects are followed between http and https
// only; a file:// address reads only that file. Destroying the client cancels what is in flight;
// completions not yet delivered are then dropped, never run.
std::unique_ptr<Http> CreateCurlHttp(Host& host, int workers = 0);

// Form-style escaping of one value (RFC 3986 unreserved characters kept, space as "+").
std::string UrlEncodeForm(const std::string& value);

}  // namespace platform
