/*
 * Arranges sprite boxes in rows, called shelves, on a sheet with power-of-two sides, and describes
 * the result as JSON. PackShelves sorts the boxes once, has LayOutAtWidth try them at each
 * doubling width, and keeps the smallest sheet. Descriptor then looks places up by box index, so
 * it needs the same boxes in the same order and a layout that holds a place for each.
 */
#include "AtlasLayout.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace atlas {

namespace {

int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

// Shelves at a fixed sheet width; the used height, or -1 when a sprite is wider than the sheet.
int LayOutAtWidth(const std::vector<Box>& boxes, const std::vector<size_t>& order, int width,
                  int padding, std::vector<std::array<int, 2>>& places) {
  places.assign(boxes.size(), {});
  int x = padding, y = padding, shelf = 0;
  for (size_t i : order) {
    const Box& b = boxes[i];
    if (b.width + 2 * padding > width) return -1;
    // With width 64 and padding 2, a second 30-wide box would start at 34 and need 66, so it opens
    // a new shelf.
    if (x + b.width + padding > width) {
      x = padding;
      y += shelf + padding;
      shelf = 0;
    }
    places[i] = {x, y};
    x += b.width + padding;
    shelf = std::max(shelf, b.height);
  }
  return y + shelf + padding;
}

void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Six characters and the terminator fit here; bytes from 0x80 up skip this branch, so UTF-8
      // passes through unchanged.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

Layout PackShelves(const std::vector<Box>& boxes, int padding, int maxSize) {
  padding = std::max(0, padding);
  std::vector<size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Tallest first keeps boxes of like height on a shelf, wasting less space; full ties keep their
  // input order, so the result is repeatable.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (boxes[a].height != boxes[b].height) return boxes[a].height > boxes[b].height;
    return boxes[a].width > boxes[b].width;
  });

  Layout best;
  std::vector<std::array<int, 2>> places;
  for (int width = 16; width <= maxSize; width *= 2) {
    int used = LayOutAtWidth(boxes, order, width, padding, places);
    if (used < 0) continue;
    int height = NextPowerOfTwo(used);
    if (height > maxSize) continue;
    long area = long{width} * height;
    long bestArea = long{best.width} * best.height;
    // Zero width means nothing is kept yet. On equal area the squarer sheet wins: 256 x 512
    // replaces 128 x 1024, but 512 x 256 does not replace 256 x 512.
    if (best.width == 0 || area < bestArea ||
        (area == bestArea && std::max(width, height) < std::max(best.width, best.height))) {
      best.width = width;
      best.height = height;
      best.places = places;
    }
  }
  return best;
}

std::string Descriptor(const std::string& textureName, const std::vector<Box>& boxes,
                       const Layout& layout) {
  std::string json = "{\n  \"texture\": ";
  AppendString(json, textureName);
  json += ",\n  \"sprites\": [";
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    json += i ? ",\n    {\"name\": " : "\n    {\"name\": ";
    AppendString(json, b.name);
    json += ", \"rect\": [" + std::to_string(layout.places[i][0]) + ", " +
            std::to_string(layout.places[i][1]) + ", " + std::to_string(b.width) + ", " +
            std::to_string(b.height) + "], \"border\": [" + std::to_string(b.border[0]) + ", " +
            std::to_string(b.border[1]) + ", " + std::to_string(b.border[2]) + ", " +
            std::to_string(b.border[3]) + "]}";
  }
  json += boxes.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return json;
}

}  // namespace atlas
