// The window's video driver: chosen from the setting, SDL's variable and the session's display
// servers; a session without a display gets a clear error and the game exits instead of waiting.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/sdl/VideoDriver.h"

namespace {

namespace fs = std::filesystem;

TEST(VideoDriver, ChosenFromSettingSdlVariableAndSession) {
  struct Case {
    std::string setting;
    std::map<std::string, std::string> env;
    std::string drivers;
    std::string error;  // a part of the message
  };
  const Case cases[] = {
      {"wayland", {{"DISPLAY", ":0"}}, "wayland", ""},
      {"", {{"SDL_VIDEODRIVER", "kmsdrm"}, {"DISPLAY", ":0"}}, "kmsdrm", ""},
      {"", {{"DISPLAY", ":0"}}, "x11", ""},
      {"",
       {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/u"}},
       "x11,wayland",
       ""},
      {"", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "/run/u"}}, "wayland", ""},
      {"", {{"WAYLAND_DISPLAY", "/run/u/wayland-0"}}, "wayland", ""},
      // Without a runtime folder a named Wayland socket cannot be found: only X11 is tried.
      {"", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "x11", ""},
      {"", {{"WAYLAND_DISPLAY", "wayland-0"}}, "", "XDG_RUNTIME_DIR"},
      {"", {{"DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, "", "neither DISPLAY nor WAYLAND_DISPLAY"},
      {"", {}, "", "neither DISPLAY nor WAYLAND_DISPLAY"},
  };
  for (const Case& c : cases) {
    auto getenv = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    platform::VideoDriverChoice choice = platform::ChooseVideoDriver(c.setting, getenv);
    SCOPED_TRACE(c.setting + " / " + std::to_string(c.env.size()) + " variables");
    EXPECT_EQ(choice.drivers, c.drivers);
    if (c.error.empty())
      EXPECT_EQ(choice.error, "");
    else
      EXPECT_NE(choice.error.find(c.error), std::string::npos) << choice.error;
  }
}

struct GameRun {
  int status = -1;
  std::string err;
};

// The windowed game started with the given environment changes and an empty data folder.
GameRun StartWindowed(const std::string& env) {
  fs::path dir = fs::temp_directory_path() / ("video-driver-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path game = fs::path(OMBRELUNE_TEST_BIN_DIR) / "ombrelune";
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u " +
                        std::string("OMBRELUNE_VIDEO_DRIVER ") + env + " " + game.string() +
                        " --frames 1 --data-dir " + (dir / "data").string() + " 2>" +
                        (dir / "err").string() + " >/dev/null";
  GameRun run;
  int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(dir / "err");
  std::stringstream text;
  text << in.rdbuf();
  run.err = text.str();
  fs::remove_all(dir);
  return run;
}

TEST(VideoDriver, GameWithoutADisplayExitsWithAClearError) {
  GameRun none = StartWindowed("");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos)
      << none.err;

  // An X display that nobody serves: the connection fails and the game says which driver.
  GameRun unserved = StartWindowed("DISPLAY=:4093");
  EXPECT_EQ(unserved.status, 1);
  EXPECT_NE(unserved.err.find("video driver x11"), std::string::npos) << unserved.err;
}

}  // namespace
