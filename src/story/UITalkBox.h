#pragma once
// The talk box at the bottom of the story screen: the speaker's name tag and the spoken text,
// revealed piece by piece.
//
// The label holds the whole text from the start and shows only its first characters, so the
// lines are broken as they will be when the text is complete and never move while it types.
// A piece is one character, or one whole inline style tag ("[b]", "[/i]", "[-]", a colour tag
// "[RRGGBB]"), which shows nothing and takes its turn. One piece appears every kTYPING_DELAY
// seconds (at most one per frame; twice the value-table speed in Fast2X auto-play). When the last
// piece is out, the box tells the story engine that the talk effect ended: at once on a tap,
// after kTYPING_END_DELAY in auto-play. A tap while the text is still being revealed (the
// engine's EndEffect) shows the whole text at once.
//
// Template nodes: "Frame" (the box), "Frame/NameTag" with "Frame/NameTag/Label", "Frame/Talk"
// (the text label), "Frame/Skip" (the skip button, "OnTouchSkip"), "Frame/Debug" (optional).
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
}  // namespace ui

class UITalkBox : public Tirvex::TxLayer {
 public:
  enum class kNOTIFY { EndEffect = 0, HideTalkBox = 1, EndInputNick = 2, UpdateAuto = 3 };

  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_INGAME_TALK_BOX;

  // --- settings
  float kTYPING_DELAY = 0.25f;
  float kTYPING_END_DELAY = 0.25f;
  bool ApplySetting(const std::string& name, float value) override;

  // --- bound to the template
  ui::Node* m_RootOfFrame = nullptr;
  ui::Node* m_RootOfSkip = nullptr;
  ui::Node* m_RootOfNameTag = nullptr;
  ui::Node* m_RootOfDebug = nullptr;
  // The frame's own height in the template; it stands higher while a banner shows.
  float m_fFrameRestY = 0;
  // The talk text's size in the template, before the reader's text size.
  float m_fTalkFontSize = 0;
  ui::Label* m_LabelName = nullptr;
  ui::Label* m_LabelTalk = nullptr;

  // --- state
  std::deque<std::string> m_QueueOfPieces;
  // Characters of the talk label shown so far.
  int m_nRevealed = 0;
  // Auto-play is on: hold the finished text for kTYPING_END_DELAY before reporting it.
  bool m_IsEndTypingDelay = false;
  // The reveal task: running, its piece timer, and the hold after the last piece.
  bool m_bTyping = false;
  float m_fTypingTime = 0;
  bool m_bEndDelay = false;
  float m_fEndDelayTime = 0;
  // The nickname prompt is open: the line waits for it instead of for the reveal.
  bool m_bWaitInputNick = false;
  // Seconds since the box was last shown (play time of the story).
  float m_fPlayTime = 0;

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  void Notify(int value) override;
  void Notify(kNOTIFY value) { Notify(static_cast<int>(value)); }
  // Shows the box if hidden: the frame, and the skip button when IsSkippable().
  void Show() override;

  // Shows a line: name tag (0 = none), text revealed piece by piece.
  void UpdateUI(int32_t nameCode, const std::string& talk);
  // Stops a running reveal where it is.
  void StopTalk();
  void UpdateAuto();
  void OnTouchSkip();
  // The prologue replayed by a player who has already finished an ending may be skipped.
  bool IsSkippable() const;

  // The text with "{0}" replaced by the player's nickname (the previous one when empty).
  static std::string ReplaceNick(const std::string& talk);
  // The reveal pieces of a text, left to right.
  static std::vector<std::string> SplitPieces(const std::string& text);
  // Whether the reveal (or its hold) is still running.
  bool IsTyping() const { return m_bTyping; }
  // How far the frame stands above its own place to clear a shown banner (0 when none shows);
  // what the screens stacked on the talk box rise by too.
  float BannerLift() const;

 private:
  void StartTyping();
  void FinishTyping();
  float Speed() const;
  // The nickname prompt of the second episode.
  bool IsNickInputLine() const;
};
