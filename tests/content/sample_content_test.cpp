// The repository's sample content builds into bundles and every game table binds with no
// problem reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/Constants.h"
#include "content/ContentBuilder.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "delivery/BundleManager.h"
#include "frame/Engine.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessHost.h"

namespace {

namespace fs = std::filesystem;

class Idle : public platform::Application {};

TEST(SampleContent, BuildsAndEveryTableBinds) {
  fs::path out = fs::temp_directory_path() / ("ombrelune-sample-" + std::to_string(::getpid()));
  fs::remove_all(out);
  content::BuildOptions options;
  options.source = fs::path(OMBRELUNE_SOURCE_DIR) / "content";
  options.output = out;
  content::BuildResult built = content::ContentBuilder::Build(options);
  ASSERT_TRUE(built.ok) << (built.errors.empty() ? "" : built.errors[0]);

  platform::HeadlessHost host;
  Idle app;
  Tirvex::SetHost(&host);
  host.Start(app);
  std::string error;
  ASSERT_TRUE(Tirvex::BundleManager::Instance().LoadContentFolder(built.folder, error)) << error;
  auto& resources = Tirvex::ResourceManager::Instance();
  resources.SetResourceLoadType(true);
  resources.SetBundleTargetDirectory(options.targetDirectory);

  platform::TakeReportedProblems();
  TableManager::Instance().LoadBundleResource();
  auto problems = platform::TakeReportedProblems();
  for (auto& p : problems) ADD_FAILURE() << p;
  EXPECT_FALSE(TableManager::Instance().m_ListOfItemData.empty());
  EXPECT_NE(TableManager::Instance().GetValue(Constants::kIVALUE_EPISODE_REWARD), 0);

  host.Scene().Root().DestroyChildren();
  host.Scene().FlushDestroyed();
  Tirvex::SetHost(nullptr);
  fs::remove_all(out);
}

}  // namespace
