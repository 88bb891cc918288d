#pragma once
// A content folder built into bundles and read back through the game's resource access.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "lib/ContentBuilder.h"
#include "content/ResourceManager.h"
#include "delivery/BundleManager.h"
#include "frame/Engine.h"
#include "platform/headless/HeadlessHost.h"

namespace test_support {

// Builds a content source with the content tool's builder and loads the bundles as start-up
// does, on a headless host that is the engine's until the object goes. Its scratch folder,
// <temp>/ombrelune-<tag>-<pid>, holds the built bundles (out/) and whatever source the test
// writes there; it goes with the object.
class BundledContent {
 public:
  explicit BundledContent(const std::string& tag)
      : m_Dir(std::filesystem::temp_directory_path() /
              ("ombrelune-" + tag + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(m_Dir);
  }
  ~BundledContent() {
    if (m_Started) {
      m_Host.Scene().Root().DestroyChildren();
      m_Host.Scene().FlushDestroyed();
      Tirvex::SetHost(nullptr);
    }
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
  }
  BundledContent(const BundledContent&) = delete;
  BundledContent& operator=(const BundledContent&) = delete;

  const std::filesystem::path& Dir() const { return m_Dir; }
  const content::BuildOptions& Options() const { return m_Options; }

  // Builds `source` into Dir()/out, starts the host, loads the bundles and switches resource
  // access to them.
  ::testing::AssertionResult Load(const std::filesystem::path& source) {
    m_Options.source = source;
    m_Options.output = m_Dir / "out";
    content::BuildResult built = content::ContentBuilder::Build(m_Options);
    if (!built.ok) {
      return ::testing::AssertionFailure()
             << "build: " << (built.errors.empty() ? "" : built.errors[0]);
    }
    Tirvex::SetHost(&m_Host);
    m_Host.Start(m_App);
    m_Started = true;
    std::string error;
    if (!Tirvex::BundleManager::Instance().LoadContentFolder(built.folder, error))
      return ::testing::AssertionFailure() << "load: " << error;
    auto& resources = Tirvex::ResourceManager::Instance();
    resources.SetResourceLoadType(true);
    resources.SetBundleTargetDirectory(m_Options.targetDirectory);
    return ::testing::AssertionSuccess();
  }

 private:
  std::filesystem::path m_Dir;
  content::BuildOptions m_Options;
  platform::HeadlessHost m_Host;
  platform::Application m_App;
  bool m_Started = false;
};

}  // namespace test_support
