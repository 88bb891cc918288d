/*
 * Applies a label's settings, decides when its layout is stale, and draws the laid-out runs. The
 * setters mostly just raise dirty flags; the measuring calls, Update and Draw go through
 * EnsureLayout, which rebuilds the mutable layout state when an input differs from the one
 * recorded. Draw then has UpdateVisibility cut the runs at the reveal limit and paints effects,
 * glyph images and lines as quads around the node's centre. Configure feeds template values
 * through the same setters.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Assets.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/LabelParts.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace ui {

namespace {

// Text is rendered for the node's scale rounded to quarter octaves, so that a scale animation
// re-renders a handful of times instead of every frame; at rest (scale 1) it is exact.
float ScaleBucket(float k) {
  // The sign is dropped because a mirrored node needs the same glyph size. For 0.8, log2 is about
  // -0.32, times 4 is -1.29, rounded to -1, so the bucket is 2^-0.25, about 0.84.
  k = std::abs(k);
  if (k < 1e-4f) return 0;
  if (std::abs(k - 1) < 1e-3f) return 1;
  return std::exp2(std::round(std::log2(k) * 4) / 4);
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

// --- settings

void Label::SetText(std::string text) {
  if (text == m_Text) return;
  m_Text = std::move(text);
  m_ParsedDirty = true;
  Invalidate();
}

void Label::SetSupportMarkup(bool on) {
  if (on == m_SupportMarkup) return;
  m_SupportMarkup = on;
  m_ParsedDirty = true;
  Invalidate();
}

void Label::SetFontSize(float size) {
  // The negated comparison also turns away NaN, which a plain test for size <= 0 would let
  // through.
  if (size == m_FontSize || !(size > 0)) return;
  m_FontSize = size;
  Invalidate();
}

void Label::SetWidth(float width) {
  width = std::max(0.f, width);
  if (width == m_Width) return;
  m_Width = width;
  Invalidate();
}

void Label::SetAlignment(Align align) {
  if (align == m_Align) return;
  m_Align = align;
  Invalidate();
}

void Label::SetVerticalAlignment(VAlign align) {
  if (align == m_VAlign) return;
  m_VAlign = align;
  Invalidate();
}

void Label::SetLineSpacing(float spacing) {
  if (spacing == m_LineSpacing || !(spacing > 0)) return;
  m_LineSpacing = spacing;
  Invalidate();
}

void Label::SetOverflow(Overflow overflow) {
  if (overflow == m_Overflow) return;
  m_Overflow = overflow;
  Invalidate();
}

void Label::SetEffect(Effect effect, Color effectColor) {
  // No layout is invalidated: the effect is read at draw time and moves no run.
  m_Effect = effect;
  m_EffectColor = effectColor;
}

int Label::VisibleCharacterCount() const {
  if (m_ParsedDirty)
    return m_SupportMarkup ? CountVisibleCharacters(m_Text) : CountCodePoints(m_Text);
  return m_Characters;
}

// --- layout

float Label::ScenePixelsPerUnit() const {
  Node* node = GetNode();
  Scene* scene = node ? node->GetScene() : nullptr;
  if (!scene || scene->UiSize().y <= 0) return 0;
  // A node scaled to nothing (a popup about to scale in) still measures at its rest size.
  float bucket = ScaleBucket(node->WorldScale().y);
  // Output pixels per UI unit, taken from the heights. With 1440 pixels over 720 units and a node
  // scale of 0.8 this gives 2 × 0.84 = 1.68.
  return scene->PixelSize().y / scene->UiSize().y * (bucket > 0 ? bucket : 1.f);
}

Vec2 Label::ContentSize() const {
  EnsureLayout(ScenePixelsPerUnit());
  return m_Content;
}

int Label::LineCount() const {
  EnsureLayout(ScenePixelsPerUnit());
  return m_Lines;
}

std::vector<std::string> Label::PrintedLines() const {
  EnsureLayout(ScenePixelsPerUnit());
  std::vector<std::string> lines(static_cast<size_t>(m_Lines));
  for (const Run& r : m_Runs)
    lines[static_cast<size_t>(r.line)] +=
        std::string_view(m_Parsed[r.parsed].text).substr(r.begin, r.end - r.begin);
  return lines;
}

float Label::PrintedFontSize() const {
  EnsureLayout(ScenePixelsPerUnit());
  // Converts the whole-pixel size back to UI units. Rounding shows even without shrinking: size 30
  // at 1.01 pixels per unit is laid out at 30 pixels and reported as about 29.7.
  return m_LayoutPpu > 0 ? m_Px / m_LayoutPpu : m_FontSize;
}

void Label::Update(const platform::FrameTime&) {
  // Keeps the node's size right before anything reads it this frame.
  if (m_Overflow == Overflow::Resize) EnsureLayout(ScenePixelsPerUnit());
}

// A layout is kept for one pixel density, so callers must arrive at the same value for the same
// scale; alternating values would rebuild it on each call. Without a scene or a positive density
// the layout state stays untouched.
void Label::EnsureLayout(float ppu) const {
  Node* node = GetNode();
  Scene* scene = node ? node->GetScene() : nullptr;
  if (ppu <= 0 || !scene) return;
  Fonts& fonts = scene->GetAssets().GetFonts();
  // In Resize mode the node's size is a result of the layout. Comparing it as an input would see
  // the size written below and lay out again needlessly.
  bool sizeMatters = m_Overflow != Overflow::Resize;
  if (m_Dirty || m_Fonts != &fonts || m_FontsGeneration != fonts.Generation() ||
      m_LayoutPpu != ppu || (sizeMatters && !(m_LayoutNodeSize == node->size)))
    LayOut(fonts, ppu);
  // Written on every call that gets this far, not just after a new layout, so a size set from
  // outside is replaced. A set width wins over the measured one.
  if (m_Overflow == Overflow::Resize)
    node->size = {m_Width > 0 ? m_Width : m_Content.x, m_Content.y};
}

void Label::UpdateVisibility() const {
  // LayOut resets m_VisibleFor to -2, a value the limit never takes, so the cut is recomputed
  // after each layout as well as after a change of the limit.
  if (m_VisibleFor == m_MaxVisible) return;
  m_VisibleFor = m_MaxVisible;
  m_VisibleRuns = m_Runs.size();
  m_PartialWidth = -1;
  if (m_MaxVisible < 0) return;
  // Runs follow text order, so the first one past the limit ends the search. With a limit of 5, a
  // run of characters 0 to 3 shows whole, and a run of 6 starting at 4 shows one character: that
  // prefix is measured and m_VisibleRuns becomes 2.
  for (size_t i = 0; i < m_Runs.size(); ++i) {
    const Run& r = m_Runs[i];
    if (r.firstChar >= m_MaxVisible) {
      m_VisibleRuns = i;
      return;
    }
    if (r.firstChar + r.chars > m_MaxVisible) {
      std::string_view text(m_Parsed[r.parsed].text);
      size_t pos = r.begin;
      for (int c = r.firstChar; c < m_MaxVisible && pos < r.end; ++c) DecodeUtf8(text, pos);
      m_PartialWidth =
          m_Fonts->Measure(text.substr(r.begin, pos - r.begin), r.family, r.style, m_Px);
      m_VisibleRuns = i + 1;
      return;
    }
  }
}

// --- drawing

void Label::Draw(DrawContext& ctx) {
  Node* node = GetNode();
  Vec2 ws = node->WorldScale();
  float bucket = ScaleBucket(ws.y);
  Vec2 scale = ctx.renderer.Scale();
  if (bucket <= 0 || ws.x == 0 || scale.y <= 0) return;
  EnsureLayout(scale.y * bucket);
  if (m_Runs.empty()) return;
  UpdateVisibility();
  Color tint = color;
  tint.a *= ctx.alpha;
  if (tint.a <= 0) return;

  Renderer& renderer = ctx.renderer;
  // The glyphs were rendered for the bucket, so the quads make up the difference to the true
  // scale: at 0.8 the ratio is 0.8 / 0.84, about 0.95. The horizontal ratio also corrects for
  // unequal renderer scales, since the font size came from y alone.
  const float ratioY = std::abs(ws.y) / bucket;
  const float ratioX = std::abs(ws.x) / bucket * scale.x / scale.y;
  Vec2 centreUi = node->WorldPosition();
  Vec2 centre = renderer.UiToPixel(centreUi);
  // The corner is rounded to a whole pixel so that, at ratio 1 and without rotation, glyph images
  // land on the pixel grid.
  const float left = std::round(centre.x - m_BoxW * ratioX * 0.5f);
  const float top = std::round(centre.y - m_BoxH * ratioY * 0.5f);
  const float angle = node->rotation * std::numbers::pi_v<float> / 180.f;
  const float cosA = std::cos(angle), sinA = std::sin(angle);

  // A block-relative pixel rectangle, drawn as a picture part or (with no image) a fill.
  auto quad = [&](Image* image, int srcW, float x, float y, float w, float h, Color c) {
    float px = left + x * ratioX, py = top + y * ratioY, pw = w * ratioX, ph = h * ratioY;
    // Layout pixels count downwards and UI units upwards, so the lower left corner lies at py +
    // ph.
    Vec2 bl = renderer.PixelToUi({px, py + ph});
    Rect dst{bl.x, bl.y, pw / scale.x, ph / scale.y};
    if (node->rotation == 0) {
      if (image)
        renderer.DrawImage(*image, {0, 0, srcW, image->Height()}, dst, c, 0, ctx.clip);
      else
        renderer.FillRect(dst, c, ctx.clip);
      return;
    }
    auto turn = [&](Vec2 p) {
      Vec2 d = p - centreUi;
      return Vec2{centreUi.x + d.x * cosA - d.y * sinA, centreUi.y + d.x * sinA + d.y * cosA};
    };
    // Cuts a partly revealed image at its right: 30 of 120 pixels gives 0.25. Texture v is 0 at
    // the top, hence 1 on the two lower vertices.
    float u1 = image ? static_cast<float>(srcW) / image->Width() : 1.f;
    Vertex v0{turn({dst.x, dst.y}), {0, 1}, c}, v1{turn({dst.x + dst.w, dst.y}), {u1, 1}, c};
    Vertex v2{turn({dst.x + dst.w, dst.y + dst.h}), {u1, 0}, c};
    Vertex v3{turn({dst.x, dst.y + dst.h}), {0, 0}, c};
    m_Vertices.assign({v0, v1, v2, v0, v2, v3});
    renderer.DrawTriangles(image, m_Vertices, ctx.clip);
  };
  // At 30 pixels the lines are 2 thick, the underline sits 3 below the baseline and the strike 9
  // above it. The minimum of 1 keeps lines visible in small text.
  const int thickness = std::max(1, static_cast<int>(std::lround(m_Px / 16.f)));
  const int underlineDrop = std::max(1, static_cast<int>(std::lround(m_Px * 0.1f)));
  const int strikeRise = static_cast<int>(std::lround(m_Px * 0.3f));
  // One run's glyphs and lines, moved by (dx, dy) pixels, in `c` (or in the run's colour).
  auto drawRun = [&](size_t i, int dx, int dy, const Color* c) {
    const Run& r = m_Runs[i];
    const TextRun& style = m_Parsed[r.parsed];
    // A tag's colour replaces red, green and blue but keeps the tint's alpha, so coloured words
    // fade with the rest of the label. An effect colour overrides both.
    Color runColor = tint;
    if (c)
      runColor = *c;
    else if (style.color)
      runColor = {style.color->r, style.color->g, style.color->b, tint.a};
    bool partial = i + 1 == m_VisibleRuns && m_PartialWidth >= 0;
    if (r.image) {
      int w = partial ? std::min(m_PartialWidth, r.image->Width()) : r.image->Width();
      quad(r.image.get(), w, static_cast<float>(r.x + dx), static_cast<float>(r.top + dy),
           static_cast<float>(w), static_cast<float>(r.image->Height()), runColor);
    }
    int w = partial ? m_PartialWidth : r.width;
    if (style.underline)
      quad(nullptr, 0, static_cast<float>(r.x + dx),
           static_cast<float>(r.baseline + underlineDrop + dy), static_cast<float>(w),
           static_cast<float>(thickness), runColor);
    if (style.strike)
      quad(nullptr, 0, static_cast<float>(r.x + dx),
           static_cast<float>(r.baseline - strikeRise + dy), static_cast<float>(w),
           static_cast<float>(thickness), runColor);
  };

  // Effects go under every run first, so an outline never covers a neighbouring glyph.
  if (m_Effect != Effect::None) {
    Color ec = m_EffectColor;
    ec.a *= ctx.alpha;
    // A shadow at 36 pixels and an outline at 48 both move by 2. The shadow falls right and down
    // because layout y grows downwards.
    int d = std::max(
        1, static_cast<int>(std::lround(m_Px / (m_Effect == Effect::Shadow ? 18.f : 24.f))));
    static constexpr int kOutline[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                           {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    static constexpr int kShadow[1][2] = {{1, 1}};
    const int(*offsets)[2] = m_Effect == Effect::Shadow ? kShadow : kOutline;
    int count = m_Effect == Effect::Shadow ? 1 : 8;
    if (ec.a > 0)
      for (size_t i = 0; i < m_VisibleRuns; ++i)
        for (int k = 0; k < count; ++k) drawRun(i, offsets[k][0] * d, offsets[k][1] * d, &ec);
  }
  for (size_t i = 0; i < m_VisibleRuns; ++i) drawRun(i, 0, 0, nullptr);
}

// --- template

void Label::Configure(const platform::Json& j, LoadContext& ctx) {
  json_read::CheckKeys(j,
                       {"text", "size", "width", "align", "valign", "spacing", "color", "depth",
                        "overflow", "markup", "shadow", "outline", "textCode", "source"},
                       ctx);
  std::string s;
  float f = 0;
  bool on = false;
  // Each setter below runs only when its reader returns true, so otherwise the label keeps the
  // value it had.
  if (json_read::Bool(j, "markup", on, ctx)) SetSupportMarkup(on);
  if (json_read::String(j, "text", s, ctx)) SetText(s);
  if (json_read::Number(j, "size", f, ctx)) {
    if (f > 0)
      SetFontSize(f);
    else
      ctx.Error("label: 'size' must be above 0");
  }
  if (json_read::Number(j, "width", f, ctx)) {
    if (f >= 0)
      SetWidth(f);
    else
      ctx.Error("label: 'width' must not be negative");
  }
  if (json_read::Number(j, "spacing", f, ctx)) {
    if (f > 0)
      SetLineSpacing(f);
    else
      ctx.Error("label: 'spacing' must be above 0");
  }
  if (json_read::String(j, "align", s, ctx)) {
    if (s == "left")
      SetAlignment(Align::Left);
    else if (s == "center")
      SetAlignment(Align::Center);
    else if (s == "right")
      SetAlignment(Align::Right);
    else
      ctx.Error("label: 'align' must be \"left\", \"center\" or \"right\"");
  }
  if (json_read::String(j, "valign", s, ctx)) {
    if (s == "top")
      SetVerticalAlignment(VAlign::Top);
    else if (s == "center")
      SetVerticalAlignment(VAlign::Center);
    else if (s == "bottom")
      SetVerticalAlignment(VAlign::Bottom);
    else
      ctx.Error("label: 'valign' must be \"top\", \"center\" or \"bottom\"");
  }
  if (json_read::String(j, "overflow", s, ctx)) {
    if (s == "resize")
      SetOverflow(Overflow::Resize);
    else if (s == "shrink")
      SetOverflow(Overflow::Shrink);
    else if (s == "clamp")
      SetOverflow(Overflow::Clamp);
    else
      ctx.Error("label: 'overflow' must be \"resize\", \"shrink\" or \"clamp\"");
  }
  json_read::ColorValue(j, "color", color, ctx);
  json_read::Int(j, "depth", depth, ctx);
  Color effect;
  bool shadow = json_read::ColorValue(j, "shadow", effect, ctx);
  if (shadow) SetEffect(Effect::Shadow, effect);
  if (json_read::ColorValue(j, "outline", effect, ctx)) {
    // The error does not stop the loading: the outline is set last and wins.
    if (shadow) ctx.Error("label: 'shadow' and 'outline' cannot both be set");
    SetEffect(Effect::Outline, effect);
  }
  json_read::Int(j, "textCode", textCode, ctx);
  if (json_read::String(j, "source", s, ctx)) {
    if (s == "local" || s == "bundle" || s == "code")
      textSource = s;
    else
      ctx.Error("label: 'source' must be \"local\", \"bundle\" or \"code\"");
  }
}

}  // namespace ui
