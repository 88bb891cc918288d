#pragma once
// The pieces a label's layout is made of, shared by its layout (LabelLayout.cpp) and its
// drawing (Label.cpp).
#include <cstdint>
#include <memory>

#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"

namespace ui {

// A piece of text that is never broken: a word (or the part of one in one style and font) up
// to its next break opportunity, a run of spaces, or a line break.
struct Label::Atom {
  enum Kind : uint8_t { Word, Space, Newline };
  uint32_t run;         // index into m_Parsed
  uint32_t begin, end;  // bytes of that run's text
  int firstChar, chars;
  int width;  // pixels
  FontFamily family;
  Kind kind;
  bool glue;  // no line break between the previous atom and this one
};

// What one draw call prints: the text of one style and font on one line.
struct Label::Run {
  std::shared_ptr<Image> image;  // null for spaces only
  uint32_t parsed;
  uint32_t begin, end;
  FontFamily family;
  int style;
  int x, top, baseline, width;  // pixels within the block, y down
  int firstChar, chars;
  int line;
};

}  // namespace ui
