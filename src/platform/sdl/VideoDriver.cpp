/*
 * Turns the setting and the environment into either a driver list or an error, never both, and the
 * first explicit choice is passed on unchecked.
 */
#include "platform/sdl/VideoDriver.h"

namespace platform {

namespace {
// A variable that is exported but empty counts as unset.
bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}
}  // namespace

VideoDriverChoice ChooseVideoDriver(const std::string& setting,
                                    const std::function<const char*(const char*)>& getenv) {
  VideoDriverChoice choice;
  if (!setting.empty()) {
    choice.drivers = setting;
    return choice;
  }
  if (const char* sdl = getenv("SDL_VIDEODRIVER"); IsSet(sdl)) {
    choice.drivers = sdl;
    return choice;
  }
  if (IsSet(getenv("DISPLAY"))) choice.drivers = "x11";
  const char* wayland = getenv("WAYLAND_DISPLAY");
  if (IsSet(wayland)) {
    // With DISPLAY also set, the list becomes "x11,wayland", so X11 is tried first.
    if (wayland[0] == '/' || IsSet(getenv("XDG_RUNTIME_DIR"))) {
      if (!choice.drivers.empty()) choice.drivers += ",";
      choice.drivers += "wayland";
    } else if (choice.drivers.empty()) {
      // Reported only when X11 is not listed already.
      choice.error =
          "WAYLAND_DISPLAY is set but XDG_RUNTIME_DIR is not, so its socket cannot be found";
    }
  }
  if (choice.drivers.empty() && choice.error.empty())
    choice.error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return choice;
}

}  // namespace platform
