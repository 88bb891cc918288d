/*
 * Turns the argument list into a CommandLine and refuses options that do not go together.
 * ParseCommandLine walks the arguments once, filling a local object with the help of small readers
 * for values, numbers and pace names, and then checks the options against each other. The first
 * problem ends the parse with an error text and no result. Only a set that passes everything is
 * copied to the process-wide g_Parsed, which ParsedCommandLine hands out by reference.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace app {

// Returns a string literal, so the pointer stays valid for the whole run and is not to be freed.
// The defaults quoted in the text are typed by hand: 5400 stall frames and the tap pace have to be
// kept equal to the initial values in CommandLine.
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
         "  --frame-stats FILE  in a window: write one line a frame (start in steady-clock\n"
         "                      seconds, length in ms, 1 when it presented) at the end\n"
         "  --toolkit-demo      show the UI toolkit showcase instead of the game\n"
         "  --demo              play the start of the game unattended (validation, guest\n"
         "                      sign-in, notices, touch to start, the prologue); with\n"
         "                      --headless exits 0 when done, 3 when it stalls\n"
         "  --tour              play a few episodes as a guest (unless the record has), then\n"
         "                      open every screen the lobby's buttons lead to, printing\n"
         "                      'tour: <screen> <picture>' for each; exits 4 when a shown\n"
         "                      button opens nothing (needs --screenshot-dir)\n"
         "  --screenshot-dir DIR  with --demo, --play-episode or --tour: pictures of each step\n"
         "  --play-episode N    sign in as a guest and play story N directly, printing each\n"
         "                      line (index, speaker, text); --headless exits at its end\n"
         "                      (a main-line story ahead of the player is reached by\n"
         "                      playing the main line up to it; an earlier or other\n"
         "                      story plays as a replay); at the end prints the record\n"
         "  --pace P            with --play-episode: tap (default), auto, auto2x (the\n"
         "                      story plays itself) or skip (fast-forward to each choice)\n"
         "  --auto              the same as --pace auto\n"
         "  --stall-frames N    frames without progress before a run counts as stalled\n"
         "                      (default 5400)\n"
         "  --help              this text\n";
}

namespace {
CommandLine g_Parsed;

// The whole string must be digits: "12x" stops at the x and fails, as do an empty string, a sign,
// a leading space and a number too big for 64 bits. `out` may already be overwritten when this
// returns false ("0" stores 0), so callers use it only on true.
bool PositiveNumber(const std::string& v, uint64_t& out) {
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && p == v.data() + v.size() && out > 0;
}
// Names match exactly, case included; on an unknown name `out` keeps its value.
bool ParsePace(const std::string& v, StoryPace& out) {
  static const std::pair<const char*, StoryPace> kNames[] = {{"tap", StoryPace::Tap},
                                                             {"auto", StoryPace::Auto},
                                                             {"auto2x", StoryPace::Auto2X},
                                                             {"skip", StoryPace::FastForward}};
  for (const auto& [name, pace] : kNames)
    if (v == name) {
      out = pace;
      return true;
    }
  return false;
}
}  // namespace

const CommandLine& ParsedCommandLine() {
  return g_Parsed;
}

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine cl;
  // Remembers that a pace was asked for. The pace field alone cannot tell, since "--pace tap"
  // stores the same value as the default.
  bool paced = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the option and moves the loop's own index past it, so the loop does
    // not read the value as an option. It is captured by reference for that reason. The next
    // argument is taken whatever it looks like, even with leading dashes.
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
      // Help does not end the parse: later arguments and the combination checks still apply, so
      // "--help --bogus" is an error.
      cl.help = true;
    } else if (a == "--frames") {
      std::string v;
      if (!value(v)) return std::nullopt;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), cl.frames);
      // 0 is what the field holds when the option is absent, so it is refused as a given value.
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
    } else if (a == "--frame-stats") {
      if (!value(cl.frameStats)) return std::nullopt;
    } else if (a == "--toolkit-demo") {
      cl.toolkitDemo = true;
    } else if (a == "--demo") {
      cl.demo = true;
    } else if (a == "--tour") {
      cl.tour = true;
    } else if (a == "--screenshot-dir") {
      if (!value(cl.screenshotDir)) return std::nullopt;
    } else if (a == "--play-episode" || a == "--stall-frames") {
      std::string v;
      if (!value(v)) return std::nullopt;
      uint64_t n = 0;
      // The upper limit on the story number keeps the cast to int below in range; the stall count
      // stays 64 bits wide and needs none. Zero is refused because playEpisode == 0 means that no
      // story was asked for.
      if (!PositiveNumber(v, n) || (a == "--play-episode" && n > 1000000)) {
        error = a + " needs a positive whole number, not '" + v + "'";
        return std::nullopt;
      }
      if (a == "--play-episode")
        cl.playEpisode = static_cast<int>(n);
      else
        cl.stallFrames = n;
    } else if (a == "--auto") {
      // --auto and --pace write the same field, so the later one on the line wins.
      cl.pace = StoryPace::Auto;
      paced = true;
    } else if (a == "--pace") {
      std::string v;
      if (!value(v)) return std::nullopt;
      if (!ParsePace(v, cl.pace)) {
        error = "--pace is tap, auto, auto2x or skip, not '" + v + "'";
        return std::nullopt;
      }
      paced = true;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // Counts the requested runs, each as 0 or 1: --demo with --tour gives 2 and is refused. These
  // checks wait until the loop is over so that the order of the options does not matter.
  if (int(cl.demo) + int(cl.playEpisode != 0) + int(cl.tour) > 1) {
    error = "--demo, --play-episode and --tour are different runs; choose one";
    return std::nullopt;
  }
  if (cl.tour && cl.screenshotDir.empty()) {
    error = "--tour needs --screenshot-dir";
    return std::nullopt;
  }
  // The reverse of the check above: a picture folder without a run that takes pictures is refused
  // too.
  if (!cl.screenshotDir.empty() && !cl.demo && !cl.playEpisode && !cl.tour) {
    error = "--screenshot-dir needs --demo, --play-episode or --tour";
    return std::nullopt;
  }
  if (!cl.frameStats.empty() && cl.headless) {
    error = "--frame-stats measures a window; it does not go with --headless";
    return std::nullopt;
  }
  if (paced && !cl.playEpisode) {
    error = "--auto and --pace need --play-episode";
    return std::nullopt;
  }
  // Failed parses return before this point, so they leave the options of an earlier successful
  // call in place.
  g_Parsed = cl;
  return cl;
}

}  // namespace app
