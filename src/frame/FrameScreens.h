#pragma once
// Binds the class names used by the frame's templates ("UIPopup", "UIToast", ...) to their
// C++ classes. Called once at start-up, before any of those templates is opened.
namespace Tirvex {

void RegisterFrameScreens();

}  // namespace Tirvex
