#pragma once
// The place exchange popup: another place at random, for rubies (the price shows) or for a
// watched advertisement. The advertisement button counts the advertisement lock down (the
// lock is the one shortenings by advertisement set too) and does nothing while it runs.
//
// Template nodes: "Frame/Ruby" (OnBtnRuby) with "Price" (label), "Frame/Ad" (OnBtnAd) with
// "Label", "Frame/Close" and "Background" (OnBtnClose).
#include <cstdint>
#include <string>

#include "content/Constants.h"
#include "frame/TxLayer.h"

namespace ui {
class Label;
}

class UIHallwayChange : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_HALL_WAY_CHANGE;
  static constexpr int kTEXT_AD = 800034;             // bundle text
  static constexpr int kTEXT_AD_NOT_LOADED = 600188;  // bundle text
  static constexpr int kTEXT_NO_OTHER_PLACE = 800070;

  // --- rules
  // Whole seconds of the lock ending at adEndTime; 0 when there is none.
  static int64_t AdLockSeconds(int64_t adEndTime, int64_t now);
  // The caption while the lock is 0 or below, else "MM : SS".
  static std::string AdLockText(int64_t lockSeconds, const std::string& caption);

  static void Open();

  void Initialization() override;
  void OnEscapeEvent() override;
  void Update(const platform::FrameTime& time) override;
  void UpdateUI();
  void OnBtnAd();
  void OnBtnRuby();

  int64_t AdLock() const { return m_nAdLock; }

 private:
  void UpdateAdLabel();
  // After an exchange: the popup closes, the hallway and its reward list show the new place.
  static void Changed();
  // False (with a toast) when the table has no other place to go to.
  static bool HasOtherPlace();

  ui::Label* m_LabelPrice = nullptr;
  ui::Label* m_LabelAd = nullptr;
  int64_t m_nAdLock = 0;
  float m_fLockTime = 0;
};
