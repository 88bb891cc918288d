#pragma once
// A whole picture drawn over its node's rectangle, with the node's alpha and rotation, tinted
// by `color`. The picture is set directly (SetImage) or by resource path (SetPath: looked up
// in the scene's Assets when first drawn; ".png" may be left out). `uvRect` selects the part
// of the picture to show, in 0..1 of its width and height with the origin at its lower-left
// corner, like UI space; the default shows all of it.
//
// Template key "texture": {"image": "Textures/Logo", "color": "#RRGGBB[AA]", "depth": int,
//   "uv": [x, y, w, h]}. A picture that cannot be found makes the template fail.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Json.h"
#include "platform/ui/Widget.h"

namespace ui {

class Assets;
class Image;
struct LoadContext;

class Texture : public Widget {
 public:
  Rect uvRect{0, 0, 1, 1};

  void SetImage(std::shared_ptr<Image> image);
  void SetPath(const std::string& path);
  const std::string& Path() const { return m_Path; }
  // The picture drawn, or null (none set, not found, or the node is not in a scene).
  std::shared_ptr<Image> GetImage() const;
  // Sizes the node to the shown part of the picture, one pixel per UI unit.
  void MakePixelPerfect();
  Vec2 ContentSize() const override;

  void Configure(const platform::Json& j, LoadContext& ctx);
  void Draw(DrawContext& ctx) override;

 private:
  std::string m_Path;
  mutable std::shared_ptr<Image> m_Image;
  // For a picture set by path: the lookup is valid for one Assets generation.
  mutable const Assets* m_Assets = nullptr;
  mutable uint64_t m_Generation = 0;
};

}  // namespace ui
