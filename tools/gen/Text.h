#pragma once
// Text drawn with the system's TrueType fonts (DejaVu for Latin and Cyrillic, Noto CJK for
// Korean and Japanese), for logos, banners and captions. A missing font draws nothing and is
// reported once; the picture is still written.
#include <string>

#include "Canvas.h"

namespace gen::text {

enum class Style { Serif, SerifBold, Sans, SansBold };
enum class Align { Left, Centre, Right };

struct Font {
  Style style = Style::SansBold;
  float size = 32;
  bool cjk = false;  // Korean or Japanese text
};

// Draws `utf8` with its baseline's left, centre or right at (x, y), filled with `color`; a
// `shadow` alpha above zero adds a soft dark shadow; `outline` above zero draws a rim of that
// width in `outlineColor` first. Text wider than `maxWidth` (when > 0) is scaled down to fit.
// Returns the drawn width.
float Draw(Canvas& c, const std::string& utf8, float x, float y, const Font& font, Rgba color,
           Align align = Align::Centre, float maxWidth = 0, float shadow = 0, float outline = 0,
           Rgba outlineColor = {});

// Whether a language folder name writes in Korean or Japanese script.
bool IsCjk(const std::string& language);

}  // namespace gen::text
