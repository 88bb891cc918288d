/*
 * Works out what the player may do with one of a character's two memories and shows it as a
 * button. UpdateUI stores the character, the memory, the action and the computed state, then picks
 * the sprites; a touch acts on that stored state, so a change in the player's record shows only
 * after another UpdateUI.
 */
#include "lobby/UIMemoryButton.h"

#include "content/Enums.h"
#include "delivery/SpriteManager.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/UIToast.h"
#include "localization/TextManager.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "story/StoryManager.h"

namespace {

bool HasEnding(int32_t charCode) {
  const int32_t ending = StoryManager::Instance().GetEndingIndex(charCode, kEPISODE_TYPE::Ending);
  // Index 0 means no ending was found for the character, which counts as not reached.
  return ending != 0 && DataManager::Instance().HasAnEnding(ending);
}

}  // namespace

UIMemoryButton::kSTATE UIMemoryButton::StateOf(int32_t charCode, int memory) {
  auto& data = DataManager::Instance();
  // Tested first, so a memory that is not enabled reads Disabled even if the endings are there or
  // it is already owned.
  if (!data.IsEnableMemory(charCode, memory)) return kSTATE::Disabled;
  bool reached = true;
  if (memory == 1) {
    reached = HasEnding(charCode);
  } else {
    // Memory 2 looks at the whole cast, whichever character was asked for: a single missing ending
    // keeps it locked.
    for (kCHAR_CODE code : kALL_CHAR_CODES)
      if (!HasEnding(static_cast<int32_t>(code))) reached = false;
  }
  if (!reached) return kSTATE::Locked;
  const kEPISODE_TYPE type = memory == 1 ? kEPISODE_TYPE::Memory_01 : kEPISODE_TYPE::Memory_02;
  const int32_t index = StoryManager::Instance().GetEndingIndex(charCode, type);
  // Without an index there is nothing to own, so the state is Open.
  return index != 0 && data.HasAnSpinOff(index) ? kSTATE::Owned : kSTATE::Open;
}

std::string UIMemoryButton::LockText(int32_t charCode, int memory) {
  auto& texts = TextManager::Instance();
  if (memory == 2) return texts.GetBundleText(kTEXT_LOCKED_2);
  // The last digit of the character code is the text code of the name: 103 gives 3.
  return Tirvex::FrameTexts::FormatFirst(texts.GetBundleText(kTEXT_LOCKED_1),
                                         texts.GetBundleText(charCode % 10));
}

void UIMemoryButton::Initialization() {
  m_Sprite = GetNode()->GetComponent<ui::Sprite>();
  if (!m_Sprite) ReportBindFailure("the button's sprite");
  if (ui::Node* icon = FindPart("Icon")) m_SpriteIcon = icon->GetComponent<ui::Sprite>();
  BindHandler("OnBtnMemory", [this] { OnBtnMemory(); });
}

void UIMemoryButton::UpdateUI(int32_t charCode, int memory, std::function<void()> action) {
  m_CharCode = charCode;
  m_nMemory = memory;
  m_Action = std::move(action);
  m_State = StateOf(charCode, memory);
  const bool locked = m_State == kSTATE::Locked || m_State == kSTATE::Disabled;
  if (m_Sprite) m_Sprite->SetSpriteName(locked ? "BTN_4_2" : "BTN_4_1");
  if (!m_SpriteIcon) return;
  if (locked)
    m_SpriteIcon->Set("Controls", "LOCK_1");
  else if (m_State == kSTATE::Owned)
    m_SpriteIcon->Set("Controls", "LOCK_2");
  else
    Tirvex::SpriteManager::Instance().UpdateItemIcon(m_SpriteIcon, kTICKET);
}

void UIMemoryButton::OnBtnMemory() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  switch (m_State) {
    case kSTATE::Disabled:
      Tirvex::UIToast::Toast(kTEXT_NOT_AVAILABLE);
      return;
    case kSTATE::Locked:
      Tirvex::UIToast::Toast(LockText(m_CharCode, m_nMemory));
      return;
    default:
      // Open and Owned both end here; the button leaves the difference to the action. Calling an
      // empty std::function would throw, hence the test.
      if (m_Action) m_Action();
  }
}
