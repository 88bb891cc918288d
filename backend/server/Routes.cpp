/*
 * Maps HTTP requests to backend calls and content files, and their results to HTTP answers. The
 * call operator picks the route by path, checks the method and, for the POST routes, the
 * per-address call limit, then hands over to one method per route group. Those parse the body
 * where they need one, call the backend and wrap the result as JSON. Backend errors keep their
 * status and message in the body, while the HTTP code is derived from the status.
 */
#include "Routes.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;

const std::string kFunctionPrefix = "/fn/";
const std::string kOfferwallCreditPath = "/offerwall/credit";
const std::string kAuthPrefix = "/auth/";
const std::string kContentPrefix = "/content/";

// A status not listed here becomes 500, so a new backend status needs its own line to reach
// clients as anything else.
int HttpStatusOf(const std::string& status) {
  if (status == "PERMISSION_DENIED") return 403;
  if (status == "INVALID_ARGUMENT") return 400;
  if (status == "FAILED_PRECONDITION" || status == "ABORTED") return 409;
  if (status == "RESOURCE_EXHAUSTED") return 429;
  return 500;
}

HttpResponse Refused(const backend::CallError& e) {
  return ErrorResponse(HttpStatusOf(e.status), e.status, e.message);
}

HttpResponse JsonResponse(const Json& body) {
  HttpResponse r;
  r.body = body.dump();
  return r;
}

// Steady clock, so setting the system time does not move it. The value means something only as a
// difference from another one.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

HttpResponse TooMany(const char* what, int64_t retryAfterMs) {
  // Rounds up, so a client that waits the stated time is not early: 1000 ms gives 1 s, 1001 ms
  // gives 2 s.
  int64_t seconds = std::max<int64_t>(1, (retryAfterMs + 999) / 1000);
  HttpResponse r =
      ErrorResponse(429, "RESOURCE_EXHAUSTED",
                    std::string("too many ") + what + " from this address; try again in " +
                        std::to_string(seconds) + " s");
  r.headers.emplace_back("Retry-After", std::to_string(seconds));
  return r;
}

// A string shorter than the prefix compares as unequal; nothing throws, because position 0 is
// valid even in an empty string.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

std::string BearerToken(const HttpRequest& req) {
  const std::string prefix = "Bearer ";
  return StartsWith(req.authorization, prefix) ? req.authorization.substr(prefix.size()) : "";
}

// Nesting of a JSON text, counted without building it, so that a hostile body is refused
// before the parser sees it.
int NestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string. Brackets inside strings are
      // not counted.
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // Increments before comparing, so the outermost bracket counts as 1 and {"a":[1]} gives 2.
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

// Returns a JSON object, or nullopt with *refusal filled in for the caller to return. An empty
// body counts as {}, so callers see missing fields, not an error.
std::optional<Json> ParseBody(const HttpRequest& req, HttpResponse* refusal) {
  if (NestingDepth(req.body) > 8) {
    *refusal = ErrorResponse(400, "INVALID_ARGUMENT", "the body is nested too deeply");
    return std::nullopt;
  }
  // The false turns parse exceptions off: malformed text yields a discarded value, which the next
  // check refuses.
  Json body = req.body.empty() ? Json::object() : Json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    *refusal = ErrorResponse(400, "INVALID_ARGUMENT", "the body must be a JSON object");
    return std::nullopt;
  }
  return body;
}

HttpResponse SignIn(const backend::SignInResult& r, bool withToken) {
  if (!r.ok) return Refused(r.error);
  Json out{{"uid", r.uid}};
  if (withToken) out["token"] = r.token;
  return JsonResponse(out);
}

// %XX escapes decoded; nullopt for a malformed one.
std::optional<std::string> PercentDecoded(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out.push_back(s[i]);
      continue;
    }
    // Both digits must lie inside the string: "%4" has size 2, so 0 + 2 >= 2 refuses it, while
    // "%41" passes and becomes "A". The digit checks also keep std::stoi below from throwing.
    if (i + 2 >= s.size() || !std::isxdigit((unsigned char)s[i + 1]) ||
        !std::isxdigit((unsigned char)s[i + 2])) {
      return std::nullopt;
    }
    out.push_back(char(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
    // Steps over the digits, so decoded output is not decoded again: "%2541" becomes "%41".
    i += 2;
  }
  return out;
}

bool IsFunctionName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name) {
    if (!std::isalnum(c) && c != '_') return false;
  }
  return true;
}

}  // namespace

Routes::Routes(backend::Backend& backend, const ContentFiles* content,
               const backend::HttpSettings& settings)
    : m_Backend(backend),
      m_Content(content),
      m_PerAddress(backend::RateLimits{.calls = {settings.callsPerMinutePerAddress, 60'000},
                                       .signUps = {settings.signUpsPerHourPerAddress, 3'600'000}}) {
}

HttpResponse Routes::operator()(const HttpRequest& req) {
  const std::string& path = req.path;
  // Without a content folder the pointer is null, and these paths fall through to the 404 below.
  if (m_Content && StartsWith(path, kContentPrefix)) {
    if (req.method != "GET") {
      return ErrorResponse(405, "INVALID_ARGUMENT", "content is read-only: use GET");
    }
    return Content(path.substr(kContentPrefix.size()));
  }
  bool function = StartsWith(path, kFunctionPrefix);
  const bool credit = path == kOfferwallCreditPath;
  if (!function && !credit && !StartsWith(path, kAuthPrefix)) {
    return ErrorResponse(404, "INVALID_ARGUMENT", "no such route: " + path);
  }
  if (req.method != "POST") {
    return ErrorResponse(405, "INVALID_ARGUMENT", "use POST for " + path);
  }
  using Kind = backend::RateLimiter::Kind;
  // A non-zero result is the wait in milliseconds and means refusal. Content requests and those
  // refused above have already returned, so they are not counted here.
  if (int64_t wait = m_PerAddress.Use(Kind::Call, req.address, NowMs())) {
    return TooMany("calls", wait);
  }
  if (credit) return OfferwallCredit(req);
  return function ? Function(req, path.substr(kFunctionPrefix.size()))
                  : Auth(req, path.substr(kAuthPrefix.size()));
}

HttpResponse Routes::Function(const HttpRequest& req, const std::string& name) {
  if (!IsFunctionName(name)) {
    return ErrorResponse(404, "INVALID_ARGUMENT", "no such function: " + name.substr(0, 64));
  }
  HttpResponse refusal;
  auto body = ParseBody(req, &refusal);
  if (!body) return refusal;
  // The backend takes the argument as JSON text, so a missing "data" is passed as the text null.
  std::string data = body->contains("data") ? (*body)["data"].dump() : "null";
  backend::CallResult r = m_Backend.CallFunction(BearerToken(req), name, data);
  if (!r.ok) {
    HttpResponse out = Refused(r.error);
    // Matches the backend's exact wording. If that changes, the answer falls back to the code
    // mapped from its status; the body is the same either way.
    if (r.error.message == "unknown function") out.status = 404;
    return out;
  }
  return JsonResponse(Json{{"result", r.result}});
}

// The offerwall server's credit: {"body": "<the credit's JSON text>", "signature": "<hex>"}.
HttpResponse Routes::OfferwallCredit(const HttpRequest& req) {
  HttpResponse refusal;
  auto body = ParseBody(req, &refusal);
  if (!body) return refusal;
  // A missing or non-string field becomes an empty string, which leaves the refusal to the
  // backend.
  auto text = [&](const char* key) {
    auto it = body->find(key);
    return it != body->end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  backend::CallResult r = m_Backend.CreditOfferwall(text("body"), text("signature"));
  if (!r.ok) return Refused(r.error);
  return JsonResponse(Json::object());
}

HttpResponse Routes::Auth(const HttpRequest& req, const std::string& what) {
  if (what == "anonymous") {
    using Kind = backend::RateLimiter::Kind;
    // Comes on top of the call limit already applied in operator(), so an anonymous sign-in has to
    // pass both.
    if (int64_t wait = m_PerAddress.Use(Kind::SignUp, req.address, NowMs())) {
      return TooMany("sign-ups", wait);
    }
    return SignIn(m_Backend.SignInAnonymous(), true);
  }
  if (what == "provider") {
    HttpResponse refusal;
    auto body = ParseBody(req, &refusal);
    if (!body) return refusal;
    auto text = [&](const char* key) {
      auto it = body->find(key);
      return it != body->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    return SignIn(m_Backend.SignInWithProvider(text("provider"), text("credential")), true);
  }
  // The caller already holds the token it sent, so only the uid goes back.
  if (what == "session") return SignIn(m_Backend.CheckSession(BearerToken(req)), false);
  if (what == "signout") {
    m_Backend.SignOut(BearerToken(req));
    return JsonResponse(Json::object());
  }
  return ErrorResponse(404, "INVALID_ARGUMENT", "no such route: " + req.path);
}

HttpResponse Routes::Content(const std::string& path) {
  // Decoding comes before the lookup, so the segment checks see the real characters: "%2F" acts as
  // a separator and "%2E%2E" is refused as "..".
  auto decoded = PercentDecoded(path);
  // A malformed escape and a path that Find rejects get the same 404.
  auto file = decoded ? m_Content->Find(*decoded) : std::nullopt;
  if (!file) return ErrorResponse(404, "INVALID_ARGUMENT", "no such file");
  HttpResponse r;
  r.contentType = file->contentType;
  // Only the path is set. The server opens the file when it replies, and answers 404 itself if
  // that fails.
  r.filePath = file->path.string();
  return r;
}
