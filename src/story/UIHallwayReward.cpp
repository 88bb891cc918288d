/*
 * Shows received items one at a time in a popup, optionally with a rewarded advertisement for a
 * further reward. Open only pushes the popup; the caller then fills it with one of the UpdateUI
 * overloads, which store the items and the close callback and call ShowItem. OnBtnConfirm walks
 * through m_ListItem by m_nIndex, and every way out passes through Close, which runs the callback.
 */
#include "story/UIHallwayReward.h"

#include <memory>
#include <string>

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "delivery/SpriteManager.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIToast.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"
#include "server/NetworkManager.h"
#include "services/AchievementManager.h"
#include "services/AppLovinManager.h"
#include "story/StoryManager.h"

using Tirvex::GameManager;

namespace {
constexpr int kVALUE_EPISODE_AD_REWARD = 60;
constexpr const char* kPUZZLE_ATLAS = "Puzzle";
void PlaySound(kSOUND_EFFECT effect) {
  Tirvex::FrameSounds::Play(static_cast<int>(effect));
}
}  // namespace

void UIHallwayReward::RegisterTemplateClasses() {
  ui::Factory::Bind<UIHallwayReward>("UIHallwayReward");
}

// Initialization binds widgets but shows no item, so the returned popup still needs an UpdateUI
// call.
UIHallwayReward* UIHallwayReward::Open() {
  auto& gm = GameManager::Instance();
  gm.Push<UIHallwayReward>(kPREFAB);
  return gm.GetObject<UIHallwayReward>();
}

void UIHallwayReward::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  if (auto* n = FindPart("Frame/Icon")) m_SpriteIcon = n->GetComponent<ui::Sprite>();
  if (auto* n = FindPart("Frame/Name")) m_LabelName = n->GetComponent<ui::Label>();
  if (auto* n = FindPart("Frame/Description")) m_LabelDescription = n->GetComponent<ui::Label>();
  m_RootOfConfirm = FindPart("Frame/Confirm");
  if (m_RootOfConfirm) m_SpriteConfirm = m_RootOfConfirm->GetComponent<ui::Sprite>();
  m_RootOfAd = FindPart("Frame/Ad");
  if (!m_SpriteIcon || !m_LabelName || !m_LabelDescription || !m_SpriteConfirm)
    ReportBindFailure("Frame/Icon, Name, Description, Confirm widgets");
  BindHandler("OnBtnConfirm", [this] { OnBtnConfirm(); });
  BindHandler("OnBtnAd", [this] { OnBtnAd(); });
}

void UIHallwayReward::UpdateUI(const Tirvex::ITEM_DATA& item, bool isAdvertisement,
                               std::function<void()> onClose) {
  m_ListItem = {item};
  m_nIndex = 0;
  m_bAdvertisement = isAdvertisement;
  m_OnClose = std::move(onClose);
  ShowItem(item);
}

void UIHallwayReward::UpdateUI(int itemCode, int quantity, bool isAdvertisement,
                               std::function<void()> onClose) {
  UpdateUI(Tirvex::ITEM_DATA{itemCode, quantity}, isAdvertisement, std::move(onClose));
}

void UIHallwayReward::UpdateUI(const std::vector<Tirvex::ITEM_DATA>& list,
                               std::function<void()> onClose) {
  m_ListItem = list;
  m_nIndex = 0;
  // Lists do not offer the advertisement. An empty list closes the popup straight away, and the
  // callback still runs, so a caller waiting on it can continue.
  m_bAdvertisement = false;
  m_OnClose = std::move(onClose);
  if (m_ListItem.empty()) {
    Close();
    return;
  }
  ShowItem(m_ListItem.front());
}

void UIHallwayReward::ShowItem(const Tirvex::ITEM_DATA& item) {
  const int code = item.ITEM_CODE;
  // Codes 9000 to 9999 take their icon from the puzzle atlas, which has to be loaded before the
  // sprite is set from it. Other codes leave loading and sizing to SpriteManager.
  if (code >= 9000 && code <= 9999) {
    Tirvex::ResourceManager::Instance().LoadUIAtlas(kBUNDLE_NAME::Atlas, kPUZZLE_ATLAS);
    m_SpriteIcon->Set(kPUZZLE_ATLAS, Tirvex::SpriteManager::ItemIconName(code));
    float w = m_SpriteIcon->ContentSize().x, h = m_SpriteIcon->ContentSize().y;
    // The icon is fitted only when its content has a real size; with a zero width or height the
    // node keeps its old size.
    if (w > 0 && h > 0) {
      Tirvex::SpriteManager::FitSize(w, h, kICON_SIZE);
      m_SpriteIcon->GetNode()->size = {w, h};
    }
  } else {
    Tirvex::SpriteManager::Instance().UpdateItemIcon(m_SpriteIcon, code, kICON_SIZE);
  }
  const std::string name = Tirvex::FrameTexts::Get(code, true);
  // The count stands apart from the name: "[Ruby x5]".
  m_LabelName->SetText("[" + name + " x" + std::to_string(item.QTY) + "]");
  const bool described = TableManager::Instance().GetItemData(code) != nullptr;
  m_LabelDescription->GetNode()->SetActive(described);
  if (described) {
    // The description's text code is derived from the item code: item 4000 uses text 400002. Items
    // without a table row hide the label and report no achievement.
    m_LabelDescription->SetText(Tirvex::FrameTexts::Get(code * 100 + 2, true));
    AchievementManager::Instance().ReportProgress(kACHIEVEMENT::GetHallwayReward);
  }
  m_RootOfAd->SetActive(m_bAdvertisement);
  // The confirm button changes its look when it stands beside the advertisement button.
  m_SpriteConfirm->SetSpriteName(m_bAdvertisement ? "BTN_1_2" : "BTN_1_1");
  Show();
  if (auto* animator = GetNode()->GetComponent<ui::Animator>()) animator->Play("Show");
}

void UIHallwayReward::OnBtnConfirm() {
  PlaySound(kSOUND_EFFECT::GetItem);
  // Compared as index plus one so that an empty list also falls through to Close. With three
  // items, two confirms show the second and third, and the third confirm closes.
  if (m_nIndex + 1 < m_ListItem.size()) {
    ShowItem(m_ListItem[++m_nIndex]);
    return;
  }
  Close();
}

void UIHallwayReward::OnBtnAd() {
  // Blocks a second tap while an advertisement is running. The flag is cleared on every reported
  // state, so after a failed or cancelled one the button works again.
  if (m_bPendingAd) return;
  PlaySound(kSOUND_EFFECT::Touch_01);
  m_bPendingAd = true;
  AppLovinManager::Instance().ShowRewardedVideo([this](AppLovinManager::kSTATE state) {
    m_bPendingAd = false;
    if (state == AppLovinManager::kSTATE::Rewarded) {
      const int value = TableManager::Instance().GetValue(kVALUE_EPISODE_AD_REWARD);
      // A table value of 0 is replaced by 1, so the request does not ask for an empty reward.
      NetworkManager::Instance().ReqEpisodeAdReward(value == 0 ? 1 : value, [] {
        StoryManager::Instance().Notify(StoryManager::kNOTIFY::RewardAdView);
        // The popup is looked up again because the player may have closed it before the server
        // answered.
        if (auto* popup = GameManager::Instance().GetObject<UIHallwayReward>()) popup->Close();
      });
    } else if (state == AppLovinManager::kSTATE::NotLoaded) {
      Tirvex::UIToast::Toast(kTEXT_AD_NOT_LOADED);
    }
  });
}

void UIHallwayReward::OnEscapeEvent() {
  PlaySound(kSOUND_EFFECT::Touch_02);
  Close();
}

void UIHallwayReward::Close() {
  // The callback is moved out before the pop, and no member is touched after it, since the popup
  // may be gone by then. Running it last also lets it open another popup without this one in the
  // way, and clearing the member keeps it from running twice.
  auto onClose = std::move(m_OnClose);
  m_OnClose = nullptr;
  GameManager::Instance().Pop<UIHallwayReward>();
  if (onClose) onClose();
}
