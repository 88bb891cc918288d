// The renderer's frames: recorded, compared with the frame on screen, drawn where they differ.
#include <SDL.h>

#include <cmath>

#include "platform/Log.h"
#include "platform/ui/Renderer.h"

namespace ui {

namespace {

// Boxes drawn again per frame at most; more changes are merged into these.
constexpr size_t kMaxBoxes = 4;
// Past this share of the output a frame is drawn whole: clipping would only add work.
constexpr double kWholeShare = 0.6;

Uint8 To8(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

void Renderer::BeginFrame(Color clear) {
  m_DrawCalls = 0;
  ++m_Frame;
  if (m_Frame % 60 == 0) DropScaledCopies(false);
  m_Next.Clear();
  m_Clear = clear;
  m_Recording = true;
}

PixelBox Renderer::OutputBox() const {
  return {0, 0, static_cast<int>(std::lround(m_PixelSize.x)),
          static_cast<int>(std::lround(m_PixelSize.y))};
}

PixelBox Renderer::BoxOf(Rect r, const Rect* clip) const {
  Vec2 topLeft = UiToPixel({r.x, r.y + r.h});
  float w = r.w * m_ScaleX, h = r.h * m_ScaleY;
  // A pixel of margin: filtering and the truncation of a software draw stay inside it.
  PixelBox box{static_cast<int>(std::floor(topLeft.x)) - 1,
               static_cast<int>(std::floor(topLeft.y)) - 1,
               static_cast<int>(std::ceil(topLeft.x + w)) + 1,
               static_cast<int>(std::ceil(topLeft.y + h)) + 1};
  if (clip) {
    // As ApplyClip rounds it.
    Vec2 a = UiToPixel({clip->x, clip->y + clip->h});
    Vec2 b = UiToPixel({clip->x + clip->w, clip->y});
    box = box.Intersect({static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                         static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y))});
  }
  box = box.Intersect(OutputBox());
  return box.Empty() ? PixelBox{} : box;
}

bool Renderer::BindCanvas() {
  if (m_KeepsOutput) return true;
  int w = 0, h = 0;
  SDL_SetRenderTarget(m_Renderer, nullptr);
  if (SDL_GetRendererOutputSize(m_Renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (m_Canvas && (w != m_CanvasW || h != m_CanvasH)) {
    SDL_DestroyTexture(m_Canvas);
    m_Canvas = nullptr;
    m_ShownValid = false;
  }
  if (!m_Canvas && SDL_RenderTargetSupported(m_Renderer)) {
    m_Canvas =
        SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!m_Canvas) platform::LogWarning(std::string("no canvas texture: ") + SDL_GetError());
    m_CanvasW = w;
    m_CanvasH = h;
    m_ShownValid = false;
  }
  // Without a canvas the window's own buffer is drawn whole whenever something changed.
  if (!m_Canvas) return true;
  SDL_SetTextureBlendMode(m_Canvas, SDL_BLENDMODE_NONE);
  SDL_SetRenderTarget(m_Renderer, m_Canvas);
  // A new target comes with its own clip.
  SDL_RenderSetClipRect(m_Renderer, nullptr);
  m_ClipOn = false;
  return true;
}

void Renderer::SetPresenter(BoxPresenter present) {
  m_Presenter = std::move(present);
  m_KeepsOutput = m_KeepsOutput || m_Presenter != nullptr;
  if (m_Canvas) SDL_DestroyTexture(m_Canvas);
  m_Canvas = nullptr;
  m_ShownValid = false;
}

void Renderer::PresentFrame(const std::vector<PixelBox>& boxes) {
  if (m_Presenter) {
    m_Presenter(boxes);
    return;
  }
  if (m_Canvas) {
    SDL_SetRenderTarget(m_Renderer, nullptr);
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    m_ClipOn = false;
    SDL_RenderCopy(m_Renderer, m_Canvas, nullptr, nullptr);
  }
  SDL_RenderPresent(m_Renderer);
}

void Renderer::Replay(const DrawCommand& c) {
  const Rect* clip = c.clipped ? &c.clip : nullptr;
  switch (c.kind) {
    case DrawCommand::Kind::Picture:
      DrawImageNow(*c.image, c.src, c.dst, c.tint, c.rotation, clip, c.flipX, c.flipY);
      break;
    case DrawCommand::Kind::Fill:
      FillRectNow(c.dst, c.tint, clip);
      break;
    case DrawCommand::Kind::Triangles:
      DrawTrianglesNow(c.image, m_Next.VerticesOf(c), c.vertexCount, clip);
      break;
  }
}

bool Renderer::EndFrame() {
  if (!m_Recording) return false;
  m_Recording = false;
  m_RedrawnPixels = 0;
  if (!m_Renderer || !BindCanvas()) return false;

  const PixelBox output = OutputBox();
  bool whole = !m_ShownValid || !(m_Clear == m_ShownClear) || !(m_UiSize == m_ShownUiSize) ||
               !(m_PixelSize == m_ShownPixelSize);
  std::vector<PixelBox> boxes;
  if (!whole) {
    boxes = DrawList::Changes(m_Shown, m_Next, kMaxBoxes);
    long long area = 0;
    for (PixelBox& box : boxes) area += (box = box.Intersect(output)).Area();
    std::erase_if(boxes, [](const PixelBox& b) { return b.Empty(); });
    if (boxes.empty()) {
      // Nothing on screen changes: the frame on screen stays as it is.
      if (m_Canvas) SDL_SetRenderTarget(m_Renderer, nullptr);
      m_Shown.Swap(m_Next);
      m_Next.Clear();
      return false;
    }
    // Without kept pixels (no canvas) there is nothing to draw a part on.
    whole = (!m_KeepsOutput && !m_Canvas) ||
            static_cast<double>(area) > kWholeShare * static_cast<double>(output.Area());
  }

  const Uint8 r = To8(m_Clear.r), g = To8(m_Clear.g), b = To8(m_Clear.b), a = To8(m_Clear.a);
  if (whole) {
    ApplyClip(nullptr);
    SDL_SetRenderDrawColor(m_Renderer, r, g, b, a);
    SDL_RenderClear(m_Renderer);
    for (const DrawCommand& c : m_Next.Commands()) Replay(c);
    m_RedrawnPixels = output.Area();
    boxes.assign(1, output);
  } else {
    for (const PixelBox& box : boxes) {
      m_Box = &box;
      ApplyClip(nullptr);
      SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
      SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(m_Renderer, r, g, b, a);
      SDL_RenderFillRect(m_Renderer, &rect);
      SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
      for (const DrawCommand& c : m_Next.Commands())
        if (c.bounds.Overlaps(box)) Replay(c);
      m_RedrawnPixels += box.Area();
    }
    m_Box = nullptr;
    ApplyClip(nullptr);
  }
  PresentFrame(boxes);
  m_Shown.Swap(m_Next);
  m_Next.Clear();
  m_ShownValid = true;
  m_ShownClear = m_Clear;
  m_ShownUiSize = m_UiSize;
  m_ShownPixelSize = m_PixelSize;
  return true;
}

}  // namespace ui
