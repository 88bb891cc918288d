/*
 * Connects the engine's singletons to a host and audio backend owned by the fixture, so that real
 * presenters run without a window. A derived test calls Open to push a screen through the
 * GameManager, drives it with its own methods, and moves time on with Frames. Results are then
 * read back from the screen, the toast text or the recorded audio events. The singletons outlive
 * each test, so TearDown clears the talk log, player record, VALUE table and host pointer that
 * tests share.
 */
#pragma once
// A headless story stage for the presenter tests: the frame's shared screens, the presenters'
// template classes, a recording audio backend and a player record, with helpers to open the
// presenters from their templates and run frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Constants.h"
#include "content/TableManager.h"
#include "frame/Engine.h"
#include "frame/FrameScreens.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"
#include "server/DataManager.h"
#include "story/SoundManager.h"
#include "story/StoryManager.h"
#include "story/StoryScreens.h"
#include "story/UIAnimationEffect.h"
#include "story/UIBackground.h"
#include "story/UICharacter.h"
#include "story/UIEntryEffect.h"
#include "story/UIEpisodeProgress.h"
#include "story/UIInputNickName.h"
#include "story/UIMonologue.h"
#include "story/UIScreenEffect.h"
#include "story/UITalkBox.h"
#include "story/UITalkLog.h"
#include "story/UITalkLogSlot.h"
#include "story/UIUpperBodyPopup.h"

namespace presenters_test {

class Idle : public platform::Application {};

class Stage : public ::testing::Test {
 protected:
  void SetUp() override {
    Tirvex::SetHost(&host_);
    host_.Start(app_);
    Tirvex::RegisterFrameScreens();
    story::RegisterStoryTemplateClasses();
    gm().Initialization();
    Tirvex::PoolManager::Instance().Create<Tirvex::UIToast>(Constants::kPREFAB_UI_TOAST, 1);
    // Texts become their own code: 600250 reads "T600250" when asked for as a bundle text and
    // "L600250" otherwise, so tests need no text tables.
    Tirvex::FrameTexts::SetLookup([](int code, bool isBundle) -> std::string {
      return (isBundle ? "T" : "L") + std::to_string(code);
    });
    Tirvex::SoundManager::Instance().SetAudio(&audio_);
    Tirvex::SoundManager::Instance().Initialization();
    DataManager::Instance().m_GameData = GAME_DATA{};
    UITalkLog::Clear();
  }
  void TearDown() override {
    UITalkLog::Clear();
    DataManager::Instance().m_GameData = GAME_DATA{};
    TableManager::Instance().LoadTableText("Scripts/VALUE", "[]");
    Tirvex::SoundManager::Instance().DisposeObject();
    // The scene is emptied while the host is still set; the global pointer is cleared last because
    // host_ dies with the fixture.
    host_.Scene().Root().DestroyChildren();
    host_.Scene().FlushDestroyed();
    Tirvex::FrameTexts::SetLookup({});
    Tirvex::SetHost(nullptr);
  }

  Tirvex::GameManager& gm() { return Tirvex::GameManager::Instance(); }
  StoryManager& story() { return StoryManager::Instance(); }

  // A failed open is recorded without stopping the test, so callers must check the pointer before
  // using it.
  template <typename T>
  T* Open(const char* path) {
    gm().Push<T>(path);
    T* screen = gm().GetObject<T>();
    EXPECT_NE(screen, nullptr) << path;
    return screen;
  }
  void Frames(int n) { host_.Step(n); }
  // Rounds to the nearest frame at 60 per second: 0.25 s gives 15.5, cut to 15.
  static int FramesOf(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }
  // Both words must occur in the same recorded event.
  bool PlayedEffect(const std::string& name) const {
    for (const std::string& e : audio_.Events())
      if (e.find(name) != std::string::npos && e.find("effect") != std::string::npos) return true;
    return false;
  }
  // The text of the toast on screen, or empty.
  std::string ToastText() {
    std::vector<Tirvex::UIToast*> toasts;
    host_.Scene().Root().GetComponentsInChildren(toasts);
    for (Tirvex::UIToast* toast : toasts)
      if (toast->IsShowing()) {
        std::vector<ui::Label*> labels;
        toast->GetNode()->GetComponentsInChildren(labels);
        if (!labels.empty()) return labels.front()->Text();
      }
    return {};
  }

  platform::HeadlessHost host_;
  Idle app_;
  platform::RecordingAudio audio_;
};

}  // namespace presenters_test
