#pragma once
// One chapter's tab on the chapter screen: its pictures on and off (by chapter and type) and
// the type badge, which stands further right on the selected tab.
//
// Template nodes: "On", "Off", "Type" (sprites); the node itself is a button (OnBtnTab).
#include <functional>

#include "content/Constants.h"
#include "content/records/DLCTableData.h"
#include "frame/TxObject.h"

namespace ui {
class Sprite;
}

class UIDLCTab : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DLC_TAB;
  static constexpr float kTYPE_X_SELECTED = 42;
  static constexpr float kTYPE_X = 30;
  static constexpr float kTYPE_Y = 58;

  DLCTableData m_Data;
  std::function<void(UIDLCTab*)> m_TouchCallback;

  void Initialization() override;
  void UpdateUI(const DLCTableData& data);
  void SetSelected(bool selected);
  void OnBtnTab();

 private:
  bool m_bBound = false;
  ui::Sprite* m_SpriteOn = nullptr;
  ui::Sprite* m_SpriteOff = nullptr;
  ui::Sprite* m_SpriteType = nullptr;
};
