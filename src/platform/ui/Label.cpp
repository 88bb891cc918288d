/*
 * Lays text out as positioned pictures and draws them with optional effects. Setters that affect
 * the layout call Invalidate; EnsureLayout, reached from the size queries, from Update in Resize
 * mode and from Draw, rebuilds when the text, settings, fonts, pixels per unit or a bounding node
 * size have changed. LayOut goes from parsed text to atoms, to lines, to runs with rendered
 * images, which UpdateVisibility and Draw then read. Layout is in whole pixels from the block's
 * top left, so its results hold for one pixel density only. The layout methods are const but write
 * cached members and, in Resize mode, the node's size.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/Assets.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace ui {

// A piece of text that is never broken: a word (or the part of one in one style and font), a
// run of spaces, one CJK character, or a line break.
struct Label::Atom {
  enum Kind : uint8_t { Word, Space, Newline };
  uint32_t run;         // index into m_Parsed
  uint32_t begin, end;  // bytes of that run's text
  // Numbered in code points across all parsed runs, so they compare directly with m_MaxVisible.
  int firstChar, chars;
  int width;  // pixels
  // The line-break rules check this against the first character of the next atom.
  char32_t lastCp;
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

namespace {

constexpr int kMaxPixelSize = 1024;

bool IsCjk(char32_t c) {
  // Scripts in which a line may break between two neighbouring characters without a space.
  return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x2e80 && c <= 0x4dbf) ||
         (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xa960 && c <= 0xa97f) ||
         (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
         (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xffef) ||
         (c >= 0x20000 && c <= 0x3ffff);
}

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoLineStart(char32_t c) {
  static constexpr char32_t kChars[] =
      U"、。，．・：；？！ー…‥）」』】〕〉》〙〗〟’”ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々,"
      U".:;?!)]}%";
  // The end is moved back by one to leave out the literal's terminating zero, which would
  // otherwise match U+0000.
  return std::find(std::begin(kChars), std::end(kChars) - 1, c) != std::end(kChars) - 1;
}

bool NoLineEnd(char32_t c) {
  static constexpr char32_t kChars[] = U"（「『【〔〈《〘〖〝‘“([{";
  return std::find(std::begin(kChars), std::end(kChars) - 1, c) != std::end(kChars) - 1;
}

bool BreakBetween(char32_t a, char32_t b) {
  // Two Latin letters never part here. Two ideographs may, but an ideograph stays with a full stop
  // after it, and an opening bracket stays with what follows.
  return (IsCjk(a) || IsCjk(b)) && !NoLineStart(b) && !NoLineEnd(a);
}

int StyleOf(const TextRun& r) {
  return (r.bold ? kFontBold : 0) | (r.italic ? kFontItalic : 0);
}

// Text is rendered for the node's scale rounded to quarter octaves, so that a scale animation
// re-renders a handful of times instead of every frame; at rest (scale 1) it is exact.
float ScaleBucket(float k) {
  k = std::abs(k);
  // Zero tells callers that the node is scaled to nothing; it also keeps log2 away from zero.
  if (k < 1e-4f) return 0;
  if (std::abs(k - 1) < 1e-3f) return 1;
  // A scale of 1.3 has a log2 of about 0.38; times 4 that is 1.51, rounded to 2, so the bucket is
  // 2^(2/4), about 1.41. Draw makes up the difference by stretching.
  return std::exp2(std::round(std::log2(k) * 4) / 4);
}

bool AllSpaces(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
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
  // Written as !(size > 0) so that NaN is rejected too; a size <= 0 test would let it through.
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
  // Effects are drawn from the images already laid out, so no new layout is needed.
  m_Effect = effect;
  m_EffectColor = effectColor;
}

int Label::VisibleCharacterCount() const {
  // m_Characters belongs to the last parse. While a new one is pending the count comes straight
  // from the source text, which needs no fonts or scene.
  if (m_ParsedDirty)
    return m_SupportMarkup ? CountVisibleCharacters(m_Text) : CountCodePoints(m_Text);
  return m_Characters;
}

// --- layout

float Label::ScenePixelsPerUnit() const {
  Node* node = GetNode();
  Scene* scene = node ? node->GetScene() : nullptr;
  // With 0 EnsureLayout does nothing, so the queries return whatever the last layout left.
  if (!scene || scene->UiSize().y <= 0) return 0;
  // A node scaled to nothing (a popup about to scale in) still measures at its rest size.
  float bucket = ScaleBucket(node->WorldScale().y);
  // 1440 pixels for 720 units at world scale 1 give 2 pixels per unit.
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
  // Built from the runs, so the result has no markup tags, no spaces dropped at a wrap and no
  // lines cut off by Clamp.
  for (const Run& r : m_Runs)
    lines[static_cast<size_t>(r.line)] +=
        std::string_view(m_Parsed[r.parsed].text).substr(r.begin, r.end - r.begin);
  return lines;
}

float Label::PrintedFontSize() const {
  EnsureLayout(ScenePixelsPerUnit());
  // Shrink may have lowered m_Px below the requested size, so the size in use is converted back to
  // units.
  return m_LayoutPpu > 0 ? m_Px / m_LayoutPpu : m_FontSize;
}

void Label::Update(const platform::FrameTime&) {
  // Keeps the node's size right before anything reads it this frame.
  if (m_Overflow == Overflow::Resize) EnsureLayout(ScenePixelsPerUnit());
}

void Label::EnsureLayout(float ppu) const {
  Node* node = GetNode();
  Scene* scene = node ? node->GetScene() : nullptr;
  if (ppu <= 0 || !scene) return;
  Fonts& fonts = scene->GetAssets().GetFonts();
  // In Resize mode the node's size is a result of the layout and cannot be a reason to redo it.
  // Shrink and Clamp take it as their bounds.
  bool sizeMatters = m_Overflow != Overflow::Resize;
  if (m_Dirty || m_Fonts != &fonts || m_FontsGeneration != fonts.Generation() ||
      m_LayoutPpu != ppu || (sizeMatters && !(m_LayoutNodeSize == node->size)))
    LayOut(fonts, ppu);
  // Written on every call, not just after a new layout, so a size changed elsewhere is put back.
  if (m_Overflow == Overflow::Resize)
    node->size = {m_Width > 0 ? m_Width : m_Content.x, m_Content.y};
}

int Label::TextHeight(int lines, int px) const {
  // The first line takes px and each further one px times the spacing: 3 lines at 20 pixels with
  // spacing 1.5 take 20 * (1 + 2 * 1.5) = 80.
  return lines <= 0 ? 0 : static_cast<int>(std::lround(px * (1 + (lines - 1) * m_LineSpacing)));
}

// Cuts the parsed runs into atoms first and measures them afterwards, so that a width covers the
// finished atom as one text. The widths hold for this px only, so Shrink calls this again for each
// real size it tries.
void Label::Tokenize(Fonts& fonts, int px) const {
  m_Atoms.clear();
  int ch = 0;
  for (uint32_t ri = 0; ri < m_Parsed.size(); ++ri) {
    const std::string& t = m_Parsed[ri].text;
    size_t pos = 0;
    while (pos < t.size()) {
      size_t start = pos;
      char32_t cp = DecodeUtf8(t, pos);
      // Advances before the '\r' check, so a carriage return takes a place in the numbering though
      // it makes no atom.
      int index = ch++;
      if (cp == '\r') continue;
      Atom::Kind kind = cp == '\n' ? Atom::Newline : cp == ' ' ? Atom::Space : Atom::Word;
      FontFamily family = kind == Atom::Newline ? FontFamily::Latin : fonts.FamilyFor(cp);
      bool cjk = IsCjk(cp);
      Atom* prev = m_Atoms.empty() ? nullptr : &m_Atoms.back();
      // A character joins the previous atom only when it follows directly in the same parsed run,
      // with the same kind and font. Spaces then merge freely, word characters only when neither
      // is CJK: "ab 漢字" becomes four atoms, "ab", the space, "漢" and "字".
      if (prev && prev->run == ri && prev->end == start && prev->kind == kind &&
          kind != Atom::Newline && prev->family == family &&
          (kind == Atom::Space || (!cjk && !IsCjk(prev->lastCp)))) {
        prev->end = static_cast<uint32_t>(pos);
        ++prev->chars;
        prev->lastCp = cp;
        continue;
      }
      Atom a{ri,
             static_cast<uint32_t>(start),
             static_cast<uint32_t>(pos),
             index,
             1,
             0,
             cp,
             family,
             kind,
             false};
      // Words that touch without a space are glued unless the CJK rules allow a break, so a word
      // that is half bold still moves to the next line as one.
      if (kind == Atom::Word && prev && prev->kind == Atom::Word)
        a.glue = !BreakBetween(prev->lastCp, cp);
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

// Greedy wrapping: each group of glued atoms goes on the current line if it fits, otherwise the
// line is closed and the group tried on the next. A maxWidth of 0 means no limit. Lines are
// half-open index ranges into `atoms`, and splitting a long word rewrites that vector, so the
// ranges are valid only for the vector passed in.
void Label::BreakLines(Fonts& fonts, std::vector<Atom>& atoms, float maxWidth, int px,
                       std::vector<Line>& lines, int& widest) const {
  lines.clear();
  widest = 0;
  int first = 0, wordEnd = 0;
  // lineW reaches to the end of the last word. Spaces after it wait in pending and count only once
  // another word follows, so trailing spaces never widen a line.
  float lineW = 0, pending = 0;
  bool hasWord = false, wrapped = false;
  auto close = [&] {
    // A line without words becomes an empty range but still takes up its height.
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
      // After an explicit line break leading spaces stay as indentation; they vanish only after a
      // wrap.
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
    // Glued atoms are measured as one group, since no break may fall between them.
    while (j + 1 < atoms.size() && atoms[j + 1].kind == Atom::Word && atoms[j + 1].glue)
      groupW += static_cast<float>(atoms[++j].width);
    if (maxWidth > 0 && lineW + pending + groupW > maxWidth) {
      if (hasWord) {
        close();
        wrapped = true;
        // i stays put, so the same group is tried again on the new line. hasWord is now false, so
        // this branch cannot repeat for it.
        first = static_cast<int>(i);
        continue;
      }
      // A single character wider than the line cannot be split further. It fails this test and is
      // placed as it is, otherwise the loop would never end.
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
            char32_t cp = DecodeUtf8(text, pos);
            Atom p = w;
            p.begin = static_cast<uint32_t>(start);
            p.end = static_cast<uint32_t>(pos);
            p.firstChar = index++;
            p.chars = 1;
            p.lastCp = cp;
            // Without this the pieces would be gathered into one group again and never break.
            p.glue = false;
            p.width = fonts.Measure(text.substr(start, pos - start), w.family,
                                    StyleOf(m_Parsed[w.run]), px);
            pieces.push_back(p);
          }
        }
        // Erasing and inserting invalidate the reference `a`, so the loop starts over at the same
        // index, which now holds the first piece.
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
  // Closes the last line, which no newline ends. Text ending in '\n' therefore gets an empty last
  // line, and no atoms give no lines.
  if (!atoms.empty()) close();
}

void Label::LayOut(Fonts& fonts, float ppu) const {
  Node* node = GetNode();
  // What this layout was made for is stored before the early return below, so a label with no text
  // or unusable fonts is not laid out again until something changes.
  m_Fonts = &fonts;
  m_FontsGeneration = fonts.Generation();
  m_LayoutPpu = ppu;
  m_LayoutNodeSize = node->size;
  m_Dirty = false;
  // -2 marks the visibility as not yet worked out for the new runs.
  m_VisibleFor = -2;
  if (m_ParsedDirty) {
    m_Parsed.clear();
    if (m_SupportMarkup)
      ParseMarkup(m_Text, m_Parsed);
    else if (!m_Text.empty())
      m_Parsed.push_back(TextRun{m_Text});
    m_Characters = 0;
    for (TextRun& r : m_Parsed) {
      // One space per tab, so tabs can wrap like spaces and the character count stays the same.
      std::replace(r.text.begin(), r.text.end(), '\t', ' ');
      m_Characters += CountCodePoints(r.text);
    }
    m_ParsedDirty = false;
  }
  m_Runs.clear();
  m_Atoms.clear();
  m_Lines = 0;
  m_BoxW = m_BoxH = 0;
  m_Content = {};
  // Size 20 at 1.5 pixels per unit gives 30. The clamp keeps the result at 1 pixel or more and at
  // most kMaxPixelSize.
  int px = static_cast<int>(std::clamp(std::lround(m_FontSize * ppu), 1L, long{kMaxPixelSize}));
  m_Px = px;
  if (m_Parsed.empty() || !fonts.Usable()) return;

  bool bounded = m_Overflow != Overflow::Resize;
  // Zero stands for no bound, so a node without a size limits nothing.
  float availW = bounded && node->size.x > 0 ? node->size.x * ppu : 0;
  float availH = bounded && node->size.y > 0 ? node->size.y * ppu : 0;
  // Wrapping follows m_Width alone; the node's width only limits Shrink and sets the box for
  // alignment.
  float wrapW = m_Width > 0 ? m_Width * ppu : 0;

  Tokenize(fonts, px);
  std::vector<Line> lines;
  int widest = 0;
  // BreakLines may split atoms, so it gets a copy and m_Atoms stays whole for trials at other
  // scales.
  std::vector<Atom> trial = m_Atoms;
  BreakLines(fonts, trial, wrapW, px, lines, widest);
  if (m_Overflow == Overflow::Shrink && (availW > 0 || availH > 0)) {
    auto fits = [&](size_t n, float w, float p) {
      // The same formula as TextHeight but unrounded, because p may be a fractional size during
      // the search. Half a pixel of slack absorbs rounding.
      float h = n == 0 ? 0 : p * (1 + (static_cast<float>(n) - 1) * m_LineSpacing);
      return (availW <= 0 || w <= availW + 0.5f) && (availH <= 0 || h <= availH + 0.5f);
    };
    if (!fits(lines.size(), static_cast<float>(widest), static_cast<float>(px))) {
      // Widths grow with the font size, so the search can run on these measures: at scale s
      // the text wraps as this one would at width / s.
      float lo = 0, hi = 1;
      // lo is a scale that fits (or 0) and hi one that does not. Twelve halvings leave a gap of
      // 1/4096, a quarter of a pixel even at size 1024.
      for (int step = 0; step < 12; ++step) {
        float mid = (lo + hi) / 2;
        trial = m_Atoms;
        // With mid = 0.5 a wrap width of 200 is tried as 400 against the full-size widths; the
        // widest line and px are then halved for the fit test.
        BreakLines(fonts, trial, wrapW > 0 ? wrapW / mid : 0, px, lines, widest);
        if (fits(lines.size(), widest * mid, px * mid))
          lo = mid;
        else
          hi = mid;
      }
      // Rounded down because lo is the side that fits.
      int target = std::max(1, static_cast<int>(std::floor(px * lo)));
      // Hinting makes small sizes a little wider than proportional; step down until it fits.
      for (int attempt = 0; attempt < 4; ++attempt) {
        px = target;
        Tokenize(fonts, px);
        trial = m_Atoms;
        BreakLines(fonts, trial, wrapW, px, lines, widest);
        // Real glyph widths decide here. At most four sizes are tried, each a pixel smaller, and
        // the last one tried is kept whether or not it fits.
        if (px <= 1 || fits(lines.size(), static_cast<float>(widest), static_cast<float>(px)))
          break;
        target = px - 1;
      }
    }
  }
  // The line ranges index the trial copy, so it must replace m_Atoms before they are used below.
  m_Atoms.swap(trial);
  m_Px = px;
  if (m_Overflow == Overflow::Clamp && availH > 0) {
    // The first line is kept even when the box is too low for it.
    size_t keep = 1;
    while (keep < lines.size() && TextHeight(static_cast<int>(keep) + 1, px) <= availH + 0.5f)
      ++keep;
    lines.resize(std::min(keep, lines.size()));
  }

  // One regular face sets the baseline for all lines, so bold or mixed fonts do not shift it. At
  // 20 pixels with ascent 19 and descent 5 the offset is (20 - 24) / 2 + 19 = 17.
  FontMetrics base;
  if (!fonts.Metrics(FontFamily::Latin, kFontRegular, px, base))
    fonts.Metrics(FontFamily::Cjk, kFontRegular, px, base);
  // The glyphs' full height is centred on each line's em box.
  int baseOffset =
      static_cast<int>(std::lround((px - (base.ascent + base.descent)) / 2.f)) + base.ascent;

  // Runs and their widths, line by line.
  std::vector<std::pair<size_t, int>> lineEnds;  // end of each line's runs, its width
  int contentW = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    size_t firstRun = m_Runs.size();
    for (int k = lines[li].first; k < lines[li].last; ++k) {
      const Atom& a = m_Atoms[k];
      if (a.kind == Atom::Newline) continue;
      if (m_Runs.size() > firstRun) {
        Run& r = m_Runs.back();
        // Neighbouring atoms of one parsed run and font join into one run, so the spaces between
        // words are printed with them. A change of style or font, or a gap in the text, starts a
        // new run.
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
    // Computed from the line number rather than added up, so rounding errors do not build up down
    // the block.
    int baseline = static_cast<int>(std::lround(li * px * m_LineSpacing)) + baseOffset;
    for (size_t ri = firstRun; ri < m_Runs.size(); ++ri) {
      Run& r = m_Runs[ri];
      std::string_view text =
          std::string_view(m_Parsed[r.parsed].text).substr(r.begin, r.end - r.begin);
      // Measured again as one text, since the joined width may differ from the sum of the atoms'
      // widths.
      r.width = fonts.Measure(text, r.family, r.style, px);
      r.x = x;
      x += r.width;
      FontMetrics m;
      if (!fonts.Metrics(r.family, r.style, px, m)) m = base;
      r.baseline = baseline;
      r.top = baseline - m.ascent;
      // A run of spaces has no image but still moves x on, and Draw can still underline it.
      if (!AllSpaces(text)) r.image = fonts.Render(text, r.family, r.style, px);
    }
    lineEnds.emplace_back(m_Runs.size(), x);
    contentW = std::max(contentW, x);
  }
  int contentH = TextHeight(static_cast<int>(lines.size()), px);
  // The box the text is aligned in: the node's width for Shrink and Clamp, else the wrap width,
  // else the widest line.
  m_BoxW = bounded && availW > 0 ? static_cast<int>(std::lround(availW))
           : wrapW > 0           ? static_cast<int>(std::lround(wrapW))
                                 : contentW;
  m_BoxH = bounded && availH > 0 ? static_cast<int>(std::lround(availH)) : contentH;
  // The offset is negative when the text is taller than the box; it then sticks out at the top, or
  // on both sides when centred.
  int offsetY = m_VAlign == VAlign::Top      ? 0
                : m_VAlign == VAlign::Center ? (m_BoxH - contentH) / 2
                                             : m_BoxH - contentH;
  size_t ri = 0;
  // Each line shifts by its own width: in a box of 200 a line of 150 moves by 25 when centred and
  // by 50 when right-aligned.
  for (auto& [end, width] : lineEnds) {
    int offsetX = m_Align == Align::Left     ? 0
                  : m_Align == Align::Center ? (m_BoxW - width) / 2
                                             : m_BoxW - width;
    for (; ri < end; ++ri) {
      m_Runs[ri].x += offsetX;
      m_Runs[ri].top += offsetY;
      m_Runs[ri].baseline += offsetY;
    }
  }
  m_Lines = static_cast<int>(lines.size());
  m_Content = {contentW / ppu, contentH / ppu};
}

// Finds how many runs the first m_MaxVisible characters reach and, for a run cut in the middle,
// the pixel width of its visible part. The layout is left alone, so text revealed bit by bit does
// not wrap anew or move.
void Label::UpdateVisibility() const {
  if (m_VisibleFor == m_MaxVisible) return;
  m_VisibleFor = m_MaxVisible;
  m_VisibleRuns = m_Runs.size();
  m_PartialWidth = -1;
  if (m_MaxVisible < 0) return;
  for (size_t i = 0; i < m_Runs.size(); ++i) {
    const Run& r = m_Runs[i];
    // Runs are in text order, so the first one at or past the limit ends the search. With runs of
    // 5 and 4 characters and a limit of 7, the second is cut after 2.
    if (r.firstChar >= m_MaxVisible) {
      m_VisibleRuns = i;
      return;
    }
    if (r.firstChar + r.chars > m_MaxVisible) {
      std::string_view text(m_Parsed[r.parsed].text);
      size_t pos = r.begin;
      for (int c = r.firstChar; c < m_MaxVisible && pos < r.end; ++c) DecodeUtf8(text, pos);
      // m_Fonts was set by the layout that made these runs, so it is valid whenever there are any.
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
  // Uses the renderer's own scale, so a density other than the one the size queries used leads to
  // a new layout here.
  EnsureLayout(scale.y * bucket);
  if (m_Runs.empty()) return;
  UpdateVisibility();
  Color tint = color;
  tint.a *= ctx.alpha;
  if (tint.a <= 0) return;

  Renderer& renderer = ctx.renderer;
  // The images were made for the bucket, and this is the stretch still missing: scale 1.3 in
  // bucket 1.41 draws at about 0.92. Absolute values mean a negative scale does not mirror the
  // text.
  const float ratioY = std::abs(ws.y) / bucket;
  const float ratioX = std::abs(ws.x) / bucket * scale.x / scale.y;
  Vec2 centreUi = node->WorldPosition();
  Vec2 centre = renderer.UiToPixel(centreUi);
  // The box is centred on the node, then its corner is rounded to a whole pixel so that
  // unstretched glyph images line up with the screen's pixels.
  const float left = std::round(centre.x - m_BoxW * ratioX * 0.5f);
  const float top = std::round(centre.y - m_BoxH * ratioY * 0.5f);
  const float angle = node->rotation * std::numbers::pi_v<float> / 180.f;
  const float cosA = std::cos(angle), sinA = std::sin(angle);

  // A block-relative pixel rectangle, drawn as a picture part or (with no image) a fill.
  auto quad = [&](Image* image, int srcW, float x, float y, float w, float h, Color c) {
    float px = left + x * ratioX, py = top + y * ratioY, pw = w * ratioX, ph = h * ratioY;
    // Pixel rows count downwards and UI units upwards, so the bottom edge py + ph gives the
    // rectangle's origin.
    Vec2 bl = renderer.PixelToUi({px, py + ph});
    Rect dst{bl.x, bl.y, pw / scale.x, ph / scale.y};
    if (node->rotation == 0) {
      if (image)
        renderer.DrawImage(*image, {0, 0, srcW, image->Height()}, dst, c, 0, ctx.clip);
      else
        renderer.FillRect(dst, c, ctx.clip);
      return;
    }
    // Turns about the node's centre rather than the quad's own, so all runs rotate together as one
    // block.
    auto turn = [&](Vec2 p) {
      Vec2 d = p - centreUi;
      return Vec2{centreUi.x + d.x * cosA - d.y * sinA, centreUi.y + d.x * sinA + d.y * cosA};
    };
    // Shows only the left part of the picture: 20 visible pixels of an image 80 wide give 0.25.
    float u1 = image ? static_cast<float>(srcW) / image->Width() : 1.f;
    Vertex v0{turn({dst.x, dst.y}), {0, 1}, c}, v1{turn({dst.x + dst.w, dst.y}), {u1, 1}, c};
    Vertex v2{turn({dst.x + dst.w, dst.y + dst.h}), {u1, 0}, c};
    Vertex v3{turn({dst.x, dst.y + dst.h}), {0, 0}, c};
    m_Vertices.assign({v0, v1, v2, v0, v2, v3});
    renderer.DrawTriangles(image, m_Vertices, ctx.clip);
  };
  // Line sizes follow the font: at 32 pixels an underline is 2 thick and 3 below the baseline, and
  // a strike is 10 above it. The minimum of 1 keeps lines visible in small text.
  const int thickness = std::max(1, static_cast<int>(std::lround(m_Px / 16.f)));
  const int underlineDrop = std::max(1, static_cast<int>(std::lround(m_Px * 0.1f)));
  const int strikeRise = static_cast<int>(std::lround(m_Px * 0.3f));
  // One run's glyphs and lines, moved by (dx, dy) pixels, in `c` (or in the run's colour).
  auto drawRun = [&](size_t i, int dx, int dy, const Color* c) {
    const Run& r = m_Runs[i];
    const TextRun& style = m_Parsed[r.parsed];
    // A markup colour replaces the label's red, green and blue but keeps its alpha, so a fade
    // affects all runs alike. An effect colour overrides both.
    Color runColor = tint;
    if (c)
      runColor = *c;
    else if (style.color)
      runColor = {style.color->r, style.color->g, style.color->b, tint.a};
    // Only the last visible run can be cut; a m_PartialWidth of -1 means it is shown whole.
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
    // The shift grows with the font: 2 pixels for a shadow at size 36 or an outline at size 48,
    // and never less than 1.
    int d = std::max(
        1, static_cast<int>(std::lround(m_Px / (m_Effect == Effect::Shadow ? 18.f : 24.f))));
    // The outline is the same picture drawn eight times around the glyph, so it costs eight extra
    // draws per image.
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
  if (json_read::Bool(j, "markup", on, ctx)) SetSupportMarkup(on);
  if (json_read::String(j, "text", s, ctx)) SetText(s);
  if (json_read::Number(j, "size", f, ctx)) {
    // Here and below a bad value is reported and the earlier setting stays.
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
  // Applied after the shadow, so when both are given an error is reported and the outline wins.
  if (json_read::ColorValue(j, "outline", effect, ctx)) {
    if (shadow) ctx.Error("label: 'shadow' and 'outline' cannot both be set");
    SetEffect(Effect::Outline, effect);
  }
  json_read::Int(j, "textCode", textCode, ctx);
  if (json_read::String(j, "source", s, ctx)) {
    if (s == "local" || s == "bundle")
      textSource = s;
    else
      ctx.Error("label: 'source' must be \"local\" or \"bundle\"");
  }
}

}  // namespace ui
