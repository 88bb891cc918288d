#pragma once
// The chat list: a strip of the chat characters' portraits (pooled UIDMCharacterSlot, a badge
// on those with a new chat) and the chats of the chosen character (pooled UIDMSlot) in chain
// order, scrolled so that the player's next chat is in view. Of a character's ending chats
// the one the affection reached shows: reaching one condition shows the first ending, two or
// more the last. The DM tutorial opens over the list on the first visit.
//
// Template nodes: "Close" (button OnBtnClose), "Characters" (where the portraits go),
// "Scroll" (vertical scroll view of the chats) and its content.
#include <cstdint>
#include <vector>

#include "content/Constants.h"
#include "content/records/DMData.h"
#include "frame/TxLayer.h"

namespace ui {
class Node;
class ScrollView;
}  // namespace ui

class UIDMCharacterSlot;
class UIDMSlot;

class UIDMList : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DM_LIST;
  enum class kNOTIFY { UpdateLockSlot = 0, ResetScrollView = 1, UpdateNewDM = 2 };
  static constexpr int kTEXT_CHARACTER_LOCKED = 1000026;
  static constexpr float kCHARACTER_SPACE = 124;
  static constexpr float kSLOT_SPACE = 136;

  // --- rules
  // The scroll position that brings chat `order` of `count` into view.
  static float ScrollPosition(int32_t order, int32_t count);
  // Which of a character's ending chats (in chain order) show for an affection: all, unless
  // the affection reaches some of their conditions.
  static std::vector<bool> EndingVisibility(const std::vector<int32_t>& conditions,
                                            int32_t affection);
  // The character shown first: the first with a badge, else the one furthest along its chain
  // (the earlier on ties), else the first.
  static int32_t InitialCharacter(const std::vector<int32_t>& codes,
                                  const std::vector<bool>& badges,
                                  const std::vector<int32_t>& orders);

  static void RegisterTemplateClasses();
  static void Open();

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void Notify(int value) override;
  void OnBtnClose() { OnEscapeEvent(); }

  // Shows a character's chats (nothing when it is already shown).
  void UpdateDM(int32_t charCode);
  void UpdateNewDM();
  void UpdateLockSlot();
  void OnTouchCharacter(int32_t charCode, bool locked);

  int32_t ShownCharacter() const { return m_CharCode; }
  const std::vector<UIDMSlot*>& Slots() const { return m_ListOfSlot; }
  const std::vector<UIDMCharacterSlot*>& CharacterSlots() const { return m_ListOfCharacter; }
  float ScrollAmount() const;

 private:
  void ApplyEndingRule();
  void LayOutSlots();

  ui::Node* m_RootOfCharacters = nullptr;
  ui::ScrollView* m_ScrollView = nullptr;
  ui::Node* m_RootOfContent = nullptr;
  std::vector<UIDMCharacterSlot*> m_ListOfCharacter;
  std::vector<UIDMSlot*> m_ListOfSlot;
  int32_t m_CharCode = 0;
};
