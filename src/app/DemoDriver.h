#pragma once
// Plays the start of the game unattended, as a new player would, through the same taps a
// player makes: it agrees to the content download, signs in as a guest, reads and closes the
// notices, touches to start, and plays the prologue (taps to advance, the first option at
// each choice, confirming every popup) until the story is left. Each step is printed on
// standard output; with a screenshot folder it keeps a picture of the title, the guest popup,
// the notices, the first story line and the end.
//
// In episode mode it starts a story directly once the guest is signed in (for content
// authors) and prints every line as it plays: index, speaker and text. A main-line story
// ahead of the player is reached by playing the main line up to it, as the player would,
// since the server takes the main line only in order; an earlier or any other story plays as
// a replay, which reports nothing. The pace says how the story advances: taps (unless
// `tapStory` is off: a player at the window taps), auto-play at normal or double speed, or
// fast-forward to each choice. Choices take the first option; at the critical situation the
// driver wears the asked-for outfit when the player owns it, then answers "Continue" (and
// ignores the warning when the outfit is not worn); at the ending step it picks the first open
// character in the ending selector, and when the finished ending opens the true ending it takes
// and plays it. When the last story is left, the
// player's record as the server holds it is printed ("record: {...}").
//
// A run that makes no progress for `stallFrames` frames (no step, no new line, no change of
// the open screens) has stalled. The result is Running until the run is done or stalled.
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "platform/Geometry.h"

namespace platform {
class Host;
}
namespace ui {
class Node;
}
class UIEndingSelector;

namespace app {

class DMPlayer;

enum class StoryPace { Tap, Auto, Auto2X, FastForward };

struct DemoOptions {
  std::string screenshotDir;  // empty: no pictures
  int playEpisode = 0;        // 0: the start of the game; else that story directly
  int playDM = 0;             // else a chat character's chain (DMPlayer)
  StoryPace pace = StoryPace::Tap;
  bool tapStory = true;
  // At a critical situation, wear the asked-for outfit when it is owned.
  bool wearOwnedOutfit = true;
  uint64_t stallFrames = 5400;
};

class DemoDriver {
 public:
  enum class Result { Running, Done, Stalled };

  DemoDriver(platform::Host& host, DemoOptions options);
  ~DemoDriver();
  DemoDriver(const DemoDriver&) = delete;
  DemoDriver& operator=(const DemoDriver&) = delete;

  // One frame of the run (the application's frame, before the scene updates).
  void OnFrame();
  Result GetResult() const { return m_Result; }
  const std::string& Why() const { return m_Why; }
  // Every line printed so far (tests read it).
  const std::string& Transcript() const { return m_Transcript; }

 private:
  void Print(const std::string& text);
  void Progress() { m_IdleFrames = 0; }
  // A press and release at the node's centre; false when it is not shown.
  bool TapNode(ui::Node* node);
  void TapUi(platform::Vec2 point);
  void Shot(const std::string& name);
  // Picks what to touch in the story: a choice, a popup's confirmation, or the next line.
  void StepStory();
  // Picks the first open character ending (two touches), else the normal ending.
  void PickEnding(UIEndingSelector& selector);
  // Answers the critical situation; true when it was showing.
  bool AnswerCritical();
  // Plans the stories that lead to the asked one and starts the first.
  void StartEpisodeDirectly();
  // Leaves the title for the chat list and hands the run to the chat player.
  void StartDMDirectly();
  void StartStory(int index);
  // Turns auto-play on when the pace asks for it.
  void ApplyPace();
  // Asks the server for the player's record and finishes once it is printed.
  void PrintRecordAndFinish();
  void Finish(Result result, const std::string& why);
  std::string Signature() const;

  platform::Host& m_Host;
  DemoOptions m_Options;
  Result m_Result = Result::Running;
  std::string m_Why;
  std::string m_Transcript;
  uint64_t m_Frame = 0;
  uint64_t m_IdleFrames = 0;
  uint64_t m_WaitUntil = 0;  // no touch before this frame
  std::string m_LastSignature;
  std::set<std::string> m_Shots;
  bool m_StoryStarted = false;
  bool m_FirstLineShot = false;
  uint64_t m_FirstLineFrame = 0;
  uint64_t m_NoticeSeenFrame = 0;
  uint64_t m_PopupSeenFrame = 0;
  uint64_t m_ChoiceSeenFrame = 0;
  uint64_t m_LeftSince = 0;
  int m_Lines = 0;
  std::deque<int> m_Stories;  // episode mode: the stories still to play, in order
  bool m_Replay = false;
  bool m_RecordAsked = false;
  bool m_ReapplyPace = false;
  int m_SkippedFrom = 0;  // the line the last fast-forward started from
  uint64_t m_CriticalSeenFrame = 0;
  bool m_Wearing = false;  // a costume change is on its way
  uint64_t m_SelectorSeenFrame = 0;
  bool m_EndingPicked = false;
  uint64_t m_EndingSeenFrame = 0;
  bool m_EndingClosed = false;
  bool m_TrueEndingStarted = false;
  std::unique_ptr<DMPlayer> m_DMPlayer;
};

}  // namespace app
