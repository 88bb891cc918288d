/*
 * Carries the game's backend calls over HTTP: each operation becomes a JSON POST through libcurl,
 * and its answer becomes a CallResult or a Session. Post does the transfer and reports only
 * whether an answer arrived and with what status; its callers then sort 2xx from refusals, which
 * ReadRefusal turns into a status name and a message. The constructor settles the address and the
 * timeouts that Post reads later. Transfers share no curl handle between threads, since each
 * thread keeps its own.
 */
#include "platform/backend/HttpBackendPlatform.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#ifndef OMBRELUNE_VERSION
// Must be a string literal, quotes included, because the user agent is built by joining adjacent
// literals.
#define OMBRELUNE_VERSION "dev"
#endif

namespace platform {

namespace {

// A player record is far smaller; anything beyond this is not an answer of the backend.
constexpr size_t kMaxReplyBytes = 8 * 1024 * 1024;

std::once_flag g_CurlInit;

// One handle per worker thread, so its connection stays open between requests.
struct ThreadHandle {
  CURL* handle = nullptr;
  // Runs when the thread ends and closes the connections the handle kept open.
  ~ThreadHandle() {
    if (handle) curl_easy_cleanup(handle);
  }
};
thread_local ThreadHandle t_Handle;

// libcurl calls this once per received piece, so the limit applies to the running total: with
// 8,388,600 bytes held, a piece of 8 still fits and a piece of 9 is refused.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  size_t n = size * count;
  if (body->size() + n > kMaxReplyBytes) return 0;  // ends the transfer with an error
  body->append(data, n);
  return n;
}

// The name goes into the URL path unescaped, so characters that could change the path or start a
// query ("a/b", "a?b") are refused, as is an empty name.
bool IsValidFunctionName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// A line break inside a header value would begin another header. The cast keeps UTF-8 bytes from
// 0x80 up acceptable; as a signed char they would be negative and count as below 0x20.
bool IsHeaderSafe(const std::string& text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// A missing key, a value that is not a string and a reply that did not parse all read as empty, so
// callers need only one check.
std::string Text(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The refusal of a non-2xx answer: its {"error": {"status", "message"}}, or the HTTP status.
void ReadRefusal(long http, const std::string& body, std::string* status, std::string* message) {
  // With exceptions off, a body that is not JSON (a proxy's HTML page, say) gives a discarded
  // value, which fails is_object and leads to the fallbacks below.
  Json reply = Json::parse(body, nullptr, false);
  const Json* error = nullptr;
  if (reply.is_object()) {
    auto it = reply.find("error");
    if (it != reply.end() && it->is_object()) error = &*it;
  }
  *status = error ? Text(*error, "status") : std::string();
  *message = error ? Text(*error, "message") : std::string();
  // Status and message fall back separately: a 404 with no error object gives "INVALID_ARGUMENT"
  // and "HTTP status 404", while a status sent without a message keeps its own name.
  if (status->empty()) {
    *status = http == 403 || http == 401   ? "PERMISSION_DENIED"
              : http == 400 || http == 404 ? "INVALID_ARGUMENT"
              : http == 409                ? "FAILED_PRECONDITION"
                                           : "INTERNAL";
  }
  if (message->empty()) *message = "HTTP status " + std::to_string(http);
}

}  // namespace

bool HttpBackendPlatform::IsUsableUrl(const std::string& url) {
  auto starts = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
  if (!starts("http://") && !starts("https://")) return false;
  size_t hostStart = url.find("://") + 3;
  if (hostStart >= url.size() || url[hostStart] == '/') return false;
  return IsHeaderSafe(url) && url.find_first_of(" ?#") == std::string::npos;
}

// The base class is initialised first and gets a new string, so moving baseUrl afterwards takes
// nothing from it. Trailing slashes go because every path passed to Post starts with one.
HttpBackendPlatform::HttpBackendPlatform(std::string baseUrl, int workers)
    : SessionBackendPlatform("http:" + baseUrl, workers), m_BaseUrl(std::move(baseUrl)) {
  while (!m_BaseUrl.empty() && m_BaseUrl.back() == '/') m_BaseUrl.pop_back();
  m_Usable = IsUsableUrl(m_BaseUrl);
  // The address is not repeated: it may carry credentials.
  if (!m_Usable) LogError("backend: the backend address is not an http or https address");
  auto& settings = Settings::Instance();
  // Read once here, so later changes to the settings do not reach this object. Zero or less leaves
  // libcurl's own default in force.
  m_TimeoutSeconds = settings.GetNumber("backend.timeoutSeconds", 30);
  m_ConnectSeconds = settings.GetNumber("backend.connectSeconds", 10);
  std::call_once(g_CurlInit, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      LogError("backend: libcurl could not be initialised");
    }
  });
}

// The workers are stopped while this class's members still exist; by the time the base destructor
// runs, the address and timeouts that Post reads are gone.
HttpBackendPlatform::~HttpBackendPlatform() {
  StopWorkers();
}

// Sends one request and blocks until it ends. `reached` means a complete HTTP answer came, even a
// 500; when it is false, `error` says why.
HttpBackendPlatform::Reply HttpBackendPlatform::Post(const std::string& path,
                                                     const std::string& body,
                                                     const std::string& token) const {
  Reply reply;
  if (!m_Usable) {
    reply.error = "the backend address is not usable";
    return reply;
  }
  if (!t_Handle.handle) t_Handle.handle = curl_easy_init();
  CURL* handle = t_Handle.handle;
  if (!handle) {
    reply.error = "cannot start a transfer";
    return reply;
  }
  // Clears the previous request's options but keeps the handle's open connections for reuse.
  curl_easy_reset(handle);
  std::string url = m_BaseUrl + path;
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  // Keeps libcurl from using signals for timeouts, which does not suit a program with several
  // threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed; its 3xx status reaches the callers, which treat it as a refusal.
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "ombrelune/" OMBRELUNE_VERSION);
  // At least 1 ms, because 0 would mean no limit to libcurl: 0.0002 seconds rounds to 0 and
  // becomes 1.
  if (m_TimeoutSeconds > 0) {
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                     std::max(1L, std::lround(m_TimeoutSeconds * 1000)));
  }
  if (m_ConnectSeconds > 0) {
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     std::max(1L, std::lround(m_ConnectSeconds * 1000)));
  }
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  // libcurl does not copy the body, so it has to outlive the transfer.
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));

  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  auto add = [&](const std::string& line) {
    if (curl_slist* list = curl_slist_append(headers.get(), line.c_str())) {
      // Appending to a list that has entries returns the same head, so ownership is released
      // first; reset alone would free the list just extended. A failed append leaves the earlier
      // headers in place.
      headers.release();
      headers.reset(list);
    }
  };
  add("Content-Type: application/json");
  add("Accept: application/json");
  if (!token.empty() && IsHeaderSafe(token)) add("Authorization: Bearer " + token);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply.body);

  CURLcode code = curl_easy_perform(handle);
  // The header list dies with this call; the handle must not keep pointing at it.
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
  if (code != CURLE_OK) {
    // libcurl does not fill the buffer for every failure, hence the general text as a fallback.
    reply.error = errorText[0] ? errorText : curl_easy_strerror(code);
    if (code == CURLE_WRITE_ERROR) reply.error = "the backend's answer is too long";
    return reply;
  }
  reply.reached = true;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
  return reply;
}

// Sends nothing: it repeats the constructor's verdict on the address and writes `why` only when
// that is negative.
bool HttpBackendPlatform::Check(std::string* why) {
  if (!m_Usable) *why = "the backend address is not an http or https address";
  return m_Usable;
}

// Posts the data wrapped as {"data": ...} and unwraps "result". Bad names and bad JSON are
// answered here without a request.
CallResult HttpBackendPlatform::Call(const std::string& token, const std::string& name,
                                     const std::string& jsonData) {
  if (!IsValidFunctionName(name)) {
    return {false, {}, "not a function name", "INVALID_ARGUMENT"};
  }
  // Empty data is sent as null, giving {"data":null}.
  Json data = jsonData.empty() ? Json() : Json::parse(jsonData, nullptr, false);
  if (data.is_discarded()) return {false, {}, "the call's data is not JSON", "INVALID_ARGUMENT"};
  Json body = Json::object();
  body["data"] = std::move(data);
  Reply reply = Post("/fn/" + name, body.dump(), token);
  if (!reply.reached) return {false, {}, "cannot reach the backend: " + reply.error, "UNAVAILABLE"};
  if (reply.status < 200 || reply.status >= 300) {
    std::string status, message;
    ReadRefusal(reply.status, reply.body, &status, &message);
    return {false, {}, status + ": " + message, status};
  }
  Json answer = Json::parse(reply.body, nullptr, false);
  // The result has to be a JSON string and is handed on as text; an object or number there counts
  // as a malformed answer.
  if (!answer.is_object() || !answer.contains("result") || !answer["result"].is_string()) {
    return {false, {}, "the backend's answer holds no result text", "INTERNAL"};
  }
  return {true, answer["result"].get<std::string>(), {}, {}};
}

// The body travels as a JSON string, not as a nested object, so its text arrives exactly as given
// beside its signature. On success the answer's content is ignored.
CallResult HttpBackendPlatform::Credit(const std::string& body, const std::string& signature) {
  Reply reply =
      Post("/offerwall/credit", Json{{"body", body}, {"signature", signature}}.dump(), {});
  if (!reply.reached) return {false, {}, "cannot reach the backend: " + reply.error, "UNAVAILABLE"};
  if (reply.status < 200 || reply.status >= 300) {
    std::string status, message;
    ReadRefusal(reply.status, reply.body, &status, &message);
    return {false, {}, status + ": " + message, status};
  }
  return {true, "{}", {}, {}};
}

// A uid is always required, a token only when `withToken` is set. A 2xx body that is not JSON
// yields an empty uid and so ends as incomplete.
HttpBackendPlatform::Session HttpBackendPlatform::ReadSession(const Reply& reply,
                                                              bool withToken) const {
  if (!reply.reached)
    return {false, {}, {}, "cannot reach the backend: " + reply.error, "UNAVAILABLE"};
  if (reply.status < 200 || reply.status >= 300) {
    std::string status, message;
    ReadRefusal(reply.status, reply.body, &status, &message);
    return {false, {}, {}, status + ": " + message, status};
  }
  Json answer = Json::parse(reply.body, nullptr, false);
  Session s{true, Text(answer, "uid"), withToken ? Text(answer, "token") : std::string(), {}, {}};
  if (s.uid.empty() || (withToken && s.token.empty())) {
    return {false, {}, {}, "the backend's sign-in answer is incomplete", "INTERNAL"};
  }
  return s;
}

HttpBackendPlatform::Session HttpBackendPlatform::SignInAnonymous() {
  return ReadSession(Post("/auth/anonymous", "{}", {}), true);
}

HttpBackendPlatform::Session HttpBackendPlatform::SignInWithProvider(
    const std::string& provider, const std::string& credential) {
  Json body{{"provider", provider}, {"credential", credential}};
  return ReadSession(Post("/auth/provider", body.dump(), {}), true);
}

// The session returned has an empty token, since the caller already holds the one being checked.
HttpBackendPlatform::Session HttpBackendPlatform::CheckSession(const std::string& token) {
  return ReadSession(Post("/auth/session", "{}", token), false);
}

// The reply is dropped, so a sign-out that does not reach the backend is not reported from here.
void HttpBackendPlatform::EndSession(const std::string& token) {
  Post("/auth/signout", "{}", token);
}

}  // namespace platform
