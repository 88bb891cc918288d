/*
 * Ties the game to its host for the length of a run. Start-up registers the screens, fills the
 * process-wide hooks and services, and only then builds the first scene and starts the
 * Initialization object, which may need them. Each frame goes to the window-close handling and, if
 * there is one, to the demo driver, whose result decides the exit code. Disconnect takes the hooks
 * and services back, and both quitting and destruction run it. The audio, notification, speech and
 * achievement objects are owned here, while the rest of the game sees them through global
 * pointers.
 */
#include "app/GameApplication.h"

#include "app/CommandLine.h"
#include "app/GameScreens.h"
#include "app/Initialization.h"
#include "app/ServiceConnections.h"
#include "content/Constants.h"
#include "delivery/ContentAddress.h"
#include "dm/UIDMList.h"
#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/TxDebug.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "lobby/CollectionScreens.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/LobbyScreens.h"
#include "lobby/SharingScreens.h"
#include "lobby/UIHallWay.h"
#ifdef OMBRELUNE_DEV_CONTENT
#include "lib/LocalContent.h"
#endif
#include "lobby/UIDLC.h"
#include "localization/RestartHook.h"
#include "localization/TextInitializer.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/desktop/LibnotifyDisplay.h"
#include "platform/desktop/SpeechDispatcherSpeech.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/sandbox/RecordingSpeech.h"
#include "platform/sandbox/SandboxAchievements.h"
#include "platform/sandbox/SandboxNotifications.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "server/DataManager.h"
#include "services/AchievementManager.h"
#include "services/AppEventManager.h"
#include "services/PushManager.h"
#include "store/StoreScreens.h"
#include "store/UIDailyRewardPopup.h"
#include "store/UIShop.h"
#include "story/SoundManager.h"

namespace app {

namespace {
constexpr const char* kACHIEVEMENTS_FILE = "sandbox-achievements.json";

// Without demo, playEpisode, playDM or tour there is no driver at all, even if a screenshot folder
// or a pace was given.
std::optional<DemoOptions> DemoFromCommandLine() {
  const CommandLine& cl = ParsedCommandLine();
  if (!cl.demo && !cl.playEpisode && !cl.playDM && !cl.tour) return std::nullopt;
  DemoOptions options;
  options.screenshotDir = cl.screenshotDir;
  // The tour overrides the requested episode count and, below, the pace. With both tour and
  // playEpisode given, kTOUR_EPISODES wins.
  options.playEpisode = cl.tour ? DemoOptions::kTOUR_EPISODES : cl.playEpisode;
  options.playDM = cl.playDM;
  options.tour = cl.tour;
  // The tour's episodes only lead to the lobby: fast-forward, as its test plays them.
  options.pace = cl.tour ? StoryPace::FastForward : cl.pace;
  // At a window the content author reads and taps; headless, the driver taps.
  options.tapStory = cl.demo || cl.tour || cl.headless;
  options.stallFrames = cl.stallFrames;
  return options;
}
}  // namespace

GameApplication::GameApplication(std::string dumpScreensPath)
    : GameApplication(std::move(dumpScreensPath), DemoFromCommandLine()) {}

GameApplication::GameApplication(std::string dumpScreensPath, std::optional<DemoOptions> demo)
    : m_DumpScreensPath(std::move(dumpScreensPath)), m_DemoOptions(std::move(demo)) {}

// The driver goes first because it was built on the host and drives the screens, which Disconnect
// is about to cut loose.
GameApplication::~GameApplication() {
  m_Demo.reset();
  Disconnect();
}

// Has to bear running twice, as OnQuit and the destructor both call it. The second time the owned
// pointers are null, so their blocks are skipped, and the hooks are merely emptied again.
void GameApplication::Disconnect() {
  // The sound manager lets go of the audio before m_Audio is destroyed. Exists() keeps this from
  // creating a manager just to clear it.
  if (Tirvex::SoundManager::Exists()) Tirvex::SoundManager::Instance().SetAudio(nullptr);
  lobby::Disconnect();
  store::Disconnect();
  lobby::LobbyFeatures::Set(lobby::kFEATURE::DM, {});
  lobby::DisconnectCollections();
  lobby::DisconnectSharing();
  DisconnectServices();
  lobby::LobbyFeatures::Set(lobby::kFEATURE::Quest, {});
  for (auto kind : {lobby::kFEATURE::Shop, lobby::kFEATURE::ShopItemTab, lobby::kFEATURE::DLC,
                    lobby::kFEATURE::DailyReward})
    lobby::LobbyFeatures::Set(kind, {});
  Tirvex::RestartHook::Set({});
  Tirvex::SetTemplateBuiltHook({});
  Tirvex::ContentAddress::SetLocalContent({});
  Tirvex::TxDebug::SetToastHook({});
  Tirvex::TxDebug::SetPopupHook({});
  // The global is cleared only if it still points to this object's instance, so one set by
  // somebody else stays. It must happen before the reset, or the global would point to a destroyed
  // object. Notifications and speech below follow the same pattern.
  if (m_Achievements && platform::Achievements::Instance() == m_Achievements.get())
    platform::Achievements::SetInstance(nullptr);
  m_Achievements.reset();
  PushManager::SetQuestQuery({});
  if (m_Notifications && &platform::NotificationService() == m_Notifications.get())
    platform::SetNotificationService(nullptr);
  m_Notifications.reset();
  if (m_Speech && &platform::SpeechService() == m_Speech.get()) platform::SetSpeechService(nullptr);
  m_Speech.reset();
}

// The order matters: the host is set first, the hooks and services follow, and the start-up object
// is started near the end, so that whatever it triggers finds them in place.
void GameApplication::OnStart(platform::Host& host) {
  Tirvex::SetHost(&host);
  RegisterGameScreens();
  lobby::Connect();
  ConnectServices(host);
  // The lobby's buttons of the features this game has.
  lobby::LobbyFeatures::Set(lobby::kFEATURE::DM, &UIDMList::Open);
  lobby::RegisterCollectionTemplateClasses();
  lobby::ConnectCollections();
  lobby::RegisterSharingTemplateClasses();
  lobby::ConnectSharing();
  lobby::LobbyFeatures::Set(lobby::kFEATURE::Quest, &UIHallWay::Open);
  store::Connect();
  // The lobby's buttons of the features this game has.
  lobby::LobbyFeatures::Set(lobby::kFEATURE::DM, &UIDMList::Open);
  lobby::LobbyFeatures::Set(lobby::kFEATURE::Shop,
                            [] { UIShop::Open(UIShop::kNOTIFY::ShowRubyTab); });
  lobby::LobbyFeatures::Set(lobby::kFEATURE::ShopItemTab,
                            [] { UIShop::Open(UIShop::kNOTIFY::ShowItemTab); });
  lobby::LobbyFeatures::Set(lobby::kFEATURE::DLC, &UIDLC::Open);
  lobby::LobbyFeatures::Set(lobby::kFEATURE::DailyReward, &UIDailyRewardPopup::Open);
  // The explicit unique_ptr type on the first branch gives both branches a type the conditional
  // can settle on.
  m_Audio = host.IsHeadless() ? std::unique_ptr<platform::Audio>(platform::CreateNullAudio())
                              : platform::CreateSdlAudio();
  Tirvex::SoundManager::Instance().SetAudio(m_Audio.get());
  if (!host.IsHeadless()) {
    m_Notifications = std::make_unique<platform::SandboxNotifications>(
        platform::SandboxNotifications::Clock{},
        std::make_unique<platform::LibnotifyDisplay>("Ombrelune"));
    platform::SetNotificationService(m_Notifications.get());
  }
  // Reading aloud: the desktop's speech service in a window; a file that records what would
  // be said when the setting names one (headless runs, checks of windowed runs).
  const std::string speechRecord = platform::Settings::Instance().GetString("speech.recordFile");
  // The record file wins even in a window. Headless without that setting, m_Speech stays null and
  // no speech service is set.
  if (!speechRecord.empty())
    m_Speech = std::make_unique<platform::RecordingSpeech>(speechRecord);
  else if (!host.IsHeadless())
    m_Speech = std::make_unique<platform::SpeechDispatcherSpeech>();
  if (m_Speech) platform::SetSpeechService(m_Speech.get());
  // The hallway notification's question to the record: a running quest's seconds, when the
  // player wants notifications.
  PushManager::SetQuestQuery([]() -> std::optional<int64_t> {
    // No answer means no running quest or notifications switched off; PUSH is tested first, so the
    // quest is not even asked about then. The cast drops the fraction: 90.7 seconds left become
    // 90.
    auto& data = DataManager::Instance();
    float remaining = 0;
    if (!data.GetConfigData().PUSH || !data.TryGetQuestRemainTime(remaining)) return std::nullopt;
    return static_cast<int64_t>(remaining);
  });
  // The title initializes the achievements once the content is loaded; the service lists the
  // identifiers the content names, as the game's entry at the real service would.
  if (!platform::Achievements::Instance()) {
    // Created only if no achievements service is registered yet. Otherwise m_Achievements stays
    // null, and Disconnect leaves the existing service alone.
    m_Achievements = std::make_unique<platform::SandboxAchievements>(
        (platform::Resources::Instance().DataDir() / kACHIEVEMENTS_FILE).string(),
        [] { return AchievementManager::LoadAchievementIds(); });
    platform::Achievements::SetInstance(m_Achievements.get());
  }

  // Developer messages reach the player's screens once those exist.
  Tirvex::TxDebug::SetToastHook([](const std::string& text) { Tirvex::UIToast::Toast(text); });
  // If the popup cannot be had from GameManager, the message is dropped. The text and the button
  // are set before Show, so the popup does not appear with its previous content.
  Tirvex::TxDebug::SetPopupHook([](const std::string& text) {
    UIPopup* popup = nullptr;
    if (!Tirvex::GameManager::Instance().TryGetObject(popup)) return;
    popup->UpdateUI(text);
    popup->UpdateConfirmBtn(true, nullptr, Constants::kTEXT_CONFIRM, false);
    popup->Show();
  });

  // The start-up object is looked up at each restart and not captured, so the hook holds no
  // pointer that could outlive it.
  Tirvex::RestartHook::Set([] {
    if (auto* start = Tirvex::Initialization::Find()) start->RestartGame();
  });
  Tirvex::SetTemplateBuiltHook([](ui::Node* root) { TextInitializer::AttachToLabels(root); });
#ifdef OMBRELUNE_DEV_CONTENT
  // Without a content server the game serves itself: the build tree's content.
  Tirvex::ContentAddress::SetLocalContent(content::LocalContent::Find);
#endif

  // The first scene: the objects start-up finds by tag, then the start-up object.
  ui::Node& root = host.Scene().Root();
  struct Tagged {
    const char* name;
    const char* tag;
  } tagged[] = {{"UI Root", "UIRoot"},
                {"Main Camera", "MainCamera"},
                {"AudioSourceForBGM", "AudioSourceForBGM"},
                {"AudioSourceForEffect", "AudioSourceForEffect"},
                {"InputTouchObject", "InputTouchObject"}};
  // These nodes are added before the start-up object so that its search by tag succeeds; a changed
  // tag here would break that search.
  for (auto& t : tagged) root.AddChild(t.name)->SetTag(t.tag);
  ui::Node* start = root.AddChild("Initialization");
  start->SetTag("Initialization");
  // Start is called directly, so start-up begins within OnStart.
  start->AddComponent<Tirvex::Initialization>()->Start();
  m_Host = &host;
  // The driver comes last, when the scene exists; without demo options m_Demo stays null and
  // OnFrame stops early.
  if (m_DemoOptions) m_Demo = std::make_unique<DemoDriver>(host, *m_DemoOptions);
}

void GameApplication::OnFrame(const platform::FrameTime&) {
  if (m_Host) m_WindowClose.OnFrame(*m_Host);
  if (!m_Demo) return;
  m_Demo->OnFrame();
  // The result can stay the same over several frames, so each branch asks QuitRequested first.
  // That way Quit is called once, and an exit code requested earlier is not replaced.
  switch (m_Demo->GetResult()) {
    case DemoDriver::Result::Running:
      break;
    case DemoDriver::Result::Done:
      if (m_Host && !m_Host->QuitRequested()) m_Host->Quit(0);
      break;
    case DemoDriver::Result::Stalled:
      if (m_Host && !m_Host->QuitRequested()) m_Host->Quit(kSTALLED_EXIT_CODE);
      break;
    case DemoDriver::Result::Failed:
      if (m_Host && !m_Host->QuitRequested()) m_Host->Quit(kFAILED_EXIT_CODE);
      break;
  }
}

// Each manager is told only if it already exists; a focus change must not create one.
void GameApplication::OnFocus(bool focused) {
  // Play time counts the foreground; its focus hook lives as long as the process.
  if (AppEventManager::Exists()) AppEventManager::Instance().OnApplicationFocus(focused);
  if (Tirvex::GameManager::Exists()) Tirvex::GameManager::Instance().OnApplicationFocus(focused);
  if (PushManager::Exists()) PushManager::Instance().OnApplicationFocus(focused);
}

// The new window size is not used. The game's own screen size is applied again, which lets
// GameManager work out its fit anew.
void GameApplication::OnScreenResized(platform::Vec2) {
  if (!Tirvex::GameManager::Exists()) return;
  auto& gm = Tirvex::GameManager::Instance();
  gm.SetDefaultScreenSize(gm.GameScreenSize.x, gm.GameScreenSize.y);
}

// Lists each registered object with its type and active state. Objects that are not layers get a
// null depth, so every entry has the same keys. Without a GameManager the result is an empty
// array.
platform::Json GameApplication::DumpScreens() {
  platform::Json out = platform::Json::array();
  if (!Tirvex::GameManager::Exists()) return out;
  for (auto& [type, object] : Tirvex::GameManager::Instance().Registry()) {
    platform::Json entry = {{"type", type}, {"active", object->IsActive()}};
    if (auto* layer = dynamic_cast<Tirvex::TxLayer*>(object))
      entry["depth"] = layer->Depth;
    else
      entry["depth"] = nullptr;
    out.push_back(entry);
  }
  return out;
}

// The dump is written before Disconnect, while the screens are still connected. An empty path
// means no dump, and a failed write is only logged, so the disconnecting still takes place.
void GameApplication::OnQuit() {
  if (AppEventManager::Exists()) AppEventManager::Instance().SavePlayTime();
  if (!m_DumpScreensPath.empty() &&
      !platform::WriteFileAtomic(m_DumpScreensPath, DumpScreens().dump(2) + "\n"))
    platform::LogError("cannot write " + m_DumpScreensPath);
  Disconnect();
}

}  // namespace app
