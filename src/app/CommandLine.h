#pragma once
// Options of the game executable.
#include <cstdint>
#include <optional>
#include <string>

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
  bool toolkitDemo = false;
};

// Parses argv; on a bad option returns nothing and sets `error`.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace app
