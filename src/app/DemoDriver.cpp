#include "app/DemoDriver.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "frame/GameManager.h"
#include "frame/TxLayer.h"
#include "frame/UINetworkProgress.h"
#include "frame/UIPopup.h"
#include "localization/TextManager.h"
#include "lobby/UIHallwayReward.h"
#include "localization/UINotice.h"
#include "platform/Host.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "server/NetworkManager.h"
#include "server/UIGuestLoginPopup.h"
#include "server/UITitle.h"
#include "story/StoryManager.h"
#include "story/UIDistractor.h"
#include "story/UIDistractorSlot.h"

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

// The first option a player would pick: the head row's slot gives the story up instead.
ui::Node* FirstOption(ui::Node* slots) {
  if (!slots) return nullptr;
  for (auto& child : slots->Children()) {
    auto* slot = child->GetComponent<UIDistractorSlot>();
    if (!child->ActiveSelf() || (slot && slot->IsHead())) continue;
    if (ui::Node* button = FirstButton(child.get())) return button;
  }
  return nullptr;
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
        Print("line " + std::to_string(line.INDEX) + " [" + speaker + "] " + text);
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
         std::to_string(static_cast<int>(story.m_State));
  }
  return s;
}

void DemoDriver::OnFrame() {
  ++m_Frame;
  if (m_Result != Result::Running) return;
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
    if (m_Options.tapStory || m_Options.autoPlay) StepStory();
    return;
  }
  if (m_StoryStarted) {
    if (!m_LeftSince) m_LeftSince = m_Frame;
    if (m_Frame - m_LeftSince < kLEFT_FRAMES) return;
    Shot("06-end");
    Finish(Result::Done, "the story was left after " + std::to_string(m_Lines) + " lines");
  }
}

void DemoDriver::StepStory() {
  auto& gm = GameManager::Instance();
  if (auto* choice = gm.GetObject<UIDistractor>(); choice && choice->IsActive()) {
    // The options slide in one after another before they can be touched.
    if (!m_ChoiceSeenFrame) m_ChoiceSeenFrame = m_Frame;
    if (m_Frame - m_ChoiceSeenFrame < 3 * kSETTLE) return;
    if (ui::Node* first = FirstOption(choice->GetNode()->Find("Slots"))) {
      Print("choice: the first option");
      TapNode(first);
      m_ChoiceSeenFrame = 0;
      m_WaitUntil = m_Frame + kSETTLE;
    }
    return;
  }
  if (m_Options.autoPlay) return;
  TapUi(kSTORY_TAP);
  m_WaitUntil = m_Frame + kLINE_TAP;
}

void DemoDriver::StartEpisodeDirectly() {
  auto& gm = GameManager::Instance();
  auto* title = gm.GetObject<UITitle>();
  if (!title) return;
  Print("episode " + std::to_string(m_Options.playEpisode) + ": start");
  NetworkManager::Instance().Initialization();
  title->LoadInGameResources({});
  gm.Pop<UITitle>();
  auto& story = StoryManager::Instance();
  if (story.PrepareEpisode(m_Options.playEpisode) == kEPISODE_TYPE::None) {
    Finish(Result::Stalled, "there is no episode " + std::to_string(m_Options.playEpisode));
    return;
  }
  story.StartEpisode();
  if (m_Options.autoPlay) story.Auto(StoryManager::kAUTO::Fast);
}

}  // namespace app
