/*
 * Shows pooled messages and stacks those that overlap. Show binds a toast on first use, fits its
 * body to the text, claims a row and plays the animation, whose end event leads to DisposeObject
 * and back to the pool. The depth and count are shared by all toasts, and m_bShowing makes each
 * one claim and release its place once per showing.
 */
#include "frame/UIToast.h"

#include <algorithm>

#include "frame/Engine.h"
#include "frame/FrameTexts.h"
#include "frame/PoolManager.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Scene.h"

namespace Tirvex {

namespace {
// Room around the text inside the toast's background.
constexpr float kPadX = 36;
constexpr float kPadY = 22;
constexpr float kMinHeight = 84;
}  // namespace

void UIToast::Toast(const std::string& text) {
  if (auto* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(text);
}

void UIToast::Toast(int textCode) {
  if (auto* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(textCode);
}

UIToast::~UIToast() {
  // A toast destroyed while up (its pool cleared at a restart) still gives its place back.
  Release();
}

void UIToast::Bind() {
  // A pooled toast is shown many times; this keeps the handler registration to the first.
  if (m_bBound || !GetNode()) return;
  m_bBound = true;
  TxLayer::Initialization();
  m_Body = GetNode()->Find("Body");
  if (ui::Node* text = GetNode()->Find("Body/Text")) m_LabelText = text->GetComponent<ui::Label>();
  if (!m_Body || !m_LabelText) ReportBindFailure("no Body/Text label");
  BindHandler("EndCallback", [this] { EndCallback(); });
}

void UIToast::Show(const std::string& text) {
  Bind();
  if (m_LabelText) m_LabelText->SetText(text);
  if (m_Body && m_LabelText) {
    platform::Vec2 content = m_LabelText->ContentSize();
    // Measured after SetText: content 60 high gives 60 + 44 = 104, while 30 gives 74 and is raised
    // to 84.
    m_Body->size = {content.x + 2 * kPadX, std::max(kMinHeight, content.y + 2 * kPadY)};
  }
  // A toast shown again while up keeps its row.
  if (!m_bShowing) {
    int row = m_Depth - kDEFUALT_DEPTH;
    if (ui::Panel* panel = GetPanel()) panel->depth = m_Depth;
    UpdateDepth();
    // Depth 112 means row 2, so y = -330 - 2 * 104 = -538.
    GetNode()->position = {0, kFIRST_ROW_Y - row * kROW_STEP};
    m_Depth += 1;
    m_Count += 1;
    m_bShowing = true;
  }
  GetNode()->SetActive(true);
  if (auto* animator = GetNode()->GetComponent<ui::Animator>()) animator->Play("Show");
}

void UIToast::Show(int textCode) {
  Show(FrameTexts::Get(textCode, true));
}

void UIToast::ShowError(int textCode) {
  Show(FrameTexts::Get(textCode, true) + " [" + std::to_string(textCode) + "]");
}

void UIToast::Release() {
  if (!m_bShowing) return;
  m_bShowing = false;
  m_Count -= 1;
  // Rows are not reused while a toast is up: if 110 ends before 111, the next still takes 112.
  if (m_Count <= 0) {
    m_Count = 0;
    m_Depth = kDEFUALT_DEPTH;
  }
}

void UIToast::DisposeObject() {
  // Read before Release clears it, so that a repeated dispose does not push the toast twice.
  bool wasShowing = m_bShowing;
  Release();
  TxLayer::DisposeObject();
  if (!wasShowing) return;
  auto& pools = PoolManager::Instance();
  if (pools.HasType<UIToast>()) {
    pools.Push<UIToast>(this);
  } else if (GetNode()) {
    // Its pool went away while it was up (a restart): nothing would ever take it again.
    Scene().Destroy(GetNode());
  }
}

}  // namespace Tirvex
