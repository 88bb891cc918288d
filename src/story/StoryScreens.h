#pragma once
// The story player's screens, registered once when the title screen loads the in-game
// resources and reused by every story afterwards.
namespace story {

void RegisterStoryScreens();

}  // namespace story
