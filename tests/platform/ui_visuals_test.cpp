// The drawing side of the UI toolkit: text markup, atlases and assets, fonts, labels, sprites
// and textures, drawn into an offscreen software renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/ui/Assets.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineBreak.h"
#include "platform/ui/Node.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"
#include "platform/ui/TextMarkup.h"
#include "platform/ui/Texture.h"

namespace fs = std::filesystem;

namespace {

using platform::Color;
using platform::Vec2;

// --- markup

// Runs written compactly: style letters and colour, ":", text; runs separated by "|".
std::string Describe(const std::vector<ui::TextRun>& runs) {
  std::string out;
  for (auto& r : runs) {
    // The separator goes in front of each run but the first, so the result has no trailing bar.
    if (!out.empty()) out += "|";
    std::string style = std::string(r.bold ? "B" : "") + (r.italic ? "I" : "") +
                        (r.underline ? "U" : "") + (r.strike ? "S" : "");
    if (r.color) {
      // Seven characters for `#rrggbb` and one for the terminator.
      char hex[8];
      // Channels are floats from 0 to 1. Adding a half before the cast rounds to the nearest byte,
      // so a value a hair under its exact fraction does not print one too low.
      std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<int>(r.color->r * 255 + 0.5f),
                    static_cast<int>(r.color->g * 255 + 0.5f),
                    static_cast<int>(r.color->b * 255 + 0.5f));
      style += hex;
    }
    out += style.empty() ? r.text : style + ":" + r.text;
  }
  return out;
}

// Each style is a switch, not a counter: in `[b]a[b]b[/b]c[/b]d` the first `[/b]` already ends
// bold. Closers may come in any order, as in `[b][i]both[/b] italic[/i]`. Colours do stack: after
// red and green, `[-]` returns to red and the next one to no colour.
TEST(TextMarkup, ParsesTagsIntoStyledRuns) {
  struct Case {
    const char* text;
    const char* runs;
    const char* plain;
    int visible;
  } cases[] = {
      {"plain", "plain", "plain", 5},
      {"[b]bold[/b] rest", "B:bold| rest", "bold rest", 9},
      {"[i]it[/i][u]un[/u][s]st[/s]", "I:it|U:un|S:st", "itunst", 6},
      {"[b][i]both[/b] italic[/i]", "BI:both|I: italic", "both italic", 11},
      {"[FF0000]red[-]own", "#ff0000:red|own", "redown", 6},
      {"[ff0000]a[00Ff00]b[-]c[-]d", "#ff0000:a|#00ff00:b|#ff0000:c|d", "abcd", 4},
      {"[b][FF0000]x[/b]y[-]z", "B#ff0000:x|#ff0000:y|z", "xyz", 3},
      // Not tags: they stay as they are.
      {"[x] [12345] [1234567] [GGGGGG] []", "[x] [12345] [1234567] [GGGGGG] []",
       "[x] [12345] [1234567] [GGGGGG] []", 33},
      {"open [b and [ff00ff", "open [b and [ff00ff", "open [b and [ff00ff", 19},
      {"[[b]x[/b]]", "[|B:x|]", "[x]", 3},
      // Closers of styles that are off, and pops of an empty stack, are ignored.
      {"[/b]a[/i][-]b[/u][/s]", "ab", "ab", 2},
      {"[b]a[b]b[/b]c[/b]d", "B:ab|cd", "abcd", 4},
      // Empty runs vanish and neighbours of one style merge.
      {"a[b][/b]b[i][/i]", "ab", "ab", 2},
      {"[b][/b]", "", "", 0},
      {"[b]日本[/b]語", "B:日本|語", "日本語", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Describe(ui::ParseMarkup(c.text)), c.runs);
    // Stripping and counting have to agree with the parser on what is a tag; otherwise a reveal by
    // character count would drift from the text on screen.
    EXPECT_EQ(ui::StripMarkup(c.text), c.plain);
    EXPECT_EQ(ui::CountVisibleCharacters(c.text), c.visible);
  }
}

TEST(TextMarkup, CountsCodePointsOfMalformedUtf8ByteByByte) {
  EXPECT_EQ(ui::CountCodePoints("h\xc3\xa9llo"), 5);                  // é
  EXPECT_EQ(ui::CountCodePoints("\xe6\x97\xa5\xf0\x9f\x98\x80"), 2);  // 日 and an emoji
  // The lead byte announces three bytes but only two are there, so each counts as one character.
  EXPECT_EQ(ui::CountCodePoints("\xe6\x97"), 2);                      // cut short
  EXPECT_EQ(ui::CountCodePoints("\xff\x80x"), 3);
}

// Only well-formed UTF-8 decodes to its code point; every other byte is U+FFFD on its own, so
// the decoder, the character split and the text field give one verdict.
TEST(TextMarkup, DecodesOnlyWellFormedUtf8) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> want;
  };
  const char32_t R = ui::kReplacementCharacter;
  const Case cases[] = {
      {"ascii and the longest forms",
       "a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80",
       {'a', 0xe9, 0x65e5, 0x1f600}},
      {"the edges of each length",
       "\xc2\x80\xdf\xbf\xe0\xa0\x80\xf4\x8f\xbf\xbf",
       {0x80, 0x7ff, 0x800, 0x10ffff}},
      {"overlong '/' in two bytes", "\xc0\xaf", {R, R}},
      {"overlong NUL in three bytes", "\xe0\x80\x80", {R, R, R}},
      {"overlong U+FFFF in four bytes", "\xf0\x8f\xbf\xbf", {R, R, R, R}},
      {"a high surrogate", "\xed\xa0\x80", {R, R, R}},
      {"a low surrogate", "\xed\xbf\xbf", {R, R, R}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}},
      {"a five-byte lead", "\xf8\x88\x80\x80\x80", {R, R, R, R, R}},
      {"cut short", "\xe6\x97", {R, R}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char32_t> got;
    // The loop has no step of its own: DecodeUtf8 moves `pos` past what it read. It has to advance
    // by at least one byte even on malformed input, or this would not end.
    for (size_t pos = 0; pos < c.text.size();) {
      // Keeps the start of the character, so that the length reported by Utf8CharLength can be
      // compared with the bytes the decoder really consumed.
      size_t at = pos;
      got.push_back(ui::DecodeUtf8(c.text, pos));
      EXPECT_EQ(ui::Utf8CharLength(c.text, at), pos - at);
    }
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(ui::CountCodePoints(c.text), static_cast<int>(c.want.size()));
    EXPECT_EQ(ui::InputField::CodePoints(c.text), static_cast<int>(c.want.size()));
    // The text field takes the well-formed characters (control characters aside) and drops
    // the rest.
    ui::InputField field;
    field.Insert(c.text);
    int kept = 0;
    // Control characters are those below 0x20 and those from 0x7f to 0x9f. In the row of length
    // edges, 0x80 is therefore dropped and 0x7ff, 0x800 and 0x10ffff are kept, which makes three.
    for (char32_t cp : c.want) kept += cp != R && cp >= 0x20 && (cp < 0x7f || cp >= 0xa0);
    EXPECT_EQ(ui::CountCodePoints(field.value), kept);
  }
}

// --- fixtures

// A PNG of `w` × `h`: a frame of `border` pixels in `edge`, the rest in `fill`.
void WritePng(const fs::path& path, int w, int h, int border, uint32_t edge, uint32_t fill) {
  fs::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // A failed ASSERT returns from this helper only; the calling test carries on with the failure
  // recorded.
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // With a width of 16 and a border of 4, columns 0 to 3 and 12 to 15 are edge. A border of 0
      // leaves the whole picture in `fill`.
      bool onEdge = x < border || y < border || x >= w - border || y >= h - border;
      uint32_t c = onEdge ? edge : fill;
      // Rows are stepped by `pitch`, the surface's own row length in bytes, which may be larger
      // than four times the width. The RGBA32 format puts red, green, blue and alpha in that byte
      // order on any machine.
      uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c >> 16 & 0xff;
      p[1] = c >> 8 & 0xff;
      p[2] = c & 0xff;
      p[3] = 0xff;
    }
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything reads it. Binary mode keeps the bytes as given.
  std::ofstream(path, std::ios::binary) << text;
}

// Built-in resources pointed at a temporary folder holding atlases and pictures.
class VisualsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resource folders and settings belong to the whole process. They are saved before anything is
    // changed so that TearDown can put them back for the tests that follow.
    m_SavedDirs = platform::Resources::Instance().ResourceDirs();
    const platform::Json& root = platform::Settings::Instance().Root();
    // Without a `fonts` entry a null value is kept, and TearDown then writes that null back.
    m_SavedFonts = root.contains("fonts") ? root["fonts"] : platform::Json();
    // The process id and the test name keep test processes that run side by side out of each
    // other's folder.
    m_Dir = fs::temp_directory_path() /
            ("ombrelune-visuals-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir / "Atlas");
    // 16 × 16: a red 4-pixel frame around green.
    WritePng(m_Dir / "Atlas" / "Frames.png", 16, 16, 4, 0xff0000, 0x00ff00);
    // The first two entries are valid; `centre` covers just the green inside. The third reaches 8
    // + 16 = 24 in a picture 16 wide, and the fourth has borders of 5 + 5 = 10 in a sprite 8 wide.
    WriteText(m_Dir / "Atlas" / "Frames.json", R"({"texture": "Frames.png", "sprites": [
        {"name": "frame", "rect": [0, 0, 16, 16], "border": [4, 4, 4, 4]},
        {"name": "centre", "rect": [4, 4, 8, 8]},
        {"name": "outside", "rect": [8, 8, 16, 16]},
        {"name": "badborder", "rect": [0, 0, 8, 8], "border": [5, 0, 5, 0]}]})");
    WriteText(m_Dir / "Atlas" / "Broken.json", "{\"texture\": \"Frames.png\", \"sprites\": [");
    WriteText(m_Dir / "Atlas" / "NoPicture.json", R"({"texture": "Missing.png", "sprites": []})");
    WriteText(m_Dir / "Atlas" / "Escape.json", R"({"texture": "../secret.png", "sprites": []})");
    // The path leads to a picture that does exist, so a failure here comes from the climb out of
    // the folder and not from a missing file.
    WriteText(m_Dir / "Bundle" / "Extra.json", R"({"texture": "../Atlas/Frames.png"})");
    // The picture is named relative to the descriptor's folder. Served later under an `Atlas/`
    // path, the same text asks for `Atlas/Blue.png` instead.
    WriteText(m_Dir / "Bundle" / "Extra2.json",
              R"({"texture": "Blue.png", "sprites": [{"name": "blue", "rect": [0, 0, 8, 8]}]})");
    WritePng(m_Dir / "Bundle" / "Blue.png", 8, 8, 0, 0, 0x0000ff);
    WritePng(m_Dir / "Textures" / "Blue.png", 8, 8, 0, 0, 0x0000ff);
    WriteText(m_Dir / "Textures" / "Garbage.png", "not a picture");
    platform::Resources::Instance().SetResourceDirs({m_Dir});
    // Anything reported while the folders were being switched is dropped, so each test starts with
    // an empty list.
    platform::TakeReportedProblems();
  }

  void TearDown() override {
    platform::Resources::Instance().SetResourceDirs(m_SavedDirs);
    platform::Settings::Instance().Set("fonts", m_SavedFonts);
    platform::TakeReportedProblems();
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(m_Dir, ec);
  }

  // Problems reported since the last call that mention every one of `words`.
  static int CountProblems(const std::vector<std::string>& problems,
                           std::initializer_list<std::string> words) {
    return static_cast<int>(std::count_if(problems.begin(), problems.end(), [&](auto& p) {
      return std::all_of(words.begin(), words.end(),
                         [&](auto& w) { return p.find(w) != std::string::npos; });
    }));
  }

  fs::path m_Dir;
  std::vector<fs::path> m_SavedDirs;
  platform::Json m_SavedFonts;
};

// An offscreen RGBA canvas with a software renderer and a scene mapped 1:1 onto it.
struct Canvas {
  Canvas(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    renderer = std::make_unique<ui::Renderer>(sdl);
    scene = std::make_unique<ui::Scene>();
    // With both sizes equal, one UI unit is one pixel. The UI origin is the centre of the canvas,
    // so a node at {0, 0} is centred on (w / 2, h / 2).
    scene->SetUiSize({static_cast<float>(w), static_cast<float>(h)});
    scene->SetPixelSize({static_cast<float>(w), static_cast<float>(h)});
  }
  ~Canvas() {
    // The order matters. The scene and the wrapping renderer go while the SDL renderer beneath
    // them still exists, and the surface goes last because the SDL renderer draws into it.
    scene.reset();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  void Draw() {
    // Opaque black is the background that CountLit treats as unlit.
    renderer->Clear(Color{0, 0, 0, 1});
    scene->Draw(*renderer);
    // SDL may hold draw calls back in a batch. Without the flush, Pixel could read the surface
    // before they have reached it.
    SDL_RenderFlush(sdl);
  }
  // 0xRRGGBB at a pixel (origin top-left).
  uint32_t Pixel(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
  }
  // Counts pixels that are not pure black, so something drawn in black is not seen. The right and
  // bottom limits are exclusive, and a negative one means the edge of the surface.
  int CountLit(int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
    if (x1 < 0) x1 = surface->w;
    if (y1 < 0) y1 = surface->h;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Pixel(x, y) != 0;
    return n;
  }
  // The node lands in the middle of the canvas. The default size of zero suits labels, which set
  // their node's size from the text.
  ui::Node* Add(const std::string& name, Vec2 size = {}) {
    ui::Node* n = scene->Root().AddChild(name);
    n->size = size;
    return n;
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<ui::Renderer> renderer;
  std::unique_ptr<ui::Scene> scene;
};

// --- atlases and assets

TEST_F(VisualsTest, AtlasProblemsAreReportedOnceWithFileAndNameAndYieldNull) {
  ui::Assets assets;
  struct Case {
    const char* atlas;
    std::initializer_list<std::string> words;
  } cases[] = {
      {"Missing", {"Atlas/Missing.json", "not found"}},
      {"Broken", {"Atlas/Broken.json", "JSON"}},
      {"NoPicture", {"Atlas/NoPicture.json", "Atlas/Missing.png"}},
      {"Escape", {"Atlas/Escape.json", "../secret.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atlas);
    EXPECT_EQ(assets.GetAtlas(c.atlas), nullptr);
    // The atlas has just failed, so asking for one of its sprites has to fail quietly. The exact
    // count of one below would catch a second report.
    EXPECT_EQ(assets.GetSprite(c.atlas, "frame"), nullptr);
    auto problems = platform::TakeReportedProblems();
    EXPECT_EQ(CountProblems(problems, c.words), 1) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  }

  // A usable atlas: its bad entries are reported and left out, the rest works.
  const ui::Atlas* frames = assets.GetAtlas("Frames");
  ASSERT_NE(frames, nullptr);
  auto problems = platform::TakeReportedProblems();
  EXPECT_EQ(CountProblems(problems, {"Atlas/Frames.json", "'outside'", "outside the 16x16"}), 1);
  EXPECT_EQ(CountProblems(problems, {"Atlas/Frames.json", "'badborder'", "border"}), 1);
  // Four entries are listed and two were refused.
  EXPECT_EQ(frames->SpriteCount(), 2u);
  ASSERT_NE(frames->Find("frame"), nullptr);
  EXPECT_EQ(frames->Find("frame")->borderLeft, 4);
  EXPECT_EQ(frames->Find("outside"), nullptr);
  EXPECT_EQ(assets.GetAtlas("Frames"), frames);  // cached

  // A missing sprite: reported once with the descriptor and the sprite name.
  EXPECT_EQ(assets.GetSprite("Frames", "nope"), nullptr);
  EXPECT_EQ(assets.GetSprite("Frames", "nope"), nullptr);
  problems = platform::TakeReportedProblems();
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_EQ(CountProblems(problems, {"Atlas/Frames.json", "'nope'"}), 1);
  EXPECT_NE(assets.GetSprite("Frames", "centre"), nullptr);
}

TEST_F(VisualsTest, RegisteredDescriptorsAndSourcesFindBundleAtlases) {
  ui::Assets assets;
  // The registered descriptor's picture may not climb out of its folder either.
  assets.RegisterAtlas("Extra", "Bundle/Extra.json");
  EXPECT_EQ(assets.GetAtlas("Extra"), nullptr);
  EXPECT_EQ(CountProblems(platform::TakeReportedProblems(), {"Bundle/Extra.json"}), 1);
  // Registering the name again replaces the descriptor and also clears the failure remembered for
  // the old one.
  assets.RegisterAtlas("Extra", "Bundle/Extra2.json");
  ASSERT_NE(assets.GetSprite("Extra", "blue"), nullptr);

  // A source added later is consulted after the built-in resources, and an earlier miss is
  // looked up again.
  EXPECT_EQ(assets.GetAtlas("FromBundle"), nullptr);
  platform::TakeReportedProblems();
  // Answers with the bytes of a file or with nothing when it does not have the path. Both the
  // descriptor and its picture are asked for here, under `Atlas/` although they lie in `Bundle`.
  assets.AddSource([this](const std::string& path) -> std::optional<std::vector<uint8_t>> {
    if (path == "Atlas/FromBundle.json") return platform::ReadFile(m_Dir / "Bundle/Extra2.json");
    if (path == "Atlas/Blue.png") return platform::ReadFile(m_Dir / "Bundle/Blue.png");
    return std::nullopt;
  });
  EXPECT_NE(assets.GetSprite("FromBundle", "blue"), nullptr);

  // Pictures: with or without the extension; missing and undecodable ones reported once.
  auto blue = assets.GetImage("Textures/Blue");
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->Width(), 8);
  EXPECT_EQ(assets.GetImage("Textures/Blue.png")->Height(), 8);
  // Compares pointers: the second request hands out the same image rather than decoding it again.
  EXPECT_EQ(assets.GetImage("Textures/Blue"), blue);
  EXPECT_EQ(assets.GetImage("Textures/None"), nullptr);
  EXPECT_EQ(assets.GetImage("Textures/None"), nullptr);
  EXPECT_EQ(assets.GetImage("Textures/Garbage"), nullptr);
  auto problems = platform::TakeReportedProblems();
  // Three failed requests give two reports, because the repeated one for `Textures/None` stays
  // silent.
  EXPECT_EQ(problems.size(), 2u) << ::testing::PrintToString(problems);
  EXPECT_EQ(CountProblems(problems, {"Textures/None", "not found"}), 1);
  EXPECT_EQ(CountProblems(problems, {"Textures/Garbage.png", "not a picture"}), 1);
  EXPECT_EQ(ui::Image::Decode({1, 2, 3}), nullptr);

  // Names that would leave the resource folders reach no source.
  int asked = 0;
  // This source just counts how often it is asked. The count has to stay at zero, which shows that
  // bad names are refused before any source is consulted.
  assets.AddSource([&](const std::string&) -> std::optional<std::vector<uint8_t>> {
    ++asked;
    return std::nullopt;
  });
  EXPECT_EQ(assets.GetImage("../Textures/Blue"), nullptr);
  EXPECT_EQ(assets.GetAtlas("../Frames"), nullptr);
  assets.RegisterAtlas("Abs", "/etc/Frames.json");
  EXPECT_EQ(assets.GetAtlas("Abs"), nullptr);
  EXPECT_EQ(asked, 0);
  problems = platform::TakeReportedProblems();
  // One refusal for each of the three names: two that climb with `..` and one that is an absolute
  // path.
  EXPECT_EQ(CountProblems(problems, {"refused"}), 3) << ::testing::PrintToString(problems);
}

TEST_F(VisualsTest, TemplateWithMissingSpriteOrAtlasCreatesNothing) {
  Canvas canvas(64, 64);
  // Splices a sprite object into a fixed popup with one child, so the cases differ in that object
  // alone. The closing text ends the child, the list and the popup in turn.
  auto build = [&](const std::string& sprite) {
    std::string text = R"({"name": "Popup", "children": [{"name": "Frame", "size": [10, 10],
        "sprite": )" + sprite +
                       "}]}";
    return ui::Template::InstantiateFromText(*canvas.scene, text, "Prefabs/UI/Test/Popup.json",
                                             nullptr);
  };
  struct Case {
    const char* sprite;
    std::initializer_list<std::string> words;
  } cases[] = {
      {R"({"atlas": "Frames", "sprite": "nope"})", {"Popup.json", "Popup/Frame", "'nope'"}},
      {R"({"atlas": "Nowhere", "sprite": "frame"})",
       {"Popup.json", "Popup/Frame", "Atlas/Nowhere.json"}},
      {R"({"atlas": "Frames", "sprite": "frame", "type": "tiled"})", {"Popup.json", "'type'"}},
      {R"({"atlas": "Frames", "sprite": "frame", "fill": 2})", {"Popup.json", "'fill'"}},
      {R"({"sprite": "frame"})", {"Popup.json", "needs an 'atlas'"}},
      {R"({"atlas": "Frames", "sprite": "frame", "colour": "#fff"})", {"Popup.json", "colour"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    EXPECT_EQ(build(c.sprite), nullptr);
    EXPECT_GE(CountProblems(platform::TakeReportedProblems(), c.words), 1);
  }
  // Checked once after all the bad cases: a node left behind by any of them would still be here.
  EXPECT_TRUE(canvas.scene->Root().Children().empty());

  ui::Node* ok = build(R"({"atlas": "Frames", "sprite": "centre", "pixelPerfect": true,
                           "type": "filled", "fill": 0.5, "fillDirection": "radial"})");
  ASSERT_NE(ok, nullptr);
  auto* sprite = ok->Find("Frame")->GetComponent<ui::Sprite>();
  ASSERT_NE(sprite, nullptr);
  // `pixelPerfect` takes the size from the sprite's own 8 x 8 rectangle and overrides the 10 x 10
  // given in the template.
  EXPECT_EQ(ok->Find("Frame")->size, Vec2(8, 8));
  EXPECT_EQ(sprite->fillDirection, ui::Sprite::FillDirection::Radial360);
  EXPECT_TRUE(platform::TakeReportedProblems().empty());
}

// --- sprites and textures

TEST_F(VisualsTest, SlicedSpriteFillsItsWholeRectangleWithBordersAtPixelSize) {
  Canvas canvas(200, 120);
  ui::Node* node = canvas.Add("Frame", {120, 60});  // pixels 40..159 × 30..89
  auto* sprite = node->AddComponent<ui::Sprite>();
  sprite->Set("Frames", "frame");
  sprite->type = ui::Sprite::Type::Sliced;
  canvas.Draw();
  EXPECT_EQ(canvas.CountLit(40, 30, 160, 90), 120 * 60);
  // Together with the count before it, this shows that the rectangle is full and that nothing is
  // drawn outside it.
  EXPECT_EQ(canvas.CountLit(), 120 * 60);
  // The border stays 4 pixels wide; the middle stretches.
  EXPECT_EQ(canvas.Pixel(40, 30), 0xff0000u);
  // Column 43 is the last of the border's four, 40 to 43, and column 44 is the first of the
  // middle. The right side mirrors it at 155 and 156, and the bottom at rows 85 and 86.
  EXPECT_EQ(canvas.Pixel(43, 60), 0xff0000u);
  EXPECT_EQ(canvas.Pixel(44, 60), 0x00ff00u);
  EXPECT_EQ(canvas.Pixel(155, 60), 0x00ff00u);
  EXPECT_EQ(canvas.Pixel(156, 60), 0xff0000u);
  EXPECT_EQ(canvas.Pixel(100, 86), 0xff0000u);
  EXPECT_EQ(canvas.Pixel(100, 85), 0x00ff00u);

  // Under a world scale of 2 the border is 8 pixels.
  node->scale = {2, 2};
  // Half the size under twice the scale covers the same pixels as before, so a changed border is
  // due to the scale alone: it now takes columns 40 to 47.
  node->size = {60, 30};
  canvas.Draw();
  EXPECT_EQ(canvas.CountLit(40, 30, 160, 90), 120 * 60);
  EXPECT_EQ(canvas.Pixel(47, 60), 0xff0000u);
  EXPECT_EQ(canvas.Pixel(48, 60), 0x00ff00u);

  // Simple stretches the whole sprite: the border grows with it.
  node->scale = {1, 1};
  node->size = {160, 80};
  sprite->type = ui::Sprite::Type::Simple;
  canvas.Draw();
  EXPECT_EQ(canvas.CountLit(), 160 * 80);
  // The node starts at column 20 and the picture is stretched tenfold, 160 / 16, so red reaches
  // column 59. A sliced border would already have ended at column 23.
  EXPECT_EQ(canvas.Pixel(20 + 25, 60), 0xff0000u);  // 4 picture pixels are 40 output pixels

  // A missing sprite draws nothing (and is reported once).
  sprite->SetSpriteName("gone");
  canvas.Draw();
  // The second draw is there to show that the missing name is not reported on each frame.
  canvas.Draw();
  EXPECT_EQ(canvas.CountLit(), 0);
  EXPECT_EQ(CountProblems(platform::TakeReportedProblems(), {"'gone'"}), 1);
}

TEST_F(VisualsTest, FilledSpriteShowsItsFillAmount) {
  Canvas canvas(100, 100);
  ui::Node* node = canvas.Add("Bar", {80, 80});  // pixels 10..89
  auto* sprite = node->AddComponent<ui::Sprite>();
  // This sprite is green all over, so the number of lit pixels is the filled area.
  sprite->Set("Frames", "centre");
  sprite->type = ui::Sprite::Type::Filled;
  // The full bar is 80 x 80 = 6400 pixels. A quarter filled horizontally and inverted lights 1600
  // of them, all on the right, and those split into 800 below and 800 above the middle.
  struct Case {
    ui::Sprite::FillDirection direction;
    bool invert;
    float amount;
    int litLeft, litRight, litBottom, litTop;  // lit pixels in each half (approximately)
  } cases[] = {
      {ui::Sprite::FillDirection::Horizontal, false, 0.5f, 3200, 0, 1600, 1600},
      {ui::Sprite::FillDirection::Horizontal, true, 0.25f, 0, 1600, 800, 800},
      {ui::Sprite::FillDirection::Vertical, false, 0.5f, 1600, 1600, 3200, 0},
      {ui::Sprite::FillDirection::Vertical, true, 0.5f, 1600, 1600, 0, 3200},
      // Clockwise from twelve o'clock: a quarter is the top-right quadrant.
      {ui::Sprite::FillDirection::Radial360, false, 0.25f, 0, 1600, 0, 1600},
      {ui::Sprite::FillDirection::Radial360, true, 0.25f, 1600, 0, 0, 1600},
      {ui::Sprite::FillDirection::Radial360, false, 1.f, 3200, 3200, 3200, 3200},
      {ui::Sprite::FillDirection::Horizontal, false, 0.f, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Packs the case into one number for the failure message: direction in the hundreds, inversion
    // in the tens, then the amount.
    SCOPED_TRACE(static_cast<int>(c.direction) * 100 + c.invert * 10 + c.amount);
    sprite->fillDirection = c.direction;
    sprite->invert = c.invert;
    sprite->fillAmount = c.amount;
    canvas.Draw();
    // The canvas is split at 50, which is also the middle of the bar. A line of pixels along one
    // side of the bar is 80 pixels, so the tolerance allows an edge to be off by about one line.
    EXPECT_NEAR(canvas.CountLit(0, 0, 50, 100), c.litLeft, 120);
    EXPECT_NEAR(canvas.CountLit(50, 0, 100, 100), c.litRight, 120);
    EXPECT_NEAR(canvas.CountLit(0, 50, 100, 100), c.litBottom, 120);
    EXPECT_NEAR(canvas.CountLit(0, 0, 100, 50), c.litTop, 120);
  }
}

TEST_F(VisualsTest, TextureDrawsPictureByPathWithUvAndTintAndSurvivesItsRenderer) {
  // Held by pointer so that the canvas and its renderer can be destroyed in the middle of the
  // test.
  auto canvas = std::make_unique<Canvas>(40, 40);
  ui::Node* node = canvas->Add("Picture", {20, 20});
  auto* texture = node->AddComponent<ui::Texture>();
  texture->SetPath("Textures/Blue");
  canvas->Draw();
  EXPECT_EQ(canvas->CountLit(), 400);
  EXPECT_EQ(canvas->Pixel(20, 20), 0x0000ffu);
  texture->color = Color{1, 1, 1, 0.5f};
  canvas->Draw();
  // Half-transparent blue over black leaves about half of 255 in the lowest byte.
  EXPECT_NEAR(static_cast<int>(canvas->Pixel(20, 20) & 0xff), 128, 2);
  EXPECT_EQ(texture->ContentSize(), Vec2(8, 8));
  texture->uvRect = {0, 0, 0.5f, 0.5f};
  // The content is the part of the picture that `uvRect` selects: half of 8 on each axis.
  EXPECT_EQ(texture->ContentSize(), Vec2(4, 4));

  // A picture drawn by one renderer draws again on the next after the first is gone.
  auto image = canvas->scene->GetAssets().GetImage("Textures/Blue");
  // SDL textures belong to the renderer that made them, so what the first renderer uploaded is
  // gone now. The image still held here has to be uploaded afresh for the second one.
  canvas.reset();
  Canvas second(40, 40);
  second.Add("Picture", {10, 10})->AddComponent<ui::Texture>()->SetImage(image);
  second.Draw();
  EXPECT_EQ(second.CountLit(), 100);
}

// --- fonts and labels

ui::Label* AddLabel(Canvas& canvas, const std::string& text, float size = 30, float width = 0) {
  auto* label = canvas.Add("Label")->AddComponent<ui::Label>();
  // The canvas maps units to pixels 1:1, so the font size is also a height in pixels. A width of 0
  // sets no wrapping width.
  label->SetFontSize(size);
  label->SetWidth(width);
  label->SetText(text);
  return label;
}

TEST_F(VisualsTest, LabelDrawsCrispTextInItsColoursAndCachesRuns) {
  Canvas canvas(400, 160);
  ui::Label* label = AddLabel(canvas, "Hello [FF0000]red[-] [b]bold[/b]");
  canvas.Draw();
  int lit = canvas.CountLit();
  EXPECT_GT(lit, 300);
  Vec2 size = label->ContentSize();
  EXPECT_GT(size.x, 100);
  EXPECT_LT(size.x, 400);
  EXPECT_NEAR(size.y, 30, 1);
  EXPECT_EQ(label->GetNode()->size, size);  // resize: the node follows the text
  // Lit pixels stay within the node's rectangle (plus the glyphs' descent).
  int left = static_cast<int>(200 - size.x / 2), right = static_cast<int>(200 + size.x / 2);
  EXPECT_EQ(canvas.CountLit(0, 0, left - 1, 160) + canvas.CountLit(right + 2, 0, 400, 160), 0);
  // The label is centred on row 80 and 30 high, rows 65 to 95. The limits of 60 and 100 leave five
  // rows on each side for parts of glyphs that stick out.
  EXPECT_EQ(canvas.CountLit(0, 0, 400, 60) + canvas.CountLit(0, 100, 400, 160), 0);
  int red = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 400; ++x) {
      uint32_t p = canvas.Pixel(x, y);
      // Strong red with little green picks out the coloured word: white text has both channels
      // high, and its soft edges dim both together.
      red += (p >> 16) > 0x80 && (p >> 8 & 0xff) < 0x40;
    }
  EXPECT_GT(red, 20);

  // Drawing again and drawing the same text elsewhere render nothing new.
  ui::Fonts& fonts = canvas.scene->GetAssets().GetFonts();
  size_t runs = fonts.CachedRunCount();
  canvas.Draw();
  // The same text at the same size in a second label, moved 40 units away so that the two do not
  // overlap and their lit pixels can be added up.
  AddLabel(canvas, "Hello [FF0000]red[-] [b]bold[/b]")->GetNode()->position = {0, 40};
  canvas.Draw();
  EXPECT_EQ(fonts.CachedRunCount(), runs);
  // An exact doubling means that the second label shows the same pixels as the first.
  EXPECT_EQ(canvas.CountLit(), 2 * lit);

  // The reveal shows the first characters only.
  label->SetMaxVisibleCharacters(0);
  canvas.Draw();
  // With the first label showing nothing, what remains lit is the second label. Its count is
  // therefore subtracted from the partial reveal below.
  EXPECT_EQ(canvas.CountLit(), lit);
  label->SetMaxVisibleCharacters(5);
  canvas.Draw();
  int partial = canvas.CountLit() - lit;
  EXPECT_GT(partial, 30);
  EXPECT_LT(partial, lit / 2);
  // Tags do not count, and the reveal limit does not change the total: `Hello red bold` is 5 + 1 +
  // 3 + 1 + 4 = 14.
  EXPECT_EQ(label->VisibleCharacterCount(), 14);

  // Markup off: the tags print.
  label->SetMaxVisibleCharacters(-1);
  label->SetSupportMarkup(false);
  EXPECT_GT(label->ContentSize().x, size.x);
  // The tags now count as text: 8 for the colour, 3 for its end, 3 and 4 for bold, which is 18 on
  // top of the 14.
  EXPECT_EQ(label->VisibleCharacterCount(), 32);
}

TEST_F(VisualsTest, RunCacheStaysBounded) {
  Canvas canvas(64, 64);
  ui::Label* label = AddLabel(canvas, "", 12);
  ui::Fonts& fonts = canvas.scene->GetAssets().GetFonts();
  // Each round draws a text not seen before, so each one asks for a new cached run. The count has
  // to end exactly at the limit, neither above it nor emptied.
  for (int i = 0; i < 600; ++i) {
    label->SetText("n" + std::to_string(i));
    canvas.Draw();
  }
  EXPECT_EQ(fonts.CachedRunCount(), ui::Fonts::kRunCacheSize);
}

TEST_F(VisualsTest, LabelsWrapLatinAtSpacesAndCjkBetweenCharacters) {
  Canvas canvas(720, 400);
  const std::string latin =
      "The quick brown fox jumps over the lazy dog while the moon rises above the old harbour";
  ui::Label* label = AddLabel(canvas, latin, 30, 300);
  auto lines = label->PrintedLines();
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  for (auto& l : lines) {
    EXPECT_FALSE(l.empty());
    EXPECT_NE(l.front(), ' ');
    EXPECT_NE(l.back(), ' ');
    // The lines are glued back together with one space each. Getting the original back shows that
    // each break used up one space and lost no letters.
    joined += (joined.empty() ? "" : " ") + l;
  }
  EXPECT_EQ(joined, latin);
  // Half a unit of slack for rounding in the measured widths.
  EXPECT_LE(label->ContentSize().x, 300.5f);
  // With a wrapping width set, the node takes that width even when the longest line is shorter.
  EXPECT_EQ(label->GetNode()->size.x, 300);
  // The first line is as high as the font and each further one adds 1.3 times that. Three lines
  // would give 30 * (1 + 2 * 1.3) = 108.
  EXPECT_NEAR(label->ContentSize().y, 30 * (1 + (lines.size() - 1) * 1.3f), 1);

  // A word longer than the line breaks between letters.
  label->SetText("Supercalifragilisticexpialidocious");
  label->SetWidth(150);
  lines = label->PrintedLines();
  ASSERT_GT(lines.size(), 1u);
  joined.clear();
  // Joined without spaces this time: a forced break inside a word adds no hyphen and drops
  // nothing.
  for (auto& l : lines) joined += l;
  EXPECT_EQ(joined, "Supercalifragilisticexpialidocious");
  EXPECT_LE(label->ContentSize().x, 150.5f);

  // Japanese has no spaces: lines break between characters, never before a full stop.
  const std::string japanese =
      "月が昇ると港の古い灯台が静かに光り始めた。彼女は窓辺に立って、遠くの船を見つめていた。";
  label->SetText(japanese);
  label->SetWidth(200);
  lines = label->PrintedLines();
  ASSERT_GT(lines.size(), 3u);
  joined.clear();
  for (auto& l : lines) {
    // Searching backwards from position 0 can match just the start of the line, so a result of 0
    // would mean that the line begins with this mark.
    EXPECT_NE(l.rfind("。", 0), 0u) << l;
    EXPECT_NE(l.rfind("、", 0), 0u) << l;
    joined += l;
  }
  EXPECT_EQ(joined, japanese);
  EXPECT_LE(label->ContentSize().x, 200.5f);
  // And it is drawn (by the CJK font).
  canvas.Draw();
  EXPECT_GT(canvas.CountLit(), 1000);

  // Line breaks in the text always break.
  label->SetText("one\ntwo\n\nfour");
  label->SetWidth(0);
  // Two line breaks in a row keep an empty line between them.
  EXPECT_EQ(label->PrintedLines(), (std::vector<std::string>{"one", "two", "", "four"}));
}

TEST_F(VisualsTest, KoreanLabelsWrapBetweenWordsAndJapaneseKeepsSmallKana) {
  Canvas canvas(720, 400);
  // The line-break language is shared by the whole process. A destructor puts it back even when a
  // failed ASSERT leaves the test early.
  struct Restore {
    ~Restore() { ui::SetLineBreakLanguage("en"); }
  } restore;
  ui::SetLineBreakLanguage("ko");
  const std::string korean = "달빛이 비치는 오래된 항구에서 그녀는 조용히 편지를 읽기 시작했다.";
  ui::Label* label = AddLabel(canvas, korean, 30, 260);
  std::vector<std::string> lines = label->PrintedLines();
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  for (const std::string& l : lines) joined += (joined.empty() ? "" : " ") + l;
  EXPECT_EQ(joined, korean);  // every wrap took the place of a space
  EXPECT_LE(label->ContentSize().x, 260.5f);

  ui::SetLineBreakLanguage("ja");
  const std::string japanese = "ちょっとキャッシュカードを持っていってください。";
  label = AddLabel(canvas, japanese, 30, 100);
  lines = label->PrintedLines();
  ASSERT_GT(lines.size(), 3u);
  joined.clear();
  for (const std::string& l : lines) {
    // Small kana, the long-vowel mark and the full stop belong to the character before them, so
    // none of them may open a line. The narrow width of 100 forces many breaks and gives the rule
    // plenty of chances to fail.
    for (const char* never : {"ょ", "っ", "ャ", "ッ", "ュ", "ー", "。"})
      EXPECT_NE(l.rfind(never, 0), 0u) << l;
    joined += l;
  }
  EXPECT_EQ(joined, japanese);
}

TEST_F(VisualsTest, ShrinkAndClampKeepTextInsideTheNode) {
  Canvas canvas(720, 400);
  ui::Label* label = AddLabel(canvas, "A rather long sentence that cannot fit at full size", 40, 0);
  label->SetOverflow(ui::Label::Overflow::Shrink);
  // With Shrink the node's size is the box that the text has to fit into, so it must stay as set
  // instead of following the text.
  label->GetNode()->size = {300, 60};
  EXPECT_LT(label->PrintedFontSize(), 40);
  EXPECT_LE(label->ContentSize().x, 300.5f);
  EXPECT_EQ(label->GetNode()->size, Vec2(300, 60));

  label->SetWidth(300);
  label->SetText("A rather long sentence that wraps onto several lines and still has to fit");
  // Now the height is the tight limit. At size 40 two lines would need 40 + 52 = 92 units against
  // 60, so the font has to shrink until the wrapped lines fit.
  EXPECT_LE(label->ContentSize().y, 60.5f);
  EXPECT_GT(label->LineCount(), 1);

  label->SetOverflow(ui::Label::Overflow::Clamp);
  label->GetNode()->size = {300, 100};
  // Clamp takes the other way out: the font keeps its size and the lines that do not fit are left
  // out.
  EXPECT_EQ(label->PrintedFontSize(), 40);
  EXPECT_EQ(label->LineCount(), 2);  // 40 + 52 fits 100; a third line would not
}

TEST_F(VisualsTest, MissingFontFileIsReportedOnceAndLabelsDrawNothing) {
  // Every face is pointed at a missing file, so that no other face can stand in and put pixels on
  // the canvas.
  for (const char* key : {"latin", "latinBold", "latinItalic", "latinBoldItalic", "cjk", "cjkBold"})
    platform::Settings::Instance().Set(std::string("fonts.") + key,
                                       std::string("/nonexistent/") + key + ".ttf");
  Canvas canvas(200, 100);
  ui::Label* label = AddLabel(canvas, "Hello [b]world[/b] 日本");
  label->SetEffect(ui::Label::Effect::Outline);
  canvas.Draw();
  canvas.Draw();
  // A new text has to look for the fonts again, and still no second report may come of it.
  label->SetText("Something else");
  canvas.Draw();
  EXPECT_EQ(canvas.CountLit(), 0);
  // Without a font nothing can be measured, so the size falls back to zero.
  EXPECT_EQ(label->ContentSize(), Vec2());
  auto problems = platform::TakeReportedProblems();
  EXPECT_EQ(CountProblems(problems, {"/nonexistent/latin.ttf"}), 1)
      << ::testing::PrintToString(problems);
  EXPECT_EQ(CountProblems(problems, {"/nonexistent/cjk.ttf"}), 1);

  // Only the bold file missing: bold text is drawn from the regular face.
  platform::Settings::Instance().Set("fonts", m_SavedFonts);
  platform::Settings::Instance().Set("fonts.latinBold", "/nonexistent/bold.ttf");
  // Drops what the assets remember about fonts, including the missing ones. Without this the
  // restored settings would not take effect.
  canvas.scene->GetAssets().Clear();
  label->SetText("[b]Bold[/b]");
  canvas.Draw();
  EXPECT_GT(canvas.CountLit(), 100);
  EXPECT_EQ(CountProblems(platform::TakeReportedProblems(), {"/nonexistent/bold.ttf"}), 1);
}

TEST_F(VisualsTest, LabelTemplateKeys) {
  Canvas canvas(720, 200);
  ui::Node* root = ui::Template::InstantiateFromText(*canvas.scene, R"({"name": "Root",
      "label": {"text": "[b]Hi[/b]", "size": 22, "width": 400, "align": "right",
                "valign": "top", "spacing": 1.5, "color": "#336699", "depth": 3,
                "overflow": "clamp", "outline": "#000000", "textCode": 600001,
                "source": "local"}})",
                                                     "Label.json", nullptr);
  ASSERT_NE(root, nullptr) << ::testing::PrintToString(platform::TakeReportedProblems());
  auto* label = root->GetComponent<ui::Label>();
  // The text comes back with its tags; markup is interpreted for display and not removed from the
  // stored value.
  EXPECT_EQ(label->Text(), "[b]Hi[/b]");
  EXPECT_EQ(label->FontSize(), 22);
  EXPECT_EQ(label->Width(), 400);
  EXPECT_EQ(label->Alignment(), ui::Label::Align::Right);
  EXPECT_EQ(label->VerticalAlignment(), ui::Label::VAlign::Top);
  EXPECT_EQ(label->LineSpacing(), 1.5f);
  EXPECT_EQ(label->GetOverflow(), ui::Label::Overflow::Clamp);
  EXPECT_EQ(label->GetEffect(), ui::Label::Effect::Outline);
  EXPECT_EQ(label->color, Color::FromRgb(0x336699));
  EXPECT_EQ(label->depth, 3);
  EXPECT_EQ(label->textCode, 600001);
  EXPECT_EQ(label->textSource, "local");

  // Each entry has one mistake. Giving both a shadow and an outline is one too, as a label holds a
  // single effect.
  for (const char* bad : {R"({"align": "middle"})", R"({"size": -1})", R"({"source": "web"})",
                          R"({"overflow": "wrap"})", R"({"shadow": "#000", "outline": "#000"})",
                          R"({"font": "Arial"})"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ui::Template::InstantiateFromText(
                  *canvas.scene, std::string(R"({"name": "L", "label": )") + bad + "}", "Bad.json",
                  nullptr),
              nullptr);
    EXPECT_GE(CountProblems(platform::TakeReportedProblems(), {"Bad.json"}), 1);
  }
}

TEST_F(VisualsTest, SavePngWritesWhatWasDrawn) {
  Canvas canvas(32, 16);
  canvas.Add("Picture", {16, 16})->AddComponent<ui::Texture>()->SetPath("Textures/Blue.png");
  canvas.Draw();
  // Written into the test's own folder, so it is removed along with the rest in TearDown.
  fs::path out = m_Dir / "shot.png";
  ASSERT_TRUE(canvas.renderer->SavePng(out.string()));
  auto image = ui::Image::Decode(*platform::ReadFile(out));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 32);
  EXPECT_EQ(image->Height(), 16);
  // Row 8, column 16, four bytes per pixel. The picture is 16 wide in the middle of 32 columns, 8
  // to 23, so this point lies well inside it.
  const uint8_t* p =
      static_cast<const uint8_t*>(image->Surface()->pixels) + 8 * image->Surface()->pitch + 16 * 4;
  // Blue is the third byte and red the first, so swapped channels in the saved file would fail
  // both checks.
  EXPECT_EQ(p[2], 0xff);
  EXPECT_EQ(p[0], 0);
}

}  // namespace
