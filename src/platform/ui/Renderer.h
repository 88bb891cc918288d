#pragma once
// Drawing on an SDL renderer, shared by the window host and the offscreen (headless) host.
// Coordinates given to the draw calls are UI space; the renderer maps them to pixels with the
// scene's mapping. Pictures are decoded once and uploaded as textures on first draw.
//
// A ui::Renderer must be destroyed before the SDL renderer it draws on: it then frees the
// textures it uploaded, so pictures that outlive it (kept in caches) upload again on the
// next renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;

namespace ui {

using platform::Color;
using platform::Rect;
using platform::Vec2;

class Renderer;

// A decoded picture (RGBA), uploaded to the renderer lazily.
class Image {
 public:
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  // Decodes PNG (or any SDL_image format) bytes; null when they are not a picture.
  static std::shared_ptr<Image> Decode(const std::vector<uint8_t>& bytes);
  // Takes ownership of a surface (converted to RGBA32).
  static std::shared_ptr<Image> FromSurface(SDL_Surface* surface);
  SDL_Surface* Surface() const { return m_Surface; }

 private:
  friend class Renderer;
  Image() = default;
  SDL_Surface* m_Surface = nullptr;
  SDL_Texture* m_Texture = nullptr;
  SDL_Renderer* m_Owner = nullptr;
  int m_Width = 0, m_Height = 0;
  bool m_UploadFailed = false;  // reported once; not retried every frame
};

// Pixel source rectangle of a picture, origin top-left as pictures are stored.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Vertex {
  Vec2 position;  // UI space
  Vec2 uv;        // 0..1 over the picture
  Color color;
};

class Renderer {
 public:
  // Does not own `renderer`.
  explicit Renderer(SDL_Renderer* renderer);
  ~Renderer();

  // Mapping from UI space to output pixels (set every frame from the scene).
  void SetMapping(Vec2 uiSize, Vec2 pixelSize);
  Vec2 PixelSize() const { return m_PixelSize; }
  Vec2 UiSize() const { return m_UiSize; }
  // Output pixels per UI unit, per axis.
  Vec2 Scale() const { return {m_ScaleX, m_ScaleY}; }
  // A UI-space point in output pixels (origin top-left, y down) and back.
  Vec2 UiToPixel(Vec2 ui) const;
  Vec2 PixelToUi(Vec2 pixel) const;

  void Clear(Color color);
  void Present();
  // The picture `src` of `image` into the UI rectangle `dst`, tinted, rotated about its centre.
  void DrawImage(Image& image, PixelRect src, Rect dst, Color tint, float rotationDeg = 0,
                 const Rect* clip = nullptr, bool flipX = false, bool flipY = false);
  void FillRect(Rect dst, Color color, const Rect* clip = nullptr);
  // Textured (or, with a null image, plain) triangles; three vertices per triangle.
  void DrawTriangles(Image* image, const std::vector<Vertex>& vertices, const Rect* clip = nullptr);
  // Reads the current output into a PNG file.
  bool SavePng(const std::string& path);
  // Number of draw calls since the last Clear (for tests and benchmarks).
  int DrawCalls() const { return m_DrawCalls; }

  SDL_Renderer* Native() const { return m_Renderer; }

 private:
  SDL_Texture* TextureOf(Image& image);
  // Sets the SDL clip for `clip`; false when nothing can show through it.
  bool ApplyClip(const Rect* clip);

  SDL_Renderer* m_Renderer;
  Vec2 m_UiSize{720, 1280};
  Vec2 m_PixelSize{720, 1280};
  float m_ScaleX = 1, m_ScaleY = 1;
  int m_DrawCalls = 0;
  // The SDL clip currently set, to skip redundant state changes.
  bool m_ClipOn = false;
  int m_ClipRect[4] = {0, 0, 0, 0};
  std::vector<SDL_Vertex> m_VertexScratch;  // reused between calls
};

}  // namespace ui
