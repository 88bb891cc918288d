/*
 * Turns a list of encoded pictures into one sheet and its descriptor text. Each picture is decoded
 * to a common four-byte pixel format and checked, the sizes go to the shelf layout, and the
 * pictures are then copied to the places it returns. Pictures, sizes, boxes and places run
 * parallel to the given sprites, so one index serves them all. Problems are gathered over all
 * sprites before any sheet is made.
 */
#include "lib/AtlasPacker.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <set>

#include "lib/AtlasLayout.h"

namespace platform {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Returns a null pointer with `error` set when a step fails. RGBA32 means the bytes R, G, B, A in
// memory on every platform, four to a pixel, which Pixel and the row copies in Pack rely on.
SurfacePtr Decode(const std::vector<uint8_t>& bytes, std::string& error) {
  SurfacePtr none(nullptr, SDL_FreeSurface);
  if (bytes.empty()) {
    error = "empty file";
    return none;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return none;
  }
  // The stream reads straight from `bytes` without a copy, and the 1 hands it to IMG_Load_RW,
  // which closes it whether or not loading succeeds.
  SurfacePtr loaded(IMG_Load_RW(rw, 1), SDL_FreeSurface);
  if (!loaded) {
    error = std::string("not a picture: ") + IMG_GetError();
    return none;
  }
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                  SDL_FreeSurface);
  if (!rgba) error = std::string("cannot convert: ") + SDL_GetError();
  return rgba;
}

// The pitch counts bytes and may be larger than width * 4, so the row is found in bytes and x is
// added only after the cast. Callers must keep x and y inside the surface.
uint32_t* Pixel(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch) + x;
}

// SDL_RWops that appends what is written to a vector (SDL has no growing memory stream).
struct VectorSink {
  static SDL_RWops* Create(std::vector<uint8_t>* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* ops) -> Sint64 {
      return static_cast<Sint64>(
          static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ops, Sint64 offset, int whence) -> Sint64 {
      auto* v = static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1);
      // Only "where am I" is needed by the PNG writers; anything else is refused.
      if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) {
        return static_cast<Sint64>(v->size());
      }
      return -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) -> size_t {
      auto* v = static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1);
      const auto* bytes = static_cast<const uint8_t*>(data);
      v->insert(v->end(), bytes, bytes + size * count);
      return count;
    };
    // Frees just the SDL_RWops; the vector belongs to whoever called Create and must outlive the
    // stream.
    rw->close = [](SDL_RWops* ops) -> int {
      SDL_FreeRW(ops);
      return 0;
    };
    return rw;
  }
};

}  // namespace

std::optional<AtlasPacker::Result> AtlasPacker::Pack(const std::string& textureName,
                                                     const std::vector<Sprite>& sprites,
                                                     std::vector<std::string>& errors,
                                                     int padding) {
  size_t before = errors.size();
  padding = std::max(0, padding);
  std::vector<SurfacePtr> pictures;
  std::vector<std::pair<int, int>> sizes;
  std::set<std::string> names;
  for (const Sprite& sprite : sprites) {
    std::string problem;
    SurfacePtr picture = Decode(sprite.picture, problem);
    // Checked before the early `continue`, so a repeated name is reported even when its picture is
    // also bad.
    if (!names.insert(sprite.name).second) errors.push_back("sprite \"" + sprite.name + "\" twice");
    if (!picture) {
      errors.push_back("sprite \"" + sprite.name + "\": " + problem);
      pictures.emplace_back(nullptr, SDL_FreeSurface);
      sizes.emplace_back(0, 0);
      continue;
    }
    auto [l, b, r, t] = sprite.border;
    // Opposite borders may meet but not overlap: in a picture 10 wide, left 6 with right 4 passes
    // and left 6 with right 5 does not.
    if (l < 0 || b < 0 || r < 0 || t < 0 || l + r > picture->w || b + t > picture->h) {
      errors.push_back("sprite \"" + sprite.name + "\": border [" + std::to_string(l) + ", " +
                       std::to_string(b) + ", " + std::to_string(r) + ", " + std::to_string(t) +
                       "] does not fit its " + std::to_string(picture->w) + " x " +
                       std::to_string(picture->h) + " picture");
    }
    sizes.emplace_back(picture->w, picture->h);
    pictures.push_back(std::move(picture));
  }
  if (errors.size() != before) return std::nullopt;

  std::vector<atlas::Box> boxes;
  for (size_t i = 0; i < sprites.size(); ++i)
    boxes.push_back({sprites[i].name, sizes[i].first, sizes[i].second, sprites[i].border});
  atlas::Layout layout = atlas::PackShelves(boxes, padding, kMaxSheetSize);
  if (layout.width == 0) {
    errors.push_back("the sprites do not fit in one " + std::to_string(kMaxSheetSize) + " x " +
                     std::to_string(kMaxSheetSize) + " sheet");
    return std::nullopt;
  }

  SurfacePtr sheet(
      SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (!sheet) {
    errors.push_back(std::string("cannot create the sheet: ") + SDL_GetError());
    return std::nullopt;
  }
  for (int y = 0; y < sheet->h; ++y) std::memset(Pixel(sheet.get(), 0, y), 0, sheet->w * 4);
  // With padding 2 each sprite gets a ring one pixel wide, so the rings of two neighbours touch
  // without overlapping. Rounding down keeps this true for odd padding: 3 also gives 1.
  int extrude = padding / 2;
  for (size_t i = 0; i < sprites.size(); ++i) {
    SDL_Surface* picture = pictures[i].get();
    auto [w, h] = sizes[i];
    auto [atX, atY] = layout.places[i];
    for (int y = 0; y < h; ++y)
      std::memcpy(Pixel(sheet.get(), atX, atY + y), Pixel(picture, 0, y), w * 4);
    if (w == 0 || h == 0) continue;
    // x and y run over the sprite and its ring. For w = 10 and extrude = 1, x = -1 reads column 0
    // and x = 10 reads column 9; a corner of the ring repeats the nearest corner pixel.
    for (int y = -extrude; y < h + extrude; ++y) {
      for (int x = -extrude; x < w + extrude; ++x) {
        if (x >= 0 && x < w && y >= 0 && y < h) continue;
        int sx = std::clamp(x, 0, w - 1);
        int sy = std::clamp(y, 0, h - 1);
        *Pixel(sheet.get(), atX + x, atY + y) = *Pixel(picture, sx, sy);
      }
    }
  }

  Result result;
  result.width = layout.width;
  result.height = layout.height;
  SDL_RWops* sink = VectorSink::Create(&result.png);
  // The final 1 has the sink closed after saving, which runs its close callback and frees it; the
  // bytes stay in result.png.
  if (!sink || IMG_SavePNG_RW(sheet.get(), sink, 1) != 0) {
    errors.push_back(std::string("cannot encode the sheet: ") + IMG_GetError());
    return std::nullopt;
  }

  result.descriptor = atlas::Descriptor(textureName, boxes, layout);
  return result;
}

}  // namespace platform
