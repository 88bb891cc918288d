/*
 * Keeps decoded pictures by key and shares them. Each entry holds a weak pointer, so the map alone
 * keeps no picture alive; a separate recency list owns the latest ones within the byte budget.
 * Prefetch puts a decode on a worker, and either Get or Update collects its result, whichever
 * comes first. Update also drops dead entries and uploads at most one picture a call.
 */
#include "content/PictureCache.h"

#include <algorithm>

#include "platform/ui/Renderer.h"

namespace Tirvex {

namespace {

// Widened before multiplying, so that a large picture does not overflow int.
size_t BytesOf(const ui::Image& image) {
  return static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height()) * 4;
}

}  // namespace

PictureCache::~PictureCache() {
  // Decodes in flight finish before their results go.
  for (auto& [key, entry] : m_Entries)
    if (entry.decoding.valid()) entry.decoding.wait();
}

PictureCache::ImagePtr PictureCache::Get(const std::string& key,
                                         const std::function<std::optional<Bytes>()>& bytes) {
  Entry& entry = m_Entries[key];
  ImagePtr image = entry.image.lock();
  // Waits for a running decode. Taking the result empties the future, so Update will not collect
  // it again; a failed decode falls through to `bytes`.
  if (!image && entry.decoding.valid()) image = entry.decoding.get();
  if (!image) {
    auto read = bytes ? bytes() : std::nullopt;
    if (read) image = ui::Image::Decode(*read);
  }
  if (!image) {
    // The lookup above created the entry, so a failure removes it again.
    m_Entries.erase(key);
    return nullptr;
  }
  entry.image = image;
  Hold(image);
  return image;
}

void PictureCache::Prefetch(const std::string& key, Bytes bytes) {
  if (Has(key) || bytes.empty()) return;
  Entry& entry = m_Entries[key];
  entry.decoding = std::async(std::launch::async,
                              [bytes = std::move(bytes)] { return ui::Image::Decode(bytes); });
}

bool PictureCache::Has(const std::string& key) const {
  auto found = m_Entries.find(key);
  return found != m_Entries.end() &&
         (found->second.decoding.valid() || !found->second.image.expired());
}

void PictureCache::Update(ui::Renderer* renderer) {
  for (auto it = m_Entries.begin(); it != m_Entries.end();) {
    Entry& entry = it->second;
    if (entry.decoding.valid() &&
        entry.decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      ImagePtr image = entry.decoding.get();
      if (!image) {
        it = m_Entries.erase(it);
        continue;
      }
      entry.image = image;
      Hold(image);
      m_ToUpload.push_back(image);
    } else if (!entry.decoding.valid() && entry.image.expired()) {
      // Neither decoding nor held by anyone, so the name is forgotten.
      it = m_Entries.erase(it);
      continue;
    }
    ++it;
  }
  // One upload a frame keeps frames short.
  if (!m_ToUpload.empty()) {
    if (renderer) renderer->Prepare(*m_ToUpload.back());
    m_ToUpload.pop_back();
  }
}

void PictureCache::Hold(const ImagePtr& image) {
  auto found = std::find(m_Held.begin(), m_Held.end(), image);
  if (found != m_Held.end()) {
    m_Held.erase(found);
    m_Held.push_back(image);
    return;
  }
  // At 1920x1080 a picture takes 8294400 bytes: six fit the 50331648 budget, a seventh drops the
  // oldest.
  m_Held.push_back(image);
  m_HeldBytes += BytesOf(*image);
  // The least recently used go first; one picture larger than the budget is still held.
  while (m_HeldBytes > kBUDGET_BYTES && m_Held.size() > 1) {
    m_HeldBytes -= BytesOf(*m_Held.front());
    m_Held.pop_front();
  }
}

void PictureCache::Clear() {
  for (auto& [key, entry] : m_Entries)
    if (entry.decoding.valid()) entry.decoding.wait();
  m_Entries.clear();
  m_Held.clear();
  m_HeldBytes = 0;
  m_ToUpload.clear();
}

}  // namespace Tirvex
