/*
 * Fills one reusable popup with a costume and turns its single button into wear, take off or buy.
 * Open pushes the layer if needed, UpdateUI stores the record in m_Data and draws it, and
 * OnBtnConfirm acts on that stored record. Ownership and the worn costume are read from
 * DataManager both when drawing and when confirming, so the tap follows the state at that moment.
 * The server callbacks refresh the lobby character and the wardrobe, not the popup, which hides
 * without waiting for them.
 */
#include "lobby/UICostumePopup.h"

#include "delivery/SpriteManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/UIToast.h"
#include "lobby/UILobbyCharacter.h"
#include "lobby/UIWardrobe.h"
#include "localization/CharacterConstants.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "server/RubyShortagePrompt.h"
#include "services/AchievementManager.h"

using Tirvex::GameManager;

namespace {
std::string BundleText(int32_t code) {
  return TextManager::Instance().GetBundleText(code);
}
}  // namespace

void UICostumePopup::Open(const CostumeTableData& data) {
  auto& gm = GameManager::Instance();
  // Initialization leaves the layer hidden, so it is filled first and shown last; later calls
  // reuse the same layer.
  if (!gm.HasKey<UICostumePopup>()) gm.Push<UICostumePopup>(kPREFAB);
  if (auto* popup = gm.GetObject<UICostumePopup>()) {
    popup->UpdateUI(data);
    popup->Show();
  }
}

void UICostumePopup::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  auto label = [this](const char* path) { return Tirvex::FindWidget<ui::Label>(*this, path); };
  auto sprite = [this](const char* path) { return Tirvex::FindWidget<ui::Sprite>(*this, path); };
  m_LabelName = label("Frame/Name");
  m_LabelDesc = label("Frame/Desc");
  m_SpriteIcon = sprite("Frame/Icon");
  m_RootOfPrice = FindPart("Frame/Price");
  m_SpritePriceIcon = sprite("Frame/Price/Icon");
  m_LabelPrice = label("Frame/Price/Qty");
  m_LabelButton = label("Frame/Button/Label");
  // UpdateUI writes to these with no check but BindFailed, so one missing node fails the whole
  // bind before a handler is set.
  if (!m_LabelName || !m_LabelDesc || !m_SpriteIcon || !m_RootOfPrice || !m_SpritePriceIcon ||
      !m_LabelPrice || !m_LabelButton) {
    ReportBindFailure("the costume popup misses a node of its template");
    return;
  }
  BindHandler("OnBtnConfirm", [this] { OnBtnConfirm(); });
  BindHandler("OnBtnClose", [this] { OnEscapeEvent(); });
  Hide();
}

void UICostumePopup::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  Hide();
}

void UICostumePopup::UpdateUI(const CostumeTableData& data) {
  if (BindFailed()) return;
  m_Data = data;
  const DataManager& record = DataManager::Instance();
  m_LabelName->SetText(BundleText(data.ITEM_CODE));
  m_LabelDesc->SetText(CharacterConstants::Instance().GetItemDesc(data.ITEM_CODE));
  auto& sprites = Tirvex::SpriteManager::Instance();
  sprites.UpdateItemIcon(m_SpriteIcon, data.ITEM_CODE, kICON_SIZE);
  const bool owned = record.HasItem(data.ITEM_CODE, 1);
  m_RootOfPrice->SetActive(!owned);
  if (owned) {
    m_LabelButton->SetText(
        BundleText(record.EquipClothesCode() == data.ITEM_CODE ? kTEXT_TAKE_OFF : kTEXT_WEAR));
  } else {
    sprites.UpdateItemIcon(m_SpritePriceIcon, data.PAY.ITEM_CODE, 40);
    m_LabelPrice->SetText(std::to_string(data.PAY.QTY));
    m_LabelButton->SetText(BundleText(kTEXT_BUY));
  }
}

void UICostumePopup::OnBtnConfirm() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  DataManager& record = DataManager::Instance();
  const CostumeTableData data = m_Data;
  // Captures nothing, so it can run after the popup has been hidden or removed.
  auto refresh = [] {
    auto& gm = GameManager::Instance();
    gm.Notify<UILobbyCharacter>(UILobbyCharacter::kNOTIFY::UpdateClothes);
    gm.Notify<UIWardrobe>(UIWardrobe::kNOTIFY::UpdateSlot);
  };
  if (record.HasItem(data.ITEM_CODE, 1)) {
    // Code 0 takes the clothes off: with 7001 worn, confirming 7001 sends 0 and confirming 7002
    // sends 7002.
    NetworkManager::Instance().ReqEquipClothes(
        record.EquipClothesCode() == data.ITEM_CODE ? 0 : data.ITEM_CODE, refresh);
    Hide();
    return;
  }
  // The price is in the currency the costume names: a ruby shortage offers the ruby shop, which
  // would open under this popup, so it steps aside.
  if (data.PAY.ITEM_CODE == kRUBY) {
    if (!RubyShortagePrompt::HasRuby(data.PAY.QTY, true)) {
      Hide();
      return;
    }
  } else if (!record.HasItem(data.PAY.ITEM_CODE, data.PAY.QTY)) {
    std::string text = BundleText(kTEXT_NOT_ENOUGH);
    // Puts the currency's name in place of the three characters {0}; a text without them is shown
    // as it is.
    if (auto at = text.find("{0}"); at != std::string::npos)
      text.replace(at, 3, BundleText(data.PAY.ITEM_CODE));
    Tirvex::UIToast::Toast(text);
    return;
  }
  // The achievement is reported from the callback, not at the tap, so a request that never calls
  // back counts nothing.
  NetworkManager::Instance().ReqBuyCostume(data, [refresh] {
    AchievementManager::Instance().ReportProgress(kACHIEVEMENT::BuyClothes);
    refresh();
  });
  Hide();
}
