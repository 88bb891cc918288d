#pragma once
// Showing parts of a frame drawn with OpenGL. SDL presents a GL window by swapping its buffers,
// which copies every pixel of the window (on the CPU, with a software GL) even when a frame
// changed a line of text. Where the GL can copy a part of its back buffer to the window
// (GLX_MESA_copy_sub_buffer, which Mesa's drivers offer, the software ones among them) the
// buffers are never swapped instead: the back buffer keeps every frame drawn into it, a frame
// draws the boxes that changed and copies just those boxes to the window.
#include "platform/ui/Renderer.h"

struct SDL_Renderer;

namespace platform {

// A presenter for `renderer` (ui::Renderer::SetPresenter), or an empty one when it does not
// draw with a GL that can copy parts of its back buffer.
ui::Renderer::BoxPresenter GlBoxPresenter(SDL_Renderer* renderer);

}  // namespace platform
