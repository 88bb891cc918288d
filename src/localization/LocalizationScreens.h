#pragma once
// Binds the class names that templates use for the language screen and the text and font
// behaviours ("UILanguage", "TextInitializer", "FontDependency", "PombleTextInitializer") to
// their classes. Called once at start-up, before any template is opened.
void RegisterLocalizationScreens();
