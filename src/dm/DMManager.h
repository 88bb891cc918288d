#pragma once
// The chat engine: plays one direct-message chat at a time, line by line, into the chat room.
//
// A chat is a script of numbered lines. The line task steps through them: each line waits
// its SPEED (seconds; 0 = one second) divided by the chosen speed (1, 1.5, 2 or 3 for None,
// Fast, Fast2X, Fast3X), then is presented: its music and effect cues, its background, its
// message, and the choice list it offers (SELECT_GROUP). A Button line stops the task until
// the player taps Send; a chosen reply jumps to the line after the option's label line
// (BUTTON_INDEX + 1) and follows its branch tag (SELECT_TYPE): lines of other nonzero tags are
// skipped, the first common line (tag 0) ends the branch. A reply with a target raises that
// character's affection once per option, whatever the replays. A line marked ESCAPE ends the
// chat 1.5 s after it shows: an ending chat then starts the character's chain over (granting
// its rewards the first time), any other chat moves the chain on when it was the player's
// current one.
//
// States: None (nothing played since start) -> DM -> Select (a choice is offered) ->
// SelectTalk (a reply's branch) -> DM. The state stays where it was when a chat ends, so
// IsPlay() stays true; whether a chat room is open is ChatRoom().
//
// A scene-object singleton; the line task and the music fade advance in its per-frame step.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/records/DMData.h"
#include "dm/DMChatRoomView.h"
#include "dm/DMStoryData.h"
#include "frame/EnumName.h"
#include "frame/SingletonSceneObject.h"

class DMManager : public Tirvex::SingletonSceneObject<DMManager> {
 public:
  enum class kSTATE { None = 0, DM = 1, Select = 2, SelectTalk = 3 };
  TX_ENUM_NAMES_IN_CLASS(kSTATE, None, DM, Select, SelectTalk)
  enum class kNOTIFY { FinishDM = 0, PauseDM = 1, ResumeDM = 2 };
  enum class kAUTO { None = 0, Fast = 1, Fast2X = 2, Fast3X = 3 };
  TX_ENUM_NAMES_IN_CLASS(kAUTO, None, Fast, Fast2X, Fast3X)

  static constexpr const char* kDM_SCRIPT_DIRECTORY = "Scripts/DM/{0}";
  static constexpr float kDEFAULT_SPEED = 1.0f;
  static constexpr float kSTOP_BGM_DELAY = 2.0f;
  static constexpr float kFINISH_DELAY = 1.5f;
  // Bundle texts of the popup after an ending chat's first clear: with and without an
  // affection condition.
  static constexpr int kTEXT_ENDING_WITH_CONDITION = 1000016;
  static constexpr int kTEXT_ENDING = 1000015;

  // Opens the chat room and hands it over once it exists (by default: pushes UIDMChatRoom).
  using ChatRoomOpener = std::function<void(std::function<void(DMChatRoomView*)> created)>;
  // Told of every line as it is presented, with its text in the current language.
  using LineListener = std::function<void(const DMStoryData& line, const std::string& text)>;

  // --- life cycle
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;
  void SetChatRoomOpener(ChatRoomOpener opener) { m_OpenChatRoom = std::move(opener); }
  void SetLineListener(LineListener listener) { m_LineListener = std::move(listener); }

  // --- playing
  void StartDM(const DMStorySeqData& data);
  // Jumps to line nextIndex at once (Send, a reply) and follows its branch.
  void MoveToNext(int32_t nextIndex);
  // A reply option was picked: its affection (once per option), then its branch.
  void SelectOption(const DMSelectData& option);
  void Notify(int value) override;
  void Notify(kNOTIFY value) { Notify(static_cast<int>(value)); }
  // Stops and discards the line task (the chat room closing, a missing line).
  void FinishDM();
  // Holds the line task where it is.
  void PauseDM();
  // Lets it go on, unless a choice is offered or Send is waiting for the player.
  void ResumeDM();
  // The chat room is going: the engine stops playing into it.
  void ForgetChatRoom(const DMChatRoomView* room);

  // --- queries
  // The text of line `index` in the current language (KOREAN for Korean, else ENGLISH).
  std::string GetText(int32_t index) const;
  const DMStoryData* GetLine(int32_t index) const;
  kSTATE GetState() const { return m_State; }
  bool IsPlay() const { return m_State != kSTATE::None; }
  int32_t GetCurrentIndex() const { return m_Index; }
  int32_t GetCurrentScriptIndex() const { return m_Index; }
  float GetDelay() const { return m_Delay; }
  kAUTO Auto() const { return m_Auto; }
  void Auto(kAUTO value) { m_Auto = value; }
  const DMStorySeqData& GetStorySeq() const { return m_StorySeq; }
  DMChatRoomView* ChatRoom() const { return m_DMChatRoom; }
  // The line task exists (it may be paused).
  bool IsTaskAlive() const { return m_Task.alive; }
  bool IsTaskPaused() const { return m_Task.paused; }

  // A message's text in the current language.
  static std::string TextOf(const DMScriptData& script);
  // Seconds a line waits before it shows.
  static float LineDelay(float speed, kAUTO autoSpeed);

 private:
  enum class kPHASE { Step, Delay, Escape };
  struct LineTask {
    bool alive = false;
    bool paused = false;
    kPHASE phase = kPHASE::Step;
    float wait = 0;
    // The task acts from this frame on (a wait of one frame).
    uint64_t notBefore = 0;
  };

  void OpenChatRoom(std::function<void(DMChatRoomView*)> created);
  void LoadLines(const std::string& storyName);
  void Schedule(kPHASE phase, float wait);
  void StepTask(float deltaTime);
  void NextLine();
  void UpdateStory(const DMStoryData& line);
  void MusicCue(const std::string& bgm);
  void StepMusicFade(float deltaTime);
  void CancelMusicFade();
  void EndOfDM();
  void FinishEnding(const DMStorySeqData& seq);
  void ShowFirstClear(const DMStorySeqData& seq);

  // --- the chat being played
  DMChatRoomView* m_DMChatRoom = nullptr;
  int32_t m_Index = 0;
  int32_t m_SelectType = 0;
  kSTATE m_State = kSTATE::None;
  DMStorySeqData m_StorySeq;
  std::vector<DMStoryData> m_ListOfDMStory;
  std::unordered_map<int32_t, size_t> m_LineByIndex;
  bool m_IsEscape = false;
  float m_Delay = 0;
  kAUTO m_Auto = kAUTO::None;
  LineTask m_Task;
  // A reply is being applied (its request or its gauge); further picks wait.
  bool m_bSelecting = false;
  bool m_bSelectRequested = false;

  // --- the music fade of a "1" cue
  bool m_bFading = false;
  float m_FadeRemaining = 0;
  float m_FadeVolume = 1;

  ChatRoomOpener m_OpenChatRoom;
  LineListener m_LineListener;
};
