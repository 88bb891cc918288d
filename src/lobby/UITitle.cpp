/*
 * Runs the title as a chain of notifications: Notify receives the result of a stage and calls the
 * method that shows the next one, from loading tables after validation, through sign-in and
 * notices, to the touch prompt. Update then watches for the touch and hands over to StartToGame,
 * which loads the in-game resources and ends in MoveToLobby. The start-up advertisement runs
 * beside this chain; m_bNoticesDue, m_bShowingAppOpenAd and m_bNoticeAfterAd keep it and the
 * notices from overlapping. Lobby hooks have to be set before the start touch, because the start
 * looks them up from there on.
 */
#include "lobby/UITitle.h"

#include <string>

#include "content/Constants.h"
#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "delivery/SpriteManager.h"
#include "frame/Engine.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/UINetworkProgress.h"
#include "frame/UIPopup.h"
#include "localization/TextManager.h"
#include "platform/Device.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "server/ActiveUserTracker.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/NetworkManager.h"
#include "server/UIGuestLoginPopup.h"
#include "server/UINotice.h"
#include "services/AchievementManager.h"
#include "services/AnalyticsManager.h"
#include "services/AppEventManager.h"
#include "services/AppLovinManager.h"
#include "services/PrivacyManager.h"
#include "services/TapjoyManager.h"
#include "store/StoreScreens.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/StoryScreens.h"
#include "story/UIAsset.h"
#include "story/UIConfig.h"

using Tirvex::GameManager;

namespace {

constexpr int kTEXT_EXIT_QUESTION = 600222;  // bundle text
constexpr const char* kTITLE_MUSIC = "TITLE";
constexpr const char* kSTART_AREA_TAG = "InputTouchObject";

std::function<void(const char*)> g_StepListener;

// The length of the last frame in seconds, used as the delay before the notices open. While no
// frame time is known, the target rate stands in: at 60 frames per second that is 1/60, about
// 0.017.
float OneFrame() {
  auto& host = Tirvex::Host();
  return host.Time().deltaTime > 0 ? host.Time().deltaTime
                                   : 1.f / static_cast<float>(host.TargetFrameRate());
}

void SetActive(ui::Node* node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

namespace {
// A function-local static is built on first use, so the hooks can be set even during static
// initialization. Until then both functions are empty, which is why callers test them.
UITitle::LobbyHooks& Lobby() {
  static UITitle::LobbyHooks hooks;
  return hooks;
}
}  // namespace

void UITitle::SetLobbyHooks(LobbyHooks hooks) {
  Lobby() = std::move(hooks);
}

void UITitle::SetStepListener(std::function<void(const char*)> listener) {
  g_StepListener = std::move(listener);
}

void UITitle::Step(const char* step) {
  if (g_StepListener) g_StepListener(step);
}

void UITitle::BindNodes() {
  ui::Node* root = GetNode();
  // Reports a missing node but carries on with null, so one pass over the template reports the
  // missing parts together. Initialization then stops at BindFailed.
  auto need = [&](const char* path) {
    ui::Node* node = root->Find(path);
    if (!node) ReportBindFailure(std::string("no node '") + path + "'");
    return node;
  };
  m_RootOfButtons = need("Buttons");
  m_RootOfBtnGoogle = need("Buttons/Google");
  m_RootOfBtnGuest = need("Buttons/Guest");
  m_RootOfBtnFacebook = need("Buttons/Facebook");
  m_RootOfBtnTwitter = need("Buttons/Twitter");
  m_RootOfApple = need("Buttons/Apple");
  m_RootOfStartGame = need("Prompt");
  // Update starts the game only when the touched node carries this tag, so a template without it
  // would show a prompt that ignores touches.
  if (ui::Node* touch = need("TouchArea"); touch && touch->Tag() != kSTART_AREA_TAG)
    ReportBindFailure("the start area is not tagged InputTouchObject");
  if (ui::Node* logo = need("Logo")) {
    m_TextureOfLogo = logo->GetComponent<ui::Texture>();
    if (!m_TextureOfLogo) ReportBindFailure("'Logo' has no texture");
  }
  for (int i = 0; i < 5; ++i) {
    // Slot i holds the character with code 101 + i: i = 0 finds "Characters/101" and i = 4 finds
    // "Characters/105". UpdateEndingCharacter relies on the same mapping.
    std::string path = "Characters/" + std::to_string(101 + i);
    ui::Node* node = need(path.c_str());
    m_SpriteOfCharacter[static_cast<size_t>(i)] = node ? node->GetComponent<ui::Sprite>() : nullptr;
    if (node && !m_SpriteOfCharacter[static_cast<size_t>(i)])
      ReportBindFailure("'" + path + "' has no sprite");
  }
}

// Runs again on SignOut, through Notify, so besides binding it has to undo what an earlier sign-in
// left: the flags, the prompt, the buttons and the ending characters. The static members keep
// their values across such a restart.
void UITitle::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  BindHandler("OnTouchConfig", [this] { OnTouchConfig(); });
  BindHandler("OnTouchFacebook", [this] { OnTouchFacebook(); });
  BindHandler("OnTouchTwitter", [this] { OnTouchTwitter(); });
  BindHandler("OnTouchGoogle", [this] { OnTouchGoogle(); });
  BindHandler("OnTouchGuest", [this] { OnTouchGuest(); });
  BindHandler("OnTouchApple", [this] { OnTouchApple(); });
  BindNodes();
  if (BindFailed()) return;

  m_bValidated = false;
  m_bNoticesDue = false;
  m_bNoticeAfterAd = false;
  Tirvex::SoundManager::Instance().PlayBGM(kTITLE_MUSIC);
  m_Camera = Tirvex::Scene().Root().FindWithTag("MainCamera");
  SetActive(m_RootOfButtons, false);
  SetActive(m_RootOfStartGame, false);
  SetActive(m_RootOfBtnGoogle, false);
  SetActive(m_RootOfBtnGuest, false);
  SetActive(m_RootOfBtnFacebook, false);
  SetActive(m_RootOfApple, false);
  for (ui::Sprite* sprite : m_SpriteOfCharacter)
    if (sprite) sprite->GetNode()->SetActive(false);
  Tirvex::SpriteManager::Instance().UpdateTitleLogo(m_TextureOfLogo);
  Step("title");
}

UITitle::~UITitle() {
  *m_Self = nullptr;
}

void UITitle::DisposeObject() {
  *m_Self = nullptr;
  // An id of 0 means no listener is registered. Exists is asked first so that closing the title
  // does not reach for a manager that is gone.
  if (m_AdLoadedListener && AppLovinManager::Exists())
    AppLovinManager::Instance().RemoveInterstitialAdLoadedEvent(m_AdLoadedListener);
  m_AdLoadedListener = 0;
  TxLayer::DisposeObject();
}

void UITitle::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::LoginSuccess:
      UpdateLoginState();
      break;
    case kNOTIFY::LoginFailur:
      UpdateLoginFailurState();
      break;
    case kNOTIFY::SignOut:
      Initialization();
      break;
    case kNOTIFY::ExitNotice:
      UpdateExitNotice();
      break;
    case kNOTIFY::SuccessValidation:
      m_bValidated = true;
      Show();
      Step("validated");
      CheckAutoLogin();
      break;
    case kNOTIFY::ShowAppOpenAd:
      ShowAppOpenAd();
      break;
  }
}

bool UITitle::IsReady() const {
  return m_RootOfStartGame && m_RootOfStartGame->ActiveInHierarchy();
}

bool UITitle::IsChoosingSignIn() const {
  return m_RootOfBtnGuest && m_RootOfBtnGuest->ActiveInHierarchy();
}

// ==== sign-in

void UITitle::CheckAutoLogin() {
  // The loading has an order: bundle data, then tables and story catalogue, then server texts.
  // Sign-in comes last because its success leads to code that reads the story and the record, such
  // as UpdateEndingCharacter.
  DataManager& data = DataManager::Instance();
  data.InitializationBundle();
  TableManager::Instance().LoadBundleResource();
  StoryManager::Instance().Initialization();
  TextManager::Instance().LoadBundleTextFile(kBUNDLE_NAME::Scripts, "Scripts/STRING_SERVER.json",
                                             "");
  const CONFIG_DATA& config = data.GetConfigData();
  FirebaseManager::Instance().SetPushable(config.PUSH);
  if (config.AUTO_LOGIN) {
    Step("signing in automatically");
    NetworkManager::Instance().ReqSignIn(config.LOGIN_TYPE);
  } else {
    UpdateLoginFailurState();
  }
}

void UITitle::UpdateLoginFailurState() {
  SetActive(m_RootOfButtons, true);
  SetActive(m_RootOfBtnGoogle, true);
  SetActive(m_RootOfBtnGuest, true);
  SetActive(m_RootOfBtnFacebook, true);
  SetActive(m_RootOfApple, false);
  Step("sign-in buttons");
}

void UITitle::UpdateLoginState() {
  Step("signed in");
  PrivacyManager::Instance().SetPrivacyConsent();
  AppLovinManager::Instance().Initialization();
  SetActive(m_RootOfBtnGoogle, false);
  SetActive(m_RootOfBtnGuest, false);
  SetActive(m_RootOfBtnFacebook, false);
  SetActive(m_RootOfBtnTwitter, false);
  SetActive(m_RootOfApple, false);
  // The review build skips the notices and goes straight to the prompt; m_bNoticesDue is not set,
  // so a ready advertisement is not held back.
  if (DataManager::Instance().IsReviewVersion()) {
    Notify(static_cast<int>(kNOTIFY::ExitNotice));
  } else {
    // Set now, not when the notices open a frame later, so that ShowAppOpenAd also holds back an
    // advertisement that becomes ready in between.
    m_bNoticesDue = true;
    std::weak_ptr<UITitle*> self = m_Self;
    Tirvex::Host().Invoke(OneFrame(), [self] {
      if (auto alive = self.lock(); alive && *alive) (*alive)->ShowNotice();
    });
  }
  UpdateEndingCharacter();
}

void UITitle::ShowNotice() {
  // An advertisement shown before the sign-in ended (after a restart) closes first.
  if (m_bShowingAppOpenAd) {
    m_bNoticeAfterAd = true;
    return;
  }
  m_bNoticeAfterAd = false;
  Step("notices");
  auto& gm = GameManager::Instance();
  gm.Push<UINotice>(Constants::kPREFAB_UI_NOTICE);
  // A notice screen that cannot open must not keep the player at the title.
  if (!gm.HasKey<UINotice>()) Notify(static_cast<int>(kNOTIFY::ExitNotice));
}

void UITitle::UpdateEndingCharacter() {
  StoryManager& story = StoryManager::Instance();
  DataManager& data = DataManager::Instance();
  for (int i = 0; i < 5; ++i) {
    ui::Sprite* sprite = m_SpriteOfCharacter[static_cast<size_t>(i)];
    int32_t code = 101 + i;
    if (!sprite) continue;
    int32_t ending = story.GetEndingIndex(code, kEPISODE_TYPE::Ending);
    // An index of 0 is treated as no ending, and an ending the player has not reached leaves the
    // character hidden. For i = 2 the code is 103, which is both the key asked of the story and
    // the sprite name set below.
    if (ending == 0 || !data.HasAnEnding(ending)) continue;
    Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, "TitleCharacter");
    sprite->Set("TitleCharacter", std::to_string(code));
    sprite->GetNode()->SetActive(true);
  }
}

void UITitle::UpdateExitNotice() {
  // Has to be cleared before ShowAppOpenAd is called below, or that call would hold the
  // advertisement back again.
  m_bNoticesDue = false;
  m_bPromptNew = true;
  SetActive(m_RootOfStartGame, true);
  // UpdateLoginState hid the single sign-in buttons, not their parent, so activating the parent
  // brings back what else it holds, such as Config.
  SetActive(m_RootOfButtons, true);
  Step("ready: touch to start");
  if (m_bAppOpenAdWanted) ShowAppOpenAd();
}

// ==== the start of the game

void UITitle::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  // A manager disposed meanwhile never reports the close: nothing holds the notices then.
  if (m_bShowingAppOpenAd && !AppLovinManager::Exists()) m_bShowingAppOpenAd = false;
  if (m_bNoticeAfterAd && !m_bShowingAppOpenAd) ShowNotice();
  // StartToGame hides the prompt, so this test also stops a second touch from starting the game
  // twice.
  if (!m_RootOfStartGame || !m_RootOfStartGame->ActiveInHierarchy()) return;
  // A tap that closes the notices ends in the frame the prompt appears, and its press may
  // belong to that frame too.
  if (m_bPromptNew) {
    m_bPromptNew = false;
    return;
  }
  auto& host = Tirvex::Host();
  const platform::PointerEvent* down = nullptr;
  for (const auto& e : host.GetInput().PointerEvents())
    if (e.phase == platform::PointerPhase::Began) {
      down = &e;
      break;
    }
  if (!down || !GameManager::Instance().IsTop<UITitle>()) return;
  ui::Collider* hit = host.Scene().HitTest(host.Scene().PixelToUi(down->position));
  if (!hit || hit->GetNode()->Tag() != kSTART_AREA_TAG) return;
  StartToGame();
}

void UITitle::StartToGame() {
  Step("starting");
  SetActive(m_RootOfStartGame, false);
  NetworkManager::Instance().Initialization();
  ActiveUserTracker::Instance().CheckActiveTime();
  LoadInGameResources([] {
    if (auto* title = GameManager::Instance().GetObject<UITitle>()) title->MoveToLobby();
  });
}

void UITitle::LoadInGameResources(std::function<void()> callback) {
  auto& gm = GameManager::Instance();
  gm.Show<UINetworkProgress>();
  if (!m_IsInit) {
    m_IsInit = true;
    TapjoyManager::Instance().initialization(FirebaseManager::Instance().UserId());
    // needs PombleManager: the cross-promotion offerwall starts here.
    InitAchievement();
    InitIAP();
  }
  story::RegisterStoryScreens();
  if (!gm.HasKey<Tirvex::UIAsset>()) {
    gm.Push<Tirvex::UIAsset>(Constants::kPREFAB_UI_ASSET);
    gm.Hide<Tirvex::UIAsset>();
  }
  if (Lobby().load) Lobby().load();
  AnalyticsManager::SetUserID(FirebaseManager::Instance().GetUUID());
  gm.Hide<UINetworkProgress>();
  // The loading above runs within this call. The callback given by StartToGame ends by destroying
  // this screen, so no member may be used after it, here or in StartToGame.
  if (callback) callback();
}

void UITitle::InitAchievement() {
  AchievementManager::Instance().Initialization(AchievementManager::AchievementNames(),
                                                AchievementManager::LoadAchievementIds());
}

void UITitle::InitIAP() {
  store::InitIAP();
}

void UITitle::MoveToLobby() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  DataManager& data = DataManager::Instance();
  int32_t next = data.GetNextEpisodeIndex();
  // The prologue opens only when it is the next episode and TRUE_ENDING is not 1. A player whose
  // next episode is the prologue again but who has TRUE_ENDING at 1 goes to the lobby.
  bool lobby = next != Constants::kPROL_INDEX || data.m_GameData.TRUE_ENDING == 1;
  // Popping destroys this screen: nothing of it is used below.
  GameManager::Instance().Pop<UITitle>();
  StoryManager& story = StoryManager::Instance();
  if (!lobby) {
    Step("prologue");
    story.PrepareEpisode(Constants::kPROL_INDEX);
    story.StartEpisode();
    return;
  }
  Step("lobby");
  if (Lobby().open) {
    Lobby().open();
    return;
  }
  // Without a lobby its next-episode button is what the player gets.
  if (story.GetEpisodeType(next) != kEPISODE_TYPE::None) {
    story.PrepareEpisode(next);
    story.StartEpisode();
  }
}

// ==== the start-up advertisement

void UITitle::ShowAppOpenAd() {
  // Can be entered several times before the advertisement shows. A call with none ready sets
  // m_bAppOpenAdWanted and registers the listener, which comes back here through Notify once one
  // has loaded. If the notices are due at that moment, the wish stays set and UpdateExitNotice
  // calls again when they close.
  if (m_IsAlreadyShowAppOpenAd) return;
  m_bAppOpenAdWanted = true;
  auto& ads = AppLovinManager::Instance();
  // Ready while the notices are due: the closing of the notices comes back here.
  if (ads.IsReadyInterstitialAd() && !m_bNoticesDue) {
    if (m_AdLoadedListener) ads.RemoveInterstitialAdLoadedEvent(m_AdLoadedListener);
    m_AdLoadedListener = 0;
    m_bAppOpenAdWanted = false;
    AppEventManager::Instance().ShowAppOpenAdEvent();
    // Set before the show as well as on its close, so a call made while the advertisement is on
    // the screen returns at the top.
    m_IsAlreadyShowAppOpenAd = true;
    m_bShowingAppOpenAd = true;
    Step("start-up advertisement");
    ads.ShowInterstitial([] {
      m_IsAlreadyShowAppOpenAd = true;
      m_bShowingAppOpenAd = false;
    });
    return;
  }
  if (m_AdLoadedListener) return;
  m_AdLoadedListener = ads.AddInterstitialAdLoadedEvent(
      [] { GameManager::Instance().Notify<UITitle>(kNOTIFY::ShowAppOpenAd); });
}

// ==== buttons and the back key

void UITitle::OnTouchConfig() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  UIConfig::Open();
}

// The network buttons send a request and change nothing on the screen themselves. The answer
// arrives through Notify, where LoginSuccess hides the buttons and LoginFailur shows them again.
void UITitle::OnTouchFacebook() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  NetworkManager::Instance().ReqSignIn(static_cast<int>(kLOGIN_TYPE::Facebook));
}

void UITitle::OnTouchTwitter() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  NetworkManager::Instance().ReqSignIn(static_cast<int>(kLOGIN_TYPE::Twitter));
}

void UITitle::OnTouchGoogle() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  NetworkManager::Instance().ReqSignIn(static_cast<int>(kLOGIN_TYPE::Google));
}

void UITitle::OnTouchApple() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  NetworkManager::Instance().ReqSignIn(static_cast<int>(kLOGIN_TYPE::Apple));
}

void UITitle::OnTouchGuest() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  GameManager::Instance().Push<UIGuestLoginPopup>(Constants::kPREFAB_UI_GUEST_LOGIN_POPUP);
  GameManager::Instance().Show<UIGuestLoginPopup>();
  Step("guest popup");
}

void UITitle::OnEscapeEvent() {
  // The popup is an existing shared screen, so its text and both buttons are set on each opening.
  // Without it the back key does nothing.
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(TextManager::Instance().GetBundleText(kTEXT_EXIT_QUESTION));
  popup->UpdateConfirmBtn(
      true, [] { platform::Device::Instance().Quit(); }, Constants::kTEXT_CONFIRM);
  popup->UpdateCancelBtn(true, nullptr, Constants::kTEXT_CANCEL);
  popup->Show();
}
