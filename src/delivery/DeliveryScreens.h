#pragma once
// Binds the class names that templates use for the currency bar, its change indicator and the
// bundle picture initializers. Called once at start-up, before any template is opened.
void RegisterDeliveryScreens();
