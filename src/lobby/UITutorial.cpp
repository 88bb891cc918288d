/*
 * Walks the player through a list of pages read from a bundle: ShowStep lays out one page, and an
 * advance, from the Next button, Notify or a touch seen by Update, goes through OnBtnNext to the
 * page after it. A page can point at a real control, which Lift raises above the tutorial until
 * PutBack restores it. Running past the last page closes the tutorial, saves that it was done and
 * notifies the lobby.
 */
#include "lobby/UITutorial.h"

#include "content/UtilManager.h"
#include "frame/Engine.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/LocalDataKeys.h"
#include "frame/PreferenceManager.h"
#include "lobby/UILobby.h"
#include "localization/TextManager.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Scene.h"

using Tirvex::GameManager;

namespace {
bool IsUnder(const ui::Node* node, const ui::Node* root) {
  for (; node; node = node->Parent())
    if (node == root) return true;
  return false;
}
}  // namespace

void UITutorial::Open() {
  auto& gm = GameManager::Instance();
  if (!gm.HasKey<UITutorial>()) gm.Push<UITutorial>(kPREFAB);
  auto* tutorial = gm.GetObject<UITutorial>();
  if (!tutorial) return;
  tutorial->Show();
  tutorial->ShowStep(0);
}

float UITutorial::ArrowRotation(int direction) {
  if (direction == 2) return -180;
  if (direction == 4) return -90;
  return 0;
}

void UITutorial::Initialization() {
  TxLayer::Initialization();
  TopCheckable = true;
  EscapeEvent = false;
  m_RootOfBox = FindPart("Box");
  if (ui::Node* text = FindPart("Box/Text")) m_LabelText = text->GetComponent<ui::Label>();
  if (!m_LabelText) ReportBindFailure("Box/Text (label)");
  m_RootOfArrow = FindPart("Arrow");
  m_RootOfNext = FindPart("Next");
  BindHandler("OnBtnNext", [this] { OnBtnNext(); });
  m_ListOfData = Tirvex::UtilManager::Instance().ParseToBundleData<TUTORIAL_DATA>(
      kBUNDLE_NAME::Scripts, kFILE, ".json");
}

void UITutorial::Notify(int value) {
  if (static_cast<kNOTIFY>(value) == kNOTIFY::MoveToNext) OnBtnNext();
}

void UITutorial::ShowStep(size_t step) {
  // Comes first so that the control of the previous page is back in place before another is
  // lifted, and also when the list has ended. An empty list closes at step 0.
  PutBack();
  if (step >= m_ListOfData.size()) {
    Close();
    return;
  }
  m_nStep = step;
  const TUTORIAL_DATA& data = m_ListOfData[step];
  if (m_LabelText) {
    m_LabelText->SetText(TextManager::Instance().GetBundleText(data.SCRIPT));
    if (m_RootOfBox) {
      // Measured after SetText, so the box follows the current text. Content of 300 by 80 with a
      // padding of 20 by 10 would give a box of 340 by 100.
      platform::Vec2 size = m_LabelText->ContentSize();
      m_RootOfBox->size = {size.x + 2 * kPADDING.x, size.y + 2 * kPADDING.y};
    }
  }
  if (m_RootOfArrow) {
    m_RootOfArrow->SetActive(data.DIRECTION != 0);
    m_RootOfArrow->position = {data.POS_X, data.POS_Y};
    m_RootOfArrow->rotation = ArrowRotation(data.DIRECTION);
  }
  const bool target = data.TARGET_POS_X != 0 || data.TARGET_POS_Y != 0;
  if (target) Lift({data.TARGET_POS_X, data.TARGET_POS_Y});
  // Next also shows when a target position had no control under it, so the page can still be
  // turned.
  if (m_RootOfNext) m_RootOfNext->SetActive(!m_LiftedNode);
}

void UITutorial::Lift(platform::Vec2 uiPosition) {
  // The topmost control under the position that is not part of the tutorial.
  for (ui::Collider* hit : Tirvex::Host().Scene().HitTestAll(uiPosition)) {
    ui::Node* node = hit->GetNode();
    if (IsUnder(node, GetNode())) continue;
    m_LiftedNode = node;
    break;
  }
  if (!m_LiftedNode) return;
  m_LiftedPanel = m_LiftedNode->GetComponent<ui::Panel>();
  if (!m_LiftedPanel) {
    auto* inherited = m_LiftedNode->GetComponentInParent<ui::Panel>();
    m_LiftedPanel = m_LiftedNode->AddComponent<ui::Panel>();
    m_LiftedPanel->depth = inherited ? inherited->depth : 0;
  }
  // Saved before raising: with an old depth of 3 and a tutorial Depth of 50, the control goes to
  // 51 and PutBack returns it to 3. A panel added above stays on the node.
  m_nLiftedDepth = m_LiftedPanel->depth;
  m_LiftedPanel->depth = Depth + 1;
  m_LiftedButton = m_LiftedNode->GetComponent<ui::Button>();
  if (m_LiftedButton) m_LiftedButton->interactable = false;
}

void UITutorial::PutBack() {
  if (m_LiftedPanel) m_LiftedPanel->depth = m_nLiftedDepth;
  if (m_LiftedButton) m_LiftedButton->interactable = true;
  m_LiftedNode = nullptr;
  m_LiftedPanel = nullptr;
  m_LiftedButton = nullptr;
}

void UITutorial::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  if (!IsActive() || !m_LiftedNode) return;
  // A touch on the lifted control turns the page.
  auto& host = Tirvex::Host();
  for (const auto& e : host.GetInput().PointerEvents()) {
    if (e.phase != platform::PointerPhase::Ended) continue;
    ui::Collider* hit = host.Scene().HitTest(host.Scene().PixelToUi(e.position));
    if (hit && hit->GetNode() == m_LiftedNode) {
      OnBtnNext();
      // OnBtnNext may have lifted another control by now, so the loop ends here and a second
      // release in the same frame cannot turn another page.
      return;
    }
  }
}

void UITutorial::OnBtnNext() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  ShowStep(m_nStep + 1);
}

void UITutorial::Close() {
  PutBack();
  Hide();
  Tirvex::PreferenceManager::Instance().SaveInt(kLOCAL_DATA::Tutorial, 1);
  GameManager::Instance().Notify<UILobby>(UILobby::kNOTIFY::AttendanceCheck);
}
