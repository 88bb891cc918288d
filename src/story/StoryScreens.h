#pragma once
// The story player's screens, registered once when the title screen loads the in-game
// resources and reused by every story afterwards.
namespace story {

// Binds the class names of the story's templates (idempotent); RegisterStoryScreens does it
// first, and start-up may call it earlier.
void RegisterStoryTemplateClasses();
// Registers, hidden: background, character, illustration layer, talk box, screen effect,
// upper-body popup, the choice screen with its pool of three slots, and the critical
// situation screen. Screens already registered stay as they are.
void RegisterStoryScreens();
// Binds the class names of the currency bar and its change indicator; start-up calls it,
// before any screen opens.
void RegisterAssetBarClasses();

}  // namespace story
