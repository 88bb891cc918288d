#pragma once
// The host loop that stands in for the engine: it owns the window (or the offscreen surface),
// the input snapshot and the UI scene, and calls the application once per frame.
//
// Frame order: input is published, worker-thread posts and due delayed calls run, the UI
// dispatches pointer input (buttons, drags), the application's OnFrame runs, every component
// of the scene updates, and the scene is drawn: only where it differs from the frame on screen,
// and not at all (nor presented) when nothing differs.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Input.h"

namespace ui {
class Scene;
class Renderer;
}  // namespace ui

namespace platform {

struct FrameTime {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  double time = 0;              // scaled seconds since start
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;
};

class Host;

// What the game implements; every call happens on the main thread.
class Application {
 public:
  virtual ~Application() = default;
  virtual void OnStart(Host&) {}
  virtual void OnFrame(const FrameTime&) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnScreenResized(Vec2 /*pixels*/) {}
  // The player closes the window; true keeps it open (the game asks first and quits itself
  // later), false lets the host quit now.
  virtual bool OnCloseRequested() { return false; }
  virtual void OnQuit() {}
};

class Host {
 public:
  Host();
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Runs the loop until Quit() (or the headless frame budget); returns the exit code.
  virtual int Run(Application& app) = 0;
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  virtual void SetKeepAwake(bool keepAwake) = 0;
  virtual bool IsHeadless() const = 0;
  // Real seconds since start, now (between frames too).
  virtual double RealtimeSinceStartup() const = 0;
  // The window covering the whole display (desktop hosts; others have no window to change).
  virtual bool IsFullscreen() const { return false; }
  virtual void SetFullscreen(bool /*fullscreen*/) {}

  const FrameTime& Time() const { return m_Time; }
  platform::Input& GetInput() { return m_Input; }
  ui::Scene& Scene() { return *m_Scene; }
  ui::Renderer& Renderer() { return *m_Renderer; }
  // Whether the last frame changed what is on screen (and so was drawn and presented).
  bool FramePresented() const { return m_Presented; }
  // Seconds the last frame spent drawing and presenting (the rest of it was the game's update).
  float FrameDrawSeconds() const { return m_DrawSeconds; }
  Vec2 ScreenSize() const { return m_ScreenSize; }  // device pixels
  bool HasFocus() const { return m_Focused; }

  void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps > 0 ? fps : 60; }
  int TargetFrameRate() const { return m_TargetFrameRate; }
  void SetTimeScale(float scale) { m_Time.timeScale = scale < 0 ? 0 : scale; }

  // Runs `fn` on the main thread once `delaySeconds` of scaled time have passed.
  void Invoke(double delaySeconds, std::function<void()> fn);
  // Thread-safe: runs `fn` on the main thread at the start of the next frame.
  void Post(std::function<void()> fn);
  // Runs what workers posted so far (the frame does this itself; tools and tests call it).
  void RunPosted();
  // Waits until something is posted (true at once when something already is) or `seconds` of
  // real time have passed (false). What was posted still runs at the next frame.
  bool WaitForPost(double seconds);
  void Quit(int exitCode = 0);
  bool QuitRequested() const { return m_Quit; }

 protected:
  // One frame at real time `realNow`; `unscaledDelta` is this frame's real duration.
  void RunFrame(Application& app, double realNow, float unscaledDelta);
  void ChangeFocus(Application& app, bool focused);
  void ChangePause(Application& app, bool paused);
  void SetScreenSize(Application& app, Vec2 pixels);
  // The size before the loop starts (no application is told).
  void InitScreenSize(Vec2 pixels);
  void AttachRenderer(std::unique_ptr<ui::Renderer> renderer);
  void DrawScene();

  int m_ExitCode = 0;

 private:
  struct Delayed {
    double due;
    std::function<void()> fn;
  };
  FrameTime m_Time;
  platform::Input m_Input;
  std::unique_ptr<ui::Renderer> m_Renderer;
  std::unique_ptr<ui::Scene> m_Scene;
  Vec2 m_ScreenSize{720, 1280};
  int m_TargetFrameRate = 60;
  bool m_Focused = true;
  bool m_Quit = false;
  bool m_Presented = false;
  float m_DrawSeconds = 0;
  std::vector<Delayed> m_Delayed;
  std::mutex m_PostMutex;
  std::condition_variable m_PostArrived;
  std::vector<std::function<void()>> m_Posted;
};

// Extra extent of the UI space for a device: (rw / rh, 1) when the device is wider than the
// reference, else (1, rh / rw), with rw, rh the device-to-reference ratios per axis.
Vec2 UiSpaceRatio(Vec2 device, Vec2 reference);

}  // namespace platform
