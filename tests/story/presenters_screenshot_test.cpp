// Pictures of the story stage for people to look at: a scene with background, a character with
// a face and an emotion mark and the talk box half revealed under a name tag, and the talk
// log. Runs only when OMBRELUNE_STORY_SHOTS names an output folder, because it draws the
// sample content's pictures first (several seconds):
//
//   OMBRELUNE_STORY_SHOTS=/tmp/story-shots build/bin/ombrelune_tests --gtest_filter='PresenterShots.*'
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lib/ContentBuilder.h"
#include "content/ResourceManager.h"
#include "delivery/BundleManager.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "presenters_support.h"

namespace {

namespace fs = std::filesystem;
using presenters_test::Stage;

// The sample content with its generated pictures, built into bundles once per folder.
fs::path BuildSampleContent(const fs::path& work, std::string& error) {
  fs::path source = work / "source";
  fs::path out = work / "bundles";
  if (!fs::exists(work / ".built")) {
    fs::remove_all(work);
    fs::create_directories(source);
    fs::copy(fs::path(OMBRELUNE_SOURCE_DIR) / "content", source, fs::copy_options::recursive);
    fs::path gen = fs::canonical("/proc/self/exe").parent_path() / "ombrelune-gen";
    std::string command = "'" + gen.string() + "' --content '" + source.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) {
      error = "ombrelune-gen failed: " + command;
      return {};
    }
  }
  content::BuildOptions options;
  options.source = source;
  options.output = out;
  content::BuildResult built = content::ContentBuilder::Build(options);
  if (!built.ok) {
    error = built.errors.empty() ? "content build failed" : built.errors[0];
    return {};
  }
  std::ofstream(work / ".built") << "ok";
  return built.folder;
}

class PresenterShots : public Stage {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("OMBRELUNE_STORY_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "set OMBRELUNE_STORY_SHOTS to an output folder";
    out_ = dir;
    fs::create_directories(out_);
    Stage::SetUp();
    std::string error;
    fs::path folder = BuildSampleContent(fs::temp_directory_path() / "ombrelune-story-shots", error);
    ASSERT_FALSE(folder.empty()) << error;
    ASSERT_TRUE(Tirvex::BundleManager::Instance().LoadContentFolder(folder, error)) << error;
    auto& resources = Tirvex::ResourceManager::Instance();
    resources.SetResourceLoadType(true);
    resources.SetBundleTargetDirectory(content::BuildOptions{}.targetDirectory);
    TextManager::Instance().LoadBundleTextFile(kBUNDLE_NAME::Scripts, "Scripts/STRING_SERVER.json",
                                               ".json");
  }
  void TearDown() override {
    if (out_.empty()) return;
    if (Tirvex::ResourceManager::Exists()) Tirvex::ResourceManager::Instance().DisposeObject();
    if (Tirvex::BundleManager::Exists()) Tirvex::BundleManager::Instance().DisposeObject();
    Stage::TearDown();
  }
  fs::path out_;
};

TEST_F(PresenterShots, StorySceneAndTalkLog) {
  auto* bg = Open<UIBackground>(UIBackground::kPREFAB);
  auto* cha = Open<UICharacter>(UICharacter::kPREFAB);
  auto* ill = Open<UIAnimationEffect>(UIAnimationEffect::kPREFAB);
  auto* fx = Open<UIScreenEffect>(UIScreenEffect::kPREFAB);
  auto* box = Open<UITalkBox>(UITalkBox::kPREFAB);
  ASSERT_TRUE(bg && cha && ill && fx && box);
  DataManager::Instance().UserData().NICK = "Mina";
  ASSERT_TRUE(bg->UpdateUI("BG_Courtyard_Dusk"));
  bg->Show();
  Tirvex::EPISODE_DATA line;
  line.CHA_CODE = 101;
  line.CHA_BODY = 1;
  line.CHA_FACE = static_cast<int>(UICharacter::kFACE::Smile);
  line.CHA_MARK = static_cast<int>(UICharacter::kEMOTION::ExclamationMark);
  cha->UpdateUI(line);
  const std::string text =
      "You must be the new student, {0}. Welcome to [b]Ombrelune[/b] — the bell has not rung "
      "for a hundred years.";
  box->UpdateUI(101, text);
  // Half the pieces at the template's reading speed: the text is half revealed.
  const size_t pieces = UITalkBox::SplitPieces(text).size();
  Frames(static_cast<int>(pieces / 2 * box->kTYPING_DELAY * 60));
  EXPECT_FALSE(box->m_LabelName->Text().empty());
  EXPECT_TRUE(box->IsTyping()) << box->m_LabelTalk->Text();
  EXPECT_TRUE(host_.SaveScreenshot((out_ / "story_scene.png").string()));

  UITalkLog::Clear();
  UITalkLog::AddLog(0, "The fog rolled up the cliff road as the academy gate creaked open.");
  UITalkLog::AddLog(101, "You must be the new student, Mina. Welcome to Ombrelune.");
  UITalkLog::AddLog(18, "Thank you. Is it always this cold here?");
  UITalkLog::AddLog(102, "Only at night. Stay inside the walls after the bell.");
  UITalkLog::AddLog(12, "...What bell?");
  ASSERT_NE(Open<UITalkLog>(UITalkLog::kPREFAB), nullptr);
  Frames(3);
  EXPECT_TRUE(host_.SaveScreenshot((out_ / "talk_log.png").string()));
}

}  // namespace
