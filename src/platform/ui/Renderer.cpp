/*
 * Draws pictures, filled rectangles and triangles through an SDL renderer, in a UI space centred
 * on the screen with y up. While m_Recording is set, a draw is stored in m_Next as a command with
 * its bounds; otherwise it goes straight to the matching Now method, which clips and calls SDL. An
 * Image starts as pixels and gets a texture, owned by one renderer at a time, when a draw first
 * needs it. On SDL's software renderer, stretched or mirrored parts are drawn from prepared copies
 * in m_Copies, aged by the frame counter that Clear advances.
 */
#include "platform/ui/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "platform/Log.h"

namespace ui {

namespace {

// Pictures that currently hold a texture, so a renderer going away can take its textures back
// from pictures that live on in caches. Never destroyed: pictures in static caches may die
// after it otherwise.
std::unordered_set<Image*>& Uploaded() {
  static auto* set = new std::unordered_set<Image*>();
  return *set;
}

Uint8 To8(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Scaled copies are kept this many frames after their last draw (a few seconds at 60 fps), and
// within this many bytes: a handful of full-screen pictures at a large window size.
constexpr uint64_t kCopyKeepFrames = 240;
// 96 MiB is 100,663,296 bytes; a 1920x1080 copy takes 8,294,400 of them, so twelve fit.
constexpr size_t kCopyBudgetBytes = size_t{96} << 20;
// Direct draws of a part at one size before it gets a copy: a video shows each of its pictures
// for about two frames, and a copy made for the second would never be drawn.
constexpr int kDrawsBeforeCopy = 2;

// Whether every pixel of an RGBA32 surface is opaque.
bool AllOpaque(const SDL_Surface* surface) {
  const auto* rows = static_cast<const Uint8*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    // Rows are stepped by pitch, not by width, because SDL may pad them. In RGBA32 the alpha is
    // the fourth byte in memory on either byte order.
    const Uint8* p = rows + static_cast<size_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x)
      if (p[x * 4 + 3] != 255) return false;
  }
  return true;
}

// Whether every pixel of an RGBA32 surface equals the first one.
bool OneColour(const SDL_Surface* surface, Uint8 rgba[4]) {
  const auto* rows = static_cast<const Uint8*>(surface->pixels);
  Uint32 first;
  // Reads a pixel before any size check, so the surface must be at least 1x1. The caller's rgba is
  // written only when the answer is true.
  std::memcpy(&first, rows, 4);
  for (int y = 0; y < surface->h; ++y) {
    const Uint8* p = rows + static_cast<size_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x)
      if (std::memcmp(p + x * 4, &first, 4) != 0) return false;
  }
  std::memcpy(rgba, rows, 4);
  return true;
}

// The texture layout with alpha that SDL blits into `output` without reordering channels.
Uint32 TextureFormatFor(Uint32 output) {
  // The formats without alpha (RGB888, BGR888) map to the layout that has alpha in their unused
  // byte. 0 means no preference, and Upload then leaves the surface's format alone.
  switch (output) {
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_RGB888:
      return SDL_PIXELFORMAT_ARGB8888;
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_BGR888:
      return SDL_PIXELFORMAT_ABGR8888;
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_BGRA8888:
      return output;
    default:
      return 0;
  }
}

// Mirrors an RGBA32 surface in place.
void Mirror(SDL_Surface* surface, bool horizontal, bool vertical) {
  auto* pixels = static_cast<Uint8*>(surface->pixels);
  const int w = surface->w, h = surface->h, pitch = surface->pitch;
  if (horizontal)
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(y) * pitch);
      std::reverse(row, row + w);
    }
  if (vertical) {
    std::vector<Uint8> line(static_cast<size_t>(w) * 4);
    // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
      Uint8* a = pixels + static_cast<size_t>(top) * pitch;
      Uint8* b = pixels + static_cast<size_t>(bottom) * pitch;
      std::memcpy(line.data(), a, line.size());
      std::memcpy(a, b, line.size());
      std::memcpy(b, line.data(), line.size());
    }
  }
}

}  // namespace

// --- Image

Image::Image() {
  // Pictures are also made on worker threads (video frames).
  static std::atomic<uint64_t> next{1};
  // Only uniqueness matters, so relaxed order is enough. Scaled copies are keyed by this number
  // rather than by address, so a new picture at a reused address never gets an old picture's
  // copies.
  m_Serial = next.fetch_add(1, std::memory_order_relaxed);
}

// Leaving the uploaded set is essential: a renderer destroyed later walks that set and would
// otherwise touch a dead picture. If the renderer went first, it has already cleared m_Texture.
Image::~Image() {
  if (m_Texture) {
    SDL_DestroyTexture(m_Texture);
    Uploaded().erase(this);
  }
  if (m_Surface) SDL_FreeSurface(m_Surface);
}

std::shared_ptr<Image> Image::Decode(const std::vector<uint8_t>& bytes) {
  // SDL takes the size as an int, hence the upper limit.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // The 1 makes SDL_image close the stream, whether or not decoding works. A failed decode gives a
  // null surface, which FromSurface turns into a null picture.
  return FromSurface(IMG_Load_RW(rw, 1));
}

// Takes ownership of the surface on every path, including a failed conversion, so the caller must
// not use or free it afterwards. The pixel loops in this code rely on the RGBA32 format
// established here.
std::shared_ptr<Image> Image::FromSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!converted) return nullptr;
    surface = converted;
  }
  std::shared_ptr<Image> image(new Image());
  image->m_Surface = surface;
  image->m_Width = surface->w;
  image->m_Height = surface->h;
  return image;
}

// --- Renderer

Renderer::Renderer(SDL_Renderer* renderer, uint32_t outputFormat, bool keepsOutput)
    : m_Renderer(renderer), m_KeepsOutput(keepsOutput) {
  if (!m_Renderer) return;
  SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  // The software renderer reads picture pixels again whenever it prepares a scaled copy, so they
  // are kept there; with other renderers the pixels are freed once uploaded.
  m_Software = SDL_GetRendererInfo(m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (m_Software) m_TextureFormat = TextureFormatFor(outputFormat);
  m_FreePixels = !m_Software;
}

// Needs the SDL renderer still alive, since it reads textures back and destroys them. Pictures
// outlive it without a texture and can be uploaded again by another renderer.
Renderer::~Renderer() {
  DropScaledCopies(true);
  if (m_Canvas) SDL_DestroyTexture(m_Canvas);
  auto& uploaded = Uploaded();
  for (auto it = uploaded.begin(); it != uploaded.end();) {
    Image* image = *it;
    if (image->m_Owner == m_Renderer) {
      // The pixels may have been freed after the upload, and the texture is then their last
      // holder, so they are fetched before it is destroyed. If that fails, the picture has neither
      // and later draws skip it.
      if (!image->m_Surface) image->m_Surface = ReadBack(*image);
      SDL_DestroyTexture(image->m_Texture);
      image->m_Texture = nullptr;
      image->m_Owner = nullptr;
      it = uploaded.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::SetMapping(Vec2 uiSize, Vec2 pixelSize) {
  m_UiSize = uiSize;
  m_PixelSize = pixelSize;
  // An empty UI size falls back to a scale of 1 instead of dividing by zero.
  m_ScaleX = uiSize.x > 0 ? pixelSize.x / uiSize.x : 1.f;
  m_ScaleY = uiSize.y > 0 ? pixelSize.y / uiSize.y : 1.f;
}

Vec2 Renderer::UiToPixel(Vec2 ui) const {
  // UI space has its origin in the centre with y up, pixels start at the top left with y down.
  // With a 1280x720 UI on 1920x1080 pixels the scale is 1.5, so (0, 0) maps to (960, 540) and
  // (-640, 360) to (0, 0).
  return {(ui.x + m_UiSize.x * 0.5f) * m_ScaleX, (m_UiSize.y * 0.5f - ui.y) * m_ScaleY};
}

Vec2 Renderer::PixelToUi(Vec2 pixel) const {
  return {pixel.x / m_ScaleX - m_UiSize.x * 0.5f, m_UiSize.y * 0.5f - pixel.y / m_ScaleY};
}

void Renderer::Clear(Color color) {
  m_DrawCalls = 0;
  // This counter is the clock for lastUsed in the scaled copies, and it advances even without an
  // SDL renderer. Unused copies are looked for only when it is a multiple of 60, so one may stay a
  // little longer than kCopyKeepFrames.
  ++m_Frame;
  if (m_Frame % 60 == 0) DropScaledCopies(false);
  if (!m_Renderer) return;
  // Drawing over kept pixels: the next frame cannot build on them.
  if (m_KeepsOutput) m_ShownValid = false;
  ApplyClip(nullptr);
  SDL_SetRenderDrawColor(m_Renderer, To8(color.r), To8(color.g), To8(color.b), To8(color.a));
  SDL_RenderClear(m_Renderer);
}

void Renderer::Present() {
  if (m_Presenter)
    m_Presenter({OutputBox()});
  else if (m_Renderer)
    SDL_RenderPresent(m_Renderer);
}

namespace {

// Whether a UI rectangle can show at all: on the screen and inside the clip.
bool Visible(const Rect& r, Vec2 uiSize, const Rect* clip) {
  // A Rect's x and y are its lower left corner. The comparisons are strict, so a rectangle that
  // merely touches an edge does not count as visible: on a 1280 wide UI, x = -740 with w = 100
  // ends exactly at -640 and is skipped.
  Rect screen{-uiSize.x * 0.5f, -uiSize.y * 0.5f, uiSize.x, uiSize.y};
  auto overlaps = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  return overlaps(r, screen) && (!clip || overlaps(r, *clip));
}

}  // namespace

void Renderer::DrawImage(Image& image, PixelRect src, Rect dst, Color tint, float rotationDeg,
                         const Rect* clip, bool flipX, bool flipY) {
  if (!m_Recording) return DrawImageNow(image, src, dst, tint, rotationDeg, clip, flipX, flipY);
  if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Picture;
  c.image = &image;
  // Keeps the picture alive for as long as the command exists, if a shared_ptr owns it; otherwise
  // lock() gives null and the picture must outlive the command by other means.
  c.hold = image.weak_from_this().lock();
  c.serial = image.m_Serial;
  c.src = src;
  c.dst = dst;
  c.tint = tint;
  c.rotation = rotationDeg;
  c.flipX = flipX;
  c.flipY = flipY;
  c.clipped = clip != nullptr;
  if (clip) c.clip = *clip;
  Rect bounds = dst;
  if (rotationDeg != 0) {
    // The diagonal bounds the picture at any angle: a 30x40 picture gets a 50x50 square around its
    // centre.
    float d = std::sqrt(dst.w * dst.w + dst.h * dst.h);
    bounds = {dst.x + dst.w * 0.5f - d * 0.5f, dst.y + dst.h * 0.5f - d * 0.5f, d, d};
  }
  c.bounds = BoxOf(bounds, clip);
  m_Next.Add(std::move(c));
}

void Renderer::FillRect(Rect dst, Color color, const Rect* clip) {
  if (!m_Recording) return FillRectNow(dst, color, clip);
  if (dst.w <= 0 || dst.h <= 0 || color.a <= 0) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Fill;
  c.dst = dst;
  c.tint = color;
  c.clipped = clip != nullptr;
  if (clip) c.clip = *clip;
  c.bounds = BoxOf(dst, clip);
  m_Next.Add(std::move(c));
}

void Renderer::DrawTriangles(Image* image, const std::vector<Vertex>& vertices, const Rect* clip) {
  // Drops an incomplete last triangle: 8 vertices become 6. Both the recorded and the immediate
  // path use this count.
  size_t count = vertices.size() / 3 * 3;
  if (!m_Recording) return DrawTrianglesNow(image, vertices.data(), count, clip);
  if (count == 0 || count > static_cast<size_t>(INT_MAX)) return;
  DrawCommand c;
  c.kind = DrawCommand::Kind::Triangles;
  if (image) {
    c.image = image;
    c.hold = image->weak_from_this().lock();
    c.serial = image->m_Serial;
  }
  c.clipped = clip != nullptr;
  if (clip) c.clip = *clip;
  // Starting from the first vertex is possible because count is at least 3 here.
  float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
  for (size_t i = 1; i < count; ++i) {
    x0 = std::min(x0, vertices[i].position.x);
    x1 = std::max(x1, vertices[i].position.x);
    y0 = std::min(y0, vertices[i].position.y);
    y1 = std::max(y1, vertices[i].position.y);
  }
  c.bounds = BoxOf({x0, y0, x1 - x0, y1 - y0}, clip);
  m_Next.Add(std::move(c), vertices.data(), count);
}

void Renderer::DrawImageNow(Image& image, PixelRect src, Rect dst, Color tint, float rotationDeg,
                            const Rect* clip, bool flipX, bool flipY) {
  if (!m_Renderer || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
  // Keep the source inside the picture.
  int x0 = std::max(src.x, 0), y0 = std::max(src.y, 0);
  // Only the source is trimmed, and what is left of it still fills the whole of dst: x = -4 with w
  // = 20 draws columns 0 to 15 across the full width.
  int x1 = std::min(src.x + src.w, image.m_Width), y1 = std::min(src.y + src.h, image.m_Height);
  if (x1 <= x0 || y1 <= y0) return;
  Rect bounds = dst;
  if (rotationDeg != 0) {
    // The rotated picture stays within the circle through its corners.
    float d = std::sqrt(dst.w * dst.w + dst.h * dst.h);
    bounds = {dst.x + dst.w * 0.5f - d * 0.5f, dst.y + dst.h * 0.5f - d * 0.5f, d, d};
  }
  if (!Visible(bounds, m_UiSize, clip) || !ApplyClip(clip)) return;
  SDL_Rect s{x0, y0, x1 - x0, y1 - y0};
  // dst.y is the bottom edge in UI space, so the top edge that SDL wants is dst.y + dst.h.
  Vec2 topLeft = UiToPixel({dst.x, dst.y + dst.h});
  SDL_FRect d{topLeft.x, topLeft.y, dst.w * m_ScaleX, dst.h * m_ScaleY};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  const Uint8 alpha = To8(tint.a);
  if (m_Software && rotationDeg == 0 && image.m_Surface) {
    // The pixels the software renderer itself would fill: it truncates the rectangle.
    SDL_Rect target{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                    static_cast<int>(d.h)};
    // Less than a pixel after truncation, say 0.6 wide, leaves nothing to fill, yet the draw is
    // still counted.
    if (target.w <= 0 || target.h <= 0) {
      ++m_DrawCalls;
      return;
    }
    // An unflipped part drawn at its own size needs no copy and is blitted from the picture's
    // texture further down.
    if (flip || target.w != s.w || target.h != s.h) {
      // Neither position nor tint is in the key, so one copy serves a picture that moves or
      // changes colour. A null answer falls through to the direct stretch below.
      CopyKey key{image.m_Serial, s.x, s.y, s.w, s.h, target.w, target.h, flip};
      if (ScaledCopy* copy = ScaledCopyOf(image, key)) {
        const Uint8 r = To8(tint.r), g = To8(tint.g), b = To8(tint.b);
        // A tint-free blend of translucent pixels takes SDL's per-pixel alpha loop, which rounds
        // differently from a filled rectangle; every other blit of one colour computes as a fill.
        if (copy->uniform && copy->rgba[3] < 255 && (r & g & b & alpha) == 255 &&
            !UploadOneColour(*copy, key))
          return;
        // A one-colour copy that was given a texture above skips this fill and goes through the
        // blit, as it does on later draws.
        if (copy->uniform && !copy->texture) {
          // What the blit would make of each pixel: the colour modulated, then blended.
          auto mod = [](Uint8 c, Uint8 m) { return static_cast<Uint8>(c * m / 255); };
          // The product is truncated: an alpha of 200 under a tint alpha of 128 gives 25600 / 255,
          // or 100. An alpha of 0 would change no pixel, so nothing is drawn.
          Uint8 a = mod(copy->rgba[3], alpha);
          if (a == 0) return;
          SDL_SetRenderDrawBlendMode(m_Renderer,
                                     a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
          SDL_SetRenderDrawColor(m_Renderer, mod(copy->rgba[0], r), mod(copy->rgba[1], g),
                                 mod(copy->rgba[2], b), a);
          SDL_RenderFillRect(m_Renderer, &target);
          // FillRectNow never sets a blend mode and counts on the one chosen in the constructor,
          // so it has to be put back.
          SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
          ++m_DrawCalls;
          return;
        }
        // Colour and alpha modulation stay on a texture between draws, so they are set each time.
        // The copy is already cropped and mirrored, so it is drawn whole.
        SDL_SetTextureColorMod(copy->texture, r, g, b);
        SDL_SetTextureAlphaMod(copy->texture, alpha);
        SDL_SetTextureBlendMode(
            copy->texture, copy->opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(m_Renderer, copy->texture, nullptr, &target);
        ++m_DrawCalls;
        return;
      }
    }
  }
  SDL_Texture* texture = TextureOf(image);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, To8(tint.r), To8(tint.g), To8(tint.b));
  SDL_SetTextureAlphaMod(texture, alpha);
  // Blending an opaque picture drawn opaque changes nothing but the time it takes (SDL's software
  // drawing turns and mirrors through a copy with transparent corners, which needs the blend).
  bool plain = alpha == 255 && (!m_Software || (rotationDeg == 0 && !flip)) && Opaque(image);
  SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // UI angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
  SDL_RenderCopyExF(m_Renderer, texture, &s, &d, -rotationDeg, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  ++m_DrawCalls;
}

void Renderer::FillRectNow(Rect dst, Color color, const Rect* clip) {
  if (!m_Renderer || dst.w <= 0 || dst.h <= 0 || color.a <= 0) return;
  if (!Visible(dst, m_UiSize, clip) || !ApplyClip(clip)) return;
  SDL_SetRenderDrawColor(m_Renderer, To8(color.r), To8(color.g), To8(color.b), To8(color.a));
  Vec2 topLeft = UiToPixel({dst.x, dst.y + dst.h});
  SDL_FRect d{topLeft.x, topLeft.y, dst.w * m_ScaleX, dst.h * m_ScaleY};
  SDL_RenderFillRectF(m_Renderer, &d);
  ++m_DrawCalls;
}

void Renderer::DrawTrianglesNow(Image* image, const Vertex* vertices, size_t count,
                                const Rect* clip) {
  if (!m_Renderer || count == 0 || count > static_cast<size_t>(INT_MAX)) return;
  if (!ApplyClip(clip)) return;
  SDL_Texture* texture = nullptr;
  if (image) {
    texture = TextureOf(*image);
    if (!texture) return;
    // The tint travels in the vertex colours.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  // The scratch buffer is a member so that its storage is reused from call to call.
  m_VertexScratch.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    Vec2 p = UiToPixel(v.position);
    m_VertexScratch[i].position = {p.x, p.y};
    m_VertexScratch[i].color = {To8(v.color.r), To8(v.color.g), To8(v.color.b), To8(v.color.a)};
    // Texture coordinates pass through unchanged, as the fractions of the texture (0 to 1) that
    // SDL_RenderGeometry expects, while positions are converted to pixels.
    m_VertexScratch[i].tex_coord = {v.uv.x, v.uv.y};
  }
  SDL_RenderGeometry(m_Renderer, texture, m_VertexScratch.data(), static_cast<int>(count), nullptr,
                     0);
  ++m_DrawCalls;
}

// SDL considers the back buffer invalid after SDL_RenderPresent, so where Present ends in that
// call the picture has to be saved before it.
bool Renderer::SavePng(const std::string& path) {
  if (!m_Renderer) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(m_Renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  ApplyClip(nullptr);
  bool ok = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                 surface->pitch) == 0 &&
            IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) platform::LogError("screenshot " + path + ": " + SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

SDL_Texture* Renderer::TextureOf(Image& image) {
  if (image.m_Texture && image.m_Owner == m_Renderer) return image.m_Texture;
  // A texture works only with the renderer that made it, so one left by another renderer is
  // dropped and replaced from the pixels.
  if (image.m_Texture) {
    SDL_DestroyTexture(image.m_Texture);
    image.m_Texture = nullptr;
    Uploaded().erase(&image);
  }
  if (!image.m_Surface || image.m_UploadFailed) return nullptr;
  SDL_Texture* texture = Upload(image.m_Surface);
  if (!texture) {
    // Remembered on the picture, so that a failing upload is attempted and logged once and not on
    // every draw.
    image.m_UploadFailed = true;
    return nullptr;
  }
  image.m_Texture = texture;
  image.m_Owner = m_Renderer;
  Uploaded().insert(&image);
  // Opaque has to run before the pixels go: without them it would settle on "not opaque" for good,
  // and the picture would be blended needlessly.
  if (m_FreePixels) {
    Opaque(image);  // asked of the pixels while there are any
    SDL_FreeSurface(image.m_Surface);
    image.m_Surface = nullptr;
  }
  return texture;
}

// Draws the texture into a render target of the same size and reads that back, since SDL cannot
// read an ordinary texture directly. Returns a new surface that the caller owns, or null after
// logging. The texture's blend, tint and filter settings are not restored; ~Renderer destroys it
// right afterwards.
SDL_Surface* Renderer::ReadBack(const Image& image) {
  const int w = image.m_Width, h = image.m_Height;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* target =
      out ? SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h)
          : nullptr;
  bool ok = target && SDL_SetRenderTarget(m_Renderer, target) == 0;
  if (ok) {
    // Texel for texel, nothing blended or filtered.
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    // The clip was just removed behind ApplyClip's back, so its record of SDL's state has to
    // follow.
    m_ClipOn = false;
    SDL_SetTextureBlendMode(image.m_Texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(image.m_Texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(image.m_Texture, 255);
    SDL_SetTextureScaleMode(image.m_Texture, SDL_ScaleModeNearest);
    ok = SDL_RenderCopy(m_Renderer, image.m_Texture, nullptr, nullptr) == 0 &&
         SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels,
                              out->pitch) == 0;
    SDL_SetRenderTarget(m_Renderer, nullptr);
  }
  if (target) SDL_DestroyTexture(target);
  if (!ok) {
    platform::LogError("cannot read back a " + std::to_string(w) + "x" + std::to_string(h) +
                       " picture: " + SDL_GetError());
    if (out) SDL_FreeSurface(out);
    return nullptr;
  }
  return out;
}

// The surface stays the caller's. If converting to the preferred format fails, the original is
// uploaded as it is, which costs speed but not the picture.
SDL_Texture* Renderer::Upload(SDL_Surface* surface) {
  SDL_Surface* converted = nullptr;
  if (m_TextureFormat && surface->format->format != m_TextureFormat)
    converted = SDL_ConvertSurfaceFormat(surface, m_TextureFormat, 0);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(m_Renderer, converted ? converted : surface);
  if (converted) SDL_FreeSurface(converted);
  if (!texture) {
    platform::LogError("cannot upload a " + std::to_string(surface->w) + "x" +
                       std::to_string(surface->h) + " picture: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

bool Renderer::Opaque(Image& image) {
  // A negative value means not yet known, so the pixels are scanned at most once. Without pixels
  // the answer is no, which only costs a blend.
  if (image.m_Opaque < 0) image.m_Opaque = image.m_Surface && AllOpaque(image.m_Surface) ? 1 : 0;
  return image.m_Opaque == 1;
}

size_t Renderer::CopyKeyHash::operator()(const CopyKey& k) const {
  uint64_t h = k.image * 0x9E3779B97F4A7C15ull;
  for (int v : {k.x, k.y, k.w, k.h, k.outW, k.outH, k.flip})
    h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
  // Folds the high bits into the low ones, which help pick the bucket.
  return static_cast<size_t>(h ^ (h >> 29));
}

size_t Renderer::ScaledCopyCount() const {
  size_t n = 0;
  // Entries that merely count draws, or whose copy failed, are left out.
  for (auto& [key, copy] : m_Copies) n += copy.made;
  return n;
}

Renderer::ScaledCopy* Renderer::ScaledCopyOf(Image& image, const CopyKey& key) {
  // The first draw creates the entry, which at that point only counts. Outside a box, draws one
  // and two return null and the third makes the copy.
  ScaledCopy& copy = m_Copies[key];
  copy.lastUsed = m_Frame;
  if (copy.made) return &copy;
  // A box drawn again is drawn from copies: a clipped stretch would not match the pixels
  // around it.
  if (copy.failed || (!m_Box && copy.draws++ < kDrawsBeforeCopy)) return nullptr;

  // Set in advance so that each early return below leaves it standing: a copy that could not be
  // made is not tried again until its entry is dropped from the map.
  copy.failed = true;  // until it is made
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, key.outW, key.outH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  SDL_Rect src{key.x, key.y, key.w, key.h};
  bool ok = true;
  if (key.w != key.outW || key.h != key.outH) {
    // The same filter SDL applies when it stretches the picture at draw time.
    ok = SDL_SoftStretchLinear(image.m_Surface, &src, out, nullptr) == 0;
  } else {
    // Same size, so the copy exists only to be mirrored: the rows are taken over unfiltered,
    // starting at the part's own corner.
    const auto* from = static_cast<const Uint8*>(image.m_Surface->pixels);
    for (int y = 0; y < key.h; ++y)
      std::memcpy(static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch,
                  from + static_cast<size_t>(key.y + y) * image.m_Surface->pitch + key.x * 4,
                  static_cast<size_t>(key.w) * 4);
  }
  if (!ok) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  // One colour looks the same mirrored and can be drawn as a filled rectangle, so such a copy gets
  // no texture here and takes nothing from the budget.
  copy.uniform = OneColour(out, copy.rgba);
  if (!copy.uniform) {
    Mirror(out, key.flip & SDL_FLIP_HORIZONTAL, key.flip & SDL_FLIP_VERTICAL);
    copy.opaque = AllOpaque(out);
    copy.texture = Upload(out);
  }
  SDL_FreeSurface(out);
  if (!copy.uniform && !copy.texture) return nullptr;
  copy.made = true;
  copy.failed = false;
  if (copy.texture) Account(copy);
  return &copy;
}

// Gives a one-colour copy a real texture for the case where a fill would round differently. Does
// nothing if it has one already, and on failure the copy stays usable for fills.
bool Renderer::UploadOneColour(ScaledCopy& copy, const CopyKey& key) {
  if (copy.texture) return true;
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, key.outW, key.outH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return false;
  SDL_FillRect(out, nullptr,
               SDL_MapRGBA(out->format, copy.rgba[0], copy.rgba[1], copy.rgba[2], copy.rgba[3]));
  copy.texture = Upload(out);
  SDL_FreeSurface(out);
  if (!copy.texture) return false;
  Account(copy);
  return true;
}

// Call once per new texture, as the bytes are added each time. Evicting erases the whole entry,
// draw count included, so that part must earn its copy again.
void Renderer::Account(ScaledCopy& copy) {
  int w = 0, h = 0;
  SDL_QueryTexture(copy.texture, nullptr, nullptr, &w, &h);
  copy.bytes = static_cast<size_t>(w) * h * 4;
  m_CopyBytes += copy.bytes;
  // Over the budget, the copies drawn longest ago go first.
  while (m_CopyBytes > kCopyBudgetBytes) {
    auto oldest = m_Copies.end();
    for (auto i = m_Copies.begin(); i != m_Copies.end(); ++i)
      if (i->second.texture && &i->second != &copy &&
          (oldest == m_Copies.end() || i->second.lastUsed < oldest->second.lastUsed))
        oldest = i;
    // The copy just made is never a candidate, because the caller is about to draw it. It
    // therefore stays even if it exceeds the budget alone, as a 6000x5000 one would with
    // 120,000,000 bytes.
    if (oldest == m_Copies.end()) break;
    SDL_DestroyTexture(oldest->second.texture);
    m_CopyBytes -= oldest->second.bytes;
    m_Copies.erase(oldest);
  }
}

void Renderer::DropScaledCopies(bool all) {
  for (auto it = m_Copies.begin(); it != m_Copies.end();) {
    // Adding on the left avoids an unsigned underflow in early frames. A copy last drawn in frame
    // 100 is kept through frame 340 and may go from 341 on. Entries without a texture age too,
    // which gives failed ones another try.
    if (all || it->second.lastUsed + kCopyKeepFrames < m_Frame) {
      if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        m_CopyBytes -= it->second.bytes;
      }
      it = m_Copies.erase(it);
    } else {
      ++it;
    }
  }
}

// Sets SDL's clip to the given rectangle cut down to m_Box, if there is one. False means that no
// pixel can show and the caller must not draw: SDL's clip is then left as it was.
bool Renderer::ApplyClip(const Rect* clip) {
  if (!m_Renderer) return false;
  if (!clip && !m_Box) {
    if (m_ClipOn) SDL_RenderSetClipRect(m_Renderer, nullptr);
    m_ClipOn = false;
    return true;
  }
  int x0 = INT_MIN, y0 = INT_MIN, x1 = INT_MAX, y1 = INT_MAX;
  if (clip) {
    Vec2 a = UiToPixel({clip->x, clip->y + clip->h});
    Vec2 b = UiToPixel({clip->x + clip->w, clip->y});
    // The edges are rounded, not the width, so two clips that meet in UI space also meet in
    // pixels, without a gap or an overlap.
    x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
    x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
  }
  if (m_Box) {
    x0 = std::max(x0, m_Box->x0), y0 = std::max(y0, m_Box->y0);
    x1 = std::min(x1, m_Box->x1), y1 = std::min(y1, m_Box->y1);
  }
  if (x1 <= x0 || y1 <= y0) return false;
  int r[4] = {x0, y0, x1 - x0, y1 - y0};
  // m_ClipOn and m_ClipRect mirror what SDL was last told, which saves a call when consecutive
  // draws share a clip. Code that sets the clip directly must update them, or a needed change
  // would be skipped here.
  if (m_ClipOn && std::equal(r, r + 4, m_ClipRect)) return true;
  SDL_Rect rect{r[0], r[1], r[2], r[3]};
  SDL_RenderSetClipRect(m_Renderer, &rect);
  std::copy(r, r + 4, m_ClipRect);
  m_ClipOn = true;
  return true;
}

}  // namespace ui
