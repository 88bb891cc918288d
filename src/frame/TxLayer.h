#pragma once
// A screen: a TxObject with a depth (taken from the panel of its node), a part in back-key
// dispatch (EscapeEvent) and in the top-layer test (TopCheckable), and an action run once
// when it is disposed.
#include <functional>

#include "frame/TxObject.h"

namespace ui {
class Panel;
}

namespace Tirvex {

class TxLayer : public TxObject {
 public:
  std::function<void()> m_ActionOfDispose;
  int Depth = 0;
  bool EscapeEvent = false;
  bool TopCheckable = false;

  void Initialization() override;
  void DisposeObject() override;
  virtual void OnEscapeEvent() {}
  virtual void RefreshPanel() {}

  // Depth follows the panel of the layer's node, if it has one.
  void UpdateDepth();
  void SetDisposeCallback(std::function<void()> callback) {
    m_ActionOfDispose = std::move(callback);
  }
  ui::Panel* GetPanel();

 protected:
  ui::Panel* m_Panel = nullptr;
};

}  // namespace Tirvex
