#pragma once
// The hallway quest's progress widget, shown in the lobby and in the hallway (pooled). It
// reads the quest from the record: no end time is Ready (the place's name, no gauge); an end
// time with whole seconds left of 0 or more is Progressing (the time left as "HH:MM:SS" and a
// gauge of the part of the quest gone by); past that it is Done (a full gauge and "finished").
// While Progressing it counts its seconds down by itself and redraws, but changes state only
// when asked to check again (CheckRemainTime). A shortening animates the gauge over a second.
// Touching it opens the hallway (unless that is open).
//
// Template nodes: "Status" (label), "GaugeBack" (sprite), "Gauge" (filled sprite), "Double"
// (the quest event's mark); the node itself is a button (OnTouchProgress).
#include <cstdint>
#include <string>

#include "content/Constants.h"
#include "frame/TxObject.h"

namespace ui {
class Label;
class Node;
class Sprite;
}  // namespace ui

class UIQuestProgress : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_QUEST_PROGRESS;
  enum class kSTATE { Ready = 0, Progressing = 1, Done = 2 };
  static constexpr float kGAUGE_EFFECT_NONE = -1;
  static constexpr float kGAUGE_EFFECT_DURATION = 1;
  static constexpr int kTEXT_DONE = 600187;  // bundle text

  // --- rules
  // The state of a quest ending at `endTime` (0 = none) at `now`, and its whole seconds left
  // (truncated toward zero).
  static kSTATE StateOf(int64_t endTime, int64_t now, int64_t& remaining);
  // "HH:MM:SS" of whole seconds (a negative time reads 0).
  static std::string RemainText(int64_t seconds);
  // The part of a quest of `leadSeconds` gone by with `remaining` left, within [0, 1]; a quest
  // without a duration is all gone by.
  static float GaugeOf(float remaining, int32_t leadSeconds);

  void Initialization() override;
  void Update(const platform::FrameTime& time) override;
  // Draws the widget one drawing level above a screen of that depth.
  void SetDepth(int depth);

  void CheckRemainTime();
  // Animates a shortening by the seconds of that value-table row.
  void ReductionEffect(int valueIndex);
  // The quest event's mark.
  void UpdateDoubleMark();
  void OnTouchProgress();

  kSTATE State() const { return m_State; }
  float RemainTime() const { return m_fRemainTime; }
  float GaugeFill() const;

 private:
  void Redraw();

  ui::Label* m_LabelStatus = nullptr;
  // The status line's height as the template places it (above the gauge); without the gauge
  // it stands in the middle.
  float m_fStatusY = 0;
  ui::Node* m_RootOfGaugeBack = nullptr;
  ui::Sprite* m_SpriteGauge = nullptr;
  ui::Node* m_RootOfDouble = nullptr;
  bool m_bBound = false;

  kSTATE m_State = kSTATE::Ready;
  float m_fRemainTime = 0;
  // Seconds counted towards the next one-second step.
  float m_fTime = 0;
  // The shortening animation: seconds into it (kGAUGE_EFFECT_NONE when none), and its ends.
  float m_fEffectTime = kGAUGE_EFFECT_NONE;
  float m_fEffectFrom = 0;
  float m_fEffectTo = 0;
};
