#pragma once
// Which of SDL's video drivers the window is opened with. Left to itself SDL tries every
// driver it was built with, Wayland among them even without a compositor; the choice here is
// explicit instead: the "video.driver" setting (OMBRELUNE_VIDEO_DRIVER), else SDL's own
// SDL_VIDEODRIVER, else the display servers the session names: X11 when DISPLAY is set, then
// Wayland when WAYLAND_DISPLAY is set and can be reached (XDG_RUNTIME_DIR set, or an absolute
// socket path). A session that names neither has no display, and says so.
#include <functional>
#include <string>

namespace platform {

struct VideoDriverChoice {
  std::string drivers;  // SDL's comma-separated list, tried in order; empty on error
  std::string error;    // why no display can be opened
};

// `getenv` reads the environment (a parameter so that it can be tested).
VideoDriverChoice ChooseVideoDriver(const std::string& setting,
                                    const std::function<const char*(const char*)>& getenv);

}  // namespace platform
