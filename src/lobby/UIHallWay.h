#pragma once
// The hallway: the place of the quest (its picture and name), the progress widget, the list
// of its possible rewards (UIQuestReward) and the buttons of the quest's state. Ready: exchange
// the place, or start. Progressing: shorten it for rubies or an advertisement (the button
// counts the advertisement lock down). Done: collect, which draws the reward, shows it and
// picks the next place. A player without a place gets one at random, kept until the start.
//
// Template nodes: "Picture" (texture), "Subtitle" (label), "ProgressAnchor", "RewardAnchor",
// "Buttons/Change" (OnBtnChange), "Buttons/Start" (OnBtnStart) with "Label", "Buttons/Ad"
// (OnBtnAd) with "Label", "Buttons/Ruby" (OnBtnRuby) with "Price", "Close" (OnBtnClose).
#include <cstdint>
#include <memory>
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
class Node;
class Texture;
}  // namespace ui
class UIQuestProgress;

class UIHallWay : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_HALL_WAY;
  enum class kNOTIFY { Change = 0 };
  // Bundle texts.
  static constexpr int kTEXT_READY = 800033;
  static constexpr int kTEXT_START = 600118;
  static constexpr int kTEXT_RUNNING = 800015;  // {0} = the place
  static constexpr int kTEXT_AD = 600119;
  static constexpr int kTEXT_RUBY_QUESTION = 600120;
  static constexpr int kTEXT_AD_NOT_LOADED = 600188;
  static constexpr int kTEXT_NO_PLACE = 800071;
  static constexpr int kTEXT_NO_REWARD = 800072;

  // --- rules
  // Whole seconds of the advertisement lock ending at adEndTime; -1 when there is none.
  static int64_t AdLockSeconds(int64_t adEndTime, int64_t now);
  // The advertisement button's label: its caption while the lock is below 0, else "MM:SS".
  static std::string AdLockText(int64_t lockSeconds, const std::string& caption);

  static void Open();

  void Initialization() override;
  void DisposeObject() override;
  void OnEscapeEvent() override;
  void Notify(int value) override;
  void Update(const platform::FrameTime& time) override;

  void Refresh();
  void OnBtnStart();
  void OnBtnAd();
  void OnBtnRuby();
  void OnBtnChange();

  UIQuestProgress* Progress() const { return m_QuestProgress; }
  int64_t AdLock() const { return m_nAdLock; }

 private:
  void Collect();
  void AskReductionByRuby();
  void UpdateAdLabel();
  // Runs fn on this screen if it still exists when a later answer comes.
  template <typename F>
  auto WhileAlive(F fn);

  ui::Texture* m_TexturePicture = nullptr;
  ui::Label* m_LabelSubtitle = nullptr;
  ui::Node* m_RootOfProgress = nullptr;
  ui::Node* m_RootOfReward = nullptr;
  ui::Node* m_RootOfChange = nullptr;
  ui::Node* m_RootOfStart = nullptr;
  ui::Label* m_LabelStart = nullptr;
  ui::Node* m_RootOfAd = nullptr;
  ui::Label* m_LabelAd = nullptr;
  ui::Node* m_RootOfRuby = nullptr;
  ui::Label* m_LabelRubyPrice = nullptr;
  UIQuestProgress* m_QuestProgress = nullptr;

  // Seconds of the advertisement lock (-1 = none), counted down once a second.
  int64_t m_nAdLock = -1;
  float m_fLockTime = 0;
  std::shared_ptr<UIHallWay*> m_Self = std::make_shared<UIHallWay*>(this);
};
