#pragma once
// Files the program reads and writes:
// - built-in resources by path ("Prefabs/UI/Common/UIPopup.json", "Scripts/STRING_LOCAL"), looked
//   up in the resource folders in order (the source tree's, then the generated pictures and
//   sounds; the "resources.dirs" setting replaces the list). An installed game (`cmake
//   --install`) finds its installed copies beside its executable instead, e.g.
//   <prefix>/share/ombrelune/resources for <prefix>/bin/ombrelune;
// - the packaged raw-file folder ("Raw" inside the first resource folder that has one);
// - the persistent data folder ($XDG_DATA_HOME/ombrelune, or --data-dir), created on first use.
//
// Paths given to ReadBuiltin are relative and may not climb out of their folder; an empty path
// or one with a ".." part, a leading "/", a backslash or a NUL is refused (reported) and reads as
// absent.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Resources {
 public:
  static Resources& Instance();

  void SetResourceDirs(std::vector<std::filesystem::path> dirs);
  const std::vector<std::filesystem::path>& ResourceDirs() const { return m_Dirs; }
  void SetDataDir(std::filesystem::path dir);

  std::optional<std::vector<uint8_t>> ReadBuiltin(const std::string& path) const;
  std::optional<std::string> ReadBuiltinText(const std::string& path) const;
  bool HasBuiltin(const std::string& path) const;
  // Absolute path of a built-in resource, or empty.
  std::filesystem::path LocateBuiltin(const std::string& path) const;
  std::filesystem::path RawFolder() const;
  // The data folder, created (owner-only) if missing.
  std::filesystem::path DataDir() const;

  // An installed game's folders, each found relative to the running executable, or empty when
  // the executable does not run from an installation (a build tree): the built-in resource
  // folders, and the folder of built content.
  static std::vector<std::filesystem::path> InstalledResourceDirs();
  static std::filesystem::path InstalledContentDir();

  // Whether a relative path stays inside its folder.
  static bool IsSafeRelativePath(const std::string& path);

 private:
  Resources();
  std::vector<std::filesystem::path> m_Dirs;
  std::filesystem::path m_DataDir;
};

// Whole-file helpers. WriteFileAtomic writes a temporary file beside `path` (a hidden name unique
// to the call, created owner-only), flushes it to the disk, gives it `mode`, then renames it over
// `path` and flushes the folder, so a crash leaves either the old or the new content. On failure
// the temporary file is removed, the error is reported with the path, and it returns false.
std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path);
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);
bool WriteFileAtomic(const std::filesystem::path& path, const void* data, size_t size,
                     unsigned mode = 0644);
inline bool WriteFileAtomic(const std::filesystem::path& path, const std::string& text,
                            unsigned mode = 0644) {
  return WriteFileAtomic(path, text.data(), text.size(), mode);
}

// Test seam: called after the temporary file is complete and before the rename.
void SetBeforeRenameHookForTest(void (*hook)());

}  // namespace platform
