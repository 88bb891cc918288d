/*
 * Keeps the signed-in session and runs backend work on worker threads, leaving the requests
 * themselves to virtual methods of the derived class. The asynchronous calls take what they need,
 * such as the token or the session path, on the caller's thread, call Prepare and queue a job; the
 * job calls the derived class and then the callback, if there is one. The session is cached in
 * memory with the path it belongs to, under m_SessionMutex, and stored in the data folder. A
 * derived class must call StopWorkers in its own destructor, since jobs use its overrides.
 */
#include "platform/backend/SessionBackendPlatform.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

namespace platform {

namespace {
constexpr const char* kSessionFileName = "session.json";
constexpr unsigned kOwnerOnly = 0600;
}  // namespace

SessionBackendPlatform::SessionBackendPlatform(std::string backendName, int workers)
    : m_BackendName(std::move(backendName)) {
  if (workers < 1) workers = 1;
  // The threads start before the derived class is built; they only wait until a later call queues
  // a job that needs it.
  for (int i = 0; i < workers; ++i) m_Workers.emplace_back([this] { WorkerLoop(); });
}

SessionBackendPlatform::~SessionBackendPlatform() {
  StopWorkers();
}

std::string SessionBackendPlatform::ProviderName(SignInProvider provider) {
  switch (provider) {
    case SignInProvider::Google:
      return "google";
    case SignInProvider::Facebook:
      return "facebook";
    case SignInProvider::Twitter:
      return "twitter";
    case SignInProvider::Apple:
      return "apple";
    case SignInProvider::Anonymous:
      break;
  }
  return {};
}

// --- workers

void SessionBackendPlatform::Queue(std::function<void()> job, std::function<void()> abandon) {
  {
    // The check and the push share one lock with StopWorkers, so a job is either in the queue that
    // it empties or abandoned below; none is lost in between.
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    if (!m_Stopping) {
      m_Queue.push_back({std::move(job), {}});
      m_Queue.back().abandon = std::move(abandon);
      m_QueueReady.notify_one();
      return;
    }
  }
  // Outside the lock and on the caller's thread, since the callback may itself queue work.
  if (abandon) abandon();
}

void SessionBackendPlatform::WorkerLoop() {
  while (true) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(m_QueueMutex);
      m_QueueReady.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
      // Stopping wins over waiting jobs; those are left for StopWorkers to abandon.
      if (m_Stopping) return;
      job = std::move(m_Queue.front());
      m_Queue.pop_front();
    }
    job.run();
  }
}

// Lets running jobs finish, then abandons the waiting ones on the calling thread. A later call
// finds no workers and returns, so both destructors can call it. It must not be called from a job,
// because a thread cannot join itself.
void SessionBackendPlatform::StopWorkers() {
  std::deque<Job> left;
  {
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    if (m_Stopping && m_Workers.empty()) return;
    m_Stopping = true;
    left.swap(m_Queue);
  }
  m_QueueReady.notify_all();
  for (auto& worker : m_Workers)
    if (worker.joinable()) worker.join();
  m_Workers.clear();
  for (auto& job : left)
    if (job.abandon) job.abandon();
}

// --- the session

std::filesystem::path SessionBackendPlatform::SessionPath() const {
  return Resources::Instance().DataDir() / kSessionFileName;
}

// The caller holds m_SessionMutex. The result is cached by path, a missing or unusable file
// included, so the disk is read again only for another path. The fields are cleared first, so
// every early return after that means signed out.
void SessionBackendPlatform::LoadSessionLocked(const std::filesystem::path& path) const {
  if (m_SessionLoaded && path == m_SessionFile) return;
  m_SessionFile = path;
  m_SessionLoaded = true;
  m_Uid.clear();
  m_Token.clear();
  auto text = ReadTextFile(path);
  if (!text) return;
  // A file that others may read is made owner-only before anything else.
  struct stat info {};
  // The mask 077 picks the group and other bits: mode 0644 gives 044 and is narrowed to 0600,
  // while 0600 gives 0 and is left.
  if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
    std::error_code ec;
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  }
  Json session = Json::parse(*text, nullptr, false);
  auto field = [&](const char* key) -> std::string {
    if (!session.is_object()) return {};
    auto it = session.find(key);
    return it != session.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (session.is_discarded() || !session.is_object()) {
    LogWarning("backend: the session file " + path.string() + " does not read; signed out");
    return;
  }
  // A session of another backend (the setting changed) is not sent to this one.
  if (field("backend") != m_BackendName) return;
  std::string uid = field("uid"), token = field("token");
  if (uid.empty() || token.empty()) return;
  m_Uid = std::move(uid);
  m_Token = std::move(token);
}

// The path was taken when the sign-in was asked for, so the session goes to the data folder of
// that moment. If the folder has changed since, the next load sees another path and reads that
// folder's file.
void SessionBackendPlatform::Remember(const std::filesystem::path& path, const std::string& uid,
                                      const std::string& token) {
  std::lock_guard<std::mutex> lock(m_SessionMutex);
  m_SessionFile = path;
  m_SessionLoaded = true;
  m_Uid = uid;
  m_Token = token;
  Json session{{"backend", m_BackendName}, {"uid", uid}, {"token", token}};
  // A failed write keeps the session for this run; the failure is reported with the path only.
  WriteFileAtomic(path, session.dump(), kOwnerOnly);
}

// An empty token forgets whatever session there is, otherwise only the one named. If ReloadUser
// checks token A while a sign-in stores B, forgetting A finds B and leaves memory and file alone.
void SessionBackendPlatform::Forget(const std::filesystem::path& path, const std::string& token) {
  std::lock_guard<std::mutex> lock(m_SessionMutex);
  LoadSessionLocked(path);
  if (!token.empty() && m_Token != token) return;  // a newer sign-in replaced it
  m_Uid.clear();
  m_Token.clear();
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// Makes the token once and then answers from the file. The lock keeps two first calls from making
// two different tokens.
std::string SessionBackendPlatform::MessagingToken() const {
  std::lock_guard<std::mutex> lock(m_SessionMutex);
  auto path = Resources::Instance().DataDir() / "push-token";
  if (auto text = ReadTextFile(path); text && text->size() >= 32) return text->substr(0, 64);
  std::ifstream in("/dev/urandom", std::ios::binary);
  unsigned char raw[32];
  if (!in.read(reinterpret_cast<char*>(raw), sizeof raw)) return {};
  static const char* kDigits = "0123456789abcdef";
  std::string token;
  // The 32 bytes become 64 digits, which is also the most that is read back; 0xA7 gives "a7".
  for (unsigned char c : raw) {
    token += kDigits[c >> 4];
    token += kDigits[c & 15];
  }
  // A token that could not be stored is not given out, as the next call would make another.
  if (!WriteFileAtomic(path, token, 0600)) return {};
  return token;
}

// Takes no lock, because ChangeTopic calls it with m_SessionMutex held and locking again would
// deadlock. A missing or malformed file counts as no topics.
std::vector<std::string> SessionBackendPlatform::SubscribedTopics() {
  std::vector<std::string> topics;
  auto text = ReadTextFile(Resources::Instance().DataDir() / kTOPICS_FILE);
  if (!text) return topics;
  Json list = Json::parse(*text, nullptr, false);
  if (!list.is_array()) return topics;
  for (const auto& topic : list)
    if (topic.is_string()) topics.push_back(topic.get<std::string>());
  return topics;
}

void SessionBackendPlatform::ChangeTopic(const std::string& topic, bool subscribe) {
  std::lock_guard<std::mutex> lock(m_SessionMutex);
  std::vector<std::string> topics = SubscribedTopics();
  auto it = std::find(topics.begin(), topics.end(), topic);
  // Nothing changes when the list already agrees: subscribing to a listed topic or leaving an
  // unlisted one. Past this line an unsubscribe has a valid iterator to erase.
  if (subscribe == (it != topics.end())) return;
  if (subscribe)
    topics.push_back(topic);
  else
    topics.erase(it);
  Json list = Json::array();
  for (const auto& t : topics) list.push_back(t);
  if (!WriteFileAtomic(Resources::Instance().DataDir() / kTOPICS_FILE, list.dump()))
    LogWarning("messaging: the topics could not be written");
  LogInfo(std::string("messaging: ") + (subscribe ? "subscribed to " : "unsubscribed from ") +
          topic);
}

std::string SessionBackendPlatform::UserId() const {
  std::lock_guard<std::mutex> lock(m_SessionMutex);
  LoadSessionLocked(SessionPath());
  return m_Uid;
}

// --- the calls

void SessionBackendPlatform::CheckAndFixDependencies(std::function<void(bool)> done) {
  bool available = Settings::Instance().GetBool("sandbox.backendAvailable", true);
  Prepare();
  // The job and its abandon function share one callback, and only one of the two runs, so it is
  // called once.
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
  Queue(
      [this, available, shared] {
        std::string why;
        bool ok = available && Check(&why);
        if (!ok) LogWarning("backend: not available" + (why.empty() ? "" : ": " + why));
        if (*shared) (*shared)(ok);
      },
      [shared] {
        if (*shared) (*shared)(false);
      });
}

void SessionBackendPlatform::CreditOfferwall(const std::string& body, const std::string& signature,
                                             std::function<void(const CallResult&)> done) {
  Prepare();
  auto shared = std::make_shared<std::function<void(const CallResult&)>>(std::move(done));
  Queue(
      [this, body, signature, shared] {
        CallResult r = Credit(body, signature);
        if (*shared) (*shared)(r);
      },
      [shared] {
        if (*shared) (*shared)({false, {}, "the backend platform stopped", "UNAVAILABLE"});
      });
}

// The token is taken now, not when the job runs, so a later sign-in or sign-out does not change
// whose session a queued call uses. It is empty when nobody is signed in, and the call is still
// made.
void SessionBackendPlatform::CallFunction(const std::string& name, const std::string& jsonData,
                                          std::function<void(const CallResult&)> done) {
  std::string token;
  {
    std::lock_guard<std::mutex> lock(m_SessionMutex);
    LoadSessionLocked(SessionPath());
    token = m_Token;
  }
  Prepare();
  auto shared = std::make_shared<std::function<void(const CallResult&)>>(std::move(done));
  Queue(
      [this, token, name, jsonData, shared] {
        CallResult r = Call(token, name, jsonData);
        if (*shared) (*shared)(r);
      },
      [shared] {
        if (*shared) (*shared)({false, {}, "the backend platform was shut down", "UNAVAILABLE"});
      });
}

void SessionBackendPlatform::SignIn(SignInProvider provider, const std::string& credential,
                                    std::function<void(const SignInResult&)> done) {
  std::filesystem::path path = SessionPath();
  Prepare();
  auto shared = std::make_shared<std::function<void(const SignInResult&)>>(std::move(done));
  Queue(
      [this, provider, credential, path, shared] {
        Session s = provider == SignInProvider::Anonymous
                        ? SignInAnonymous()
                        : SignInWithProvider(ProviderName(provider), credential);
        // Success needs both values, or Remember would store a session that LoadSessionLocked
        // rejects.
        if (s.ok && (s.uid.empty() || s.token.empty())) {
          s = {false,
               {},
               {},
               "the backend's sign-in answer lacks the account or the session",
               "INTERNAL"};
        }
        // Stored before the callback, so UserId can already name the new account there. A failed
        // sign-in leaves the earlier session in place.
        if (s.ok) Remember(path, s.uid, s.token);
        if (*shared) (*shared)({s.ok, s.ok ? s.uid : std::string(), s.error, s.status});
      },
      [shared] {
        if (*shared) (*shared)({false, {}, "the backend platform was shut down", "UNAVAILABLE"});
      });
}

void SessionBackendPlatform::ReloadUser(std::function<void(const SignInResult&)> done) {
  std::filesystem::path path = SessionPath();
  // Both are read under one lock so that they belong to the same session.
  std::string token, uid;
  {
    std::lock_guard<std::mutex> lock(m_SessionMutex);
    LoadSessionLocked(path);
    token = m_Token;
    uid = m_Uid;
  }
  Prepare();
  auto shared = std::make_shared<std::function<void(const SignInResult&)>>(std::move(done));
  Queue(
      [this, path, token, uid, shared] {
        if (token.empty()) {
          if (*shared) (*shared)({false, {}, "nobody is signed in", "PERMISSION_DENIED"});
          return;
        }
        Session s = CheckSession(token);
        // Turning the answer into PERMISSION_DENIED makes the next step forget this session too.
        if (s.ok && s.uid != uid) {
          s = {false, {}, {}, "the session belongs to another account", "PERMISSION_DENIED"};
        }
        // Only a refusal ends the session; a backend out of reach leaves it for later.
        if (!s.ok && s.status == "PERMISSION_DENIED") Forget(path, token);
        if (*shared) (*shared)({s.ok, s.ok ? uid : std::string(), s.error, s.status});
      },
      [shared] {
        if (*shared) (*shared)({false, {}, "the backend platform was shut down", "UNAVAILABLE"});
      });
}

// Signs out locally at once; telling the backend comes later, and a stop drops it without notice.
// The token is read before Forget clears it, because EndSession needs it.
void SessionBackendPlatform::SignOut() {
  std::filesystem::path path = SessionPath();
  std::string token;
  {
    std::lock_guard<std::mutex> lock(m_SessionMutex);
    LoadSessionLocked(path);
    token = m_Token;
  }
  Forget(path, {});
  if (token.empty()) return;
  Prepare();
  Queue([this, token] { EndSession(token); }, {});
}

}  // namespace platform
