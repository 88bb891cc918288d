/*
 * Finds and reads the files shipped with the game, chooses the folder for the player's data, and
 * replaces files through a temporary copy and a rename. Built-in files are named by relative paths
 * and searched for in an ordered list of folders, where the first match wins. That list starts as
 * the installed folders if all of them exist, otherwise as the build's own, and SetResourceDirs
 * replaces it.
 */
#include "platform/Resources.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/Log.h"

#ifndef OMBRELUNE_RESOURCE_DIRS
#define OMBRELUNE_RESOURCE_DIRS "resources"
#endif
// The installed layout, relative to the folder of the installed executable.
#ifndef OMBRELUNE_INSTALLED_RESOURCE_DIRS
#define OMBRELUNE_INSTALLED_RESOURCE_DIRS ""
#endif
#ifndef OMBRELUNE_INSTALLED_CONTENT_DIR
#define OMBRELUNE_INSTALLED_CONTENT_DIR ""
#endif

namespace platform {
namespace fs = std::filesystem;

namespace {

void (*g_BeforeRenameHook)() = nullptr;
// Atomic, so that threads writing at the same time get different temporary names.
std::atomic<unsigned> g_TempCounter{0};

// Splits at colons and drops empty entries: "a::b" gives a and b. After the last entry start
// becomes list.size() + 1, which ends the loop.
std::vector<fs::path> SplitDirList(const std::string& list) {
  std::vector<fs::path> dirs;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) dirs.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return dirs;
}

// Reads Linux's link to the running executable, so the result does not depend on the working
// folder; it is empty if the link cannot be read.
fs::path ExecutableDir() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

// `relative` resolved against the executable's folder when that names an existing folder.
fs::path BesideExecutable(const fs::path& relative) {
  // Joined to the folder, an empty path would name the executable's own folder and pass the check
  // below.
  if (relative.empty()) return {};
  fs::path dir = ExecutableDir();
  if (dir.empty()) return {};
  std::error_code ec;
  fs::path found = (dir / relative).lexically_normal();
  return fs::is_directory(found, ec) ? found : fs::path();
}

fs::path HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

fs::path DefaultDataDir() {
  // XDG requires the base directory to be absolute; a relative one is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return fs::path(xdg) / "ombrelune";
  }
  fs::path home = HomeDir();
  if (home.empty()) return fs::temp_directory_path() / "ombrelune-data";
  return home / ".local" / "share" / "ombrelune";
}

std::string ErrnoText() {
  return std::strerror(errno);
}

// A write may take fewer bytes than asked, so the loop continues from where it stopped, and
// repeats a call that a signal interrupted. On false, errno still holds the reason for ErrnoText.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Resources& Resources::Instance() {
  static Resources instance;
  return instance;
}

Resources::Resources() : m_Dirs(InstalledResourceDirs()) {
  if (m_Dirs.empty()) m_Dirs = SplitDirList(OMBRELUNE_RESOURCE_DIRS);
}

std::vector<fs::path> Resources::InstalledResourceDirs() {
  std::vector<fs::path> dirs;
  for (const fs::path& relative : SplitDirList(OMBRELUNE_INSTALLED_RESOURCE_DIRS)) {
    fs::path dir = BesideExecutable(relative);
    // A partial installation is not one: the build tree's folders stay in use.
    if (dir.empty()) return {};
    dirs.push_back(std::move(dir));
  }
  return dirs;
}

fs::path Resources::InstalledContentDir() {
  return BesideExecutable(OMBRELUNE_INSTALLED_CONTENT_DIR);
}

void Resources::SetResourceDirs(std::vector<fs::path> dirs) {
  m_Dirs = std::move(dirs);
}

void Resources::SetDataDir(fs::path dir) {
  m_DataDir = std::move(dir);
}

// Looks at the text of the path only, not at the disk. A leading slash is refused because joining
// an absolute path to a folder discards the folder. ".." is refused only as a whole component:
// "a/../c" fails, while "a..b/c" passes.
bool Resources::IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

fs::path Resources::LocateBuiltin(const std::string& path) const {
  if (!IsSafeRelativePath(path)) {
    LogWarning("resources: refused unsafe resource path \"" + path + "\"");
    return {};
  }
  for (const fs::path& dir : m_Dirs) {
    fs::path candidate = dir / path;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) {
      // An absolute result stays valid if the working folder changes later; the path as joined
      // serves if it cannot be made absolute.
      fs::path absolute = fs::absolute(candidate, ec);
      return ec ? candidate : absolute;
    }
  }
  return {};
}

bool Resources::HasBuiltin(const std::string& path) const {
  return !LocateBuiltin(path).empty();
}

std::optional<std::vector<uint8_t>> Resources::ReadBuiltin(const std::string& path) const {
  fs::path found = LocateBuiltin(path);
  if (found.empty()) return std::nullopt;
  return ReadFile(found);
}

std::optional<std::string> Resources::ReadBuiltinText(const std::string& path) const {
  fs::path found = LocateBuiltin(path);
  if (found.empty()) return std::nullopt;
  return ReadTextFile(found);
}

// Only the first Raw folder found counts; those in later resource folders are not merged with it.
fs::path Resources::RawFolder() const {
  for (const fs::path& dir : m_Dirs) {
    std::error_code ec;
    if (fs::is_directory(dir / "Raw", ec)) return fs::absolute(dir / "Raw", ec);
  }
  return {};
}

// Creates the folder when it is missing. The path is returned even if that fails, so a caller
// learns of the failure from the log or when it opens a file there.
fs::path Resources::DataDir() const {
  fs::path dir = m_DataDir.empty() ? DefaultDataDir() : m_DataDir;
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return dir;
  // Parents get the usual permissions; the folder itself is the player's alone.
  if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
  // EEXIST is accepted because another process may create the folder between the check above and
  // this call.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    LogError("resources: cannot create the data folder " + dir.string() + ": " + ErrnoText());
  }
  return dir;
}

// An empty file gives an empty vector; nullopt means that opening or reading failed.
std::optional<std::vector<uint8_t>> ReadFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    // The size is only a hint for the allocation. Reading goes on until read returns 0, so a file
    // that grows meanwhile, or one that reports size 0 as many in /proc do, is still read to its
    // end.
    bytes.reserve(static_cast<size_t>(st.st_size));
  }
  uint8_t buffer[65536];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;  // e.g. a directory
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

std::optional<std::string> ReadTextFile(const fs::path& path) {
  auto bytes = ReadFile(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The temporary file lies in the target's own folder because a rename cannot cross file systems.
// If any step up to the rename fails, the reason is logged, the temporary file is removed and the
// target keeps its old content.
bool WriteFileAtomic(const fs::path& path, const void* data, size_t size, unsigned mode) {
  fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // A hidden name unique to this process and call; it never matches the target's name, so a
  // leftover from a crash is never read in its place.
  fs::path temp = dir / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                         "-" + std::to_string(g_TempCounter.fetch_add(1)));
  auto fail = [&](const std::string& what, int fd) {
    // Taken first, because close and unlink may overwrite errno.
    std::string reason = ErrnoText();
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    LogError("cannot write " + path.string() + ": " + what + ": " + reason);
    return false;
  };

  // O_EXCL refuses a name that already exists. The file stays private to its owner while it is
  // written; fchmod then sets the requested mode, which the umask does not reduce as it would a
  // mode given to open.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return fail("create temporary file", -1);
  if (!WriteAll(fd, static_cast<const uint8_t*>(data), size)) return fail("write", fd);
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // empty or partial file.
  if (::fsync(fd) != 0) return fail("flush", fd);
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("set permissions", fd);
  int closeResult = ::close(fd);
  // Passes -1 because Linux releases the descriptor even when close reports an error; a second
  // close could hit a file another thread has just opened.
  if (closeResult != 0) return fail("close", -1);
  // At this point the temporary file is complete and the target still has its old content.
  if (g_BeforeRenameHook) g_BeforeRenameHook();
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", -1);

  // The rename itself is only durable once the folder is flushed.
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void SetBeforeRenameHookForTest(void (*hook)()) {
  g_BeforeRenameHook = hook;
}

}  // namespace platform
