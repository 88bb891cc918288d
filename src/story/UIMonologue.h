#pragma once
// The lobby character's monologue, typed one character at a time. A colour tag is typed in the
// same step as the character after it (so no uncoloured character flashes), and so is "[-]".
//
// Template nodes: "Label".
#include <string>
#include <vector>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
}

class UIMonologue : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_LOBBY_MONOLOGUE;

  // --- settings
  float kTYPING_DELAY = 0.25f;
  bool ApplySetting(const std::string& name, float value) override;

  ui::Label* m_Label = nullptr;
  // --- state
  float m_fTypingTime = 0;
  // The typing steps not yet shown, and how many are shown.
  std::vector<std::string> m_ListOfTyping;
  size_t m_nTypingPos = 0;
  std::string m_sTyped;

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  void UpdateUI(const std::string& talk);
  bool IsTyping() const { return m_nTypingPos < m_ListOfTyping.size(); }

  // The typing steps of a text.
  static std::vector<std::string> SplitSteps(const std::string& text);
};
