#pragma once
// The desktop host: a resizable portrait window that starts at the 720 x 1280 reference size,
// scaled down to fit the display; mouse and touch as pointer phases; Escape, the Android back
// key, Backspace (outside text entry) and the right mouse button as the back key; the mouse
// wheel and hover; focus and minimise as focus and pause; frames paced to the target frame
// rate. F11 and Alt+Enter switch full screen (remembered in the preferences, "Fullscreen");
// closing the window asks the application first. A frame that changes nothing on screen is
// neither drawn nor presented; the loop sleeps until the next frame is due.
#include <memory>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/sdl/FrameStats.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

struct SdlHostOptions {
  std::string title = "Ombrelune";
  Vec2 reference{720, 1280};
  uint64_t frames = 0;         // 0 = until the window closes
  std::string screenshotPath;  // written after the last frame
  // Written when the loop ends, for benchmarks: each frame's figures (FrameStats.h).
  std::string frameStatsPath;
};

class SdlHost : public Host {
 public:
  // Opens the window with the video driver VideoDriver.h chooses; on failure Ok() is false and
  // Error() says why in one line ("no display available (...)" when no display can be opened).
  explicit SdlHost(SdlHostOptions options);
  ~SdlHost() override;
  bool Ok() const { return m_Window != nullptr && m_SdlRenderer != nullptr; }
  const std::string& Error() const { return m_Error; }

  int Run(Application& app) override;
  bool SaveScreenshot(const std::string& pngPath) override;
  void SetKeepAwake(bool keepAwake) override;
  bool IsHeadless() const override { return false; }
  double RealtimeSinceStartup() const override;
  bool IsFullscreen() const override;
  void SetFullscreen(bool fullscreen) override;

 private:
  void PumpEvents(Application& app);
  Vec2 OutputSize() const;

  SdlHostOptions m_Options;
  SDL_Window* m_Window = nullptr;
  SDL_Renderer* m_SdlRenderer = nullptr;
  std::string m_Error;
  bool m_VideoOpen = false;
  bool m_TextInput = false;
  bool m_FullscreenRestored = false;
  uint64_t m_StartCounter = 0;
  FrameStats m_FrameStats;
};

}  // namespace platform
