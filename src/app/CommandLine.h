#pragma once
// Options of the game executable.
#include <cstdint>
#include <optional>
#include <string>

#include "app/DemoDriver.h"

namespace app {

struct CommandLine {
  bool headless = false;
  bool help = false;
  uint64_t frames = 0;
  std::string screenshot;
  std::string script;
  std::string dataDir;
  std::string settings;
  std::string dumpScreens;
  // --frame-stats FILE: in a window, when each frame ran and whether it presented.
  std::string frameStats;
  bool toolkitDemo = false;
  // --demo: the start of the game, played unattended.
  bool demo = false;
  bool tour = false;
  std::string screenshotDir;
  // --play-episode INDEX: a story directly after a guest sign-in; --pace how it advances.
  int playEpisode = 0;
  StoryPace pace = StoryPace::Tap;
  // Frames without progress after which a --demo or --play-episode run has stalled.
  uint64_t stallFrames = 5400;
};

// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
const char* UsageText();
// The options of the last successful ParseCommandLine in this process (defaults before).
const CommandLine& ParsedCommandLine();

}  // namespace app
