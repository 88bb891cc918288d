/*
 * Plays a chat script as a small task stepped once per frame. StartDM resets the playback data and
 * asks for a room; once the room is handed over, the lines are loaded and the first step is
 * scheduled. NextLine then picks a line and its delay, StepTask waits the delay out, and
 * UpdateStory cues the sound and sends background, message and choices to the room through nested
 * callbacks. Replies and Send enter through MoveToNext, which presents a line without a delay. The
 * room pointer is borrowed, so a closing room has to call ForgetChatRoom.
 */
#include "dm/DMManager.h"

#include "content/Enums.h"
#include "content/TableManager.h"
#include "content/UtilManager.h"
#include "dm/UIDMChatRoom.h"
#include "dm/UIDMList.h"
#include "frame/Engine.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "localization/LocalizationSettings.h"
#include "platform/Host.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AppEventManager.h"
#include "story/SoundManager.h"

using Tirvex::GameManager;
using Tirvex::SoundManager;

namespace {

// Below this a wait counts as over (frame times do not add up to round figures).
constexpr float kWAIT_EPSILON = 1e-4f;

// Without a host the count is 0, so a scheduled task may act from frame 1 on.
uint64_t CurrentFrame() {
  return Tirvex::HasHost() ? Tirvex::Host().Time().frameCount : 0;
}

void NotifyList(UIDMList::kNOTIFY notify) {
  GameManager::Instance().Notify<UIDMList>(notify);
}

}  // namespace

// ==== life cycle

void DMManager::DisposeObject() {
  FinishDM();
  // Cancelled before the base class disposes of the singleton, so a fade cut short still gives the
  // music volume back.
  CancelMusicFade();
  m_DMChatRoom = nullptr;
  Tirvex::SingletonSceneObject<DMManager>::DisposeObject();
}

void DMManager::Update(const platform::FrameTime& time) {
  // Stepped outside the task's conditions, so a paused or finished chat does not freeze a fade
  // halfway.
  StepMusicFade(time.deltaTime);
  if (m_Task.alive && !m_Task.paused && time.frameCount >= m_Task.notBefore)
    StepTask(time.deltaTime);
}

// ==== starting

void DMManager::StartDM(const DMStorySeqData& data) {
  // One chat room at a time: a chat started from an open room replaces it.
  auto& screens = GameManager::Instance();
  // The old room's disposal discards the task, clears the room pointer and starts the lobby music,
  // so it has to come before the resets and StopBGM below.
  if (!m_OpenChatRoom && screens.HasKey<UIDMChatRoom>()) screens.Pop<UIDMChatRoom>();
  m_StorySeq = data;
  AppEventManager::Instance().AppEventDMPlay(data.GROUP.MAIN, data.STORY_NAME,
                                             DataManager::Instance().GetIsUserDMPurchase(data.INDEX));
  CancelMusicFade();
  if (SoundManager::Exists()) SoundManager::Instance().StopBGM();
  m_Auto = kAUTO::None;
  // NextLine increments before it looks up, so playing begins with the line whose INDEX is 1.
  m_Index = 0;
  m_IsEscape = false;
  m_bSelecting = m_bSelectRequested = false;
  m_ListOfDMStory.clear();
  m_LineByIndex.clear();
  m_Task = {};
  // The task comes alive only in this callback; until a room is handed over, Update has no line to
  // step.
  OpenChatRoom([this](DMChatRoomView* room) {
    m_DMChatRoom = room;
    LoadLines(m_StorySeq.STORY_NAME);
    room->UpdateUI(m_StorySeq.GROUP.MAIN);
    m_State = kSTATE::DM;
    // The first step comes a frame later, when the room and the lines exist.
    m_Task.alive = true;
    Schedule(kPHASE::Step, 0);
  });
}

void DMManager::OpenChatRoom(std::function<void(DMChatRoomView*)> created) {
  if (m_OpenChatRoom) {
    m_OpenChatRoom(std::move(created));
    return;
  }
  GameManager::Instance().Push<UIDMChatRoom>([created](UIDMChatRoom* room) { created(room); },
                                             UIDMChatRoom::kPREFAB);
}

void DMManager::LoadLines(const std::string& storyName) {
  const std::string path = Tirvex::FrameTexts::FormatFirst(kDM_SCRIPT_DIRECTORY, storyName);
  m_ListOfDMStory =
      Tirvex::UtilManager::Instance().ParseToBundleJson<DMStoryData>(kBUNDLE_NAME::Scripts, path);
  for (size_t i = 0; i < m_ListOfDMStory.size(); ++i)
    m_LineByIndex.emplace(m_ListOfDMStory[i].INDEX, i);  // the first of a repeated number wins
}

// The pointer leads into m_ListOfDMStory and is invalid once StartDM clears that list. It is null
// when no line carries the number.
const DMStoryData* DMManager::GetLine(int32_t index) const {
  auto it = m_LineByIndex.find(index);
  return it == m_LineByIndex.end() ? nullptr : &m_ListOfDMStory[it->second];
}

std::string DMManager::GetText(int32_t index) const {
  const DMStoryData* line = GetLine(index);
  return line ? TextOf(line->SCRIPT) : std::string();
}

std::string DMManager::TextOf(const DMScriptData& script) {
  const bool korean = LocalizationSettings::Instance().IsCurrentLanguage(Language::Korean);
  return korean ? script.KOREAN : script.ENGLISH;
}

// A SPEED of 3 at Fast waits 2 s; a SPEED of 0 at Fast2X waits 0.5 s.
float DMManager::LineDelay(float speed, kAUTO autoSpeed) {
  const float base = speed == 0 ? kDEFAULT_SPEED : speed;
  switch (autoSpeed) {
    case kAUTO::Fast:
      return base / 1.5f;
    case kAUTO::Fast2X:
      return base / 2;
    case kAUTO::Fast3X:
      return base / 3;
    case kAUTO::None:
      break;
  }
  return base;
}

// ==== the line task

void DMManager::Schedule(kPHASE phase, float wait) {
  // Leaves alive and paused as they are, so scheduling neither starts nor resumes the task.
  // Scheduled in frame 100, it acts in frame 101 at the earliest, even with a wait of 0.
  m_Task.phase = phase;
  m_Task.wait = wait;
  m_Task.notBefore = CurrentFrame() + 1;
}

void DMManager::StepTask(float deltaTime) {
  switch (m_Task.phase) {
    case kPHASE::Step:
      NextLine();
      return;
    case kPHASE::Delay: {
      m_Task.wait -= deltaTime;
      if (m_Task.wait > kWAIT_EPSILON) return;
      const DMStoryData* line = GetLine(m_Index);
      if (!line) {
        FinishDM();
        return;
      }
      m_IsEscape = line->ESCAPE;
      // Scheduled before presenting: a Button line pauses the task while it is presented.
      if (m_IsEscape)
        Schedule(kPHASE::Escape, kFINISH_DELAY);
      else
        Schedule(kPHASE::Step, 0);
      UpdateStory(*line);
      return;
    }
    case kPHASE::Escape:
      // The closing wait is part of the task, so a pause holds it too and FinishDM cancels it.
      m_Task.wait -= deltaTime;
      if (m_Task.wait <= kWAIT_EPSILON) EndOfDM();
      return;
  }
}

void DMManager::NextLine() {
  ++m_Index;
  const DMStoryData* line = GetLine(m_Index);
  if (!line) {
    // The end of the lines without an escaping line: nothing is reported.
    FinishDM();
    return;
  }
  // With m_SelectType 2, a line tagged 1 is passed over at the cost of one frame, a line tagged 2
  // plays, and a line tagged 0 returns the state to DM. In state DM the tags are not compared at
  // all.
  if (m_State == kSTATE::SelectTalk && line->SCRIPT.SELECT_TYPE != m_SelectType) {
    if (line->SCRIPT.SELECT_TYPE != 0) {
      Schedule(kPHASE::Step, 0);  // another branch's line
      return;
    }
    m_SelectType = 0;
    m_State = kSTATE::DM;
  }
  // The speed is read here, so a change made during a wait applies from the next line. m_Delay is
  // kept because the room also uses it as the length of an ending picture's fade.
  m_Delay = LineDelay(line->SCRIPT.SPEED, m_Auto);
  Schedule(kPHASE::Delay, m_Delay);
}

void DMManager::UpdateStory(const DMStoryData& line) {
  MusicCue(line.SOUND.BGM);
  if (SoundManager::Exists() && !line.SOUND.SFX.empty()) {
    auto& sound = SoundManager::Instance();
    if (line.SOUND.SFX == "1")
      sound.StopEffect();
    else
      sound.PlayEffect(kBUNDLE_NAME::Sound, line.SOUND.SFX);
  }
  if (m_LineListener) m_LineListener(line, GetText(line.INDEX));
  // Set before the room is called: Send opens the choices in this state instead of moving on, and
  // ResumeDM refuses. The state itself does not pause the task; the room does that for a Button
  // line.
  if (line.SELECT_GROUP != 0) m_State = kSTATE::Select;
  if (!m_DMChatRoom) return;

  const int32_t group = line.SELECT_GROUP;
  // Copied because a room may run the callbacks later, when StartDM could already have cleared the
  // list that `line` refers to.
  const DMIllustData illust = line.ILLUST;
  const DMScriptData script = line.SCRIPT;
  auto message = [this, illust, script, group] {
    if (!m_DMChatRoom) return;
    m_DMChatRoom->UpdateScript(illust, script, [this, group] {
      // Choices wait for the message to be placed, and the room is checked again because it may
      // have gone in the meantime.
      if (group != 0 && m_DMChatRoom)
        m_DMChatRoom->UpdateSelect(TableManager::Instance().GetGroupCodeDMSelectList(group));
    });
  };
  if (line.BG.IMAGE_NAME.empty())
    message();
  else
    m_DMChatRoom->UpdateBG(line.BG.IMAGE_NAME, message);
}

// ==== jumps, pause and resume

void DMManager::MoveToNext(int32_t nextIndex) {
  m_Index = nextIndex;
  m_State = kSTATE::SelectTalk;
  const DMStoryData* line = GetLine(nextIndex);
  if (!line) {
    // Past the last line (a reply or a Send at the end of the script): the chat ends as it
    // does when the task runs out of lines.
    FinishDM();
    return;
  }
  m_SelectType = line->SCRIPT.SELECT_TYPE;
  m_IsEscape = line->ESCAPE;
  // An escaping line reached by a jump ends the chat like one reached by the task.
  if (m_IsEscape && m_Task.alive) Schedule(kPHASE::Escape, kFINISH_DELAY);
  UpdateStory(*line);
  // Comes after UpdateStory so that the new line decides: if it offers a choice or lights Send
  // again, the task stays paused.
  ResumeDM();
}

void DMManager::SelectOption(const DMSelectData& option) {
  if (m_bSelecting) {
    // A reply whose request failed leaves nothing in flight: the choice is open again.
    const bool failed = m_bSelectRequested && NetworkManager::Instance().PendingCallCount() == 0;
    if (!failed) return;
  }
  // Stays set until `next` runs, so a second tap cannot apply another reply while the request or
  // the gauge is under way.
  m_bSelecting = true;
  m_bSelectRequested = false;
  auto next = [this, option] {
    m_bSelecting = false;
    if (m_DMChatRoom) m_DMChatRoom->NotifyRoom(DMChatRoomView::kNOTIFY::Select);
    MoveToNext(option.BUTTON_INDEX + 1);
  };
  auto& data = DataManager::Instance();
  if (option.TARGET > 0 && !data.GetIsUserDMSelected(option.TARGET, option.SELECT_INDEX)) {
    m_bSelectRequested = true;
    NetworkManager::Instance().ReqDMSelect(option, [this, option, next] {
      // Cleared before the gauge opens. No call need be pending by then, and a set flag would make
      // the next tap look like a retry after a failed request.
      m_bSelectRequested = false;
      if (m_DMChatRoom)
        m_DMChatRoom->ShowAffection(option.TARGET, next);
      else
        next();
    });
    return;
  }
  next();
}

void DMManager::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::FinishDM:
      FinishDM();
      break;
    case kNOTIFY::PauseDM:
      PauseDM();
      break;
    case kNOTIFY::ResumeDM:
      ResumeDM();
      break;
  }
}

void DMManager::FinishDM() {
  // A fresh task is neither alive nor paused. The state, index and room pointer are kept.
  m_Task = {};
  m_IsEscape = false;
}

void DMManager::PauseDM() {
  if (m_Task.alive) m_Task.paused = true;
}

void DMManager::ResumeDM() {
  if (m_State == kSTATE::Select) return;
  if (m_DMChatRoom && m_DMChatRoom->IsSendEnabled()) return;
  m_Task.paused = false;
}

void DMManager::ForgetChatRoom(const DMChatRoomView* room) {
  // A room that has already been replaced must not stop the chat playing in its successor.
  if (m_DMChatRoom != room) return;
  FinishDM();
  CancelMusicFade();
  m_DMChatRoom = nullptr;
  m_bSelecting = m_bSelectRequested = false;
}

// ==== music

void DMManager::MusicCue(const std::string& bgm) {
  if (!SoundManager::Exists()) return;
  auto& sound = SoundManager::Instance();
  // Any line presented during a fade cuts it short, even one without a music cue. If the next line
  // comes 1 s into the 2 s fade, the track stops at half volume and the volume is restored.
  if (m_bFading) {
    CancelMusicFade();
    sound.StopBGM();
  }
  if (bgm.empty()) return;
  if (bgm == "1") {
    m_bFading = true;
    m_FadeRemaining = kSTOP_BGM_DELAY;
    m_FadeVolume = sound.GetBGMVolume();
    return;
  }
  sound.PlayBGM(kBUNDLE_NAME::Sound, bgm);
}

void DMManager::StepMusicFade(float deltaTime) {
  if (!m_bFading || !SoundManager::Exists()) return;
  auto& sound = SoundManager::Instance();
  m_FadeRemaining -= deltaTime;
  if (m_FadeRemaining > 0) {
    // Falls linearly from the volume at the cue: from 0.8 with 0.5 s left, it is 0.8 * 0.5 / 2 =
    // 0.2.
    sound.SetBGMVolume(m_FadeVolume * m_FadeRemaining / kSTOP_BGM_DELAY);
    return;
  }
  // Stopped before the volume goes back, or the end of the track would be heard at full level.
  sound.StopBGM();
  CancelMusicFade();
}

void DMManager::CancelMusicFade() {
  if (!m_bFading) return;
  m_bFading = false;
  // The fade borrows the chosen music volume; it goes back whatever ends the fade.
  if (SoundManager::Exists()) SoundManager::Instance().SetBGMVolume(m_FadeVolume);
}

// ==== the end of a chat

void DMManager::EndOfDM() {
  if (m_DMChatRoom) m_DMChatRoom->UpdateFinishDM();
  FinishDM();
  const DMStorySeqData seq = m_StorySeq;
  if (seq.TYPE == DMStorySeqData::kTYPE::Ending) {
    FinishEnding(seq);
    return;
  }
  // A player at order 3 who replays the chat of order 2 sends no request.
  const int32_t order = DataManager::Instance().GetUserDMOrder(seq.GROUP.MAIN);
  // Replaying an earlier chat of the chain moves nothing on.
  if (order != seq.ORDER) return;
  NetworkManager::Instance().ReqDMFinish(seq.GROUP.MAIN, order,
                                         [] { NotifyList(UIDMList::kNOTIFY::UpdateLockSlot); });
}

void DMManager::FinishEnding(const DMStorySeqData& seq) {
  // True when the user does not have this story yet. It is read before the request and carried
  // into the reply, so the popup depends on how things stood before this ending.
  const bool isClear = !DataManager::Instance().GetIsUserDMStory(seq.INDEX);
  NetworkManager::Instance().ReqDMStory(seq, isClear, [this, seq, isClear] {
    if (isClear) ShowFirstClear(seq);
    NotifyList(UIDMList::kNOTIFY::UpdateLockSlot);
    NotifyList(UIDMList::kNOTIFY::ResetScrollView);
  });
}

void DMManager::ShowFirstClear(const DMStorySeqData& seq) {
  // Undoes the highlight that UpdateFinishDM has just lit; confirming the popup lights it again.
  if (m_DMChatRoom) m_DMChatRoom->NotifyRoom(DMChatRoomView::kNOTIFY::DeactiveParticleExit);
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(seq.IF > 0 ? kTEXT_ENDING_WITH_CONDITION : kTEXT_ENDING);
  popup->UpdateConfirmBtn(true, [this] {
    if (m_DMChatRoom) m_DMChatRoom->NotifyRoom(DMChatRoomView::kNOTIFY::ActiveParticleExit);
  });
  popup->UpdateCancelBtn(false, {});
  popup->SetIgnoreBackgroundEvent(true);
  popup->Show();
}
