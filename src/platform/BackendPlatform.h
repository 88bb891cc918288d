#pragma once
// The backend platform: callable remote functions, authentication, the dependency check,
// analytics events with consent, and the messaging token and topics.
//
// Answers come on a worker thread; callers hand them to the main thread themselves (a poll or
// the main-thread queue). Two transports implement it: HTTP to a backend server, and the
// reference backend library in the process (platform/backend/).
//
// A successful sign-in is remembered (the session token, owner-only, in the data folder) until
// SignOut, so the next run starts signed in to the same account; ReloadUser confirms it.
#include <functional>
#include <map>
#include <string>

namespace platform {

struct CallResult {
  bool ok = false;
  std::string text;   // the function's result on success
  std::string error;  // why it failed
  // The refusal's kind: "PERMISSION_DENIED", "INVALID_ARGUMENT", "FAILED_PRECONDITION",
  // "INTERNAL", or "UNAVAILABLE" when the backend could not be reached; empty on success.
  std::string status;
};

enum class SignInProvider { Anonymous, Google, Facebook, Twitter, Apple };

struct SignInResult {
  bool ok = false;
  std::string userId;
  std::string error;
  std::string status;  // as in CallResult
};

class BackendPlatform {
 public:
  virtual ~BackendPlatform() = default;

  // Checks (and where it can, fixes) what the platform needs; true when usable.
  virtual void CheckAndFixDependencies(std::function<void(bool available)> done) = 0;

  // --- remote functions
  virtual void CallFunction(const std::string& name, const std::string& jsonData,
                            std::function<void(const CallResult&)> done) = 0;

  // --- authentication
  virtual void SignIn(SignInProvider provider, const std::string& credential,
                      std::function<void(const SignInResult&)> done) = 0;
  virtual void ReloadUser(std::function<void(const SignInResult&)> done) = 0;
  virtual void SignOut() = 0;
  virtual std::string UserId() const = 0;  // empty when signed out

  // --- analytics and messaging
  virtual void SetAnalyticsConsent(bool granted) = 0;
  virtual void LogEvent(const std::string& name,
                        const std::map<std::string, std::string>& params) = 0;
  virtual void Subscribe(const std::string& topic) = 0;
  virtual void Unsubscribe(const std::string& topic) = 0;
  virtual std::string MessagingToken() const = 0;

  // --- server to server
  // The offerwall server's signed credit of a player's completed offer (its JSON text and
  // signature, backend/OfferwallCredit.h), as that server sends it; a transport without the
  // route refuses it. `done` may run on a worker thread.
  virtual void CreditOfferwall(const std::string& body, const std::string& signature,
                               std::function<void(const CallResult&)> done) {
    (void)body;
    (void)signature;
    done({false, {}, "this backend takes no offerwall credits", "FAILED_PRECONDITION"});
  }
};

}  // namespace platform
