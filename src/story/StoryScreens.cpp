#include "story/StoryScreens.h"

namespace story {

void RegisterStoryScreens() {}

}  // namespace story
