#include "platform/sdl/GlBoxPresenter.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

namespace platform {

namespace {

// GLX entry points, looked up through SDL (which loaded the GL library for its renderer) so that
// nothing links against X11 or GL here. Displays and drawables travel as opaque values.
using GetCurrentDisplay = void* (*)();
using GetCurrentDrawable = unsigned long (*)();
using QueryExtensionsString = const char* (*)(void* display, int screen);
using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);

template <typename F>
F Lookup(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

bool HasExtension(const char* list, std::string_view name) {
  for (std::string_view rest = list ? list : ""; !rest.empty();) {
    size_t end = rest.find(' ');
    if (rest.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

ui::Renderer::BoxPresenter GlBoxPresenter(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      std::strcmp(info.name, "opengl") != 0)
    return {};
  auto display = Lookup<GetCurrentDisplay>("glXGetCurrentDisplay");
  auto drawable = Lookup<GetCurrentDrawable>("glXGetCurrentDrawable");
  auto extensions = Lookup<QueryExtensionsString>("glXQueryExtensionsString");
  auto copy = Lookup<CopySubBuffer>("glXCopySubBufferMESA");
  // The renderer's context is current once it is made. Its window is on the display's first
  // screen (SDL opens its windows there unless told otherwise).
  if (!display || !drawable || !extensions || !copy || !display() || !drawable() ||
      !HasExtension(extensions(display(), 0), "GLX_MESA_copy_sub_buffer"))
    return {};
  return [=](const std::vector<ui::PixelBox>& boxes) {
    // SDL queues draw calls; they reach the GL first.
    SDL_RenderFlush(renderer);
    int w = 0, h = 0;
    void* dpy = display();
    unsigned long target = drawable();
    if (!dpy || !target || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
    // GL counts rows from the bottom.
    for (const ui::PixelBox& b : boxes)
      if (!b.Empty()) copy(dpy, target, b.x0, h - b.y1, b.x1 - b.x0, b.y1 - b.y0);
  };
}

}  // namespace platform
