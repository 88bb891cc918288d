#pragma once
// Scratch folders and files for tests that touch the file system.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace test_support {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. `tag` names it (ombrelune-<tag>-XXXXXX), so a folder left by a crashed run
// says which tests made it.
class TempDir {
 public:
  explicit TempDir(const std::string& tag = "test") {
    std::string pattern = (fs::temp_directory_path() / ("ombrelune-" + tag + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_Path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(m_Path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& Path() const { return m_Path; }
  fs::path operator/(const std::string& name) const { return m_Path / name; }

 private:
  fs::path m_Path;
};

// Writes `text` to `path`, creating the folders on the way.
inline void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The whole file, or "" when it cannot be read.
inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace test_support
