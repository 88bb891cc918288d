/*
 * Turns a UTF-8 string into pixels on a Canvas in two stages. First a font is opened or taken from
 * the cache, and the string is rendered into an alpha mask; this stage uses shared font state and
 * runs under one lock. Then the mask, by now a local copy, is blended onto the canvas as shadow,
 * outline and fill, in that order, so that each layer covers the one before. When no mask can be
 * made, nothing is drawn and the width is 0.
 */
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

namespace gen::text {

namespace {

// FreeType is not safe to share across threads: all text goes through one lock.
std::mutex& Lock() {
  static std::mutex m;
  return m;
}

const char* FileOf(const Font& f) {
  // CJK faces ignore the weight: Serif and SerifBold give the same bold file, as do Sans and
  // SansBold.
  if (f.cjk) {
    return f.style == Style::Serif || f.style == Style::SerifBold
               ? "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"
               : "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  }
  switch (f.style) {
    case Style::Serif:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    case Style::SerifBold:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    case Style::Sans:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Style::SansBold:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  }
  return "";
}

// Fonts stay open for the life of the program, one per file and size.
TTF_Font* Open(const Font& f, int px) {
  // These statics have no lock of their own, so the caller must hold Lock(). A failed TTF_Init is
  // tried again on the next call, while `warned` keeps the message to one.
  static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  static bool ready = false, warned = false;
  if (!ready) {
    if (TTF_Init() != 0) {
      if (!warned) std::fprintf(stderr, "ombrelune-gen: no text: %s\n", TTF_GetError());
      warned = true;
      return nullptr;
    }
    ready = true;
  }
  const std::string file = FileOf(f);
  auto key = std::make_pair(file, px);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), px);
  if (!font) {
    // A regular CJK face when the bold one is missing.
    if (f.cjk) font = TTF_OpenFont("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", px);
    if (!font && !warned) {
      std::fprintf(stderr, "ombrelune-gen: font %s: %s (text left out)\n", file.c_str(),
                   TTF_GetError());
      warned = true;
    }
  }
  // A null result is cached too, so a missing font is not looked for again. The fallback face is
  // stored under the name of the file first asked for.
  fonts[key] = font;
  return font;
}

// The text's coverage as an 8-bit mask, `w` x `h`, its baseline at `ascent`.
struct Mask {
  int w = 0, h = 0, ascent = 0;
  std::vector<uint8_t> a;
};

Mask Render(const std::string& utf8, const Font& f, int px) {
  Mask m;
  TTF_Font* font = Open(f, px);
  if (!font || utf8.empty()) return m;
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), white);
  if (!s) return m;
  // RGBA32 fixes the byte order in memory, so alpha is byte 3 of each pixel on any platform.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return m;
  m.w = rgba->w;
  m.h = rgba->h;
  m.ascent = TTF_FontAscent(font);
  m.a.resize(static_cast<size_t>(m.w) * m.h);
  for (int y = 0; y < m.h; ++y) {
    // Rows are stepped by pitch, which may be larger than 4 * w.
    const uint8_t* row =
        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    for (int x = 0; x < m.w; ++x) m.a[static_cast<size_t>(y) * m.w + x] = row[x * 4 + 3];
  }
  SDL_FreeSurface(rgba);
  return m;
}

float Coverage(const Mask& m, int x, int y) {
  // Outside the mask counts as empty, which lets `spread` sample past the edges.
  if (x < 0 || y < 0 || x >= m.w || y >= m.h) return 0;
  return m.a[static_cast<size_t>(y) * m.w + x] / 255.f;
}

}  // namespace

bool IsCjk(const std::string& language) {
  // The match is exact and case-sensitive. Draw does not call this; the caller sets Font::cjk.
  return language == "Korean" || language == "Japanese" || language == "ChineseSimplified" ||
         language == "ChineseTraditional";
}

float Draw(Canvas& c, const std::string& utf8, float x, float y, const Font& font, Rgba color,
           Align align, float maxWidth, float shadow, float outline, Rgba outlineColor) {
  Mask m;
  {
    std::lock_guard<std::mutex> lock(Lock());
    int px = std::max(4, static_cast<int>(std::lround(font.size)));
    m = Render(utf8, font, px);
    if (maxWidth > 0 && m.w > maxWidth) {
      // Renders again at a smaller size instead of scaling pixels: size 32, 400 wide, with
      // maxWidth 300 gives 24. The floor of 4 can leave text wider than a very small maxWidth.
      px = std::max(4, static_cast<int>(px * maxWidth / m.w));
      m = Render(utf8, font, px);
    }
  }
  if (m.w == 0) return 0;
  float left = align == Align::Left ? x : align == Align::Centre ? x - m.w / 2.f : x - m.w;
  const int ox = static_cast<int>(std::lround(left)),
            oy = static_cast<int>(std::lround(y)) - m.ascent;
  const int r = static_cast<int>(std::ceil(std::max(outline, shadow > 0 ? 4.f : 0.f))) + 1;
  // Grows the glyphs by `radius` with a soft edge, taking the strongest weighted coverage nearby.
  // For radius 3, a pixel 2.5 away or less counts fully, one 3 away counts half.
  auto spread = [&](int px, int py, float radius) {
    float best = 0;
    const int ir = static_cast<int>(std::ceil(radius));
    for (int dy = -ir; dy <= ir; ++dy)
      for (int dx = -ir; dx <= ir; ++dx) {
        float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        if (d > radius + 0.5f) continue;
        float w = std::clamp(radius + 0.5f - d, 0.f, 1.f);
        best = std::max(best, Coverage(m, px + dx, py + dy) * w);
      }
    return best;
  };
  if (shadow > 0) {
    for (int yy = -r; yy < m.h + r; ++yy)
      for (int xx = -r; xx < m.w + r; ++xx) {
        // Sampling up and to the left moves the shadow 1 pixel right and 3 down.
        float a = spread(xx - 1, yy - 3, 3);
        if (a > 0) c.Blend(ox + xx, oy + yy, WithAlpha(Hex(0x1A0E24), shadow), a * 0.8f);
      }
  }
  if (outline > 0) {
    for (int yy = -r; yy < m.h + r; ++yy)
      for (int xx = -r; xx < m.w + r; ++xx) {
        // This also covers the glyphs' own area, so the fill has to come afterwards.
        float a = spread(xx, yy, outline);
        if (a > 0) c.Blend(ox + xx, oy + yy, outlineColor, a);
      }
  }
  for (int yy = 0; yy < m.h; ++yy)
    for (int xx = 0; xx < m.w; ++xx) {
      float a = Coverage(m, xx, yy);
      if (a > 0) c.Blend(ox + xx, oy + yy, color, a);
    }
  // The mask's width, without the rim or shadow around it.
  return static_cast<float>(m.w);
}

}  // namespace gen::text
