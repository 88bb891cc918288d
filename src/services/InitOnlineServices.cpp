/*
 * Starts the online services and runs the completion listeners when they answer, or immediately
 * without a consent service.
 */
#include "services/InitOnlineServices.h"

#include "platform/Consent.h"

void InitOnlineServices::Initialization() {
  if (m_Initialized) return;
  auto done = [this](bool) {
    // However the start ended, the completion listeners run.
    m_Initialized = true;
    // Looping over a copy lets a listener add to OnInitCompleted without invalidating the
    // iteration.
    auto listeners = OnInitCompleted;
    for (auto& listener : listeners)
      if (listener) listener();
  };
  if (platform::Consent* services = platform::ConsentService())
    services->StartOnlineServices(done);
  else
    done(true);
}
