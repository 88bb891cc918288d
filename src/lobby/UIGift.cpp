/*
 * Fills a pooled gift cell and carries a gift through from touch to aftermath. A touch is first
 * checked against the refusal rules; an accepted one goes to the server, and its reply records the
 * gift and opens the affection effect. When that effect calls back, a story starts or the popup's
 * talk is refreshed, and the cell then updates its count or leaves the list.
 */
#include "lobby/UIGift.h"

#include <string>

#include "delivery/SpriteManager.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIToast.h"
#include "lobby/UIGiftList.h"
#include "lobby/UILobby.h"
#include "lobby/UIMemoryPopup.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "story/StoryManager.h"
#include "story/UIPreferenceDegreeEffect.h"

using Tirvex::GameManager;

// A target of 0 suits everyone. A gift already given is reported as such even if its target
// differs, because that test comes first.
UIGift::kREFUSAL UIGift::Refusal(int32_t charCode, const ItemTableData& gift) {
  if (DataManager::Instance().HasSendGift(charCode, gift.ITEM_CODE)) return kREFUSAL::AlreadyGiven;
  if (gift.GIFT_ITEM.TARGET != 0 && gift.GIFT_ITEM.TARGET != charCode) return kREFUSAL::OtherTarget;
  return kREFUSAL::None;
}

void UIGift::Initialization() {
  if (m_bBound) return;
  m_bBound = true;
  if (ui::Node* icon = FindPart("Icon")) m_SpriteIcon = icon->GetComponent<ui::Sprite>();
  if (ui::Node* count = FindPart("Count")) m_LabelCount = count->GetComponent<ui::Label>();
  m_RootOfBlock = FindPart("Block");
  BindHandler("OnBtnGift", [this] { OnBtnGift(); });
}

void UIGift::UpdateUI(const ItemTableData& data, int32_t charCode) {
  // Pooled cells are filled again and again; binding happens only on the first fill.
  Initialization();
  m_Data = data;
  m_CharCode = charCode;
  Tirvex::SpriteManager::Instance().UpdateItemIcon(m_SpriteIcon, data.ITEM_CODE, kICON_SIZE);
  if (m_RootOfBlock)
    m_RootOfBlock->SetActive(data.GIFT_ITEM.TARGET != 0 && data.GIFT_ITEM.TARGET != charCode);
  UpdateCount();
}

void UIGift::UpdateCount() {
  if (m_LabelCount)
    m_LabelCount->SetText("x" +
                          std::to_string(DataManager::Instance().GetItemCount(m_Data.ITEM_CODE)));
}

void UIGift::OnBtnGift() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  auto& texts = TextManager::Instance();
  switch (Refusal(m_CharCode, m_Data)) {
    case kREFUSAL::AlreadyGiven:
      Tirvex::UIToast::Toast(kTEXT_ALREADY_GIVEN);
      return;
    case kREFUSAL::OtherTarget:
      // The last digit of the target is the id of the name text: target 103 gives text 3.
      Tirvex::UIToast::Toast(
          Tirvex::FrameTexts::FormatFirst(texts.GetBundleText(kTEXT_OTHER_TARGET),
                                          texts.GetBundleText(m_Data.GIFT_ITEM.TARGET % 10)));
      return;
    case kREFUSAL::None:
      break;
  }
  // Copied so that the reply records and shows the gift that was touched, even if the cell's
  // fields have changed since.
  const int32_t charCode = m_CharCode;
  const ItemTableData data = m_Data;
  NetworkManager::Instance().ReqSendGift(charCode, data, [this, charCode, data] {
    DataManager::Instance().m_GameData.GIFTS[charCode].push_back(data.ITEM_CODE);
    UIPreferenceDegreeEffect::Open(charCode, data.GIFT_ITEM.QTY, [this] { AfterGift(); });
  });
}

void UIGift::AfterGift() {
  auto& gm = GameManager::Instance();
  // A story index of 0 means the gift has no story. Otherwise everything about the episode is set
  // before it is started.
  if (m_Data.GIFT_ITEM.STORY_INDEX != 0) {
    gm.Hide<UIMemoryPopup>();
    auto& story = StoryManager::Instance();
    story.PrepareEpisode(m_Data.GIFT_ITEM.STORY_INDEX);
    story.PrepareType(kEPISODE_TYPE::Gift);
    story.SetSpinOffCharCode(m_CharCode);
    story.SetReplay(false);
    story.StartEpisode();
  } else {
    gm.Notify<UIMemoryPopup>(UIMemoryPopup::kNOTIFY::RefreshGiftTalk);
  }
  // With one left the label becomes "x1"; with none left the cell goes. Once removed it may be
  // reused, so the code after this uses no members.
  if (DataManager::Instance().GetItemCount(m_Data.ITEM_CODE) > 0) {
    UpdateCount();
  } else if (auto* list = gm.GetObject<UIGiftList>()) {
    list->RemoveCell(this);  // this cell goes back to its pool here
  }
  gm.Notify<UILobby>(UILobby::kNOTIFY::RefreshPreferenceDegree);
}
