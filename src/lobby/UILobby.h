#pragma once
// The hub between stories: a horizontal strip of three scenes (the wardrobe on the left, the
// lobby in the middle, the map on the right) that the player drags or steps between with the
// two bottom buttons; the player character standing in the strip; the next-episode button; the
// rotating banner; the feature buttons with their badges; and the spin-off and memory visits
// that start on the map.
//
// The lobby is created once after sign-in (hidden) and shown whenever a story or a feature
// screen closes. Showing it refreshes what it shows and runs the first-run chain: the lobby
// tutorial once, then the attendance or the event popup (at most once per lobby). A feature
// button shows only while its screen is registered (LobbyFeatures).
//
// Template nodes: "Strip" (moved by the drag) with "Lobby/Episode" (button, OnTouchEpisode;
// "Label", "Marker0".."Marker4", "TrueEnding", "Blood"), "Lobby/Ghost" (animator with clips
// "Ghost_1", "Ghost_2"), "CharacterAnchor", "Map" (UIMap); "Banner" (texture, button
// OnTouchLobbyBanner); "Progress" (where the episode progress sits); "Features/<kind>" (buttons,
// each with a "Badge"); "Bottom/Left", "Bottom/Right" (buttons with a "Label");
// "GoBackCritical" (button); "Loading" (overlay); "CustomBanner" (where the promotion banner
// UICustomBanner sits).
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"
#include "frame/UILobbyNotify.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/LobbyStrip.h"
#include "story/StoryData.h"

namespace ui {
class Label;
class Node;
class Texture;
class Animator;
}  // namespace ui
class UIMap;
class UIEpisodeProgress;
class UIQuestProgress;
class UICustomBanner;

class UILobby : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_LOBBY;
  using kSCENE_TYPE = lobby::kSCENE_TYPE;

  enum class kNOTIFY {
    AttendanceCheck = 0,
    ShowLobbyScene = UILobbyNotify::ShowLobbyScene,
    ActiveLoading = 2,
    DeactiveLoading = 3,
    CancelSpinOff = 4,
    ChangeSpinOffChar = 5,
    SelectedPlaySpinOff = 6,
    ShowCriticalWardrobe = UILobbyNotify::ShowCriticalWardrobe,
    SelectedMemory1 = 8,
    SelectedMemory2 = 9,
    CancelMemory = 10,
    RefreshPreferenceDegree = 11,
    UpdateMapParticle = UILobbyNotify::UpdateMapParticle,
    ShowAutoNotice = 13,
    InitHallWay = 14,
    CheckMail = UILobbyNotify::CheckMail,
    UpdateEpisode = 16,
    CheckDailyReward = 17,
    ShowEventPopup = 18,
    CheckLobby = 19,
    CheckWardrobe = 20,
    CheckMap = 21,
    UpdateQuestProgress = UILobbyNotify::UpdateQuestProgress,
    ShowTapjoy = 23,
  };

  // Text codes (bundle texts).
  static constexpr int kTEXT_WARDROBE = 600068;
  static constexpr int kTEXT_MAP = 600069;
  static constexpr int kTEXT_BACK = 600070;
  static constexpr int kTEXT_PROLOGUE = 600128;
  static constexpr int kTEXT_QUIT = 600222;
  static constexpr int kTEXT_MAP_MONOLOGUE = 600050;
  static constexpr int kTEXT_SPIN_OFF_QUESTION = 600066;
  static constexpr int kTEXT_GIVE_UP = 600051;
  static constexpr int kTEXT_CHANGE_CHARACTER = 600052;
  static constexpr int kTEXT_PLAY = 600053;
  static constexpr int kTEXT_NO_TICKET = 600067;
  static constexpr int kTEXT_GO_TO_SHOP = 600036;
  static constexpr int kTEXT_GIVE_UP_TITLE = 600054;
  static constexpr int kTEXT_GIVE_UP_SUBTITLE = 600056;
  static constexpr int kTEXT_GIVE_UP_CONFIRM = 600057;
  static constexpr int kTEXT_GIVE_UP_KEEP = 600058;
  static constexpr int kTEXT_AUTO_NOTICE = 600249;
  static constexpr int kTEXT_REVIEW = 600026;
  static constexpr int kTEXT_NOT_AVAILABLE = 910007;
  static constexpr int32_t kTICKET = 4000;
  static constexpr int32_t kREVIEW_CHARACTER = 104;
  // Seconds between two badge checks.
  static constexpr float kBADGE_INTERVAL = 1;

  // --- bound to the template
  ui::Node* m_RootOfStrip = nullptr;
  ui::Node* m_RootOfEpisode = nullptr;
  ui::Label* m_LabelEpisode = nullptr;
  std::array<ui::Node*, 5> m_Markers{};
  ui::Node* m_RootOfTrueEnding = nullptr;
  ui::Node* m_RootOfBlood = nullptr;
  ui::Animator* m_Ghost = nullptr;
  ui::Node* m_RootOfCharacter = nullptr;
  UIMap* m_Map = nullptr;
  ui::Node* m_RootOfBanner = nullptr;
  ui::Texture* m_TextureBanner = nullptr;
  ui::Node* m_RootOfProgress = nullptr;
  ui::Node* m_RootOfFeatures = nullptr;
  ui::Node* m_RootOfLeft = nullptr;
  ui::Node* m_RootOfRight = nullptr;
  ui::Label* m_LabelLeft = nullptr;
  ui::Label* m_LabelRight = nullptr;
  ui::Node* m_RootOfGoBackCritical = nullptr;
  ui::Node* m_RootOfLoading = nullptr;
  UIEpisodeProgress* m_EpisodeProgress = nullptr;
  // The quest widget, from the pool, in place of the quest button's icon while a quest runs.
  UIQuestProgress* m_QuestProgress = nullptr;
  // The promotion banner beside the episode button (shown with the lobby scene).
  UICustomBanner* m_CustomBanner = nullptr;

  // --- the strip
  kSCENE_TYPE m_SceneType = kSCENE_TYPE::None;
  float m_fTargetX = 0;
  bool m_bDragging = false;
  bool m_bDragMoved = false;
  bool m_bMoving = false;
  float m_fPrevPointerX = 0;

  // --- timers and once-per-lobby state
  float m_fHallwayTime = 0;
  float m_fDMTime = 0;
  bool m_bEventPopupShown = false;
  // The banner on show (table position, -1 none) and how long it has stood.
  int m_nBannerPos = -1;
  float m_fBannerTime = 0;
  bool m_bBannerRunning = false;
  // The ghost: idle, waiting (seconds left) or playing.
  bool m_bGhostRunning = false;
  float m_fGhostWait = 0;

  // --- life cycle
  void Initialization() override;
  void DisposeObject() override;
  void Show() override;
  void Hide() override;
  void Update(const platform::FrameTime& time) override;
  void Notify(int value) override;
  void Notify(kNOTIFY value) { Notify(static_cast<int>(value)); }
  bool CheckResult(int value) override;
  void OnEscapeEvent() override;

  // --- scenes
  void UpdateBottomBar(kSCENE_TYPE type);
  kSCENE_TYPE SceneType() const { return m_SceneType; }
  float StripX() const;
  // Moves the strip at once (tests and tools); the scene follows the release rule.
  void ReleaseAt(float x);

  // --- what the lobby shows
  void UpdateEpisode();
  void UpdateBanner();
  // The type of the banner on show (0 for none).
  int BannerType() const;
  void UpdateFeatureButtons();
  void UpdateQuestProgress();
  void CheckMail();
  void ShowLoading(bool show);
  bool IsLoading() const;

  // --- buttons
  void OnTouchEpisode();
  void OnTouchLeftScene();
  void OnTouchNextScene();
  void OnTouchGoBackCritical();
  void OnTouchLobbyBanner();
  void OnTouchFeature(lobby::kFEATURE kind);

  // --- spin-offs and memories (UILobbySpinOff.cpp)
  // A character chosen on the map.
  void SelectSpinOffCharacter(int32_t charCode);
  void PlaySpinOff();
  void ChangeSpinOffCharacter();
  void AskGiveUpSpinOff();
  void GiveUpSpinOff();
  void ShowCriticalWardrobe();
  // What the asset bar's exit does while the lobby is involved; false when it is not.
  bool OnAssetExit();

  // Random numbers for the ghost (tests seed them).
  std::mt19937& Random() { return m_Random; }

 private:
  void RunFirstRunChain();
  void ShowEventPopupOnce();
  void UpdateSwipe();
  void UpdateBadges(float deltaTime);
  void UpdateBannerRotation(float deltaTime);
  void UpdateGhost(float deltaTime);
  void ShowBannerAt(int position);
  void ShowCustomBanner(bool show);
  void ShowMonologue(int textCode);
  void HideMonologue();
  void ClearSpinOffState();
  void StartSpinOff();
  void ShowLobbyScene();
  void ShowFirstEpisodeNotice();

  std::mt19937 m_Random{std::random_device{}()};
};
