/*
 * Marks itself initialised first, then calls a copy of the completion listeners, so one may change
 * the list.
 */
#include "services/InitOnlineServices.h"

void InitOnlineServices::Initialization() {
  m_Initialized = true;
  auto listeners = OnInitCompleted;
  for (auto& listener : listeners)
    if (listener) listener();
}
