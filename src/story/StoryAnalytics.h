#pragma once
// What the analytics events read of the player record, the story and the lobby: the common
// block of parameters and the counters (AppEventManager::Source). Start-up connects it.
#include "services/AppEventManager.h"

namespace story {

AppEventManager::Source AnalyticsSource();
// The common block now; empty while no player record is loaded.
AppEventManager::Params DefaultAnalyticsParams();

}  // namespace story
