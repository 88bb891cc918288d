#include "lib/LocalContent.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "lib/ContentBuilder.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

#ifndef OMBRELUNE_BUILT_CONTENT_DIR
#define OMBRELUNE_BUILT_CONTENT_DIR ""
#endif
#ifndef OMBRELUNE_CONTENT_SOURCE_DIR
#define OMBRELUNE_CONTENT_SOURCE_DIR ""
#endif

namespace content {

namespace fs = std::filesystem;

namespace {
// Versions built by this run, by output folder: the builder gives the same bytes for the same
// source, so once per run is enough.
std::mutex g_BuiltMutex;
std::set<std::string> g_Built;
}  // namespace

std::string LocalContent::BuiltSet(int version) {
  // An installed game serves its installed copy; a build tree, the bundle set it built.
  fs::path installed = platform::Resources::InstalledContentDir();
  fs::path dir = platform::Settings::Instance().GetString(
      "content.builtDir", installed.empty() ? OMBRELUNE_BUILT_CONTENT_DIR : installed.string());
  if (dir.empty()) return {};
  std::error_code ec;
  if (!fs::is_regular_file(dir / "AOS" / std::to_string(version) / "BundleData.json", ec))
    return {};
  return fs::absolute(dir, ec).string();
}

Tirvex::ContentAddress::Found LocalContent::Find(int version) {
  Tirvex::ContentAddress::Found result;
  fs::path output = platform::Resources::Instance().DataDir() / "content";
  fs::path source = platform::Settings::Instance().GetString("content.sourceDir");
  if (source.empty()) {
    // The build's own bundle set needs no building; another version is built from the staged
    // source, which has the pictures and sounds, or else from the bare content folder.
    if (std::string built = BuiltSet(version); !built.empty()) {
      result.url = "file://" + built + "/";
      return result;
    }
    std::error_code ec;
    if (platform::Resources::InstalledContentDir().empty() &&
        fs::is_directory(OMBRELUNE_CONTENT_SOURCE_DIR, ec)) {
      source = OMBRELUNE_CONTENT_SOURCE_DIR;
    } else if (const auto& dirs = platform::Resources::Instance().ResourceDirs(); !dirs.empty()) {
      source = dirs.front().parent_path() / "content";
    }
  }
  std::error_code ec;
  std::string key = output.string() + "#" + std::to_string(version);
  bool built;
  {
    std::lock_guard lock(g_BuiltMutex);
    built = g_Built.count(key) > 0;
  }
  if (!built) {
    if (source.empty() || !fs::is_directory(source, ec)) {
      result.error =
          "no content server is set (content.baseUrl) and there is no content source "
          "at \"" +
          source.string() + "\"";
      return result;
    }
    content::BuildOptions options;
    options.source = source;
    options.output = output;
    options.version = version;
    content::BuildResult build = content::ContentBuilder::Build(options);
    if (!build.ok) {
      result.error = "the content in \"" + source.string() + "\" does not build:";
      for (const auto& line : build.errors) result.error += "\n  " + line;
      return result;
    }
    std::lock_guard lock(g_BuiltMutex);
    g_Built.insert(key);
  }
  result.url = "file://" + fs::absolute(output, ec).string() + "/";
  return result;
}

}  // namespace content
