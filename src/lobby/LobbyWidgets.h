#pragma once
// Finding a template's widgets for the collection screens (cards, the diary): the component of
// a part, reported as a bind failure when the part is there without it.
#include <string>

#include "frame/TxObject.h"
#include "platform/ui/Node.h"

namespace lobby {

template <typename T>
T* FindWidget(Tirvex::TxObject& owner, const char* path) {
  ui::Node* node = owner.FindPart(path);
  T* widget = node ? node->GetComponent<T>() : nullptr;
  if (node && !widget) owner.ReportBindFailure(std::string(path) + " (widget)");
  return widget;
}

}  // namespace lobby
