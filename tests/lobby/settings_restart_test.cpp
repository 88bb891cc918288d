// The settings screen's two restarts, played from the lobby as a player does: the language
// screen switches the game to Korean and the game starts again in Korean; the progress reset
// starts the main line again (the record and the next story say so).
#include <gtest/gtest.h>

#include <string>

#include "LobbySession.h"
#include "frame/GameManager.h"
#include "frame/UIPopup.h"
#include "localization/Language.h"
#include "localization/LocalizationSettings.h"
#include "localization/TextManager.h"
#include "localization/UILanguage.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "story/StoryManager.h"
#include "story/UIConfig.h"

namespace lobby_test {
namespace {

// Whether the text holds a Hangul syllable (U+AC00..U+D7A3, lead bytes EA..ED).
bool HasHangul(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0xEA && c <= 0xED) return true;
  return false;
}

class SettingsRestart : public LobbyFixture {
 protected:
  void TearDown() override {
    lobby::LobbyFeatures::Clear();
    LobbyFixture::TearDown();
  }
  UIConfig* OpenSettings(Session& s) {
    UIConfig::Open();
    EXPECT_TRUE(s.StepUntil([] { return Showing<UIConfig>() != nullptr; }, 10));
    s.Settle(5);
    return Showing<UIConfig>();
  }
  // After a restart: validation again, the signed-in player's title with its start prompt.
  bool ReachTitleAgain(Session& s) {
    s.Settle(5);
    if (!s.StepUntil(
            [] {
              auto* title = title_test::Title();
              return Showing<UINotice>() || (title && title->IsActive() && title->IsReady());
            },
            120))
      return false;
    if (Showing<UINotice>()) s.CloseNotices();
    return s.StepUntil([] { return title_test::Title() && title_test::Title()->IsReady(); }, 30);
  }
  // Touch to start, up to the lobby with the running events looked through.
  void TouchToStart(Session& s) {
    s.Settle();
    const platform::Vec2 start = s.host.Scene().UiToPixel({0, -300});
    s.host.GetInput().QueuePointer({0, platform::PointerPhase::Began, start});
    s.host.GetInput().QueuePointer({0, platform::PointerPhase::Ended, start});
    ASSERT_TRUE(s.StepUntil([] { return Showing<UILobby>() != nullptr; }, 30));
    s.Settle(60);
    for (int i = 0; i < 16 && Showing<UIEventPopup>(); ++i) {
      Showing<UIEventPopup>()->OnEscapeEvent();
      s.Settle(5);
    }
  }
};

TEST_F(SettingsRestart, TheLanguageScreenRestartsTheGameInKorean) {
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}});
  ASSERT_TRUE(s);
  ASSERT_FALSE(LocalizationSettings::Instance().IsCurrentLanguage(Language::Korean));
  const std::string englishMail = TextManager::Instance().GetBundleText(911005);
  UIConfig* config = OpenSettings(*s);
  ASSERT_NE(config, nullptr);
  s->Tap(config->GetNode()->Find("Frame/Default/Buttons/Language"));
  ASSERT_TRUE(s->StepUntil([] { return Showing<UILanguage>() != nullptr; }, 10));
  s->Settle(15);
  UILanguage* screen = Showing<UILanguage>();
  s->Tap(screen->GetNode()->Find("Frame/Languages/Korean"));
  s->Settle(2);
  EXPECT_EQ(screen->m_ChoiceLanguage, Language::Korean);
  s->Tap(screen->GetNode()->Find("Frame/Confirm"));

  ASSERT_TRUE(ReachTitleAgain(*s)) << "the game did not start again";
  EXPECT_TRUE(LocalizationSettings::Instance().IsCurrentLanguage(Language::Korean));
  EXPECT_EQ(LocalizationSettings::Instance().GetSaveData(), "Korean");
  // The bundle texts were read again in Korean.
  const std::string koreanMail = TextManager::Instance().GetBundleText(911005);
  EXPECT_NE(koreanMail, englishMail);
  EXPECT_TRUE(HasHangul(koreanMail)) << koreanMail;
  // Touch to start: the lobby's own labels speak Korean.
  ASSERT_NO_FATAL_FAILURE(TouchToStart(*s));
  ui::Node* wardrobe = Part("Bottom/Left/Label");
  ASSERT_NE(wardrobe, nullptr);
  const std::string label = wardrobe->GetComponent<ui::Label>()->Text();
  EXPECT_TRUE(HasHangul(label)) << label;
}

TEST_F(SettingsRestart, AResetStartsTheMainLineAgain) {
  // Well into the main line.
  auto s = EnterLobby(Json{{"LAST_EPISODE_INDEX", 3}});
  ASSERT_TRUE(s);
  // The main line's first episode: the first story after the prologue.
  int32_t first = 1;
  while (first < 100 && StoryManager::Instance().GetEpisodeType(first) != kEPISODE_TYPE::Episode)
    ++first;
  ASSERT_EQ(StoryManager::Instance().GetEpisodeType(first - 1), kEPISODE_TYPE::Prologue);
  UIConfig* config = OpenSettings(*s);
  ASSERT_NE(config, nullptr);
  ASSERT_EQ(config->GetNode()
                ->Find("Frame/Default/Buttons/Reset")
                ->GetComponent<ui::Sprite>()
                ->SpriteName(),
            "button_accent")
      << "reset is offered once signed in";
  s->Tap(config->GetNode()->Find("Frame/Default/Buttons/Reset"));
  ASSERT_TRUE(s->StepUntil([] { return Showing<UIPopup>() != nullptr; }, 10))
      << "top: " << (Tirvex::GameManager::Instance().GetTopLayer()
                         ? Tirvex::GameManager::Instance().GetTopLayer()->GetNode()->Name()
                         : std::string("none"));
  s->Settle(5);
  s->Tap(Showing<UIPopup>()->GetNode()->Find("Frame/Confirm"));

  ASSERT_TRUE(ReachTitleAgain(*s)) << "the game did not start again";
  EXPECT_EQ(Stored()["LAST_EPISODE_INDEX"], first - 1) << "the record";
  EXPECT_EQ(DataManager::Instance().GetNextEpisodeIndex(), first);
  // Touch to start: the lobby, whose episode button plays the main line's first episode.
  ASSERT_NO_FATAL_FAILURE(TouchToStart(*s));
  s->Tap(Part("Strip/Lobby/Episode"));
  ASSERT_TRUE(s->StepUntil([] { return StoryManager::Instance().IsPlay(); }, 30));
  EXPECT_EQ(StoryManager::Instance().GetCurrentIndex(), first);
  EXPECT_EQ(StoryManager::Instance().GetEpisodeType(first), kEPISODE_TYPE::Episode);
}

}  // namespace
}  // namespace lobby_test
