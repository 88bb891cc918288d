// ombrelune-content: the content toolchain's command line. See README.md beside this file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ContentChecker.h"
#include "lib/ContentBuilder.h"
#include "localization/LocalizationSettings.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace {

// Kept by hand in step with the option parsing in Build and Check. Help prints it on standard
// output, while UsageError prints it on standard error after the message.
const char* kUsage =
    "Usage:\n"
    "  ombrelune-content build SRC OUT [--version V] [--target-directory DIR]\n"
    "      Builds the content bundles of the source folder SRC into OUT/AOS/V/ (V defaults\n"
    "      to 1): BundleData.json, the manifest bundle and the bundles scripts, atlas, shop,\n"
    "      sound, textures, event and dlc. DIR is the prefix of every entry name (default\n"
    "      \"Assets/Editor Default Resources/BundleResources/\").\n"
    "  ombrelune-content check SRC [--assets DIR]... [--resources DIR]... [--routes]\n"
    "      Checks the content source folder SRC: tables bind, story lines run 1, 2, 3, ...,\n"
    "      choices lead to existing lines, texts exist in every offered language, pictures\n"
    "      and sounds exist (in SRC or an asset folder DIR laid out like it, such as the\n"
    "      output of ombrelune-gen --content DIR), and every ending can be reached. Prints\n"
    "      one error per problem (file: line N: what) and, on success, a summary (with\n"
    "      --routes also the shortest route to each ending). --resources replaces the\n"
    "      built-in resource folders (language list, built-in texts).\n"
    "  ombrelune-content --help\n"
    "      Shows this text.\n"
    "Exit status: 0 on success, 1 when the content has problems (one line each on standard\n"
    "error), 2 on a usage error.\n";

// Returns the exit status itself, so a parser can report the mistake and leave in one statement,
// before any building or checking has started.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "error: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// Accepts one to nine decimal digits and nothing else, so "-1", "1.2" and an empty text are
// refused. Nine digits give at most 999999999, which fits a 32-bit int, so atoi cannot overflow.
// Leading zeros are dropped ("007" becomes 7), and version keeps its old value on failure.
bool ParseVersion(const std::string& text, int& version) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  version = std::atoi(text.c_str());
  return true;
}

// Takes the arguments after the command word. Options and folders may come in any order; a
// repeated option keeps its last value.
int Build(const std::vector<std::string>& args) {
  content::BuildOptions options;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--version" || arg == "--target-directory") {
      if (i + 1 >= args.size()) return UsageError(arg + " needs a value");
      // Advancing i here consumes the value, so it is not read again as an option or a folder,
      // even when it starts with "--".
      const std::string& value = args[++i];
      if (arg == "--version") {
        if (!ParseVersion(value, options.version)) {
          return UsageError("--version needs a whole number of 0 or more, not \"" + value + "\"");
        }
      } else {
        options.targetDirectory = value;
      }
    } else if (arg.rfind("--", 0) == 0) {
      // Reached only after the known options were ruled out. Just the "--" prefix counts, so "-v"
      // would be taken as a folder.
      return UsageError("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return UsageError("build needs SRC and OUT");
  options.source = positional[0];
  options.output = positional[1];

  platform::SetVerbose(false);
  content::BuildResult result = content::ContentBuilder::Build(options);
  // Every error gets its own line before the total, and the status is 1, which lets scripts tell
  // bad content from a mistyped command (2).
  if (!result.ok) {
    for (const std::string& error : result.errors)
      std::fprintf(stderr, "error: %s\n", error.c_str());
    std::fprintf(stderr, "build failed: %zu problem%s\n", result.errors.size(),
                 result.errors.size() == 1 ? "" : "s");
    return 1;
  }
  for (const auto& bundle : result.manifest.Bundles()) {
    std::printf("%-9s %5zu entries %10llu bytes  %s\n", bundle.name.c_str(),
                result.entryCounts[bundle.name],
                static_cast<unsigned long long>(result.sizes[bundle.name]), bundle.hash.c_str());
  }
  std::printf("%-9s %s\nwrote %s\n", content::ContentBuilder::kManifestName,
              result.manifestHash.c_str(), result.folder.string().c_str());
  return 0;
}

// Parses like Build, but --assets and --resources may be repeated: each use adds a folder to that
// option's own list, in the order given.
int Check(const std::vector<std::string>& args) {
  content::CheckOptions options;
  std::vector<std::filesystem::path> resourceDirs;
  std::vector<std::string> positional;
  bool routes = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--routes") {
      routes = true;
    } else if (arg == "--assets" || arg == "--resources") {
      if (i + 1 >= args.size()) return UsageError(arg + " needs a folder");
      (arg == "--assets" ? options.assetDirs : resourceDirs).push_back(args[++i]);
    } else if (arg.rfind("--", 0) == 0) {
      return UsageError("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 1) return UsageError("check needs SRC");
  options.source = positional[0];
  platform::SetVerbose(false);
  // Without --resources the built-in folders stay in use. The new folders must be set before the
  // reload, and both must come before the checker runs, or it would work with the old language
  // list and texts.
  if (!resourceDirs.empty()) {
    platform::Resources::Instance().SetResourceDirs(resourceDirs);
    LocalizationSettings::Instance().Reload();
  }
  content::CheckReport report = content::ContentChecker(options).Run();
  if (!report.Ok()) {
    for (const content::CheckProblem& problem : report.problems)
      std::fprintf(stderr, "error: %s\n", problem.Text().c_str());
    std::fprintf(stderr, "check failed: %zu problem%s\n", report.problems.size(),
                 report.problems.size() == 1 ? "" : "s");
    return 1;
  }
  for (const std::string& line : report.summary) std::printf("%s\n", line.c_str());
  // The flag affects printing only: the checker runs the same way without it, and a failed check
  // returns before any route is shown.
  if (routes) {
    std::printf("shortest routes:\n");
    for (const std::string& line : report.routes) std::printf("  %s\n", line.c_str());
  }
  std::printf("check passed: %s\n", options.source.string().c_str());
  return 0;
}

}  // namespace

// The first argument picks the command and the rest go to its parser. Help is recognised only in
// that first place, so "build --help" ends as an unknown option with status 2.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("no command");
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args[0] == "build") return Build({args.begin() + 1, args.end()});
  if (args[0] == "check") return Check({args.begin() + 1, args.end()});
  return UsageError("unknown command \"" + args[0] + "\"");
}
