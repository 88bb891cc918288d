#pragma once
// What the two backend transports share: worker threads that run the transport's blocking
// requests and call the completion handlers there, and the remembered session.
//
// The session is the account id and the session token of the last successful sign-in. It is
// kept in memory and in the file "session.json" of the data folder, written atomically and
// owner-only (0600), together with the name of the backend it belongs to, so a token is only
// ever sent back to the backend that issued it. The token is never logged, shown or put in an
// error text. The data folder is looked up at every call, so a new data folder (tests) brings
// its own session.
//
// A transport implements the primitives below; they run on a worker thread and may block.
// Handlers given to the public calls run on a worker thread too. Destroying the platform
// waits for the running request; requests still queued complete with an error.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/BackendPlatform.h"

namespace platform {

class SessionBackendPlatform : public BackendPlatform {
 public:
  ~SessionBackendPlatform() override;
  SessionBackendPlatform(const SessionBackendPlatform&) = delete;
  SessionBackendPlatform& operator=(const SessionBackendPlatform&) = delete;

  // The setting "sandbox.backendAvailable" (default true) can declare the platform missing.
  void CheckAndFixDependencies(std::function<void(bool available)> done) override;
  void CallFunction(const std::string& name, const std::string& jsonData,
                    std::function<void(const CallResult&)> done) override;
  void SignIn(SignInProvider provider, const std::string& credential,
              std::function<void(const SignInResult&)> done) override;
  // Confirms the remembered session with the backend; a session the backend refuses is
  // forgotten (signed out), one it could not be asked about is kept.
  void ReloadUser(std::function<void(const SignInResult&)> done) override;
  // Forgets the session at once and ends it on the backend in the background.
  void SignOut() override;
  std::string UserId() const override;

  // Analytics has no service behind it yet: events are dropped. Messaging is a sandbox: the
  // subscribed topics are kept in "push-topics.json" of the data folder (a JSON array, each
  // change logged), and the messaging token is a random one made once per data folder and
  // kept there ("push-token", owner-only), as a device keeps its token between runs.
  static constexpr const char* kTOPICS_FILE = "push-topics.json";
  void SetAnalyticsConsent(bool) override {}
  void LogEvent(const std::string&, const std::map<std::string, std::string>&) override {}
  void Subscribe(const std::string& topic) override { ChangeTopic(topic, true); }
  void Unsubscribe(const std::string& topic) override { ChangeTopic(topic, false); }
  std::string MessagingToken() const override;
  void CreditOfferwall(const std::string& body, const std::string& signature,
                       std::function<void(const CallResult&)> done) override;
  // The topics subscribed to, in subscription order.
  static std::vector<std::string> SubscribedTopics();

  // The lower-case name a provider signs in with ("google", ...); empty for Anonymous.
  static std::string ProviderName(SignInProvider provider);

 private:
  void ChangeTopic(const std::string& topic, bool subscribe);

 protected:
  // `backendName` tells this backend's sessions apart from another's in the session file.
  SessionBackendPlatform(std::string backendName, int workers);

  struct Session {
    bool ok = false;
    std::string uid;
    std::string token;  // empty from CheckSession
    std::string error;
    std::string status;
  };

  // --- the transport, on a worker thread
  virtual bool Check(std::string* why) = 0;
  virtual CallResult Call(const std::string& token, const std::string& name,
                          const std::string& jsonData) = 0;
  virtual Session SignInAnonymous() = 0;
  virtual Session SignInWithProvider(const std::string& provider,
                                     const std::string& credential) = 0;
  virtual Session CheckSession(const std::string& token) = 0;
  virtual void EndSession(const std::string& token) = 0;
  virtual CallResult Credit(const std::string& body, const std::string& signature) = 0;

  // Called on the caller's thread before a job is queued (the transport resolves what depends
  // on the data folder there); the default does nothing.
  virtual void Prepare() {}

  // Derived destructors call this first, so no worker runs a primitive of a half-destroyed
  // transport.
  void StopWorkers();

  // Runs `job` on a worker; `abandon` runs instead (on the stopping thread) when the platform
  // is destroyed before the job started.
  void Queue(std::function<void()> job, std::function<void()> abandon);

 private:
  struct Job {
    std::function<void()> run;
    std::function<void()> abandon;
  };
  void WorkerLoop();

  // --- the session (guarded by m_SessionMutex)
  std::filesystem::path SessionPath() const;
  // Reads the session file of the current data folder when it is not the one held.
  void LoadSessionLocked(const std::filesystem::path& path) const;
  void Remember(const std::filesystem::path& path, const std::string& uid,
                const std::string& token);
  void Forget(const std::filesystem::path& path, const std::string& token);

  const std::string m_BackendName;
  mutable std::mutex m_SessionMutex;
  mutable std::filesystem::path m_SessionFile;
  mutable bool m_SessionLoaded = false;
  mutable std::string m_Uid;
  mutable std::string m_Token;

  std::mutex m_QueueMutex;
  std::condition_variable m_QueueReady;
  std::deque<Job> m_Queue;
  bool m_Stopping = false;
  std::vector<std::thread> m_Workers;
};

}  // namespace platform
