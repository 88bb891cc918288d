#pragma once
// One option of the choice screen (pooled). It shows the option's text and what it costs (the
// ruby price, or the advertisement mark) and, when picked, follows its branch: preference
// changes open the preference effect first, then the story jumps to the option's line and the
// choice screen hides.
//
// An option that costs something is bought first (rubies through the server, or a watched
// rewarded advertisement); a bought option with a character target stays on screen as owned
// and is picked with a second tap.
//
// The head row (INDEX 0) carries the narrator's question: it shows as the heading of the
// options, in the frame's colours, and takes no taps.
//
// Picking also keeps the local streaks of best (VALUE 15) and other (VALUE 1..14) choices
// towards a character: the third in a row of each kind reports its achievement.
//
// Template nodes: "Button" (OnBtnSelect), "Text", "Price" (labels), "Ruby", "Ticket", "Charge",
// "Ad", "HintMark".
#include <functional>

#include "content/Constants.h"
#include "frame/TxObject.h"
#include "platform/Geometry.h"
#include "story/StoryData.h"

namespace ui {
class Collider;
class Label;
class Node;
class Sprite;
}  // namespace ui

class UIDistractorSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DISTRACTOR_SLOT;
  static constexpr int kTEXT_AD_NOT_LOADED = 600188;

  enum class kSPIN_OFF_CONSUME { None = 0, Ticket = 4000 };

  // --- bound to the template
  ui::Label* m_LabelText = nullptr;
  ui::Label* m_LabelPrice = nullptr;
  ui::Node* m_RootOfRuby = nullptr;
  ui::Node* m_RootOfTicket = nullptr;
  ui::Node* m_RootOfCharge = nullptr;
  ui::Node* m_RootOfAd = nullptr;
  ui::Node* m_RootOfHint = nullptr;
  ui::Sprite* m_SpriteButton = nullptr;
  ui::Collider* m_ColliderButton = nullptr;

  // --- state
  Tirvex::SELECT_DATA m_SelectData;
  std::function<void(UIDistractorSlot*)> m_SelectCallback;
  // The spin-off action, or -1 for a story option.
  int m_EnumOfSpinOff = -1;
  // A purchase or advertisement started by this slot has not answered yet.
  bool m_bPending = false;
  // Bumped whenever the slot is refilled or returned, so late answers for an earlier use are
  // recognised and dropped.
  int m_Generation = 0;

  void Initialization() override;
  // A story option; `callback` is told when the option is applied (before the jump).
  void UpdateUI(const Tirvex::SELECT_DATA& data, std::function<void(UIDistractorSlot*)> callback);
  // A spin-off menu entry.
  void UpdateSpinOffUI(int textCode, int callbackEnum, int consumeItemCode, int consumeCount);
  void SetHint(bool show);
  bool IsHead() const { return m_SelectData.INDEX == 0; }

  void OnBtnSelect();
  void OnBtnSpinOff();
  // Usable now; otherwise starts the purchase or the advertisement and says false.
  bool IsValied();
  void MoveToNext();
  void EndEffect();
  // Back to the pool's idle state.
  void Release();

  // The streak rule on a picked row (local preferences SuccessDistractor / FailurDistractor).
  static void UpdateStreak(const Tirvex::SELECT_DATA& row);

 private:
  // The question's look (true) or an option's (false).
  void ShowAsHeading(bool heading);
  void OnBought(int generation);
  void OnRewardedAd(int generation, int state);
  void ApplyOption();
  void ReportEntryEpisode();

  // An option's own colours, kept while the slot shows a heading.
  platform::Color m_OptionFrameColor, m_OptionTextColor;
  // The option text's size in the template, before the reader's text size.
  float m_fTextFontSize = 0;
};
