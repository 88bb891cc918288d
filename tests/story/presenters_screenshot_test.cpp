// The story stage as a player sees it, drawn with the sample content's pictures: a scene with
// background, a character with a face and an emotion mark and the talk box half revealed under
// a name tag, and the talk log. Pixel probes check that each piece is drawn where its node is;
// the pictures are kept in OMBRELUNE_STORY_SHOTS when that names a folder, for people to look at:
//
//   OMBRELUNE_STORY_SHOTS=/tmp/shots build-test/bin/ombrelune_tests --gtest_filter=PresenterShots.*
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/Picture.h"
#include "../support/TempDir.h"
#include "content/ResourceManager.h"
#include "delivery/BundleManager.h"
#include "lib/ContentBuilder.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "presenters_support.h"

namespace {

namespace fs = std::filesystem;
using presenters_test::Stage;
using test_support::AroundNode;
using test_support::Picture;

class PresenterShots : public Stage {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("OMBRELUNE_STORY_SHOTS");
    out_ = dir && *dir ? fs::path(dir) : scratch_.Path();
    fs::create_directories(out_);
    Stage::SetUp();
    // The build's own bundles of the sample content, pictures included.
    const fs::path folder =
        fs::path(OMBRELUNE_BUILT_CONTENT_DIR) / "AOS" / std::to_string(OMBRELUNE_CONTENT_VERSION);
    std::string error;
    ASSERT_TRUE(Tirvex::BundleManager::Instance().LoadContentFolder(folder, error)) << error;
    auto& resources = Tirvex::ResourceManager::Instance();
    resources.SetResourceLoadType(true);
    resources.SetBundleTargetDirectory(content::BuildOptions{}.targetDirectory);
    TextManager::Instance().LoadBundleTextFile(kBUNDLE_NAME::Scripts, "Scripts/STRING_SERVER.json",
                                               ".json");
  }
  void TearDown() override {
    if (Tirvex::ResourceManager::Exists()) Tirvex::ResourceManager::Instance().DisposeObject();
    if (Tirvex::BundleManager::Exists()) Tirvex::BundleManager::Instance().DisposeObject();
    Stage::TearDown();
  }
  // Saves the frame as `name`.png and reads it back.
  Picture Shot(const std::string& name) {
    const fs::path file = out_ / (name + ".png");
    EXPECT_TRUE(host_.SaveScreenshot(file.string())) << file;
    auto picture = Picture::Load(file);
    EXPECT_TRUE(picture.has_value()) << file;
    return picture ? *picture : Picture();
  }

  test_support::TempDir scratch_;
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
  Frames(3);
  const Picture empty = Shot("story_empty");
  ASSERT_TRUE(bg->UpdateUI("BG_Courtyard_Dusk"));
  bg->Show();
  Frames(FramesOf(1));
  const Picture background = Shot("story_background");
  // The background picture covers the screen.
  EXPECT_GT(background.Differences(empty),
            static_cast<size_t>(background.Width()) * static_cast<size_t>(background.Height()) / 2);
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
  const Picture scene = Shot("story_scene");
  // The character stands over the background, and the talk box shows its name tag and the
  // first half of the line.
  EXPECT_GT(scene.Differences(background, AroundNode(host_.Scene(), *cha->GetNode(), 40)), 0u);
  EXPECT_GT(scene.Differences(background, AroundNode(host_.Scene(), *box->m_LabelName->GetNode())),
            0u);
  const ui::Node& talk = *box->m_LabelTalk->GetNode();
  const platform::Rect area = talk.WorldRect();
  EXPECT_GT(
      scene.Differences(background, AroundNode(host_.Scene(), talk, static_cast<int>(area.w / 2))),
      0u);
  // Half revealed: the rest of the line comes with more frames.
  Frames(FramesOf(pieces * box->kTYPING_DELAY));
  const Picture revealed = Shot("story_scene_revealed");
  EXPECT_GT(revealed.Differences(scene), 0u);

  UITalkLog::Clear();
  UITalkLog::AddLog(0, "The fog rolled up the cliff road as the academy gate creaked open.");
  UITalkLog::AddLog(101, "You must be the new student, Mina. Welcome to Ombrelune.");
  UITalkLog::AddLog(18, "Thank you. Is it always this cold here?");
  UITalkLog::AddLog(102, "Only at night. Stay inside the walls after the bell.");
  UITalkLog::AddLog(12, "...What bell?");
  ASSERT_NE(Open<UITalkLog>(UITalkLog::kPREFAB), nullptr);
  Frames(3);
  const Picture log = Shot("talk_log");
  EXPECT_GT(log.Differences(revealed),
            static_cast<size_t>(log.Width()) * static_cast<size_t>(log.Height()) / 4)
      << "the talk log covers the stage";
}

}  // namespace
