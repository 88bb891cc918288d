/*
 * Steps through the tutorial pages and hands over to the first tutorial chat at the end.
 * Initialization loads the pages and shows the first; both touch handlers lead to Next, which
 * shows another page or pops the screen. m_bClosing carries the fact that the last page was passed
 * from Next to DisposeObject.
 */
#include "dm/UIDMTutorial.h"

#include "content/Enums.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "content/UtilManager.h"
#include "dm/DMManager.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Texture.h"
#include "server/NetworkManager.h"

void UIDMTutorial::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = false;
  m_RootOfEvent = FindPart("Event");
  m_RootOfArrow = FindPart("Arrow");
  auto widget = [this]<typename T>(const char* path, T*& out) {
    ui::Node* node = FindPart(path);
    out = node ? node->GetComponent<T>() : nullptr;
    if (node && !out) ReportBindFailure(std::string(path) + " (widget)");
  };
  widget("Text", m_LabelText);
  widget("Picture", m_TexturePicture);
  BindHandler("OnTouchScreen", [this] { OnTouchScreen(); });
  BindHandler("OnTouchEvent", [this] { OnTouchEvent(); });
  // ShowPage uses the nodes without null checks, so no page is loaded or shown after a failed
  // bind.
  if (BindFailed()) return;
  m_ListOfPage = Tirvex::UtilManager::Instance().ParseToBundleJson<DMTutorialData>(
      kBUNDLE_NAME::Scripts, kTABLE);
  NetworkManager::Instance().ReqFinishedDMTutorial();
  ShowPage(0);
}

void UIDMTutorial::ShowPage(int page) {
  m_Page = page;
  // An empty table shows nothing, and the next step through Next closes the screen.
  if (page >= PageCount()) return;
  const DMTutorialData& data = m_ListOfPage[size_t(page)];
  m_RootOfEvent->SetActive(data.EVENT);
  m_LabelText->GetNode()->SetActive(data.SCRIPT != 0);
  if (data.SCRIPT != 0) m_LabelText->SetText(Tirvex::FrameTexts::Get(data.SCRIPT, true));
  m_TexturePicture->GetNode()->SetActive(!data.ILLUST.empty());
  if (!data.ILLUST.empty())
    m_TexturePicture->SetImage(
        Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
            kBUNDLE_NAME::Textures, "Textures/DM/" + data.ILLUST + ".png"));
  m_RootOfArrow->SetActive(data.ARROW.TYPE != ArrowData::kDIRECTION::None);
  m_RootOfArrow->position = {float(data.ARROW.POS_X), float(data.ARROW.POS_Y)};
  // Left turns the arrow by 90 degrees and every other direction by -90; for None the arrow is
  // already hidden.
  m_RootOfArrow->rotation = data.ARROW.TYPE == ArrowData::kDIRECTION::Left ? 90.f : -90.f;
}

void UIDMTutorial::OnTouchScreen() {
  // While the event button is showing, a tap elsewhere must not skip it.
  if (m_RootOfEvent->ActiveSelf()) return;
  Next();
}

void UIDMTutorial::OnTouchEvent() {
  Next();
}

void UIDMTutorial::Next() {
  // With three pages, m_Page goes 0, 1, 2, and the next call closes.
  if (m_Page + 1 < PageCount()) {
    ShowPage(m_Page + 1);
    return;
  }
  // Further taps after the last page must not pop a second time.
  if (m_bClosing) return;
  m_bClosing = true;
  Tirvex::GameManager::Instance().Pop<UIDMTutorial>();
}

void UIDMTutorial::DisposeObject() {
  // Read before the base class tears the screen down, so the decision below does not rely on
  // members after that.
  const bool finished = m_bClosing;
  TxLayer::DisposeObject();
  // Closed after its last page (not torn down by a restart): the tutorial chat follows.
  if (!finished) return;
  const auto chats =
      TableManager::Instance().GetTypeDMStorySeqList(DMStorySeqData::kTYPE::Tutorial);
  if (!chats.empty()) DMManager::Instance().StartDM(chats.front());
}
