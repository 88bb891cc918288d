/*
 * Records a frame's draw calls, each with a hash, and works out which pixel boxes differ between
 * two recorded frames. Add stores the vertices and hashes the call; Changes trims the equal
 * beginning and end, pairs the calls in between by hash and confirms each pair with Same. The
 * boxes of unpaired calls go through MergeBoxes. A call's firstVertex refers to the list that
 * holds it, so a call has to be read together with its own list.
 */
#include "platform/ui/DrawList.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace ui {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0x100000001B3ull;
}

// Hashes the bit pattern. 0.0 and -0.0 compare equal but hash differently, so such calls count as
// changed, which costs a redraw and never misses one.
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

uint64_t HashOf(const DrawCommand& c, const Vertex* vertices) {
  uint64_t h = Mix(static_cast<uint64_t>(c.kind), c.serial);
  for (int v : {c.src.x, c.src.y, c.src.w, c.src.h}) h = Mix(h, static_cast<uint32_t>(v));
  for (float f :
       {c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.tint.r, c.tint.g, c.tint.b, c.tint.a, c.rotation})
    h = Mix(h, Bits(f));
  h = Mix(h, (c.flipX ? 1u : 0u) | (c.flipY ? 2u : 0u) | (c.clipped ? 4u : 0u));
  // An unused clip rectangle is left out, as in Same, so leftover values in it cannot make equal
  // calls look different.
  if (c.clipped)
    for (float f : {c.clip.x, c.clip.y, c.clip.w, c.clip.h}) h = Mix(h, Bits(f));
  for (uint32_t i = 0; i < c.vertexCount; ++i) {
    const Vertex& v = vertices[i];
    for (float f :
         {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a})
      h = Mix(h, Bits(f));
  }
  return h;
}

}  // namespace

PixelBox PixelBox::Union(const PixelBox& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void DrawList::Clear() {
  m_Commands.clear();
  m_Vertices.clear();
}

void DrawList::Add(DrawCommand command, const Vertex* vertices, size_t count) {
  command.firstVertex = static_cast<uint32_t>(m_Vertices.size());
  command.vertexCount = static_cast<uint32_t>(count);
  if (count) m_Vertices.insert(m_Vertices.end(), vertices, vertices + count);
  // Hashing has to wait until firstVertex is set and the vertices are stored, because HashOf reads
  // them back through VerticesOf.
  command.hash = HashOf(command, VerticesOf(command));
  m_Commands.push_back(std::move(command));
}

bool DrawList::Same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const {
  // The fields are compared even when the hashes agree, since different calls can share a hash.
  // firstVertex is left out: the same triangles may sit at another offset in the other list.
  if (a.hash != b.hash || a.kind != b.kind || a.serial != b.serial || !(a.src == b.src) ||
      !(a.dst == b.dst) || !(a.tint == b.tint) || a.rotation != b.rotation || a.flipX != b.flipX ||
      a.flipY != b.flipY || a.clipped != b.clipped || (a.clipped && !(a.clip == b.clip)) ||
      a.vertexCount != b.vertexCount)
    return false;
  return std::equal(VerticesOf(a), VerticesOf(a) + a.vertexCount, other.VerticesOf(b));
}

void DrawList::Swap(DrawList& other) noexcept {
  m_Commands.swap(other.m_Commands);
  m_Vertices.swap(other.m_Vertices);
}

std::vector<PixelBox> DrawList::Changes(const DrawList& shown, const DrawList& next,
                                        size_t maxBoxes) {
  const auto& a = shown.m_Commands;
  const auto& b = next.m_Commands;
  // The common beginning and end need no comparison beyond their own.
  size_t n = std::min(a.size(), b.size());
  size_t head = 0;
  while (head < n && shown.Same(a[head], next, b[head])) ++head;
  size_t tail = 0;
  // The bound `n - head` keeps the tail off calls already counted in the head: with shown {A} and
  // next {A, A}, head is 1, tail stays 0 and the second A is reported.
  while (tail < n - head && shown.Same(a[a.size() - 1 - tail], next, b[b.size() - 1 - tail]))
    ++tail;
  const size_t aEnd = a.size() - tail, bEnd = b.size() - tail;
  if (head == aEnd && head == bEnd) return {};

  // In between, a call of the next frame that has an equal one in the shown frame is unchanged
  // when the unchanged calls keep their order.
  std::unordered_multimap<uint64_t, size_t> waiting;
  for (size_t i = head; i < aEnd; ++i) waiting.emplace(a[i].hash, i);
  std::vector<bool> kept(aEnd - head, false);
  std::vector<PixelBox> boxes;
  size_t nextKept = 0;  // one past the last unchanged call of the shown frame met so far
  bool ordered = true;
  PixelBox span;
  for (size_t j = head; j < bEnd; ++j) {
    span = span.Union(b[j].bounds);
    size_t match = SIZE_MAX;
    auto [first, last] = waiting.equal_range(b[j].hash);
    for (auto it = first; it != last; ++it)
      if (!kept[it->second - head] && shown.Same(a[it->second], next, b[j]) && it->second < match)
        match = it->second;
    if (match == SIZE_MAX) {
      boxes.push_back(b[j].bounds);
      continue;
    }
    kept[match - head] = true;
    // With shown {A, B, C} and next {A, C, B}, C matches index 2 and sets nextKept to 3, then B
    // matches index 1, so the order is broken. Both calls have a partner and add no box, yet their
    // overlap may look different; hence the whole span is returned.
    if (match < nextKept) ordered = false;
    nextKept = match + 1;
  }
  for (size_t i = head; i < aEnd; ++i) {
    span = span.Union(a[i].bounds);
    if (!kept[i - head]) boxes.push_back(a[i].bounds);
  }
  if (!ordered) return {span};
  return MergeBoxes(std::move(boxes), maxBoxes);
}

std::vector<PixelBox> MergeBoxes(std::vector<PixelBox> boxes, size_t maxBoxes) {
  std::erase_if(boxes, [](const PixelBox& b) { return b.Empty(); });
  // Many scattered changes (a new screen) are drawn as one.
  if (boxes.size() > 64) {
    PixelBox all;
    for (const PixelBox& b : boxes) all = all.Union(b);
    return {all};
  }
  // Overlapping boxes would draw their common pixels twice.
  for (bool merged = true; merged;) {
    merged = false;
    // The search starts over after each merge, because the grown box may reach one that was
    // already passed.
    for (size_t i = 0; i < boxes.size() && !merged; ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (boxes[i].Overlaps(boxes[j])) {
          boxes[i] = boxes[i].Union(boxes[j]);
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
  maxBoxes = std::max<size_t>(maxBoxes, 1);
  while (boxes.size() > maxBoxes) {
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        // No boxes overlap by now, so the growth cannot be negative and -1 can mean that no pair
        // was seen yet. Boxes (0, 0, 10, 10) and (20, 0, 30, 10) give 300 - 100 - 100 = 100.
        long long growth = boxes[i].Union(boxes[j]).Area() - boxes[i].Area() - boxes[j].Area();
        if (best < 0 || growth < best) best = growth, bi = i, bj = j;
      }
    boxes[bi] = boxes[bi].Union(boxes[bj]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    // A merged box may now overlap another.
    return MergeBoxes(std::move(boxes), maxBoxes);
  }
  return boxes;
}

}  // namespace ui
