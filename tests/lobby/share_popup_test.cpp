// Sharing with the sample content, the sandbox social networks and the reference backend: the
// finished ending's Share button opens the share popup; a Twitter share saves the picture in
// the pictures folder, puts the text on the clipboard, opens the network's share page and pays
// the first-share reward once, Instagram keeps its own reward; cancelled shares, a missing
// Instagram app and a share page that is not http or https pay and open nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LobbySession.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "lobby/LobbyFeatures.h"
#include "lobby/UILobbyCharacter.h"
#include "lobby/UISharePopup.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/sandbox/RecordingDevice.h"
#include "story/UIFinishedEnding.h"

namespace lobby_test {
namespace {

using Tirvex::GameManager;
namespace fs = std::filesystem;

class SharePopup : public LobbyFixture {
 protected:
  static constexpr const char* kKEYS[] = {
      "social.share.picturesDir", "sandbox.social.twitter.answer",
      "sandbox.social.instagram.installed", "social.twitter.shareUrl"};
  void SetUp() override {
    LobbyFixture::SetUp();
    platform::Device::SetInstance(&device_);
    auto& settings = platform::Settings::Instance();
    for (const char* key : kKEYS) {
      const Json* value = &settings.Root();
      for (const auto& part : SplitKey(key))
        value = value && value->contains(part) ? &(*value)[part] : nullptr;
      saved_.push_back(value ? *value : Json());
    }
    settings.Set("social.share.picturesDir", (pictures_.Path()).string());
  }
  void TearDown() override {
    platform::Device::SetInstance(nullptr);
    for (size_t i = 0; i < saved_.size(); ++i)
      platform::Settings::Instance().Set(kKEYS[i], saved_[i]);
    lobby::LobbyFeatures::Clear();
    LobbyFixture::TearDown();
  }
  static std::vector<std::string> SplitKey(const std::string& key) {
    std::vector<std::string> parts;
    for (size_t start = 0, dot = 0; dot != std::string::npos; start = dot + 1) {
      dot = key.find('.', start);
      parts.push_back(key.substr(start, dot == std::string::npos ? dot : dot - start));
    }
    return parts;
  }
  // The sandbox's record of the shares, one object per share.
  std::vector<Json> Shares() const {
    std::vector<Json> lines;
    std::ifstream in(platform::Resources::Instance().DataDir() / "social-shares.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
  }
  size_t SavedPictures() const {
    const fs::path dir = pictures_.Path() / "Ombrelune";
    if (!fs::exists(dir)) return 0;
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  // The data folder's temporary pictures ("<ms>.png").
  size_t TemporaryPictures() const {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(platform::Resources::Instance().DataDir()))
      if (e.path().extension() == ".png") ++n;
    return n;
  }
  UISharePopup* Popup() const { return GameManager::Instance().GetObject<UISharePopup>(); }
  int64_t StoredRubies() { return Stored()["ITEM_LIST"].value("5001", 0); }

  platform::RecordingDevice device_;
  std::vector<Json> saved_;
  test_support::TempDir pictures_{"pictures"};
};

TEST_F(SharePopup, TheFinishedEndingsShareIsPostedEveryTimeAndPaidOncePerNetwork) {
  // Character 1's ending (story 41) is reached.
  auto s = EnterLobby(Json{
      {"LAST_EPISODE_INDEX", 3}, {"ENDING_LIST", Json::array({41})}, {"ITEM_LIST", {{"5001", 0}}}});
  ASSERT_TRUE(s);
  UIFinishedEnding::Open(101);
  s->Settle();
  auto* ending = GameManager::Instance().GetObject<UIFinishedEnding>();
  ASSERT_NE(ending, nullptr);
  ending->OnBtnShare();
  ASSERT_TRUE(s->StepUntil([this] { return Popup() != nullptr; }, 5));
  s->Settle();
  UISharePopup* popup = Popup();
  EXPECT_EQ(popup->m_Type, UISharePopup::kTYPE::Illust);
  EXPECT_EQ(popup->EndingIndex(), 41);
  EXPECT_TRUE(popup->m_RootOfTwitterReward->ActiveSelf());
  EXPECT_TRUE(popup->m_RootOfInstagramReward->ActiveSelf());

  s->Tap(popup->GetNode()->Find("Frame/Twitter"));
  ASSERT_TRUE(s->StepUntil([this] { return StoredRubies() == 10; }, 10));
  s->Settle();
  EXPECT_FALSE(popup->m_RootOfTwitterReward->ActiveSelf());
  EXPECT_TRUE(Stored()["SHARED_ILLU"].contains("41"));
  ASSERT_EQ(Shares().size(), 1u);
  const Json first = Shares()[0];
  EXPECT_EQ(first["network"], "twitter");
  EXPECT_EQ(first["answer"], "posted");
  EXPECT_FALSE(first["message"].get<std::string>().empty());
  // The hashtags as the text table splits them: the empty item between two commas stays.
  EXPECT_EQ(first["hashtags"].size(), 4u);
  EXPECT_EQ(first["hashtags"][2], "");
  EXPECT_TRUE(fs::exists(first["picture"].get<std::string>()));
  EXPECT_EQ(SavedPictures(), 1u);
  EXPECT_EQ(TemporaryPictures(), 0u) << "the temporary picture is deleted after the post";
  ASSERT_EQ(device_.openedAddresses.size(), 1u);
  EXPECT_EQ(device_.openedAddresses[0].rfind("https://twitter.com/intent/tweet?text=", 0), 0u);
  EXPECT_EQ(first["page"], device_.openedAddresses[0]);
  EXPECT_NE(device_.clipboard.find(first["message"].get<std::string>()), std::string::npos);

  // Shared again: posted, nothing paid.
  s->Tap(popup->GetNode()->Find("Frame/Twitter"));
  s->Settle(30);
  EXPECT_EQ(Shares().size(), 2u);
  EXPECT_EQ(StoredRubies(), 10);
  EXPECT_EQ(device_.openedAddresses.size(), 2u);

  // Instagram pays its own reward once.
  s->Tap(popup->GetNode()->Find("Frame/Instagram"));
  ASSERT_TRUE(s->StepUntil([this] { return StoredRubies() == 20; }, 10));
  s->Settle();
  EXPECT_FALSE(popup->m_RootOfInstagramReward->ActiveSelf());
  EXPECT_TRUE(Stored()["SHARED_INSTAGRAM_ILLU"].contains("41"));
  s->Tap(popup->GetNode()->Find("Frame/Instagram"));
  s->Settle(30);
  EXPECT_EQ(Shares().size(), 4u);
  EXPECT_EQ(StoredRubies(), 20);
}

TEST_F(SharePopup, FailedSharesPayNothingAndOnlyWebPagesOpen) {
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}, {"ITEM_LIST", {{"5001", 0}, {"1000", 1}}}});
  ASSERT_TRUE(s);
  // The lobby character's share button shares the worn outfit.
  auto* character = GameManager::Instance().GetObject<UILobbyCharacter>();
  ASSERT_NE(character, nullptr);
  ui::Node* share = character->GetNode()->Find("Share");
  ASSERT_TRUE(share && share->ActiveInHierarchy());
  s->Tap(share);
  ASSERT_TRUE(s->StepUntil([this] { return Popup() != nullptr; }, 5));
  s->Settle();
  UISharePopup* popup = Popup();
  EXPECT_EQ(popup->m_Type, UISharePopup::kTYPE::Clothes);
  EXPECT_EQ(popup->m_SharedCode, 1000);

  auto& settings = platform::Settings::Instance();
  settings.Set("sandbox.social.twitter.answer", "cancel");
  s->Tap(popup->GetNode()->Find("Frame/Twitter"));
  s->Settle(30);
  EXPECT_EQ(Shares().back()["answer"], "cancel");
  EXPECT_TRUE(device_.openedAddresses.empty());

  settings.Set("sandbox.social.instagram.installed", false);
  s->Tap(popup->GetNode()->Find("Frame/Instagram"));
  s->Settle(30);
  auto* message = GameManager::Instance().GetObject<UIPopup>();
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->IsActive()) << "the popup saying Instagram is missing";
  EXPECT_EQ(Shares().size(), 1u) << "nothing reached Instagram";
  EXPECT_EQ(TemporaryPictures(), 0u);
  message->OnBtnConfirm();
  s->Settle();

  // A share page that is not a web address is never opened; the post itself still counts.
  settings.Set("sandbox.social.twitter.answer", "posted");
  for (const char* address :
       {"file:///etc/passwd", "javascript:alert(1)", "mailto:x@example.com"}) {
    settings.Set("social.twitter.shareUrl", address);
    s->Tap(popup->GetNode()->Find("Frame/Twitter"));
    s->Settle(30);
    EXPECT_EQ(Shares().back()["page"], "") << address;
  }
  EXPECT_TRUE(device_.openedAddresses.empty());
  EXPECT_TRUE(device_.refusedAddresses.empty()) << "not even offered to the opener";
  EXPECT_EQ(StoredRubies(), 10) << "the first posted outfit share pays once";
  EXPECT_TRUE(Stored()["SHARED_CLOTHES"].contains("1000"));
}

}  // namespace
}  // namespace lobby_test
