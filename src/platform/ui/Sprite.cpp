/*
 * Draws one picture from an atlas into its node's rectangle: whole, as a nine-piece grid with
 * fixed borders, or partly filled along an axis or around a clock face. The setters only store
 * names and mark the lookup stale; Resolve finds the atlas and sprite when a getter next asks and
 * keeps them until the assets change. Draw first turns negative sizes into mirroring, then picks
 * the path for the type. Destination rectangles have y pointing up while picture rows run down, so
 * v coordinates are reversed against y throughout.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Assets.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace ui {

namespace {

// Turns p counterclockwise (y up) about centre: with cosA 0 and sinA 1, an offset of (1, 0)
// becomes (0, 1). The caller passes the sine and cosine so that they are computed once for all
// corners.
Vec2 Rotate(Vec2 p, Vec2 centre, float cosA, float sinA) {
  Vec2 d = p - centre;
  return {centre.x + d.x * cosA - d.y * sinA, centre.y + d.x * sinA + d.y * cosA};
}

}  // namespace

void Sprite::SetAtlas(const std::string& atlasName) {
  if (atlasName == m_AtlasName) return;
  m_AtlasName = atlasName;
  // Marks the cached lookup as stale; Resolve repeats it at the next use. Setting the same name
  // again returns earlier and keeps the cache.
  m_Assets = nullptr;
}

void Sprite::SetSpriteName(const std::string& spriteName) {
  if (spriteName == m_SpriteName) return;
  m_SpriteName = spriteName;
  m_Assets = nullptr;
}

void Sprite::Set(const std::string& atlasName, const std::string& spriteName) {
  SetAtlas(atlasName);
  SetSpriteName(spriteName);
}

// The cache is keyed on the Assets object and its generation, so a change of either repeats the
// lookup. A failed lookup is cached as well: the null pointers stay until the generation moves on
// or a setter changes a name. Without a scene everything is cleared, and the lookup happens once
// the node has one.
void Sprite::Resolve() const {
  Scene* scene = GetNode() ? GetNode()->GetScene() : nullptr;
  if (!scene) {
    m_Assets = nullptr;
    m_Atlas = nullptr;
    m_Sprite = nullptr;
    return;
  }
  Assets& assets = scene->GetAssets();
  if (m_Assets == &assets && m_Generation == assets.Generation()) return;
  m_Assets = &assets;
  m_Generation = assets.Generation();
  // m_Sprite is set only together with m_Atlas, so a non-null sprite implies a non-null atlas;
  // Draw relies on this.
  m_Atlas = m_AtlasName.empty() ? nullptr : assets.GetAtlas(m_AtlasName);
  m_Sprite =
      m_Atlas && !m_SpriteName.empty() ? assets.GetSprite(m_AtlasName, m_SpriteName) : nullptr;
}

const Atlas* Sprite::GetAtlas() const {
  Resolve();
  return m_Atlas;
}

const AtlasSprite* Sprite::GetAtlasSprite() const {
  Resolve();
  return m_Sprite;
}

// Asks about any name in the current atlas, whatever sprite is selected.
bool Sprite::HasSprite(const std::string& spriteName) const {
  const Atlas* atlas = GetAtlas();
  return atlas && atlas->Find(spriteName);
}

// One atlas pixel becomes one local unit of the node's size. An unresolved sprite leaves the size
// as it was.
void Sprite::MakePixelPerfect() {
  if (const AtlasSprite* s = GetAtlasSprite())
    GetNode()->size = {static_cast<float>(s->rect.w), static_cast<float>(s->rect.h)};
}

Vec2 Sprite::ContentSize() const {
  const AtlasSprite* s = GetAtlasSprite();
  return s ? Vec2(static_cast<float>(s->rect.w), static_cast<float>(s->rect.h)) : Vec2();
}

void Sprite::Configure(const platform::Json& j, LoadContext& ctx) {
  json_read::CheckKeys(j,
                       {"atlas", "sprite", "type", "fill", "fillDirection", "invert", "color",
                        "depth", "flipX", "flipY", "pixelPerfect"},
                       ctx);
  std::string atlasName, spriteName, typeName, direction;
  json_read::String(j, "atlas", atlasName, ctx);
  json_read::String(j, "sprite", spriteName, ctx);
  if (json_read::String(j, "type", typeName, ctx)) {
    if (typeName == "simple")
      type = Type::Simple;
    else if (typeName == "sliced")
      type = Type::Sliced;
    else if (typeName == "filled")
      type = Type::Filled;
    else
      ctx.Error("sprite: 'type' must be \"simple\", \"sliced\" or \"filled\"");
  }
  // Written as a negated range so that NaN is reported too. The drawing code clamps the amount
  // again.
  if (json_read::Number(j, "fill", fillAmount, ctx) && !(fillAmount >= 0 && fillAmount <= 1))
    ctx.Error("sprite: 'fill' must lie between 0 and 1");
  if (json_read::String(j, "fillDirection", direction, ctx)) {
    if (direction == "horizontal")
      fillDirection = FillDirection::Horizontal;
    else if (direction == "vertical")
      fillDirection = FillDirection::Vertical;
    else if (direction == "radial")
      fillDirection = FillDirection::Radial360;
    else
      ctx.Error("sprite: 'fillDirection' must be \"horizontal\", \"vertical\" or \"radial\"");
  }
  json_read::Bool(j, "invert", invert, ctx);
  json_read::Bool(j, "flipX", flipX, ctx);
  json_read::Bool(j, "flipY", flipY, ctx);
  json_read::ColorValue(j, "color", color, ctx);
  json_read::Int(j, "depth", depth, ctx);
  bool pixelPerfect = false;
  json_read::Bool(j, "pixelPerfect", pixelPerfect, ctx);

  // Called unconditionally, so configuring again takes both names from this template and does not
  // keep earlier ones. It must come before MakePixelPerfect, which resolves by these names.
  Set(atlasName, spriteName);
  if (!spriteName.empty() && atlasName.empty()) ctx.Error("sprite: 'sprite' needs an 'atlas'");
  Scene* scene = GetNode()->GetScene();
  // Names can be checked only through a scene's assets; without a scene the check is skipped. The
  // atlas is requested here directly, not through GetAtlas, to obtain the text of the problem.
  if (scene && !atlasName.empty()) {
    std::string problem;
    const Atlas* atlas = scene->GetAssets().GetAtlas(atlasName, &problem);
    if (!atlas)
      ctx.Error("sprite: " + problem);
    else if (!spriteName.empty() && !atlas->Find(spriteName))
      ctx.Error("sprite: no sprite '" + spriteName + "' in atlas '" + atlasName + "' (" +
                atlas->DescriptorPath() + ")");
  }
  if (pixelPerfect) MakePixelPerfect();
}

void Sprite::Draw(DrawContext& ctx) {
  // This call also refreshes m_Atlas, so it has to come before m_Atlas is used below.
  const AtlasSprite* s = GetAtlasSprite();
  if (!s || !m_Atlas->GetImage()) return;
  Image& image = *m_Atlas->GetImage();
  Node* node = GetNode();
  Rect r = node->WorldRect();
  bool mirrorX = flipX, mirrorY = flipY;
  // A negative scale mirrors too.
  if (r.w < 0) {
    r.x += r.w;
    r.w = -r.w;
    mirrorX = !mirrorX;
  }
  if (r.h < 0) {
    r.y += r.h;
    r.h = -r.h;
    mirrorY = !mirrorY;
  }
  Color tint = color;
  tint.a *= ctx.alpha;
  if (r.w <= 0 || r.h <= 0 || tint.a <= 0) return;

  const float sx = static_cast<float>(s->rect.x), sy = static_cast<float>(s->rect.y);
  const float sw = static_cast<float>(s->rect.w), sh = static_cast<float>(s->rect.h);
  // With no border there is nothing to keep unstretched, so a single image does the job of the
  // grid.
  Type drawType = type == Type::Sliced && !s->HasBorder() ? Type::Simple : type;

  if (drawType == Type::Simple) {
    ctx.renderer.DrawImage(image, s->rect, r, tint, node->rotation, ctx.clip, mirrorX, mirrorY);
    return;
  }

  if (drawType == Type::Sliced) {
    // Borders follow the node's world scale but not its size, so resizing the node stretches only
    // the middle pieces.
    Vec2 ws = node->WorldScale();
    float left = s->borderLeft * std::abs(ws.x), right = s->borderRight * std::abs(ws.x);
    float bottom = s->borderBottom * std::abs(ws.y), top = s->borderTop * std::abs(ws.y);
    // Borders wider than the rectangle shrink in proportion: 30 and 10 in a width of 20 become 15
    // and 5. The middle column is then 0 wide and is dropped below.
    if (left + right > r.w) {
      float k = r.w / (left + right);
      left *= k;
      right *= k;
    }
    if (bottom + top > r.h) {
      float k = r.h / (bottom + top);
      bottom *= k;
      top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.w - right, r.x + r.w};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.h - top, r.y + r.h};
    // Source edges keep the full border widths even when the drawn borders were shrunk.
    const float us[4] = {sx, sx + s->borderLeft, sx + sw - s->borderRight, sx + sw};
    // Picture rows run downwards: the bottom border is at the end of the sprite's rows.
    const float vs[4] = {sy + sh, sy + sh - s->borderBottom, sy + s->borderTop, sy};
    Quad quads[9];
    int count = 0;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        Quad q{{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
               us[col],
               vs[row + 1],
               us[col + 1],
               vs[row]};
        // Skips pieces with no area, such as those of a missing border or of a middle that the
        // borders use up.
        if (q.dst.w > 0 && q.dst.h > 0 && q.u1 > q.u0 && q.v1 > q.v0) quads[count++] = q;
      }
    DrawQuads(ctx, image, quads, count, tint, mirrorX, mirrorY);
    return;
  }

  // Filled.
  float amount = std::clamp(fillAmount, 0.f, 1.f);
  if (amount <= 0) return;
  if (fillDirection == FillDirection::Radial360) {
    DrawRadial(ctx, image, *s, r, tint, mirrorX, mirrorY);
    return;
  }
  Quad q{r, sx, sy, sx + sw, sy + sh};
  if (fillDirection == FillDirection::Horizontal) {
    // Which part of the picture shows follows the mirroring; the growth side does not.
    bool fromRight = invert;
    q.dst.w = r.w * amount;
    if (fromRight) q.dst.x = r.x + r.w - q.dst.w;
    // Example: amount 0.25, no invert, mirrorX, a sprite 100 wide. The left quarter of the
    // rectangle is filled, with picture columns 75 to 100, which the swap below then shows
    // reversed, just as the left quarter of the full mirrored picture would look.
    bool pictureRight = fromRight != mirrorX;
    if (pictureRight)
      q.u0 = sx + sw * (1 - amount);
    else
      q.u1 = sx + sw * amount;
  } else {
    bool fromTop = invert;
    q.dst.h = r.h * amount;
    if (fromTop) q.dst.y = r.y + r.h - q.dst.h;
    bool pictureTop = fromTop != mirrorY;
    // The picture's top is at the small v. Without invert or mirroring, amount 0.25 of a sprite
    // 100 high takes rows 75 to 100, its bottom quarter.
    if (pictureTop)
      q.v1 = sy + sh * amount;
    else
      q.v0 = sy + sh * (1 - amount);
  }
  // The quad is already placed; mirror only its content.
  std::vector<Vertex>& v = m_Vertices;
  v.clear();
  float iw = 1.f / image.Width(), ih = 1.f / image.Height();
  float u0 = q.u0 * iw, u1 = q.u1 * iw, v0 = q.v0 * ih, v1 = q.v1 * ih;
  if (mirrorX) std::swap(u0, u1);
  if (mirrorY) std::swap(v0, v1);
  float a = node->rotation * std::numbers::pi_v<float> / 180.f;
  float c = std::cos(a), sn = std::sin(a);
  // The centre of the whole rectangle, not of the filled part; otherwise a rotated bar would shift
  // as its amount changes.
  Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  Vec2 bl = Rotate({q.dst.x, q.dst.y}, centre, c, sn);
  Vec2 br = Rotate({q.dst.x + q.dst.w, q.dst.y}, centre, c, sn);
  Vec2 tl = Rotate({q.dst.x, q.dst.y + q.dst.h}, centre, c, sn);
  Vec2 tr = Rotate({q.dst.x + q.dst.w, q.dst.y + q.dst.h}, centre, c, sn);
  v.push_back({bl, {u0, v1}, tint});
  v.push_back({br, {u1, v1}, tint});
  v.push_back({tr, {u1, v0}, tint});
  v.push_back({bl, {u0, v1}, tint});
  v.push_back({tr, {u1, v0}, tint});
  v.push_back({tl, {u0, v0}, tint});
  ctx.renderer.DrawTriangles(&image, v, ctx.clip);
}

// Draws pieces laid out for the unmirrored, unrotated sprite. Unrotated pieces go out as separate
// images; rotated ones must all turn about the sprite's common centre, so their corners are
// computed here and sent as one triangle list.
void Sprite::DrawQuads(DrawContext& ctx, Image& image, const Quad* quads, int count, Color tint,
                       bool mirrorX, bool mirrorY) {
  Node* node = GetNode();
  Rect r = node->WorldRect();
  // This rectangle may still have a negative size, but its centre is the same: 100 - 20 and 60 +
  // 20 both give 80.
  Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  if (node->rotation == 0) {
    for (int i = 0; i < count; ++i) {
      Rect d = quads[i].dst;
      // Mirroring the whole sprite mirrors every piece in place and their placement.
      if (mirrorX) d.x = 2 * centre.x - (d.x + d.w);
      if (mirrorY) d.y = 2 * centre.y - (d.y + d.h);
      // Rounds both edges and takes the width from their difference, so neighbouring pieces still
      // share an edge: 10.4 to 20.6 becomes 10 to 21, a width of 11.
      int x0 = static_cast<int>(std::lround(quads[i].u0));
      int y0 = static_cast<int>(std::lround(quads[i].v0));
      PixelRect src{x0, y0, static_cast<int>(std::lround(quads[i].u1)) - x0,
                    static_cast<int>(std::lround(quads[i].v1)) - y0};
      ctx.renderer.DrawImage(image, src, d, tint, 0, ctx.clip, mirrorX, mirrorY);
    }
    return;
  }
  float a = node->rotation * std::numbers::pi_v<float> / 180.f;
  float c = std::cos(a), s = std::sin(a);
  float iw = 1.f / image.Width(), ih = 1.f / image.Height();
  std::vector<Vertex>& v = m_Vertices;
  v.clear();
  for (int i = 0; i < count; ++i) {
    Rect d = quads[i].dst;
    float u0 = quads[i].u0 * iw, u1 = quads[i].u1 * iw;
    float v0 = quads[i].v0 * ih, v1 = quads[i].v1 * ih;
    if (mirrorX) {
      d.x = 2 * centre.x - (d.x + d.w);
      std::swap(u0, u1);
    }
    if (mirrorY) {
      d.y = 2 * centre.y - (d.y + d.h);
      std::swap(v0, v1);
    }
    Vec2 bl = Rotate({d.x, d.y}, centre, c, s), br = Rotate({d.x + d.w, d.y}, centre, c, s);
    Vec2 tl = Rotate({d.x, d.y + d.h}, centre, c, s);
    Vec2 tr = Rotate({d.x + d.w, d.y + d.h}, centre, c, s);
    v.push_back({bl, {u0, v1}, tint});
    v.push_back({br, {u1, v1}, tint});
    v.push_back({tr, {u1, v0}, tint});
    v.push_back({bl, {u0, v1}, tint});
    v.push_back({tr, {u1, v0}, tint});
    v.push_back({tl, {u0, v0}, tint});
  }
  ctx.renderer.DrawTriangles(&image, v, ctx.clip);
}

// Builds a fan of triangles around the centre, from straight up to the angle given by fillAmount,
// clockwise or with invert counterclockwise. Mirroring changes the picture only, not the direction
// of the sweep.
void Sprite::DrawRadial(DrawContext& ctx, Image& image, const AtlasSprite& s, Rect r, Color tint,
                        bool mirrorX, bool mirrorY) {
  Node* node = GetNode();
  float limit = std::clamp(fillAmount, 0.f, 1.f) * 360.f;
  // The clock hand turns in the rectangle's own proportions, so the corners sit at 45° steps.
  static constexpr float kCorners[] = {0, 45, 135, 225, 315, 360};
  // Point where the hand meets the edge of the unit square: 45 degrees gives (1, 1), 90 gives (1,
  // 0.5). The larger component is never below about 0.7, so the division cannot hit zero.
  auto boundary = [&](float degrees) {
    float a = degrees * std::numbers::pi_v<float> / 180.f;
    float dx = std::sin(a), dy = std::cos(a);
    if (invert) dx = -dx;
    float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
    return Vec2{0.5f + dx * t, 0.5f + dy * t};
  };
  float angle = node->rotation * std::numbers::pi_v<float> / 180.f;
  float c = std::cos(angle), sn = std::sin(angle);
  Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  float iw = 1.f / image.Width(), ih = 1.f / image.Height();
  // Maps a unit-square point to its rotated position and its texture coordinate.
  auto vertex = [&](Vec2 n) {
    Vec2 p = Rotate({r.x + n.x * r.w, r.y + n.y * r.h}, centre, c, sn);
    float nu = mirrorX ? 1 - n.x : n.x, nv = mirrorY ? n.y : 1 - n.y;
    return Vertex{p, {(s.rect.x + nu * s.rect.w) * iw, (s.rect.y + nv * s.rect.h) * ih}, tint};
  };
  std::vector<Vertex>& v = m_Vertices;
  v.clear();
  Vertex mid = vertex({0.5f, 0.5f});
  Vec2 previous = boundary(0);
  // Stopping at each corner keeps the outline on the rectangle's edges instead of cutting across
  // them. At amount 0.5 the limit is 180, so the steps end at 45, 135 and 180, giving three
  // triangles; a full sprite takes five.
  for (size_t i = 1; i < std::size(kCorners); ++i) {
    float to = std::min(kCorners[i], limit);
    Vec2 next = boundary(to);
    v.push_back(mid);
    v.push_back(vertex(previous));
    v.push_back(vertex(next));
    previous = next;
    if (kCorners[i] >= limit) break;
  }
  ctx.renderer.DrawTriangles(&image, v, ctx.clip);
}

}  // namespace ui
