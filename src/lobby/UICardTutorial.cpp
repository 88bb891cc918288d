/*
 * Walks the player through the table's pages by an index, m_Page. ShowPage draws one record, and
 * whether it switched the event button on then decides which tap counts. Both taps lead to Next,
 * which shows the following page or pops the layer; a page with a reward gets there only from the
 * request's callback.
 */
#include "lobby/UICardTutorial.h"

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "content/UtilManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIToast.h"
#include "lobby/UICardList.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Texture.h"
#include "server/NetworkManager.h"

using Tirvex::GameManager;

void UICardTutorial::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = false;
  m_RootOfEvent = FindPart("Event");
  m_RootOfArrow = FindPart("Arrow");
  m_LabelText = Tirvex::FindWidget<ui::Label>(*this, "Text");
  m_TexturePicture = Tirvex::FindWidget<ui::Texture>(*this, "Picture");
  BindHandler("OnTouchScreen", [this] { OnTouchScreen(); });
  BindHandler("OnTouchEvent", [this] { OnTouchEvent(); });
  // ShowPage uses the bound nodes without null checks, so a failed bind must stop here.
  if (BindFailed()) return;
  m_ListOfPage = Tirvex::UtilManager::Instance().ParseToBundleJson<CardTutorialData>(
      kBUNDLE_NAME::Scripts, kTABLE);
  ShowPage(0);
}

void UICardTutorial::ShowPage(int page) {
  m_Page = page;
  if (page >= PageCount()) return;
  const CardTutorialData& data = m_ListOfPage[size_t(page)];
  m_RootOfEvent->SetActive(data.EVENT);
  // A SCRIPT of 0 means no text: the label is hidden, so the previous page's words do not stay up.
  m_LabelText->GetNode()->SetActive(data.SCRIPT != 0);
  if (data.SCRIPT != 0) m_LabelText->SetText(Tirvex::FrameTexts::Get(data.SCRIPT, true));
  m_TexturePicture->GetNode()->SetActive(!data.ILLUST.empty());
  if (!data.ILLUST.empty())
    m_TexturePicture->SetImage(
        Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
            kBUNDLE_NAME::Textures, "Textures/DM/" + data.ILLUST + ".png"));
  m_RootOfArrow->SetActive(data.ARROW.TYPE != ArrowData::kDIRECTION::None);
  m_RootOfArrow->position = {float(data.ARROW.POS_X), float(data.ARROW.POS_Y)};
  // For None the angle does not matter, as the arrow is hidden.
  m_RootOfArrow->rotation = data.ARROW.TYPE == ArrowData::kDIRECTION::Left ? 90.f : -90.f;
}

bool UICardTutorial::HasEventButton() const {
  return m_RootOfEvent && m_RootOfEvent->ActiveSelf();
}

void UICardTutorial::OnTouchScreen() {
  if (HasEventButton()) return;
  Next();
}

void UICardTutorial::OnTouchEvent() {
  if (m_Page >= PageCount()) return;
  const auto& reward = m_ListOfPage[size_t(m_Page)].REWARD;
  if (reward.empty()) {
    Next();
    return;
  }
  // The busy indicator holds taps while the grant is on its way; the server grants it once.
  NetworkManager::Instance().ReqCompleteCardTutorial(reward, [] {
    GameManager::Instance().Notify<UICardList>(UICardList::kNOTIFY::RefreshCard);
    Tirvex::UIToast::Toast(kTEXT_REWARD);
    // Looked up afresh instead of captured, since the layer may be gone by the time the answer
    // arrives.
    if (auto* tutorial = GameManager::Instance().GetObject<UICardTutorial>()) {
      tutorial->Next();
    }
  });
}

void UICardTutorial::Next() {
  // With 3 pages, page 1 leads to 2, while page 2 gives 3 < 3 and falls through to closing.
  if (m_Page + 1 < PageCount()) {
    ShowPage(m_Page + 1);
    return;
  }
  // Further taps may still come in after the last page; the flag lets Pop run once.
  if (m_bClosing) return;
  m_bClosing = true;
  GameManager::Instance().Pop<UICardTutorial>();
}
