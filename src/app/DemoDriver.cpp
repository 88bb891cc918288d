#include "app/DemoDriver.h"

#include <cstdio>
#include <filesystem>

#include "app/DMPlayer.h"
#include "frame/GameManager.h"
#include "frame/TxLayer.h"
#include "frame/UINetworkProgress.h"
#include "frame/UIPopup.h"
#include "lobby/UILobby.h"
#include "lobby/UIMemoryPopup.h"
#include "lobby/UITitle.h"
#include "lobby/UITutorial.h"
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
#include "story/UIConfig.h"
#include "story/UICriticalSituation.h"
#include "story/UIDistractor.h"
#include "story/UIDistractorSlot.h"
#include "story/UIEndingSelector.h"
#include "story/UIEntryEffect.h"
#include "story/UIFinishedEnding.h"
#include "story/UIHallwayReward.h"
#include "story/UIInputNickName.h"
#include "story/UISubTitlePopup.h"
#include "story/UITalkBox.h"
#include "story/UIUpperBodyPopup.h"

namespace app {

namespace {

using Tirvex::GameManager;

// Frames between two taps on a story line: one completes the text, the next advances.
constexpr uint64_t kLINE_TAP = 12;
// Frames the first line is given to fade in and type itself out before its picture.
constexpr uint64_t kFIRST_LINE_FRAMES = 300;
// Frames the episode's title card has to come in before it is pictured.
constexpr uint64_t kTITLE_CARD_FRAMES = 40;
// Frames the story must stay closed before it counts as left.
constexpr uint64_t kLEFT_FRAMES = 30;
// Where a tap advances the story: the scene, away from the options bar and the talk box.
constexpr platform::Vec2 kSTORY_TAP{0, 150};
// The name the driver gives when the story asks for one.
constexpr const char* kNICKNAME = "Mina";
// Where a tap starts the game: the start area below the characters.
constexpr platform::Vec2 kSTART_TAP{0, -300};
// The character a visit goes to on the map.
constexpr const char* kVISIT_CHARACTER = "101";

template <typename T>
T* Showing() {
  T* screen = GameManager::Instance().GetObject<T>();
  return screen && screen->IsActive() ? screen : nullptr;
}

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
  m_Steps = {
      {"tour", [this] { return StepTour(); }},
      {"popup", [this] { return StepPopup(); }},
      {"reward", [this] { return StepReward(); }},
      {"notice", [this] { return StepNotice(); }},
      {"settings", [this] { return StepConfig(); }},
      {"guest popup", [this] { return StepGuest(); }},
      {"title", [this] { return StepTitle(); }},
      {"chats", [this] { return StepChats(); }},
      {"review", [this] { return StepUpperBody(); }},
      {"give-up question", [this] { return StepSubTitle(); }},
      {"tutorial", [this] { return StepTutorial(); }},
      {"attendance", [this] { return StepAttendance(); }},
      {"event popup", [this] { return StepEventPopup(); }},
      {"ending selector", [this] { return StepEndingSelector(); }},
      {"finished ending", [this] { return StepFinishedEnding(); }},
      {"story", [this] { return StepStory(); }},
      {"story left", [this] { return StepLeft(); }},
      {"spin-off menu", [this] { return StepSpinOffMenu(); }},
      {"memory popup", [this] { return StepMemory(); }},
      {"lobby", [this] { return StepLobby(); }},
  };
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
  if (m_Options.playDM)
    Print("chats of character " + std::to_string(m_Options.playDM) +
          ": validation, guest sign-in, then through the lobby to the chain's ending chat");
  else
    Print(m_Options.playEpisode ? "episode " + std::to_string(m_Options.playEpisode) +
                                      ": validation, guest sign-in, then through the lobby"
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

std::string DemoDriver::Shot(const std::string& name) {
  if (m_Options.screenshotDir.empty() || !m_Shots.insert(name).second) return {};
  std::string path = (std::filesystem::path(m_Options.screenshotDir) / (name + ".png")).string();
  if (!m_Host.SaveScreenshot(path)) {
    platform::LogError("demo: cannot write " + path);
    return {};
  }
  Print("screenshot: " + path);
  return path;
}

bool DemoDriver::Settled(const std::string& name, uint64_t frames) {
  auto [it, first] = m_SeenSince.emplace(name, m_Frame);
  (void)first;
  return m_Frame - it->second >= frames;
}

void DemoDriver::Wait(uint64_t frames) {
  m_WaitUntil = m_Frame + frames;
}

void DemoDriver::Finish(Result result, const std::string& why) {
  if (result == Result::Stalled) Shot("stalled");
  m_Result = result;
  m_Why = why;
  Print((result == Result::Done     ? "done: "
         : result == Result::Failed ? "failed: "
                                    : "stalled: ") +
        why);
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
  for (auto& step : m_Steps)
    if (step.run()) return;
}

// ==== the steps

bool DemoDriver::StepPopup() {
  // The shared popup: the download question, and any message on the way.
  auto* popup = Showing<UIPopup>();
  if (!popup) {
    Forget("popup");
    return false;
  }
  if (!Settled("popup", kSETTLE)) return true;
  Forget("popup");
  ui::Node* confirm = popup->GetNode()->Find("Frame/Confirm");
  Print(confirm && confirm->ActiveSelf() ? "popup: confirm" : "popup: cancel");
  if (!TapNode(confirm)) TapNode(popup->GetNode()->Find("Frame/Cancel"));
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepReward() {
  auto* reward = Showing<UIHallwayReward>();
  if (!reward) return false;
  Print("reward: confirm");
  TapNode(reward->GetNode()->Find("Frame/Confirm"));
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepNotice() {
  auto* notice = Showing<UINotice>();
  if (!notice) {
    Forget("notice");
    return false;
  }
  if (Settled("notice", 2 * kSETTLE)) Shot("03-notice");
  if (!Settled("notice", 3 * kSETTLE)) return true;
  Print("notices: close");
  TapNode(notice->GetNode()->Find("Frame/Close"));
  Wait(kSETTLE);
  return true;
}

// The settings screen is closed again: the runs play the game, not its settings.
bool DemoDriver::StepConfig() {
  auto* config = Showing<UIConfig>();
  if (m_Touring || !config || !GameManager::Instance().IsTop<UIConfig>()) return false;
  if (!Settled("settings", kSETTLE)) return true;
  Print("settings: close");
  TapNode(config->GetNode()->Find("Frame/Close"));
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepGuest() {
  auto* guest = Showing<UIGuestLoginPopup>();
  if (!guest) return false;
  Shot("02-guest-popup");
  Print("guest popup: continue as a guest");
  TapNode(guest->GetNode()->Find("Frame/Guest"));
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepTitle() {
  auto* title = Showing<UITitle>();
  if (!title) return false;
  if (GameManager::Instance().IsActive<UINetworkProgress>()) return true;
  if (title->IsChoosingSignIn()) {
    Shot("01-title");
    Print("title: play as a guest");
    TapNode(title->GetNode()->Find("Buttons/Guest"));
    // The popup's opening tween settles before the picture.
    Wait(kSETTLE);
    return true;
  }
  // The start-up advertisement closes itself; the start waits for it.
  if (UITitle::IsShowingAppOpenAd() || !title->IsReady()) return true;
  Shot("04-ready");
  if (m_Options.playEpisode) PlanEpisodes();
  if (m_Replay) {
    // No lobby button leads there: straight from the title, as a replay.
    NetworkManager::Instance().Initialization();
    title->LoadInGameResources({});
    GameManager::Instance().Pop<UITitle>();
    StartReplay(m_Options.playEpisode);
  } else {
    Print("title: touch to start");
    TapUi(kSTART_TAP);
  }
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepUpperBody() {
  auto* popup = Showing<UIUpperBodyPopup>();
  if (!popup || (StoryManager::Exists() && StoryManager::Instance().IsPlay())) return false;
  if (!Settled("review", kSETTLE)) return true;
  Forget("review");
  Print("review request: not now");
  TapNode(popup->GetNode()->Find("Frame/Cancel"));
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepSubTitle() {
  // The driver asks this only to give a visit up.
  auto* popup = Showing<UISubTitlePopup>();
  if (!popup || StoryManager::Instance().IsPlay()) return false;
  if (!Settled("give-up", kSETTLE)) return true;
  Forget("give-up");
  Print("give-up question: give up");
  TapNode(popup->GetNode()->Find("Frame/Cancel"));
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepTutorial() {
  auto* tutorial = Showing<UITutorial>();
  if (!tutorial) {
    Forget("tutorial");
    return false;
  }
  if (!Settled("tutorial", kSETTLE)) return true;
  Forget("tutorial");
  if (std::string path = Shot("07-tutorial"); !path.empty() && m_Options.tour)
    Print("tour: UITutorial " + path);
  if (ui::Node* lifted = tutorial->LiftedNode()) {
    Print("tutorial: the control it points at");
    TapNode(lifted);
  } else {
    Print("tutorial: next");
    TapNode(tutorial->GetNode()->Find("Next"));
  }
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepEndingSelector() {
  auto* selector = Showing<UIEndingSelector>();
  if (!selector) {
    Forget("ending selector");
    return false;
  }
  if (!Settled("ending selector", kSETTLE)) return true;
  Forget("ending selector");
  if (m_Options.playEpisode == DataManager::Instance().GetNextEpisodeIndex())
    m_TargetStarted = true;
  if (!m_EndingPicked) Shot("06-ending-selector");
  // The first character whose ending is open: one touch selects, the second starts it.
  ui::Node* pick = nullptr;
  if (ui::Node* characters = selector->GetNode()->Find("Characters"))
    pick = FirstButton(characters);
  if (!pick) {
    Print("ending selector: the normal ending");
    TapNode(selector->GetNode()->Find("Normal"));
  } else {
    Print(std::string("ending selector: ") + (m_EndingPicked ? "start " : "select ") +
          pick->Name());
    TapNode(pick);
    m_EndingPicked = true;
  }
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepFinishedEnding() {
  auto* ending = Showing<UIFinishedEnding>();
  if (!ending) return false;
  if (!Settled("finished ending", 3 * kSETTLE) || m_EndingClosed) return true;
  Shot("07-finished-ending");
  m_EndingClosed = true;
  // With three characters' endings the true ending opens; a player takes it.
  if (ui::Node* trueEnding = FindNamed(ending->GetNode(), "TrueEnding")) {
    Print("finished ending: the true ending");
    TapNode(trueEnding);
    Wait(kSETTLE);
    return true;
  }
  // The ending stays on screen with its restart panel: the run is over.
  Print("finished ending: back");
  TapNode(FindNamed(ending->GetNode(), "Back"));
  m_StoryStarted = false;
  PrintRecordAndFinish();
  return true;
}

bool DemoDriver::StepStory() {
  if (Showing<UIEntryEffect>()) {
    if (Settled("title card", kTITLE_CARD_FRAMES)) Shot("05-title-card");
  } else {
    Forget("title card");
  }
  if (!StoryManager::Exists() || !StoryManager::Instance().IsPlay()) return false;
  auto& story = StoryManager::Instance();
  if (!m_StoryStarted) {
    Print("story: playing");
    m_StoryStarted = true;
    m_SkippedFrom = 0;
    if (story.GetCurrentIndex() == m_Options.playEpisode || m_Replay) m_TargetStarted = true;
    ApplyPace();
  }
  Forget("story left");
  if (!Showing<UIDistractor>()) Forget("choice");
  // The first line is left to type itself out and pictured before anything advances it.
  if (!m_FirstLineShot && m_Lines > 0) {
    if (m_Frame - m_FirstLineFrame < kFIRST_LINE_FRAMES) return true;
    m_FirstLineShot = true;
    Shot("05-story-first-line");
  }
  // A story that plays itself still waits for an answer at each choice.
  if (m_Options.tapStory || m_Options.pace != StoryPace::Tap) StepStoryLine();
  return true;
}

bool DemoDriver::StepLeft() {
  if (!m_StoryStarted) return false;
  // The fade out and the lobby's return take a moment.
  if (!Settled("story left", kLEFT_FRAMES)) return true;
  m_StoryStarted = false;
  if (m_Replay && m_TargetStarted) {
    Shot("06-end");
    PrintRecordAndFinish();
    return true;
  }
  return false;
}

bool DemoDriver::StepSpinOffMenu() {
  // The visit's three options on the map (play, someone else, give up).
  auto* menu = Showing<UIDistractor>();
  if (!menu) {
    Forget("spin-off menu");
    return false;
  }
  if (!Settled("spin-off menu", 3 * kSETTLE)) return true;
  Forget("spin-off menu");
  auto& story = StoryManager::Instance();
  auto& data = DataManager::Instance();
  const bool canPlay =
      data.HasAnSpinOff(story.GetCurrentSpinOffIndex()) || data.HasItem(UILobby::kTICKET, 1);
  ui::Node* slots = menu->GetNode()->Find("Slots");
  if (!slots || menu->m_ListSlot.size() < 3) return true;
  Shot("06-visit");
  Print(canPlay ? "visit: play" : "visit: no ticket, give up");
  TapNode(FirstButton(menu->m_ListSlot[canPlay ? 0 : 2]->GetNode()));
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepMemory() {
  // The driver never opens it; closing it lets the lobby go on.
  auto* popup = Showing<UIMemoryPopup>();
  if (!popup) return false;
  Print("memory popup: close");
  TapNode(popup->GetNode()->Find("Frame/Close"));
  Wait(kSETTLE);
  return true;
}

bool DemoDriver::StepLobby() {
  auto* lobby = Showing<UILobby>();
  if (!lobby || lobby->IsLoading() || !GameManager::Instance().IsTop<UILobby>()) {
    Forget("lobby");
    return false;
  }
  if (!Settled("lobby", 2 * kSETTLE)) return true;
  Forget("lobby");
  if (m_Options.playDM) return OpenChats(m_Options.playDM);
  if (!m_Options.playEpisode) {
    Shot("08-lobby");
    Finish(Result::Done, "the lobby shows after " + std::to_string(m_Lines) + " lines");
    return true;
  }
  auto& data = DataManager::Instance();
  auto& story = StoryManager::Instance();
  // The true ending opened at the finished ending: its button is the episode button.
  if (m_TargetStarted && data.UserData().TRUE_ENDING == 1 && !m_TrueEndingTapped) {
    m_TrueEndingTapped = true;
    Print("lobby: the true ending");
    TapNode(lobby->m_RootOfEpisode);
    Wait(kSETTLE);
    return true;
  }
  const int next = data.GetNextEpisodeIndex();
  if (m_TargetStarted || next > m_Options.playEpisode) {
    if (m_Options.tour) {
      BeginTour();
      return true;
    }
    Shot("08-lobby");
    PrintRecordAndFinish();
    return true;
  }
  const kEPISODE_TYPE prepared = story.GetCurrentType();
  if (lobby->SceneType() == UILobby::kSCENE_TYPE::Map &&
      (prepared == kEPISODE_TYPE::Patrol || prepared == kEPISODE_TYPE::NightWatch)) {
    Shot("06-map");
    Print(std::string("map: visit ") + kVISIT_CHARACTER);
    TapNode(lobby->GetNode()->Find(std::string("Strip/Map/Slots/") + kVISIT_CHARACTER));
    Wait(kSETTLE);
    return true;
  }
  if (lobby->SceneType() != UILobby::kSCENE_TYPE::Lobby) {
    Print("lobby: back to the lobby");
    lobby->UpdateBottomBar(UILobby::kSCENE_TYPE::Lobby);
    return true;
  }
  Print("lobby: episode " + std::to_string(next));
  TapNode(lobby->m_RootOfEpisode);
  Wait(2 * kSETTLE);
  return true;
}

// ==== the story

void DemoDriver::StepStoryLine() {
  auto& gm = GameManager::Instance();
  // The name prompt stands over everything, a choice included.
  if (auto* nick = gm.GetObject<UIInputNickName>(); nick && nick->IsActive()) {
    auto* field = nick->GetNode()->Find("Frame/Input");
    auto* input = field ? field->GetComponent<ui::InputField>() : nullptr;
    if (!input) return;
    Print("nickname: " + std::string(kNICKNAME));
    input->SetValue(kNICKNAME);
    TapNode(FindNamed(nick->GetNode(), "Confirm"));
    Wait(kSETTLE);
    // The prompt turned auto-play off; a player turns it on again.
    m_ReapplyPace = true;
    return;
  }
  if (auto* choice = Showing<UIDistractor>()) {
    // The options slide in one after another before they can be touched.
    if (!Settled("choice", 3 * kSETTLE)) return;
    Shot("05-choice");
    if (ui::Node* first = FirstOption(choice->GetNode()->Find("Slots"))) {
      Print("choice: the first option");
      TapNode(first);
      Forget("choice");
      Wait(kSETTLE);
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
        Wait(kSETTLE);
        return;
      }
      break;
    }
    case StoryPace::Tap:
      break;
  }
  TapUi(kSTORY_TAP);
  Wait(kLINE_TAP);
}

bool DemoDriver::AnswerCritical() {
  auto* critical = Showing<UICriticalSituation>();
  if (!critical) {
    Forget("critical");
    return false;
  }
  if (!Settled("critical", kSETTLE)) return true;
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
  Forget("critical");
  ui::Node* warning = FindNamed(critical->GetNode(), "Warning");
  if (warning) {
    Print("critical: continue without the outfit");
    TapNode(FindNamed(warning, "Ignore"));
  } else {
    Shot("05-critical");
    Print("critical: continue");
    TapNode(FindNamed(critical->GetNode(), "Continue"));
  }
  Wait(kSETTLE);
  return true;
}

// ==== episode mode

void DemoDriver::PlanEpisodes() {
  if (m_Planned) return;
  m_Planned = true;
  // The main line from the player's next story up to the asked one, ending with the ending
  // step past the last episode, is what the lobby's episode button leads through.
  auto& story = StoryManager::Instance();
  const int target = m_Options.playEpisode;
  const int next = DataManager::Instance().GetNextEpisodeIndex();
  bool reachable = next <= target;
  for (int index = next; reachable && index <= target; ++index) {
    const kEPISODE_TYPE type = story.GetEpisodeType(index);
    const bool endingStep = type == kEPISODE_TYPE::Ending && !story.GetDirectionSeqData(index);
    if (!IsMainLineType(type) && !(endingStep && index == target)) reachable = false;
  }
  // The tour starts from the lobby whatever the record holds.
  m_Replay = !reachable && !m_Options.tour;
}

void DemoDriver::StartReplay(int index) {
  auto& story = StoryManager::Instance();
  if (story.PrepareEpisode(index) == kEPISODE_TYPE::None) {
    Finish(Result::Stalled, "there is no episode " + std::to_string(index));
    return;
  }
  if (story.GetCurrentType() == kEPISODE_TYPE::Ending)
    if (const auto* row = story.GetDirectionSeqData(index))
      story.SetSpinOffCharCode(row->CHAR_CODE);
  Print("episode " + std::to_string(index) + ": start (a replay: nothing is reported)");
  story.SetReplay(true);
  story.StartEpisode();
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
          "TRUE_ENDING", "COMPLETE_TRUE_ENDING", "SPINOFF", "ITEM_LIST"})
      if (all.contains(key)) shown[key] = all[key];
    Print("record: " + shown.dump());
    Finish(Result::Done, "the story was left after " + std::to_string(m_Lines) + " lines");
  });
}

}  // namespace app
