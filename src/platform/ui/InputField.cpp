/*
 * Keeps an editable UTF-8 value and mirrors it into a Label. HandleInput applies a frame's text
 * and keys to `value`; Update compares value, focus and caret with what was last shown and calls
 * Refresh when they differ. The Scene decides which field has the focus, so the field asks it each
 * time. Handlers may destroy the field, so they run from copies.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"
#include "platform/ui/TextMarkup.h"

namespace ui {

namespace {

constexpr double kBlinkPeriod = 1.0;  // seconds: half on, half off
constexpr const char* kCaret = "|";

bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7f && cp < 0xa0);
}

}  // namespace

InputField::InputField() : m_Alive(std::make_shared<bool>(true)) {}

// HandleInput holds its own reference to this flag, so it can still read it after a handler has
// destroyed the field.
InputField::~InputField() {
  *m_Alive = false;
}

int InputField::CodePoints(std::string_view s) {
  return CountCodePoints(s);
}

// --- editing

bool InputField::Insert(std::string_view text) {
  int count = CodePoints(value);
  bool added = false;
  while (!text.empty()) {
    char32_t cp = 0;
    size_t n = Utf8SequenceLength(text, 0, cp);
    if (n == 0) {
      text.remove_prefix(1);  // a stray byte: skip it and resynchronise
      continue;
    }
    if (!IsControl(cp)) {
      // Control characters do not reach this check and use up no length. With maxLength 3 and the
      // value "ab", typing c, a line break and d appends c, skips the break and stops at d.
      if (maxLength > 0 && count >= maxLength) break;
      value.append(text.substr(0, n));
      ++count;
      added = true;
    }
    text.remove_prefix(n);
  }
  return added;
}

bool InputField::DeleteLast() {
  if (value.empty()) return false;
  // Continuation bytes have the form 10xxxxxx, so the loop stops just after the lead byte. For
  // "aé" (61 C3 A9) `end` goes from 3 to 2 and the value is cut to 1 byte.
  size_t end = value.size();
  while (end > 0 && (static_cast<unsigned char>(value[end - 1]) & 0xc0) == 0x80) --end;
  // `end` now points past the lead byte of the last character.
  value.resize(end > 0 ? end - 1 : 0);
  return true;
}

void InputField::SetValue(std::string_view text) {
  value.clear();
  Insert(text);
}

void InputField::Submit() {
  // The focus is dropped first, so the handler may set it anew. No member is touched after the
  // handler returns.
  Unfocus();
  if (onSubmit) {
    auto handler = onSubmit;
    std::string submitted = value;
    handler(submitted);
  }
}

void InputField::HandleInput(const platform::Input& input) {
  if (!interactable) return;
  bool changed = false;
  if (!input.TypedText().empty()) changed = Insert(input.TypedText());
  // DeleteLast stands first so that it runs even when text was added; the other way round, ||
  // would skip it.
  if (input.GetKeyDown(platform::Key::Delete)) changed = DeleteLast() || changed;
  if (changed) {
    m_CaretTime = 0;  // the caret stays visible while typing
    if (onChange) {
      std::shared_ptr<bool> alive = m_Alive;
      auto handler = onChange;
      std::string changedTo = value;
      handler(changedTo);
      if (!*alive) return;
    }
  }
  if (input.GetKeyDown(platform::Key::Enter)) Submit();
}

// --- focus

bool InputField::IsFocused() const {
  Node* node = GetNode();
  Scene* scene = node ? node->GetScene() : nullptr;
  return scene && scene->FocusedTextField() == node;
}

void InputField::Focus() {
  Node* node = GetNode();
  Scene* scene = node ? node->GetScene() : nullptr;
  if (!scene || !interactable || scene->FocusedTextField() == node) return;
  scene->SetFocusedTextField(node);
  m_CaretTime = 0;
}

void InputField::Unfocus() {
  Node* node = GetNode();
  Scene* scene = node ? node->GetScene() : nullptr;
  if (scene && scene->FocusedTextField() == node) scene->SetFocusedTextField(nullptr);
}

// --- label

Label* InputField::FindLabel() const {
  Node* node = GetNode();
  if (!node) return nullptr;
  Node* holder = labelPath.empty() ? node : node->Find(labelPath);
  return holder ? holder->GetComponent<Label>() : nullptr;
}

bool InputField::CaretVisible() const {
  // At 1.3 seconds the remainder is 0.3 and the caret shows; at 1.7 it is 0.7 and the caret is
  // hidden.
  return std::fmod(m_CaretTime, kBlinkPeriod) < kBlinkPeriod / 2;
}

void InputField::Refresh(bool focused, bool caret) {
  bool placeholderShown = value.empty() && !focused;
  if (placeholderShown) {
    m_Shown.assign(placeholder);
  } else {
    m_Shown.assign(value);
    if (focused && caret) m_Shown += kCaret;
  }
  // The state is recorded before the label is looked up, so a missing label does not make Update
  // come back here every frame.
  m_ShownValue.assign(value);
  m_ShownFocused = focused;
  m_ShownCaret = caret;
  m_ShownOnce = true;
  Label* label = FindLabel();
  if (!label) return;
  // What the player types is shown as typed, never read as style tags.
  if (label->SupportMarkup()) label->SetSupportMarkup(false);
  if (label->Text() != m_Shown) label->SetText(m_Shown);
  bool tint = placeholderShown && placeholderColor;
  // The label's colour is saved only on the change to the tint; saving it again while tinted would
  // store the placeholder colour as the label's own.
  if (tint && !m_Tinted) {
    m_LabelColor = label->color;
    label->color = *placeholderColor;
  } else if (!tint && m_Tinted) {
    label->color = m_LabelColor;
  }
  m_Tinted = tint;
}

void InputField::Update(const platform::FrameTime& time) {
  bool focused = IsFocused();
  if (focused && !m_WasFocused) m_CaretTime = 0;
  m_WasFocused = focused;
  if (focused) m_CaretTime += time.unscaledDeltaTime;
  bool caret = focused && CaretVisible();
  // `value` is public, and this comparison also catches direct writes to it. m_ShownOnce forces
  // the first refresh, since an empty, unfocused field equals the members' initial state.
  if (!m_ShownOnce || focused != m_ShownFocused || caret != m_ShownCaret || value != m_ShownValue)
    Refresh(focused, caret);
}

void InputField::Configure(const platform::Json& j, LoadContext& ctx) {
  json_read::CheckKeys(j, {"maxLength", "placeholder", "label", "placeholderColor"}, ctx);
  if (json_read::Int(j, "maxLength", maxLength, ctx) && maxLength < 0) {
    ctx.Error("input 'maxLength' must not be negative");
    maxLength = 0;
  }
  json_read::String(j, "placeholder", placeholder, ctx);
  json_read::String(j, "label", labelPath, ctx);
  platform::Color c;
  if (json_read::ColorValue(j, "placeholderColor", c, ctx)) placeholderColor = c;
  if (!FindLabel()) ctx.Error("input field: no label at '" + labelPath + "'");
  Refresh(false, false);
}

}  // namespace ui
