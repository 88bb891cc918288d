/*
 * Carries one story line from the engine to the screen and reports back when it is done. UpdateUI
 * logs and voices the line, gives the label the full text and queues its pieces; Update then takes
 * them off the queue frame by frame until FinishTyping sends EndTalkEffect to StoryManager. A tap
 * reaches Notify as EndEffect and cuts this short. StoryManager's auto mode sets the speed and the
 * hold at the end, and while m_bWaitInputNick is set the report is held back until EndInputNick
 * arrives.
 */
#include "story/UITalkBox.h"

#include <algorithm>

#include "content/Constants.h"
#include "content/TableManager.h"
#include "frame/GameManager.h"
#include "frame/SelfVoicing.h"
#include "localization/TextManager.h"
#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/TextMarkup.h"
#include "server/DataManager.h"
#include "story/BannerRoom.h"
#include "story/ReaderSettings.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/UIInputNickName.h"
#include "story/UITalkLog.h"

namespace {

void NotifyStory(StoryManager::kNOTIFY value) {
  StoryManager::Instance().Notify(value);
}

}  // namespace

void UITalkBox::Initialization() {
  TxLayer::Initialization();
  TopCheckable = false;
  EscapeEvent = false;
  m_RootOfFrame = GetNode()->Find("Frame");
  m_RootOfSkip = GetNode()->Find("Frame/Skip");
  m_RootOfNameTag = GetNode()->Find("Frame/NameTag");
  m_RootOfDebug = GetNode()->Find("Frame/Debug");
  ui::Node* name = GetNode()->Find("Frame/NameTag/Label");
  ui::Node* talk = GetNode()->Find("Frame/Talk");
  m_LabelName = name ? name->GetComponent<ui::Label>() : nullptr;
  m_LabelTalk = talk ? talk->GetComponent<ui::Label>() : nullptr;
  if (!m_RootOfFrame) ReportBindFailure("Frame");
  // The frame's height and the font size are read once, before anything changes them. Update moves
  // the frame and UpdateUI scales the font from these values, so reading them again later would
  // add one change on top of another.
  if (m_RootOfFrame) m_fFrameRestY = m_RootOfFrame->position.y;
  if (m_LabelTalk) m_fTalkFontSize = m_LabelTalk->FontSize();
  if (!m_RootOfSkip) ReportBindFailure("Frame/Skip");
  if (!m_RootOfNameTag) ReportBindFailure("Frame/NameTag");
  if (!m_LabelName) ReportBindFailure("Frame/NameTag/Label (label)");
  if (!m_LabelTalk) ReportBindFailure("Frame/Talk (label)");
  BindHandler("OnTouchSkip", [this] { OnTouchSkip(); });
  TxObject::Hide();
}

bool UITalkBox::IsSkippable() const {
  if (!StoryManager::Exists()) return false;
  return StoryManager::Instance().GetCurrentType() == Tirvex::kEPISODE_TYPE::Prologue &&
         !DataManager::Instance().UserData().ENDING_LIST.empty();
}

// The reset applies to a hidden box alone. UpdateUI calls this for each line with text, so while
// the box stays active the play time runs on and a skip button hidden by a tap stays hidden.
void UITalkBox::Show() {
  if (!IsActive()) {
    m_fPlayTime = 0;
    if (m_RootOfFrame) m_RootOfFrame->SetActive(true);
    if (m_RootOfSkip) m_RootOfSkip->SetActive(IsSkippable());
    if (m_RootOfDebug) m_RootOfDebug->SetActive(false);
  }
  TxObject::Show();
}

// Copies the text in one pass and never searches what it has inserted, so a nickname that itself
// contains "{0}" cannot loop. "Hi {0}!" with the nickname "Bo" becomes "Hi Bo!"; with both names
// empty the token just disappears.
std::string UITalkBox::ReplaceNick(const std::string& talk) {
  static const std::string kToken = "{0}";
  if (talk.find(kToken) == std::string::npos) return talk;
  const GAME_DATA& user = DataManager::Instance().UserData();
  const std::string& nick = user.NICK.empty() ? user.PREV_NICK : user.NICK;
  std::string out;
  size_t from = 0;
  for (size_t at; (at = talk.find(kToken, from)) != std::string::npos; from = at + kToken.size())
    out.append(talk, from, at - from).append(nick);
  out.append(talk, from, std::string::npos);
  return out;
}

// Joined in order, the pieces give back the text unchanged. "[b]Hi[/b]" gives four: "[b]", "H",
// "i", "[/b]".
std::vector<std::string> UITalkBox::SplitPieces(const std::string& text) {
  std::vector<std::string> pieces;
  size_t i = 0;
  while (i < text.size()) {
    size_t length = ui::MarkupTagLength(text, i);
    if (!length) length = ui::Utf8CharLength(text, i);
    pieces.push_back(text.substr(i, length));
    i += length;
  }
  return pieces;
}

bool UITalkBox::ApplySetting(const std::string& name, float value) {
  if (name == "kTYPING_DELAY")
    kTYPING_DELAY = value;
  else if (name == "kTYPING_END_DELAY")
    kTYPING_END_DELAY = value;
  else
    return false;
  return true;
}

// The empty NICK is part of the test, so a replay of this line with a saved nickname plays like
// any other line.
bool UITalkBox::IsNickInputLine() const {
  const StoryManager& story = StoryManager::Instance();
  return story.GetCurrentIndex() == Constants::kNICK_INPUT_DIRECTION_INDEX &&
         story.GetCurrentScriptIndex() == Constants::kNICK_INPUT_SCRIPT_INDEX &&
         DataManager::Instance().UserData().NICK.empty();
}

void UITalkBox::UpdateUI(int32_t nameCode, const std::string& talk) {
  // An empty line has nothing to reveal, so its end is reported at once and the engine does not
  // wait; the box keeps what it showed.
  if (talk.empty()) {
    NotifyStory(StoryManager::kNOTIFY::EndTalkEffect);
    return;
  }
  // Pieces left from an interrupted line must go first, or they would be revealed ahead of the new
  // ones.
  StopTalk();
  if (m_RootOfNameTag) m_RootOfNameTag->SetActive(nameCode != 0);
  if (nameCode != 0 && m_LabelName) {
    m_LabelName->SetText(nameCode == Constants::kREPLACE_USER_NICK
                             ? DataManager::Instance().UserData().NICK
                             : TextManager::Instance().GetBundleText(nameCode));
  }
  std::string text = ReplaceNick(talk);
  UITalkLog::AddLog(nameCode, text);
  Tirvex::SelfVoicing::Say(nameCode != 0 && m_LabelName ? m_LabelName->Text() + ": " + text : text);
  Show();
  // HideTalkBox turns off the frame but leaves the box active, and Show skips an active box, so
  // the frame is turned on again here.
  if (m_RootOfFrame) m_RootOfFrame->SetActive(true);
  m_nRevealed = 0;
  if (m_LabelTalk) {
    m_LabelTalk->SetFontSize(m_fTalkFontSize * story::ReaderTextScale());
    m_LabelTalk->SetText(text);
    m_LabelTalk->SetMaxVisibleCharacters(0);
  }
  for (std::string& piece : SplitPieces(text)) m_QueueOfPieces.push_back(std::move(piece));
  StartTyping();

  if (IsNickInputLine()) {
    // The line waits for the prompt, not for its reveal: only EndInputNick lets it go on.
    m_bWaitInputNick = true;
    // The wait flag is already set when these calls run, so a talk end reached from inside them is
    // held back too.
    StoryManager& story = StoryManager::Instance();
    story.Auto(StoryManager::kAUTO::None);
    story.Notify(StoryManager::kNOTIFY::InputNickname);
    Tirvex::GameManager::Instance().Push<UIInputNickName>(UIInputNickName::kPREFAB);
  }
}

void UITalkBox::StartTyping() {
  m_bTyping = true;
  m_fTypingTime = 0;
  m_bEndDelay = false;
  m_fEndDelayTime = 0;
}

void UITalkBox::StopTalk() {
  m_bTyping = false;
  m_bEndDelay = false;
  m_QueueOfPieces.clear();
}

// Normal and plain auto-play give 1. In Fast2X a table value of 1 gives 2, and 3 gives 6.
float UITalkBox::Speed() const {
  if (StoryManager::Exists() && StoryManager::Instance().Auto() == StoryManager::kAUTO::Fast2X) {
    // A missing or non-positive speed would stall auto-play: read it as normal speed.
    int32_t value = TableManager::Instance().GetValue(Constants::kIVALUE_STORY_AUTO_2X_SPEED);
    return 2.0f * static_cast<float>(std::max(value, 1));
  }
  return 1.0f;
}

float UITalkBox::BannerLift() const {
  return m_RootOfFrame ? m_RootOfFrame->position.y - m_fFrameRestY : 0;
}

void UITalkBox::Update(const platform::FrameTime& time) {
  // Runs before the typing check so that the frame follows the banner even when no line is being
  // revealed.
  if (m_RootOfFrame) story::KeepAboveBanner(*m_RootOfFrame, m_fFrameRestY);
  if (IsActive()) m_fPlayTime += time.deltaTime;
  if (!m_bTyping) return;
  float speed = Speed();
  if (!m_QueueOfPieces.empty()) {
    m_fTypingTime += speed * time.deltaTime;
    if (m_fTypingTime >= kTYPING_DELAY) {
      // The rest is carried over, not dropped: with a delay of 0.25, a timer at 0.30 keeps 0.05
      // for the next piece.
      m_fTypingTime -= kTYPING_DELAY;
      const std::string& piece = m_QueueOfPieces.front();
      // A piece that is a tag from end to end shows nothing, so it uses up its turn without
      // raising the visible count.
      if (ui::MarkupTagLength(piece, 0) != piece.size()) ++m_nRevealed;
      m_QueueOfPieces.pop_front();
      if (m_LabelTalk)
        m_LabelTalk->SetMaxVisibleCharacters(m_QueueOfPieces.empty() ? -1 : m_nRevealed);
    }
    if (!m_QueueOfPieces.empty()) return;
    // Auto-play is looked at when the last piece is out, so switching it during the reveal still
    // counts for this line. Without a hold the line finishes in this same frame.
    m_bEndDelay = m_IsEndTypingDelay;
    m_fEndDelayTime = 0;
    if (m_bEndDelay) return;
  } else if (m_bEndDelay) {
    m_fEndDelayTime += time.deltaTime;
    float hold = kTYPING_END_DELAY;
    // The hold shrinks only above double speed: at speed 2 it stays 0.25, at speed 4 it is 0.125.
    if (speed > 1.0f) hold /= speed / 2.0f;
    if (m_fEndDelayTime < hold) return;
  }
  // A line that came out with no pieces at all also ends up here, on its first Update.
  FinishTyping();
}

// The flags are cleared before the report, so a next line started from inside that call keeps its
// own typing state.
void UITalkBox::FinishTyping() {
  m_bTyping = false;
  m_bEndDelay = false;
  if (!m_bWaitInputNick) NotifyStory(StoryManager::kNOTIFY::EndTalkEffect);
}

void UITalkBox::Notify(int value) {
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::EndEffect: {
      // In auto-play a tap does not cut the line short; the timed reveal and its hold run to their
      // end.
      if (StoryManager::Exists() && StoryManager::Instance().Auto() != StoryManager::kAUTO::None)
        return;
      StopTalk();
      if (m_LabelTalk) m_LabelTalk->SetMaxVisibleCharacters(-1);
      if (!m_bWaitInputNick) NotifyStory(StoryManager::kNOTIFY::EndTalkEffect);
      break;
    }
    case kNOTIFY::HideTalkBox:
      if (m_RootOfFrame) m_RootOfFrame->SetActive(false);
      break;
    // Sends the report that was held back during the prompt, whether or not the reveal has
    // finished.
    case kNOTIFY::EndInputNick:
      m_bWaitInputNick = false;
      NotifyStory(StoryManager::kNOTIFY::EndTalkEffect);
      break;
    case kNOTIFY::UpdateAuto:
      UpdateAuto();
      break;
  }
}

void UITalkBox::UpdateAuto() {
  m_IsEndTypingDelay =
      StoryManager::Exists() && StoryManager::Instance().Auto() != StoryManager::kAUTO::None;
}

void UITalkBox::OnTouchSkip() {
  // Hidden before the jump so that the skip cannot be tapped a second time.
  if (m_RootOfSkip) m_RootOfSkip->SetActive(false);
  Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::Touch_01);
  StoryManager::Instance().SkipToDistractor();
}
