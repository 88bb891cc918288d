#include "story/UIMonologue.h"

#include <algorithm>

#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/TextMarkup.h"

std::vector<std::string> UIMonologue::SplitSteps(const std::string& text) {
  std::vector<std::string> steps;
  size_t i = 0;
  while (i < text.size()) {
    // Colour tags ([RRGGBB] and [-]) as the label reads them; the style tags type as text.
    size_t tag = ui::MarkupTagLength(text, i);
    if (tag != 8 && text.compare(i, 3, "[-]") != 0) tag = 0;
    size_t length;
    if (tag) {
      // The tag goes out with the character behind it; at the very end of the text there is
      // none, and the step takes only what is left.
      size_t end = std::min(i + tag, text.size());
      if (end < text.size()) end += ui::Utf8CharLength(text, end);
      length = end - i;
    } else {
      length = ui::Utf8CharLength(text, i);
    }
    steps.push_back(text.substr(i, length));
    i += length;
  }
  return steps;
}

bool UIMonologue::ApplySetting(const std::string& name, float value) {
  if (name != "kTYPING_DELAY") return false;
  kTYPING_DELAY = value;
  return true;
}

void UIMonologue::Initialization() {
  TxLayer::Initialization();
  TopCheckable = false;
  EscapeEvent = false;
  ui::Node* label = GetNode()->Find("Label");
  m_Label = label ? label->GetComponent<ui::Label>() : nullptr;
  if (!m_Label) ReportBindFailure("Label (label)");
}

void UIMonologue::UpdateUI(const std::string& talk) {
  m_sTyped.clear();
  if (m_Label) m_Label->SetText("");
  m_ListOfTyping = SplitSteps(talk);
  m_nTypingPos = 0;
  // The timer starts full: the first character appears on the next frame.
  m_fTypingTime = kTYPING_DELAY;
}

void UIMonologue::Update(const platform::FrameTime& time) {
  if (!IsTyping()) return;
  // A small allowance keeps frame-time rounding from costing a whole frame per step.
  constexpr float kEpsilon = 1e-4f;
  if (m_fTypingTime + kEpsilon < kTYPING_DELAY) {
    m_fTypingTime += time.deltaTime;
    if (m_fTypingTime + kEpsilon < kTYPING_DELAY) return;
  }
  m_fTypingTime -= kTYPING_DELAY;
  m_sTyped += m_ListOfTyping[m_nTypingPos++];
  if (m_Label) m_Label->SetText(m_sTyped);
}
