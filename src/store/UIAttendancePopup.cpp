/*
 * Shows the attendance reward with a random character and claims it from the server, with or
 * without a rewarded advertisement. Both buttons and the retry meet in Claim, which lets one
 * request run at a time and remembers the amount asked for. Success updates the local record and
 * pops the popup, while failure unlocks the buttons and reveals the retry part. Disposing the
 * popup tells the lobby to go on to the event popup.
 */
#include "store/UIAttendancePopup.h"

#include <string>

#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/UILobbyNotify.h"
#include "frame/UIToast.h"
#include "localization/CharacterConstants.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AppLovinManager.h"
#include "story/SoundManager.h"
#include "story/UICharacter.h"

using Tirvex::GameManager;

namespace {

// The lobby's notification after the attendance: the event popup comes next.
constexpr int kLOBBY_SHOW_EVENT_POPUP = 18;

// Zero means no attendance has been recorded yet. A successful claim stores the current time, so
// later calls choose the default rows.
bool FirstAttendance() {
  return DataManager::Instance().m_GameData.ATTENDANCE_DT == 0;
}

}  // namespace

void UIAttendancePopup::Open() {
  auto& gm = GameManager::Instance();
  // An attendance popup already on the stack is kept, so repeated calls don't pile up copies.
  if (!gm.HasKey<UIAttendancePopup>()) gm.Push<UIAttendancePopup>(kPREFAB);
}

int32_t UIAttendancePopup::RewardQty() {
  return TableManager::Instance().GetValue(FirstAttendance() ? kIVALUE_FIRST_ATTENDANCE
                                                             : kIVALUE_DEFAULT_ATTENDANCE);
}

int32_t UIAttendancePopup::RewardAdQty() {
  return TableManager::Instance().GetValue(FirstAttendance() ? kIVALUE_FIRST_AD_ATTENDANCE
                                                             : kIVALUE_AD_ATTENDANCE);
}

void UIAttendancePopup::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = false;
  TopCheckable = true;
  auto label = [this](const char* path) { return Tirvex::FindWidget<ui::Label>(*this, path); };
  m_LabelOfTalk = label("Frame/TalkBox/Talk");
  m_LabelOfRewardQty = label("Frame/Reward/Qty");
  m_LabelOfRewardAdQty = label("Frame/Ad/Qty");
  m_TransOfChar = FindPart("Frame/Character");
  if (ui::Node* n = FindPart("Frame/Character/Body"))
    m_SpriteOfCharBody = n->GetComponent<ui::Sprite>();
  if (ui::Node* n = FindPart("Frame/Character/Body/Face"))
    m_SpriteOfCharFace = n->GetComponent<ui::Sprite>();
  m_RootOfFailed = FindPart("Frame/Failed");
  // A missing node is reported, not fatal: the code below checks these pointers before each use.
  if (!m_LabelOfTalk || !m_LabelOfRewardQty || !m_LabelOfRewardAdQty || !m_RootOfFailed)
    ReportBindFailure("Frame/TalkBox/Talk, Reward/Qty, Ad/Qty and Failed");
  BindHandler("OnBtnClaim", [this] { OnBtnClaim(); });
  BindHandler("OnBtnAd", [this] { OnBtnAd(); });
  BindHandler("OnBtnRetry", [this] {
    Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
    // Repeats the amount of the failed claim, so a player who has watched the advertisement keeps
    // the larger reward without watching another.
    Claim(m_LastQty);
  });
  BindHandler("OnBtnLater", [] {
    Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
    GameManager::Instance().Pop<UIAttendancePopup>();
  });
  // Hidden until a claim fails, because the retry needs the amount that Claim stores; m_LastQty is
  // 0 before that.
  if (m_RootOfFailed) m_RootOfFailed->SetActive(false);
  if (m_LabelOfRewardQty) m_LabelOfRewardQty->SetText("x" + std::to_string(RewardQty()));
  if (m_LabelOfRewardAdQty) m_LabelOfRewardAdQty->SetText("x" + std::to_string(RewardAdQty()));
  // Must be set before ShowCharacter, which uses the pointer unchecked.
  m_CharacterConstants = &CharacterConstants::Instance();
  ShowCharacter();
}

void UIAttendancePopup::DisposeObject() {
  TxLayer::DisposeObject();
  // Sent on disposal rather than by a button, so it doesn't depend on whether the player claimed
  // or chose to leave.
  GameManager::Instance().Notify<UILobby>(kLOBBY_SHOW_EVENT_POPUP);
}

void UIAttendancePopup::ShowCharacter() {
  const UPPER_BODY_DATA* entry = m_CharacterConstants->GetRndUpperData();
  if (!entry) return;
  // The last digit of the code picks one of ten lines: code 23 gives 600131 + 3 = 600134.
  if (m_LabelOfTalk)
    m_LabelOfTalk->SetText(TextManager::Instance().GetBundleText(kTEXT_TALK + entry->CODE % 10));
  if (!m_SpriteOfCharBody) return;
  const std::string atlas = UICharacter::AtlasName(entry->CODE);
  // The atlas is loaded before either sprite refers to it; body and face share it.
  Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, atlas);
  m_SpriteOfCharBody->Set(atlas, std::to_string(entry->BODY));
  m_SpriteOfCharBody->MakePixelPerfect();
  m_SpriteOfCharBody->GetNode()->position = {entry->POS[0], entry->POS[1]};
  if (!m_SpriteOfCharFace) return;
  ui::Node* face = m_SpriteOfCharFace->GetNode();
  // FACE 0 means the body is drawn without a separate face, so the face node is hidden and its
  // sprite left untouched.
  face->SetActive(entry->FACE != 0);
  if (entry->FACE != 0) {
    m_SpriteOfCharFace->Set(atlas, UICharacter::FaceName(entry->FACE));
    m_SpriteOfCharFace->MakePixelPerfect();
    face->position = m_CharacterConstants->GetFacePos(entry->CODE);
  }
}

void UIAttendancePopup::OnBtnClaim() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  Claim(RewardQty());
}

void UIAttendancePopup::OnBtnAd() {
  // Blocks a second advertisement while one is pending and any advertisement while a claim is
  // running.
  if (m_IsBtnTouch || m_bBusy) return;
  m_IsBtnTouch = true;
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  AppLovinManager::Instance().ShowRewardedVideo(
      [this](AppLovinManager::kSTATE state) {
        if (state == AppLovinManager::kSTATE::Rewarded) {
          // m_IsBtnTouch stays set here, which keeps the button locked during the claim; the
          // claim's failure callback clears it.
          Claim(RewardAdQty());
          return;
        }
        // No reward was earned, so the button is freed for another try. Only NotLoaded is
        // explained with a toast.
        m_IsBtnTouch = false;
        if (state == AppLovinManager::kSTATE::NotLoaded)
          Tirvex::UIToast::Toast(kTEXT_AD_NOT_LOADED);
      },
      [] { NetworkManager::Instance().ReqAdViewRvCount(); });
}

void UIAttendancePopup::Claim(int32_t qty) {
  // The lock is released only on failure, since success removes the popup.
  if (m_bBusy) return;
  m_bBusy = true;
  m_LastQty = qty;
  if (m_RootOfFailed) m_RootOfFailed->SetActive(false);
  NetworkManager::Instance().ReqGetAttendanceReward(
      qty,
      [this] {
        Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::GetItem);
        auto& record = DataManager::Instance().m_GameData;
        // The record is updated before the Pop, so code that runs as the popup goes away already
        // finds today's attendance.
        record.ATTENDANCE_DT = NetworkManager::Instance().GetCurrentUTCTime();
        record.LIMITED_AD_VIEW = 0;
        GameManager::Instance().Pop<UIAttendancePopup>();
      },
      [this] {
        // The claim did not go through: try again, or leave and come back later.
        m_bBusy = false;
        m_IsBtnTouch = false;
        if (m_RootOfFailed) m_RootOfFailed->SetActive(true);
      });
}
