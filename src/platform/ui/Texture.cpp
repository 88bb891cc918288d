/*
 * Draws a picture, or the part of it chosen by uvRect, over the node's world rectangle. The
 * picture is either handed in directly or named by a path and looked up through the scene's assets
 * on demand; sizing and drawing both go through GetImage, which repeats the lookup when the assets
 * change.
 */
#include "platform/ui/Texture.h"

#include <cmath>

#include "platform/ui/Assets.h"
#include "platform/ui/Node.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace ui {

// Clearing the path makes GetImage return this picture without consulting the assets.
void Texture::SetImage(std::shared_ptr<Image> image) {
  m_Path.clear();
  m_Image = std::move(image);
  m_Assets = nullptr;
}

void Texture::SetPath(const std::string& path) {
  // A set m_Assets means this path was already looked up, so the cached result is kept.
  if (path == m_Path && m_Assets) return;
  m_Path = path;
  m_Image.reset();
  m_Assets = nullptr;
}

std::shared_ptr<Image> Texture::GetImage() const {
  if (m_Path.empty()) return m_Image;
  Scene* scene = GetNode() ? GetNode()->GetScene() : nullptr;
  if (!scene) return m_Image;
  Assets& assets = scene->GetAssets();
  // A failed lookup is cached too: a null picture stays until the generation or the Assets object
  // changes.
  if (m_Assets != &assets || m_Generation != assets.Generation()) {
    m_Assets = &assets;
    m_Generation = assets.Generation();
    m_Image = assets.GetImage(m_Path);
  }
  return m_Image;
}

void Texture::MakePixelPerfect() {
  GetNode()->size = ContentSize();
}

Vec2 Texture::ContentSize() const {
  auto image = GetImage();
  if (!image) return {};
  // The extents may be negative to mirror, hence abs: a uv width of -0.5 on a 200 pixel picture
  // gives 100.
  return {std::abs(uvRect.w) * image->Width(), std::abs(uvRect.h) * image->Height()};
}

void Texture::Configure(const platform::Json& j, LoadContext& ctx) {
  json_read::CheckKeys(j, {"image", "color", "depth", "uv"}, ctx);
  json_read::ColorValue(j, "color", color, ctx);
  json_read::Int(j, "depth", depth, ctx);
  if (auto it = j.find("uv"); it != j.end()) {
    bool ok = it->is_array() && it->size() == 4;
    // All four values are checked before assigning, so a bad array leaves uvRect as it was.
    for (size_t i = 0; ok && i < 4; ++i) ok = (*it)[i].is_number();
    if (ok)
      uvRect = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                (*it)[3].get<float>()};
    else
      ctx.Error("texture: 'uv' must be [x, y, w, h] in 0..1");
  }
  std::string path;
  if (json_read::String(j, "image", path, ctx)) {
    SetPath(path);
    Scene* scene = GetNode()->GetScene();
    // Looking the picture up now makes a missing one fail the template; outside a scene the check
    // is skipped.
    if (scene && !scene->GetAssets().GetImage(path))
      ctx.Error("texture: picture '" + path + "' not found or not a picture");
  }
}

void Texture::Draw(DrawContext& ctx) {
  auto image = GetImage();
  if (!image || image->Width() <= 0 || image->Height() <= 0) return;
  Node* node = GetNode();
  Rect r = node->WorldRect();
  bool flipX = r.w < 0, flipY = r.h < 0;
  // A negative size becomes a mirrored positive one covering the same area: x 100, w -40 turns
  // into x 60, w 40.
  if (flipX) {
    r.x += r.w;
    r.w = -r.w;
  }
  if (flipY) {
    r.y += r.h;
    r.h = -r.h;
  }
  Color tint = color;
  tint.a *= ctx.alpha;
  if (r.w <= 0 || r.h <= 0 || tint.a <= 0) return;
  // A negative uv extent mirrors the picture.
  Rect uv = uvRect;
  if (uv.w < 0) {
    uv.x += uv.w;
    uv.w = -uv.w;
    // Toggled, not set, so that a mirrored node and a mirrored uv cancel out.
    flipX = !flipX;
  }
  if (uv.h < 0) {
    uv.y += uv.h;
    uv.h = -uv.h;
    flipY = !flipY;
  }
  const float w = static_cast<float>(image->Width()), h = static_cast<float>(image->Height());
  // Edges are rounded, not widths, so adjoining uv parts meet without gap or overlap: halves of a
  // 101 pixel picture both round their shared edge to 51.
  int x0 = static_cast<int>(std::lround(uv.x * w));
  int x1 = static_cast<int>(std::lround((uv.x + uv.w) * w));
  // uv has its origin at the bottom; picture rows start at the top.
  int y0 = static_cast<int>(std::lround((1 - uv.y - uv.h) * h));
  // For a height of 100, uv y 0 and h 0.25 select rows 75 to 100, the bottom quarter.
  int y1 = static_cast<int>(std::lround((1 - uv.y) * h));
  ctx.renderer.DrawImage(*image, {x0, y0, x1 - x0, y1 - y0}, r, tint, node->rotation, ctx.clip,
                         flipX, flipY);
}

}  // namespace ui
