#pragma once
// A text drawn with the scene's fonts (see Fonts), tinted by `color`, with the node's alpha
// and rotation.
//
// The text may carry the inline tags of TextMarkup (unless markup is switched off, when it
// reads literally). `fontSize` is in UI units (points of the reference screen); text is laid
// out and rendered at the output's pixel resolution, so it stays crisp at any window size, and
// rendered runs are cached: changing a label's text costs one layout, drawing it costs only
// its runs' draw calls.
//
// Layout: lines break at "\n", and — when `width` is not 0 — at the last break opportunity
// before the width (the Unicode rules for the language of LineBreak.h: at spaces, between
// ideographs and kana but never before closing punctuation or small kana, and in Korean only
// between words); a single word wider than the line breaks between characters.
// Lines are `lineSpacing` × size apart and aligned left, centred or right within the node's
// width; the block of lines is aligned top, centre or bottom within the node's height.
// Overflow:
// - Resize (default): the node's size follows the text (its width is `width` when set).
// - Shrink: the font shrinks until the text fits the node's size.
// - Clamp: lines that do not fit the node's height are left out.
// `maxVisibleCharacters` (-1: all) shows only the first characters, for the letter-by-letter
// reveal; tags do not count as characters.
//
// `textCode` and `textSource` are kept for the game's text tables; the label itself never
// looks texts up. A label shows the text `textCode` of the built-in ("local") or the content's
// ("bundle", the default) table, or — "code" — whatever its screen's code sets (names,
// numbers, times, texts the screen picks); the content checker holds every template's label to
// one of the two.
//
// Template key "label": {"text": "...", "size": 30, "width": 520, "align": "left" | "center"
//   | "right", "valign": "top" | "center" | "bottom", "spacing": 1.3, "color": "#RRGGBB[AA]",
//   "depth": int, "overflow": "resize" | "shrink" | "clamp", "markup": bool,
//   "shadow": colour, "outline": colour, "textCode": int, "source": "local" | "bundle" | "code"}.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextMarkup.h"
#include "platform/ui/Widget.h"

namespace ui {

class Fonts;
struct LoadContext;

class Label : public Widget {
 public:
  enum class Align { Left, Center, Right };
  enum class VAlign { Top, Center, Bottom };
  enum class Overflow { Resize, Shrink, Clamp };
  enum class Effect { None, Shadow, Outline };

  Label();
  ~Label() override;

  // --- text
  const std::string& Text() const { return m_Text; }
  void SetText(std::string text);
  bool SupportMarkup() const { return m_SupportMarkup; }
  void SetSupportMarkup(bool on);
  int MaxVisibleCharacters() const { return m_MaxVisible; }
  void SetMaxVisibleCharacters(int count) { m_MaxVisible = count < 0 ? -1 : count; }
  // Characters of the text as a reader sees them (tags excluded).
  int VisibleCharacterCount() const;

  // --- layout
  float FontSize() const { return m_FontSize; }
  void SetFontSize(float size);
  float Width() const { return m_Width; }
  void SetWidth(float width);
  Align Alignment() const { return m_Align; }
  void SetAlignment(Align align);
  VAlign VerticalAlignment() const { return m_VAlign; }
  void SetVerticalAlignment(VAlign align);
  float LineSpacing() const { return m_LineSpacing; }
  void SetLineSpacing(float spacing);
  Overflow GetOverflow() const { return m_Overflow; }
  void SetOverflow(Overflow overflow);

  // --- effect
  Effect GetEffect() const { return m_Effect; }
  Color EffectColor() const { return m_EffectColor; }
  void SetEffect(Effect effect, Color effectColor = Color{0, 0, 0, 1});

  // --- game text binding
  int textCode = 0;
  std::string textSource;

  // Size of the printed text in UI units (zero while the node is not in a scene).
  Vec2 ContentSize() const override;
  int LineCount() const;
  // The plain text of each printed line (without the spaces dropped at wraps).
  std::vector<std::string> PrintedLines() const;
  // The font size actually used (smaller than FontSize() when shrunk to fit).
  float PrintedFontSize() const;

  void Configure(const platform::Json& j, LoadContext& ctx);
  void Update(const platform::FrameTime& time) override;
  void Draw(DrawContext& ctx) override;

 private:
  struct Atom;
  struct Run;
  struct Line {
    int first, last;  // atoms [first, last) that are drawn
  };

  // Where the lines go, in output pixels: the node's extent when the text must stay inside it
  // (0 when unbounded), and the wrapping width (0 for none).
  struct Bounds {
    bool bounded = false;
    float availW = 0, availH = 0, wrapW = 0;
  };
  // One printed line: one past its last run, and its width in pixels.
  struct LineEnd {
    size_t end;
    int width;
  };

  void Invalidate() { m_Dirty = true; }
  // Lays out again when anything it depends on changed; `pixelsPerUnit` is output pixels per
  // UI unit of this label at its (quantised) scale.
  void EnsureLayout(float pixelsPerUnit) const;
  void LayOut(Fonts& fonts, float pixelsPerUnit) const;
  // Parses the markup again after the text changed.
  void ParseText() const;
  // The largest font size (pixels, at most `px`) at which the text fits its bounds, with the
  // atoms and lines broken at it.
  int ShrinkToFit(Fonts& fonts, const Bounds& bounds, int px, std::vector<Atom>& atoms,
                  std::vector<Line>& lines, int& widest) const;
  // The runs of `lines` at `px`, each line starting at the left; `contentW` is the widest line.
  std::vector<LineEnd> PlaceRuns(Fonts& fonts, const std::vector<Line>& lines, int px,
                                 int& contentW) const;
  // The block the lines are placed in, and the runs moved to the alignment inside it.
  void AlignRuns(const Bounds& bounds, const std::vector<LineEnd>& lineEnds, int contentW,
                 int contentH) const;
  void Tokenize(Fonts& fonts, int px) const;
  void BreakLines(Fonts& fonts, std::vector<Atom>& atoms, float maxWidth, int px,
                  std::vector<Line>& lines, int& widest) const;
  int TextHeight(int lines, int px) const;
  // Pixels per UI unit from the scene's mapping and the node's scale, 0 when not drawable.
  float ScenePixelsPerUnit() const;
  void UpdateVisibility() const;

  // --- settings
  std::string m_Text;
  bool m_SupportMarkup = true;
  int m_MaxVisible = -1;
  float m_FontSize = 30;
  float m_Width = 0;
  Align m_Align = Align::Left;
  VAlign m_VAlign = VAlign::Center;
  float m_LineSpacing = 1.3f;
  Overflow m_Overflow = Overflow::Resize;
  Effect m_Effect = Effect::None;
  Color m_EffectColor{0, 0, 0, 1};

  // --- layout state (derived; rebuilt on demand)
  mutable bool m_Dirty = true;
  mutable std::vector<TextRun> m_Parsed;
  mutable bool m_ParsedDirty = true;
  mutable std::vector<Atom> m_Atoms;
  mutable std::vector<Run> m_Runs;
  mutable Fonts* m_Fonts = nullptr;
  mutable uint64_t m_FontsGeneration = 0;
  mutable float m_LayoutPpu = 0;
  mutable Vec2 m_LayoutNodeSize;
  mutable int m_Px = 0;                // font size in pixels of the layout
  mutable int m_BoxW = 0, m_BoxH = 0;  // the block the lines are placed in, pixels
  mutable Vec2 m_Content;              // UI units
  mutable int m_Lines = 0;
  mutable int m_Characters = 0;
  // Reveal: runs from m_VisibleRuns on are hidden, the one before it may show only
  // m_PartialWidth pixels.
  mutable int m_VisibleFor = -2;
  mutable size_t m_VisibleRuns = 0;
  mutable int m_PartialWidth = -1;
  std::vector<Vertex> m_Vertices;
};

}  // namespace ui
