#pragma once
// Drawing on an SDL renderer, shared by the window host and the offscreen (headless) host.
// Coordinates given to the draw calls are UI space; the renderer maps them to pixels with the
// scene's mapping. Pictures are decoded once and uploaded as textures on first draw.
//
// On a software renderer (the headless host, a window without a GPU) SDL would filter a
// stretched picture anew on every draw, which costs milliseconds for a full-screen one. There
// the renderer keeps a scaled (and mirrored) copy of a picture part for a destination size that
// holds for a few draws, and blits that copy; a size that changes every frame (a popup scaling
// in) or a picture shown for a frame or two (a video) is drawn directly, as before. Copies unused
// for a few seconds, or past a memory budget, are dropped. A copy of one colour (a stretched plain
// sprite: dimming layers, panels) is drawn as a filled rectangle. Opaque pictures drawn without
// transparency skip blending, and textures take the output's pixel layout when the host names it,
// so that SDL blits them with its fast same-format loops. What shows stays pixel for pixel what
// SDL would draw itself, except where a clip cuts a stretched picture: SDL then stretches a
// source rounded to whole pixels, the copy is cut exactly.
//
// The hosts draw frames between BeginFrame and EndFrame: the calls are recorded (DrawList) and
// compared with the frame on screen. When nothing differs nothing is drawn or presented; else
// only the boxes where they differ are cleared and drawn again from every call that touches
// them, clipped to the box, on pixels kept between frames (the output itself when it keeps them,
// as an offscreen surface does; else a canvas texture that each present copies to the window).
// Clipped drawing fills the same pixels as unclipped drawing (on a software renderer a stretched
// picture is then always drawn from its scaled copy, since SDL cuts a clipped stretch to whole
// source pixels). Draw calls outside a frame are drawn at once, as before (screenshots, tools).
// A host whose output can show parts of a frame gives the renderer a presenter: the output then
// keeps its pixels between frames (it is never swapped), and each frame shows only the boxes it
// drew again.
//
// On a renderer that draws from textures alone (a GPU's, not the software one, which stretches
// and tests pictures from their pixels) a picture's decoded pixels are freed once it is
// uploaded: the texture holds them, and a picture is then in memory once, not twice.
//
// A ui::Renderer must be destroyed before the SDL renderer it draws on: it then frees the
// textures it uploaded, so pictures that outlive it (kept in caches) upload again on the
// next renderer; a picture whose pixels were freed reads them back from its texture first.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Geometry.h"
#include "platform/ui/DrawList.h"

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
class Image : public std::enable_shared_from_this<Image> {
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
  // The decoded pixels; null while only the renderer's texture holds them.
  SDL_Surface* Surface() const { return m_Surface; }

 private:
  friend class Renderer;
  Image();
  // Never reused, so a cache keyed by it cannot take a new picture for one that is gone.
  uint64_t m_Serial;
  int m_Opaque = -1;  // whether every pixel is opaque; -1 until asked
  SDL_Surface* m_Surface = nullptr;
  SDL_Texture* m_Texture = nullptr;
  SDL_Renderer* m_Owner = nullptr;
  int m_Width = 0, m_Height = 0;
  bool m_UploadFailed = false;  // reported once; not retried every frame
};

class Renderer {
 public:
  // Does not own `renderer`. `outputFormat` (an SDL pixel format, 0 when unknown) is the layout
  // of the pixels the renderer draws into.
  // `keepsOutput`: the output holds its pixels between presents (an offscreen surface).
  explicit Renderer(SDL_Renderer* renderer, uint32_t outputFormat = 0, bool keepsOutput = false);
  ~Renderer();

  // --- frames drawn where they change
  // Starts recording a frame on a background of `clear`.
  void BeginFrame(Color clear);
  // Draws what changed since the frame on screen and presents it; false when nothing changed
  // (nothing was drawn or presented).
  bool EndFrame();
  // The next frame is drawn whole (the window was uncovered, its pixels are lost).
  void Invalidate() { m_ShownValid = false; }
  // Shows these boxes of the output (pixels, origin top left) as they are drawn now.
  using BoxPresenter = std::function<void(const std::vector<PixelBox>&)>;
  // From now on the output keeps its pixels and frames show what they drew with `present`.
  void SetPresenter(BoxPresenter present);
  // Output pixels the last EndFrame drew (0 when it presented nothing).
  long long RedrawnPixels() const { return m_RedrawnPixels; }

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
  // Uploads the picture now, ahead of its first draw.
  void Prepare(Image& image) { TextureOf(image); }
  // Whether uploaded pictures give up their decoded pixels (by default on every renderer but
  // the software one).
  void SetFreePixelsOnUpload(bool free) { m_FreePixels = free; }
  // Reads the current output into a PNG file.
  bool SavePng(const std::string& path);
  // Number of draw calls since the last Clear (for tests and benchmarks).
  int DrawCalls() const { return m_DrawCalls; }
  // Scaled or mirrored copies currently held, on a software renderer (for tests).
  size_t ScaledCopyCount() const;

  SDL_Renderer* Native() const { return m_Renderer; }

 private:
  // A picture part at one output size and mirroring.
  struct CopyKey {
    uint64_t image;
    int x, y, w, h;  // source pixels
    int outW, outH;  // output pixels
    int flip;
    bool operator==(const CopyKey&) const = default;
  };
  struct CopyKeyHash {
    size_t operator()(const CopyKey& k) const;
  };
  struct ScaledCopy {
    SDL_Texture* texture = nullptr;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
    int draws = 0;  // direct draws so far, while not made
    bool made = false;
    bool failed = false;
    bool opaque = false;
    // Every pixel is `rgba`: drawn as a fill, or from a texture for a tint-free blend.
    bool uniform = false;
    uint8_t rgba[4] = {0, 0, 0, 0};
  };

  // The draw calls as they draw at once.
  void DrawImageNow(Image& image, PixelRect src, Rect dst, Color tint, float rotationDeg,
                    const Rect* clip, bool flipX, bool flipY);
  void FillRectNow(Rect dst, Color color, const Rect* clip);
  void DrawTrianglesNow(Image* image, const Vertex* vertices, size_t count, const Rect* clip);
  void Replay(const DrawCommand& command);
  // The output pixels a UI rectangle covers, grown by a pixel, inside `clip` and the output.
  PixelBox BoxOf(Rect r, const Rect* clip) const;
  PixelBox OutputBox() const;
  // Where the recorded frame is drawn: the output, or the canvas (made when needed).
  bool BindCanvas();
  // Shows the frame: the boxes drawn (the presenter's), or the canvas (or output) whole.
  void PresentFrame(const std::vector<PixelBox>& boxes);

  SDL_Texture* TextureOf(Image& image);
  // The pixels of a picture's texture as an RGBA32 surface; null after logging.
  SDL_Surface* ReadBack(const Image& image);
  // A texture of an RGBA32 surface, in the output's layout when known; null after logging.
  SDL_Texture* Upload(SDL_Surface* surface);
  // The copy for `key` once that part and size have been drawn a few times, else null (draw
  // directly).
  ScaledCopy* ScaledCopyOf(Image& image, const CopyKey& key);
  // Gives a one-colour copy the texture it is then blitted from; false when that fails.
  bool UploadOneColour(ScaledCopy& copy, const CopyKey& key);
  // Counts a copy's texture against the budget, dropping the least recently drawn ones over it.
  void Account(ScaledCopy& copy);
  void DropScaledCopies(bool all);
  static bool Opaque(Image& image);
  // Sets the SDL clip for `clip`; false when nothing can show through it.
  bool ApplyClip(const Rect* clip);

  SDL_Renderer* m_Renderer;
  bool m_Software = false;
  bool m_FreePixels = false;
  uint32_t m_TextureFormat = 0;  // 0: as the picture is
  uint64_t m_Frame = 0;
  std::unordered_map<CopyKey, ScaledCopy, CopyKeyHash> m_Copies;
  size_t m_CopyBytes = 0;
  Vec2 m_UiSize{720, 1280};
  Vec2 m_PixelSize{720, 1280};
  float m_ScaleX = 1, m_ScaleY = 1;
  int m_DrawCalls = 0;
  // The SDL clip currently set, to skip redundant state changes.
  bool m_ClipOn = false;
  int m_ClipRect[4] = {0, 0, 0, 0};
  std::vector<SDL_Vertex> m_VertexScratch;  // reused between calls

  // Frames drawn where they change.
  bool m_KeepsOutput = false;
  BoxPresenter m_Presenter;
  bool m_Recording = false;
  bool m_ShownValid = false;  // m_Shown is what the kept pixels show
  DrawList m_Shown, m_Next;
  Color m_Clear, m_ShownClear;
  Vec2 m_ShownUiSize, m_ShownPixelSize;
  SDL_Texture* m_Canvas = nullptr;
  int m_CanvasW = 0, m_CanvasH = 0;
  const PixelBox* m_Box = nullptr;  // the box being drawn again, which clips every call
  long long m_RedrawnPixels = 0;
};

}  // namespace ui
