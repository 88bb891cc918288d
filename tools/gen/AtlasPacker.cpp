/*
 * Sorts sprite sizes tallest first, lays them out in rows at each power-of-two width, and keeps
 * the smallest sheet that fits. BuildAtlas passes the picture sizes to PackShelves, draws the
 * pictures at the returned positions, extrudes their edges, and writes the same rectangles as
 * JSON. Sizes, placements and sprites share one index, so the sort works on a list of indices and
 * leaves the caller's order intact.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace gen {

namespace {

int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

// Shelf layout at a fixed sheet width; returns the used height, or -1 when a sprite is wider
// than the sheet.
int LayoutAtWidth(const std::vector<Size>& sizes, const std::vector<size_t>& order, int width,
                  int padding, std::vector<Placement>& places) {
  places.assign(sizes.size(), {});
  int x = padding, y = padding, shelf = 0;
  for (size_t i : order) {
    const Size s = sizes[i];
    // Padding is needed on both sides: with padding 2, a sprite 13 wide needs 17 and fails at
    // width 16.
    if (s.w + 2 * padding > width) return -1;
    if (x + s.w + padding > width) {
      x = padding;
      y += shelf + padding;
      shelf = 0;
    }
    places[i] = {x, y};
    x += s.w + padding;
    shelf = std::max(shelf, s.h);
  }
  return y + shelf + padding;
}

void AppendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
}

}  // namespace

SheetLayout PackShelves(const std::vector<Size>& sizes, int padding, int maxSize) {
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
    return sizes[a].w > sizes[b].w;
  });

  SheetLayout best;
  long bestArea = 0;
  std::vector<Placement> places;
  // A failed width is skipped, not final, since a wider sheet may still fit. An empty list also
  // succeeds: with padding 2 it gives 16 x 4.
  for (int width = 16; width <= maxSize; width *= 2) {
    int used = LayoutAtWidth(sizes, order, width, padding, places);
    if (used < 0) continue;
    int height = NextPowerOfTwo(used);
    if (height > maxSize) continue;
    long area = static_cast<long>(width) * height;
    // Smallest sheet first; among equal areas the squarer one, which GPUs and viewers prefer.
    bool better = best.width == 0 || area < bestArea ||
                  (area == bestArea && std::max(width, height) < std::max(best.width, best.height));
    if (better) {
      best.width = width;
      best.height = height;
      // Copied, because the next width overwrites places.
      best.places = places;
      bestArea = area;
    }
  }
  return best;
}

AtlasSheet BuildAtlas(const std::string& textureName, const std::vector<Sprite>& sprites,
                      int padding) {
  AtlasSheet sheet;
  std::vector<Size> sizes;
  for (const Sprite& s : sprites) sizes.push_back({s.picture.Width(), s.picture.Height()});
  SheetLayout layout = PackShelves(sizes, padding);
  // Nothing fitted: the caller gets the default 1 x 1 picture with ok still false.
  if (layout.width == 0) return sheet;

  sheet.picture = Canvas(layout.width, layout.height);
  for (size_t i = 0; i < sprites.size(); ++i)
    sheet.picture.Draw(sprites[i].picture, layout.places[i].x, layout.places[i].y);
  // Each sprite spreads over half the padding only, so neighbours' copied edges cannot overlap;
  // padding 2 gives one pixel each.
  for (size_t i = 0; i < sprites.size(); ++i)
    sheet.picture.Extrude(layout.places[i].x, layout.places[i].y, sizes[i].w, sizes[i].h,
                          padding / 2);

  std::string& json = sheet.descriptor;
  json = "{\n  \"texture\": \"";
  AppendEscaped(json, textureName);
  json += "\",\n  \"sprites\": [\n";
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    const Placement p = layout.places[i];
    json += "    {\"name\": \"";
    AppendEscaped(json, s.name);
    json += "\", \"rect\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
            std::to_string(sizes[i].w) + ", " + std::to_string(sizes[i].h) + "], \"border\": [" +
            std::to_string(s.border.left) + ", " + std::to_string(s.border.bottom) + ", " +
            std::to_string(s.border.right) + ", " + std::to_string(s.border.top) + "]}";
    json += i + 1 < sprites.size() ? ",\n" : "\n";
  }
  json += "  ]\n}\n";
  sheet.ok = true;
  return sheet;
}

}  // namespace gen
