#pragma once
// Pictures a line will show, decoded ahead of it on workers (the resource access's picture
// cache), so that no frame of the story waits for a decode: the background, the character's
// atlas, the emotion marks' atlas and the animation picture of a line.
#include "story/StoryData.h"

namespace story {

void PrefetchLinePictures(const Tirvex::EPISODE_DATA& line);

}  // namespace story
