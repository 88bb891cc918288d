#pragma once
// The game on the host: builds the first scene (the tagged objects start-up looks for and the
// start-up object), hands focus changes and resizes to the game manager, and on quitting can
// write the registered screens for tools and tests.
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Host.h"
#include "platform/Json.h"

namespace Tirvex {
class Initialization;
}

namespace app {

class GameApplication : public platform::Application {
 public:
  // `dumpScreensPath`: where to write the registered screens after the last frame (or empty).
  explicit GameApplication(std::string dumpScreensPath = {});
  ~GameApplication() override;

  void OnStart(platform::Host& host) override;
  void OnFocus(bool focused) override;
  void OnScreenResized(platform::Vec2 pixels) override;
  void OnQuit() override;

  // The registered screens in registry order: type, active flag and depth.
  static platform::Json DumpScreens();

 private:
  // Takes back every hook OnStart connected, so nothing points at this application after it.
  void Disconnect();

  std::string m_DumpScreensPath;
  std::unique_ptr<platform::Audio> m_Audio;
};

}  // namespace app
