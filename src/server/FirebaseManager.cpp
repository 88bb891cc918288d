/*
 * Runs sign-in, the backend dependency check and push messaging, and brings answers from the
 * platform back to the main thread. Sign-in callbacks put functions into a shared mailbox, and
 * Update runs them once per frame along with the timeouts, the polling for the Google token and
 * the dependency answer. A sign-in first tries to reuse the current user, then obtains a
 * credential from the provider where one is needed, and finally passes it to the backend. The
 * connected callback gets true when such work begins and false when it ends. Without regular calls
 * to Update, no queued answer arrives and no wait expires.
 */
#include "server/FirebaseManager.h"

#include <mutex>
#include <utility>
#include <vector>

#include "frame/Engine.h"
#include "localization/Language.h"
#include "localization/LocalizationSettings.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "platform/sandbox/SandboxIdentity.h"
#include "services/TxFacebook.h"
#include "services/TxTwitter.h"

namespace {

using platform::IdentityAnswer;
using platform::IdentityProvider;
using platform::SignInProvider;

constexpr float kGOOGLE_TOKEN_WAIT = 10;

}  // namespace

// Shared with the workers, which may answer after the manager is gone; nothing runs then.
struct FirebaseMailbox {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  void Add(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex);
    pending.push_back(std::move(fn));
  }
  // Empties the list under the lock and lets the caller run the functions outside it. A function
  // may therefore call Add without a deadlock, and what it adds waits for the next Take.
  std::vector<std::function<void()>> Take() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(pending, {});
  }
};

std::shared_ptr<FirebaseMailbox> FirebaseManager::Box() {
  if (!m_Mailbox) m_Mailbox = std::make_shared<FirebaseMailbox>();
  return m_Mailbox;
}

// Clears the shared self pointer first, so that Update and the delayed push token check can see
// that the manager is gone. Waiting sign-in callbacks are dropped without being called.
void FirebaseManager::DisposeObject() {
  *m_Self = nullptr;
  m_Waiting.reset();
  m_GoogleToken.reset();
  m_Mailbox.reset();
  Tirvex::SingletonSceneObject<FirebaseManager>::DisposeObject();
}

void FirebaseManager::CheckAndFixDependenciesAsync(std::function<void(bool)> handler) {
  m_DependencyHandler = std::move(handler);
  *m_DependencyAnswer = kPending;
  // The handler is stored and the state set to pending before this call, so an immediate answer is
  // not overwritten. The lambda holds the shared answer rather than this, and Update calls the
  // handler.
  platform::Backend().CheckAndFixDependencies([answer = m_DependencyAnswer](bool available) {
    *answer = available ? kAvailable : kUnavailable;
  });
}

std::string FirebaseManager::UserId() const {
  return platform::Backend().UserId();
}

void FirebaseManager::Update(const platform::FrameTime& time) {
  for (auto& fn : Box()->Take()) {
    // A function from the mailbox may dispose of the manager, so the pointer is checked before
    // each one.
    if (!*m_Self) return;
    fn();
  }
  if (m_Waiting) {
    m_Waiting->remaining -= time.deltaTime;
    if (m_Waiting->remaining <= 0) {
      platform::LogWarning("sign-in: the provider did not answer in time");
      // Moved out before the callbacks run, so that a callback can start a new sign-in without its
      // wait being cleared here. A provider answer that comes later fails in TakeWait.
      auto waiting = std::move(m_Waiting);
      if (waiting->busy) ExecuteConnectedDBCallback(false);
      if (waiting->callback) waiting->callback(false);
    }
  }
  if (m_GoogleToken) {
    // The first Update after the request only reports the connection as busy. Polling and the
    // countdown start with the next one.
    if (!m_GoogleToken->started) {
      m_GoogleToken->started = true;
      ExecuteConnectedDBCallback(true);
    } else {
      std::string token = platform::Identity().GoogleIdToken();
      if (token.empty()) {
        m_GoogleToken->remaining -= time.deltaTime;
        if (m_GoogleToken->remaining <= 0) platform::Identity().SignOutGoogle();
      }
      // On a timeout the callback receives the empty token, which the Google sign-in treats as
      // failure. The request is moved out first so that the callback may make another.
      if (!token.empty() || m_GoogleToken->remaining <= 0) {
        auto request = std::move(m_GoogleToken);
        if (request->callback) request->callback(token);
      }
    }
  }

  int answer = m_DependencyAnswer->load();
  if (answer != kAvailable && answer != kUnavailable) return;
  *m_DependencyAnswer = kIdle;
  // Taken out and cleared before the call, so it runs once and may itself start a new dependency
  // check.
  if (auto handler = std::move(m_DependencyHandler)) {
    m_DependencyHandler = nullptr;
    handler(answer == kAvailable);
  }
}

void FirebaseManager::OnMain(std::function<void()> fn) {
  Box()->Add(std::move(fn));
}

void FirebaseManager::ExecuteConnectedDBCallback(bool connected) {
  ConnectedDB().OnConnect(connected);
  if (m_ConnectedDB) m_ConnectedDB(connected);
}

float FirebaseManager::SignInWaitSeconds() {
  double seconds = platform::Settings::Instance().GetNumber("title.signInWaitSeconds", 10);
  // A setting of zero or less would end each wait at the next Update, so 10 seconds are used
  // instead.
  return seconds > 0 ? static_cast<float>(seconds) : 10.f;
}

// The returned id ties an answer to its attempt. If a wait with id 7 is followed by one with id 8,
// TakeWait rejects an answer carrying 7 and leaves the newer wait alone.
uint64_t FirebaseManager::Wait(SignInCallback callback) {
  m_Waiting = std::make_unique<Waiting>();
  m_Waiting->callback = std::move(callback);
  m_Waiting->remaining = SignInWaitSeconds();
  m_Waiting->busy = true;
  return ++m_WaitId;
}

bool FirebaseManager::TakeWait(uint64_t id, SignInCallback& callback) {
  if (!m_Waiting || id != m_WaitId) return false;
  callback = std::move(m_Waiting->callback);
  m_Waiting.reset();
  return true;
}

// ==== sign-in

void FirebaseManager::ReloadUser(SignInCallback callback) {
  // Without a user the callback gets false at once, inside this call. Otherwise the answer comes
  // through the mailbox in a later Update.
  if (UserId().empty()) {
    if (callback) callback(false);
    return;
  }
  std::shared_ptr<FirebaseMailbox> box = Box();
  platform::Backend().ReloadUser([box, callback](const platform::SignInResult& r) {
    bool ok = r.ok;
    box->Add([callback, ok] {
      if (callback) callback(ok);
    });
  });
}

// A successful reload ends the sign-in with true, and the provider is not asked. The signIn step
// runs only when there was no user or the reload failed.
void FirebaseManager::WithReload(SignInCallback callback,
                                 std::function<void(SignInCallback)> signIn) {
  ReloadUser([callback, signIn](bool reused) {
    if (reused) {
      if (callback) callback(true);
      return;
    }
    signIn(callback);
  });
}

void FirebaseManager::SignInBackend(int provider, const std::string& credential,
                                    SignInCallback callback) {
  std::shared_ptr<FirebaseMailbox> box = Box();
  platform::Backend().SignIn(
      static_cast<SignInProvider>(provider), credential,
      [this, box, callback](const platform::SignInResult& r) {
        // Copied out because r is only a reference, while the queued function runs later.
        bool ok = r.ok;
        std::string error = r.error;
        box->Add([this, callback, ok, error] {
          if (!ok) platform::LogWarning("sign-in: the backend refused it: " + error);
          ExecuteConnectedDBCallback(false);
          if (callback) callback(ok);
        });
      });
}

void FirebaseManager::SignInGuest(SignInCallback callback) {
  WithReload(std::move(callback), [this](SignInCallback cb) {
    ExecuteConnectedDBCallback(true);
    SignInBackend(static_cast<int>(SignInProvider::Anonymous), {}, std::move(cb));
  });
}

void FirebaseManager::SignInWithGoogle(SignInCallback callback) {
  WithReload(std::move(callback), [this](SignInCallback cb) {
    ExecuteConnectedDBCallback(true);
    uint64_t id = Wait(std::move(cb));
    std::shared_ptr<FirebaseMailbox> box = Box();
    platform::Identity().Authenticate(
        IdentityProvider::Google, [this, box, id](const IdentityAnswer& a) {
          bool ok = a.ok;
          box->Add([this, id, ok] {
            SignInCallback done;
            // Taking the wait stops the sign-in timer, and the token request that follows has its
            // own limit. A false result means that the attempt timed out, was replaced or was
            // cancelled by SignOut.
            if (!TakeWait(id, done)) return;
            if (!ok) {
              ExecuteConnectedDBCallback(false);
              if (done) done(false);
              return;
            }
            RequestLoginGoogle([this, done](const std::string& token) {
              if (token.empty()) {
                ExecuteConnectedDBCallback(false);
                if (done) done(false);
                return;
              }
              SignInBackend(static_cast<int>(SignInProvider::Google), token, done);
            });
          });
        });
  });
}

void FirebaseManager::RequestLoginGoogle(std::function<void(const std::string&)> callback) {
  m_GoogleToken = std::make_unique<GoogleToken>();
  m_GoogleToken->callback = std::move(callback);
  m_GoogleToken->remaining = kGOOGLE_TOKEN_WAIT;
}

void FirebaseManager::SignInWithFacebook(SignInCallback callback) {
  SignInWithProvider(
      [](auto credential) {
        // Facebook's answer has no separate success flag, so an empty token stands for failure.
        Tirvex::TxFacebook::Instance().Authenticate(
            [credential](const std::string& token) { credential(!token.empty(), token); });
      },
      SignInProvider::Facebook, std::move(callback));
}

void FirebaseManager::SignInWithTwitter(SignInCallback callback) {
  SignInWithProvider(
      [](auto credential) {
        auto& twitter = Tirvex::TxTwitter::Instance();
        // A session from before without its token cannot sign in at the backend: start over.
        if (twitter.GetSession() && twitter.SessionToken().empty()) twitter.SignOut();
        twitter.Authenticate([credential](bool ok) {
          credential(ok, Tirvex::TxTwitter::Instance().SessionToken());
        });
      },
      SignInProvider::Twitter, std::move(callback));
}

// The kit's answer reaches the main thread through the mailbox; the backend checks the signed
// token itself, so the provider's secret never passes through here.
void FirebaseManager::SignInWithProvider(CredentialSource source, SignInProvider provider,
                                         SignInCallback callback) {
  WithReload(std::move(callback), [this, source, provider](SignInCallback cb) {
    ExecuteConnectedDBCallback(true);
    uint64_t id = Wait(std::move(cb));
    std::shared_ptr<FirebaseMailbox> box = Box();
    source([this, box, id, provider](bool ok, const std::string& token) {
      box->Add([this, id, ok, token, provider] {
        SignInCallback done;
        if (!TakeWait(id, done)) return;
        if (!ok || token.empty()) {
          ExecuteConnectedDBCallback(false);
          if (done) done(false);
          return;
        }
        SignInBackend(static_cast<int>(provider), token, done);
      });
    });
  });
}

void FirebaseManager::SignInWithApple(SignInCallback callback) {
  // No Apple sign-in on this platform: only a still signed-in account, else failure at once.
  WithReload(std::move(callback), [](SignInCallback cb) {
    if (cb) cb(false);
  });
}

// Clears the waits before signing out, so a provider answer still on its way finds nothing to
// continue. Their callbacks are not called.
void FirebaseManager::SignOut() {
  m_Waiting.reset();
  m_GoogleToken.reset();
  platform::Identity().SignOutGoogle();
  platform::Backend().SignOut();
}

// ==== push messages

void FirebaseManager::SetPushable(bool isActive) {
  if (isActive == m_IsPush) return;
  try {
    auto& messaging = platform::Backend();
    const auto& settings = LocalizationSettings::Instance();
    for (const auto& language : settings.GetLanguageList())
      messaging.Unsubscribe(localization::LanguageName(language.m_Language));
    // A stored language the list no longer offers has its topic too.
    messaging.Unsubscribe(settings.GetCurrentLanguageToString());
    // Set after the unsubscribe calls: if one of them throws, the old state stays and the same
    // request can be tried again. Clearing all language topics first leaves the current language
    // as the one subscribed here.
    m_IsPush = isActive;
    if (isActive) messaging.Subscribe(settings.GetCurrentLanguageToString());
  } catch (const std::exception& e) {
    platform::LogWarning(std::string("FirebaseManager::SetPushable = ") + e.what());
  }
}

// ==== push tokens

void FirebaseManager::SetChangedPushTokenHandler(std::function<void(const std::string&)> handler) {
  m_ChangedPushToken = std::move(handler);
  if (!m_ChangedPushToken || !Tirvex::HasHost()) return;
  auto& host = Tirvex::Host();
  // Falls back to the target frame rate when no frame time has been measured: a rate of 50 gives
  // 0.02 seconds.
  float frame = host.Time().deltaTime > 0 ? host.Time().deltaTime
                                          : 1.f / static_cast<float>(host.TargetFrameRate());
  std::weak_ptr<FirebaseManager*> self = m_Self;
  host.Invoke(frame, [self] {
    // Both checks are needed: the shared cell may be gone, or it may still exist with the null
    // that DisposeObject put there.
    if (auto alive = self.lock(); alive && *alive) (*alive)->CheckPushToken();
  });
}

void FirebaseManager::CheckPushToken() {
  std::string token = platform::Backend().MessagingToken();
  if (!token.empty()) OnChangedPushToken(token);
}
