/*
 * Runs one frame of the application in a fixed order: clock, input, posted and delayed calls,
 * scene input, the application's own frame, scene update, drawing, and last the scene's pending
 * destructions. A derived host passes in the time readings, attaches the renderer and forwards
 * focus, pause and size changes. Without a renderer a frame still runs in full but draws nothing.
 */
#include "platform/Host.h"

#include <algorithm>

#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"

namespace platform {

namespace {
// A frame never advances game time by more than this, as after a long stall.
constexpr float kMaximumDeltaTime = 1.f / 3.f;
}  // namespace

Host::Host() : m_Scene(std::make_unique<ui::Scene>()) {}

Host::~Host() {
  // Widgets may hold pictures uploaded to the renderer: the scene goes first.
  m_Scene.reset();
  m_Renderer.reset();
}

void Host::Invoke(double delaySeconds, std::function<void()> fn) {
  // Due times count game time, so while the time scale is 0 a call with a positive delay stays
  // waiting; a negative delay counts as 0.
  m_Delayed.push_back({m_Time.time + std::max(0.0, delaySeconds), std::move(fn)});
}

void Host::Post(std::function<void()> fn) {
  std::lock_guard lock(m_PostMutex);
  m_Posted.push_back(std::move(fn));
}

void Host::RunPosted() {
  std::vector<std::function<void()>> posted;
  {
    // The lock covers only the swap, so a posted function may itself call Post without deadlock;
    // what it posts runs in a later frame.
    std::lock_guard lock(m_PostMutex);
    posted.swap(m_Posted);
  }
  for (auto& fn : posted) fn();
}

void Host::Quit(int exitCode) {
  m_Quit = true;
  m_ExitCode = exitCode;
}

void Host::RunFrame(Application& app, double realNow, float unscaledDelta) {
  m_Time.frameCount++;
  m_Time.unscaledDeltaTime = unscaledDelta;
  // At a time scale of 1, a stall of 2 s advances game time by a third of a second, while
  // unscaledDeltaTime still reports 2.
  m_Time.deltaTime = std::min(unscaledDelta, kMaximumDeltaTime) * m_Time.timeScale;
  m_Time.time += m_Time.deltaTime;
  m_Time.realtimeSinceStartup = realNow;
  m_Input.BeginFrame();
  RunPosted();

  // Due delayed calls, earliest first; calls scheduled while these run wait for a later frame.
  std::vector<Delayed> due;
  // Calls not yet due move to the front and the due ones leave m_Delayed before any of them runs,
  // because a callback may call Invoke and reallocate that vector.
  auto split = std::stable_partition(m_Delayed.begin(), m_Delayed.end(),
                                     [&](const Delayed& d) { return d.due > m_Time.time; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(m_Delayed.end()));
  m_Delayed.erase(split, m_Delayed.end());
  // The stable sort keeps calls with equal due times in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due < b.due; });
  for (auto& d : due) d.fn();

  m_Scene->SetPixelSize(m_ScreenSize);
  m_Scene->ProcessInput(m_Input, m_Time);
  app.OnFrame(m_Time);
  m_Scene->Update(m_Time);
  DrawScene();
  m_Scene->FlushDestroyed();
}

void Host::DrawScene() {
  m_Presented = false;
  m_DrawSeconds = 0;
  if (!m_Renderer) return;
  const double start = RealtimeSinceStartup();
  m_Renderer->BeginFrame(Color::FromRgb(0x1b1226));
  m_Scene->Draw(*m_Renderer);
  m_Presented = m_Renderer->EndFrame();
  m_DrawSeconds = static_cast<float>(RealtimeSinceStartup() - start);
}

void Host::ChangeFocus(Application& app, bool focused) {
  if (m_Focused == focused) return;
  m_Focused = focused;
  app.OnFocus(focused);
}

void Host::ChangePause(Application& app, bool paused) {
  app.OnPause(paused);
}

void Host::SetScreenSize(Application& app, Vec2 pixels) {
  if (pixels.x <= 0 || pixels.y <= 0 || pixels == m_ScreenSize) return;
  m_ScreenSize = pixels;
  m_Scene->SetPixelSize(pixels);
  app.OnScreenResized(pixels);
}

void Host::InitScreenSize(Vec2 pixels) {
  m_ScreenSize = pixels;
  m_Scene->SetPixelSize(pixels);
}

void Host::AttachRenderer(std::unique_ptr<ui::Renderer> renderer) {
  m_Renderer = std::move(renderer);
}

Vec2 UiSpaceRatio(Vec2 device, Vec2 reference) {
  float rw = device.x / reference.x;
  float rh = device.y / reference.y;
  // A 1440x1280 device against a 720x1280 reference has rw 2 and rh 1, which gives {2, 1}.
  if (rw > rh) return {rw / rh, 1};
  return {1, rh / rw};
}

}  // namespace platform
