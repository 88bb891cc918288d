#pragma once
// The TrueType fonts of the labels, in two families: latin (DejaVu Sans, which also covers
// Greek and Cyrillic) and cjk (Noto Sans CJK, for Japanese, Chinese and Korean). Each
// character is drawn by the latin family when it has the glyph, else by the cjk family, so a
// mixed line is split into runs by family.
//
// Files come from the settings "fonts.latin", "fonts.latinBold", "fonts.latinItalic",
// "fonts.latinBoldItalic", "fonts.cjk" and "fonts.cjkBold" (a .ttc uses its first face), with
// the system's DejaVu and Noto files as defaults. A style whose file is missing is drawn from
// the regular face with a synthetic style. A file that cannot be opened is reported once with
// its path; text that no font can draw is simply not drawn.
//
// Sizes are in output pixels. Rendered runs (white glyphs on a transparent ground, tinted when
// drawn) are cached by text, family, style and size, keeping the most recently used ones.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

class Image;

enum class FontFamily : uint8_t { Latin, Cjk };

// Style bits of a run; underline and strike-through are drawn by the label.
enum FontStyle : int { kFontRegular = 0, kFontBold = 1, kFontItalic = 2 };

struct FontMetrics {
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below the baseline
  int height = 0;   // height of a rendered run
};

class Fonts {
 public:
  static constexpr size_t kRunCacheSize = 512;

  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Whether some font can be opened at all.
  bool Usable();
  // The family that draws a code point.
  FontFamily FamilyFor(char32_t codePoint);
  // Advance width of `text` in one family and style; 0 when no font can draw it.
  int Measure(std::string_view text, FontFamily family, int style, int pixelSize);
  // False when no font of that family can be opened.
  bool Metrics(FontFamily family, int style, int pixelSize, FontMetrics& out);
  // The rendered run, or null for empty text or when no font can draw it.
  std::shared_ptr<Image> Render(std::string_view text, FontFamily family, int style, int pixelSize);

  // Reads the font settings again and drops every open font and cached run. Labels notice
  // through Generation() and lay out again.
  void Reload();
  uint64_t Generation() const { return m_Generation; }
  size_t CachedRunCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
  uint64_t m_Generation = 1;
};

}  // namespace ui
