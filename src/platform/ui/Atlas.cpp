/*
 * Builds an atlas from a JSON descriptor and the picture it names, then answers sprite lookups by
 * name. Load works in two stages: a problem with the descriptor, the picture or the sprite array
 * ends it with null, while a bad sprite entry is only noted and skipped. The picture has to be
 * ready before the sprites are read, because each rect is checked against its size. Problems are
 * collected as text for the caller, and nothing is logged here.
 */
#include "platform/ui/Atlas.h"

#include "platform/Json.h"
#include "platform/Resources.h"

namespace ui {

namespace {

// Accepts exactly `count` whole numbers from 0 to 1048576; a value such as 4.0 is refused. The
// upper limit keeps the sum of two values, at most 2097152, well inside an int, which the rect and
// border checks in Load depend on. On false, `out` may be partly filled.
bool ReadInts(const platform::Json& j, size_t count, int* out) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number_integer()) return false;
    int64_t v = j[i].get<int64_t>();
    if (v < 0 || v > 1 << 20) return false;
    out[i] = static_cast<int>(v);
  }
  return true;
}

}  // namespace

namespace {

// "Atlas/ui.json" with "ui.png" gives "Atlas/ui.png"; a descriptor path without a slash gives just
// "ui.png".
std::string PictureBeside(const std::string& descriptorPath, const std::string& textureName) {
  size_t slash = descriptorPath.rfind('/');
  return (slash == std::string::npos ? std::string() : descriptorPath.substr(0, slash + 1)) +
         textureName;
}

}  // namespace

// Finds the picture's path without decoding anything, using the same texture checks as Load, so
// both arrive at the same path for a valid descriptor.
std::optional<std::string> Atlas::PicturePath(const std::string& descriptorPath,
                                              const std::vector<uint8_t>& descriptor) {
  // The last argument turns parse exceptions off; bad JSON gives a discarded value, which the
  // is_object() test rejects.
  platform::Json j = platform::Json::parse(descriptor.begin(), descriptor.end(), nullptr, false);
  if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string()) return std::nullopt;
  std::string textureName = j["texture"].get<std::string>();
  if (textureName.empty() || !platform::Resources::IsSafeRelativePath(textureName))
    return std::nullopt;
  return PictureBeside(descriptorPath, textureName);
}

// Every null return adds its reason to `problems` just before, so the last entry explains the
// failure. With a non-null result, the entries added are about skipped sprites.
std::unique_ptr<Atlas> Atlas::Load(const std::string& name, const std::string& descriptorPath,
                                   const Reader& read, std::vector<std::string>& problems,
                                   const PictureSource& picture) {
  const std::string& file = descriptorPath;
  auto bytes = read(descriptorPath);
  if (!bytes) {
    problems.push_back(file + ": atlas '" + name + "' not found");
    return nullptr;
  }
  platform::Json j = platform::Json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    problems.push_back(file + ": atlas descriptor is not a valid JSON object");
    return nullptr;
  }
  auto texture = j.find("texture");
  if (texture == j.end() || !texture->is_string() || texture->get<std::string>().empty()) {
    problems.push_back(file + ": atlas descriptor needs a \"texture\" text");
    return nullptr;
  }
  std::string textureName = texture->get<std::string>();
  // The name is checked before the descriptor's folder is put in front, so the picture must lie in
  // that folder or below it.
  if (!platform::Resources::IsSafeRelativePath(textureName)) {
    problems.push_back(file + ": atlas picture \"" + textureName + "\" leaves the atlas folder");
    return nullptr;
  }
  std::string texturePath = PictureBeside(descriptorPath, textureName);
  std::shared_ptr<Image> image;
  // A given `picture` callback supplies the image already decoded, and `read` is then used for the
  // descriptor alone.
  if (picture) {
    image = picture(texturePath);
    if (!image) {
      problems.push_back(file + ": atlas picture " + texturePath + " not found or not a picture");
      return nullptr;
    }
  } else {
    auto pictureBytes = read(texturePath);
    if (!pictureBytes) {
      problems.push_back(file + ": atlas picture " + texturePath + " not found");
      return nullptr;
    }
    image = Image::Decode(*pictureBytes);
    if (!image) {
      problems.push_back(file + ": atlas picture " + texturePath + " is not a picture");
      return nullptr;
    }
  }

  auto atlas = std::make_unique<Atlas>();
  atlas->m_Name = name;
  atlas->m_DescriptorPath = descriptorPath;
  atlas->m_Image = image;
  auto sprites = j.find("sprites");
  if (sprites == j.end() || !sprites->is_array()) {
    problems.push_back(file + ": atlas descriptor needs a \"sprites\" array");
    return nullptr;
  }
  for (size_t i = 0; i < sprites->size(); ++i) {
    const platform::Json& s = (*sprites)[i];
    // Messages use the index until the name is known to be usable.
    std::string where = file + ": sprite #" + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
        s["name"].get<std::string>().empty()) {
      problems.push_back(where + " needs a \"name\"");
      continue;
    }
    AtlasSprite sprite;
    sprite.name = s["name"].get<std::string>();
    where = file + ": sprite '" + sprite.name + "'";
    int r[4];
    if (!s.contains("rect") || !ReadInts(s["rect"], 4, r)) {
      problems.push_back(where + ": \"rect\" must be [x, y, w, h] in pixels");
      continue;
    }
    sprite.rect = {r[0], r[1], r[2], r[3]};
    // A rect may touch the picture's edge: in a picture 128 wide, x 100 with width 28 ends at 128
    // and passes, while x 101 ends at 129 and is refused.
    if (r[2] == 0 || r[3] == 0 || r[0] + r[2] > image->Width() || r[1] + r[3] > image->Height()) {
      problems.push_back(where + ": rect lies outside the " + std::to_string(image->Width()) + "x" +
                         std::to_string(image->Height()) + " picture");
      continue;
    }
    if (s.contains("border")) {
      int b[4];
      // Left and right share the width, bottom and top the height. They may use it up completely:
      // 10 and 20 fit a rect 30 wide and leave no middle.
      if (!ReadInts(s["border"], 4, b) || b[0] + b[2] > r[2] || b[1] + b[3] > r[3]) {
        problems.push_back(where +
                           ": \"border\" must be [left, bottom, right, top] within the rect");
        continue;
      }
      sprite.borderLeft = b[0];
      sprite.borderBottom = b[1];
      sprite.borderRight = b[2];
      sprite.borderTop = b[3];
    }
    // Checked last, so an entry refused above does not take up its name and a later valid one can
    // still use it.
    if (atlas->m_Sprites.count(sprite.name)) {
      problems.push_back(where + ": repeated name, the first one is kept");
      continue;
    }
    // The key needs its own copy, since the sprite that holds the name is moved into the map in
    // the same call.
    std::string key = sprite.name;
    atlas->m_Sprites.emplace(std::move(key), std::move(sprite));
  }
  // An atlas whose sprite entries were all skipped, or whose array was empty, is still returned.
  return atlas;
}

// The pointer refers to the atlas's own map, so it must not outlive the atlas.
const AtlasSprite* Atlas::Find(std::string_view name) const {
  auto it = m_Sprites.find(name);
  return it == m_Sprites.end() ? nullptr : &it->second;
}

}  // namespace ui
