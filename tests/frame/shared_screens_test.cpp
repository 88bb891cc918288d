// The shared screens of the frame on the headless host with the built-in templates: the
// message popup and its buttons, toasts from their pool, the busy indicator, the fade, and the
// small template behaviours (end-of-animation calls, fixed touch areas, draw order).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/Picture.h"
#include "content/Constants.h"
#include "frame/ConnectionListeners.h"
#include "frame/EndAnimation.h"
#include "frame/Engine.h"
#include "frame/FixedBoxCollider.h"
#include "frame/FrameScreens.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/RenderQueueController.h"
#include "frame/UIFade.h"
#include "frame/UINetworkProgress.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ParticleEmitter.h"
#include "platform/ui/Scene.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"

namespace {

namespace fs = std::filesystem;
using Tirvex::GameManager;
using Tirvex::PoolManager;
using Tirvex::UIToast;

class Idle : public platform::Application {};

class SharedScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    Tirvex::SetHost(&host_);
    host_.Start(app_);
    Tirvex::RegisterFrameScreens();
    GameManager::Instance().Initialization();
    Tirvex::FrameSounds::SetPlayer([this](int effect) { sounds_.push_back(effect); });
    // Bundle texts as the text manager will give them: "T<code>".
    Tirvex::FrameTexts::SetLookup([](int code, bool isBundle) -> std::string {
      if (!isBundle) return {};
      return "T" + std::to_string(code);
    });
  }
  void TearDown() override {
    host_.Scene().Root().DestroyChildren();
    host_.Scene().FlushDestroyed();
    Tirvex::FrameSounds::SetPlayer({});
    Tirvex::FrameTexts::SetLookup({});
    Tirvex::SetHost(nullptr);
  }

  GameManager& gm() { return GameManager::Instance(); }
  UIPopup* OpenPopup() {
    gm().Push<UIPopup>(Constants::kPREFAB_UI_POPUP);
    return gm().GetObject<UIPopup>();
  }
  void Back() {
    host_.PressKey(platform::Key::Back);
    host_.Step(1);
  }
  int Frames(double seconds) const { return static_cast<int>(seconds * 60 + 0.5); }

  platform::HeadlessHost host_;
  Idle app_;
  std::vector<int> sounds_;
};

TEST_F(SharedScreens, PopupStartsHiddenAndItsButtonsHideItThenRunTheirActionWithTheirSound) {
  UIPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsActive());
  EXPECT_TRUE(popup->EscapeEvent);
  EXPECT_TRUE(popup->TopCheckable);
  EXPECT_EQ(popup->Depth, 100);

  std::vector<std::string> ran;
  popup->UpdateUI(600123);
  EXPECT_EQ(popup->m_LabelTitle->Text(), "T600123");
  popup->UpdateConfirmBtn(true, [&] { ran.push_back("confirm"); });
  popup->UpdateCancelBtn(
      true, [&] { ran.push_back("cancel"); }, 700001, true);
  popup->Show();
  EXPECT_TRUE(gm().IsTop<UIPopup>());
  // No text table yet: the local confirm text falls back to English.
  EXPECT_EQ(popup->m_LabelConfirm->Text(), "OK");
  EXPECT_EQ(popup->m_LabelCancel->Text(), "T700001");

  host_.Step(1);
  ASSERT_TRUE(host_.TapNode("UIPopup/Frame/Confirm"));
  host_.Step(2);
  EXPECT_FALSE(popup->IsActive());
  EXPECT_EQ(ran, (std::vector<std::string>{"confirm"}));
  EXPECT_EQ(sounds_, (std::vector<int>{Tirvex::FrameSounds::Touch_01}));

  popup->Show();
  host_.Step(1);
  ASSERT_TRUE(host_.TapNode("UIPopup/Frame/Cancel"));
  host_.Step(2);
  EXPECT_FALSE(popup->IsActive());
  EXPECT_EQ(ran, (std::vector<std::string>{"confirm", "cancel"}));
  EXPECT_EQ(sounds_.back(), Tirvex::FrameSounds::Touch_02);

  // A new message drops the buttons and their actions.
  popup->UpdateUI(std::string("Plain"));
  EXPECT_FALSE(popup->m_RootOfButtonConfirm->ActiveSelf());
  EXPECT_FALSE(popup->m_RootOfButtonCancel->ActiveSelf());
  EXPECT_FALSE(popup->m_ActionOfConfirm);
  EXPECT_FALSE(popup->m_ActionOfCancel);
}

TEST_F(SharedScreens, PopupBackKeyAndBackgroundTapFollowTheIgnoreFlags) {
  UIPopup* popup = OpenPopup();
  int confirms = 0, cancels = 0;
  auto configure = [&] {
    popup->UpdateUI(std::string("Leave the story?"));
    popup->UpdateConfirmBtn(true, [&] { ++confirms; });
    popup->UpdateCancelBtn(true, [&] { ++cancels; });
  };

  // Background events ignored: the back key does nothing, and the background area is gone.
  configure();
  popup->SetIgnoreBackgroundEvent(true);
  popup->Show();
  Back();
  EXPECT_TRUE(popup->IsActive());
  EXPECT_FALSE(popup->m_RootOfEscapeBtn->ActiveSelf());
  EXPECT_EQ(confirms + cancels, 0);
  EXPECT_TRUE(sounds_.empty());
  // Hiding restores the background area and clears the flag.
  popup->Hide();
  EXPECT_TRUE(popup->m_RootOfEscapeBtn->ActiveSelf());
  EXPECT_FALSE(popup->m_bIgnoreBackgroundEvent);

  // Escape ignored: the popup hides and no action runs.
  configure();
  popup->SetIgnoreEscapeEvent(true);
  popup->Show();
  Back();
  EXPECT_FALSE(popup->IsActive());
  EXPECT_EQ(confirms + cancels, 0);

  // Neither: the back key is the cancel button; UpdateUI cleared the escape flag.
  configure();
  popup->Show();
  Back();
  EXPECT_FALSE(popup->IsActive());
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(sounds_, (std::vector<int>{Tirvex::FrameSounds::Touch_02}));

  // A tap beside the popup does the same; a tap on its frame does nothing.
  configure();
  popup->Show();
  host_.Step(1);
  host_.TapUi({0, 60});
  host_.Step(2);
  EXPECT_TRUE(popup->IsActive());
  host_.TapUi({0, 560});
  host_.Step(2);
  EXPECT_FALSE(popup->IsActive());
  EXPECT_EQ(cancels, 2);
  EXPECT_EQ(confirms, 0);
}

TEST_F(SharedScreens, SortButtonCentresALoneButton) {
  struct Case {
    platform::Vec2 confirmHome, cancelHome;
    bool confirm, cancel;
    platform::Vec2 confirmAt, cancelAt;
  };
  const Case cases[] = {
      {{-150, -200}, {150, -200}, true, false, {0, -200}, {150, -200}},
      {{-100, -200}, {200, -200}, true, false, {50, -200}, {200, -200}},
      {{-100, -200}, {200, -200}, false, true, {-100, -200}, {50, -200}},
      {{-150, -200}, {150, -200}, true, true, {-150, -200}, {150, -200}},
      // Stacked buttons: the lone one moves along y, at the confirm button's x.
      {{0, -100}, {0, -200}, false, true, {0, -100}, {0, -150}},
      {{0, 120}, {0, -120}, true, false, {0, 0}, {0, -120}},
  };
  UIPopup* popup = OpenPopup();
  for (const Case& c : cases) {
    popup->m_vPosOfConfirmBtn = c.confirmHome;
    popup->m_vPosOfCancelBtn = c.cancelHome;
    popup->m_RootOfButtonConfirm->position = c.confirmHome;
    popup->m_RootOfButtonCancel->position = c.cancelHome;
    popup->m_RootOfButtonConfirm->SetActive(c.confirm);
    popup->m_RootOfButtonCancel->SetActive(c.cancel);
    popup->SortButton();
    EXPECT_EQ(popup->m_RootOfButtonConfirm->position, c.confirmAt)
        << c.confirmHome.x << "," << c.confirmHome.y;
    EXPECT_EQ(popup->m_RootOfButtonCancel->position, c.cancelAt)
        << c.cancelHome.x << "," << c.cancelHome.y;
  }
  // Show sorts: with only the confirm button of the template, it sits in the middle.
  popup->m_vPosOfConfirmBtn = {-135, -140};
  popup->m_vPosOfCancelBtn = {135, -140};
  popup->UpdateUI(std::string("Saved."));
  popup->UpdateConfirmBtn(true, nullptr);
  popup->Show();
  EXPECT_EQ(popup->m_RootOfButtonConfirm->position, (platform::Vec2{0, -140}));
}

TEST_F(SharedScreens, ToastsStackAtRisingDepthsAndGoBackToTheirPool) {
  auto& pools = PoolManager::Instance();
  pools.Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
  std::vector<UIToast*> shown;
  for (int i = 0; i < 3; ++i) {
    UIToast* toast = pools.Pop<UIToast>();
    ASSERT_NE(toast, nullptr);
    toast->Show("Toast " + std::to_string(i));
    shown.push_back(toast);
    host_.Step(6);
  }
  EXPECT_EQ(shown[0]->GetPanel()->depth, 110);
  EXPECT_EQ(shown[1]->GetPanel()->depth, 111);
  EXPECT_EQ(shown[2]->GetPanel()->depth, 112);
  EXPECT_EQ(shown[2]->Depth, 112);
  EXPECT_EQ(UIToast::m_Count, 3);
  EXPECT_NE(shown[0], shown[1]);
  // Later toasts sit lower, so all can be read.
  EXPECT_GT(shown[0]->GetNode()->position.y, shown[1]->GetNode()->position.y);
  // The background fits the text.
  EXPECT_GT(shown[0]->GetNode()->Find("Body")->size.x, shown[0]->m_LabelText->ContentSize().x);

  // Shown at frames 0, 6 and 12; each runs 2.4 s (144 frames).
  host_.Step(146 - 18);
  EXPECT_FALSE(shown[0]->IsShowing());
  EXPECT_FALSE(shown[0]->IsActive());
  EXPECT_TRUE(shown[1]->IsShowing());
  EXPECT_EQ(UIToast::m_Depth, 113);  // others are still up
  host_.Step(12);
  EXPECT_EQ(UIToast::m_Count, 0);
  EXPECT_EQ(UIToast::m_Depth, UIToast::kDEFUALT_DEPTH);
  EXPECT_EQ(pools.IdleCount<UIToast>(), 3u);

  UIToast* again = pools.Pop<UIToast>();
  again->ShowError(600123);
  EXPECT_EQ(again->m_LabelText->Text(), "T600123 [600123]");
  EXPECT_EQ(again->GetPanel()->depth, 110);
  again->EndCallback();
  again->EndCallback();  // a second end gives nothing back twice
  EXPECT_EQ(pools.IdleCount<UIToast>(), 3u);
  EXPECT_EQ(UIToast::m_Count, 0);

  // A restart clears the pools while a toast is up: it still ends, and then goes away.
  pools.Pop<UIToast>()->Show(700002);
  pools.Clear();
  host_.Step(Frames(2.5));
  EXPECT_EQ(UIToast::m_Count, 0);
  EXPECT_EQ(UIToast::m_Depth, UIToast::kDEFUALT_DEPTH);
  EXPECT_EQ(host_.Scene().Root().FindDeep("UIToast"), nullptr);
}

TEST_F(SharedScreens, BusyIndicatorBlocksAtOnceShowsItsSpinnerOnlyAfterTheDelay) {
  auto& sources = Tirvex::ConnectionSources();
  gm().Push<UINetworkProgress>(Constants::kPREFAB_UI_NETWORK_PROGRESS);
  auto* busy = gm().GetObject<UINetworkProgress>();
  ASSERT_NE(busy, nullptr);
  EXPECT_FALSE(busy->IsActive());
  EXPECT_TRUE(busy->EscapeEvent);
  EXPECT_FALSE(busy->TopCheckable);
  for (auto* list : sources.Resident()) EXPECT_EQ(list->Count(), 1u);

  // A call shorter than the delay: input blocked at once, the spinner never seen.
  sources.FirebaseManager.Call(true);
  EXPECT_TRUE(busy->IsActive());
  ui::Collider* hit = host_.Scene().HitTest({200, -300});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->GetNode()->Name(), "Blocker");
  for (int i = 0; i < Frames(0.1); ++i) {
    host_.Step(1);
    EXPECT_FALSE(busy->IsSpinnerVisible()) << "frame " << i;
  }
  sources.FirebaseManager.Call(false);
  EXPECT_FALSE(busy->IsActive());
  EXPECT_EQ(host_.Scene().HitTest({200, -300}), nullptr);

  // A longer one shows it; the back key does nothing while it is up.
  UIPopup* popup = OpenPopup();
  int cancels = 0;
  popup->UpdateUI(std::string("Retry?"));
  popup->UpdateCancelBtn(true, [&] { ++cancels; });
  popup->Show();
  sources.IAPManager.Call(true);
  host_.Step(Frames(0.2));
  EXPECT_TRUE(busy->IsSpinnerVisible());
  EXPECT_FALSE(gm().IsTop<UINetworkProgress>());  // not part of the top-layer test
  Back();
  EXPECT_TRUE(popup->IsActive());
  EXPECT_EQ(cancels, 0);
  sources.IAPManager.Call(false);
  Back();
  EXPECT_FALSE(popup->IsActive());
  EXPECT_EQ(cancels, 1);

  // A download that reported its end is hidden one frame after the next Hide.
  busy->Notify(UINetworkProgress::ConnectDownloadState);
  EXPECT_EQ(sources.DownloadManager.Count(), 1u);
  sources.DownloadManager.Call(true);
  busy->UpdatePercent(1, true);
  sources.DownloadManager.Call(false);
  EXPECT_TRUE(busy->IsActive());
  host_.Step(1);
  EXPECT_FALSE(busy->IsActive());
  busy->Notify(UINetworkProgress::DisconnectDownloadState);
  EXPECT_EQ(sources.DownloadManager.Count(), 0u);

  // Closing it leaves no listener behind.
  busy->Notify(UINetworkProgress::ConnectDownloadState);
  gm().Pop<UINetworkProgress>();
  for (auto* list : sources.Resident()) EXPECT_EQ(list->Count(), 0u);
  EXPECT_EQ(sources.DownloadManager.Count(), 0u);
}

TEST_F(SharedScreens, ConnectListenersMayChangeWhileBeingCalled) {
  Tirvex::ConnectListeners list;
  std::vector<std::string> heard;
  Tirvex::ConnectListeners::Id second = 0;
  Tirvex::ConnectListeners::Id first = list.Add([&](bool on) {
    heard.push_back(on ? "first on" : "first off");
    list.Remove(second);  // removed before its turn: not called
    list.Add([&](bool) { heard.push_back("late"); });
  });
  second = list.Add([&](bool) { heard.push_back("second"); });
  list.Call(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"first on"}));
  list.Remove(first);
  list.Remove(0);
  heard.clear();
  list.Call(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"late"}));
  EXPECT_EQ(Tirvex::ConnectionSources().Find("PombleManager"),
            &Tirvex::ConnectionSources().PombleManager);
  EXPECT_EQ(Tirvex::ConnectionSources().Find("Nobody"), nullptr);
}

TEST_F(SharedScreens, FadeIsSingleRunsItsCallbackAtTheMidpointAndPopsItselfAtTheEnd) {
  std::vector<std::string> log;
  gm().Push<UIFade>(Constants::kPREFAB_UI_FADE, [&] {
    // The dispose action runs inside the pop, while the fade is still registered.
    log.push_back(gm().HasKey<UIFade>() ? "dispose registered" : "dispose gone");
    UIFade* before = gm().GetObject<UIFade>();
    gm().Push<UIFade>(Constants::kPREFAB_UI_FADE);
    log.push_back(gm().GetObject<UIFade>() == before ? "reopen ignored" : "reopened");
  });
  UIFade* fade = gm().GetObject<UIFade>();
  ASSERT_NE(fade, nullptr);
  gm().Push<UIFade>(Constants::kPREFAB_UI_FADE);  // a second one is ignored
  EXPECT_EQ(gm().GetObject<UIFade>(), fade);
  int fades = 0;
  for (auto& [key, o] : gm().Registry()) fades += dynamic_cast<UIFade*>(o) != nullptr;
  EXPECT_EQ(fades, 1);
  EXPECT_TRUE(fade->EscapeEvent);
  EXPECT_FLOAT_EQ(fade->m_SpriteBG->color.a, 0);

  uint64_t start = host_.Time().frameCount;
  uint64_t calledAt = 0;
  float alphaAtCall = -1;
  fade->SetCallback([&] {
    calledAt = host_.Time().frameCount - start;
    alphaAtCall = fade->m_SpriteBG->color.a;
  });
  host_.Step(15);  // 0.25 s
  EXPECT_NEAR(fade->m_SpriteBG->color.a, 1 / 3.f, 1e-3);
  host_.Step(45 - 15 - 1);
  EXPECT_EQ(calledAt, 0u);
  host_.Step(1);
  EXPECT_EQ(calledAt, 45u);  // the first frame at 0.75 s
  EXPECT_NEAR(alphaAtCall, 1.0f, 1e-3);
  host_.Step(15);  // 1.0 s
  EXPECT_NEAR(fade->m_SpriteBG->color.a, 2 / 3.f, 1e-3);
  host_.Step(90 - 45 - 15 - 1);
  EXPECT_TRUE(gm().HasKey<UIFade>());
  EXPECT_TRUE(log.empty());
  host_.Step(1);  // 1.5 s
  EXPECT_FALSE(gm().HasKey<UIFade>());
  EXPECT_EQ(log, (std::vector<std::string>{"dispose registered", "reopen ignored"}));
  EXPECT_FALSE(gm().HasKey<UIFade>());
}

TEST_F(SharedScreens, TemplateBehavioursAnswerAnimationEventsKeepTouchAreasAndDrawOrder) {
  ui::Node* root = ui::Template::InstantiateFromText(host_.Scene(), R"({
    "name": "Holder", "panel": {"depth": 5},
    "children": [
      {"name": "Pop", "behaviour": "EndAnimation", "animations": {
         "Done": {"length": 0.1, "events": [{"time": 0.1, "name": "END_ANIMATION"}]},
         "Away": {"length": 0.1, "events": [{"time": 0.1, "name": "END_ANIMATION_INACTIVE"}]}}},
      {"name": "List", "size": [400, 400], "scroll": {"content": "Content"}, "children": [
         {"name": "Content", "size": [400, 1200], "children": [
            {"name": "Pinned", "pos": [0, 100], "size": [80, 80], "collider": {},
             "behaviour": "FixedBoxCollider"}]}]},
      {"name": "Icon", "size": [64, 64], "sprite": {"atlas": "Common", "sprite": "icon_star",
       "depth": 7}},
      {"name": "Sparkles", "particles": {"rate": 1, "depth": 0}, "behaviour": "RenderQueueController"}
    ]})",
                                                     "inline", nullptr);
  ASSERT_NE(root, nullptr);

  ui::Node* pop = root->Find("Pop");
  auto* ends = pop->GetComponent<EndAnimation>();
  int called = 0;
  ends->m_Callback = {[&] { ++called; }, [&] { ++called; }};
  pop->GetComponent<ui::Animator>()->Play("Done");
  host_.Step(Frames(0.2));
  EXPECT_EQ(called, 2);
  EXPECT_TRUE(pop->ActiveSelf());
  pop->GetComponent<ui::Animator>()->Play("Away");
  host_.Step(Frames(0.2));
  EXPECT_FALSE(pop->ActiveSelf());

  // The pinned touch area stays where it was while the list scrolls under it.
  ui::Node* pinned = root->Find("List/Content/Pinned");
  host_.Step(1);
  platform::Rect box = pinned->GetComponent<ui::Collider>()->WorldBox();
  ui::Node* content = root->Find("List/Content");
  content->position.y += 250;
  host_.Step(1);
  EXPECT_EQ(pinned->GetComponent<ui::Collider>()->WorldBox(), box);
  EXPECT_NE(pinned->WorldPosition().y, box.y + box.h / 2);

  // The emitter follows the widget's depth, in front or behind.
  auto* rq = root->Find("Sparkles")->GetComponent<Tirvex::RenderQueueController>();
  auto* emitter = root->Find("Sparkles")->GetComponent<ui::ParticleEmitter>();
  auto* icon = root->Find("Icon")->GetComponent<ui::Sprite>();
  rq->UpdateController(icon, Tirvex::RenderQueueController::kTYPE::Front);
  host_.Step(1);
  EXPECT_EQ(emitter->depth, 8);
  icon->depth = 20;
  host_.Step(1);
  EXPECT_EQ(emitter->depth, 21);
  rq->UpdateController(icon, Tirvex::RenderQueueController::kTYPE::Back);
  host_.Step(1);
  EXPECT_EQ(emitter->depth, 19);
  rq->UpdateController(nullptr, Tirvex::RenderQueueController::kTYPE::Front);
  EXPECT_EQ(emitter->depth, Tirvex::RenderQueueController::kUNANCHORED_DEPTH);
}

// --- screenshots of the shared screens, for people to look at

class SharedScreensShots : public SharedScreens {
 protected:
  void SetUp() override {
    SharedScreens::SetUp();
    dir_ = fs::temp_directory_path() / ("ombrelune-shared-screens-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Something behind the popups, as the game will have.
    ASSERT_NE(ui::Template::InstantiateFromText(host_.Scene(), R"({
      "name": "Backdrop", "panel": {"depth": 0}, "size": [720, 1280],
      "texture": {"image": "Textures/Demo/Background"}})",
                                                "backdrop", nullptr),
              nullptr);
    host_.Step(1);
    ASSERT_TRUE(host_.SaveScreenshot((dir_ / "backdrop.png").string()));
    backdrop_ = test_support::Picture::Load(dir_ / "backdrop.png");
    ASSERT_TRUE(backdrop_.has_value());
  }
  void TearDown() override {
    fs::remove_all(dir_);
    SharedScreens::TearDown();
  }
  // Saves the current frame under the test's folder and, when OMBRELUNE_SCREENSHOT_DIR is
  // set, there too; each of `drawn` must have changed the picture of the backdrop around its
  // centre.
  void Shot(const std::string& name, const std::vector<const ui::Node*>& drawn) {
    fs::path local = dir_ / (name + ".png");
    ASSERT_TRUE(host_.SaveScreenshot(local.string()));
    auto picture = test_support::Picture::Load(local);
    ASSERT_TRUE(picture.has_value());
    for (const ui::Node* node : drawn) {
      ASSERT_NE(node, nullptr);
      EXPECT_GT(picture->Differences(*backdrop_, test_support::AroundNode(host_.Scene(), *node)),
                0u)
          << name << ": nothing drawn at " << node->Name();
    }
    if (const char* extra = std::getenv("OMBRELUNE_SCREENSHOT_DIR"); extra && *extra) {
      fs::create_directories(extra);
      ASSERT_TRUE(host_.SaveScreenshot((fs::path(extra) / (name + ".png")).string()));
    }
  }
  fs::path dir_;
  std::optional<test_support::Picture> backdrop_;
};

TEST_F(SharedScreensShots, MessagePopupWithTwoButtons) {
  UIPopup* popup = OpenPopup();
  popup->UpdateUI(
      std::string("Leave this episode now?\nYour progress up to the last choice is kept."));
  popup->UpdateConfirmBtn(true, nullptr);
  popup->UpdateCancelBtn(true, nullptr);
  popup->Show();
  host_.Step(Frames(0.4));
  Shot("shared_popup_two_buttons",
       {popup->GetNode()->Find("Frame/Confirm"), popup->GetNode()->Find("Frame/Cancel")});
}

TEST_F(SharedScreensShots, TwoStackedToasts) {
  PoolManager::Instance().Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
  UIToast* first = PoolManager::Instance().Pop<UIToast>();
  first->Show("Your costume has been saved.");
  host_.Step(Frames(0.1));
  UIToast* second = PoolManager::Instance().Pop<UIToast>();
  second->Show("Not enough rubies.");
  host_.Step(Frames(0.5));
  Shot("shared_two_toasts", {first->GetNode(), second->GetNode()});
}

}  // namespace
