// The repository's sample content builds into bundles and every game table binds with no
// problem reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/BundledContent.h"
#include "content/Constants.h"
#include "content/TableManager.h"
#include "platform/Log.h"

namespace {

TEST(SampleContent, BuildsAndEveryTableBinds) {
  test_support::BundledContent content("sample");
  ASSERT_TRUE(content.Load(std::filesystem::path(OMBRELUNE_SOURCE_DIR) / "content"));

  platform::TakeReportedProblems();
  TableManager::Instance().LoadBundleResource();
  auto problems = platform::TakeReportedProblems();
  for (auto& p : problems) ADD_FAILURE() << p;
  EXPECT_FALSE(TableManager::Instance().ListOfItemData().empty());
  EXPECT_NE(TableManager::Instance().GetValue(Constants::kIVALUE_EPISODE_REWARD), 0);
}

}  // namespace
