#include "app/DemoDriver.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "frame/GameManager.h"
#include "frame/TxLayer.h"
#include "frame/UINetworkProgress.h"
#include "frame/UIPopup.h"
#include "lobby/UITitle.h"
#include "localization/TextManager.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "server/DataManager.h"
#include "server/FirebaseManager.h"
#include "server/NetworkManager.h"
#include "server/UIGuestLoginPopup.h"
#include "server/UINotice.h"
#include "story/StoryManager.h"
#include "story/StoryPresenters.h"
#include "story/UICriticalSituation.h"
#include "story/UIDistractor.h"
#include "story/UIDistractorSlot.h"
#include "story/UIEndingSelector.h"
#include "story/UIFinishedEnding.h"
#include "story/UIHallwayReward.h"
#include "story/UIInputNickName.h"
#include "story/UITalkBox.h"

namespace app {

namespace {

using Tirvex::GameManager;

// Frames to let a screen settle (its opening tweens) before touching or picturing it.
constexpr uint64_t kSETTLE = 30;
// Frames between two taps on a story line: one completes the text, the next advances.
constexpr uint64_t kLINE_TAP = 12;
// Frames the first line is given to fade in and type itself out before its picture.
constexpr uint64_t kFIRST_LINE_FRAMES = 300;
// Frames the story must stay closed before the run counts as done.
constexpr uint64_t kLEFT_FRAMES = 30;
// Where a tap advances the story: the scene, away from the options bar and the talk box.
constexpr platform::Vec2 kSTORY_TAP{0, 150};
// The name the driver gives when the story asks for one.
constexpr const char* kNICKNAME = "Mina";
// Where a tap starts the game: the start area below the characters.
constexpr platform::Vec2 kSTART_TAP{0, -300};

// The first active button below `node`, in tree order.
ui::Node* FirstButton(ui::Node* node) {
  if (!node || !node->ActiveSelf()) return nullptr;
  if (node->GetComponent<ui::Button>()) return node;
  for (auto& child : node->Children())
    if (ui::Node* found = FirstButton(child.get())) return found;
  return nullptr;
}

// The first active node named `name` at or below `node`.
ui::Node* FindNamed(ui::Node* node, const std::string& name) {
  if (!node || !node->ActiveSelf()) return nullptr;
  if (node->Name() == name) return node;
  for (auto& child : node->Children())
    if (ui::Node* found = FindNamed(child.get(), name)) return found;
  return nullptr;
}

bool IsMainLineType(kEPISODE_TYPE type) {
  return type == kEPISODE_TYPE::Prologue || type == kEPISODE_TYPE::Episode ||
         type == kEPISODE_TYPE::Critical || type == kEPISODE_TYPE::Patrol ||
         type == kEPISODE_TYPE::NightWatch;
}

// The first option a player would pick: the head row's slot gives the story up instead, and
// an option that costs rubies or an advertisement comes only when no free one is left.
ui::Node* FirstOption(ui::Node* slots) {
  if (!slots) return nullptr;
  ui::Node* paid = nullptr;
  for (auto& child : slots->Children()) {
    auto* slot = child->GetComponent<UIDistractorSlot>();
    if (!child->ActiveSelf() || (slot && slot->IsHead())) continue;
    ui::Node* button = FirstButton(child.get());
    if (!button) continue;
    if (!slot || (slot->m_SelectData.PRICE == 0 && !slot->m_SelectData.ADVERTISEMENT))
      return button;
    if (!paid) paid = button;
  }
  return paid;
}

}  // namespace

DemoDriver::DemoDriver(platform::Host& host, DemoOptions options)
    : m_Host(host), m_Options(std::move(options)) {
  if (!m_Options.screenshotDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(m_Options.screenshotDir, ec);
  }
  UITitle::SetStepListener([this](const char* step) {
    Print(std::string("step: ") + step);
    Progress();
  });
  StoryManager::Instance().SetLineListener(
      [this](const Tirvex::EPISODE_DATA& line, const std::string& text) {
        std::string speaker = "-";
        if (line.NAME_CODE != 0) {
          speaker = TextManager::Instance().GetBundleText(line.NAME_CODE);
          if (speaker.empty()) speaker = std::to_string(line.NAME_CODE);
        }
        // As the talk box shows it ("{0}" is the player's name).
        Print("line " + std::to_string(line.INDEX) + " [" + speaker + "] " +
              UITalkBox::ReplaceNick(text));
        if (m_Lines++ == 0) m_FirstLineFrame = m_Frame;
        Progress();
      });
  Print(m_Options.playEpisode ? "episode " + std::to_string(m_Options.playEpisode) +
                                    ": validation, guest sign-in, then the story"
                              : "demo: the start of the game as a new player");
}

DemoDriver::~DemoDriver() {
  UITitle::SetStepListener({});
  if (StoryManager::Exists()) StoryManager::Instance().SetLineListener({});
}

void DemoDriver::Print(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  m_Transcript += text + "\n";
}

void DemoDriver::TapUi(platform::Vec2 point) {
  platform::Vec2 pixel = m_Host.Scene().UiToPixel(point);
  m_Host.GetInput().QueuePointer({0, platform::PointerPhase::Began, pixel});
  m_Host.GetInput().QueuePointer({0, platform::PointerPhase::Ended, pixel});
}

bool DemoDriver::TapNode(ui::Node* node) {
  if (!node || !node->ActiveInHierarchy()) return false;
  TapUi(node->WorldPosition());
  return true;
}

void DemoDriver::Shot(const std::string& name) {
  if (m_Options.screenshotDir.empty() || !m_Shots.insert(name).second) return;
  std::string path = (std::filesystem::path(m_Options.screenshotDir) / (name + ".png")).string();
  if (m_Host.SaveScreenshot(path))
    Print("screenshot: " + path);
  else
    platform::LogError("demo: cannot write " + path);
}

void DemoDriver::Finish(Result result, const std::string& why) {
  if (result == Result::Stalled) Shot("stalled");
  m_Result = result;
  m_Why = why;
  Print(result == Result::Done ? "done: " + why : "stalled: " + why);
}

std::string DemoDriver::Signature() const {
  std::string s = std::to_string(m_Lines);
  if (!GameManager::Exists()) return s;
  for (auto& [type, object] : GameManager::Instance().Registry())
    s += "|" + type + (object->IsActive() ? "+" : "-");
  if (StoryManager::Exists()) {
    auto& story = StoryManager::Instance();
    s += "|" + std::to_string(story.GetCurrentScriptIndex()) +
         std::to_string(static_cast<int>(story.GetState()));
  }
  return s;
}

void DemoDriver::OnFrame() {
  ++m_Frame;
  if (m_Result != Result::Running || m_RecordAsked) return;
  std::string signature = Signature();
  if (signature != m_LastSignature) {
    m_LastSignature = signature;
    Progress();
  } else if (++m_IdleFrames >= m_Options.stallFrames) {
    std::string top;
    if (auto* layer = GameManager::Instance().GetTopLayer()) top = layer->GetNode()->Name();
    Finish(Result::Stalled, "no progress for " + std::to_string(m_Options.stallFrames) +
                                " frames (top screen: " + (top.empty() ? "none" : top) + ")");
    return;
  }
  if (!GameManager::Exists() || m_Frame < m_WaitUntil) return;
  auto& gm = GameManager::Instance();

  // The shared popup: the download question, and any message on the way.
  if (auto* popup = gm.GetObject<UIPopup>(); popup && popup->IsActive()) {
    if (!m_PopupSeenFrame) m_PopupSeenFrame = m_Frame;
    if (m_Frame - m_PopupSeenFrame < kSETTLE) return;
    m_PopupSeenFrame = 0;
    Print("popup: confirm");
    TapNode(popup->GetNode()->Find("Frame/Confirm"));
    m_WaitUntil = m_Frame + kSETTLE;
    return;
  }
  m_PopupSeenFrame = 0;

  // A reward at the end of a story: take it.
  if (auto* reward = gm.GetObject<UIHallwayReward>(); reward && reward->IsActive()) {
    Print("reward: confirm");
    TapNode(reward->GetNode()->Find("Frame/Confirm"));
    m_WaitUntil = m_Frame + kSETTLE;
    return;
  }

  if (auto* notice = gm.GetObject<UINotice>(); notice && notice->IsActive()) {
    if (!m_NoticeSeenFrame) m_NoticeSeenFrame = m_Frame;
    if (m_Frame - m_NoticeSeenFrame == 2 * kSETTLE) Shot("03-notice");
    if (m_Frame - m_NoticeSeenFrame < 3 * kSETTLE) return;
    Print("notices: close");
    TapNode(notice->GetNode()->Find("Frame/Close"));
    m_WaitUntil = m_Frame + kSETTLE;
    return;
  }
  m_NoticeSeenFrame = 0;

  if (auto* guest = gm.GetObject<UIGuestLoginPopup>(); guest && guest->IsActive()) {
    Shot("02-guest-popup");
    Print("guest popup: continue as a guest");
    TapNode(guest->GetNode()->Find("Frame/Guest"));
    m_WaitUntil = m_Frame + kSETTLE;
    return;
  }

  bool busy = gm.IsActive<UINetworkProgress>();
  if (auto* title = gm.GetObject<UITitle>(); title && title->IsActive()) {
    if (busy) return;
    if (title->IsChoosingSignIn()) {
      Shot("01-title");
      Print("title: play as a guest");
      TapNode(title->GetNode()->Find("Buttons/Guest"));
      // The popup's opening tween settles before the picture.
      m_WaitUntil = m_Frame + kSETTLE;
      return;
    }
    // The start-up advertisement closes itself; the start waits for it.
    if (UITitle::IsShowingAppOpenAd()) return;
    if (title->IsReady()) {
      Shot("04-ready");
      if (m_Options.playEpisode) {
        StartEpisodeDirectly();
      } else {
        Print("title: touch to start");
        TapUi(kSTART_TAP);
      }
      m_WaitUntil = m_Frame + kSETTLE;
    }
    return;
  }

  if (auto* selector = gm.GetObject<UIEndingSelector>(); selector && selector->IsActive()) {
    PickEnding(*selector);
    return;
  }
  if (auto* ending = gm.GetObject<UIFinishedEnding>(); ending && ending->IsActive()) {
    if (!m_EndingSeenFrame) m_EndingSeenFrame = m_Frame;
    if (m_Frame - m_EndingSeenFrame < 3 * kSETTLE || m_EndingClosed) return;
    Shot("07-finished-ending");
    m_EndingClosed = true;
    // With three characters' endings the true ending opens; a player takes it.
    if (ui::Node* trueEnding = FindNamed(ending->GetNode(), "TrueEnding")) {
      Print("finished ending: the true ending");
      TapNode(trueEnding);
      m_WaitUntil = m_Frame + kSETTLE;
      return;
    }
    // The ending stays on screen with its restart panel: the run is over.
    Print("finished ending: back");
    TapNode(FindNamed(ending->GetNode(), "Back"));
    m_StoryStarted = false;
    PrintRecordAndFinish();
    return;
  }

  if (StoryManager::Exists() && StoryManager::Instance().IsPlay()) {
    if (!m_StoryStarted) Print("story: playing");
    m_LeftSince = 0;
    m_StoryStarted = true;
    m_ChoiceSeenFrame = gm.IsActive<UIDistractor>() ? m_ChoiceSeenFrame : 0;
    // The first line is left to type itself out and pictured before anything advances it.
    if (!m_FirstLineShot && m_Lines > 0) {
      if (m_Frame - m_FirstLineFrame < kFIRST_LINE_FRAMES) return;
      m_FirstLineShot = true;
      Shot("05-story-first-line");
    }
    // A story that plays itself still waits for an answer at each choice.
    if (m_Options.tapStory || m_Options.pace != StoryPace::Tap) StepStory();
    return;
  }
  if (m_StoryStarted) {
    if (!m_LeftSince) m_LeftSince = m_Frame;
    if (m_Frame - m_LeftSince < kLEFT_FRAMES) return;
    m_StoryStarted = false;
    m_LeftSince = 0;
    if (!m_Stories.empty()) {
      StartStory(m_Stories.front());
      return;
    }
    if (DataManager::Instance().UserData().TRUE_ENDING == 1 && !m_TrueEndingStarted) {
      // As the lobby's episode button does once the true ending is open.
      m_TrueEndingStarted = true;
      Print("true ending: start");
      auto& story = StoryManager::Instance();
      story.PrepareTrueEnding();
      story.StartEpisode();
      ApplyPace();
      return;
    }
    Shot("06-end");
    if (m_Options.playEpisode)
      PrintRecordAndFinish();
    else
      Finish(Result::Done, "the story was left after " + std::to_string(m_Lines) + " lines");
  }
}

void DemoDriver::StepStory() {
  auto& gm = GameManager::Instance();
  // The name prompt stands over everything, a choice included.
  if (auto* nick = gm.GetObject<UIInputNickName>(); nick && nick->IsActive()) {
    auto* field = nick->GetNode()->Find("Frame/Input");
    auto* input = field ? field->GetComponent<ui::InputField>() : nullptr;
    if (!input) return;
    Print("nickname: " + std::string(kNICKNAME));
    input->SetValue(kNICKNAME);
    TapNode(FindNamed(nick->GetNode(), "Confirm"));
    m_WaitUntil = m_Frame + kSETTLE;
    // The prompt turned auto-play off; a player turns it on again.
    m_ReapplyPace = true;
    return;
  }
  if (auto* choice = gm.GetObject<UIDistractor>(); choice && choice->IsActive()) {
    // The options slide in one after another before they can be touched.
    if (!m_ChoiceSeenFrame) m_ChoiceSeenFrame = m_Frame;
    if (m_Frame - m_ChoiceSeenFrame < 3 * kSETTLE) return;
    Shot("05-choice");
    if (ui::Node* first = FirstOption(choice->GetNode()->Find("Slots"))) {
      Print("choice: the first option");
      TapNode(first);
      m_ChoiceSeenFrame = 0;
      m_WaitUntil = m_Frame + kSETTLE;
    }
    return;
  }
  if (AnswerCritical()) return;
  if (m_ReapplyPace) {
    m_ReapplyPace = false;
    ApplyPace();
  }
  switch (m_Options.pace) {
    case StoryPace::Auto:
    case StoryPace::Auto2X:
      // Auto-play turns itself off at the end; the end then waits for a tap.
      if (StoryManager::Instance().Auto() != StoryManager::kAUTO::None) return;
      break;
    case StoryPace::FastForward: {
      // Once from each line it stands on, after the title card (as the talk box's skip button
      // can); at the end of the story it taps like a player.
      auto& story = StoryManager::Instance();
      if (story::IsEntryCardActive() || m_Lines == 0) return;
      if (story.GetCurrentScriptIndex() != m_SkippedFrom) {
        m_SkippedFrom = story.GetCurrentScriptIndex();
        Print("fast-forward from line " + std::to_string(m_SkippedFrom));
        story.SkipToDistractor();
        m_WaitUntil = m_Frame + kSETTLE;
        return;
      }
      break;
    }
    case StoryPace::Tap:
      break;
  }
  TapUi(kSTORY_TAP);
  m_WaitUntil = m_Frame + kLINE_TAP;
}

void DemoDriver::PickEnding(UIEndingSelector& selector) {
  if (!m_SelectorSeenFrame) m_SelectorSeenFrame = m_Frame;
  if (m_Frame - m_SelectorSeenFrame < kSETTLE) return;
  m_SelectorSeenFrame = 0;
  if (!m_EndingPicked) Shot("06-ending-selector");
  // The first character whose ending is open: one touch selects, the second starts it.
  ui::Node* pick = nullptr;
  if (ui::Node* characters = selector.GetNode()->Find("Characters")) pick = FirstButton(characters);
  if (!pick) {
    Print("ending selector: the normal ending");
    TapNode(selector.GetNode()->Find("Normal"));
  } else {
    Print(std::string("ending selector: ") + (m_EndingPicked ? "start " : "select ") +
          pick->Name());
    TapNode(pick);
    m_EndingPicked = true;
  }
  m_WaitUntil = m_Frame + kSETTLE;
}

bool DemoDriver::AnswerCritical() {
  auto* critical = GameManager::Instance().GetObject<UICriticalSituation>();
  if (!critical || !critical->IsActive()) {
    m_CriticalSeenFrame = 0;
    return false;
  }
  if (!m_CriticalSeenFrame) m_CriticalSeenFrame = m_Frame;
  if (m_Frame - m_CriticalSeenFrame < kSETTLE) return true;
  // A player who owns the outfit the scene asks for wears it first (the wardrobe's part).
  const int32_t costume = critical->m_Data.ITEM_CODE;
  auto& data = DataManager::Instance();
  if (m_Options.wearOwnedOutfit && data.EquipClothesCode() != costume && data.HasItem(costume, 1)) {
    if (!m_Wearing) {
      m_Wearing = true;
      Print("critical: wear costume " + std::to_string(costume));
      NetworkManager::Instance().ReqEquipClothes(costume, [this] { m_Wearing = false; });
    }
    return true;
  }
  m_CriticalSeenFrame = 0;
  ui::Node* warning = FindNamed(critical->GetNode(), "Warning");
  if (warning) {
    Print("critical: continue without the outfit");
    TapNode(FindNamed(warning, "Ignore"));
  } else {
    Shot("05-critical");
    Print("critical: continue");
    TapNode(FindNamed(critical->GetNode(), "Continue"));
  }
  m_WaitUntil = m_Frame + kSETTLE;
  return true;
}

void DemoDriver::StartEpisodeDirectly() {
  auto& gm = GameManager::Instance();
  auto* title = gm.GetObject<UITitle>();
  if (!title) return;
  NetworkManager::Instance().Initialization();
  title->LoadInGameResources({});
  gm.Pop<UITitle>();

  // The main line from the player's next story up to the asked one, one index after the
  // other as the player's record counts it, ending with the ending step past the last
  // episode; the server takes nothing out of order. Anything else plays as a replay.
  auto& story = StoryManager::Instance();
  const int target = m_Options.playEpisode;
  for (int index = DataManager::Instance().GetNextEpisodeIndex(); index <= target; ++index) {
    const kEPISODE_TYPE type = story.GetEpisodeType(index);
    const bool endingStep = type == kEPISODE_TYPE::Ending && !story.GetDirectionSeqData(index);
    if (!IsMainLineType(type) && !(endingStep && index == target)) break;
    m_Stories.push_back(index);
  }
  if (m_Stories.empty() || m_Stories.back() != target) {
    m_Stories.assign({target});
    m_Replay = true;
  }
  StartStory(m_Stories.front());
}

void DemoDriver::StartStory(int index) {
  m_Stories.pop_front();
  m_SkippedFrom = 0;
  auto& story = StoryManager::Instance();
  if (story.PrepareEpisode(index) == kEPISODE_TYPE::None) {
    Finish(Result::Stalled, "there is no episode " + std::to_string(index));
    return;
  }
  if (story.GetCurrentType() == kEPISODE_TYPE::Ending) {
    if (!m_Replay) {
      // The ending step: the player picks whose ending in the selector.
      Print("episode " + std::to_string(index) + ": the ending selector");
      UIEndingSelector::Open();
      return;
    }
    if (const auto* row = story.GetDirectionSeqData(index))
      story.SetSpinOffCharCode(row->CHAR_CODE);
  }
  Print("episode " + std::to_string(index) + ": start" +
        (m_Replay ? " (a replay: nothing is reported)" : ""));
  story.SetReplay(m_Replay);
  story.StartEpisode();
  ApplyPace();
}

void DemoDriver::ApplyPace() {
  auto& story = StoryManager::Instance();
  if (m_Options.pace == StoryPace::Auto) story.Auto(StoryManager::kAUTO::Fast);
  if (m_Options.pace == StoryPace::Auto2X) story.Auto(StoryManager::kAUTO::Fast2X);
}

void DemoDriver::PrintRecordAndFinish() {
  m_RecordAsked = true;
  auto& net = NetworkManager::Instance();
  NetworkManager::Dictionary dic = {{"UUID", FirebaseManager::Instance().UserId()},
                                    {"COUNTRY", "English"},
                                    {"LOCAL_DT", std::to_string(net.GetCurrentUTCTime())}};
  net.RequestFunction("onGetAllV2", dic, [this](const std::string& result, bool isError) {
    platform::Json all = isError ? platform::Json() : platform::Json::parse(result, nullptr, false);
    if (!all.is_object()) {
      Finish(Result::Stalled, "the player record could not be read");
      return;
    }
    platform::Json shown = platform::Json::object();
    for (const char* key :
         {"LAST_EPISODE_INDEX", "ROUND_OF_EPISODE", "ENDING_LIST", "CRITICAL_LIST", "RND_BOX_LIST",
          "TRUE_ENDING", "COMPLETE_TRUE_ENDING", "ITEM_LIST"})
      if (all.contains(key)) shown[key] = all[key];
    Print("record: " + shown.dump());
    Finish(Result::Done, "the story was left after " + std::to_string(m_Lines) + " lines");
  });
}

}  // namespace app
