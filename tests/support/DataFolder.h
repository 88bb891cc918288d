#pragma once
// A data folder of the process's own for one test.
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"

namespace test_support {

// A fresh data folder, and so a fresh preference store, for one test; when it goes the store
// is dropped and the process has no data folder again.
class DataFolder {
 public:
  explicit DataFolder(const std::string& tag = "data") : m_Dir(tag) {
    platform::Resources::Instance().SetDataDir(m_Dir.Path());
    platform::Preferences::ResetInstanceForTest();
  }
  ~DataFolder() {
    platform::Preferences::ResetInstanceForTest();
    platform::Resources::Instance().SetDataDir({});
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& Dir() const { return m_Dir.Path(); }

 private:
  TempDir m_Dir;
};

}  // namespace test_support
