/*
 * Turns presses into feedback and clicks into a sound, an action and a named event that climbs the
 * node tree. SetPressed starts or ends the feedback, and Update carries the release easing on
 * frame by frame and picks up changes to the public fields. Scale and colour are tracked apart,
 * each remembering the resting value it has to give back.
 */
#include "platform/ui/Button.h"

#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/Template.h"
#include "platform/ui/Widget.h"

namespace ui {

namespace {

constexpr float kReleaseSeconds = 0.1f;

// One player shared by the buttons, created on first use; an empty function means silence.
std::function<void(const std::string&)>& SoundPlayer() {
  static std::function<void(const std::string&)> player;
  return player;
}

}  // namespace

// Starts at `from` itself, so the nearest handler wins and its true stops the climb. A null or
// empty name is handled by nobody.
bool SendEvent(Node* from, const char* name) {
  if (!name || !*name) return false;
  for (Node* n = from; n; n = n->Parent()) {
    // By index: a handler may add components to the node it sits on.
    const auto& components = n->Components();
    for (size_t i = 0; i < components.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(components[i].get()); b && b->OnEvent(name))
        return true;
  }
  return false;
}

Button::Button() : m_Alive(std::make_shared<bool>(true)) {}

Button::~Button() {
  *m_Alive = false;
}

void Button::SetSoundPlayer(std::function<void(const std::string&)> player) {
  SoundPlayer() = std::move(player);
}

void Button::Click() {
  if (!interactable || !GetNode()) return;
  // This copy of the flag outlives the button, so it can still be read after the action has
  // destroyed it.
  std::shared_ptr<bool> alive = m_Alive;
  if (!pressSound.empty() && SoundPlayer()) SoundPlayer()(pressSound);
  if (onClickAction) {
    // A copy: the action may replace the button's own action, or destroy the button.
    auto action = onClickAction;
    action();
    if (!*alive) return;
  }
  if (onClick.empty()) return;
  // Copied because a handler may change `onClick` or destroy the button while the name is still in
  // use.
  std::string name = onClick;
  Node* node = GetNode();
  if (!SendEvent(node, name.c_str()) && *alive)
    platform::LogWarning("button '" + node->Path() + "': nothing handles '" + name + "'");
}

void Button::SetPressed(bool pressed) {
  if (pressed && !interactable) pressed = false;
  if (pressed == m_Pressed) return;
  m_Pressed = pressed;
  Node* node = GetNode();
  if (node && pressScale != 1) {
    if (pressed) {
      // Pressed again while easing back: the rest scale is still the one recorded before.
      if (!m_Scaled) m_RestScale = node->scale;
      m_Scaled = true;
      m_ReleaseLeft = 0;
      node->scale = m_RestScale * pressScale;
    } else if (m_Scaled) {
      // The node keeps its pressed scale here; Update moves it back from the next frame on.
      m_ReleaseLeft = kReleaseSeconds;
    }
  }
  ApplyVisual();
}

void Button::RestoreScale() {
  if (m_Scaled && GetNode()) GetNode()->scale = m_RestScale;
  m_Scaled = false;
  m_ReleaseLeft = 0;
}

void Button::ApplyVisual() {
  Visual want = !interactable ? Visual::Disabled : m_Pressed ? Visual::Pressed : Visual::Normal;
  if (want == m_Visual) return;
  Widget* widget =
      (pressedColor || disabledColor) && GetNode() ? GetNode()->GetComponent<Widget>() : nullptr;
  if (widget) {
    // Recorded only when leaving Normal. Going from Pressed to Disabled must not take the tint for
    // the widget's own colour.
    if (m_Visual == Visual::Normal) m_NormalColor = widget->color;
    std::optional<platform::Color> tint;
    if (want == Visual::Pressed) tint = pressedColor;
    if (want == Visual::Disabled) tint = disabledColor;
    widget->color = tint ? *tint : m_NormalColor;
  }
  m_Visual = want;
}

void Button::Update(const platform::FrameTime& time) {
  // `interactable` can be changed directly by code, so a press in progress is ended here.
  if (m_Pressed && !interactable) SetPressed(false);
  ApplyVisual();
  if (!m_Scaled || m_Pressed || m_ReleaseLeft <= 0) return;
  m_ReleaseLeft -= time.unscaledDeltaTime;
  if (m_ReleaseLeft <= 0) {
    RestoreScale();
    return;
  }
  // Ease out from the pressed scale back to rest.
  float t = 1 - m_ReleaseLeft / kReleaseSeconds;
  // With pressScale 0.95 and half the time left, t is 0.5, e is 0.75 and the scale is 0.9875 of
  // rest.
  float e = 1 - (1 - t) * (1 - t);
  float s = pressScale + (1 - pressScale) * e;
  GetNode()->scale = m_RestScale * s;
}

void Button::OnActiveChanged(bool active) {
  if (active) return;
  // A button hidden mid-press comes back at rest.
  m_Pressed = false;
  // Restored at once, since an inactive node gets no updates to run the easing.
  RestoreScale();
  ApplyVisual();
}

void Button::Configure(const platform::Json& j, LoadContext& ctx) {
  json_read::CheckKeys(
      j, {"onClick", "sound", "interactable", "pressScale", "pressedColor", "disabledColor"}, ctx);
  json_read::String(j, "onClick", onClick, ctx);
  json_read::String(j, "sound", pressSound, ctx);
  json_read::Bool(j, "interactable", interactable, ctx);
  if (json_read::Number(j, "pressScale", pressScale, ctx) && !(pressScale > 0)) {
    ctx.Error("button 'pressScale' must be above 0");
    pressScale = 1;
  }
  // Read through a temporary so that a colour not given leaves its optional as it was.
  platform::Color c;
  if (json_read::ColorValue(j, "pressedColor", c, ctx)) pressedColor = c;
  if (json_read::ColorValue(j, "disabledColor", c, ctx)) disabledColor = c;
  ApplyVisual();
}

}  // namespace ui
