// Interface pieces of the "Common" atlas. Sliced sprites keep their corners inside the border
// and are uniform across the stretched middle, so they scale to any size without distortion.
#include <cmath>
#include <numbers>

#include "Generators.h"
#include "Palette.h"

namespace gen {

namespace {

using namespace shape;
namespace pal = palette;

// A body raised off what lies behind it: a soft ink shadow `drop` below, then its fill.
void Raised(Canvas& c, const Shape& body, float drop, float blur, float shadowAlpha,
            const Paint& fill) {
  c.Shadow(body, 0, drop, blur, WithAlpha(pal::Ink(), shadowAlpha));
  c.Fill(body, fill);
}

// A line along the inside of a shape's edge, `inset` in from it.
void Rim(Canvas& c, const Shape& shape, float inset, float halfWidth, Rgba color) {
  c.Fill(Outline(Grow(shape, -inset), halfWidth), color);
}

// Light from above: white from `topAlpha` at `top` to `bottomAlpha` at `bottom`.
Paint WhiteFade(float top, float topAlpha, float bottom, float bottomAlpha) {
  return paint::Vertical(top, WithAlpha(pal::White(), topAlpha), bottom,
                         WithAlpha(pal::White(), bottomAlpha));
}

Sprite Solid(const char* name, Rgba color) {
  Sprite s{name, Canvas(8, 8), {2, 2, 2, 2}};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) s.picture.Set(x, y, color);
  return s;
}

Sprite Frame() {
  Sprite s{"frame", Canvas(96, 96), {32, 32, 32, 32}};
  Canvas& c = s.picture;
  Shape outer = RoundRect(3, 2, 90, 89, 24);
  Raised(c, outer, 1.5f, 2.5f, 0.45f, paint::Vertical(2, pal::Plum(), 91, pal::PlumDeep()));
  // A lighter rim on the outer edge and a fine gold line inside it.
  Rim(c, outer, 0.9f, 0.6f, WithAlpha(pal::PlumLight(), 0.9f));
  Rim(c, outer, 5.5f, 0.6f, WithAlpha(pal::Gold(), 0.8f));
  Shape inner = RoundRect(15, 14, 66, 65, 13);
  c.Fill(Grow(inner, 1.2f), WithAlpha(pal::Ink(), 0.5f));
  c.Fill(inner, paint::Vertical(14, pal::Cream(), 79, pal::CreamShade()));
  c.InnerShadow(inner, 2.5f, 1.8f, WithAlpha(pal::Plum(), 0.22f));
  return s;
}

Sprite Panel() {
  Sprite s{"panel", Canvas(64, 64), {24, 24, 24, 24}};
  Canvas& c = s.picture;
  Shape body = RoundRect(1, 1, 62, 61, 16);
  Raised(c, body, 1, 1.2f, 0.18f, paint::Vertical(1, pal::Cream(), 62, pal::CreamShade()));
  Rim(c, body, 0.6f, 0.6f, WithAlpha(pal::CreamLine(), 0.9f));
  return s;
}

Sprite Button(const char* name, Rgba top, Rgba mid, Rgba bottom, Rgba deep) {
  Sprite s{name, Canvas(96, 88), {34, 40, 34, 32}};
  Canvas& c = s.picture;
  Shape body = RoundRect(4, 3, 88, 78, 28);
  Shape face = RoundRect(4, 3, 88, 74, 28);
  Raised(c, body, 2.5f, 3.f, 0.35f, paint::Vertical(40, deep, 81, Darken(deep, 0.15f)));
  c.Fill(face, paint::Linear({0, 3}, {0, 77}, {{0, top}, {0.55f, mid}, {1, bottom}}));
  // Gloss on the upper half and a bright hairline along the top edge.
  Shape gloss = Intersect(Grow(face, -4), RoundRect(4, 3, 88, 34, 24));
  c.Fill(gloss, WhiteFade(7, 0.30f, 37, 0));
  Shape hairline = Intersect(Outline(Grow(face, -1.2f), 0.6f), RoundRect(0, 0, 96, 30, 0));
  c.Fill(hairline, WhiteFade(3, 0.6f, 30, 0));
  c.Fill(Outline(face, 0.5f), WithAlpha(deep, 0.5f));
  return s;
}

Sprite RoundButton() {
  Sprite s{"button_round", Canvas(88, 88), {}};
  Canvas& c = s.picture;
  Shape body = Circle(44, 43, 40);
  Shape face = Circle(44, 41.5f, 38.5f);
  c.Shadow(body, 0, 2, 2.5f, WithAlpha(pal::Ink(), 0.4f));
  c.Fill(body, Darken(pal::PlumDeep(), 0.2f));
  c.Fill(face, paint::Vertical(3, pal::PlumLight(), 80, pal::PlumDeep()));
  c.Fill(Outline(Circle(44, 41.5f, 34.5f), 1.1f), WithAlpha(pal::Cream(), 0.85f));
  Shape gloss = Intersect(Circle(44, 41.5f, 32), Ellipse(44, 22, 30, 17));
  c.Fill(gloss, WhiteFade(8, 0.28f, 40, 0));
  return s;
}

Sprite BarBackground() {
  Sprite s{"bar_bg", Canvas(64, 24), {12, 12, 12, 12}};
  Canvas& c = s.picture;
  Shape body = RoundRect(0.5f, 0.5f, 63, 23, 11.5f);
  c.Fill(body,
         paint::Vertical(0, WithAlpha(pal::PlumDeep(), 0.92f), 24, WithAlpha(pal::Plum(), 0.92f)));
  c.InnerShadow(body, 2.f, 1.5f, WithAlpha(pal::Ink(), 0.55f));
  Shape lowerRim = Intersect(Outline(Grow(body, -0.5f), 0.5f), RoundRect(0, 14, 64, 10, 0));
  c.Fill(lowerRim, WithAlpha(pal::PlumLight(), 0.7f));
  return s;
}

Sprite BarFill() {
  Sprite s{"bar_fill", Canvas(64, 24), {12, 12, 12, 12}};
  Canvas& c = s.picture;
  Shape body = RoundRect(2.5f, 2.5f, 59, 19, 9.5f);
  c.Fill(body,
         paint::Linear({0, 2.5f}, {0, 21.5f},
                       {{0, pal::AccentTop()}, {0.6f, pal::Accent()}, {1, pal::AccentBottom()}}));
  Shape gloss = Intersect(Grow(body, -2), RoundRect(0, 0, 64, 11, 0));
  c.Fill(gloss, WhiteFade(4, 0.45f, 11, 0.05f));
  c.Fill(Outline(body, 0.5f), WithAlpha(pal::AccentDeep(), 0.6f));
  return s;
}

// A ring whose bright head is at the top and whose tail fades away behind it, for a spinner
// that turns clockwise.
Sprite Spinner() {
  Sprite s{"spinner", Canvas(96, 96), {}};
  Canvas& c = s.picture;
  const float cx = 48, cy = 48, r = 36, half = 6;
  c.Fill(Outline(Circle(cx, cy, r), half), WithAlpha(pal::Cream(), 0.14f));
  const float tau = 2 * std::numbers::pi_v<float>;
  const float headAngle = -std::numbers::pi_v<float> / 2;
  Paint tail = [=](float x, float y) {
    float behind = std::fmod(headAngle - std::atan2(y - cy, x - cx) + 2 * tau, tau) / tau;
    float t = Clamp01(behind / 0.82f);
    return WithAlpha(pal::Cream(), std::pow(1 - t, 1.6f));
  };
  // The tail's alpha jumps at the head's angle; the round cap covers that seam.
  c.Fill(Outline(Circle(cx, cy, r), half), tail);
  c.Fill(Circle(cx, cy - r, half), pal::Cream());
  return s;
}

Sprite Toast() {
  Sprite s{"toast", Canvas(72, 64), {30, 30, 30, 30}};
  Canvas& c = s.picture;
  Shape body = RoundRect(0.5f, 0.5f, 71, 63, 28);
  c.Fill(body,
         paint::Vertical(0, WithAlpha(Hex(0x2A1A37), 0.88f), 64, WithAlpha(Hex(0x1C1127), 0.88f)));
  Rim(c, body, 0.6f, 0.6f, WithAlpha(pal::PlumLight(), 0.45f));
  return s;
}

Sprite Slot() {
  Sprite s{"slot", Canvas(64, 64), {20, 20, 20, 20}};
  Canvas& c = s.picture;
  Shape body = RoundRect(2, 2, 60, 60, 14);
  Raised(c, body, 1, 1.2f, 0.2f, paint::Vertical(2, Hex(0xFBEFDD), 62, Hex(0xF2DFC4)));
  c.InnerShadow(Grow(body, -3), 2, 1.5f, WithAlpha(pal::GoldDeep(), 0.25f));
  c.Fill(Outline(Grow(body, -1.5f), 1.5f), paint::Vertical(2, Hex(0xD9B98C), 62, Hex(0xC49E70)));
  return s;
}

Sprite Tab(const char* name, bool on) {
  Sprite s{name, Canvas(96, 64), {24, 8, 24, 28}};
  Canvas& c = s.picture;
  const float top = on ? 2.f : 8.f;
  Shape body = RoundRect4(2, top, 92, 64 - top + 20, 18, 18, 0, 0);
  Shape clip = RoundRect(0, 0, 96, 64, 0);
  Shape tab = Intersect(body, clip);
  if (on) {
    c.Fill(tab, paint::Vertical(top, pal::Cream(), 64, pal::CreamShade()));
    c.Fill(Intersect(Outline(Grow(body, -0.6f), 0.6f), clip), WithAlpha(pal::CreamLine(), 0.9f));
    // The selected tab carries a strip of the accent along its top.
    Shape strip = Intersect(Grow(body, -1.2f), RoundRect(2, top, 92, 5, 0));
    c.Fill(strip, WithAlpha(pal::Accent(), 0.9f));
  } else {
    c.Fill(tab, paint::Vertical(top, pal::PlumLight(), 64, pal::Plum()));
    c.Fill(Intersect(Outline(Grow(body, -0.6f), 0.6f), clip), WithAlpha(pal::PlumDeep(), 0.8f));
  }
  return s;
}

}  // namespace

// The keyboard focus ring (and, fainter, the hover mark): a gold line with a soft glow around
// a clear middle, sliced to fit any button.
Sprite FocusRing() {
  Sprite s{"focus_ring", Canvas(64, 64), {24, 24, 24, 24}};
  Canvas& c = s.picture;
  Shape ring = RoundRect(6, 6, 52, 52, 16);
  c.Fill(Outline(ring, 4.5f), WithAlpha(pal::Gold(), 0.35f));
  c.Fill(Outline(ring, 2.2f), pal::Gold());
  c.Fill(Outline(Grow(ring, -2.6f), 0.7f), WithAlpha(pal::White(), 0.8f));
  return s;
}

void AddCommonUiSprites(std::vector<Sprite>& sprites) {
  sprites.push_back(Solid("white", pal::White()));
  sprites.push_back(Solid("dim", Rgba{0, 0, 0, 160 / 255.f}));
  sprites.push_back(Frame());
  sprites.push_back(Panel());
  sprites.push_back(Button("button_accent", pal::AccentTop(), pal::Accent(), pal::AccentBottom(),
                           pal::AccentDeep()));
  sprites.push_back(
      Button("button_grey", pal::GreyTop(), pal::Grey(), pal::GreyBottom(), pal::GreyDeep()));
  sprites.push_back(RoundButton());
  sprites.push_back(BarBackground());
  sprites.push_back(BarFill());
  sprites.push_back(Spinner());
  sprites.push_back(Toast());
  sprites.push_back(Slot());
  sprites.push_back(Tab("tab_on", true));
  sprites.push_back(Tab("tab_off", false));
  sprites.push_back(FocusRing());
}

std::vector<Sprite> CommonSprites() {
  std::vector<Sprite> sprites;
  AddCommonUiSprites(sprites);
  AddIconSprites(sprites);
  return sprites;
}

}  // namespace gen
