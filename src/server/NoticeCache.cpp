/*
 * Keeps downloaded notice pictures on disk as pairs of files and hands them back decoded. Both
 * paths are derived from the picture's address through FileName, so reading, writing and removing
 * find the same pair without an index, and nothing is held in memory between calls. Read accepts a
 * pair only when its descriptor binds and the picture decodes to the stated size. Write expects
 * bytes the caller has already decoded, and takes the stated size from that decoded image.
 */
#include "server/NoticeCache.h"

#include <system_error>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/ui/Renderer.h"

namespace fs = std::filesystem;

namespace {

// Guards the folder setting as well as the file names. A slash, backslash or colon fails the
// character test, so an accepted name stays a single path component; "." and ".." are made of
// allowed characters and need their own test.
bool IsSafeName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

void Remove(const std::string& imagePath) {
  // With an error code these calls report a failure without throwing, and an absent file is no
  // error, so half a pair is cleared too. The descriptor goes first: a picture left alone already
  // counts as absent.
  std::error_code ec;
  fs::remove(NoticeCache::DescriptorPath(imagePath), ec);
  fs::remove(NoticeCache::PicturePath(imagePath), ec);
}

}  // namespace

fs::path NoticeCache::Folder() {
  std::string name = platform::Settings::Instance().GetString("title.noticeCacheDir", "notice_cache");
  // The setting names a folder inside the data folder, nothing else.
  if (!IsSafeName(name)) name = "notice_cache";
  return platform::Resources::Instance().DataDir() / name;
}

std::string NoticeCache::FileName(const std::string& imagePath) {
  size_t slash = imagePath.rfind('/');
  std::string last = slash == std::string::npos ? imagePath : imagePath.substr(slash + 1);
  // "img/notice_01.png" gives "notice_01", and "img/b.png?v=2" gives "b", since everything from
  // the last ".png" on is cut. An address ending in "/" leaves an empty stem and falls through to
  // the hash.
  size_t png = last.rfind(".png");
  std::string stem = png == std::string::npos ? last : last.substr(0, png);
  if (IsSafeName(stem)) return stem;
  return platform::Md5Hex(imagePath.data(), imagePath.size());
}

fs::path NoticeCache::DescriptorPath(const std::string& imagePath) {
  return Folder() / FileName(imagePath);
}

fs::path NoticeCache::PicturePath(const std::string& imagePath) {
  return Folder() / (FileName(imagePath) + "_IMAGE");
}

std::shared_ptr<ui::Image> NoticeCache::Decode(const std::vector<uint8_t>& bytes) {
  // The byte limit is checked before decoding, so an oversized download never reaches the decoder;
  // the sides are known only afterwards.
  if (bytes.empty() || bytes.size() > kMAX_BYTES) return nullptr;
  auto image = ui::Image::Decode(bytes);
  if (!image || image->Width() <= 0 || image->Height() <= 0 || image->Width() > kMAX_SIDE ||
      image->Height() > kMAX_SIDE)
    return nullptr;
  return image;
}

std::shared_ptr<ui::Image> NoticeCache::Read(const std::string& imagePath) {
  fs::path descriptorPath = DescriptorPath(imagePath);
  std::error_code ec;
  // An ordinary miss: no warning is logged and nothing is removed.
  if (!fs::is_regular_file(descriptorPath, ec)) return nullptr;
  auto text = platform::ReadTextFile(descriptorPath);
  platform::Json json = text ? platform::Json::parse(*text, nullptr, false) : platform::Json();
  NoticeFileData data;
  Tirvex::BindContext context(descriptorPath.string());
  // Unreadable text, a failed binding, a missing picture and a failed decode all leave the image
  // null and end in the one cleanup branch below.
  bool bound = json.is_object() && Tirvex::Bind(json, data, context);
  // The picture is read from where this cache puts it, whatever the descriptor says.
  auto bytes = bound ? platform::ReadFile(PicturePath(imagePath)) : std::nullopt;
  auto image = bytes ? Decode(*bytes) : nullptr;
  if (!image || image->Width() != data.WIDTH || image->Height() != data.HEIGHT) {
    platform::LogWarning("notice: the cached picture of " + FileName(imagePath) +
                         " is unusable; it is downloaded again");
    Remove(imagePath);
    return nullptr;
  }
  return image;
}

bool NoticeCache::Write(const std::string& imagePath, const std::vector<uint8_t>& bytes,
                        const ui::Image& image) {
  std::error_code ec;
  // The error is not looked at here: without the folder the write below fails and returns false.
  fs::create_directories(Folder(), ec);
  fs::path picture = PicturePath(imagePath);
  if (!platform::WriteFileAtomic(picture, bytes.data(), bytes.size(), 0600)) return false;
  NoticeFileData data{image.Width(), image.Height(), picture.string()};
  platform::Json json = {{"WIDTH", data.WIDTH}, {"HEIGHT", data.HEIGHT},
                         {"IMAGE_PATH", data.IMAGE_PATH}};
  if (!platform::WriteFileAtomic(DescriptorPath(imagePath), json.dump(), 0600)) {
    // This also drops an older descriptor, which would otherwise stay beside the picture just
    // replaced.
    Remove(imagePath);
    return false;
  }
  return true;
}
