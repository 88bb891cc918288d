#pragma once
// A sprite atlas: one picture holding many named sprites, described by a JSON file:
//
//   { "texture": "Common.png",
//     "sprites": [ { "name": "button", "rect": [x, y, w, h], "border": [left, bottom, right, top]
//     },
//                  ... ] }
//
// "texture" is a path relative to the descriptor's folder (it may not climb out of it). A
// sprite's "rect" is in pixels of the picture, origin at its top-left corner; the optional
// "border" (pixels, default none) marks the edges that a sliced sprite keeps unstretched.
// A sprite with a bad entry, a rectangle outside the picture or a repeated name is reported
// and left out; the rest of the atlas stays usable.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Renderer.h"

namespace ui {

struct AtlasSprite {
  std::string name;
  PixelRect rect;
  int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  bool HasBorder() const { return borderLeft || borderBottom || borderRight || borderTop; }
};

class Atlas {
 public:
  using Reader = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;
  // The decoded picture at a path, or null.
  using PictureSource = std::function<std::shared_ptr<Image>(const std::string& path)>;

  // Reads the descriptor at `descriptorPath` through `read`, and its picture through `picture`
  // when given (a cache of decoded pictures), else through `read`, decoding it. Every problem is
  // appended to `problems` (with the file); null when the atlas cannot be used at all.
  static std::unique_ptr<Atlas> Load(const std::string& name, const std::string& descriptorPath,
                                     const Reader& read, std::vector<std::string>& problems,
                                     const PictureSource& picture = {});
  // The path of the picture a descriptor names, or nothing when it names none it may use.
  static std::optional<std::string> PicturePath(const std::string& descriptorPath,
                                                const std::vector<uint8_t>& descriptor);

  const std::string& Name() const { return m_Name; }
  const std::string& DescriptorPath() const { return m_DescriptorPath; }
  const std::shared_ptr<Image>& GetImage() const { return m_Image; }
  // The sprite of that name, or null.
  const AtlasSprite* Find(std::string_view name) const;
  size_t SpriteCount() const { return m_Sprites.size(); }

 private:
  std::string m_Name;
  std::string m_DescriptorPath;
  std::shared_ptr<Image> m_Image;
  std::map<std::string, AtlasSprite, std::less<>> m_Sprites;
};

}  // namespace ui
