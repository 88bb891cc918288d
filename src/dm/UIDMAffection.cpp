/*
 * Shows a character's affection for a moment, then gives control back to the caller. UpdateUI
 * fills the widgets that Initialization bound, stores the continuation and restarts the clock.
 * Update adds up frame time, pops the screen when the time is over and runs the continuation.
 */
#include "dm/UIDMAffection.h"

#include <algorithm>

#include "content/TableManager.h"
#include "dm/UIDMChatSlot.h"
#include "frame/GameManager.h"
#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"

float UIDMAffection::Fill(int32_t affection, int32_t max) {
  // A character without a maximum shows an empty bar rather than dividing by nothing.
  if (max <= 0) return 0;
  // An affection of 30 out of 120 fills 0.25; 130 out of 120 is held at 1.
  return std::clamp(float(affection) / float(max), 0.f, 1.f);
}

void UIDMAffection::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = false;
  auto widget = [this]<typename T>(const char* path, T*& out) {
    ui::Node* node = FindPart(path);
    out = node ? node->GetComponent<T>() : nullptr;
    if (node && !out) ReportBindFailure(std::string(path) + " (widget)");
  };
  widget("Portrait", m_SpritePortrait);
  widget("Gauge/Fill", m_SpriteFill);
  widget("Value", m_LabelValue);
}

void UIDMAffection::UpdateUI(int32_t charCode, std::function<void()> onClose) {
  const int32_t affection = DataManager::Instance().GetUserDMAffection(charCode);
  const int32_t max = TableManager::Instance().GetCharCodeDMAffectionMax(charCode);
  m_SpritePortrait->Set(UIDMChatSlot::kPORTRAIT_ATLAS, UIDMChatSlot::PortraitName(charCode));
  m_SpriteFill->fillAmount = Fill(affection, max);
  m_LabelValue->SetText(std::to_string(affection) + " / " + std::to_string(max));
  m_OnClose = std::move(onClose);
  m_fTime = 0;
  m_bRunning = true;
}

float UIDMAffection::FillAmount() const {
  return m_SpriteFill ? m_SpriteFill->fillAmount : 0;
}

void UIDMAffection::Update(const platform::FrameTime& time) {
  if (!m_bRunning) return;
  m_fTime += time.deltaTime;
  if (m_fTime < kTIME) return;
  m_bRunning = false;
  // Moved to a local because popping disposes of this screen, after which its members must not be
  // read. Running it last means the chat goes on with the gauge already closed.
  auto onClose = std::move(m_OnClose);
  Tirvex::GameManager::Instance().Pop<UIDMAffection>();
  if (onClose) onClose();
}
