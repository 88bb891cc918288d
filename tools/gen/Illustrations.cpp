// Story illustrations: the cast drawn large over a place, with the light of the moment (warm
// sun, moonlight, a tender glow, festive sparkles or a melancholy blue) and floating petals,
// bokeh or stars. The place is pushed back behind a veil so that the characters stand out.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Art.h"
#include "Characters.h"
#include "ContentParts.h"

namespace gen {

namespace {

using namespace shape;
using art::BoxAround;
using art::Random;

struct MoodLight {
  Rgba veil;     // laid over the place
  float veilAlpha;
  Rgba glow;     // a large light behind the cast
  Rgba tint;     // laid over everything from the top
  float tintAlpha;
  Rgba particle;
};

MoodLight LightOf(Mood m) {
  switch (m) {
    case Mood::Warm:
      return {Hex(0xFFF1DC), 0.28f, Hex(0xFFE0A8), Hex(0xFFC890), 0.10f, Hex(0xFFF4D8)};
    case Mood::Moonlit:
      return {Hex(0x2A2456), 0.30f, Hex(0xD8D0FF), Hex(0x6A78C8), 0.16f, Hex(0xE8E0FF)};
    case Mood::Tender:
      return {Hex(0xFFE4EC), 0.32f, Hex(0xFFD0DC), Hex(0xF7A8C0), 0.10f, Hex(0xFFE8F0)};
    case Mood::Festive:
      return {Hex(0xFFF0E0), 0.22f, Hex(0xFFE6B0), Hex(0xF5C25E), 0.08f, Hex(0xFFF0B8)};
    case Mood::Melancholy:
      return {Hex(0x5A6A9A), 0.30f, Hex(0xC8D4F0), Hex(0x4A5A8A), 0.22f, Hex(0xD8E4FF)};
  }
  return {};
}

void Veil(Canvas& c, Rgba color, float alpha) {
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) c.Blend(x, y, color, alpha);
}

void TopTint(Canvas& c, Rgba color, float alpha) {
  for (int y = 0; y < c.Height(); ++y) {
    float a = alpha * (1 - static_cast<float>(y) / c.Height());
    for (int x = 0; x < c.Width(); ++x) c.Blend(x, y, color, a);
  }
}

void Petal(Canvas& c, float x, float y, float s, float angle, Rgba color) {
  Shape petal = Rotate(Union(Ellipse(x, y, 7 * s, 4 * s), Ellipse(x + 3 * s, y, 5 * s, 3.4f * s)), x, y, angle);
  c.FillWithin(BoxAround(x, y, 12 * s, 12 * s), petal, paint::Solid(color));
}

void Particles(Canvas& c, Mood m, uint32_t seed) {
  Random rng(seed);
  const MoodLight l = LightOf(m);
  const int w = c.Width(), h = c.Height();
  for (int i = 0; i < 36; ++i) {
    float x = rng.Next() * w, y = rng.Next() * h, r = 10 + 26 * rng.Next();
    c.FillWithin(BoxAround(x, y, r + 2, r + 2), Circle(x, y, r),
                 paint::Solid(WithAlpha(l.particle, 0.08f + 0.12f * rng.Next())), 2);
  }
  if (m == Mood::Tender || m == Mood::Warm) {
    for (int i = 0; i < 40; ++i)
      Petal(c, rng.Next() * w, rng.Next() * h, 1 + rng.Next() * 1.4f, rng.Next() * 360,
            WithAlpha(Hex(0xF9B8C8), 0.7f + 0.3f * rng.Next()));
  }
  if (m == Mood::Festive || m == Mood::Moonlit) {
    for (int i = 0; i < 26; ++i) {
      float x = rng.Next() * w, y = rng.Next() * h * 0.7f, r = 6 + 12 * rng.Next();
      c.FillWithin(BoxAround(x, y, r + 2, r + 2), Glint(x, y, r, 0.2f), paint::Solid(WithAlpha(l.particle, 0.85f)));
    }
  }
  if (m == Mood::Melancholy) {
    for (int i = 0; i < 90; ++i) {
      float x = rng.Next() * w, y = rng.Next() * h;
      c.FillWithin(BoxAround(x, y + 14, 4, 18), Segment({x, y}, {x - 4, y + 28}, 0.9f),
                   paint::Solid(WithAlpha(Hex(0xD8E4FF), 0.35f)));
    }
  }
}

void Vignette(Canvas& c, float strength, Rgba color) {
  const float cx = c.Width() / 2.f, cy = c.Height() * 0.42f;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      float d = std::hypot((x - cx) / (c.Width() * 0.8f), (y - cy) / (c.Height() * 0.7f));
      float a = Smoothstep(0.6f, 1.2f, d) * strength;
      if (a > 0) c.Blend(x, y, color, a);
    }
}

}  // namespace

Canvas DrawIllustration(const IllustrationSpec& spec, int width, int height) {
  Canvas c = DrawBackground(spec.scene);
  const MoodLight l = LightOf(spec.mood);
  Veil(c, l.veil, l.veilAlpha);
  const float w = 720, h = 1280;
  c.FillWithin({0, 0, 720, 1280}, Ellipse(w / 2, h * 0.4f, w * 0.7f, h * 0.4f),
               paint::Glow(w / 2, h * 0.4f, w * 0.7f, h * 0.4f, WithAlpha(l.glow, 0.55f)));
  const Face first = static_cast<Face>(std::clamp(spec.face, 1, kFaceCount));
  const size_t n = spec.cast.size();
  if (n == 1 && spec.closeUp) {
    DrawCharacterInto(c, spec.cast[0], 1, first, {w / 2, 470}, 1.55f);
  } else if (n == 1) {
    DrawCharacterInto(c, spec.cast[0], 1, first, {w / 2, 380}, 1.05f);
  } else if (n == 2) {
    // Two characters turned towards each other, the second a little behind.
    DrawCharacterInto(c, spec.cast[1], 1, Face::Smile, {w * 0.68f, 460}, 1.05f, true);
    DrawCharacterInto(c, spec.cast[0], 1, first, {w * 0.32f, 500}, 1.15f);
  } else {
    // A group: the back row first, the first character in front in the middle.
    const float xs[] = {0.5f, 0.2f, 0.8f, 0.34f, 0.66f, 0.08f, 0.92f};
    const float ys[] = {560, 520, 520, 420, 420, 400, 400};
    const float ss[] = {0.82f, 0.74f, 0.74f, 0.64f, 0.64f, 0.6f, 0.6f};
    for (size_t i = std::min<size_t>(n, 7); i-- > 0;) {
      Face f = i == 0 ? first : (i % 2 ? Face::Smile : Face::Laugh);
      DrawCharacterInto(c, spec.cast[i], 1, f, {w * xs[i], ys[i]}, ss[i], xs[i] > 0.5f);
    }
  }
  TopTint(c, l.tint, l.tintAlpha);
  Particles(c, spec.mood, 7 + static_cast<uint32_t>(spec.cast.empty() ? 0 : spec.cast[0]));
  Vignette(c, 0.35f, spec.mood == Mood::Moonlit || spec.mood == Mood::Melancholy ? Hex(0x1A1436) : Hex(0x4A2B5E));
  if (width == 720 && height == 1280) return c;
  return art::Resized(c, width, height);
}

}  // namespace gen
