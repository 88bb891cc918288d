// A label's layout: the markup parsed into styled runs, cut into atoms that are never broken
// (between the break opportunities of LineBreak.h), broken into lines (shrinking the font when
// the text must fit its node), and placed as runs of one style and font per line inside the
// label's block.
#include <algorithm>
#include <cmath>

#include "platform/ui/LabelParts.h"
#include "platform/ui/LineBreak.h"
#include "platform/ui/Node.h"
#include "platform/ui/TextMarkup.h"

namespace ui {

namespace {

constexpr int kMaxPixelSize = 1024;

int StyleOf(const TextRun& r) {
  return (r.bold ? kFontBold : 0) | (r.italic ? kFontItalic : 0);
}

bool AllSpaces(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

int Label::TextHeight(int lines, int px) const {
  // The last line adds only its em size, with no spacing after it: 3 lines at 20 pixels and
  // spacing 1.3 take 20 × (1 + 2 × 1.3) = 72.
  return lines <= 0 ? 0 : static_cast<int>(std::lround(px * (1 + (lines - 1) * m_LineSpacing)));
}

// Fills m_Atoms from m_Parsed and measures them at px. An atom stays within one parsed run, one
// kind and one font, so a single call can measure it. Each code point takes an index, even a
// carriage return that yields no atom, which keeps the reveal limit in step with the text.
void Label::Tokenize(Fonts& fonts, int px) const {
  m_Atoms.clear();
  // Break opportunities are found over the whole text, across its styles.
  std::string whole;
  for (const TextRun& r : m_Parsed) whole += r.text;
  const std::vector<LineBreak> breaks = FindLineBreaks(whole, LineBreakLanguage());
  size_t runStart = 0;
  int ch = 0;
  for (uint32_t ri = 0; ri < m_Parsed.size(); runStart += m_Parsed[ri].text.size(), ++ri) {
    const std::string& t = m_Parsed[ri].text;
    size_t pos = 0;
    while (pos < t.size()) {
      size_t start = pos;
      char32_t cp = DecodeUtf8(t, pos);
      int index = ch++;
      if (cp == '\r') continue;
      Atom::Kind kind = cp == '\n' ? Atom::Newline : cp == ' ' ? Atom::Space : Atom::Word;
      FontFamily family = kind == Atom::Newline ? FontFamily::Latin : fonts.FamilyFor(cp);
      // The table is indexed by byte, and the entry at a character's last byte tells whether a
      // line may end after it. The text's first character has nothing before it, hence the test
      // against 0.
      const bool breakBefore = runStart + start > 0 &&
                               breaks[runStart + start - 1] != LineBreak::No &&
                               breaks[runStart + start - 1] != LineBreak::InsideChar;
      Atom* prev = m_Atoms.empty() ? nullptr : &m_Atoms.back();
      // The bytes must be adjacent, so a skipped carriage return ends an atom. Spaces join
      // whatever the break table says.
      if (prev && prev->run == ri && prev->end == start && prev->kind == kind &&
          kind != Atom::Newline && prev->family == family &&
          (kind == Atom::Space || !breakBefore)) {
        prev->end = static_cast<uint32_t>(pos);
        ++prev->chars;
        continue;
      }
      const auto begin = static_cast<uint32_t>(start), end = static_cast<uint32_t>(pos);
      Atom a{ri, begin, end, index, 1, 0, family, kind, false};
      // With "ab" in bold directly followed by a plain "cd", the style change starts a new atom,
      // and glue makes BreakLines move the two to the next line together.
      if (kind == Atom::Word && prev && prev->kind == Atom::Word) a.glue = !breakBefore;
      m_Atoms.push_back(a);
    }
  }
  for (Atom& a : m_Atoms) {
    if (a.kind == Atom::Newline) continue;
    std::string_view text(m_Parsed[a.run].text);
    a.width = fonts.Measure(text.substr(a.begin, a.end - a.begin), a.family,
                            StyleOf(m_Parsed[a.run]), px);
  }
}

// Fills each line with as many words as fit; a maxWidth of 0 breaks only at newlines. An overlong
// word is replaced in place by its characters, which is why callers pass a copy of m_Atoms.
void Label::BreakLines(Fonts& fonts, std::vector<Atom>& atoms, float maxWidth, int px,
                       std::vector<Line>& lines, int& widest) const {
  lines.clear();
  widest = 0;
  int first = 0, wordEnd = 0;
  float lineW = 0, pending = 0;
  bool hasWord = false, wrapped = false;
  auto close = [&] {
    // Ending at wordEnd leaves trailing spaces off. A line without a word becomes an empty range,
    // which still counts towards the height.
    lines.push_back({first, hasWord ? wordEnd : first});
    widest = std::max(widest, static_cast<int>(std::ceil(lineW)));
    lineW = pending = 0;
    hasWord = false;
  };
  size_t i = 0;
  while (i < atoms.size()) {
    const Atom& a = atoms[i];
    if (a.kind == Atom::Newline) {
      close();
      wrapped = false;
      first = static_cast<int>(++i);
      continue;
    }
    if (a.kind == Atom::Space) {
      // Spaces where a line was wrapped vanish.
      if (wrapped && !hasWord)
        first = static_cast<int>(i + 1);
      else
        pending += static_cast<float>(a.width);
      ++i;
      continue;
    }
    size_t j = i;
    float groupW = static_cast<float>(a.width);
    while (j + 1 < atoms.size() && atoms[j + 1].kind == Atom::Word && atoms[j + 1].glue)
      groupW += static_cast<float>(atoms[++j].width);
    // With a limit of 100, a line at 70, 5 of pending space and a group of 30 make 105, so the
    // line is closed and the same group is tried again on an empty one.
    if (maxWidth > 0 && lineW + pending + groupW > maxWidth) {
      if (hasWord) {
        close();
        wrapped = true;
        first = static_cast<int>(i);
        continue;
      }
      // A lone character is not split again but placed below even when wider than the line;
      // otherwise this loop would never advance.
      if (groupW > maxWidth && (j > i || atoms[i].chars > 1)) {
        // A word longer than a line: let it break between any two characters.
        std::vector<Atom> pieces;
        for (size_t k = i; k <= j; ++k) {
          const Atom& w = atoms[k];
          std::string_view text(m_Parsed[w.run].text);
          size_t pos = w.begin;
          int index = w.firstChar;
          while (pos < w.end) {
            size_t start = pos;
            DecodeUtf8(text, pos);
            Atom p = w;
            p.begin = static_cast<uint32_t>(start);
            p.end = static_cast<uint32_t>(pos);
            p.firstChar = index++;
            p.chars = 1;
            p.glue = false;
            p.width = fonts.Measure(text.substr(start, pos - start), w.family,
                                    StyleOf(m_Parsed[w.run]), px);
            pieces.push_back(p);
          }
        }
        // The edit invalidates the reference a and the index j, so the loop starts over at i with
        // the first piece.
        atoms.erase(atoms.begin() + static_cast<std::ptrdiff_t>(i),
                    atoms.begin() + static_cast<std::ptrdiff_t>(j + 1));
        atoms.insert(atoms.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin(), pieces.end());
        continue;
      }
    }
    lineW += pending + groupW;
    pending = 0;
    hasWord = true;
    i = j + 1;
    wordEnd = static_cast<int>(i);
  }
  // This also closes the line after a final newline: "a\n" gives two lines, the second empty.
  if (!atoms.empty()) close();
}

void Label::ParseText() const {
  if (!m_ParsedDirty) return;
  m_Parsed.clear();
  if (m_SupportMarkup)
    ParseMarkup(m_Text, m_Parsed);
  else if (!m_Text.empty())
    m_Parsed.push_back(TextRun{m_Text});
  m_Characters = 0;
  for (TextRun& r : m_Parsed) {
    std::replace(r.text.begin(), r.text.end(), '\t', ' ');
    m_Characters += CountCodePoints(r.text);
  }
  m_ParsedDirty = false;
}

void Label::LayOut(Fonts& fonts, float ppu) const {
  Node* node = GetNode();
  // The inputs are recorded before the early return below, so a label with no text or no usable
  // fonts is not laid out again until one of them changes.
  m_Fonts = &fonts;
  m_FontsGeneration = fonts.Generation();
  m_LayoutPpu = ppu;
  m_LayoutNodeSize = node->size;
  m_Dirty = false;
  m_VisibleFor = -2;
  ParseText();
  m_Runs.clear();
  m_Atoms.clear();
  m_Lines = 0;
  m_BoxW = m_BoxH = 0;
  m_Content = {};
  int px = static_cast<int>(std::clamp(std::lround(m_FontSize * ppu), 1L, long{kMaxPixelSize}));
  m_Px = px;
  if (m_Parsed.empty() || !fonts.Usable()) return;

  Bounds bounds;
  bounds.bounded = m_Overflow != Overflow::Resize;
  // A node extent of 0 counts as no limit on that axis.
  bounds.availW = bounds.bounded && node->size.x > 0 ? node->size.x * ppu : 0;
  bounds.availH = bounds.bounded && node->size.y > 0 ? node->size.y * ppu : 0;
  bounds.wrapW = m_Width > 0 ? m_Width * ppu : 0;

  Tokenize(fonts, px);
  std::vector<Line> lines;
  int widest = 0;
  std::vector<Atom> trial = m_Atoms;
  BreakLines(fonts, trial, bounds.wrapW, px, lines, widest);
  if (m_Overflow == Overflow::Shrink && (bounds.availW > 0 || bounds.availH > 0))
    px = ShrinkToFit(fonts, bounds, px, trial, lines, widest);
  // The line ranges index the copy, where words may have been split, so it must replace m_Atoms
  // before PlaceRuns reads them.
  m_Atoms.swap(trial);
  m_Px = px;
  if (m_Overflow == Overflow::Clamp && bounds.availH > 0) {
    // The first line stays even when too tall. With 60 pixels of height, size 20 and spacing 1.3,
    // two lines take 46 and three take 72, so two are kept.
    size_t keep = 1;
    while (keep < lines.size() &&
           TextHeight(static_cast<int>(keep) + 1, px) <= bounds.availH + 0.5f)
      ++keep;
    lines.resize(std::min(keep, lines.size()));
  }

  int contentW = 0;
  std::vector<LineEnd> lineEnds = PlaceRuns(fonts, lines, px, contentW);
  int contentH = TextHeight(static_cast<int>(lines.size()), px);
  AlignRuns(bounds, lineEnds, contentW, contentH);
  m_Lines = static_cast<int>(lines.size());
  m_Content = {contentW / ppu, contentH / ppu};
}

// Searches for a scale using the measures already taken, then measures anew at the size found. On
// return the atoms, lines and widest belong to the returned size.
int Label::ShrinkToFit(Fonts& fonts, const Bounds& bounds, int px, std::vector<Atom>& trial,
                       std::vector<Line>& lines, int& widest) const {
  const float availW = bounds.availW, availH = bounds.availH, wrapW = bounds.wrapW;
  auto fits = [&](size_t n, float w, float p) {
    float h = n == 0 ? 0 : p * (1 + (static_cast<float>(n) - 1) * m_LineSpacing);
    return (availW <= 0 || w <= availW + 0.5f) && (availH <= 0 || h <= availH + 0.5f);
  };
  if (fits(lines.size(), static_cast<float>(widest), static_cast<float>(px))) return px;
  // Widths grow with the font size, so the search can run on these measures: at scale s
  // the text wraps as this one would at width / s.
  float lo = 0, hi = 1;
  // Scale 1 has just failed. Twelve halvings narrow the range to 1/4096; if nothing fits, lo stays
  // 0 and the minimum of 1 pixel below takes over.
  for (int step = 0; step < 12; ++step) {
    float mid = (lo + hi) / 2;
    trial = m_Atoms;
    // At mid 0.5 a wrap width of 300 becomes 600 in the original measures, and the resulting width
    // is halved for the test.
    BreakLines(fonts, trial, wrapW > 0 ? wrapW / mid : 0, px, lines, widest);
    if (fits(lines.size(), widest * mid, px * mid))
      lo = mid;
    else
      hi = mid;
  }
  int target = std::max(1, static_cast<int>(std::floor(px * lo)));
  // Hinting makes small sizes a little wider than proportional; step down until it fits.
  for (int attempt = 0; attempt < 4; ++attempt) {
    px = target;
    Tokenize(fonts, px);
    trial = m_Atoms;
    BreakLines(fonts, trial, wrapW, px, lines, widest);
    // After the fourth attempt the size is returned whether or not the text fits.
    if (px <= 1 || fits(lines.size(), static_cast<float>(widest), static_cast<float>(px))) break;
    target = px - 1;
  }
  return px;
}

std::vector<Label::LineEnd> Label::PlaceRuns(Fonts& fonts, const std::vector<Line>& lines, int px,
                                             int& contentW) const {
  FontMetrics base;
  // One font's metrics set the baseline for all lines, so runs in different fonts share it. Cjk
  // stands in when Latin has no metrics.
  if (!fonts.Metrics(FontFamily::Latin, kFontRegular, px, base))
    fonts.Metrics(FontFamily::Cjk, kFontRegular, px, base);
  // The glyphs' full height is centred on each line's em box.
  int baseOffset =
      static_cast<int>(std::lround((px - (base.ascent + base.descent)) / 2.f)) + base.ascent;

  std::vector<LineEnd> lineEnds;
  contentW = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    size_t firstRun = m_Runs.size();
    for (int k = lines[li].first; k < lines[li].last; ++k) {
      const Atom& a = m_Atoms[k];
      if (a.kind == Atom::Newline) continue;
      if (m_Runs.size() > firstRun) {
        Run& r = m_Runs.back();
        // Atoms that touch in the same parsed run and font are joined, spaces included, so that
        // fewer images are rendered and drawn.
        if (r.parsed == a.run && r.family == a.family && r.end == a.begin) {
          r.end = a.end;
          r.chars = a.firstChar + a.chars - r.firstChar;
          continue;
        }
      }
      m_Runs.push_back({nullptr, a.run, a.begin, a.end, a.family, StyleOf(m_Parsed[a.run]), 0, 0, 0,
                        0, a.firstChar, a.chars, static_cast<int>(li)});
    }
    int x = 0;
    int baseline = static_cast<int>(std::lround(li * px * m_LineSpacing)) + baseOffset;
    for (size_t ri = firstRun; ri < m_Runs.size(); ++ri) {
      Run& r = m_Runs[ri];
      std::string_view text =
          std::string_view(m_Parsed[r.parsed].text).substr(r.begin, r.end - r.begin);
      r.width = fonts.Measure(text, r.family, r.style, px);
      r.x = x;
      x += r.width;
      FontMetrics m;
      if (!fonts.Metrics(r.family, r.style, px, m)) m = base;
      r.baseline = baseline;
      r.top = baseline - m.ascent;
      if (!AllSpaces(text)) r.image = fonts.Render(text, r.family, r.style, px);
    }
    lineEnds.push_back({m_Runs.size(), x});
    contentW = std::max(contentW, x);
  }
  return lineEnds;
}

void Label::AlignRuns(const Bounds& bounds, const std::vector<LineEnd>& lineEnds, int contentW,
                      int contentH) const {
  // The block is the node's extent when the text is bounded, else the wrap width, else the text
  // itself. Draw centres it on the node.
  m_BoxW = bounds.bounded && bounds.availW > 0 ? static_cast<int>(std::lround(bounds.availW))
           : bounds.wrapW > 0                  ? static_cast<int>(std::lround(bounds.wrapW))
                                               : contentW;
  m_BoxH =
      bounds.bounded && bounds.availH > 0 ? static_cast<int>(std::lround(bounds.availH)) : contentH;
  // Negative when the text is taller than the block: centred text then sticks out at both ends,
  // bottom-aligned text at the top.
  int offsetY = m_VAlign == VAlign::Top      ? 0
                : m_VAlign == VAlign::Center ? (m_BoxH - contentH) / 2
                                             : m_BoxH - contentH;
  size_t ri = 0;
  // In a block 300 wide, a line of 120 moves by 90 when centred and by 180 when right-aligned.
  for (const LineEnd& line : lineEnds) {
    int offsetX = m_Align == Align::Left     ? 0
                  : m_Align == Align::Center ? (m_BoxW - line.width) / 2
                                             : m_BoxW - line.width;
    for (; ri < line.end; ++ri) {
      m_Runs[ri].x += offsetX;
      m_Runs[ri].top += offsetY;
      m_Runs[ri].baseline += offsetY;
    }
  }
}

}  // namespace ui
