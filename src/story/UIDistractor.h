#pragma once
// The choice screen: the options of a choice, one pooled slot each, sliding in from the right
// one after another and stacked around kSTART_Y. It also serves the lobby map as the spin-off
// menu (slots that send an action to the lobby instead of following a branch).
//
// A choice may run a time attack: when a row has a TIME, a gauge counts that many seconds
// down while the screen is the top layer; when it runs out the first option without a time is
// taken and the run is marked as a wrong choice. The hint button (only for choices without a
// paid option) marks the best option, after showing a tip for kHINT_ACTIVE_TIME seconds.
//
// Template nodes: "Hint" (button, OnBtnHint), "Tip" (shown with the hint), "Gauge" (root of the
// time-attack gauge) with "Gauge/Fill" (filled sprite), "Slots" (where the slots go).
#include <functional>
#include <vector>

#include "content/Constants.h"
#include "frame/TxLayer.h"
#include "story/StoryData.h"

namespace ui {
class Node;
class Sprite;
}  // namespace ui

class UIDistractorSlot;

class UIDistractor : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_INGAME_DISTRACTOR;
  static constexpr int kSLOT_POOL_SIZE = 3;

  // --- settings
  float kHINT_ACTIVE_TIME = 10;
  float kSTART_Y = -300;
  float kSPACE = 100;
  float kTWEEN_ANI_DURATION = 0.5f;
  float kTWEEN_ANI_INTERVAL = 0.25f;
  float kSCREEN_WIDTH = 720;  // where the slots slide in from
  bool ApplySetting(const std::string& name, float value) override;

  // --- bound to the template
  ui::Node* m_RootOfHint = nullptr;
  ui::Node* m_RootOfTip = nullptr;
  ui::Node* m_RootOfGauge = nullptr;
  ui::Sprite* m_SpriteGauge = nullptr;
  ui::Node* m_RootOfSlots = nullptr;
  float m_fRestY = 0;  // the screen's own place; it rises with the talk box over a banner

  // --- state
  std::vector<UIDistractorSlot*> m_ListSlot;
  float m_fRemainActiveTimeOfHint = 0;
  float m_fRemainTimeAttackSec = 0;
  float m_fTime = 0;

  // Binds the factory class names of the choice screen and its slot.
  static void RegisterTemplateClasses();
  // Registers the screen (hidden) and creates the slot pool.
  static void Register();

  void Initialization() override;
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;

  // A story choice: every row of it, the head row included, in order.
  void UpdateUI(const std::vector<Tirvex::SELECT_DATA>& list);
  // Spin-off menu: add slots, then show them.
  void AddSpinOffSelectUI(int textCode, int callbackEnum, int consumeItemCode, int consumeCount);
  void UpdateSpinOffUI();
  void OnBtnHint();
  void Hide() override;

  // Whether the choice on screen runs a time attack.
  bool IsTimeAttack() const { return m_fTime > 0; }
  // Whether a slot's purchase or advertisement is under way (the countdown waits meanwhile).
  bool IsBusy() const;
  // What the spin-off slots send to the lobby (the lobby sets it when it opens the menu).
  void SetSpinOffHandler(std::function<void(int callbackEnum)> handler) {
    m_SpinOffHandler = std::move(handler);
  }
  void SendSpinOff(int callbackEnum);

 private:
  UIDistractorSlot* TakeSlot();
  void PlaceSlots();
  void ShowGauge(bool show);
  void TimeOver();
  void MarkHint();

  std::function<void(int)> m_SpinOffHandler;
};
