// The lobby's visits that start on the map: a patrol or night watch with a character (asked in
// the talk box, answered in the choice panel), a memory of a character, buying either with a
// ticket, giving it up, and the wardrobe visit of a critical situation.
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "lobby/UILobby.h"
#include "lobby/UIMemoryPopup.h"
#include "localization/TextManager.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AchievementManager.h"
#include "story/StoryManager.h"
#include "story/StoryPresenters.h"
#include "story/UICriticalSituation.h"
#include "story/UIDistractor.h"
#include "story/UISubTitlePopup.h"

using lobby::kFEATURE;
using lobby::LobbyFeatures;
using Tirvex::GameManager;

namespace {

// Separates visits from memories: SelectSpinOffCharacter opens the memory popup for any other
// type, and GiveUpSpinOff then clears up without a server request.
bool IsVisit(kEPISODE_TYPE type) {
  return type == kEPISODE_TYPE::Patrol || type == kEPISODE_TYPE::NightWatch;
}

std::string BundleText(int code) {
  return TextManager::Instance().GetBundleText(code);
}

}  // namespace

// Stores the character and, for a visit, builds the question with its three choices. The loading
// overlay stays up behind them until a later step, such as ChangeSpinOffCharacter or
// ClearSpinOffState, takes it down. The stored code is read again when the player decides to keep
// going in the give-up popup.
void UILobby::SelectSpinOffCharacter(int32_t charCode) {
  auto& story = StoryManager::Instance();
  ShowLoading(true);
  story.SetSpinOffCharCode(charCode);
  auto& gm = GameManager::Instance();
  if (!IsVisit(story.GetCurrentType())) {
    UIMemoryPopup::Open();
    return;
  }
  HideMonologue();
  // The last two digits of the character code are the text code of the name: 104 gives text 4.
  const std::string name = BundleText(charCode % 100);
  story::UpdateTalkBox(0,
                       Tirvex::FrameTexts::FormatFirst(BundleText(kTEXT_SPIN_OFF_QUESTION), name));
  story::ShowTalkBox();
  Tirvex::EPISODE_DATA line;
  line.CHA_CODE = charCode;
  line.CHA_BODY = 1;
  story::UpdateCharacter(line);
  story::ShowCharacter();

  auto* distractor = gm.GetObject<UIDistractor>();
  if (!distractor) return;
  distractor->Hide();
  // An owned story is offered with item 0 and count 0, any other with one ticket. This only sets
  // what the option shows; PlaySpinOff checks ownership and the ticket again.
  const bool owned = DataManager::Instance().HasAnSpinOff(story.GetCurrentSpinOffIndex());
  distractor->AddSpinOffSelectUI(kTEXT_PLAY, static_cast<int>(kNOTIFY::SelectedPlaySpinOff),
                                 owned ? 0 : kTICKET, owned ? 0 : 1);
  distractor->AddSpinOffSelectUI(kTEXT_CHANGE_CHARACTER,
                                 static_cast<int>(kNOTIFY::ChangeSpinOffChar), 0, 0);
  distractor->AddSpinOffSelectUI(kTEXT_GIVE_UP, static_cast<int>(kNOTIFY::CancelSpinOff), 0, 0);
  // Each option carries a kNOTIFY value, which comes back to the lobby as a notification.
  distractor->SetSpinOffHandler(
      [](int action) { GameManager::Instance().Notify<UILobby>(action); });
  distractor->UpdateSpinOffUI();
}

// Ownership is tested before the ticket, so an owned story starts without a purchase request. With
// neither, the popup offers the shop.
void UILobby::PlaySpinOff() {
  auto& story = StoryManager::Instance();
  auto& data = DataManager::Instance();
  const int32_t index = story.GetCurrentSpinOffIndex();
  // A character without a story of that kind: nothing to buy or play.
  if (index == 0) {
    ShowLoading(false);
    Tirvex::UIToast::Toast(kTEXT_NOT_AVAILABLE);
    return;
  }
  if (data.HasAnSpinOff(index)) {
    StartSpinOff();
    return;
  }
  if (data.HasItem(kTICKET, 1)) {
    // Recording the story as owned and starting it wait for this callback; until then nothing has
    // changed locally.
    NetworkManager::Instance().ReqBuySpinOff(index, [this, index] {
      DataManager::Instance().AddSpinOff(index);
      StartSpinOff();
    });
    return;
  }
  ShowLoading(false);
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(kTEXT_NO_TICKET);
  popup->UpdateCancelBtn(true, nullptr, Constants::kTEXT_CANCEL);
  // The way to the shop shows only while there is a shop.
  popup->UpdateConfirmBtn(
      LobbyFeatures::Has(kFEATURE::ShopItemTab), [] { LobbyFeatures::Open(kFEATURE::ShopItemTab); },
      kTEXT_GO_TO_SHOP);
  popup->Show();
}

// Takes down the lobby, the question and the choices before StartEpisode, so they do not stay over
// the story. Replay is switched off first so that the episode starts as a normal play.
void UILobby::StartSpinOff() {
  Hide();
  story::HideTalkBox();
  story::HideCharacter();
  GameManager::Instance().Hide<UIDistractor>();
  auto& story = StoryManager::Instance();
  story.SetReplay(false);
  story.StartEpisode();
  AchievementManager::Instance().ReportProgress(kACHIEVEMENT::UseTicket);
}

// Goes back to choosing on the map. Unlike ClearSpinOffState it leaves the stored character code
// alone; the next selection overwrites it.
void UILobby::ChangeSpinOffCharacter() {
  story::HideCharacter();
  story::HideTalkBox();
  GameManager::Instance().Hide<UIDistractor>();
  ShowLoading(false);
  ShowMonologue(kTEXT_MAP_MONOLOGUE);
}

void UILobby::AskGiveUpSpinOff() {
  auto& gm = GameManager::Instance();
  // The popup is registered on first use. If it still cannot be had, the visit is given up without
  // asking.
  if (!gm.HasKey<UISubTitlePopup>())
    gm.Push<UISubTitlePopup>(Constants::kPREFAB_UI_SUB_TITLE_POPUP);
  auto* popup = gm.GetObject<UISubTitlePopup>();
  if (!popup) {
    GiveUpSpinOff();
    return;
  }
  popup->UpdateUI(kTEXT_GIVE_UP_TITLE, kTEXT_GIVE_UP_SUBTITLE);
  // The roles are turned round here: the cancel button gives up the visit and the confirm button
  // keeps it.
  popup->UpdateCancelBtn(
      true, [] { GameManager::Instance().GetObject<UILobby>()->GiveUpSpinOff(); },
      kTEXT_GIVE_UP_CONFIRM);
  // Keeping on goes back to the three options.
  popup->UpdateConfirmBtn(
      true,
      [] {
        // Selecting the stored character again rebuilds the question and the choices from the
        // start.
        auto& story = StoryManager::Instance();
        if (auto* lobby = GameManager::Instance().GetObject<UILobby>())
          lobby->SelectSpinOffCharacter(story.GetSpinOffCharCode());
      },
      kTEXT_GIVE_UP_KEEP);
  popup->Show();
}

// A memory is dropped locally at once. A visit is first reported to the server as finished, and
// the lobby is reset and moved back to its middle scene only in the callback, so the choices stay
// up until then.
void UILobby::GiveUpSpinOff() {
  auto& story = StoryManager::Instance();
  const kEPISODE_TYPE type = story.GetCurrentType();
  if (!IsVisit(type)) {
    ClearSpinOffState();
    return;
  }
  NetworkManager::Instance().ReqFinishedEpisode(static_cast<int32_t>(type), 0, {}, 0, std::nullopt,
                                                [this] {
                                                  ClearSpinOffState();
                                                  UpdateBottomBar(kSCENE_TYPE::Lobby);
                                                  UpdateEpisode();
                                                  if (m_EpisodeProgress)
                                                    Notify(kNOTIFY::UpdateEpisode);
                                                });
}

// Common end of a visit or memory that is given up. Character code 0 means that none is chosen.
void UILobby::ClearSpinOffState() {
  story::HideTalkBox();
  story::HideCharacter();
  GameManager::Instance().Hide<UIDistractor>();
  ShowLoading(false);
  StoryManager::Instance().SetSpinOffCharCode(0);
}

void UILobby::ShowCriticalWardrobe() {
  ShowLoading(true);
  UpdateBottomBar(kSCENE_TYPE::Wardrobe);
  // The base Show is called directly, which skips the refresh and first-run chain of the lobby's
  // own Show in the middle of a story. That is why the feature buttons are refreshed separately
  // below.
  TxLayer::Show();
  UpdateFeatureButtons();
  ShowLoading(false);
  if (m_RootOfGoBackCritical) m_RootOfGoBackCritical->SetActive(true);
}

void UILobby::OnTouchGoBackCritical() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  // The button belongs to this visit alone, so it goes away before the lobby is shown normally
  // again.
  if (m_RootOfGoBackCritical) m_RootOfGoBackCritical->SetActive(false);
  TxLayer::Hide();
  GameManager::Instance().Show<UICriticalSituation>();
}

// While a story plays, auto mode is stopped even if the lobby is hidden; only then is the result
// false, leaving the exit to the caller. With the lobby visible, the exit acts as the go-back
// button. Outside a story it acts as the change-character option.
bool UILobby::OnAssetExit() {
  auto& story = StoryManager::Instance();
  if (story.IsPlay()) {
    story.Auto(StoryManager::kAUTO::None);
    if (!IsActive()) return false;
    OnTouchGoBackCritical();
    return true;
  }
  Notify(kNOTIFY::ChangeSpinOffChar);
  return true;
}
