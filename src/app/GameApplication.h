#pragma once
// The game on the host: builds the first scene (the tagged objects start-up looks for and the
// start-up object), hands focus changes and resizes to the game manager, and on quitting can
// write the registered screens for tools and tests.
#include <memory>
#include <optional>
#include <string>

#include "app/DemoDriver.h"
#include "app/WindowClose.h"
#include "platform/Audio.h"
#include "platform/Host.h"
#include "platform/Json.h"

namespace Tirvex {
class Initialization;
}
namespace platform {
class Achievements;
class Notifications;
class Speech;
}  // namespace platform

namespace app {

class GameApplication : public platform::Application {
 public:
  // The exit status of an unattended run that stalled.
  static constexpr int kSTALLED_EXIT_CODE = 3;
  // The exit status of a tour that found a shown button opening nothing.
  static constexpr int kFAILED_EXIT_CODE = 4;

  // `dumpScreensPath`: where to write the registered screens after the last frame (or empty).
  // The unattended runs (--demo, --play-episode) come from the parsed command line.
  explicit GameApplication(std::string dumpScreensPath = {});
  // An unattended run with these options (tools and tests).
  GameApplication(std::string dumpScreensPath, std::optional<DemoOptions> demo);
  ~GameApplication() override;

  void OnStart(platform::Host& host) override;
  void OnFrame(const platform::FrameTime& time) override;
  // The unattended run, while there is one.
  DemoDriver* Demo() const { return m_Demo.get(); }
  void OnFocus(bool focused) override;
  void OnScreenResized(platform::Vec2 pixels) override;
  bool OnCloseRequested() override { return m_WindowClose.OnCloseRequested(); }
  void OnQuit() override;

  // The registered screens in registry order: type, active flag and depth.
  static platform::Json DumpScreens();

 private:
  // Takes back every hook OnStart connected, so nothing points at this application after it.
  void Disconnect();

  std::string m_DumpScreensPath;
  std::optional<DemoOptions> m_DemoOptions;
  std::unique_ptr<DemoDriver> m_Demo;
  WindowClose m_WindowClose;
  platform::Host* m_Host = nullptr;
  std::unique_ptr<platform::Audio> m_Audio;
  // The device's achievements service on this machine, installed while the game runs unless
  // one was installed before it.
  std::unique_ptr<platform::Achievements> m_Achievements;
  // The local notifications of a windowed run, shown on the desktop as they fall due; a
  // headless run keeps the recording sandbox.
  std::unique_ptr<platform::Notifications> m_Notifications;
  // What reads aloud while the game runs (see frame/SelfVoicing.h).
  std::unique_ptr<platform::Speech> m_Speech;
};

}  // namespace app
