#pragma once
// The title screen, and the start of the game. It waits behind the validation screen with the
// logo and the title music; validation notifies it SuccessValidation once the content is
// loaded. Then it loads the game tables, the story catalogue and the server texts, and signs
// the player in: automatically with the remembered kind, or through the sign-in buttons. The
// fetched record notifies it LoginSuccess: the sign-in buttons go, the notices show (not on
// the build under store review), and their closing (ExitNotice) shows "Touch to start". A
// touch on the start area creates the in-game screens once and opens the lobby, or the
// prologue for a player who has not finished it.
//
// States as the player sees them: waiting for validation (logo, music) -> signing in (busy
// indicator) -> choosing a sign-in (buttons) -> reading notices -> ready (prompt) ->
// starting (busy indicator, then the title closes).
//
// The start-up advertisement is asked for by validation and shows once per process, as soon
// as an interstitial is ready, but the advertisement and the notices never overlap: the
// advertisements start with the sign-in, just before the notices open, so one that is ready
// while they are due or open waits until they close; one already showing (after a restart)
// holds the notices until it closes.
//
// Template "Prefabs/UI/Title/UITitle": "Logo" (texture), "Characters/101".."105" (sprites),
// "Prompt", "TouchArea" (the start area, tagged "InputTouchObject"), and "Buttons" holding
// "Google", "Guest", "Facebook", "Twitter", "Apple" and "Config".
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "frame/TxLayer.h"
#include "frame/UITitleNotify.h"

namespace ui {
class Node;
class Sprite;
class Texture;
}  // namespace ui

class UITitle : public Tirvex::TxLayer {
 public:
  using kNOTIFY = UITitleNotify::kNOTIFY;

  // --- bound to the template
  ui::Node* m_RootOfButtons = nullptr;
  ui::Node* m_RootOfBtnTwitter = nullptr;
  ui::Node* m_RootOfBtnFacebook = nullptr;
  ui::Node* m_RootOfBtnGoogle = nullptr;
  ui::Node* m_RootOfBtnGuest = nullptr;
  ui::Node* m_RootOfApple = nullptr;
  ui::Node* m_RootOfStartGame = nullptr;
  std::array<ui::Sprite*, 5> m_SpriteOfCharacter{};
  ui::Texture* m_TextureOfLogo = nullptr;
  ui::Node* m_Camera = nullptr;

  // The one-time game initialization (offerwalls, achievements, purchases) has run in this
  // process; kept across restarts so no handler is ever registered twice.
  static inline bool m_IsInit = false;
  // The start-up advertisement has been shown in this process.
  static inline bool m_IsAlreadyShowAppOpenAd = false;

  void Initialization() override;
  void DisposeObject() override;
  void Notify(int value) override;
  void OnEscapeEvent() override;
  void Update(const platform::FrameTime& time) override;

  void CheckAutoLogin();
  void UpdateLoginState();
  void UpdateLoginFailurState();
  void UpdateExitNotice();
  void ShowNotice();
  void ShowAppOpenAd();
  void StartToGame();
  void LoadInGameResources(std::function<void()> callback);
  void InitAchievement();
  void InitIAP();
  void MoveToLobby();
  void UpdateEndingCharacter();

  // --- buttons
  void OnTouchConfig();
  void OnTouchFacebook();
  void OnTouchTwitter();
  void OnTouchGoogle();
  void OnTouchGuest();
  void OnTouchApple();

  // --- what tools and tests read
  bool IsValidated() const { return m_bValidated; }
  bool IsReady() const;             // the start prompt shows
  bool IsChoosingSignIn() const;    // the sign-in buttons show
  // The start-up advertisement is on the screen.
  static bool IsShowingAppOpenAd() { return m_bShowingAppOpenAd; }
  // Called whenever the title moves on (for tools that follow the start of the game).
  static void SetStepListener(std::function<void(const char* step)> listener);
  // The lobby's part of the start: `load` registers its pools and screens with the in-game
  // resources, `open` shows it in place of the title (without them, the next episode starts).
  struct LobbyHooks {
    std::function<void()> load;
    std::function<void()> open;
  };
  static void SetLobbyHooks(LobbyHooks hooks);

 private:
  void BindNodes();
  static void Step(const char* step);

  std::weak_ptr<bool> Alive() const { return m_Alive; }

  bool m_bValidated = false;
  // The start prompt has just appeared: the press that closed the notices is not a touch on it.
  bool m_bPromptNew = false;
  // From the sign-in until the notices close (or are skipped).
  bool m_bNoticesDue = false;
  // Validation asked for the start-up advertisement and it has not been shown yet.
  bool m_bAppOpenAdWanted = false;
  static inline bool m_bShowingAppOpenAd = false;
  // The notices were due while the advertisement showed: they open once it has closed.
  bool m_bNoticeAfterAd = false;
  // Expires with the screen, so a delayed step never reaches a closed title.
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
  uint64_t m_AdLoadedListener = 0;
};
