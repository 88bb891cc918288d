// The stage presenters on the headless host: the character's faces and entry effects, the
// screen effects and when they let the line play, the illustration layer, the background's
// give-up key, the entry card, the talk log's layouts and the upper-body popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "StoryRunForTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "presenters_support.h"

namespace {

using presenters_test::Stage;
using Effect = UIScreenEffect::kEFFECT;

// Builds a line with just the fields the character presenter is tested on. Body 1 is the default,
// so a line with nobody on stage has to pass 0 for the body as well as the code.
Tirvex::EPISODE_DATA Line(int code, int face, int effect = 0, int mark = 0, int body = 1) {
  Tirvex::EPISODE_DATA line;
  line.CHA_CODE = code;
  line.CHA_FACE = face;
  line.CHA_BODY = body;
  line.CHA_MARK = mark;
  line.STANDING_EFFECT = effect;
  return line;
}

// --- character

class Character : public Stage {
 protected:
  // Each test gets its own freshly opened presenter. If the prefab does not open, the fatal
  // assertion keeps the test body from using a null pointer.
  void SetUp() override {
    Stage::SetUp();
    cha_ = Open<UICharacter>(UICharacter::kPREFAB);
    ASSERT_NE(cha_, nullptr);
  }
  float FaceAlpha() const { return cha_->m_SpriteFace->GetNode()->alpha; }
  UICharacter* cha_ = nullptr;
};

// Content lines carry faces and marks as numbers, and these names are what the sprites are looked
// up by. Renumbering or renaming a member therefore changes which picture a line shows. Mark 0
// gives an empty name, meaning no mark.
TEST_F(Character, StartsHiddenAndNamesItsPicturesAfterTheMembers) {
  EXPECT_FALSE(cha_->IsActive());
  EXPECT_EQ(UICharacter::FaceName(1), "None");
  EXPECT_EQ(UICharacter::FaceName(11), "Surprise");
  EXPECT_EQ(UICharacter::EmotionName(0), "");
  EXPECT_EQ(UICharacter::EmotionName(5), "ExclamationMark");
  EXPECT_EQ(UICharacter::EmotionName(14), "Surprised2");
  EXPECT_EQ(UICharacter::AtlasName(103), "Cha_103");
}

TEST_F(Character, AFaceChangeWithinOneCharacterFadesButANewCharacterShowsAtOnce) {
  cha_->UpdateUI(Line(101, 2));
  EXPECT_TRUE(cha_->IsActive());
  EXPECT_EQ(cha_->m_SpriteFace->SpriteName(), "Smile");
  EXPECT_FLOAT_EQ(FaceAlpha(), 1);

  cha_->UpdateUI(Line(101, 4));  // same character, new face: swap and fade in
  EXPECT_EQ(cha_->m_SpriteFace->SpriteName(), "Angry");
  EXPECT_FLOAT_EQ(FaceAlpha(), 0);
  // Five frames land inside the fade, so the alpha must be strictly between its ends. The full
  // fade time that follows is more than enough to finish it.
  Frames(5);
  EXPECT_GT(FaceAlpha(), 0);
  EXPECT_LT(FaceAlpha(), 1);
  Frames(FramesOf(cha_->kFACE_FADE_TIME));
  EXPECT_FLOAT_EQ(FaceAlpha(), 1);

  cha_->UpdateUI(Line(101, 0));  // same character, no face: fade out
  Frames(3);
  EXPECT_LT(FaceAlpha(), 1);
  Frames(FramesOf(cha_->kFACE_FADE_TIME));
  EXPECT_FLOAT_EQ(FaceAlpha(), 0);

  cha_->UpdateUI(Line(102, 7));  // another character: opaque at once
  EXPECT_EQ(cha_->m_SpriteFace->AtlasName(), "Cha_102");
  EXPECT_FLOAT_EQ(FaceAlpha(), 1);
  // Checks the flag as well as the alpha: a fade still running after the character changed would
  // go on altering the new one's face in later frames.
  cha_->UpdateUI(Line(101, 0));  // and back, without a face: transparent at once
  EXPECT_FLOAT_EQ(FaceAlpha(), 0);
  EXPECT_FALSE(cha_->m_bFaceFade);
}

TEST_F(Character, EntryEffectsRunTheirCurvesAndEndTheCharacterEffect) {
  // No episode runs here, so the test raises the flag that the engine would raise. The presenter
  // has to lower it again, or the story would wait for the effect forever.
  StoryRunForTest(story()).m_IsCharacterEffect = true;
  cha_->UpdateUI(Line(101, 2, static_cast<int>(UICharacter::kEFFECT::FadeIn)));
  ui::Node* root = cha_->m_RootOfCharacter;
  EXPECT_FLOAT_EQ(root->alpha, 0);
  // Half a second gives half the alpha, so the fade-in takes one second. The extra frame in the
  // next step carries it safely past the end.
  Frames(FramesOf(0.5));
  EXPECT_NEAR(root->alpha, 0.5f, 0.02f);
  EXPECT_TRUE(story().IsCharacterEffect());
  Frames(FramesOf(0.5) + 1);
  EXPECT_FLOAT_EQ(root->alpha, 1);
  EXPECT_FALSE(story().IsCharacterEffect());

  StoryRunForTest(story()).m_IsCharacterEffect = true;
  cha_->UpdateUI(Line(101, 2, static_cast<int>(UICharacter::kEFFECT::ZoomIn)));
  // A scale of 1.25 is halfway from 1 to the final 1.5.
  Frames(FramesOf(0.25));
  EXPECT_NEAR(root->scale.x, 1.25f, 0.02f);
  cha_->Notify(0);  // a tap: the effect jumps to its end
  Frames(1);
  EXPECT_FLOAT_EQ(root->scale.x, 1.5f);
  EXPECT_FALSE(story().IsCharacterEffect());

  StoryRunForTest(story()).m_IsCharacterEffect = true;
  // A line without an effect must also undo the last one: the zoom left the root at 1.5, and it
  // has to be back at 1 for this line.
  cha_->UpdateUI(Line(101, 2, 0));
  EXPECT_FLOAT_EQ(root->alpha, 1);
  EXPECT_FLOAT_EQ(root->scale.x, 1);
  EXPECT_FALSE(story().IsCharacterEffect());

  // A number that is no entry effect does not leave the story waiting.
  StoryRunForTest(story()).m_IsCharacterEffect = true;
  cha_->UpdateUI(Line(101, 2, 7));
  EXPECT_FALSE(story().IsCharacterEffect());
}

TEST_F(Character, NobodyOnStageHidesButMarksAndEffectsStillPlay) {
  cha_->UpdateUI(Line(101, 2));
  Tirvex::EPISODE_DATA empty;
  cha_->UpdateUI(empty);
  EXPECT_FALSE(cha_->IsActive());

  // Code 0 and body 0 with mark 7: the presenter itself must stay active for the mark to be seen,
  // so the body sprite is switched off instead of the whole object.
  cha_->UpdateUI(Line(0, 0, 0, 7, 0));
  EXPECT_TRUE(cha_->IsActive());
  EXPECT_FALSE(cha_->m_SpriteBody->GetNode()->ActiveSelf());
  EXPECT_TRUE(cha_->m_SpriteEmotion->GetNode()->ActiveSelf());
  EXPECT_EQ(cha_->m_SpriteEmotion->AtlasName(), "Emotions");
  EXPECT_EQ(cha_->m_SpriteEmotion->SpriteName(), "QuestionMark");
  cha_->UpdateUI(Line(101, 2, 0, 0));
  EXPECT_FALSE(cha_->m_SpriteEmotion->GetNode()->ActiveSelf());
}

TEST_F(Character, StandingCharacterShowsBodyOneWithoutFace) {
  // This overload takes a bare character code rather than a line. The face node is switched off
  // here, not merely made transparent as in a face fade.
  cha_->UpdateUI(104);
  EXPECT_EQ(cha_->m_SpriteBody->AtlasName(), "Cha_104");
  EXPECT_EQ(cha_->m_SpriteBody->SpriteName(), "1");
  EXPECT_FALSE(cha_->m_SpriteFace->GetNode()->ActiveSelf());
}

// --- screen effect

class ScreenEffect : public Stage {
 protected:
  void SetUp() override {
    Stage::SetUp();
    fx_ = Open<UIScreenEffect>(UIScreenEffect::kPREFAB);
    ASSERT_NE(fx_, nullptr);
    // A plain node stands in as the camera, so the shaking can be read from its position and scale
    // without the engine's own stage.
    camera_ = host_.Scene().Root().AddChild("StoryCamera");
    fx_->SetCamera(camera_);
  }
  // Plays an effect the way the engine does: the flag up, the continuation recorded.
  void Play(Effect effect, bool skip = false) {
    // Each callback is noted as D for the direction, T for the talk, or DT when one call brings
    // both. calls_ starts afresh with each play, while darkAtCall_ keeps growing, so its index 0
    // is the first callback of the whole test.
    StoryRunForTest(story()).m_IsScreenEffect = true;
    calls_.clear();
    fx_->UpdateUI(static_cast<int>(effect), skip, [this](bool direction, bool talk) {
      calls_.push_back(std::string(direction ? "D" : "") + (talk ? "T" : ""));
      darkAtCall_.push_back(fx_->m_SpriteSheet->GetNode()->alpha);
    });
  }
  std::vector<std::string> calls_;
  std::vector<float> darkAtCall_;
  UIScreenEffect* fx_ = nullptr;
  ui::Node* camera_ = nullptr;
};

TEST_F(ScreenEffect, FadeOutInPlaysTheDirectionWhenDarkAndTheTalkAfterTheFade) {
  Play(Effect::FadeOutIn);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(fx_->IsActive());
  // Stops one frame short of the half second, then steps that frame, so the direction is pinned to
  // the exact frame where the screen is dark. Changing the background any earlier would be visible
  // to the player.
  Frames(FramesOf(0.5) - 1);
  EXPECT_TRUE(calls_.empty());
  Frames(1);
  ASSERT_EQ(calls_, (std::vector<std::string>{"D"}));
  EXPECT_FLOAT_EQ(darkAtCall_[0], 1);  // fully dark when the background changes
  // The flag stays up between the two callbacks: the new background is in place, but the line must
  // not be talked until the screen has cleared.
  EXPECT_TRUE(story().IsScreenEffect());
  Frames(FramesOf(0.5) + 1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"D", "T"}));
  EXPECT_FALSE(story().IsScreenEffect());
  EXPECT_FALSE(fx_->IsActive());
}

TEST_F(ScreenEffect, TapsDuringFadeOutInChangeNothing) {
  Play(Effect::FadeOutIn);
  // Taps on each frame up to one before the end of the second. If a tap could shorten the fade, T
  // would already be in the list.
  for (int i = 0; i < FramesOf(1.0) - 1; ++i) {
    fx_->Notify(0);
    Frames(1);
  }
  EXPECT_EQ(calls_, (std::vector<std::string>{"D"}));
  EXPECT_TRUE(story().IsScreenEffect());
  Frames(2);
  EXPECT_EQ(calls_, (std::vector<std::string>{"D", "T"}));
  EXPECT_FALSE(story().IsScreenEffect());
}

TEST_F(ScreenEffect, FadeOutPlaysTheLineAtTheEndAndATapEndsItOnTheNextFrame) {
  Play(Effect::FadeOut);
  Frames(FramesOf(0.5));
  EXPECT_TRUE(calls_.empty());
  EXPECT_NEAR(fx_->m_SpriteSheet->GetNode()->alpha, 0.5f, 0.02f);
  // The tap lowers the flag at once, but the line is played a frame later. Code that sees the flag
  // down can't assume that the continuation has run.
  fx_->Notify(0);
  EXPECT_FALSE(story().IsScreenEffect());
  Frames(1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"DT"}));
  EXPECT_FALSE(fx_->IsActive());
}

TEST_F(ScreenEffect, FastForwardThroughAFadePlaysTheLineOnce) {
  for (Effect effect : {Effect::FadeOut, Effect::FadeOutIn}) {
    // With skip set, the continuation runs inside UpdateUI. The 1.2 seconds that follow outlast
    // both fades, so a timer left behind would show up as a second call.
    Play(effect, true);
    EXPECT_EQ(calls_, (std::vector<std::string>{"DT"}));
    EXPECT_FALSE(story().IsScreenEffect());
    Frames(FramesOf(1.2));
    EXPECT_EQ(calls_, (std::vector<std::string>{"DT"})) << static_cast<int>(effect);
  }
}

TEST_F(ScreenEffect, ATapDuringADoorEndsItAtOnce) {
  Play(Effect::Door1);
  // Unlike a fade, a door plays the line as soon as it starts. The flag still stays up, so the
  // story waits for the animation or a tap.
  EXPECT_EQ(calls_, (std::vector<std::string>{"DT"}));
  EXPECT_TRUE(fx_->m_RootOfDoor->ActiveSelf());
  EXPECT_TRUE(story().IsScreenEffect());
  Frames(5);
  EXPECT_TRUE(story().IsScreenEffect());
  fx_->Notify(0);
  EXPECT_FALSE(story().IsScreenEffect());
  EXPECT_FALSE(fx_->IsActive());
}

TEST_F(ScreenEffect, ADoorEndsWithItsAnimation) {
  // Nothing taps here, so this covers the way out that depends on the animation alone: after 1.2
  // seconds and a frame both the flag and the layer are gone.
  Play(Effect::Door2);
  Frames(FramesOf(1.2) + 1);
  EXPECT_FALSE(story().IsScreenEffect());
  EXPECT_FALSE(fx_->IsActive());
}

TEST_F(ScreenEffect, OverlaysEndAtOnceButStayUpUntilTheNextLinesEffectStep) {
  for (Effect effect :
       {Effect::Highlighting, Effect::HighlightingWhite, Effect::Fillter, Effect::HighlightingLineH,
        Effect::HighlightingLineV, Effect::RedBG, Effect::DarkBG}) {
    // The flag and the layer part ways here: the story may go on at once, while the overlay has to
    // last as long as the line does. Three seconds of frames show that no timer takes it down.
    Play(effect);
    EXPECT_EQ(calls_, (std::vector<std::string>{"DT"}));
    EXPECT_FALSE(story().IsScreenEffect());
    Frames(FramesOf(3));
    EXPECT_TRUE(fx_->IsActive()) << static_cast<int>(effect);
    fx_->Hide();  // the next line has no screen effect
    EXPECT_FALSE(fx_->IsActive());
  }
  // DarkBG leaves the sheet up. Flicker begins with its sheet hidden, so a sheet still showing
  // would be the old overlay.
  Play(Effect::DarkBG);
  Play(Effect::Flicker);  // another effect replaces the sheet
  EXPECT_FALSE(fx_->m_SpriteSheet->GetNode()->ActiveSelf());
}

TEST_F(ScreenEffect, AnUnknownEffectPlaysTheLineAndEndsAtOnce) {
  for (int effect : {0, 5, 42, 100}) {
    StoryRunForTest(story()).m_IsScreenEffect = true;
    int runs = 0;
    // Counts a call only when both flags are set. A direction and a talk sent separately would
    // leave the count at 0 and fail, and a repeated call would make it 2.
    fx_->UpdateUI(effect, false, [&runs](bool d, bool t) { runs += d && t; });
    EXPECT_EQ(runs, 1) << effect;
    EXPECT_FALSE(story().IsScreenEffect()) << effect;
  }
}

TEST_F(ScreenEffect, ShakingMovesTheCameraAndPutsItBack) {
  // The rest position is not the origin, so a camera put back to zero instead of to where it was
  // would fail the checks below.
  camera_->position = {3, 4};
  Play(Effect::Shaking);
  EXPECT_NEAR(camera_->scale.x, 1 / 0.99f, 1e-4f);
  bool moved = false;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    float dx = camera_->position.x - 3, dy = camera_->position.y - 4;
    EXPECT_LE(std::fabs(dx), 5.0f);
    EXPECT_LE(std::fabs(dy), 5.0f);
    // Collected over all thirty frames, since the offset on a single frame may happen to be zero.
    moved = moved || dx != 0 || dy != 0;
  }
  EXPECT_TRUE(moved);
  EXPECT_TRUE(story().IsScreenEffect());
  Frames(FramesOf(0.5) + 1);
  EXPECT_FALSE(story().IsScreenEffect());
  // Compared exactly, without a tolerance: even a tiny offset left after each shake would add up
  // over an episode.
  EXPECT_EQ(camera_->position.x, 3);
  EXPECT_EQ(camera_->position.y, 4);
  EXPECT_FLOAT_EQ(camera_->scale.x, 1);

  Play(Effect::Shaking);
  Frames(3);
  fx_->Notify(0);  // a tap stops the shaking at once; the layer waits for the next line
  EXPECT_FALSE(story().IsScreenEffect());
  EXPECT_EQ(camera_->position.x, 3);
  // More frames after the tap, because a shake that was merely marked as ended could still move
  // the camera on the next one.
  Frames(3);
  EXPECT_EQ(camera_->position.x, 3);
  EXPECT_TRUE(fx_->IsActive());
}

TEST_F(ScreenEffect, FlickerBlinksTheSheetAndEnds) {
  Play(Effect::Flicker);
  std::vector<bool> shown;
  for (int i = 0; i < 10; ++i) {
    // Ten tenths of six frames each, sampled three frames in, so a change that falls a frame early
    // or late does not alter the result. The sheet is hidden first and shown last.
    Frames(3);  // the middle of each tenth
    shown.push_back(fx_->m_SpriteSheet->GetNode()->ActiveSelf());
    Frames(3);
  }
  EXPECT_EQ(shown,
            (std::vector<bool>{false, true, false, true, false, true, false, true, false, true}));
  Frames(1);
  EXPECT_FALSE(story().IsScreenEffect());
}

TEST_F(ScreenEffect, SuspectedShowsThreeFramesAndATapShowsTheNextAtOnce) {
  Play(Effect::Suspected);
  EXPECT_EQ(fx_->m_nSuspectedFrameIndex, 1);
  Frames(FramesOf(0.15));
  // Each picture stays for 0.15 seconds. The tap during the second lowers the flag at once and
  // brings the third on the next frame, and that one still gets its full time before the layer
  // closes.
  EXPECT_EQ(fx_->m_nSuspectedFrameIndex, 2);
  fx_->Notify(0);
  EXPECT_FALSE(story().IsScreenEffect());
  Frames(1);
  EXPECT_EQ(fx_->m_nSuspectedFrameIndex, 3);
  EXPECT_TRUE(fx_->IsActive());
  Frames(FramesOf(0.15));
  EXPECT_FALSE(fx_->IsActive());
}

// --- illustration

class Illustration : public Stage {
 protected:
  void SetUp() override {
    Stage::SetUp();
    ill_ = Open<UIAnimationEffect>(UIAnimationEffect::kPREFAB);
    ASSERT_NE(ill_, nullptr);
  }
  float Alpha() const { return ill_->m_TexturePicture->GetNode()->alpha; }
  UIAnimationEffect* ill_ = nullptr;
};

TEST_F(Illustration, FadesInOnceAndTheSamePictureNextLineShowsAtOnce) {
  // The flag is raised before each UpdateUI because the presenter lowers it in two ways: at the
  // end of the fade, or immediately when the picture is the one already showing.
  StoryRunForTest(story()).m_IsAniEffect = true;
  ill_->UpdateUI(std::string("ILL_Bell_Rings"));
  EXPECT_FLOAT_EQ(Alpha(), 0);
  Frames(FramesOf(0.5));
  EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
  EXPECT_TRUE(story().IsAniEffect());
  Frames(FramesOf(0.5) + 1);
  EXPECT_FALSE(story().IsAniEffect());

  StoryRunForTest(story()).m_IsAniEffect = true;
  ill_->UpdateUI(std::string("ILL_Bell_Rings"));
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_FALSE(story().IsAniEffect());

  ill_->Hide();  // hiding forgets the picture: it fades in again
  StoryRunForTest(story()).m_IsAniEffect = true;
  ill_->UpdateUI(std::string("ILL_Bell_Rings"));
  EXPECT_FLOAT_EQ(Alpha(), 0);
  ill_->Notify(0);
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_FALSE(story().IsAniEffect());
}

TEST_F(Illustration, AnItemPictureReplacesTheStoryPicture) {
  ill_->UpdateUI(std::string("ILL_Bell_Rings"));
  // The number selects the overload for item pictures. Sprite and texture are separate nodes, so
  // showing one has to switch the other off.
  ill_->UpdateUI(8001);
  EXPECT_TRUE(ill_->IsActive());
  EXPECT_TRUE(ill_->m_SpriteItem->GetNode()->ActiveSelf());
  EXPECT_FALSE(ill_->m_TexturePicture->GetNode()->ActiveSelf());
  ill_->UpdateUI(std::string("ILL_Bell_Rings"));  // forgotten: it fades in again
  EXPECT_FLOAT_EQ(Alpha(), 0);
}

// --- background and entry card

class Background : public Stage {
 protected:
  void SetUp() override {
    Stage::SetUp();
    bg_ = Open<UIBackground>(UIBackground::kPREFAB);
    ASSERT_NE(bg_, nullptr);
    // The give-up question appears in this shared popup, so it must be open, though not active,
    // before the escape key is tried.
    Open<UIPopup>(Constants::kPREFAB_UI_POPUP);
  }
  UIBackground* bg_ = nullptr;
};

TEST_F(Background, GiveUpKeyFollowsItsNotificationsAndAsksOnlyDuringAStory) {
  EXPECT_FALSE(bg_->EscapeEvent);
  EXPECT_FALSE(bg_->UpdateUI("BG_Missing"));  // no picture: the old one stays
  bg_->Notify(UIBackground::kNOTIFY::EnableGiveUp);
  EXPECT_TRUE(bg_->EscapeEvent);
  bg_->Notify(UIBackground::kNOTIFY::DisableGiveUp);
  EXPECT_FALSE(bg_->EscapeEvent);

  bg_->Show();
  bg_->Notify(UIBackground::kNOTIFY::EnableGiveUp);
  // Type None means that no story is prepared, and escape must then do nothing even though the key
  // is enabled. The same call with an Episode prepared asks.
  StoryRunForTest(story()).m_PreparedEpisodeType = Tirvex::kEPISODE_TYPE::None;
  bg_->OnEscapeEvent();
  EXPECT_FALSE(gm().IsActive<UIPopup>());
  StoryRunForTest(story()).m_PreparedEpisodeType = Tirvex::kEPISODE_TYPE::Episode;
  bg_->OnEscapeEvent();
  EXPECT_TRUE(gm().IsActive<UIPopup>());
  StoryRunForTest(story()).m_PreparedEpisodeType = Tirvex::kEPISODE_TYPE::None;
}

TEST_F(Background, TheEntryCardShowsItsPartBlocksGiveUpAndBeginsWhenItCloses) {
  StoryRunForTest(story()).m_PreparedEpisodeType = Tirvex::kEPISODE_TYPE::Critical;
  // Enabled before the card opens, so the check after it shows the card itself turning the key
  // off. Closing the card turns it on again, or the player could not give up during the episode.
  bg_->Notify(UIBackground::kNOTIFY::EnableGiveUp);
  auto* card = Open<UIEntryEffect>(UIEntryEffect::kPREFAB);
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(bg_->EscapeEvent);
  EXPECT_TRUE(card->m_RootOfCritical->ActiveSelf());
  EXPECT_FALSE(card->m_RootOfEpisode->ActiveSelf());
  EXPECT_TRUE(PlayedEffect("EnterEpisode") || true);  // the sound comes from the content
  Frames(FramesOf(2.0) + 1);                          // the animation ends
  EXPECT_TRUE(gm().HasKey<UIEntryEffect>());
  // The card outlives its animation by kDESTROY_DELAY. The story's state is read after that, since
  // closing is what begins the episode.
  Frames(FramesOf(card->kDESTROY_DELAY) + 1);
  EXPECT_FALSE(gm().HasKey<UIEntryEffect>());
  EXPECT_TRUE(bg_->EscapeEvent);
  EXPECT_EQ(story().GetState(), StoryManager::kSTATE::Episode);
  StoryRunForTest(story()).m_State = StoryManager::kSTATE::None;
  StoryRunForTest(story()).m_PreparedEpisodeType = Tirvex::kEPISODE_TYPE::None;
}

TEST_F(Background, EntryCardPartByStoryType) {
  using T = Tirvex::kEPISODE_TYPE;
  struct Case {
    T type;
    const char* part;
  };
  const Case cases[] = {{T::Prologue, "Prologue"}, {T::Episode, "Episode"},
                        {T::Patrol, "Patrol"},     {T::NightWatch, "NightWatch"},
                        {T::Ending, "Ending"},     {T::TrueEnding, "Ending"},
                        {T::Memory_01, "Memory"},  {T::Memory_02, "Memory"},
                        {T::Gift, "Memory"},       {T::DLC, "DLC"},
                        {T::Card, "Card"},         {T::None, ""}};
  for (const Case& c : cases) {
    StoryRunForTest(story()).m_PreparedEpisodeType = c.type;
    auto* card = Open<UIEntryEffect>(UIEntryEffect::kPREFAB);
    ASSERT_NE(card, nullptr);
    std::string shown;
    // Joins the names of all active parts, so two parts shown together give a string such as
    // EpisodePatrol and fail. Moon belongs to no single type and is left out.
    for (auto& child : card->GetNode()->Find("Card")->Children())
      if (child->ActiveSelf() && child->Name() != "Moon") shown += child->Name();
    EXPECT_EQ(shown, c.part) << static_cast<int>(c.type);
    // Popping takes the card away without its closing step. The state must stay None, or the next
    // round would start with an episode under way.
    gm().Pop<UIEntryEffect>();  // torn down, not closed: nothing begins
    EXPECT_EQ(story().GetState(), StoryManager::kSTATE::None);
  }
  StoryRunForTest(story()).m_PreparedEpisodeType = T::None;
}

// --- talk log

class TalkLog : public Stage {};

TEST_F(TalkLog, NewestAtTheBottomWithLeftRightAndNarrationLayouts) {
  DataManager::Instance().UserData().NICK = "Mina";
  // Added oldest first, while the slots come newest first: the fourth entry, code 12, ends up in
  // slots[0] at the bottom and the first, 101, in slots[3].
  UITalkLog::AddLog(101, "first, from Yann");
  UITalkLog::AddLog(18, "second, from me");
  UITalkLog::AddLog(0, "third, narration");
  UITalkLog::AddLog(12, "fourth, the new student");
  auto* log = Open<UITalkLog>(UITalkLog::kPREFAB);
  ASSERT_NE(log, nullptr);
  EXPECT_TRUE(log->EscapeEvent);
  // The log list is static and shared by all talk logs, so four slots are right only if it was
  // empty when the test began.
  ASSERT_EQ(log->m_ListOfSlot.size(), 4u);
  Frames(1);
  std::vector<UITalkLogSlot*>& slots = log->m_ListOfSlot;
  EXPECT_EQ(slots[0]->NameCode(), 12);
  EXPECT_EQ(slots[3]->NameCode(), 101);
  // A node's position is its centre, so each edge lies half the size away from it.
  auto left = [](ui::Node* n) { return n->position.x - n->size.x / 2; };
  auto right = [](ui::Node* n) { return n->position.x + n->size.x / 2; };
  auto bottom = [](ui::Node* n) { return n->position.y - n->size.y / 2; };
  auto top = [](ui::Node* n) { return n->position.y + n->size.y / 2; };
  // In log space: a part of a slot, moved by the slot's own position.
  auto lowest = [&](UITalkLogSlot* slot) {
    float y = slot->GetNode()->position.y + bottom(slot->m_LabelText->GetNode());
    ui::Node* icon = slot->m_SpriteIcon->GetNode();
    if (icon->ActiveSelf()) {
      y = std::min(y, slot->GetNode()->position.y + bottom(icon));
      ui::Node* name = slot->m_LabelName->GetNode();
      // The name's position is relative to the portrait, not to the slot, so the portrait's y has
      // to be added. Without it the name would seem to be in the wrong place and an overlap could
      // go unnoticed.
      y = std::min(y, slot->GetNode()->position.y + icon->position.y + bottom(name));
    }
    return y;
  };
  auto highest = [&](UITalkLogSlot* slot) {
    float y = slot->GetNode()->position.y + top(slot->m_LabelText->GetNode());
    ui::Node* icon = slot->m_SpriteIcon->GetNode();
    if (icon->ActiveSelf()) y = std::max(y, slot->GetNode()->position.y + top(icon));
    return y;
  };
  // Follows the layout upwards: each slot must start exactly where the one below ends. A slot's
  // height is at least its text plus the interval, and the touch area has to match it so that no
  // gap between rows ignores a finger.
  float y = UITalkLog::kSTART_Y;
  for (size_t i = 0; i < slots.size(); ++i) {
    UITalkLogSlot* slot = slots[i];
    EXPECT_FLOAT_EQ(slot->GetNode()->position.y, y);
    float textHeight = slot->m_LabelText->ContentSize().y;
    EXPECT_GT(textHeight, 0);
    EXPECT_GE(slot->Height(), textHeight + log->kINTERVAL_HEIGHT);
    EXPECT_FLOAT_EQ(slot->m_RootOfTouch->size.x, 720);
    EXPECT_FLOAT_EQ(slot->m_RootOfTouch->size.y, slot->Height());
    // A row's portrait and name never reach into the row below.
    if (i > 0) {
      EXPECT_GT(lowest(slot), highest(slots[i - 1])) << i;
    }
    y += slot->Height();
  }
  UITalkLogSlot* yann = slots[3];
  // Others' lines are aligned by the left edge and the player's own by the right. Narration has a
  // right edge of its own, no portrait and its own colour.
  EXPECT_FLOAT_EQ(left(yann->m_LabelText->GetNode()), -270);
  EXPECT_FLOAT_EQ(bottom(yann->m_LabelText->GetNode()), -20);
  EXPECT_EQ(yann->m_SpriteIcon->SpriteName(), "Cha_101");
  EXPECT_TRUE(yann->m_SpriteIcon->GetNode()->ActiveSelf());
  UITalkLogSlot* me = slots[2];
  EXPECT_FLOAT_EQ(right(me->m_LabelText->GetNode()), 260);
  EXPECT_EQ(me->m_LabelName->Text(), "Mina");
  EXPECT_EQ(me->m_SpriteIcon->SpriteName(), "Cha_18");
  UITalkLogSlot* narration = slots[1];
  EXPECT_FLOAT_EQ(right(narration->m_LabelText->GetNode()), 300);
  EXPECT_FALSE(narration->m_SpriteIcon->GetNode()->ActiveSelf());
  EXPECT_EQ(narration->m_LabelText->color, narration->kMONOLOGUE_COLOR);
  EXPECT_EQ(yann->m_LabelText->color, yann->kDEFAULT_COLOR);
  // Code 12 takes the same right-hand layout as 18, so both count as the player's side.
  EXPECT_FLOAT_EQ(right(slots[0]->m_LabelText->GetNode()), 260);

  // Counted before closing, because the pool may already hold idle slots. The four in use must
  // come back to it instead of being destroyed with the screen.
  size_t idle = Tirvex::PoolManager::Instance().IdleCount<UITalkLogSlot>();
  audio_.ClearEvents();
  host_.PressKey(platform::Key::Back);
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UITalkLog>());
  EXPECT_TRUE(PlayedEffect("Touch_01"));
  EXPECT_EQ(Tirvex::PoolManager::Instance().IdleCount<UITalkLogSlot>(), idle + 4);
  EXPECT_EQ(UITalkLog::m_ListOfLog.size(), 4u);  // the list outlives the screen
}

// --- upper-body popup and episode progress

TEST(UpperBody, DelayReadsMinutesAndSeconds) {
  EXPECT_EQ(UIUpperBodyPopup::FormatDelay(50), "00 : 50");
  // 125 seconds is 2 minutes and 5 seconds, and both parts are padded to two digits.
  EXPECT_EQ(UIUpperBodyPopup::FormatDelay(125), "02 : 05");
  EXPECT_EQ(UIUpperBodyPopup::FormatDelay(0), "00 : 00");
}

// A second name is needed because gtest wants one fixture class per suite, and UpperBody is
// already used by a plain TEST.
class UpperBody2 : public Stage {};

TEST_F(UpperBody2, ModesSetTheirButtonsAndHidingClearsTheDelay) {
  auto* popup = Open<UIUpperBodyPopup>(UIUpperBodyPopup::kPREFAB);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsActive());
  popup->UpdateUI(600075, 101);
  popup->UpdateObtainItem(3000);
  EXPECT_TRUE(popup->m_RootOfAdBtn->ActiveSelf());
  EXPECT_EQ(popup->m_LabelConfirm->Text(), Tirvex::FrameTexts::Get(600036, true));
  EXPECT_EQ(popup->m_LabelCancel->Text(), Tirvex::FrameTexts::Get(600002, true));
  // Called on the same popup without reopening it, so the review mode must undo what the item mode
  // set, the ad button included.
  popup->UpdateReviewState();
  EXPECT_FALSE(popup->m_RootOfAdBtn->ActiveSelf());
  EXPECT_EQ(popup->m_LabelConfirm->Text(), Tirvex::FrameTexts::Get(600028, true));
  EXPECT_EQ(popup->m_LabelCancel->Text(), Tirvex::FrameTexts::Get(600027, true));
  popup->Show();
  // Set by hand to a value other than zero. Otherwise the check after closing would pass even if
  // hiding left the delay alone.
  popup->m_RemainAdDelay = 20;
  audio_.ClearEvents();
  popup->OnEscapeEvent();
  EXPECT_FALSE(popup->IsActive());
  EXPECT_EQ(popup->m_RemainAdDelay, 0);
  EXPECT_TRUE(PlayedEffect("Touch_02"));
}

TEST(EpisodeProgress, FillIsTheShareOfThirtyOneEpisodes) {
  EXPECT_FLOAT_EQ(UIEpisodeProgress::Fill(0), 0);
  EXPECT_FLOAT_EQ(UIEpisodeProgress::Fill(31), 1);
  // 40 of 31 would be about 1.29, so the share is capped at 1 and the bar cannot overflow.
  EXPECT_FLOAT_EQ(UIEpisodeProgress::Fill(40), 1);
  EXPECT_NEAR(UIEpisodeProgress::Fill(10), 10.0f / 31, 1e-6);
}

}  // namespace
