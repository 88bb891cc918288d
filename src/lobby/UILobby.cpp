// The lobby: creation, showing, the strip, the next-episode button, the banner, the badges and
// the feature buttons. The spin-off and memory visits are in UILobbySpinOff.cpp.
#include "lobby/UILobby.h"

#include <optional>

#include "content/Enums.h"
#include "content/TableManager.h"
#include "delivery/SpriteManager.h"
#include "frame/Engine.h"
#include "frame/FindWidget.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/LocalDataKeys.h"
#include "frame/PoolManager.h"
#include "frame/PreferenceManager.h"
#include "frame/UIPopup.h"
#include "lobby/UILobbyCharacter.h"
#include "lobby/UIMap.h"
#include "lobby/UIQuestProgress.h"
#include "lobby/UITutorial.h"
#include "lobby/UIWardrobe.h"
#include "localization/TextManager.h"
#include "platform/Device.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "server/UICustomBanner.h"
#include "services/AppEventManager.h"
#include "store/UIDailyRewardPopup.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/UIAsset.h"
#include "story/UIEndingSelector.h"
#include "story/UIEpisodeProgress.h"
#include "story/UIMonologue.h"
#include "story/UIUpperBodyPopup.h"

using lobby::kFEATURE;
using lobby::LobbyFeatures;
using lobby::LobbyStrip;
using Tirvex::GameManager;

namespace {

void Touch() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
}

std::string BundleText(int code) {
  return TextManager::Instance().GetBundleText(code);
}

// The feature buttons of the template, by the kind of screen they open.
struct FeatureButton {
  // Name of the child looked up under the "Features" node.
  const char* node;
  kFEATURE kind;
};
// UpdateFeatureButtons walks this table to show or hide the buttons. The touch handlers are bound
// one by one in Initialization, so a new button needs an entry in both places.
constexpr FeatureButton kFEATURE_BUTTONS[] = {
    {"FreeCharging", kFEATURE::FreeCharging},
    {"Mail", kFEATURE::Mail},
    {"DailyReward", kFEATURE::DailyReward},
    {"Quest", kFEATURE::Quest},
    {"DLC", kFEATURE::DLC},
    {"DM", kFEATURE::DM},
    {"Card", kFEATURE::Card},
};

// Review requests come at these episode numbers.
bool IsReviewEpisode(int32_t episodeNo) {
  return episodeNo == 5 || episodeNo == 15 || episodeNo == 25;
}

}  // namespace

// ==== life cycle

namespace {
using kBUTTON = AppEventManager::kBUTTON;
AppEventManager& AppEvents() {
  return AppEventManager::Instance();
}

// The analytics button of a feature button, for the features that report one.
std::optional<kBUTTON> TrackedButton(kFEATURE kind) {
  switch (kind) {
    case kFEATURE::Mail:
      return kBUTTON::MailBox;
    case kFEATURE::Quest:
      return kBUTTON::Hallway;
    case kFEATURE::DLC:
      return kBUTTON::DLC;
    case kFEATURE::DM:
      return kBUTTON::DM;
    case kFEATURE::Card:
      return kBUTTON::Card;
    // FreeCharging and DailyReward end up here, and their touches send no button event.
    default:
      return std::nullopt;
  }
}
}  // namespace

// Binds the template, then pushes the child screens under its anchors, and ends hidden. What
// depends on the player's data is filled in by Show, which runs again at each return to the lobby.
void UILobby::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  ui::Node* root = GetNode();
  auto label = [this](const char* path) { return Tirvex::FindWidget<ui::Label>(*this, path); };
  m_RootOfStrip = FindPart("Strip");
  m_RootOfEpisode = FindPart("Strip/Lobby/Episode");
  m_LabelEpisode = label("Strip/Lobby/Episode/Label");
  // The nodes are "Marker0", "Marker1" and so on; UpdateEpisode picks one by the episode type's
  // number minus one.
  for (size_t i = 0; i < m_Markers.size(); ++i)
    m_Markers[i] = FindPart(("Strip/Lobby/Episode/Marker" + std::to_string(i)).c_str());
  m_RootOfTrueEnding = FindPart("Strip/Lobby/Episode/TrueEnding");
  m_RootOfBlood = FindPart("Strip/Lobby/Episode/Blood");
  // The node can be present without its animator, so the missing component is reported separately.
  // The map below is handled the same way.
  if (ui::Node* ghost = FindPart("Strip/Lobby/Ghost")) {
    m_Ghost = ghost->GetComponent<ui::Animator>();
    if (!m_Ghost) ReportBindFailure("Strip/Lobby/Ghost (animator)");
  }
  m_RootOfCharacter = FindPart("Strip/CharacterAnchor");
  if (ui::Node* map = FindPart("Strip/Map")) {
    m_Map = map->GetComponent<UIMap>();
    if (!m_Map) ReportBindFailure("Strip/Map (UIMap)");
    // The map is a component inside this template and not a pushed screen, so its Initialization
    // is called by hand.
    if (m_Map) m_Map->Initialization();
  }
  m_RootOfBanner = FindPart("Banner");
  if (m_RootOfBanner) m_TextureBanner = m_RootOfBanner->GetComponent<ui::Texture>();
  m_RootOfProgress = FindPart("Progress");
  m_RootOfFeatures = FindPart("Features");
  m_RootOfLeft = FindPart("Bottom/Left");
  m_RootOfRight = FindPart("Bottom/Right");
  m_LabelLeft = label("Bottom/Left/Label");
  m_LabelRight = label("Bottom/Right/Label");
  m_RootOfGoBackCritical = FindPart("GoBackCritical");
  m_RootOfLoading = FindPart("Loading");
  (void)root;

  BindHandler("OnTouchEpisode", [this] { OnTouchEpisode(); });
  BindHandler("OnTouchLeftScene", [this] { OnTouchLeftScene(); });
  BindHandler("OnTouchNextScene", [this] { OnTouchNextScene(); });
  BindHandler("OnTouchGoBackCritical", [this] { OnTouchGoBackCritical(); });
  BindHandler("OnTouchLobbyBanner", [this] { OnTouchLobbyBanner(); });
  BindHandler("OnTouchFreeCharging", [this] { OnTouchFeature(kFEATURE::FreeCharging); });
  BindHandler("OnTouchMail", [this] { OnTouchFeature(kFEATURE::Mail); });
  BindHandler("OnTouchDailyReward", [this] { OnTouchFeature(kFEATURE::DailyReward); });
  BindHandler("OnTouchQuest", [this] { OnTouchFeature(kFEATURE::Quest); });
  BindHandler("OnTouchDLC", [this] { OnTouchFeature(kFEATURE::DLC); });
  BindHandler("OnTouchDM", [this] { OnTouchFeature(kFEATURE::DM); });
  BindHandler("OnTouchCard", [this] { OnTouchFeature(kFEATURE::Card); });
  // Stops before child screens are attached to a template that did not bind.
  if (BindFailed()) return;

  auto& gm = GameManager::Instance();
  gm.Push<UILobbyCharacter>(UILobbyCharacter::kPREFAB, {}, m_RootOfCharacter);
  if (ui::Node* wardrobe = FindPart("Strip/WardrobeAnchor"))
    gm.Push<UIWardrobe>(UIWardrobe::kPREFAB, {}, wardrobe);
  if (m_RootOfProgress) {
    gm.Push<UIEpisodeProgress>(UIEpisodeProgress::kPREFAB, {}, m_RootOfProgress);
    // The pointer is kept because Show updates this screen directly.
    m_EpisodeProgress = gm.GetObject<UIEpisodeProgress>();
  }
  if (ui::Node* anchor = FindPart("CustomBanner")) {
    gm.Push<UICustomBanner>(UICustomBanner::kPREFAB, {}, anchor);
    m_CustomBanner = gm.GetObject<UICustomBanner>();
    // Stays hidden until Show finds the lobby scene selected.
    if (m_CustomBanner) m_CustomBanner->Hide();
  }
  if (ui::Node* anchor = FindPart("Features/Quest/ProgressAnchor")) {
    // Borrowed from the pool and given back in DisposeObject.
    m_QuestProgress = Tirvex::PoolManager::Instance().Pop<UIQuestProgress>(anchor);
    if (m_QuestProgress) m_QuestProgress->SetDepth(Depth);
  }
  auto& sprites = Tirvex::SpriteManager::Instance();
  for (auto [path, picture] :
       {std::pair{"Strip/Room", "Room"}, std::pair{"Strip/MapBackground", "Map"}})
    if (ui::Node* node = FindPart(path))
      sprites.UpdateLobbyScene(node->GetComponent<ui::Texture>(), picture);
  if (m_LabelLeft) m_LabelLeft->SetText(BundleText(kTEXT_WARDROBE));
  if (m_LabelRight) m_LabelRight->SetText(BundleText(kTEXT_MAP));
  if (m_RootOfGoBackCritical) m_RootOfGoBackCritical->SetActive(false);
  UpdateBottomBar(kSCENE_TYPE::Lobby);
  // Puts the strip straight on its target and clears the motion that UpdateBottomBar may have
  // begun, so the lobby does not slide in when it first appears.
  if (m_RootOfStrip) m_RootOfStrip->position.x = m_fTargetX;
  m_bMoving = false;
  AppEvents().AppEventLobbyArrive();
  Hide();
}

// Takes down the child screens that Initialization pushed and hands the pooled widget back, then
// lets the base class dispose of the lobby itself.
void UILobby::DisposeObject() {
  auto& gm = GameManager::Instance();
  gm.Pop<UILobbyCharacter>();
  gm.Pop<UIWardrobe>();
  gm.Pop<UIEpisodeProgress>();
  gm.Pop<UICustomBanner>();
  m_CustomBanner = nullptr;
  if (m_QuestProgress && Tirvex::PoolManager::Exists())
    Tirvex::PoolManager::Instance().Push(m_QuestProgress);
  m_QuestProgress = nullptr;
  TxLayer::DisposeObject();
}

// Reads everything that may have changed while the lobby was away: mail, next episode, features,
// quest, banner, map and clothes. The first-run chain comes after these, so its popups open over a
// lobby that is already filled in.
void UILobby::Show() {
  if (Tirvex::SoundManager::Exists())
    Tirvex::SoundManager::Instance().PlayBGM(kBUNDLE_NAME::Sound, "LOBBY");
  auto& gm = GameManager::Instance();
  gm.Show<Tirvex::UIAsset>();
  gm.Notify<Tirvex::UIAsset>(Tirvex::UIAsset::HideExit);
  if (m_RootOfGoBackCritical) m_RootOfGoBackCritical->SetActive(false);
  ShowLoading(false);
  TxLayer::Show();
  CheckMail();
  UpdateEpisode();
  UpdateFeatureButtons();
  UpdateQuestProgress();
  UpdateBanner();
  // The scene is remembered while the lobby is hidden, so it can come back on the wardrobe or the
  // map, where this banner does not belong.
  ShowCustomBanner(m_SceneType == kSCENE_TYPE::Lobby);
  if (m_Map) m_Map->UpdatePreferenceDegree();
  if (m_EpisodeProgress) m_EpisodeProgress->UpdateUI();
  gm.Notify<UILobbyCharacter>(UILobbyCharacter::kNOTIFY::UpdateClothes);
  RunFirstRunChain();
  m_bGhostRunning = true;
  // The ghost first waits a random 1 to 5 seconds.
  m_fGhostWait = std::uniform_real_distribution<float>(1, 5)(m_Random);
}

// Stops the ghost and the banner rotation, which Show starts again, and drops a drag in progress
// so that it does not carry on at the next showing.
void UILobby::Hide() {
  m_bGhostRunning = false;
  m_bBannerRunning = false;
  m_bDragging = false;
  ShowCustomBanner(false);
  TxLayer::Hide();
}

void UILobby::ShowCustomBanner(bool show) {
  if (!m_CustomBanner) return;
  if (show)
    m_CustomBanner->Show();
  else
    m_CustomBanner->Hide();
}

// Decides which popup greets the player. Past the tutorial it is the attendance screen or, failing
// that, the event popup; before it, the tutorial itself, unless the player's data shows that it is
// not needed.
void UILobby::RunFirstRunChain() {
  auto& data = DataManager::Instance();
  auto& prefs = Tirvex::PreferenceManager::Instance();
  // A recorded attendance proves that the player is past the tutorial, even where the local flag
  // has not been set.
  if (data.m_GameData.ATTENDANCE_DT != 0) prefs.SaveInt(kLOCAL_DATA::Tutorial, 1);
  if (prefs.LoadInt(kLOCAL_DATA::Tutorial) != 0) {
    // The event popup takes over both when there is no new attendance and when the attendance
    // feature is absent.
    if (data.IsNewAttendance() && LobbyFeatures::Has(kFEATURE::Attendance))
      LobbyFeatures::Open(kFEATURE::Attendance);
    else
      ShowEventPopupOnce();
    return;
  }
  // Leaves the tutorial flag at 0, so the question comes up again at the next showing.
  if (data.IsReviewVersion()) return;
  // A player who has reached an ending does not need the tutorial. The flag is saved now, and the
  // popups of the branch above can come from the next showing on.
  if (!data.m_GameData.ENDING_LIST.empty()) {
    prefs.SaveInt(kLOCAL_DATA::Tutorial, 1);
    return;
  }
  UITutorial::Open();
}

void UILobby::ShowEventPopupOnce() {
  // The flag is set only when the popup really opens; while the feature is absent, a later call
  // can still show it.
  if (m_bEventPopupShown || !LobbyFeatures::Has(kFEATURE::EventPopup)) return;
  m_bEventPopupShown = true;
  LobbyFeatures::Open(kFEATURE::EventPopup);
}

void UILobby::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  // While the lobby is inactive, the swipe, the badge timers, the banner and the ghost all stand
  // still.
  if (!IsActive()) return;
  UpdateSwipe();
  UpdateBadges(time.deltaTime);
  UpdateBannerRotation(time.deltaTime);
  UpdateGhost(time.deltaTime);
}

// ==== notifications

void UILobby::Notify(int value) {
  auto& gm = GameManager::Instance();
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::AttendanceCheck:
      if (DataManager::Instance().IsNewAttendance()) LobbyFeatures::Open(kFEATURE::Attendance);
      break;
    case kNOTIFY::ShowLobbyScene:
      ShowLobbyScene();
      break;
    case kNOTIFY::ActiveLoading:
      ShowLoading(true);
      break;
    case kNOTIFY::DeactiveLoading:
      ShowLoading(false);
      break;
    case kNOTIFY::CancelSpinOff:
      AskGiveUpSpinOff();
      break;
    case kNOTIFY::ChangeSpinOffChar:
      ChangeSpinOffCharacter();
      break;
    case kNOTIFY::SelectedPlaySpinOff:
      PlaySpinOff();
      break;
    case kNOTIFY::ShowCriticalWardrobe:
      ShowCriticalWardrobe();
      break;
    case kNOTIFY::SelectedMemory1:
      // The type has to be prepared before PlaySpinOff, which is the same call for both memories
      // and for the spin-off.
      StoryManager::Instance().PrepareType(kEPISODE_TYPE::Memory_01);
      PlaySpinOff();
      break;
    case kNOTIFY::SelectedMemory2:
      StoryManager::Instance().PrepareType(kEPISODE_TYPE::Memory_02);
      PlaySpinOff();
      break;
    case kNOTIFY::CancelMemory:
      GiveUpSpinOff();
      break;
    case kNOTIFY::RefreshPreferenceDegree:
      if (m_Map) m_Map->UpdatePreferenceDegree();
      break;
    case kNOTIFY::UpdateMapParticle:
      if (m_Map) m_Map->UpdateParticles();
      break;
    case kNOTIFY::ShowAutoNotice:
      ShowFirstEpisodeNotice();
      break;
    // UIHallWay sends this after a reward is collected. The badge goes off here, and UpdateBadges
    // can turn it on again for the next quest.
    case kNOTIFY::InitHallWay:
      if (m_RootOfFeatures)
        if (ui::Node* badge = m_RootOfFeatures->Find("Quest/Badge")) badge->SetActive(false);
      break;
    case kNOTIFY::CheckMail:
      CheckMail();
      break;
    case kNOTIFY::UpdateEpisode:
      UpdateEpisode();
      break;
    case kNOTIFY::CheckDailyReward:
      UpdateFeatureButtons();
      break;
    case kNOTIFY::UpdateQuestProgress:
      UpdateQuestProgress();
      break;
    case kNOTIFY::ShowEventPopup:
      ShowEventPopupOnce();
      break;
    case kNOTIFY::ShowTapjoy:
      LobbyFeatures::Open(kFEATURE::Offerwall);
      break;
    // These three are questions that CheckResult answers; as notices they change nothing.
    case kNOTIFY::CheckLobby:
    case kNOTIFY::CheckWardrobe:
    case kNOTIFY::CheckMap:
      break;
  }
  (void)gm;
}

// Tells whether the scene asked about is the current one. Values other than the three Check ones
// give false.
bool UILobby::CheckResult(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::CheckLobby:
      return m_SceneType == kSCENE_TYPE::Lobby;
    case kNOTIFY::CheckWardrobe:
      return m_SceneType == kSCENE_TYPE::Wardrobe;
    case kNOTIFY::CheckMap:
      return m_SceneType == kSCENE_TYPE::Map;
    default:
      return false;
  }
}

void UILobby::ShowLobbyScene() {
  auto& data = DataManager::Instance();
  auto& story = StoryManager::Instance();
  const auto* next = story.GetDirectionSeqData(data.GetNextEpisodeIndex());
  // The popup comes while the player has not reviewed and the next episode is number 5, 15 or 25.
  // It needs a known row for the next episode, as the number is read from there.
  if (!data.m_GameData.IS_REVIEW && next && IsReviewEpisode(next->EPISODE_NO)) {
    auto& gm = GameManager::Instance();
    if (!gm.HasKey<UIUpperBodyPopup>()) gm.Push<UIUpperBodyPopup>(UIUpperBodyPopup::kPREFAB);
    if (auto* popup = gm.GetObject<UIUpperBodyPopup>()) {
      popup->UpdateUI(kTEXT_REVIEW, kREVIEW_CHARACTER);
      popup->UpdateReviewState();
      popup->Show();
    }
  }
  // Runs whether or not the review popup was shown.
  UpdateBottomBar(kSCENE_TYPE::Lobby);
  ShowFirstEpisodeNotice();
}

void UILobby::ShowFirstEpisodeNotice() {
  auto& data = DataManager::Instance();
  // Passes only in the first round and while the next episode index is 2.
  if (data.ROUND_OF_EPISODE() != 1 || data.GetNextEpisodeIndex() != 2) return;
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(kTEXT_AUTO_NOTICE);
  popup->UpdateConfirmBtn(true, nullptr, Constants::kTEXT_CONFIRM);
  // A notice with nothing to decide, so its cancel button is switched off.
  popup->UpdateCancelBtn(false, nullptr, Constants::kTEXT_CANCEL);
  popup->Show();
}

// The lobby is not closed by the escape key; it asks whether to quit the application, and
// confirming does so.
void UILobby::OnEscapeEvent() {
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(kTEXT_QUIT);
  popup->UpdateConfirmBtn(
      true, [] { platform::Device::Instance().Quit(); }, Constants::kTEXT_CONFIRM);
  popup->UpdateCancelBtn(true, nullptr, Constants::kTEXT_CANCEL);
  popup->Show();
}

// ==== the strip

float UILobby::StripX() const {
  return m_RootOfStrip ? m_RootOfStrip->position.x : 0;
}

// Settles the strip after a drag: SceneOnRelease picks the scene for this position and the strip
// then eases to that scene's target.
void UILobby::ReleaseAt(float x) {
  if (m_RootOfStrip) m_RootOfStrip->position.x = x;
  m_bDragging = false;
  UpdateBottomBar(LobbyStrip::SceneOnRelease(x));
  // UpdateBottomBar starts the motion only when the scene changes. Set here as well, it brings the
  // strip back after a short drag that stays in the same scene.
  m_bMoving = true;
}

// Handles the frame's pointer events first and then moves the strip one step towards its target,
// unless a finger still holds it.
void UILobby::UpdateSwipe() {
  if (!m_RootOfStrip) return;
  auto& gm = GameManager::Instance();
  // Under the loading overlay or below another screen the pointer is ignored and a running drag is
  // dropped, while the easing further down goes on.
  if (IsLoading() || !gm.IsTop<UILobby>()) {
    m_bDragging = false;
  } else {
    auto& host = Tirvex::Host();
    for (const auto& e : host.GetInput().PointerEvents()) {
      // Converted to UI units, since the strip's position is compared and moved in those.
      const float pointerX = host.Scene().PixelToUi(e.position).x;
      switch (e.phase) {
        case platform::PointerPhase::Began: {
          // Only a press on the strip itself, not on a button standing on it.
          ui::Collider* hit = host.Scene().HitTest(host.Scene().PixelToUi(e.position));
          // The tag marks the strip's own touch area. A press that hits something else starts no
          // drag, and its later moves are ignored.
          m_bDragging = hit && hit->GetNode()->Tag() == "LobbyTouch";
          m_bDragMoved = false;
          m_fPrevPointerX = pointerX;
          break;
        }
        case platform::PointerPhase::Moved: {
          if (!m_bDragging) break;
          // Moves by the step since the previous event and not since the press, so the previous
          // position is stored even when the strip stays where it is.
          const float x = LobbyStrip::Drag(StripX(), m_fPrevPointerX, pointerX);
          m_fPrevPointerX = pointerX;
          // A pointer that has not moved the strip is a tap, not a drag.
          if (x == StripX()) break;
          m_bDragMoved = true;
          m_RootOfStrip->position.x = x;
          // A drag that goes far enough switches the scene before the finger lifts. The drag ends
          // there, so the rest of the same press cannot switch again and the strip is free to ease
          // to its new target; None means that the scene stays.
          kSCENE_TYPE to = LobbyStrip::SwitchWhileDragging(m_SceneType, x);
          if (to != kSCENE_TYPE::None) {
            m_bDragging = false;
            UpdateBottomBar(to);
          }
          break;
        }
        case platform::PointerPhase::Ended:
        case platform::PointerPhase::Canceled:
          // Only a drag settles by where it was let go; a tap leaves the scene to its button.
          if (m_bDragging && m_bDragMoved) ReleaseAt(StripX());
          // Clears the flag for a tap too, which does not go through ReleaseAt.
          m_bDragging = false;
          break;
      }
    }
  }
  // The finger has priority: easing waits until the drag is over.
  if (m_bDragging || !m_bMoving) return;
  // Takes one step per frame. The motion ends only when the position equals the target exactly, so
  // EaseStep has to land on the target itself and not just come near it.
  m_RootOfStrip->position.x = LobbyStrip::EaseStep(StripX(), m_fTargetX);
  if (StripX() == m_fTargetX) m_bMoving = false;
}

// The one place where the scene changes: it sets the strip's target, the side buttons and the
// parts that belong to the lobby scene. Swipes, side buttons and notices come through here, which
// keeps m_SceneType and the visible parts in step.
void UILobby::UpdateBottomBar(kSCENE_TYPE type) {
  if (type == kSCENE_TYPE::None) return;
  const kSCENE_TYPE from = m_SceneType;
  auto& story = StoryManager::Instance();
  if (from != type) {
    m_SceneType = type;
    m_fTargetX = LobbyStrip::TargetOf(type);
    m_bMoving = true;
    const bool lobby = type == kSCENE_TYPE::Lobby;
    // The wardrobe lies at the left end and the map at the right, so the button that would lead
    // further out is hidden there. The other one gets the text for going back.
    if (m_RootOfLeft) m_RootOfLeft->SetActive(type != kSCENE_TYPE::Wardrobe);
    if (m_RootOfRight) m_RootOfRight->SetActive(type != kSCENE_TYPE::Map);
    if (m_LabelLeft)
      m_LabelLeft->SetText(BundleText(type == kSCENE_TYPE::Map ? kTEXT_BACK : kTEXT_WARDROBE));
    if (m_LabelRight)
      m_LabelRight->SetText(BundleText(type == kSCENE_TYPE::Wardrobe ? kTEXT_BACK : kTEXT_MAP));
    // A banner position below 0 means that there is nothing to show, even on the lobby scene.
    if (m_RootOfBanner) m_RootOfBanner->SetActive(lobby && m_nBannerPos >= 0);
    if (m_RootOfProgress) m_RootOfProgress->SetActive(lobby);
    if (m_RootOfFeatures) m_RootOfFeatures->SetActive(lobby);
    // Left alone while the lobby is inactive; Show sets it from the scene.
    if (IsActive()) ShowCustomBanner(lobby);
    // Arriving at the lobby from another scene drops the prepared episode even while a story
    // plays, unlike the block below.
    if (lobby) story.ResetPrepared();
  }
  // Runs also when the scene has not changed, so that asking for the lobby again still clears a
  // leftover prepared episode and its monologue. The map is left out because an episode prepared
  // for it must survive the move there.
  if ((type == kSCENE_TYPE::Lobby || type == kSCENE_TYPE::Wardrobe) && !story.IsPlay()) {
    story.ResetPrepared();
    HideMonologue();
  }
}

// From the map this goes back to the lobby, otherwise on to the wardrobe. The button event is sent
// only when leaving the lobby, so ways back are not counted.
void UILobby::OnTouchLeftScene() {
  Touch();
  if (m_SceneType == kSCENE_TYPE::Lobby) AppEvents().AppEventButton(kBUTTON::LobbyWardrobe);
  UpdateBottomBar(m_SceneType == kSCENE_TYPE::Map ? kSCENE_TYPE::Lobby : kSCENE_TYPE::Wardrobe);
}

// Mirror of OnTouchLeftScene: from the wardrobe back to the lobby, otherwise on to the map.
void UILobby::OnTouchNextScene() {
  Touch();
  if (m_SceneType == kSCENE_TYPE::Lobby) AppEvents().AppEventButton(kBUTTON::LobbyMap);
  UpdateBottomBar(m_SceneType == kSCENE_TYPE::Wardrobe ? kSCENE_TYPE::Lobby : kSCENE_TYPE::Map);
}

// ==== the next-episode button

void UILobby::UpdateEpisode() {
  auto& data = DataManager::Instance();
  auto& story = StoryManager::Instance();
  // Cleared first, because at most one marker is turned on below and the earlier one may belong to
  // another type.
  for (ui::Node* marker : m_Markers)
    if (marker) marker->SetActive(false);
  if (m_RootOfTrueEnding) m_RootOfTrueEnding->SetActive(false);
  // With the true ending open there is no next episode to name: its own picture replaces the
  // marker and the label is emptied.
  if (data.m_GameData.TRUE_ENDING == 1) {
    if (m_RootOfTrueEnding) m_RootOfTrueEnding->SetActive(true);
    if (m_LabelEpisode) m_LabelEpisode->SetText("");
    if (m_RootOfBlood) m_RootOfBlood->SetActive(true);
    return;
  }
  const int32_t next = data.GetNextEpisodeIndex();
  const kEPISODE_TYPE type = story.GetEpisodeType(next);
  std::string label;
  // Other types use their number minus one, so type 3 lights Marker2, and their label stays empty.
  // Episode and Prologue share Marker0 and differ in the text.
  int marker = static_cast<int>(type) - 1;
  if (type == kEPISODE_TYPE::Episode) {
    const auto* row = story.GetDirectionSeqData(next);
    // An episode without a row in the table gets an empty label.
    label = row ? std::to_string(row->EPISODE_NO) : std::string();
    marker = 0;
  } else if (type == kEPISODE_TYPE::Prologue) {
    label = BundleText(kTEXT_PROLOGUE);
    marker = 0;
  }
  if (m_LabelEpisode) m_LabelEpisode->SetText(label);
  // The range check also covers a type of number 0, which would give -1.
  if (marker >= 0 && marker < static_cast<int>(m_Markers.size()) && m_Markers[marker])
    m_Markers[marker]->SetActive(true);
  if (m_RootOfBlood)
    m_RootOfBlood->SetActive(type != kEPISODE_TYPE::Patrol && type != kEPISODE_TYPE::NightWatch);
}

void UILobby::OnTouchEpisode() {
  Touch();
  AppEvents().AppEventButton(kBUTTON::LobbyEpisode);
  auto& data = DataManager::Instance();
  auto& story = StoryManager::Instance();
  // Tested first, as in UpdateEpisode, so that the button starts what it shows.
  if (data.m_GameData.TRUE_ENDING == 1) {
    story.PrepareTrueEnding();
    story.StartEpisode();
    return;
  }
  // Prepares the next episode and goes by the type that comes back: some start at once, an ending
  // opens the selector, and the rest are sent to the map.
  const kEPISODE_TYPE type = story.PrepareEpisode(data.GetNextEpisodeIndex());
  switch (type) {
    case kEPISODE_TYPE::Prologue:
    case kEPISODE_TYPE::Episode:
    case kEPISODE_TYPE::Critical:
      // The next episode is new to the player, so the replay mark is taken off before the start.
      story.SetReplay(false);
      story.StartEpisode();
      return;
    case kEPISODE_TYPE::Ending:
      UIEndingSelector::Open();
      return;
    default:
      // The remaining types continue on the map. Switching there keeps the episode prepared above,
      // while going to the lobby or the wardrobe would drop it when no story is playing. The
      // monologue follows the switch.
      UpdateBottomBar(kSCENE_TYPE::Map);
      ShowMonologue(kTEXT_MAP_MONOLOGUE);
      return;
  }
}

void UILobby::ShowMonologue(int textCode) {
  auto& gm = GameManager::Instance();
  // Created on first use and kept, since HideMonologue only hides it.
  if (!gm.HasKey<UIMonologue>()) gm.Push<UIMonologue>(UIMonologue::kPREFAB);
  if (auto* monologue = gm.GetObject<UIMonologue>()) {
    monologue->Show();
    monologue->UpdateUI(BundleText(textCode));
  }
}

void UILobby::HideMonologue() {
  GameManager::Instance().Hide<UIMonologue>();
}

// ==== the banner

void UILobby::UpdateBanner() {
  const auto& banners = TableManager::Instance().ListOfLobbyBannerData();
  int position = -1;
  // Starts with the first banner marked as default; if none is marked, the position stays -1 and
  // the banner is hidden.
  for (size_t i = 0; i < banners.size(); ++i)
    if (banners[i].DEFAULT) {
      position = static_cast<int>(i);
      break;
    }
  ShowBannerAt(position);
}

// Shows one banner and restarts its time. A position outside the table becomes -1, which hides the
// banner and stops the rotation.
void UILobby::ShowBannerAt(int position) {
  const auto& banners = TableManager::Instance().ListOfLobbyBannerData();
  m_nBannerPos = position >= 0 && position < static_cast<int>(banners.size()) ? position : -1;
  m_fBannerTime = 0;
  m_bBannerRunning = m_nBannerPos >= 0;
  // On another scene the position is still stored, so UpdateBottomBar can bring the banner back on
  // the return to the lobby.
  if (m_RootOfBanner)
    m_RootOfBanner->SetActive(m_nBannerPos >= 0 && m_SceneType == kSCENE_TYPE::Lobby);
  if (m_nBannerPos < 0) return;
  const auto& banner = banners[static_cast<size_t>(m_nBannerPos)];
  Tirvex::SpriteManager::Instance().UpdateLobbyBanner(
      m_TextureBanner, static_cast<int32_t>(banner.TYPE), banner.IMAGE_NAME);
}

void UILobby::UpdateBannerRotation(float deltaTime) {
  if (!m_bBannerRunning || m_nBannerPos < 0) return;
  const auto& banners = TableManager::Instance().ListOfLobbyBannerData();
  // Guards the index below in case the table is now shorter than when the position was chosen.
  if (m_nBannerPos >= static_cast<int>(banners.size())) return;
  const auto& banner = banners[static_cast<size_t>(m_nBannerPos)];
  // A banner without a time stays (a time of 0 would change it every frame).
  if (banner.TIME <= 0) return;
  m_fBannerTime += deltaTime;
  // TIME is in seconds: a banner with 5 is replaced in the frame in which its summed time reaches
  // 5.
  if (m_fBannerTime < static_cast<float>(banner.TIME)) return;
  // The next one is chosen from the current banner's type and not from its position; ShowBannerAt
  // checks the result and sets the time back to 0.
  ShowBannerAt(lobby::NextBannerPosition(static_cast<int>(banner.TYPE), banners.size()));
}

// Gives 0 when no banner is shown or the position no longer fits the table.
int UILobby::BannerType() const {
  const auto& banners = TableManager::Instance().ListOfLobbyBannerData();
  if (m_nBannerPos < 0 || m_nBannerPos >= static_cast<int>(banners.size())) return 0;
  return static_cast<int>(banners[static_cast<size_t>(m_nBannerPos)].TYPE);
}

void UILobby::OnTouchLobbyBanner() {
  Touch();
  // A touch sends the same button event as the matching feature button and opens the same screen.
  switch (BannerType()) {
    case static_cast<int>(LobbyBannerData::kTYPE::DLC):
      AppEvents().AppEventButton(kBUTTON::DLC);
      LobbyFeatures::Open(kFEATURE::DLC);
      break;
    case static_cast<int>(LobbyBannerData::kTYPE::Card):
      AppEvents().AppEventButton(kBUTTON::Card);
      LobbyFeatures::Open(kFEATURE::Card);
      break;
    case static_cast<int>(LobbyBannerData::kTYPE::DM):
      AppEvents().AppEventButton(kBUTTON::DM);
      LobbyFeatures::Open(kFEATURE::DM);
      break;
    default:
      break;
  }
}

// ==== feature buttons and badges

void UILobby::UpdateFeatureButtons() {
  if (!m_RootOfFeatures) return;
  // A button whose feature is absent is hidden, so it cannot be touched.
  for (const auto& button : kFEATURE_BUTTONS)
    if (ui::Node* node = m_RootOfFeatures->Find(button.node))
      node->SetActive(LobbyFeatures::Has(button.kind));
  // The daily reward shows only on a paid day of a subscription; its badge while today's
  // reward waits.
  if (ui::Node* daily = m_RootOfFeatures->Find("DailyReward")) {
    // Overrides what the loop above set for this button, so it has to come after it.
    daily->SetActive(LobbyFeatures::Has(kFEATURE::DailyReward) && UIDailyRewardPopup::IsShown());
    if (ui::Node* badge = daily->Find("Badge"))
      badge->SetActive(DataManager::Instance().IsAvailableTodayDailyReward());
  }
  // The banner opens the screen of its type; without one it only shows.
  if (m_RootOfBanner)
    if (auto* collider = m_RootOfBanner->GetComponent<ui::Collider>())
      collider->enabled = LobbyFeatures::Has(kFEATURE::DLC) || LobbyFeatures::Has(kFEATURE::Card) ||
                          LobbyFeatures::Has(kFEATURE::DM);
}

// Redraws the quest button: its plain icon while the quest is ready, the progress widget in the
// other states.
void UILobby::UpdateQuestProgress() {
  UpdateFeatureButtons();
  if (!m_QuestProgress || !m_RootOfFeatures) return;
  m_QuestProgress->UpdateDoubleMark();
  // Comes before State is read, so that an errand whose time has run out is not judged by its old
  // state.
  m_QuestProgress->CheckRemainTime();
  const bool ready = m_QuestProgress->State() == UIQuestProgress::kSTATE::Ready;
  if (ui::Node* icon = m_RootOfFeatures->Find("Quest/Icon")) icon->SetActive(ready);
  // Icon and widget stand in for each other, so exactly one of the two is turned on.
  m_QuestProgress->GetNode()->SetActive(!ready);
}

void UILobby::OnTouchFeature(kFEATURE kind) {
  Touch();
  // Empty for features without a button event, which still open.
  if (auto button = TrackedButton(kind)) AppEvents().AppEventButton(*button);
  LobbyFeatures::Open(kind);
}

void UILobby::CheckMail() {
  if (!m_RootOfFeatures) return;
  if (ui::Node* badge = m_RootOfFeatures->Find("Mail/Badge"))
    badge->SetActive(DataManager::Instance().IsNewMail());
}

// Polls the quest and the messages once per kBADGE_INTERVAL instead of in each frame, with a timer
// for each of them.
void UILobby::UpdateBadges(float deltaTime) {
  m_fHallwayTime += deltaTime;
  m_fDMTime += deltaTime;
  if (m_fHallwayTime >= kBADGE_INTERVAL) {
    m_fHallwayTime = 0;
    // The quest badge turns on when the running errand is done (the quest screen tells).
    if (m_RootOfFeatures && LobbyFeatures::Has(kFEATURE::Quest))
      if (ui::Node* badge = m_RootOfFeatures->Find("Quest/Badge")) {
        float remain = 0;
        // Asked only while the badge is off, so UpdateQuestProgress runs once when the errand ends
        // and not at each interval after that.
        if (!badge->ActiveSelf() && DataManager::Instance().TryGetQuestRemainTime(remain) &&
            remain <= 0) {
          badge->SetActive(true);
          UpdateQuestProgress();
        }
      }
  }
  if (m_fDMTime >= kBADGE_INTERVAL) {
    m_fDMTime = 0;
    if (m_RootOfFeatures && LobbyFeatures::Has(kFEATURE::DM))
      if (ui::Node* badge = m_RootOfFeatures->Find("DM/Badge"))
        badge->SetActive(DataManager::Instance().GetIsUserNewDM(0));
  }
}

void UILobby::UpdateGhost(float deltaTime) {
  if (!m_bGhostRunning || !m_Ghost) return;
  // The wait does not run during an animation, so the pause is measured from the end of one to the
  // start of the next.
  if (m_Ghost->IsPlaying()) return;
  m_fGhostWait -= deltaTime;
  if (m_fGhostWait > 0) return;
  // Picks one of the two animations with equal chance and draws a new pause of 1 to 5 seconds.
  m_Ghost->Play(std::uniform_int_distribution<int>(0, 1)(m_Random) == 0 ? "Ghost_1" : "Ghost_2");
  m_fGhostWait = std::uniform_real_distribution<float>(1, 5)(m_Random);
}

// ==== loading overlay

void UILobby::ShowLoading(bool show) {
  if (m_RootOfLoading) m_RootOfLoading->SetActive(show);
}

bool UILobby::IsLoading() const {
  // The overlay's own visibility is the loading state, with no separate flag to keep in step.
  // Without the node the answer is false and swiping stays possible.
  return m_RootOfLoading && m_RootOfLoading->ActiveSelf();
}
