/*
 * Runs a popup with a character's picture that serves two purposes, chosen by m_Type.
 * UpdateObtainItem offers an item through the shop or a rewarded ad, and UpdateReviewState asks
 * for a review; UpdateUI sets the title and the picture for either. A caller fills the popup with
 * these before Show. In item mode m_RemainAdDelay blocks the ad button, and Update counts it down
 * on the button's label.
 */
#include "story/UIUpperBodyPopup.h"

#include <cstdio>

#include "content/Constants.h"
#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "localization/CharacterConstants.h"
#include "localization/TextManager.h"
#include "platform/Device.h"
#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AppEventManager.h"
#include "services/AppLovinManager.h"
#include "story/SoundManager.h"
#include "story/UIAsset.h"
#include "story/UICharacter.h"

namespace {

constexpr int kTEXT_BUY = 600036;
constexpr int kTEXT_REVIEW_CONFIRM = 600028;
constexpr int kTEXT_REVIEW_CANCEL = 600027;
constexpr int kTEXT_AD_FORMAT = 900029;
constexpr int kTEXT_AD_QUESTION = 600302;
constexpr int kTEXT_AD_NOT_LOADED = 600188;

}  // namespace

void UIUpperBodyPopup::Initialization() {
  UIBasedPopup::Initialization();
  EscapeEvent = true;
  m_RootOfCharacter = FindNode("Frame/Character");
  ui::Node* body = FindNode("Frame/Character/Body");
  ui::Node* face = FindNode("Frame/Character/Body/Face");
  m_SpriteBody = body ? body->GetComponent<ui::Sprite>() : nullptr;
  m_SpriteFace = face ? face->GetComponent<ui::Sprite>() : nullptr;
  if (body && !m_SpriteBody) ReportBindFailure("no sprite on 'Frame/Character/Body'");
  if (face && !m_SpriteFace) ReportBindFailure("no sprite on 'Frame/Character/Body/Face'");
  m_RootOfAdBtn = FindNode("Frame/Ad");
  m_LabelAd = FindLabel("Frame/Ad/Label");
  BindHandler("OnBtnShowAds", [this] { OnBtnShowAds(); });
  Hide();
}

void UIUpperBodyPopup::UpdateUI(int32_t textCode, int32_t charCode) {
  if (m_LabelTitle) m_LabelTitle->SetText(TextManager::Instance().GetBundleText(textCode));
  const CharacterConstants& layout = CharacterConstants::Instance();
  // The last two digits decide: 1203 ends in 03 and gets its own entry, while 1200 or 1207 gets a
  // random one.
  int32_t n = charCode % 100;
  const UPPER_BODY_DATA* entry =
      n >= 1 && n <= 5 ? layout.GetUpperData(charCode) : layout.GetRndUpperData();
  // The title is already set at this point, so without an entry the popup still shows its text and
  // leaves the picture as it was.
  if (!entry || !m_SpriteBody || !m_SpriteFace) return;
  std::string atlas = UICharacter::AtlasName(entry->CODE);
  Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, atlas);
  m_SpriteBody->Set(atlas, std::to_string(entry->BODY));
  m_SpriteBody->MakePixelPerfect();
  m_SpriteBody->GetNode()->position = {entry->POS[0], entry->POS[1]};
  ui::Node* face = m_SpriteFace->GetNode();
  // FACE 0 stands for a picture without a separate face, so a face left from an earlier character
  // has to be hidden.
  face->SetActive(entry->FACE != 0);
  if (entry->FACE != 0) {
    m_SpriteFace->Set(atlas, UICharacter::FaceName(entry->FACE));
    m_SpriteFace->MakePixelPerfect();
    face->position = layout.GetFacePos(entry->CODE);
  }
}

void UIUpperBodyPopup::UpdateObtainItem(int32_t itemCode) {
  m_Type = kTYPE::UseItem;
  // Stored before UpdateRemainAdDelay, which may write this item's name on the ad button.
  m_nObtainItemCode = itemCode;
  if (m_RootOfAdBtn) m_RootOfAdBtn->SetActive(true);
  UpdateConfirmBtn(true, nullptr, kTEXT_BUY, true);
  UpdateCancelBtn(true, nullptr, Constants::kTEXT_CANCEL, true);
  UpdateRemainAdDelay();
}

void UIUpperBodyPopup::UpdateReviewState() {
  m_Type = kTYPE::Review;
  // Stops a countdown left from item mode, so Update leaves the ad label alone.
  m_RemainAdDelay = 0;
  if (m_RootOfAdBtn) m_RootOfAdBtn->SetActive(false);
  UpdateConfirmBtn(true, nullptr, kTEXT_REVIEW_CONFIRM, true);
  UpdateCancelBtn(true, nullptr, kTEXT_REVIEW_CANCEL, true);
}

// 125 gives "02 : 05". Minutes are not turned into hours, so 6000 gives "100 : 00", and a negative
// time shows as zero.
std::string UIUpperBodyPopup::FormatDelay(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld : %02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

// The two times are in milliseconds and the table's delay is in seconds. With a delay of 300 and
// the last ad 100000 ms ago, 200 seconds remain. With no ad recorded, the delay over, or a current
// time that is not later than the last ad, nothing remains and the button is open.
void UIUpperBodyPopup::UpdateRemainAdDelay() {
  int64_t last = DataManager::Instance().UserData().HINT_AD_DT;
  int64_t now = NetworkManager::Exists() ? NetworkManager::Instance().GetCurrentUTCTime() : 0;
  int64_t since = (now - last) / 1000;
  int64_t delay = TableManager::Instance().GetValue(Constants::kIVALUE_AD_DELAY);
  m_RemainAdDelay = last > 0 && since > 0 && since < delay ? delay - since : 0;
  m_Tick = 0;
  UpdateAdLabel();
}

void UIUpperBodyPopup::UpdateAdLabel() {
  if (!m_LabelAd) return;
  if (m_RemainAdDelay > 0) {
    m_LabelAd->SetText(FormatDelay(m_RemainAdDelay));
    return;
  }
  auto& texts = TextManager::Instance();
  m_LabelAd->SetText(Tirvex::FrameTexts::FormatFirst(texts.GetBundleText(kTEXT_AD_FORMAT),
                                                     texts.GetBundleText(m_nObtainItemCode)));
}

void UIUpperBodyPopup::Update(const platform::FrameTime& time) {
  if (m_RemainAdDelay <= 0) return;
  // Unscaled time keeps the countdown right when the game's time is slowed or paused. The loop
  // catches up after a long frame: 3.4 seconds take off 3 and leave 0.4 for the next. When it
  // reaches zero, the label goes back to the offer.
  m_Tick += time.unscaledDeltaTime;
  while (m_Tick >= 1 && m_RemainAdDelay > 0) {
    m_Tick -= 1;
    --m_RemainAdDelay;
  }
  UpdateAdLabel();
}

void UIUpperBodyPopup::Notify(int value) {
  // Works the delay out again from the stored time instead of trusting the local count.
  if (value == static_cast<int>(kNOTIFY::UpdateRemainAdDelay)) UpdateRemainAdDelay();
}

// Hiding is left to the request's callback, so the popup stays up until that runs.
void UIUpperBodyPopup::GiveAdReward() {
  int32_t item = m_nObtainItemCode;
  NetworkManager::Instance().ReqAdReward(
      static_cast<int32_t>(kAD::FreeHint), item, 1, [this] { Hide(); }, false);
}

void UIUpperBodyPopup::OnBtnShowAds() {
  // Taps during the delay end here and are not counted as button events.
  if (m_RemainAdDelay > 0) return;
  AppEventManager::Instance().AppEventButton(AppEventManager::kBUTTON::HintAd);
  // A player who has removed ads gets the reward without the question or the video.
  if (DataManager::Instance().IsRemoveAd()) {
    GiveAdReward();
    return;
  }
  UIPopup* popup = Tirvex::GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(kTEXT_AD_QUESTION);
  // The video starts only after the player agrees. Rewarded gives the item, NotLoaded shows a
  // toast, and other states do nothing. The callbacks hold a plain pointer to this popup, so it
  // must still exist when they run.
  popup->UpdateConfirmBtn(true, [this] {
    AppLovinManager::Instance().ShowRewardedVideo(
        [this](AppLovinManager::kSTATE state) {
          if (state == AppLovinManager::kSTATE::Rewarded)
            GiveAdReward();
          else if (state == AppLovinManager::kSTATE::NotLoaded)
            Tirvex::UIToast::Toast(kTEXT_AD_NOT_LOADED);
        },
        [] { NetworkManager::Instance().ReqAdViewRvCount(); });
  });
  popup->UpdateCancelBtn(true, nullptr);
  popup->Show();
}

void UIUpperBodyPopup::OnBtnConfirm() {
  if (m_Type == kTYPE::UseItem) {
    Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
    // This popup goes away first, then UIAsset is told to set its depth for the shop, and the shop
    // opens last.
    Hide();
    Tirvex::GameManager::Instance().Notify<Tirvex::UIAsset>(Tirvex::UIAsset::ApplyDepthForShop);
    Tirvex::UIAsset::OpenShop(false);
    return;
  }
  NetworkManager::Instance().ReqRegistReview([this] {
    // The review is marked as done before the address is checked, so it counts even when no page
    // can be opened.
    DataManager::Instance().UserData().IS_REVIEW = true;
    Hide();
    const std::string& url = DataManager::Instance().ServerData().PLATFORM.URL;
    // Only web addresses are opened; the device refuses anything else.
    if (platform::Device::IsOpenableAddress(url)) platform::Device::Instance().OpenAddress(url);
  });
}

void UIUpperBodyPopup::OnBtnCancel() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_02);
  UIBasedPopup::OnBtnCancel();
}

void UIUpperBodyPopup::Show() {
  // The button order depends on which buttons are shown, so the mode has to be chosen before this
  // call.
  SortButton();
  TxObject::Show();
}

void UIUpperBodyPopup::Hide() {
  // Ends the countdown with the popup. Showing it again for an item has to go through
  // UpdateObtainItem, which works the remaining delay out anew.
  m_RemainAdDelay = 0;
  TxObject::Hide();
}

// Hides directly and does not go through OnBtnCancel, so the cancel button's handling is not run.
void UIUpperBodyPopup::OnEscapeEvent() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_02);
  Hide();
}
