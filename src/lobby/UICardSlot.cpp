/*
 * Shows one card of the list and handles the tap on it. UpdateUI sets what depends on the card
 * code alone, picture and title, and leaves level and mark to Refresh, which the list can call
 * again cheaply when a record changes.
 */
#include "lobby/UICardSlot.h"

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "lobby/UICardInfo.h"
#include "lobby/UICardList.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "story/SoundManager.h"

void UICardSlot::Initialization() {
  // A pooled slot passes here on each UpdateUI; the guard keeps the tap handler from being bound
  // again.
  if (m_bBound) return;
  m_bBound = true;
  m_TexturePicture = Tirvex::FindWidget<ui::Texture>(*this, "Button/Picture");
  m_LabelTitle = Tirvex::FindWidget<ui::Label>(*this, "Button/Title");
  m_LabelLevel = Tirvex::FindWidget<ui::Label>(*this, "Button/Level");
  m_RootOfNew = FindPart("Button/New");
  BindHandler("OnTouchSlot", [this] { OnTouchSlot(); });
}

void UICardSlot::UpdateUI(int32_t cardCode) {
  Initialization();
  m_CardCode = cardCode;
  // The list's filter may have switched this node off, so a reused slot is switched on again.
  GetNode()->SetActive(true);
  if (m_TexturePicture)
    m_TexturePicture->SetImage(
        Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
            kBUNDLE_NAME::Textures,
            Tirvex::FrameTexts::FormatFirst(kCARD_IMAGE_PATH, std::to_string(cardCode))));
  if (m_LabelTitle) m_LabelTitle->SetText(TextManager::Instance().GetBundleText(cardCode));
  Refresh();
}

void UICardSlot::Refresh() {
  const UserCardInfoData* card = DataManager::Instance().GetUserCardData(m_CardCode);
  // A card without a record shows level 0 and no mark.
  if (m_LabelLevel) m_LabelLevel->SetText("Lv. " + std::to_string(card ? card->LEVEL : 0));
  if (m_RootOfNew) m_RootOfNew->SetActive(card && !card->IS_CHECK);
}

bool UICardSlot::IsNew() const {
  return m_RootOfNew && m_RootOfNew->ActiveSelf();
}

void UICardSlot::OnTouchSlot() {
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
  const UserCardInfoData* card = DataManager::Instance().GetUserCardData(m_CardCode);
  // Once the record says the card was seen, later taps send no request.
  if (card && !card->IS_CHECK) {
    // The list (not this pooled slot, which may serve another card by then) shows the mark.
    NetworkManager::Instance().ReqCardCheck(m_CardCode, [] {
      Tirvex::GameManager::Instance().Notify<UICardList>(UICardList::kNOTIFY::UpdateCard);
    });
  }
  // Opens at once without waiting for the request, using the code the slot holds at the tap.
  UICardInfo::Open(m_CardCode);
}
