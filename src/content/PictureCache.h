#pragma once
// Decoded pictures of the content bundles, shared by everyone who loads them (the resource
// access, the atlases it loads and so the scene's sprites), and decoded ahead of use on worker
// threads.
//
// A picture is kept while something holds it; besides, the pictures used last are held within a
// budget of decoded bytes (kBUDGET_BYTES), so that a background shown again, or a character who
// comes back, is not decoded again. Prefetch starts a decode on a worker from bytes the caller
// read (bundles are read on the main thread only); Get then finds the picture decoded, or waits
// only for the rest of that decode. Decoded pictures are uploaded to the renderer from Update,
// on the main thread, before a widget first draws them.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
class Renderer;
}  // namespace ui

namespace Tirvex {

class PictureCache {
 public:
  using Bytes = std::vector<uint8_t>;
  using ImagePtr = std::shared_ptr<ui::Image>;
  // Decoded pictures held beyond those in use: a few full-screen pictures.
  static constexpr size_t kBUDGET_BYTES = size_t{48} << 20;

  ~PictureCache();

  // The picture named `key`: kept or decoded ahead, else decoded now from `bytes` (null when
  // there are none or they are not a picture).
  ImagePtr Get(const std::string& key, const std::function<std::optional<Bytes>()>& bytes);
  // Starts decoding `bytes` as the picture `key`, unless it is kept or on its way.
  void Prefetch(const std::string& key, Bytes bytes);
  // Whether `key` is kept or on its way (nothing needs reading for it).
  bool Has(const std::string& key) const;
  // Takes in finished decodes and uploads them with `renderer` (null: none).
  void Update(ui::Renderer* renderer);
  void Clear();

  // Decoded bytes held by the budget (for tests and benchmarks).
  size_t HeldBytes() const { return m_HeldBytes; }

 private:
  struct Entry {
    std::weak_ptr<ui::Image> image;
    std::future<ImagePtr> decoding;  // valid while on its way
  };
  void Hold(const ImagePtr& image);

  std::map<std::string, Entry> m_Entries;
  std::deque<ImagePtr> m_Held;  // most recently used last
  size_t m_HeldBytes = 0;
  std::vector<ImagePtr> m_ToUpload;
};

}  // namespace Tirvex
