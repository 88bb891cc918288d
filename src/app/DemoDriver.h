#pragma once
// Plays the game unattended, as a player would, through the same taps a player makes.
//
// The start of the game (--demo): it agrees to the content download, signs in as a guest,
// reads and closes the notices, touches to start, plays the prologue (taps to advance, the
// first option at each choice, confirming every popup), reads the lobby tutorial and ends in the
// lobby. Each step is printed on standard output; with a screenshot folder it keeps a picture
// of the title, the guest popup, the notices, the first story line, the tutorial and the lobby.
//
// In episode mode it reaches a story through the lobby's own buttons and prints every line as
// it plays (index, speaker and text). A main-line story ahead of the player is reached by
// playing the main line up to it with the episode button, since the server takes the main line
// only in order: a patrol or night watch on the way is chosen on the map (the first character)
// and played with a ticket when the player has one or owns it, else given up; the ending step
// opens the ending selector, where the first open character is picked; when the finished
// ending opens the true ending it is taken and played. Any other story (an earlier one, a
// memory, an ending, a chapter) plays as a replay, which reports nothing and which no lobby
// button offers. The pace says how a story advances: taps (unless `tapStory` is off: a player
// at the window taps), auto-play at normal or double speed, or fast-forward to each choice. At
// the critical situation the driver wears the asked-for outfit when the player owns it, then
// answers "Continue" (and ignores the warning when it is not worn). When the asked story is
// left, the player's record as the server holds it is printed ("record: {...}").
//
// In chat mode (--play-dm) it starts the game as the demo does (a new record plays the
// prologue and the lobby tutorial), taps the lobby's DM button and hands the frames to the chat
// player (DMPlayer, DemoDriverChats.cpp), which plays one character's chain to its ending chat.
//
// What the driver does in a frame is decided by a table of steps, one per screen it knows, in
// order; the first step whose screen is showing acts. A new screen joins by adding its step.
// A run that makes no progress for `stallFrames` frames (no step, no new line, no change of the
// open screens) has stalled. Frames spent waiting for a download or a server call do not count,
// since headless frames run much faster than the transfer: such a wait stalls the run after the
// same span in real time (`stallFrames` at 60 frames a second), and on the headless host each of
// its frames waits for the worker's answer (at most a frame's time) instead of spinning. The
// result is Running until the run is done or stalled.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
  int playEpisode = 0;        // 0: the start of the game; else that story
  int playDM = 0;             // else a chat character's chain (DMPlayer), from the lobby
  StoryPace pace = StoryPace::Tap;
  bool tapStory = true;
  // At a critical situation, wear the asked-for outfit when it is owned.
  bool wearOwnedOutfit = true;
  uint64_t stallFrames = 5400;
  // Whether a download or a server call is in flight; empty: the game's own (WorkInFlight.h).
  std::function<bool()> workInFlight;
  // After the episodes, the tour of the lobby's screens (DemoDriverTour.cpp).
  bool tour = false;
  // The tour's record: the main line up to the first visit.
  static constexpr int kTOUR_EPISODES = 3;
};

class DemoDriver {
 public:
  // Failed: the tour found a shown button that opens nothing.
  enum class Result { Running, Done, Stalled, Failed };
  // One entry of the step table: true when its screen was showing and it acted (or waits).
  struct Step {
    std::string name;
    std::function<bool()> run;
  };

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
  const std::vector<Step>& Steps() const { return m_Steps; }

 private:
  // Frames to let a screen settle (its opening tweens) before touching or picturing it.
  static constexpr uint64_t kSETTLE = 30;

  void Print(const std::string& text);
  void Progress() {
    m_IdleFrames = 0;
    m_WaitingSince.reset();
  }
  bool WorkInFlight() const;
  // A press and release at the node's centre; false when it is not shown.
  bool TapNode(ui::Node* node);
  void TapUi(platform::Vec2 point);
  // Writes the picture once per name; the path written, or empty.
  std::string Shot(const std::string& name);
  // True once the screen `name` has been showing for `frames` frames (counted from the first
  // frame this is asked); Forget starts the count again.
  bool Settled(const std::string& name, uint64_t frames);
  void Forget(const std::string& name) { m_SeenSince.erase(name); }
  void Wait(uint64_t frames);

  // --- the steps, in table order
  bool StepPopup();
  bool StepReward();
  bool StepNotice();
  bool StepConfig();
  bool StepGuest();
  bool StepTitle();
  bool StepTutorial();
  bool StepAttendance();
  bool StepEventPopup();
  bool StepUpperBody();
  bool StepSubTitle();
  bool StepEndingSelector();
  bool StepFinishedEnding();
  bool StepStory();
  bool StepSpinOffMenu();
  bool StepMemory();
  bool StepLobby();
  bool StepLeft();
  bool StepTour();

  // --- the tour (DemoDriverTour.cpp)
  struct TourStop {
    std::string what;                     // the button, for the messages
    std::function<bool()> tap;            // false: the button is not shown, the stop is skipped
    std::function<std::string()> opened;  // the screen that opened; empty: nothing did
    std::string picture;
    std::function<void()> back;  // the way back, when the next stop needs it
    // When set, the stop is judged once this holds (a restart, say), or after kREADY_FRAMES.
    std::function<bool()> ready = {};
  };
  static constexpr uint64_t kREADY_FRAMES = 7200;
  void BeginTour();
  std::vector<TourStop> TourStops();
  // The stops of the card list (from the lobby's card button at `path`) and of the diary (from
  // the map), in DemoDriverCards.cpp.
  std::vector<TourStop> CardTourStops(const std::string& path);
  std::vector<TourStop> DiaryTourStops();
  // The language screen from the settings, Korean chosen: the game starts again in Korean.
  std::vector<TourStop> LanguageTourStops();
  // The mailbox's stops (from its lobby button), then the attendance and the event popup.
  void AddMailStops(std::vector<TourStop>& stops, const std::string& button);
  // The hallway's stops (DemoDriverHallway.cpp): its screen with the reward list, the place
  // exchange, and a quest under way; `button` is the lobby's quest button.
  void AddHallwayStops(std::vector<TourStop>& stops, const std::string& button);
  // The store's stops (DemoDriverTourStore.cpp): the shop's tabs and a purchase, the
  // probabilities, the wardrobe's costume, the daily pass and its reward.
  std::vector<TourStop> StoreTourStops();
  // Sharing and free rubies (DemoDriverTourShare.cpp): the share popup from the lobby
  // character, the free-charging popup and the offerwall.
  std::vector<TourStop> ShareTourStops();
  // The class of the top screen ("" when none).
  static std::string TopScreen();
  // The name when it is the top screen, else "".
  static std::string TopIf(const char* name);

  // Picks what to touch in the story: a choice, a popup's confirmation, or the next line.
  void StepStoryLine();
  // Answers the critical situation; true when it was showing.
  bool AnswerCritical();
  // Plans the stories that lead to the asked one.
  void PlanEpisodes();
  // Starts a story no lobby button offers, as a replay.
  void StartReplay(int index);
  // Taps the lobby's DM button and hands the run (or the tour's stop) to the chat player.
  bool OpenChats(int charCode);
  // One frame of the chat player while it runs.
  bool StepChats();
  // Turns auto-play on when the pace asks for it.
  void ApplyPace();
  // Asks the server for the player's record and finishes once it is printed.
  void PrintRecordAndFinish();
  void Finish(Result result, const std::string& why);
  std::string Signature() const;

  platform::Host& m_Host;
  DemoOptions m_Options;
  std::vector<Step> m_Steps;
  Result m_Result = Result::Running;
  std::string m_Why;
  std::string m_Transcript;
  uint64_t m_Frame = 0;
  uint64_t m_IdleFrames = 0;
  // Since when, without progress, the run has been waiting for work in flight.
  std::optional<std::chrono::steady_clock::time_point> m_WaitingSince;
  uint64_t m_WaitUntil = 0;  // no touch before this frame
  std::string m_LastSignature;
  std::set<std::string> m_Shots;
  std::map<std::string, uint64_t> m_SeenSince;

  // --- the story on the way
  bool m_StoryStarted = false;
  bool m_FirstLineShot = false;
  uint64_t m_FirstLineFrame = 0;
  int m_Lines = 0;
  bool m_ReapplyPace = false;
  int m_SkippedFrom = 0;   // the line the last fast-forward started from
  bool m_Wearing = false;  // a costume change is on its way
  bool m_EndingPicked = false;
  bool m_EndingClosed = false;

  // --- episode mode
  bool m_Planned = false;
  bool m_Replay = false;         // the asked story is not on the main line ahead
  bool m_TargetStarted = false;  // the asked story (or its ending selector) has begun
  bool m_TrueEndingTapped = false;
  bool m_Touring = false;
  std::vector<TourStop> m_TourStops;
  size_t m_TourStop = 0;
  bool m_TourTapped = false;
  uint64_t m_TourReadyWait = 0;
  int m_TourSeen = 0;
  // A stop started a story (a card story): the steps below the tour play it to its end.
  bool m_TourStory = false;
  std::vector<std::string> m_DeadButtons;
  bool m_RecordAsked = false;

  // --- chats (--play-dm, and the tour's stop at the chat list)
  std::unique_ptr<DMPlayer> m_DMPlayer;
};

}  // namespace app
