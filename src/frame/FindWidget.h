#pragma once
// Finding a template's widgets: the component of a part, reported as a bind failure when the
// part is there without it (a missing part is the caller's to report).
#include <string>

#include "frame/TxObject.h"
#include "platform/ui/Node.h"

namespace Tirvex {

template <typename T>
T* FindWidget(TxObject& owner, const char* path) {
  ui::Node* node = owner.FindPart(path);
  T* widget = node ? node->GetComponent<T>() : nullptr;
  if (node && !widget) owner.ReportBindFailure(std::string(path) + " (widget)");
  return widget;
}

}  // namespace Tirvex
