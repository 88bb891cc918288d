#pragma once
// One reply option of the chat room (pooled): the text of its label line. Picking it hands
// the option to the chat engine, which applies its affection and follows its branch.
//
// Template nodes: "Button" (OnTouchSelect) with "Button/Text".
#include <string>

#include "content/Constants.h"
#include "content/records/DMData.h"
#include "frame/TxObject.h"

namespace ui {
class Label;
}

class UIDMSelectSlot : public Tirvex::TxObject {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_DM_SELECT_SLOT;

  void Initialization() override;
  void UpdateUI(const DMSelectData& data, const std::string& label);
  void OnTouchSelect();
  const DMSelectData& Data() const { return m_Data; }
  std::string Label() const;

 private:
  bool m_bBound = false;
  ui::Label* m_LabelText = nullptr;
  DMSelectData m_Data;
};
