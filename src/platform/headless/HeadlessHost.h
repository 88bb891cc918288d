#pragma once
// The host for tests, automation and machines without a display: frames run as fast as they
// can on a clock that only the caller moves (each frame lasts exactly 1 / target frame rate;
// `Run` keeps that clock at most a minute ahead of the wall clock),
// input comes from a script or from calls, and the scene is drawn into an offscreen surface
// that can be saved as PNG.
//
// Script: a JSON array of steps, each {"frame": N, <one action>} with the actions
//   "tap": [x, y]        a tap at a UI-space point
//   "tap_node": "A/B"    a tap at the centre of an active node found by path from the root
//   "tap_text": "OK"     a tap on the active button whose label reads this text
//   "back": true         the back key
//   "key": "left"        a key (see platform::KeyFromName)
//   "text": "Hello"      typed text
//   "focus": false       focus lost (true: regained)
// A step whose target is not there does nothing (it is logged).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Json.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace platform {

struct HeadlessOptions {
  Vec2 screen{720, 1280};
  // Frames to run; 0 runs until the application quits (a safety limit still applies).
  uint64_t frames = 0;
  std::string screenshotPath;  // written after the last frame
  Json script = Json::array();
  // How far `Run`'s stepped clock may get ahead of the wall clock. The game's notion of now is
  // the server's time at sign-in plus its own clock, and the server refuses times more than
  // five minutes off its own, so a long run that outran the wall clock would be refused.
  double maxLeadSeconds = 60;
};

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(HeadlessOptions options = {});
  ~HeadlessHost() override;

  int Run(Application& app) override;
  bool SaveScreenshot(const std::string& pngPath) override;
  void SetKeepAwake(bool keepAwake) override { m_KeepAwake = keepAwake; }
  bool KeepAwake() const { return m_KeepAwake; }
  bool IsHeadless() const override { return true; }
  double RealtimeSinceStartup() const override { return m_RealTime; }

  // Stepping from code (tests): Start once, then Step as often as needed.
  void Start(Application& app);
  void Step(int frames = 1);
  // Moves real time forward without running frames (a device asleep, a stall).
  void AdvanceRealTime(double seconds) { m_RealTime += seconds; }
  void SetFocus(bool focused);
  void SetPaused(bool paused);
  void Resize(Vec2 pixels);

  // Scripted input, effective on the next Step.
  void TapUi(Vec2 uiPoint);
  bool TapNode(const std::string& path);
  bool TapText(const std::string& text);
  void PressKey(Key key);
  void TypeText(const std::string& utf8);
  // Steps of a script; unknown actions are reported and skipped.
  static bool ValidateScript(const Json& script, std::string& error);

 private:
  void ApplyScriptStep(const Json& step);

  HeadlessOptions m_Options;
  Application* m_App = nullptr;
  SDL_Surface* m_Surface = nullptr;
  SDL_Renderer* m_SdlRenderer = nullptr;
  double m_RealTime = 0;
  bool m_KeepAwake = false;
  std::vector<Key> m_PendingReleases;
};

}  // namespace platform
