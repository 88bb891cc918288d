#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

namespace app {

const char* UsageText() {
  return "usage: ombrelune [options]\n"
         "  --headless          run without a window, on a stepped clock, drawing offscreen\n"
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   write a PNG of the screen after the last frame\n"
         "  --script FILE       scripted input for --headless (JSON array of steps)\n"
         "  --data-dir DIR      persistent data folder (default $XDG_DATA_HOME/ombrelune)\n"
         "  --settings FILE     settings file layered over the built-in and user settings\n"
         "  --dump-screens FILE write the registered screens (type, active, depth) as JSON\n"
         "                      after the last frame\n"
         "  --toolkit-demo      show the UI toolkit showcase instead of the game\n"
         "  --help              this text\n";
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--frames") {
      std::string v;
      if (!value(v)) return std::nullopt;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), cl.frames);
      if (ec != std::errc() || p != v.data() + v.size() || cl.frames == 0) {
        error = "--frames needs a positive whole number, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(cl.screenshot)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(cl.script)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(cl.dataDir)) return std::nullopt;
    } else if (a == "--settings") {
      if (!value(cl.settings)) return std::nullopt;
    } else if (a == "--dump-screens") {
      if (!value(cl.dumpScreens)) return std::nullopt;
    } else if (a == "--toolkit-demo") {
      cl.toolkitDemo = true;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return cl;
}

}  // namespace app
