/*
 * Opens font faces on demand, picks a family per character, and measures and renders runs of text.
 * Callers choose a family with FamilyFor and pass it to Measure, Metrics or Render, which get
 * their face through Impl::Face. Faces, failed files, glyph answers and rendered runs are cached
 * until Reload, which also raises the generation so that holders of old layouts can tell.
 */
#include "platform/ui/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <compare>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Renderer.h"

namespace ui {

namespace {

constexpr int kProbeSize = 16;
// Requested sizes are clamped to this before a face is opened.
constexpr int kMaxPixelSize = 1024;
// Open fonts are cheap but not free (each keeps its own glyph cache); sizes come from a small
// type scale, so reaching this means something animates the font size.
constexpr size_t kMaxOpenFonts = 48;

// The synthetic style is part of the key because it is set on the open font itself; sharing one
// font between styles would change how the others draw.
struct FontKey {
  std::string path;
  int size;
  int synthetic;
  auto operator<=>(const FontKey&) const = default;
};

int TtfStyle(int style) {
  return ((style & kFontBold) ? TTF_STYLE_BOLD : 0) |
         ((style & kFontItalic) ? TTF_STYLE_ITALIC : 0);
}

}  // namespace

struct Fonts::Impl {
  bool configured = false;
  bool ttfReady = false;
  bool ttfFailed = false;
  // Files by family, then by style bits (regular, bold, italic, bold italic); empty = none.
  std::string files[2][4];
  // Owns the fonts. A pointer taken from here is good only until the next CloseAll, which opening
  // another face can trigger, so fetch it anew for each use.
  std::map<FontKey, TTF_Font*> open;
  std::set<std::string> failedFiles;
  std::set<std::string> reported;
  std::unordered_map<char32_t, bool> latinHas;
  int familyOk[2] = {-1, -1};  // unknown, no, yes

  struct Entry {
    std::string key;
    std::shared_ptr<Image> image;
  };
  // List iterators survive reordering and the removal of other entries, which lets `runIndex`
  // point straight into the list.
  std::list<Entry> runs;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> runIndex;

  ~Impl() {
    // Fonts must be closed before the engine that made them shuts down.
    CloseAll();
    if (ttfReady) TTF_Quit();
  }

  void CloseAll() {
    for (auto& [key, font] : open) TTF_CloseFont(font);
    open.clear();
  }

  void Configure() {
    if (configured) return;
    configured = true;
    auto& s = platform::Settings::Instance();
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    const std::string noto = "/usr/share/fonts/opentype/noto/";
    // The second index is the style bits: 0 regular, 1 bold, 2 italic, 3 both. The cjk italic
    // slots stay empty, so Face synthesises the slant.
    files[0][0] = s.GetString("fonts.latin", dejavu + "DejaVuSans.ttf");
    files[0][1] = s.GetString("fonts.latinBold", dejavu + "DejaVuSans-Bold.ttf");
    files[0][2] = s.GetString("fonts.latinItalic", dejavu + "DejaVuSans-Oblique.ttf");
    files[0][3] = s.GetString("fonts.latinBoldItalic", dejavu + "DejaVuSans-BoldOblique.ttf");
    files[1][0] = s.GetString("fonts.cjk", noto + "NotoSansCJK-Regular.ttc");
    files[1][1] = s.GetString("fonts.cjkBold", noto + "NotoSansCJK-Bold.ttc");
    files[1][2].clear();
    files[1][3].clear();
  }

  TTF_Font* OpenFile(const std::string& path, int size, int synthetic) {
    if (path.empty() || failedFiles.count(path)) return nullptr;
    FontKey key{path, size, synthetic};
    if (auto it = open.find(key); it != open.end()) return it->second;
    if (!ttfReady) {
      if (ttfFailed) return nullptr;
      if (TTF_Init() != 0) {
        ttfFailed = true;
        platform::LogError(std::string("fonts: cannot start the font engine: ") + TTF_GetError());
        return nullptr;
      }
      ttfReady = true;
    }
    // Makes room by closing the whole set, before the new font is opened so that it is not closed
    // too.
    if (open.size() >= kMaxOpenFonts) CloseAll();
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, 0);
    if (!font) {
      // One failure rules the file out for all sizes and styles until Reload. `reported` is not
      // cleared there, so a file that fails again is not logged twice.
      failedFiles.insert(path);
      if (reported.insert(path).second)
        platform::LogError("font file " + path + " cannot be opened: " + TTF_GetError());
      return nullptr;
    }
    if (synthetic) TTF_SetFontStyle(font, TtfStyle(synthetic));
    open.emplace(std::move(key), font);
    return font;
  }

  // The face that draws `style`: its own file, else a related file with the missing part
  // synthesised, else the regular face with the whole style synthesised.
  TTF_Font* Face(FontFamily family, int style, int px) {
    Configure();
    px = std::clamp(px, 1, kMaxPixelSize);
    const auto& f = files[static_cast<int>(family)];
    style &= kFontBold | kFontItalic;
    // Cjk bold italic has no file of its own, so it goes on to the bold file with a synthetic
    // italic, and to the regular file with both synthesised if bold cannot be opened.
    if (TTF_Font* font = OpenFile(f[style], px, 0)) return font;
    if (style == (kFontBold | kFontItalic)) {
      if (TTF_Font* font = OpenFile(f[kFontBold], px, kFontItalic)) return font;
      if (TTF_Font* font = OpenFile(f[kFontItalic], px, kFontBold)) return font;
    }
    if (style != kFontRegular) return OpenFile(f[kFontRegular], px, style);
    return nullptr;
  }

  bool FamilyOk(FontFamily family) {
    // The answer is kept after the first probe, so later calls open nothing.
    int& ok = familyOk[static_cast<int>(family)];
    if (ok < 0) ok = Face(family, kFontRegular, kProbeSize) ? 1 : 0;
    return ok == 1;
  }
};

Fonts::Fonts() : m(std::make_unique<Impl>()) {}
Fonts::~Fonts() = default;

bool Fonts::Usable() {
  return m->FamilyOk(FontFamily::Latin) || m->FamilyOk(FontFamily::Cjk);
}

// Without a latin face the answer is Cjk, even if that cannot be opened either. ASCII goes to
// latin without a glyph test, and so does everything when cjk is unusable. Other code points are
// looked up once and remembered.
FontFamily Fonts::FamilyFor(char32_t cp) {
  if (!m->FamilyOk(FontFamily::Latin)) return FontFamily::Cjk;
  if (cp < 0x80 || !m->FamilyOk(FontFamily::Cjk)) return FontFamily::Latin;
  auto it = m->latinHas.find(cp);
  if (it == m->latinHas.end()) {
    TTF_Font* probe = m->Face(FontFamily::Latin, kFontRegular, kProbeSize);
    bool has = probe && TTF_GlyphIsProvided32(probe, static_cast<Uint32>(cp)) != 0;
    it = m->latinHas.emplace(cp, has).first;
  }
  return it->second ? FontFamily::Latin : FontFamily::Cjk;
}

int Fonts::Measure(std::string_view text, FontFamily family, int style, int pixelSize) {
  if (text.empty()) return 0;
  TTF_Font* font = m->Face(family, style, pixelSize);
  if (!font) return 0;
  // SDL_ttf needs a terminated string, which a string_view does not promise.
  std::string s(text);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

bool Fonts::Metrics(FontFamily family, int style, int pixelSize, FontMetrics& out) {
  TTF_Font* font = m->Face(family, style, pixelSize);
  if (!font) return false;
  out.ascent = TTF_FontAscent(font);
  // SDL_ttf gives the descent as a negative number; FontMetrics counts it as pixels below the
  // baseline.
  out.descent = -TTF_FontDescent(font);
  out.height = TTF_FontHeight(font);
  return true;
}

std::shared_ptr<Image> Fonts::Render(std::string_view text, FontFamily family, int style,
                                     int pixelSize) {
  if (text.empty()) return nullptr;
  std::string key;
  key.reserve(text.size() + 8);
  key += static_cast<char>('0' + static_cast<int>(family));
  key += static_cast<char>('0' + style);
  key += std::to_string(pixelSize);
  // Separates size from text; without it size 1 with "23" and size 12 with "3" would share a key.
  // Latin bold at 24 starts with "0124".
  key += '\x1f';
  key += text;
  if (auto it = m->runIndex.find(key); it != m->runIndex.end()) {
    // Moves the run to the front without copying, so the stored iterator stays valid.
    m->runs.splice(m->runs.begin(), m->runs, it->second);
    return it->second->image;
  }
  TTF_Font* font = m->Face(family, style, pixelSize);
  if (!font) return nullptr;
  std::string s(text);
  // Drawn white so that the tint applied later gives the final colour.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
  auto image = Image::FromSurface(surface);
  if (!image) return nullptr;
  m->runs.push_front({key, image});
  m->runIndex.emplace(std::move(key), m->runs.begin());
  // Drops the least recently used runs. The index entry goes first because its key is read from
  // the list entry; an image still held by a label lives on.
  while (m->runs.size() > kRunCacheSize) {
    m->runIndex.erase(m->runs.back().key);
    m->runs.pop_back();
  }
  return image;
}

void Fonts::Reload() {
  m->CloseAll();
  m->runs.clear();
  m->runIndex.clear();
  m->latinHas.clear();
  m->failedFiles.clear();
  m->familyOk[0] = m->familyOk[1] = -1;
  // The next Face call reads the settings again, so nothing is reopened here.
  m->configured = false;
  ++m_Generation;
}

size_t Fonts::CachedRunCount() const {
  return m->runs.size();
}

}  // namespace ui
