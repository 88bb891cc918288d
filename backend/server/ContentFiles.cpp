/*
 * Turns a request path into a file below one folder, plus a content type chosen by extension. The
 * constructor fixes the canonical root; each lookup splits the path at slashes, checks every
 * segment, resolves the joined path on disk and compares it with that root. Lookups change no
 * state.
 */
#include "ContentFiles.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool IsPlainSegment(const std::string& s) {
  if (s.empty() || s == "." || s == ".." || s.size() > 255) return false;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
  }
  return true;
}

std::string ContentTypeOf(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace

ContentFiles::ContentFiles(const std::string& folder) {
  std::error_code ec;
  m_Root = std::filesystem::canonical(folder, ec);
  if (ec || !std::filesystem::is_directory(m_Root)) {
    throw std::runtime_error("content folder " + folder + " does not exist");
  }
}

std::optional<ContentFiles::File> ContentFiles::Find(const std::string& relativePath) const {
  if (relativePath.empty() || relativePath.size() > 1024) return std::nullopt;
  std::filesystem::path path = m_Root;
  size_t start = 0;
  // The <= lets the empty segment after a trailing slash reach the check: "a/" has length 2, the
  // second round starts at 2 and yields "", so the path is refused.
  while (start <= relativePath.size()) {
    size_t end = relativePath.find('/', start);
    if (end == std::string::npos) end = relativePath.size();
    std::string segment = relativePath.substr(start, end - start);
    if (!IsPlainSegment(segment)) return std::nullopt;
    path /= segment;
    start = end + 1;
  }
  // Links are resolved before the containment test, so none can lead outside.
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(path, ec);
  if (ec || !std::filesystem::is_regular_file(real, ec)) return std::nullopt;
  // Compares whole components, not characters: with root /srv/content, a file in /srv/content2
  // differs at the last one.
  auto mismatch = std::mismatch(m_Root.begin(), m_Root.end(), real.begin(), real.end());
  if (mismatch.first != m_Root.end()) return std::nullopt;
  return File{real, ContentTypeOf(real)};
}
