/*
 * Records analytics, social and attribution calls as JSON lines. Each logging method builds an
 * object tagged with its sink and hands it to Write, which appends it to the file and then posts
 * it if a collector and a host are set. The user id and consent flags are stored by their setters
 * and stamped on backend events as they are logged. Attribution calls are dropped until Start has
 * run, and social ones depend on a flag fixed at construction.
 */
#include "platform/sandbox/SandboxAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

namespace platform {

namespace {
// Keeps integers and doubles as numbers instead of text. The last std::get throws for any other
// type, so a type added to AnalyticsValue needs its own branch here.
Json ToJson(const AnalyticsValue& value) {
  if (auto* i = std::get_if<int64_t>(&value)) return *i;
  if (auto* d = std::get_if<double>(&value)) return *d;
  return std::get<std::string>(value);
}

Json TextParams(const AnalyticsParams& params) {
  // Starts as an explicit object, so empty parameters are still written as an object.
  Json out = Json::object();
  for (const auto& [key, value] : params) out[key] = value;
  return out;
}

const char* Mode(bool granted) {
  return granted ? "granted" : "denied";
}
}  // namespace

SandboxAnalytics::SandboxAnalytics(Host* host, std::string filePath, std::string collectorUrl,
                                   bool socialInitialized)
    : m_Host(host),
      m_FilePath(std::move(filePath)),
      m_CollectorUrl(std::move(collectorUrl)),
      m_SocialInitialized(socialInitialized) {}

// Defined here because the header only forward-declares Http, and destroying the unique_ptr needs
// the full type.
SandboxAnalytics::~SandboxAnalytics() = default;

std::unique_ptr<SandboxAnalytics> SandboxAnalytics::FromSettings(Host* host) {
  auto& s = Settings::Instance();
  std::string name = s.GetString("analytics.file", "analytics.jsonl");
  // A name, not a path: the file stays in the data folder.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    name = "analytics.jsonl";
  return std::make_unique<SandboxAnalytics>(host, (Resources::Instance().DataDir() / name).string(),
                                            s.GetString("analytics.collectorUrl"),
                                            s.GetBool("analytics.socialInitialized", true));
}

// The file is written before the post, so a collector problem cannot cost the line. A file error
// is logged and the post is still attempted.
void SandboxAnalytics::Write(Json line) {
  std::string text = line.dump() + "\n";
  // Opened anew for each line, so a file removed between events is created again. Mode 0600 gives
  // access to the owner only.
  int fd = ::open(m_FilePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    LogError("analytics: cannot open " + m_FilePath);
  } else {
    // One write per line with O_APPEND: lines never interleave.
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      LogError("analytics: cannot write " + m_FilePath);
    ::close(fd);
  }
  if (m_CollectorUrl.empty() || !m_Host) return;
  // The client is created with the first post, so runs without a collector never make one.
  if (!m_Http) m_Http = CreateCurlHttp(*m_Host, 1);
  HttpRequest request;
  request.method = HttpRequest::Method::Post;
  request.url = m_CollectorUrl;
  request.body = line.dump();
  request.contentType = "application/json";
  request.timeoutSeconds = 10;
  m_Http->Send(request, [this](const HttpResponse& response) {
    // The flag silences only the log after the first failure; later lines are still posted. A
    // canceled request does not count as a failure.
    if (response.ok || response.canceled || m_CollectorFailed) return;
    m_CollectorFailed = true;
    LogError(
        "analytics: the collector refused an event: " +
        (response.error.empty() ? "status " + std::to_string(response.status) : response.error));
  });
}

// Affects only the labels on later backend events. A "denied" state is recorded but does not stop
// the writing.
void SandboxAnalytics::SetConsent(bool adStorageGranted, bool analyticsStorageGranted) {
  m_AdStorage = adStorageGranted;
  m_AnalyticsStorage = analyticsStorageGranted;
}

// Events logged before SetConsent carry "denied" for both kinds, since the flags start out false.
void SandboxAnalytics::LogEvent(const std::string& name, const TypedAnalyticsParams& params) {
  Json p = Json::object();
  for (const auto& [key, value] : params) p[key] = ToJson(value);
  Write({{"sink", "backend"},
         {"name", name},
         {"params", std::move(p)},
         {"userId", m_UserId},
         {"consent",
          {{"adStorage", Mode(m_AdStorage)}, {"analyticsStorage", Mode(m_AnalyticsStorage)}}}});
}

void SandboxAnalytics::LogAppEvent(const std::string& name, double value,
                                   const AnalyticsParams& params) {
  // Dropped, not queued: the flag has no setter, so it holds for the object's whole life.
  if (!m_SocialInitialized) return;
  Write({{"sink", "social"}, {"name", name}, {"value", value}, {"params", TextParams(params)}});
}

void SandboxAnalytics::LogPurchase(double price, const std::string& currency,
                                   const AnalyticsParams& params) {
  if (!m_SocialInitialized) return;
  Write({{"sink", "social_purchase"},
         {"price", price},
         {"currency", currency},
         {"params", TextParams(params)}});
}

void SandboxAnalytics::Start(const std::string& appToken, bool sandbox, bool verbose,
                             bool limited) {
  // Only the first call counts. Later ones are ignored even with other arguments, and the limit is
  // then changed through SetLimited.
  if (m_AttributionStarted) return;
  m_AttributionStarted = true;
  m_Limited = limited;
  // The token identifies the game at the service; it is configuration, not a secret.
  Write({{"sink", "attribution"},
         {"kind", "start"},
         {"appToken", appToken},
         {"environment", sandbox ? "sandbox" : "production"},
         {"logLevel", verbose ? "verbose" : "suppress"},
         {"limited", limited}});
}

void SandboxAnalytics::SetLimited(bool limited) {
  // Writes a line only for a real change: after a start with limited true, SetLimited(false)
  // writes one and a second SetLimited(false) writes none.
  if (!m_AttributionStarted || limited == m_Limited) return;
  m_Limited = limited;
  Write({{"sink", "attribution"}, {"kind", "limit"}, {"limited", limited}});
}

void SandboxAnalytics::TrackEvent(const std::string& token,
                                  const std::map<std::string, std::string>& params) {
  // Events before Start are lost; nothing is held back for later.
  if (!m_AttributionStarted) return;
  Json p = Json::object();
  for (const auto& [key, value] : params) p[key] = value;
  Write({{"sink", "attribution"},
         {"kind", "event"},
         {"token", token},
         {"params", std::move(p)},
         {"limited", m_Limited}});
}

void SandboxAnalytics::TrackRevenue(const std::string& token, double amount,
                                    const std::string& currency, const std::string& transactionId) {
  if (!m_AttributionStarted) return;
  Json line{{"sink", "attribution"}, {"kind", "revenue"},    {"token", token},
            {"amount", amount},      {"currency", currency}, {"limited", m_Limited}};
  // While limited, the key is left out entirely instead of being written empty; the amount and
  // currency are still recorded.
  if (!m_Limited) line["transactionId"] = transactionId;
  Write(std::move(line));
}

}  // namespace platform
