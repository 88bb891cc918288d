#pragma once
// The diary: one tab per love interest (1 to 5) with the character's profile and three
// illustrations (patrol, night watch, ending), open once the player reached that story, each
// with a "new" mark until it has been shared on both services; a puzzle page (UIDiaryPuzzle)
// instead of the profile; and the true ending's replay once the player has reached it.
//
// Template nodes: "Close" (OnBtnClose), "Tabs/1".."Tabs/5" (OnTouchTab1..5, each with "On"),
// "Profile" with "Photo" (sprite), "Title", "Name", "Age", "Height", "Intro" (labels) and
// "Patrol", "NightWatch", "Ending" (sprites, OnTouchPatrol / OnTouchNightWatch /
// OnTouchEnding, each with "New"); "TrueEnding" (OnTouchTrueEnding), "PuzzleButton"
// (OnTouchPuzzle), "Puzzle" (the puzzle page, behaviour UIDiaryPuzzle).
#include <array>
#include <cstdint>
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"
#include "story/StoryData.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui

class UIDiaryPuzzle;

class UIDiary : public Tirvex::TxLayer {
 public:
  using kEPISODE_TYPE = Tirvex::kEPISODE_TYPE;
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DIARY;
  enum class kNOTIFY { RefreshAlarm = 0, DisableCharTab = 1 };
  static constexpr int kTAB_COUNT = 5;
  static constexpr int kTEXT_TITLE = 80000;
  static constexpr int kTEXT_PATROL_LOCKED = 600196;
  static constexpr int kTEXT_NIGHT_WATCH_LOCKED = 600197;
  static constexpr int kTEXT_ENDING_LOCKED = 600094;
  static constexpr const char* kPHOTO_ATLAS = "Portrait";
  static constexpr const char* kILLUST_ATLAS = "Diary";

  // --- rules
  // The three illustration kinds in page order.
  static constexpr std::array<kEPISODE_TYPE, 3> kILLUST_TYPES = {
      kEPISODE_TYPE::Patrol, kEPISODE_TYPE::NightWatch, kEPISODE_TYPE::Ending};
  // "B" patrol, "A" night watch, "C" ending.
  static const char* IllustLetter(kEPISODE_TYPE type);
  static std::string IllustSprite(int32_t code, kEPISODE_TYPE type, bool reached);
  // The profile text ids 810<code><1..4>.
  static int32_t ProfileText(int32_t code, int32_t line);
  // The character's ending illustration is never shared (so never "new").
  static bool IsShareable(int32_t code, kEPISODE_TYPE type);
  // A "new" mark: reached, shareable and not yet shared on both services.
  static bool ShowsNew(bool reached, bool shareable, bool sharedTwitter, bool sharedInstagram);
  // Whether the player reached the character's story of that kind.
  static bool IsReached(int32_t code, kEPISODE_TYPE type);

  static void Open();

  void Initialization() override;
  void OnEscapeEvent() override;
  void Notify(int value) override;
  void OnBtnClose() { OnEscapeEvent(); }

  // Shows a character's page (nothing when it is shown already).
  void UpdateUI(int32_t code);
  void OnTouchTab(int32_t code);
  void OnTouchIllust(kEPISODE_TYPE type);
  void OnTouchTrueEnding();
  void OnTouchPuzzle();

  int32_t ShownCode() const { return m_Code; }
  UIDiaryPuzzle* Puzzle() const { return m_Puzzle; }
  bool ShowsTrueEnding() const;
  bool HasNewMark(kEPISODE_TYPE type) const;

 private:
  void RefreshAlarm();
  ui::Node* IllustNode(kEPISODE_TYPE type) const;

  std::array<ui::Node*, kTAB_COUNT> m_Tabs{};
  ui::Node* m_RootOfProfile = nullptr;
  ui::Sprite* m_SpritePhoto = nullptr;
  ui::Label* m_LabelTitle = nullptr;
  std::array<ui::Label*, 4> m_LabelProfile{};
  std::array<ui::Sprite*, 3> m_SpriteIllust{};
  ui::Node* m_RootOfTrueEnding = nullptr;
  ui::Node* m_RootOfPuzzle = nullptr;
  UIDiaryPuzzle* m_Puzzle = nullptr;
  int32_t m_Code = -1;
};
