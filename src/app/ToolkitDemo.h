#pragma once
// A showcase screen of the UI toolkit: atlas and sliced sprites, a label with every inline
// style in Latin, Korean and Japanese, a button with a sound, a scroll view with a grid, a
// tween and a named animation. It stands in until the game's own start-up takes the stage.
#include <memory>

#include "platform/Audio.h"
#include "platform/Host.h"

namespace app {

class ToolkitDemo : public platform::Application {
 public:
  ToolkitDemo();
  ~ToolkitDemo() override;
  void OnStart(platform::Host& host) override;
  void OnScreenResized(platform::Vec2 pixels) override;
  void OnQuit() override;

 private:
  platform::Host* m_Host = nullptr;
  std::unique_ptr<platform::Audio> m_Audio;
};

}  // namespace app
