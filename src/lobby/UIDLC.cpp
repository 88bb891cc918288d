/*
 * Builds a row of pooled tabs from the chapter table and shows details for the one in m_Selected.
 * Open prepares the tab pool and pushes the screen, Initialization fills m_ListTab, and a tab's
 * callback leads through OnTouchTab to Select, which redraws the details and calls UpdateButtons.
 * Buying, playing and viewing the illustration read the selected tab's record. The tabs come from
 * the pool, so DisposeObject hands them back and drops the pointers.
 */
#include "lobby/UIDLC.h"

#include <charconv>

#include "content/TableManager.h"
#include "delivery/SpriteManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UIDLCTab.h"
#include "lobby/UIDiaryIllust.h"
#include "localization/LocalizationSettings.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "store/IAPManager.h"
#include "story/StoryManager.h"

using Tirvex::GameManager;

namespace {
constexpr int kTAB_POOL = 2;

// Reads the PID as a whole decimal number, with 0 for anything else: "1203" gives 1203, while
// "12a", an empty text or a number too large for int32_t gives 0.
int32_t ItemOf(const DLCTableData& data) {
  int32_t item = 0;
  auto [end, ec] = std::from_chars(data.PID.data(), data.PID.data() + data.PID.size(), item);
  return ec == std::errc() && end == data.PID.data() + data.PID.size() ? item : 0;
}
}  // namespace

void UIDLC::Open() {
  auto& gm = GameManager::Instance();
  auto& pools = Tirvex::PoolManager::Instance();
  // Initialization takes its tabs from this pool, so the pool must exist before the push.
  if (!pools.HasType<UIDLCTab>()) pools.Create<UIDLCTab>(UIDLCTab::kPREFAB, kTAB_POOL);
  if (gm.HasKey<UIDLC>()) gm.Pop<UIDLC>();
  gm.Push<UIDLC>(kPREFAB);
}

bool UIDLC::IsOpenDLC(int64_t openDT) {
  if (DataManager::Instance().IsReviewVersion()) return true;
  // Strictly earlier: while the clock still equals openDT, the chapter is closed.
  return openDT < NetworkManager::Instance().GetCurrentUTCTime();
}

bool UIDLC::IsOwned(const DLCTableData& data) {
  const int32_t item = ItemOf(data);
  // 0 marks a PID that is no item number and must not reach HasItem.
  return item != 0 && DataManager::Instance().HasItem(item, 1);
}

void UIDLC::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  auto label = [this](const char* path) { return Tirvex::FindWidget<ui::Label>(*this, path); };
  auto texture = [this](const char* path) { return Tirvex::FindWidget<ui::Texture>(*this, path); };
  m_RootOfTabs = FindPart("Tabs");
  m_LabelTitle = label("Frame/Title");
  m_LabelSynopsis = label("Frame/Synopsis");
  m_TextureThumbnail = texture("Frame/Thumbnail");
  m_TextureIllust = texture("Frame/Illust");
  m_RootOfPayment = FindPart("Frame/Payment");
  m_LabelPrice = label("Frame/Payment/Price");
  if (ui::Node* play = FindPart("Frame/Play")) m_SpritePlay = play->GetComponent<ui::Sprite>();
  if (!m_RootOfTabs || !m_LabelTitle || !m_LabelSynopsis || !m_TextureThumbnail ||
      !m_TextureIllust || !m_RootOfPayment || !m_LabelPrice || !m_SpritePlay) {
    ReportBindFailure("the chapter screen misses a node of its template");
    return;
  }
  BindHandler("OnTouchPayment", [this] { OnTouchPayment(); });
  BindHandler("OnTouchPlay", [this] { OnTouchPlay(); });
  BindHandler("OnTouchIllust", [this] { OnTouchIllust(); });
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
  const auto& chapters = TableManager::Instance().ListOfDLCData();
  auto& pools = Tirvex::PoolManager::Instance();
  // Centres the row on x 0: three chapters start at -170 * 2 / 2 = -170, so the tabs stand at
  // -170, 0 and 170.
  const float left = -kTAB_WIDTH * float(chapters.size() - 1) / 2;
  for (const DLCTableData& data : chapters) {
    UIDLCTab* tab = pools.Pop<UIDLCTab>(m_RootOfTabs);
    if (!tab) break;
    tab->GetNode()->SetActive(true);
    // The tab is not in m_ListTab yet, so the list's size is its own index.
    tab->GetNode()->position = {left + kTAB_WIDTH * float(m_ListTab.size()), 0};
    tab->UpdateUI(data);
    tab->m_TouchCallback = [this](UIDLCTab* touched) { OnTouchTab(touched); };
    m_ListTab.push_back(tab);
  }
  if (!m_ListTab.empty()) Select(m_ListTab.front());
}

void UIDLC::DisposeObject() {
  // The pool may be gone already, for example at shutdown; the tabs are then only forgotten.
  if (!m_ListTab.empty() && Tirvex::PoolManager::Exists())
    Tirvex::PoolManager::Instance().Push(m_ListTab);
  m_ListTab.clear();
  m_Selected = nullptr;
  TxLayer::DisposeObject();
}

void UIDLC::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  GameManager::Instance().Pop<UIDLC>();
}

void UIDLC::Notify(int value) {
  // A purchase changes the buttons alone, so the selected chapter stays as it is.
  if (static_cast<kNOTIFY>(value) == kNOTIFY::PaymentComplete) UpdateButtons();
}

void UIDLC::OnTouchTab(UIDLCTab* tab) {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  if (!IsOpenDLC(tab->m_Data.OPEN_DT)) {
    Tirvex::UIToast::Toast(TextManager::Instance().GetBundleText(kTEXT_NOT_OPEN));
    return;
  }
  Select(tab);
}

void UIDLC::Select(UIDLCTab* tab) {
  // Off before on, so that selecting the current tab again leaves it selected.
  if (m_Selected) m_Selected->SetSelected(false);
  m_Selected = tab;
  tab->SetSelected(true);
  const DLCTableData& data = tab->m_Data;
  const TextManager& texts = TextManager::Instance();
  m_LabelTitle->SetText(texts.GetBundleText(data.STRING_TITLE));
  m_LabelSynopsis->SetText(texts.GetBundleText(data.STRING_SYNOPSIS));
  auto& sprites = Tirvex::SpriteManager::Instance();
  sprites.UpdateDLCThumbnail(m_TextureThumbnail, data.STRING_TITLE);
  // The title's text code also serves as the chapter's key for its pictures and its cleared
  // record.
  sprites.UpdateDLCIllustThumbnail(m_TextureIllust, data.STRING_TITLE,
                                   DataManager::Instance().HasClearDLC(data.STRING_TITLE));
  UpdateButtons();
}

void UIDLC::UpdateButtons() {
  if (!m_Selected || BindFailed()) return;
  const DLCTableData& data = m_Selected->m_Data;
  // A store purchase hides the payment button even before the item arrives; play waits for the
  // item itself, so for a while neither may be usable.
  const bool bought = IAPManager::Instance().GetPurchasedCount(data.PID) > 0 || IsOwned(data);
  m_RootOfPayment->SetActive(!bought);
  m_LabelPrice->SetText(IAPManager::Instance().GetProductPriceString(data.PID));
  Tirvex::SpriteManager::Instance().UpdateButton(m_SpritePlay, IsOwned(data));
}

void UIDLC::OnTouchPayment() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  if (!m_Selected) return;
  const DLCTableData data = m_Selected->m_Data;
  const Language language = LocalizationSettings::Instance().GetCurrentLanguage();
  if (StoryManager::IsChapterLanguage(data.LANGUAGE, language)) {
    IAPManager::Instance().ReqPurchase(data.PID);
    return;
  }
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(kTEXT_LANGUAGE_WARNING);
  // The popup answers later, so the PID is captured by value and does not depend on the tab.
  popup->UpdateConfirmBtn(
      true, [pid = data.PID] { IAPManager::Instance().ReqPurchase(pid); }, kTEXT_BUY_ANYWAY, true);
  popup->UpdateCancelBtn(true, nullptr);
  popup->Show();
}

void UIDLC::OnTouchPlay() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  if (!m_Selected || !IsOwned(m_Selected->m_Data)) return;
  // Copied before the Pop, because closing the screen returns the tabs and clears m_Selected,
  // while StartDLC still needs the record.
  const DLCTableData data = m_Selected->m_Data;
  StoryManager& story = StoryManager::Instance();
  story.PrepareType(kEPISODE_TYPE::DLC);
  GameManager::Instance().Pop<UIDLC>();
  story.StartDLC(data);
}

void UIDLC::OnTouchIllust() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  if (!m_Selected || !IsOwned(m_Selected->m_Data) ||
      !DataManager::Instance().HasClearDLC(m_Selected->m_Data.STRING_TITLE))
    return;
  UIDiaryIllust::OpenChapter(m_Selected->m_Data.STRING_TITLE);
}
