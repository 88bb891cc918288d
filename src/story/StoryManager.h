#pragma once
// The story player. A restart disposes it (and with it any story being played).
#include "frame/SingletonSceneObject.h"

class StoryManager : public Tirvex::SingletonSceneObject<StoryManager> {};
