/*
 * Lets the keyboard walk over the buttons that a press could hit, and marks the focused and the
 * hovered button with a ring. Process works in a fixed order: it drops a stale focus, applies the
 * keys through Move or Click, finds the hovered button, scrolls by the wheel and then places both
 * rings. Buttons and rings are held as plain pointers, so Forget has to be called for a node
 * before it is destroyed.
 */
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Scene.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"

namespace ui {

namespace {

bool Within(const Node* node, const Node* root) {
  for (const Node* n = node; n; n = n->Parent())
    if (n == root) return true;
  return false;
}

bool IsReachable(Scene& scene, Button* button) {
  Node* node = button->GetNode();
  if (!node || !node->ActiveInHierarchy() || !button->interactable) return false;
  auto* collider = node->GetComponent<Collider>();
  if (!collider || !collider->enabled) return false;
  const Rect box = collider->WorldBox();
  if (box.w <= 0 || box.h <= 0) return false;
  // A button whose centre is covered by another collider is left out. A box at (100, 40) of 60 by
  // 20 is tested at (130, 50).
  return scene.HitTest({box.x + box.w / 2, box.y + box.h / 2}) == collider;
}

// The topmost button at a UI point: the button on the topmost collider's node.
Button* ButtonAt(Scene& scene, platform::Vec2 ui) {
  Collider* top = scene.HitTest(ui);
  if (!top || !top->GetNode()) return nullptr;
  auto* button = top->GetNode()->GetComponent<Button>();
  return button && button->interactable ? button : nullptr;
}

}  // namespace

std::vector<Button*> KeyboardFocus::Reachable(Scene& scene, const Node* scope) {
  std::vector<Button*> all;
  scene.Root().GetComponentsInChildren(all);
  std::vector<Button*> out;
  for (Button* b : all)
    if ((!scope || Within(b->GetNode(), scope)) && IsReachable(scene, b)) out.push_back(b);
  // Reading order: rows from the top (rows within half a button's height), then left to right.
  std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
    const platform::Vec2 pa = a->GetNode()->WorldPosition(), pb = b->GetNode()->WorldPosition();
    if (std::abs(pa.y - pb.y) > 20) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return out;
}

void KeyboardFocus::Move(Scene& scene, int step) {
  std::vector<Button*> list;
  if (m_Scope)
    if (const Node* scope = m_Scope()) list = Reachable(scene, scope);
  // A scope without a reachable button falls back to the whole scene, so the keys still find
  // something to focus.
  if (list.empty()) list = Reachable(scene);
  if (list.empty()) {
    m_Focused = nullptr;
    return;
  }
  auto it = std::find(list.begin(), list.end(), m_Focused);
  if (it == list.end()) {
    m_Focused = step > 0 ? list.front() : list.back();
    return;
  }
  const int n = static_cast<int>(list.size());
  const int i = static_cast<int>(it - list.begin());
  // Adding n is needed because % keeps the sign: with 3 buttons, i = 0 and step = -1, this gives
  // (-1 + 3) % 3 = 2, the last button.
  m_Focused = list[static_cast<size_t>(((i + step) % n + n) % n)];
}

void KeyboardFocus::Place(Scene& scene, Node*& ring, Sprite*& sprite, Button* target, float alpha) {
  if (!target) {
    if (ring && ring->ActiveSelf()) ring->SetActive(false);
    return;
  }
  if (!ring) {
    // The ring is built for the first target and afterwards only moved, shown or hidden. It gets
    // no Collider, so hit tests still find the button beneath it.
    auto node = std::make_unique<Node>(alpha < 1 ? "HoverRing" : "FocusRing");
    node->AddComponent<Panel>()->depth = kDepth;
    sprite = node->AddComponent<Sprite>();
    sprite->type = Sprite::Type::Sliced;
    sprite->Set("Common", "focus_ring");
    ring = scene.Root().AddChild(std::move(node));
  }
  // The target must have a Collider: IsReachable checks this for the focused button, and ButtonAt
  // finds the hovered one through its collider.
  const Rect box = target->GetNode()->GetComponent<Collider>()->WorldBox();
  const platform::Vec2 pos{box.x + box.w / 2, box.y + box.h / 2};
  const platform::Vec2 size{box.w + 2 * kPadding, box.h + 2 * kPadding};
  if (ring->position.x != pos.x || ring->position.y != pos.y) ring->position = pos;
  if (ring->size.x != size.x || ring->size.y != size.y) ring->size = size;
  sprite->color.a = alpha;
  if (!ring->ActiveSelf()) ring->SetActive(true);
}

void KeyboardFocus::Process(Scene& scene, platform::Input& input) {
  using platform::Key;
  // A press with the pointer or the back key ends keyboard navigation.
  bool pressed = input.GetKeyDown(Key::Back);
  for (const auto& e : input.PointerEvents())
    if (e.id == 0 && e.phase == platform::PointerPhase::Began) pressed = true;
  if (pressed) m_Focused = nullptr;
  // The button may have been hidden, disabled or covered since the last frame; checking before the
  // keys keeps Enter from clicking it.
  if (m_Focused && !IsReachable(scene, m_Focused)) m_Focused = nullptr;

  if (!scene.FocusedTextField()) {
    const bool back = input.GetKey(Key::Shift);
    int step = 0;
    // Later lines win when several keys go down together: Down with Shift and Tab gives -1.
    if (input.GetKeyDown(Key::Down)) step = 1;
    if (input.GetKeyDown(Key::Up)) step = -1;
    if (input.GetKeyDown(Key::Tab)) step = back ? -1 : 1;
    // Left and right move only a ring that shows (right also advances a story otherwise).
    if (m_Focused && input.GetKeyDown(Key::Right)) step = 1;
    if (m_Focused && input.GetKeyDown(Key::Left)) step = -1;
    if (step != 0) {
      Move(scene, step);
      // All five are consumed, whichever one moved the ring, so that one press does not also act
      // elsewhere. Left or Right alone without a focused button leaves step at 0 and is not
      // consumed.
      for (Key k : {Key::Up, Key::Down, Key::Tab, Key::Left, Key::Right}) input.ConsumeKeyDown(k);
    } else if (m_Focused && (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space))) {
      input.ConsumeKeyDown(Key::Enter);
      input.ConsumeKeyDown(Key::Space);
      Button* button = m_Focused;
      button->Click();  // may hide or destroy the button; Forget or the next frame tidy up
    }
  }

  // Looked up after the click, which may have changed what lies under the pointer.
  m_Hovered = input.HasHover() ? ButtonAt(scene, scene.PixelToUi(input.HoverPosition())) : nullptr;

  if (input.Wheel() != 0 && input.HasHover()) {
    const platform::Vec2 ui = scene.PixelToUi(input.HoverPosition());
    Collider* top = scene.HitTest(ui);
    // The nearest ScrollView up the tree takes the wheel, so of nested views only the inner one
    // moves; without a collider under the pointer nothing scrolls.
    for (Node* n = top ? top->GetNode() : nullptr; n; n = n->Parent())
      if (auto* view = n->GetComponent<ScrollView>()) {
        view->Scroll(input.Wheel() * kWheelStep);
        break;
      }
  }

  Place(scene, m_Ring, m_RingSprite, m_Focused, 1.f);
  Place(scene, m_HoverRing, m_HoverSprite, m_Hovered != m_Focused ? m_Hovered : nullptr, 0.45f);
}

void KeyboardFocus::Forget(Node* node) {
  // Within follows the Parent() links, so the subtree must still be intact when this is called.
  if (m_Focused && Within(m_Focused->GetNode(), node)) m_Focused = nullptr;
  if (m_Hovered && Within(m_Hovered->GetNode(), node)) m_Hovered = nullptr;
  // With the pointer cleared, Place builds a new ring the next time there is a target.
  if (m_Ring && Within(m_Ring, node)) {
    m_Ring = nullptr;
    m_RingSprite = nullptr;
  }
  if (m_HoverRing && Within(m_HoverRing, node)) {
    m_HoverRing = nullptr;
    m_HoverSprite = nullptr;
  }
}

}  // namespace ui
