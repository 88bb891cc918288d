// The game executable: reads the options and settings, chooses the host (a window, or the
// headless host), and runs the application on it.
#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "app/GameApplication.h"
#include "app/ToolkitDemo.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/SdlHost.h"

namespace {
// Frames an unattended headless run may take: about two days of game time at 60 frames a second.
constexpr uint64_t kUNATTENDED_FRAMES = 10'000'000;
}  // namespace

// Exit codes: 2 for bad options or an unusable script, 1 when no window can be had, 0 after
// printing the help, otherwise whatever the host's Run returns.
int main(int argc, char** argv) {
  std::string error;
  auto cl = app::ParseCommandLine(argc, argv, error);
  if (!cl) {
    std::fprintf(stderr, "ombrelune: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (cl->help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (!cl->dataDir.empty()) platform::Resources::Instance().SetDataDir(cl->dataDir);
  platform::Settings::Instance().Load(cl->settings);

  // Without --script this stays an empty array, which the headless host receives as its script.
  platform::Json script = platform::Json::array();
  if (!cl->script.empty()) {
    if (!cl->headless) {
      std::fprintf(stderr, "ombrelune: --script needs --headless\n");
      return 2;
    }
    auto text = platform::ReadTextFile(cl->script);
    if (!text) {
      std::fprintf(stderr, "ombrelune: cannot read script %s\n", cl->script.c_str());
      return 2;
    }
    // With exceptions turned off, malformed text yields a discarded value instead of a throw; the
    // message below tests for it to separate bad JSON from a script that parses but breaks the
    // rules.
    script = platform::Json::parse(*text, nullptr, false);
    if (!platform::HeadlessHost::ValidateScript(script, error)) {
      std::fprintf(stderr, "ombrelune: script %s: %s\n", cl->script.c_str(),
                   script.is_discarded() ? "not valid JSON" : error.c_str());
      return 2;
    }
  }

  std::unique_ptr<platform::Host> host;
  if (cl->headless) {
    platform::HeadlessOptions options;
    // A frame count given on the command line wins; the unattended limit below only fills in a
    // missing one.
    options.frames = cl->frames;
    // An unattended run ends itself, or stalls and says so: no frame limit cuts a long
    // play-through short.
    if (!options.frames && (cl->demo || cl->playEpisode || cl->tour)) options.frames = kUNATTENDED_FRAMES;
    options.screenshotPath = cl->screenshot;
    options.script = script;
    host = std::make_unique<platform::HeadlessHost>(options);
  } else {
    std::string why;
    if (!platform::SdlHost::DisplayAvailable(why)) {
      std::fprintf(stderr, "ombrelune: no display available (%s); run with --headless\n",
                   why.c_str());
      return 1;
    }
    platform::SdlHostOptions options;
    options.frames = cl->frames;
    options.screenshotPath = cl->screenshot;
    options.frameStatsPath = cl->frameStats;
    // Held as the concrete type first, because Ok and Error are not part of the Host interface.
    auto sdl = std::make_unique<platform::SdlHost>(options);
    if (!sdl->Ok()) {
      std::fprintf(stderr, "ombrelune: %s\n", sdl->Error().c_str());
      return 1;
    }
    host = std::move(sdl);
  }
  // Both handlers capture the local host by reference, so they may only stay connected while it
  // exists.
  platform::Device::SetQuitHandler([&] { host->Quit(0); });
  platform::Device::SetScreenshotHandler(
      [&](const std::string& path) { return host->SaveScreenshot(path); });
  // Declared after the host, so it is destroyed first and the host is still there during its
  // destructor.
  std::unique_ptr<platform::Application> application;
  if (cl->toolkitDemo)
    application = std::make_unique<app::ToolkitDemo>();
  else
    application = std::make_unique<app::GameApplication>(cl->dumpScreens);
  int code = host->Run(*application);
  // Device keeps the handlers beyond this function; empty ones replace them before the host they
  // refer to is destroyed.
  platform::Device::SetQuitHandler({});
  platform::Device::SetScreenshotHandler({});
  return code;
}
