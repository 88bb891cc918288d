#pragma once
// A picture from a sprite atlas (see Atlas), drawn over its node's rectangle with the node's
// alpha and rotation, tinted by `color`.
//
// Types:
// - Simple: the sprite stretched over the rectangle.
// - Sliced: the sprite's border is kept at its pixel size times the node's world scale (shrunk
//   when the rectangle is smaller than both borders) and only the middle stretches; a sprite
//   without a border draws as Simple.
// - Filled: only `fillAmount` (0..1) of the sprite shows, growing from the left (Horizontal),
//   from the bottom (Vertical) or clockwise from twelve o'clock (Radial360); `invert` grows it
//   from the right, from the top, or counter-clockwise.
// flipX and flipY mirror the picture. MakePixelPerfect sizes the node to the sprite's pixels
// (one sprite pixel per UI unit).
//
// The atlas and the sprite are looked up by name in the scene's Assets when first drawn (again
// after a name changes or the assets are reloaded); a missing one draws nothing and is reported
// once.
//
// Template key "sprite": {"atlas": "Common", "sprite": "button", "type": "simple" | "sliced" |
//   "filled", "fill": 0..1, "fillDirection": "horizontal" | "vertical" | "radial",
//   "invert": bool, "color": "#RRGGBB[AA]", "depth": int, "flipX": bool, "flipY": bool,
//   "pixelPerfect": bool}. An atlas or sprite that cannot be found makes the template fail.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Widget.h"

namespace ui {

class Assets;
class Atlas;
struct AtlasSprite;
struct LoadContext;

class Sprite : public Widget {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillDirection { Horizontal, Vertical, Radial360 };

  // --- look
  Type type = Type::Simple;
  FillDirection fillDirection = FillDirection::Horizontal;
  float fillAmount = 1;
  bool invert = false;
  bool flipX = false;
  bool flipY = false;

  // --- picture
  const std::string& AtlasName() const { return m_AtlasName; }
  const std::string& SpriteName() const { return m_SpriteName; }
  void SetAtlas(const std::string& atlasName);
  void SetSpriteName(const std::string& spriteName);
  void Set(const std::string& atlasName, const std::string& spriteName);
  // The current atlas and sprite, or null when missing (or the node is not in a scene).
  const Atlas* GetAtlas() const;
  const AtlasSprite* GetAtlasSprite() const;
  // Whether the current atlas has a sprite of that name (no report when it has not).
  bool HasSprite(const std::string& spriteName) const;
  void MakePixelPerfect();
  Vec2 ContentSize() const override;

  void Configure(const platform::Json& j, LoadContext& ctx);
  void Draw(DrawContext& ctx) override;

 private:
  // A piece of the sprite: a UI rectangle and its source in picture pixels (top-left origin).
  struct Quad {
    Rect dst;
    float u0, v0, u1, v1;
  };
  void Resolve() const;
  void DrawQuads(DrawContext& ctx, Image& image, const Quad* quads, int count, Color tint,
                 bool mirrorX, bool mirrorY);
  void DrawRadial(DrawContext& ctx, Image& image, const AtlasSprite& s, Rect r, Color tint,
                  bool mirrorX, bool mirrorY);

  std::string m_AtlasName;
  std::string m_SpriteName;
  // Lookup cache, valid for one Assets generation.
  mutable const Assets* m_Assets = nullptr;
  mutable uint64_t m_Generation = 0;
  mutable const Atlas* m_Atlas = nullptr;
  mutable const AtlasSprite* m_Sprite = nullptr;
  std::vector<Vertex> m_Vertices;
};

}  // namespace ui
