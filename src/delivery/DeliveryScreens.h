#pragma once
// Binds the class names that templates use for the bundle picture initializers. Called once
// at start-up, before any template is opened.
void RegisterDeliveryScreens();
