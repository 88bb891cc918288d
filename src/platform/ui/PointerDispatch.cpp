#include "platform/ui/PointerDispatch.h"

#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Collider.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/ScrollView.h"

namespace ui {

using platform::Vec2;

namespace {

bool Within(const Node* node, const Node* root) {
  for (const Node* n = node; n; n = n->Parent())
    if (n == root) return true;
  return false;
}

// The scroll view that a drag from `node` moves: the nearest one around it whose axis matches
// the drag's main direction, else the nearest one.
ScrollView* ScrollFor(Node* node, Vec2 drag) {
  bool vertical = drag.y * drag.y > drag.x * drag.x;
  ScrollView* nearest = nullptr;
  for (Node* n = node; n; n = n->Parent()) {
    auto* sv = n->GetComponent<ScrollView>();
    if (!sv) continue;
    if ((sv->movement == ScrollView::Movement::Vertical) == vertical) return sv;
    if (!nearest) nearest = sv;
  }
  return nearest;
}

}  // namespace

void PointerDispatch::Process(Scene& scene, platform::Input& input,
                              const platform::FrameTime& /*time*/) {
  // What was pressed or dragged may have been hidden since the last frame.
  if (m_PressedNode && !m_PressedNode->ActiveInHierarchy()) ReleasePress();
  if (m_DragNode && !m_DragNode->ActiveInHierarchy()) {
    m_Drag->EndDrag(false);
    m_Drag = nullptr;
    m_DragNode = nullptr;
  }
  for (const platform::PointerEvent& e : input.PointerEvents()) {
    if (e.id != 0) continue;
    Vec2 ui = scene.PixelToUi(e.position);
    switch (e.phase) {
      case platform::PointerPhase::Began:
        Press(scene, ui);
        break;
      case platform::PointerPhase::Moved:
        Move(ui);
        break;
      case platform::PointerPhase::Ended:
        Release(scene, ui);
        break;
      case platform::PointerPhase::Canceled:
        Cancel();
        break;
    }
  }
  Keys(scene, input);
}

void PointerDispatch::Press(Scene& scene, Vec2 ui) {
  if (m_Down) Cancel();  // the release of the previous press never came
  m_Down = true;
  m_PressPoint = ui;
  Collider* hit = scene.HitTest(ui);
  if (Node* focus = scene.FocusedTextField(); focus && (!hit || hit->GetNode() != focus))
    scene.SetFocusedTextField(nullptr);
  if (!hit) return;
  m_Pressed = hit;
  m_PressedNode = hit->GetNode();
  if (auto* sv = m_PressedNode->GetComponentInParent<ScrollView>()) sv->OnPress();
  m_PressedButton = m_PressedNode->GetComponent<Button>();
  if (m_PressedButton) m_PressedButton->SetPressed(true);
}

void PointerDispatch::Move(Vec2 ui) {
  if (!m_Down) return;
  if (m_Drag) {
    m_Drag->Drag(ui);
    return;
  }
  if (!m_PressedNode) return;
  Vec2 d = ui - m_PressPoint;
  if (d.x * d.x + d.y * d.y <= kDragThreshold * kDragThreshold) return;
  ScrollView* sv = ScrollFor(m_PressedNode, d);
  if (!sv) return;
  ReleasePress();
  m_Drag = sv;
  m_DragNode = sv->GetNode();
  // From the press point, so the content has moved with the finger all the way.
  sv->BeginDrag(m_PressPoint);
  sv->Drag(ui);
}

void PointerDispatch::Release(Scene& scene, Vec2 ui) {
  if (!m_Down) return;
  m_Down = false;
  if (m_Drag) {
    ScrollView* sv = m_Drag;
    m_Drag = nullptr;
    m_DragNode = nullptr;
    sv->Drag(ui);
    sv->EndDrag(true);
    return;
  }
  if (!m_Pressed) return;
  Collider* pressed = m_Pressed;
  Node* node = m_PressedNode;
  Button* button = m_PressedButton;
  ReleasePress();
  if (!node->ActiveInHierarchy() || scene.HitTest(ui) != pressed) return;
  if (auto* field = node->GetComponent<InputField>(); field && field->interactable) field->Focus();
  // Last: the click may destroy the node and everything around it.
  if (button) button->Click();
}

void PointerDispatch::Cancel() {
  m_Down = false;
  ReleasePress();
  if (m_Drag) {
    m_Drag->EndDrag(false);
    m_Drag = nullptr;
    m_DragNode = nullptr;
  }
}

void PointerDispatch::ReleasePress() {
  if (m_PressedButton) m_PressedButton->SetPressed(false);
  m_Pressed = nullptr;
  m_PressedNode = nullptr;
  m_PressedButton = nullptr;
}

void PointerDispatch::Keys(Scene& scene, platform::Input& input) {
  if (Node* focus = scene.FocusedTextField()) {
    auto* field = focus->GetComponent<InputField>();
    if (!field || !field->interactable || !focus->ActiveInHierarchy()) {
      scene.SetFocusedTextField(nullptr);
    } else {
      field->HandleInput(input);  // may submit (dropping the focus) or destroy the field
    }
  }
  // Text entry follows the focus.
  bool wanted = scene.FocusedTextField() != nullptr;
  if (input.TextInputActive() != wanted) input.SetTextInputActive(wanted);
}

void PointerDispatch::Forget(Node* node) {
  if (!node) return;
  if (m_PressedNode && Within(m_PressedNode, node)) {
    m_Pressed = nullptr;
    m_PressedNode = nullptr;
    m_PressedButton = nullptr;
  }
  if (m_DragNode && Within(m_DragNode, node)) {
    m_Drag = nullptr;
    m_DragNode = nullptr;
  }
}

}  // namespace ui
