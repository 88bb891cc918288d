#pragma once
// A popup with a confirm and a cancel button. Each button is configured before the popup is
// shown: whether it shows, its label (a text code, from the bundle texts or the built-in local
// texts) and the action it runs. Pressing a button hides the popup and then runs its action.
//
// The buttons' template positions are their home positions when both show; SortButton moves a
// lone button to the middle between the two homes (see there). Template nodes bound by path:
// "Frame/Message" (title or message label), "Frame/Confirm" and "Frame/Cancel" (buttons, with
// "OnBtnConfirm" / "OnBtnCancel" click handlers) and their "Label" children.
#include <functional>
#include <string>

#include "frame/FrameTexts.h"
#include "frame/TxLayer.h"
#include "platform/Geometry.h"

namespace ui {
class Label;
class Node;
}  // namespace ui

class UIBasedPopup : public Tirvex::TxLayer {
 public:
  // --- bound to the template
  platform::Vec2 m_vPosOfConfirmBtn;
  platform::Vec2 m_vPosOfCancelBtn;
  ui::Node* m_RootOfButtonConfirm = nullptr;
  ui::Node* m_RootOfButtonCancel = nullptr;
  ui::Label* m_LabelTitle = nullptr;
  ui::Label* m_LabelConfirm = nullptr;
  ui::Label* m_LabelCancel = nullptr;
  // --- actions of the buttons
  std::function<void()> m_ActionOfConfirm;
  std::function<void()> m_ActionOfCancel;

  void Initialization() override;
  // Forgets both actions; the layer's own dispose action is left alone.
  void DisposeObject() override;

  virtual void UpdateConfirmBtn(bool active, std::function<void()> callback,
                                int textCode = Tirvex::FrameTexts::kTEXT_CONFIRM,
                                bool isBundle = false);
  virtual void UpdateCancelBtn(bool active, std::function<void()> callback,
                               int textCode = Tirvex::FrameTexts::kTEXT_CANCEL,
                               bool isBundle = false);
  virtual void OnBtnConfirm();
  virtual void OnBtnCancel();

  // Both buttons showing: each at its home. One showing: when the homes differ in x, it goes
  // to the mean of the two x values (0 when they are mirror images) at the confirm button's y;
  // when they differ only in y, to the mean y (0 when mirrored) at the confirm button's x.
  void SortButton();

 protected:
  // Binds the fields from nodes under the popup; a missing node is reported by its path.
  void BindPopupNodes(const char* titlePath, const char* confirmPath, const char* cancelPath);
  ui::Node* FindNode(const std::string& path);
  ui::Label* FindLabel(const std::string& path);
};
