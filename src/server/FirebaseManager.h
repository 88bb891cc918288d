#pragma once
// The backend manager. Start-up asks it to check the backend platform's dependencies; the
// answer arrives on a worker thread and is handed to the main thread: the manager notices it
// in its next frame and calls the answer handler there.
//
// Sign-in. Every kind first tries the account that is still signed in (ReloadUser): when the
// backend still knows its session, that account is used again, whatever kind created it.
// Otherwise the kind asks its outside provider for a credential (Google: the game-services
// sign-in, then an ID token asked for every frame for up to 10 seconds; Facebook: an access
// token; Twitter: a token and secret) and signs in at the backend with it; a guest signs in
// anonymously. Apple has no flow on this platform and fails at once. A provider that does not
// answer within the sign-in wait ("title.signInWaitSeconds", 10) counts as a refusal, so the
// title never waits for ever. Every answer is brought to the main thread before the callback
// runs; while a step waits on an outside service the busy listeners hear true, then false.
//
// It also holds the account identifier of the signed-in player, the busy listeners of server
// work (the "FirebaseManager" connection list, where the busy indicator registers itself),
// and the handler of new push tokens.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "frame/ConnectionListeners.h"
#include "frame/SingletonSceneObject.h"

namespace platform {
enum class IdentityProvider;
enum class SignInProvider;
}  // namespace platform

// Closures that workers hand to the main thread; drained by the manager's frame.
struct FirebaseMailbox;

class FirebaseManager : public Tirvex::SingletonSceneObject<FirebaseManager> {
 public:
  using SignInCallback = std::function<void(bool success)>;

  // Whether the push subscription is active (the player's setting, handed over at the title).
  bool m_IsPush = false;

  void Initialization() override { m_Initialized = true; }
  bool IsInitialized() const { return m_Initialized; }
  void DisposeObject() override;

  // `handler` runs on the main thread with whether the platform is usable.
  void CheckAndFixDependenciesAsync(std::function<void(bool)> handler);
  void Update(const platform::FrameTime& time) override;

  // --- sign-in (callbacks on the main thread)
  // False at once without a signed-in account; else whether the backend still accepts it.
  void ReloadUser(SignInCallback callback);
  void SignInGuest(SignInCallback callback);
  void SignInWithGoogle(SignInCallback callback);
  void SignInWithFacebook(SignInCallback callback);
  void SignInWithTwitter(SignInCallback callback);
  void SignInWithApple(SignInCallback callback);
  // The game-services ID token, asked for every frame from the next one on; empty text after
  // 10 seconds without one (the game services are then signed out).
  void RequestLoginGoogle(std::function<void(const std::string& token)> callback);
  void SignOut();
  // Whether a sign-in is waiting on a provider or the backend.
  bool IsSigningIn() const { return m_Waiting != nullptr || m_GoogleToken != nullptr; }

  // --- the account and server work
  // The signed-in account's identifier ("UUID" of every request); empty while signed out.
  std::string UserId() const;
  std::string GetUUID() const { return UserId(); }
  // Told OnConnect(true) when server work starts and OnConnect(false) when it ends.
  static Tirvex::ConnectListeners& ConnectedDB() {
    return Tirvex::ConnectionSources().FirebaseManager;
  }
  // An extra busy listener of the sign-in steps (the connection list always hears them).
  void SetOnConnectedDB(std::function<void(bool)> handler) { m_ConnectedDB = std::move(handler); }
  void ExecuteConnectedDBCallback(bool connected);

  // --- push messages (main thread)
  // The topic of push messages in a language: the language's member name ("English").
  // Switching on subscribes to the current language's topic; switching off, or on again,
  // first leaves every language's topic. Nothing happens when the state does not change.
  // A failure of the messaging service is logged; the state reached so far stays.
  void SetPushable(bool isActive);

  // --- push tokens (main thread)
  // A handler that is not empty is given the current token one frame later.
  void SetChangedPushTokenHandler(std::function<void(const std::string&)> handler);
  void SetOnChangedPushToken(std::function<void(const std::string&)> handler) {
    SetChangedPushTokenHandler(std::move(handler));
  }
  // Asks the messaging service for the current token and hands it to the handler.
  void CheckPushToken();
  // The messaging service's new-token event.
  void OnTokenReceived(const std::string& token) { OnChangedPushToken(token); }
  void OnChangedPushToken(const std::string& token) {
    if (m_ChangedPushToken) m_ChangedPushToken(token);
  }

 private:
  enum : int { kPending = 0, kAvailable = 1, kUnavailable = 2, kIdle = 3 };
  // A sign-in step waiting on an outside provider, with how long it may still wait.
  struct Waiting {
    SignInCallback callback;
    float remaining = 0;
    bool busy = false;
  };
  struct GoogleToken {
    std::function<void(const std::string&)> callback;
    float remaining = 10;
    bool started = false;
  };

  std::shared_ptr<FirebaseMailbox> Box();
  // Runs `fn` on the main thread, unless this manager is gone by then.
  void OnMain(std::function<void()> fn);
  // Reuses the signed-in account, else runs `signIn`.
  void WithReload(SignInCallback callback, std::function<void(SignInCallback)> signIn);
  // Signs in at the backend with a provider credential; busy false and the answer after.
  void SignInBackend(int provider, const std::string& credential, SignInCallback callback);
  // Asks a social kit for its credential: credential(ok, token) once it answers.
  using CredentialSource =
      std::function<void(std::function<void(bool ok, const std::string& token)> credential)>;
  void SignInWithProvider(CredentialSource source, platform::SignInProvider provider,
                          SignInCallback callback);
  // Starts waiting on a provider; the returned id names the wait in its answer.
  uint64_t Wait(SignInCallback callback);
  // The answer of wait `id`; false when it has timed out (the answer is then dropped).
  bool TakeWait(uint64_t id, SignInCallback& callback);
  static float SignInWaitSeconds();

  std::function<void(bool)> m_DependencyHandler;
  std::function<void(const std::string&)> m_ChangedPushToken;
  std::function<void(bool)> m_ConnectedDB;
  // Shared with the worker, which may answer after this manager is gone.
  std::shared_ptr<std::atomic<int>> m_DependencyAnswer = std::make_shared<std::atomic<int>>(kIdle);
  // The lifetime guard of callbacks that may run after this manager is gone.
  std::shared_ptr<FirebaseManager*> m_Self = std::make_shared<FirebaseManager*>(this);
  std::shared_ptr<FirebaseMailbox> m_Mailbox;
  std::unique_ptr<Waiting> m_Waiting;
  uint64_t m_WaitId = 0;
  std::unique_ptr<GoogleToken> m_GoogleToken;
  bool m_Initialized = false;
};
