#pragma once
// Reports the player's presence to the backend while signed in; a restart disposes it so it
// starts fresh.
#include "frame/SingletonSceneObject.h"

class ActiveUserTracker : public Tirvex::SingletonSceneObject<ActiveUserTracker> {};
