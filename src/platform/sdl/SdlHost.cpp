/*
 * Runs an application in an SDL window. The constructor opens video, window and renderer in that
 * order, and Run then loops: PumpEvents turns SDL events into queued input and window changes,
 * RunFrame advances the application, and a sleep fills the rest of the frame's time. Positions
 * reach the input queue in output pixels with the origin at the bottom left, while SDL counts from
 * the top. A constructor that fails leaves a message in m_Error, and Run then returns 1 without
 * starting the application.
 */
#include "platform/sdl/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Settings.h"
#include "platform/sdl/GlBoxPresenter.h"
#include "platform/sdl/VideoDriver.h"
#include "platform/ui/Assets.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"

namespace platform {

namespace {
// Opens SDL's video subsystem with the chosen drivers, once: SDL 2.26 fails now and then to
// open X11 again after its video subsystem was shut down, and then falls through to drivers
// that draw nowhere. False with `why` set when no display can be opened.
bool OpenVideo(std::string& why) {
  VideoDriverChoice choice =
      ChooseVideoDriver(Settings::Instance().GetString("video.driver"),
                        [](const char* name) -> const char* { return std::getenv(name); });
  if (choice.drivers.empty()) {
    why = choice.error;
    return false;
  }
  // SDL reads the hint while it initializes video, so it has to be set first.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.drivers.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    why = "video driver " + choice.drivers + ": " + SDL_GetError();
    return false;
  }
  // A driver named on purpose may still draw nowhere a person can see; those do not count.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (SDL_GetNumVideoDisplays() > 0 && driver != "offscreen" && driver != "dummy" &&
      driver != "evdev")
    return true;
  why = driver.empty() ? "no video display found" : "only the '" + driver + "' video driver";
  // Closed here because the caller keeps m_VideoOpen false after a failure, and the destructor
  // then leaves SDL's video alone.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return false;
}
}  // namespace

// Each failure sets m_Error and returns early, leaving the later members unset, so code that can
// run after a failure has to check them.
SdlHost::SdlHost(SdlHostOptions options) : m_Options(std::move(options)) {
  m_StartCounter = SDL_GetPerformanceCounter();
  // Stops SDL from making mouse events out of touches and touches out of mouse events; otherwise
  // one tap would be queued twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Makes Android's back button arrive as the SDLK_AC_BACK key, which KeyOf maps to Key::Back.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // Closing the window is the game's question (SDL_WINDOWEVENT_CLOSE); SDL_QUIT then only
  // comes from a signal or the session ending.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  std::string why;
  m_VideoOpen = OpenVideo(why);
  if (!m_VideoOpen) {
    m_Error = "no display available (" + why + ")";
    return;
  }
  // Fit the reference size into the display's usable area, keeping the portrait shape.
  float scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The smallest factor wins and 1 caps it, so the window is never larger than the reference. A
    // 1080 x 1920 reference in a usable area of 1920 x 1040 gives min(1, 1.69, 0.498), a window of
    // 538 x 957. The margins leave room for the window's frame.
    scale = std::min(
        {1.f, usable.w * 0.95f / m_Options.reference.x, usable.h * 0.92f / m_Options.reference.y});
  }
  int w = static_cast<int>(std::lround(m_Options.reference.x * scale));
  int h = static_cast<int>(std::lround(m_Options.reference.y * scale));
  m_Window =
      SDL_CreateWindow(m_Options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                       h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m_Window) {
    m_Error = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(m_Window, 180, 320);
  // Tries the graphics hardware first, then falls back to SDL's software renderer.
  m_SdlRenderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED);
  if (!m_SdlRenderer) m_SdlRenderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
  if (!m_SdlRenderer) {
    m_Error = std::string("cannot create a renderer: ") + SDL_GetError();
    return;
  }
  // SDL applies this hint when a texture is created, so it is set before anything is drawn.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // A software renderer draws into the window's own pixels, which it keeps between presents;
  // textures in their layout blit fastest.
  SDL_RendererInfo info{};
  bool software =
      SDL_GetRendererInfo(m_SdlRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  AttachRenderer(
      std::make_unique<ui::Renderer>(m_SdlRenderer, SDL_GetWindowPixelFormat(m_Window), software));
  // A GL that shows parts of its back buffer shows just what each frame drew again.
  if (!software && Settings::Instance().GetBool("video.partialPresent", true)) {
    // An empty presenter means this renderer cannot copy parts of its buffer, and none is
    // installed then.
    if (auto present = GlBoxPresenter(m_SdlRenderer)) {
      Renderer().SetPresenter(std::move(present));
      LogInfo("window: frames show the parts they change");
    }
  }
  // Takes output pixels, not the window size requested above: on a high-density display the two
  // differ.
  InitScreenSize(OutputSize());
  SetKeepAwake(true);
}

// Goes backwards through what the constructor built: scene objects and assets first, while the
// renderer still exists, then SDL's renderer, its window and the video subsystem. The checks cover
// a constructor that stopped halfway.
SdlHost::~SdlHost() {
  Scene().Root().DestroyChildren();
  Scene().GetAssets().Clear();
  AttachRenderer(nullptr);
  if (m_SdlRenderer) SDL_DestroyRenderer(m_SdlRenderer);
  if (m_Window) SDL_DestroyWindow(m_Window);
  if (m_VideoOpen) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Counts from the host's construction on SDL's performance counter, so changes to the system clock
// do not move it.
double SdlHost::RealtimeSinceStartup() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - m_StartCounter) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// The drawable size in pixels, or 0 by 0 without a renderer.
Vec2 SdlHost::OutputSize() const {
  int w = 0, h = 0;
  if (m_SdlRenderer) SDL_GetRendererOutputSize(m_SdlRenderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlHost::SetKeepAwake(bool keepAwake) {
  if (keepAwake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

namespace {
constexpr const char* kFULLSCREEN_KEY = "Fullscreen";
}

bool SdlHost::IsFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of SDL_WINDOW_FULLSCREEN, so the test is true
  // for either kind of full screen.
  return m_Window && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// The preference is written only once the window is in the wanted state, so a failed switch is not
// tried again at the next start. A window already in that state still records the choice.
void SdlHost::SetFullscreen(bool fullscreen) {
  if (!m_Window) return;
  if (fullscreen != IsFullscreen() &&
      SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    LogWarning(std::string("cannot switch full screen: ") + SDL_GetError());
    return;
  }
  Preferences::Instance().SetInt(kFULLSCREEN_KEY, fullscreen ? 1 : 0);
  Renderer().Invalidate();
}

// Draws the scene anew rather than reading what the window shows, so the picture has the state of
// this moment.
bool SdlHost::SaveScreenshot(const std::string& pngPath) {
  if (!Ok()) return false;
  Renderer().Clear(Color::FromRgb(0x1b1226));
  Scene().Draw(Renderer());
  bool ok = Renderer().SavePng(pngPath);
  if (!ok) LogError("cannot write screenshot " + pngPath);
  return ok;
}

namespace {
// The steady clock that other processes (a benchmark) read as CLOCK_MONOTONIC.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Key::Count stands for no key, and PumpEvents drops it. While a text field is active, A and V are
// left to SDL's text events, and backspace deletes instead of going back.
Key KeyOf(SDL_Keycode code, bool textInput) {
  switch (code) {
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Key::Control;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    case SDLK_a:
      return textInput ? Key::Count : Key::A;  // typed as text in a field
    case SDLK_v:
      return textInput ? Key::Count : Key::V;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_BACKSPACE:
      return textInput ? Key::Delete : Key::Back;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_TAB:
      return Key::Tab;
    default:
      return Key::Count;
  }
}
}  // namespace

// Empties SDL's queue once per frame, before RunFrame, so a frame sees all the input that arrived
// before it.
void SdlHost::PumpEvents(Application& app) {
  Input& input = GetInput();
  if (!m_FullscreenRestored) {
    // The preferences live in the data folder, which is chosen after the window opened.
    m_FullscreenRestored = true;
    if (Preferences::Instance().GetInt(kFULLSCREEN_KEY) == 1) SetFullscreen(true);
  }
  // SDL is told only when the state changes. m_TextInput also decides how KeyOf reads the keys
  // below.
  if (input.TextInputActive() != m_TextInput) {
    m_TextInput = input.TextInputActive();
    if (m_TextInput)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  int winW = 1, winH = 1;
  SDL_GetWindowSize(m_Window, &winW, &winH);
  Vec2 out = OutputSize();
  // Window coordinates (origin top left) to output pixels (origin bottom left).
  auto toDevice = [&](float x, float y) {
    // With a 400 x 700 window on 800 x 1400 pixels both factors are 2, so a click at (100, 50)
    // becomes (200, 1300). The max keeps a window size of zero from dividing by zero.
    float sx = out.x / static_cast<float>(std::max(1, winW));
    float sy = out.y / static_cast<float>(std::max(1, winH));
    return Vec2{x * sx, out.y - y * sy};
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Quit(0);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            // A true answer means the application deals with the request itself, and the loop goes
            // on.
            if (!app.OnCloseRequested()) Quit(0);
            break;
          case SDL_WINDOWEVENT_LEAVE:
            input.QueueHoverLeft();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            ChangeFocus(app, true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            ChangeFocus(app, false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            ChangePause(app, true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            ChangePause(app, false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            SetScreenSize(app, OutputSize());
            Renderer().Invalidate();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            // The window system may have lost what was shown.
            Renderer().Invalidate();
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse events that SDL derived from a touch are dropped here too, because the finger
        // events below already carry them.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_RIGHT) {
          // The right button acts as the back key, for press and release alike.
          input.QueueKey(Key::Back, e.type == SDL_MOUSEBUTTONDOWN);
          break;
        }
        if (e.button.button != SDL_BUTTON_LEFT) break;
        input.QueuePointer(
            {0, e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Began : PointerPhase::Ended,
             toDevice(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // A flipped wheel reports the opposite sign, so it is turned back and both settings give
        // the input the same direction.
        input.QueueWheel(static_cast<float>(
            e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        input.QueueHover(toDevice(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        // Every motion counts as hovering, but only one with the left button held also moves
        // pointer 0, the pointer its press began.
        if (!(e.motion.state & SDL_BUTTON_LMASK)) break;
        input.QueuePointer(
            {0, PointerPhase::Moved,
             toDevice(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Began
                             : e.type == SDL_FINGERUP ? PointerPhase::Ended
                                                      : PointerPhase::Moved;
        // SDL gives finger positions as fractions of the window, so they scale by the output size
        // directly: (0.25, 0.25) on 800 x 1400 is (200, 1050).
        input.QueuePointer({static_cast<int>(e.tfinger.fingerId & 0xff), phase,
                            Vec2{e.tfinger.x * out.x, out.y - e.tfinger.y * out.y}});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Keycode sym = e.key.keysym.sym;
        const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
        // Press and release are both swallowed, and repeats of a held key are ignored, since they
        // would flip the mode back and forth.
        if (sym == SDLK_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
          // Window management only: the key never reaches the game.
          if (e.type == SDL_KEYDOWN && !e.key.repeat) SetFullscreen(!IsFullscreen());
          break;
        }
        Key k = KeyOf(sym, m_TextInput);
        if (k != Key::Count) input.QueueKey(k, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT:
        input.QueueText(e.text.text);
        break;
      default:
        break;
    }
  }
}

// Returns the exit code, or 1 at once when the constructor failed; OnStart and OnQuit are not
// called then.
int SdlHost::Run(Application& app) {
  if (!Ok()) return 1;
  app.OnStart(*this);
  auto now = [&] { return RealtimeSinceStartup(); };
  double last = now();
  bool wasFocused = HasFocus();
  for (uint64_t frame = 1; !QuitRequested(); ++frame) {
    PumpEvents(app);
    // A quit found while pumping ends the loop without running another frame.
    if (QuitRequested()) break;
    double t = now();
    // After a focus change the background gap is accounted by the focus handler, not by
    // one long frame.
    if (HasFocus() != wasFocused) {
      wasFocused = HasFocus();
      // Pretends that the last frame was one frame period ago: at 60 frames a second the next step
      // is about 16.7 ms, however long the window was in the background.
      last = t - 1.0 / TargetFrameRate();
    }
    const bool stats = !m_Options.frameStatsPath.empty();
    if (stats) m_FrameStats.Begin(SteadySeconds());
    RunFrame(app, t, static_cast<float>(t - last));
    last = t;
    // Measured before the sleep below, so the recorded length is work and not idle time.
    if (stats) m_FrameStats.End(now() - t, FramePresented(), FrameDrawSeconds());
    // Zero means no limit. The count starts at 1, so a limit of 3 stops after the third frame.
    if (m_Options.frames && frame >= m_Options.frames) break;
    double budget = 1.0 / TargetFrameRate();
    double spent = now() - t;
    // The delay is cut to whole milliseconds: at 60 frames a second, a frame that took 5.2 ms
    // sleeps 11 ms of the 11.47 left. A frame over its budget does not sleep.
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
  // Taken before OnQuit, while the application's scene is still up. A failure here or in the
  // statistics gives exit code 1 unless another code is already set.
  if (!m_Options.screenshotPath.empty() && !SaveScreenshot(m_Options.screenshotPath))
    m_ExitCode = m_ExitCode ? m_ExitCode : 1;
  if (!m_Options.frameStatsPath.empty() && !m_FrameStats.Write(m_Options.frameStatsPath)) {
    LogError("cannot write frame statistics " + m_Options.frameStatsPath);
    m_ExitCode = m_ExitCode ? m_ExitCode : 1;
  }
  app.OnQuit();
  return m_ExitCode;
}

}  // namespace platform
