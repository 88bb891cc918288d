#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Host.h"
#include "platform/ui/Node.h"
#include "platform/ui/Template.h"

namespace ui {

using platform::Rect;
using platform::Vec2;

namespace {

constexpr float kStopSpeed = 5;        // units per second under which coasting stops
constexpr float kMaxSpeed = 8000;      // a flick never throws the content faster
constexpr float kSnapDistance = 0.5f;  // the spring lands exactly once this close
constexpr float kOutOfBoundsBrake = 25;

void Include(Rect& acc, bool& any, Vec2 center, Vec2 size) {
  Rect r{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
  if (!any) {
    acc = r;
    any = true;
    return;
  }
  float x0 = std::min(acc.x, r.x), y0 = std::min(acc.y, r.y);
  float x1 = std::max(acc.x + acc.w, r.x + r.w), y1 = std::max(acc.y + acc.h, r.y + r.h);
  acc = {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles of the active children of `parent`, with `scale` mapping the parent's space into
// the content's. A child's own scale is left out of its extent, so that press feedback on a
// slot does not shift the list; a child without a size counts through its own children.
void IncludeChildren(const Node& parent, Vec2 offset, Vec2 scale, Rect& acc, bool& any) {
  for (auto& child : parent.Children()) {
    if (!child->ActiveSelf()) continue;
    Vec2 p = offset + child->position * scale;
    if (child->size.x != 0 || child->size.y != 0)
      Include(acc, any, p,
              {std::fabs(child->size.x * scale.x), std::fabs(child->size.y * scale.y)});
    else
      IncludeChildren(*child, p, scale * child->scale, acc, any);
  }
}

}  // namespace

// --- content

Node* ScrollView::Content() const {
  Node* node = GetNode();
  if (!node || node->Children().empty()) return nullptr;
  // The remembered pointer is only trusted while it is still one of the children.
  Node* byName = nullptr;
  for (auto& c : node->Children()) {
    if (c.get() == m_Content) return m_Content;
    if (!byName && !m_ContentName.empty() && c->Name() == m_ContentName) byName = c.get();
  }
  if (byName) return byName;
  return m_ContentName.empty() ? node->Children().front().get() : nullptr;
}

void ScrollView::SetContent(Node* child) {
  m_Content = child;
  m_ContentName = child ? child->Name() : std::string();
}

bool ScrollView::LocalBounds(const Node& content, Rect& out) const {
  bool any = false;
  if (content.size.x != 0 || content.size.y != 0)
    Include(
        out, any, {},
        {std::fabs(content.size.x * content.scale.x), std::fabs(content.size.y * content.scale.y)});
  IncludeChildren(content, {}, content.scale, out, any);
  return any;
}

bool ScrollView::ContentBounds(Rect& out) const {
  Node* content = Content();
  if (!content || !LocalBounds(*content, out)) return false;
  out.x += content->position.x;
  out.y += content->position.y;
  return true;
}

bool ScrollView::Limits(float& lo, float& hi) const {
  Node* content = Content();
  Rect rel;
  if (!content || !LocalBounds(*content, rel)) return false;
  Vec2 view = GetNode()->size;
  if (movement == Movement::Vertical) {
    // The content's top edge, at position p, is p + top.
    float top = rel.y + rel.h, range = std::max(0.f, rel.h - view.y);
    lo = view.y * 0.5f - top;
    hi = lo + range;
  } else {
    float range = std::max(0.f, rel.w - view.x);
    hi = -view.x * 0.5f - rel.x;
    lo = hi - range;
  }
  return true;
}

// --- position

void ScrollView::SetDragAmount(float x, float y) {
  StopMotion();
  Node* content = Content();
  float lo, hi;
  if (!content || !Limits(lo, hi)) return;
  if (movement == Movement::Vertical)
    content->position.y = lo + std::clamp(y, 0.f, 1.f) * (hi - lo);
  else
    content->position.x = hi - std::clamp(x, 0.f, 1.f) * (hi - lo);
}

Vec2 ScrollView::DragAmount() const {
  Node* content = Content();
  float lo, hi;
  if (!content || !Limits(lo, hi) || hi <= lo) return {};
  if (movement == Movement::Vertical) return {0, (content->position.y - lo) / (hi - lo)};
  return {(hi - content->position.x) / (hi - lo), 0};
}

void ScrollView::Scroll(float amount) {
  if (m_Dragging) return;
  StopMotion();
  Node* content = Content();
  float lo, hi;
  if (!content || !Limits(lo, hi)) return;
  if (movement == Movement::Vertical)
    content->position.y = std::clamp(content->position.y - amount, lo, hi);
  else
    content->position.x = std::clamp(content->position.x + amount, lo, hi);
}

void ScrollView::StopMotion() {
  m_Velocity = 0;
  m_Settling = false;
}

void ScrollView::RestrictWithinBounds() {
  if (!m_Dragging) m_Settling = true;
}

// --- pointer

void ScrollView::BeginDrag(Vec2 pointer) {
  m_Dragging = true;
  m_Settling = false;
  m_LastPointer = pointer;
  m_Velocity = 0;
  m_DragMoved = 0;
  // The finger's own position: where the content would be without the pull-back, so that a
  // drag that starts out of bounds (mid-spring) picks the content up where it is.
  m_Raw = 0;
  if (Node* content = Content()) {
    float shown = Axis(content->position), lo, hi;
    m_Raw = shown;
    if (Limits(lo, hi)) m_Raw = shown + (shown - std::clamp(shown, lo, hi));
  }
}

void ScrollView::Drag(Vec2 pointer) {
  if (!m_Dragging) return;
  Node* content = Content();
  Vec2 worldDelta = pointer - m_LastPointer;
  m_LastPointer = pointer;
  if (!content) return;
  float axisScale = Axis(GetNode()->WorldScale());
  if (axisScale == 0) return;
  m_Raw += Axis(worldDelta) / axisScale;
  // Beyond the bounds the content follows at half the finger's distance.
  float shown = m_Raw, lo, hi;
  if (Limits(lo, hi)) {
    float inBounds = std::clamp(m_Raw, lo, hi);
    shown = inBounds + (m_Raw - inBounds) * 0.5f;
  }
  float& axis = movement == Movement::Vertical ? content->position.y : content->position.x;
  m_DragMoved += shown - axis;
  axis = shown;
}

void ScrollView::EndDrag(bool keepMomentum) {
  if (!m_Dragging) return;
  m_Dragging = false;
  m_Settling = true;
  m_DragMoved = 0;
  if (!keepMomentum || !momentum) m_Velocity = 0;
}

void ScrollView::OnPress() {
  if (!m_Dragging) m_Velocity = 0;
}

// --- component

void ScrollView::Update(const platform::FrameTime& time) {
  float dt = time.unscaledDeltaTime;
  if (m_Dragging) {
    if (dt > 0) {
      // Smoothed, so that the speed at release reflects the last few frames of the drag.
      float now = std::clamp(m_DragMoved / dt, -kMaxSpeed, kMaxSpeed);
      m_Velocity = m_Velocity * 0.4f + now * 0.6f;
      m_DragMoved = 0;
    }
    return;
  }
  if (!m_Settling || dt <= 0) return;
  Node* content = Content();
  float lo, hi;
  if (!content || !Limits(lo, hi)) {
    StopMotion();
    return;
  }
  float& a = movement == Movement::Vertical ? content->position.y : content->position.x;
  if (m_Velocity != 0) {
    a += m_Velocity * dt;
    m_Velocity *= std::pow(deceleration, dt);
    if (std::fabs(m_Velocity) < kStopSpeed) m_Velocity = 0;
  }
  float target = std::clamp(a, lo, hi);
  if (a != target) {
    m_Velocity *= std::exp(-kOutOfBoundsBrake * dt);
    if (std::fabs(m_Velocity) < kStopSpeed) m_Velocity = 0;
    float next = a + (target - a) * (1 - std::exp(-spring * dt));
    a = (m_Velocity == 0 && std::fabs(target - next) < kSnapDistance) ? target : next;
  }
  if (m_Velocity == 0 && a == target) m_Settling = false;
}

void ScrollView::OnActiveChanged(bool active) {
  if (active) return;
  m_Dragging = false;
  m_DragMoved = 0;
  m_Velocity = 0;
  if (m_Settling) {
    // Hidden mid-spring: lands in bounds rather than resuming the motion when shown again.
    Node* content = Content();
    float lo, hi;
    if (content && Limits(lo, hi)) {
      float& a = movement == Movement::Vertical ? content->position.y : content->position.x;
      a = std::clamp(a, lo, hi);
    }
    m_Settling = false;
  }
}

void ScrollView::Configure(const platform::Json& j, LoadContext& ctx) {
  json_read::CheckKeys(j, {"movement", "content", "momentum"}, ctx);
  std::string movementName;
  if (json_read::String(j, "movement", movementName, ctx)) {
    if (movementName == "vertical")
      movement = Movement::Vertical;
    else if (movementName == "horizontal")
      movement = Movement::Horizontal;
    else
      ctx.Error("scroll 'movement' must be \"vertical\" or \"horizontal\"");
  }
  json_read::Bool(j, "momentum", momentum, ctx);
  Node* node = GetNode();
  std::string name;
  if (json_read::String(j, "content", name, ctx)) {
    Node* child = nullptr;
    for (auto& c : node->Children())
      if (c->Name() == name) {
        child = c.get();
        break;
      }
    if (!child)
      ctx.Error("scroll 'content' names no child '" + name + "'");
    else
      SetContent(child);
  } else if (!node->Children().empty()) {
    SetContent(node->Children().front().get());
  } else {
    ctx.Error("a scroll view needs a content child");
  }
  if (node->size.x <= 0 || node->size.y <= 0) ctx.Error("a scroll view needs a 'size' (its view)");
}

}  // namespace ui
