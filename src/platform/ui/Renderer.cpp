#include "platform/ui/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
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

}  // namespace

// --- Image

Image::~Image() {
  if (m_Texture) {
    SDL_DestroyTexture(m_Texture);
    Uploaded().erase(this);
  }
  if (m_Surface) SDL_FreeSurface(m_Surface);
}

std::shared_ptr<Image> Image::Decode(const std::vector<uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  return FromSurface(IMG_Load_RW(rw, 1));
}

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

Renderer::Renderer(SDL_Renderer* renderer) : m_Renderer(renderer) {
  if (m_Renderer) SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
  auto& uploaded = Uploaded();
  for (auto it = uploaded.begin(); it != uploaded.end();) {
    Image* image = *it;
    if (image->m_Owner == m_Renderer) {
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
  m_ScaleX = uiSize.x > 0 ? pixelSize.x / uiSize.x : 1.f;
  m_ScaleY = uiSize.y > 0 ? pixelSize.y / uiSize.y : 1.f;
}

Vec2 Renderer::UiToPixel(Vec2 ui) const {
  return {(ui.x + m_UiSize.x * 0.5f) * m_ScaleX, (m_UiSize.y * 0.5f - ui.y) * m_ScaleY};
}

Vec2 Renderer::PixelToUi(Vec2 pixel) const {
  return {pixel.x / m_ScaleX - m_UiSize.x * 0.5f, m_UiSize.y * 0.5f - pixel.y / m_ScaleY};
}

void Renderer::Clear(Color color) {
  m_DrawCalls = 0;
  if (!m_Renderer) return;
  ApplyClip(nullptr);
  SDL_SetRenderDrawColor(m_Renderer, To8(color.r), To8(color.g), To8(color.b), To8(color.a));
  SDL_RenderClear(m_Renderer);
}

void Renderer::Present() {
  if (m_Renderer) SDL_RenderPresent(m_Renderer);
}

namespace {

// Whether a UI rectangle can show at all: on the screen and inside the clip.
bool Visible(const Rect& r, Vec2 uiSize, const Rect* clip) {
  Rect screen{-uiSize.x * 0.5f, -uiSize.y * 0.5f, uiSize.x, uiSize.y};
  auto overlaps = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  return overlaps(r, screen) && (!clip || overlaps(r, *clip));
}

}  // namespace

void Renderer::DrawImage(Image& image, PixelRect src, Rect dst, Color tint, float rotationDeg,
                         const Rect* clip, bool flipX, bool flipY) {
  if (!m_Renderer || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
  // Keep the source inside the picture.
  int x0 = std::max(src.x, 0), y0 = std::max(src.y, 0);
  int x1 = std::min(src.x + src.w, image.m_Width), y1 = std::min(src.y + src.h, image.m_Height);
  if (x1 <= x0 || y1 <= y0) return;
  Rect bounds = dst;
  if (rotationDeg != 0) {
    // The rotated picture stays within the circle through its corners.
    float d = std::sqrt(dst.w * dst.w + dst.h * dst.h);
    bounds = {dst.x + dst.w * 0.5f - d * 0.5f, dst.y + dst.h * 0.5f - d * 0.5f, d, d};
  }
  if (!Visible(bounds, m_UiSize, clip) || !ApplyClip(clip)) return;
  SDL_Texture* texture = TextureOf(image);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, To8(tint.r), To8(tint.g), To8(tint.b));
  SDL_SetTextureAlphaMod(texture, To8(tint.a));
  SDL_Rect s{x0, y0, x1 - x0, y1 - y0};
  Vec2 topLeft = UiToPixel({dst.x, dst.y + dst.h});
  SDL_FRect d{topLeft.x, topLeft.y, dst.w * m_ScaleX, dst.h * m_ScaleY};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // UI angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
  SDL_RenderCopyExF(m_Renderer, texture, &s, &d, -rotationDeg, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  ++m_DrawCalls;
}

void Renderer::FillRect(Rect dst, Color color, const Rect* clip) {
  if (!m_Renderer || dst.w <= 0 || dst.h <= 0 || color.a <= 0) return;
  if (!Visible(dst, m_UiSize, clip) || !ApplyClip(clip)) return;
  SDL_SetRenderDrawColor(m_Renderer, To8(color.r), To8(color.g), To8(color.b), To8(color.a));
  Vec2 topLeft = UiToPixel({dst.x, dst.y + dst.h});
  SDL_FRect d{topLeft.x, topLeft.y, dst.w * m_ScaleX, dst.h * m_ScaleY};
  SDL_RenderFillRectF(m_Renderer, &d);
  ++m_DrawCalls;
}

void Renderer::DrawTriangles(Image* image, const std::vector<Vertex>& vertices, const Rect* clip) {
  size_t count = vertices.size() / 3 * 3;
  if (!m_Renderer || count == 0 || count > static_cast<size_t>(INT_MAX)) return;
  if (!ApplyClip(clip)) return;
  SDL_Texture* texture = nullptr;
  if (image) {
    texture = TextureOf(*image);
    if (!texture) return;
    // The tint travels in the vertex colours.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  m_VertexScratch.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    Vec2 p = UiToPixel(v.position);
    m_VertexScratch[i].position = {p.x, p.y};
    m_VertexScratch[i].color = {To8(v.color.r), To8(v.color.g), To8(v.color.b), To8(v.color.a)};
    m_VertexScratch[i].tex_coord = {v.uv.x, v.uv.y};
  }
  SDL_RenderGeometry(m_Renderer, texture, m_VertexScratch.data(), static_cast<int>(count), nullptr,
                     0);
  ++m_DrawCalls;
}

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
  if (image.m_Texture) {
    SDL_DestroyTexture(image.m_Texture);
    image.m_Texture = nullptr;
    Uploaded().erase(&image);
  }
  if (!image.m_Surface || image.m_UploadFailed) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(m_Renderer, image.m_Surface);
  if (!texture) {
    image.m_UploadFailed = true;
    platform::LogError("cannot upload a " + std::to_string(image.m_Width) + "x" +
                       std::to_string(image.m_Height) + " picture: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  image.m_Texture = texture;
  image.m_Owner = m_Renderer;
  Uploaded().insert(&image);
  return texture;
}

bool Renderer::ApplyClip(const Rect* clip) {
  if (!m_Renderer) return false;
  if (!clip) {
    if (m_ClipOn) SDL_RenderSetClipRect(m_Renderer, nullptr);
    m_ClipOn = false;
    return true;
  }
  Vec2 a = UiToPixel({clip->x, clip->y + clip->h});
  Vec2 b = UiToPixel({clip->x + clip->w, clip->y});
  int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
  int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
  if (x1 <= x0 || y1 <= y0) return false;
  int r[4] = {x0, y0, x1 - x0, y1 - y0};
  if (m_ClipOn && std::equal(r, r + 4, m_ClipRect)) return true;
  SDL_Rect rect{r[0], r[1], r[2], r[3]};
  SDL_RenderSetClipRect(m_Renderer, &rect);
  std::copy(r, r + 4, m_ClipRect);
  m_ClipOn = true;
  return true;
}

}  // namespace ui
