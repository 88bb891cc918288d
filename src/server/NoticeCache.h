#pragma once
// The device's cache of notice pictures (the promotion banner shares it): per picture address
// a descriptor (JSON {"WIDTH", "HEIGHT", "IMAGE_PATH"}) and the picture's PNG bytes beside it
// (the descriptor's name + "_IMAGE"), in the folder "notice_cache" of the data folder (the
// setting "title.noticeCacheDir").
//
// The file name comes from the address: the part after its last "/" and before its last
// ".png", kept only when it is 1 to 100 of A-Z a-z 0-9 . _ - and not "." or ".."; any other
// address is named by the MD5 of the whole address. So no address can name a file outside the
// cache folder.
//
// The picture is written before its descriptor, each atomically, so an interrupted write
// leaves no descriptor and the picture is downloaded again. A cache entry whose picture is
// missing or does not decode to the descriptor's size is removed and counts as absent.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/JsonBinding.h"

namespace ui {
class Image;
}

struct NoticeFileData {
  int32_t WIDTH = 0;
  int32_t HEIGHT = 0;
  std::string IMAGE_PATH;
};
TX_RECORD(NoticeFileData, WIDTH, HEIGHT, IMAGE_PATH)

class NoticeCache {
 public:
  // Pictures larger than this are refused (bytes, and pixels per side).
  static constexpr size_t kMAX_BYTES = 16u << 20;
  static constexpr int kMAX_SIDE = 4096;

  static std::filesystem::path Folder();
  // The cache name of an address (see above).
  static std::string FileName(const std::string& imagePath);
  static std::filesystem::path DescriptorPath(const std::string& imagePath);
  static std::filesystem::path PicturePath(const std::string& imagePath);

  // The cached picture of the address, decoded; null when there is none usable.
  static std::shared_ptr<ui::Image> Read(const std::string& imagePath);
  // Decodes downloaded bytes; null when they are no picture or too large.
  static std::shared_ptr<ui::Image> Decode(const std::vector<uint8_t>& bytes);
  // Stores a downloaded picture (already decoded to `image`); false when it could not.
  static bool Write(const std::string& imagePath, const std::vector<uint8_t>& bytes,
                    const ui::Image& image);
};
