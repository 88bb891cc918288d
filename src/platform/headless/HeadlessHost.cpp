/*
 * Drives the application without a window, on a clock that advances by a fixed step per frame. Run
 * applies the script's steps due for a frame, then calls Step, which runs the frame through the
 * base host; tests can call Start and Step themselves instead. Taps, keys and text are put in the
 * input queue and take effect in the next frame, whether they come from a script or from code.
 * Drawing goes to an SDL surface in memory, from which screenshots are saved.
 */
#include "platform/headless/HeadlessHost.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/Log.h"
#include "platform/ui/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"
#include "platform/ui/TextMarkup.h"

namespace platform {

namespace {
// Headless runs without a frame budget stop here (ten minutes of game time at 60 fps).
constexpr uint64_t kSafetyFrameLimit = 36000;
}  // namespace

HeadlessHost::HeadlessHost(HeadlessOptions options) : m_Options(std::move(options)) {
  InitScreenSize(m_Options.screen);
  // ARGB is the layout SDL's software blitters handle with their fast loops (tinted and blended
  // copies into RGBA would take its slow generic one); screenshots convert on reading.
  m_Surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(m_Options.screen.x),
                                             static_cast<int>(m_Options.screen.y), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
  if (m_Surface) m_SdlRenderer = SDL_CreateSoftwareRenderer(m_Surface);
  // Also reached when the surface could not be created. The host stays usable without a renderer:
  // frames run undrawn and SaveScreenshot returns false.
  if (!m_SdlRenderer) {
    LogError(std::string("offscreen renderer: ") + SDL_GetError());
    return;
  }
  // The offscreen surface keeps its pixels: frames draw only what changed on it.
  AttachRenderer(std::make_unique<ui::Renderer>(m_SdlRenderer, m_Surface->format->format, true));
}

HeadlessHost::~HeadlessHost() {
  // The scene and renderer of the base must go before the SDL renderer they draw on.
  Scene().Root().DestroyChildren();
  // The base destructor frees the scene and renderer too, but it runs after this body, when the
  // SDL renderer is already gone.
  Scene().GetAssets().Clear();
  AttachRenderer(nullptr);
  if (m_SdlRenderer) SDL_DestroyRenderer(m_SdlRenderer);
  if (m_Surface) SDL_FreeSurface(m_Surface);
}

void HeadlessHost::Start(Application& app) {
  m_App = &app;
  app.OnStart(*this);
}

void HeadlessHost::Step(int frames) {
  if (!m_App) return;
  float dt = 1.f / static_cast<float>(TargetFrameRate());
  for (int i = 0; i < frames && !QuitRequested(); ++i) {
    m_RealTime += dt;
    RunFrame(*m_App, m_RealTime, dt);
    // Queued after the frame, so a key from PressKey is held during exactly one frame and is up
    // again before the next.
    for (Key k : m_PendingReleases) GetInput().QueueKey(k, false);
    m_PendingReleases.clear();
  }
}

int HeadlessHost::Run(Application& app) {
  Start(app);
  uint64_t limit = m_Options.frames ? m_Options.frames : kSafetyFrameLimit;
  size_t next = 0;
  const Json& script = m_Options.script;
  const auto wallStart = std::chrono::steady_clock::now();
  double stepped = 0;  // the game time these frames ran
  for (uint64_t frame = 1; frame <= limit && !QuitRequested(); ++frame) {
    // Steps for frame 0 or 1 both run before the first frame. The loop stops at the first step
    // still to come, so it relies on the ascending order that ValidateScript checks.
    while (next < script.size() && script[next].value("frame", uint64_t{0}) <= frame) {
      ApplyScriptStep(script[next]);
      ++next;
    }
    Step(1);
    stepped += 1.0 / TargetFrameRate();
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    // With a limit of 60, having stepped 61.5 s in 1 s of wall time is a lead of 60.5 s, so the
    // run sleeps for 0.5 s.
    if (stepped - wall.count() > m_Options.maxLeadSeconds)
      std::this_thread::sleep_for(
          std::chrono::duration<double>(stepped - wall.count() - m_Options.maxLeadSeconds));
  }
  // Using up a requested number of frames is a normal end; only an open-ended run that never quit
  // counts as a failure.
  if (!m_Options.frames && !QuitRequested()) {
    LogError("headless run reached its safety limit of " + std::to_string(limit) + " frames");
    m_ExitCode = 2;
  }
  // A failed screenshot sets exit code 1 only if the code is still 0, so the 2 above or the
  // application's own code is kept.
  if (!m_Options.screenshotPath.empty() && !SaveScreenshot(m_Options.screenshotPath))
    m_ExitCode = m_ExitCode ? m_ExitCode : 1;
  app.OnQuit();
  return m_ExitCode;
}

bool HeadlessHost::SaveScreenshot(const std::string& pngPath) {
  if (!m_SdlRenderer) return false;
  // The scene is drawn afresh on the background colour DrawScene uses, so the picture includes
  // changes made since the last frame.
  Renderer().Clear(Color::FromRgb(0x1b1226));
  Scene().Draw(Renderer());
  bool ok = Renderer().SavePng(pngPath);
  if (!ok) LogError("cannot write screenshot " + pngPath);
  return ok;
}

void HeadlessHost::SetFocus(bool focused) {
  if (m_App) ChangeFocus(*m_App, focused);
}

void HeadlessHost::SetPaused(bool paused) {
  if (m_App) ChangePause(*m_App, paused);
}

void HeadlessHost::Resize(Vec2 pixels) {
  if (m_App)
    SetScreenSize(*m_App, pixels);
  else
    InitScreenSize(pixels);
}

// Pointer events are in pixels, hence the conversion. Press and release are queued together, so
// one frame receives both, in this order.
void HeadlessHost::TapUi(Vec2 uiPoint) {
  Vec2 pixel = Scene().UiToPixel(uiPoint);
  GetInput().QueuePointer({0, PointerPhase::Began, pixel});
  GetInput().QueuePointer({0, PointerPhase::Ended, pixel});
}

bool HeadlessHost::TapNode(const std::string& path) {
  ui::Node* node = Scene().Root().Find(path);
  if (!node || !node->ActiveInHierarchy()) {
    LogWarning("tap_node: no active node '" + path + "'");
    return false;
  }
  // True means only that the tap was queued at the node's position; what reacts to it is settled
  // when the next frame processes input.
  TapUi(node->WorldPosition());
  return true;
}

namespace {
// Searches depth first in child order and returns the first match, so an outer button wins over
// one nested in it. An inactive node rules out everything below it. A label matches by its raw
// text or by its text without markup.
ui::Node* FindButtonWithText(ui::Node& node, const std::string& text) {
  if (!node.ActiveSelf()) return nullptr;
  if (node.GetComponent<ui::Button>()) {
    std::vector<ui::Label*> labels;
    node.GetComponentsInChildren(labels);
    for (auto* label : labels)
      if (label->Text() == text || ui::StripMarkup(label->Text()) == text) return &node;
  }
  for (auto& c : node.Children())
    if (ui::Node* found = FindButtonWithText(*c, text)) return found;
  return nullptr;
}
}  // namespace

bool HeadlessHost::TapText(const std::string& text) {
  ui::Node* node = FindButtonWithText(Scene().Root(), text);
  if (!node) {
    LogWarning("tap_text: no active button reading '" + text + "'");
    return false;
  }
  TapUi(node->WorldPosition());
  return true;
}

void HeadlessHost::PressKey(Key key) {
  GetInput().QueueKey(key, true);
  m_PendingReleases.push_back(key);
}

void HeadlessHost::TypeText(const std::string& utf8) {
  GetInput().QueueText(utf8);
}

// Stops at the first bad step and describes it in error, counting steps from 1. A script accepted
// here meets what Run and ApplyScriptStep assume about order and value types.
bool HeadlessHost::ValidateScript(const Json& script, std::string& error) {
  if (!script.is_array()) {
    error = "a script is a JSON array of steps";
    return false;
  }
  for (size_t i = 0; i < script.size(); ++i) {
    const Json& s = script[i];
    std::string where = "step " + std::to_string(i + 1) + ": ";
    // The JSON parser stores only non-negative integers as unsigned, so -1 and 3.0 both fail here.
    if (!s.is_object() || !s.contains("frame") || !s["frame"].is_number_unsigned()) {
      error = where + "needs a non-negative integer \"frame\"";
      return false;
    }
    // Equal frames are allowed: as each step holds one action, two actions in the same frame take
    // two steps.
    if (i > 0 && s["frame"].get<uint64_t>() < script[i - 1]["frame"].get<uint64_t>()) {
      error = where + "frames must not go backwards";
      return false;
    }
    int actions = 0;
    for (auto& [k, v] : s.items()) {
      if (k == "frame") continue;
      ++actions;
      // KeyFromName answers Key::Count for an unknown name. That value must not get through, since
      // QueueKey uses the key as an array index.
      bool ok =
          (k == "tap" && v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) ||
          ((k == "tap_node" || k == "tap_text" || k == "text") && v.is_string()) ||
          ((k == "back" || k == "focus") && v.is_boolean()) ||
          (k == "key" && v.is_string() && KeyFromName(v.get<std::string>()) != Key::Count);
      if (!ok) {
        error = where + "bad action \"" + k + "\"";
        return false;
      }
    }
    if (actions != 1) {
      error = where + "needs exactly one action";
      return false;
    }
  }
  return true;
}

// Expects a step that ValidateScript accepted, as a value of the wrong type would make get throw.
// The "frame" entry matches no branch and is passed over, and "back": false does nothing.
void HeadlessHost::ApplyScriptStep(const Json& step) {
  for (auto& [k, v] : step.items()) {
    if (k == "tap")
      TapUi({v[0].get<float>(), v[1].get<float>()});
    else if (k == "tap_node")
      TapNode(v.get<std::string>());
    else if (k == "tap_text")
      TapText(v.get<std::string>());
    else if (k == "back" && v.get<bool>())
      PressKey(Key::Back);
    else if (k == "key")
      PressKey(KeyFromName(v.get<std::string>()));
    else if (k == "text")
      TypeText(v.get<std::string>());
    else if (k == "focus")
      SetFocus(v.get<bool>());
  }
}

}  // namespace platform
