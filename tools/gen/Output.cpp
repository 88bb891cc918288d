/*
 * Encodes a canvas as PNG in memory and stores bytes under the root folder, keeping counts of
 * written and unchanged files and a list of errors. SDL_image writes through a custom SDL_RWops
 * whose callbacks share one VectorStream. WritePng and the text overload both end in the
 * byte-vector Write, so comparison and replacement happen in one place.
 */
#include "Output.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Canvas.h"

namespace gen {

namespace {

// An SDL stream that appends whatever is written to a byte vector.
struct VectorStream {
  std::vector<uint8_t>* bytes;
  size_t position;
};

size_t StreamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
  size_t n = size * count;
  // Writing starts at the position, so after a seek back it overwrites in place, and the vector
  // grows only when the end is passed. With 10 bytes held and position 8, writing 4 resizes to 12.
  if (s->position + n > s->bytes->size()) s->bytes->resize(s->position + n);
  std::memcpy(s->bytes->data() + s->position, data, n);
  s->position += n;
  return count;
}

Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* s = static_cast<VectorStream*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->position)
                                        : static_cast<Sint64>(s->bytes->size());
  Sint64 to = base + offset;
  if (to < 0) return SDL_SetError("seek before start");
  // A position beyond the end is accepted; the next write's resize fills the gap with zeros.
  s->position = static_cast<size_t>(to);
  return to;
}

Sint64 StreamSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<VectorStream*>(rw->hidden.unknown.data1)->bytes->size());
}

size_t StreamRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
int StreamClose(SDL_RWops*) {
  return 0;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Canvas& canvas) {
  std::vector<uint8_t> rgba = canvas.ToRgba8();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, canvas.Width(), canvas.Height(), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (!surface) return {};
  const size_t row = static_cast<size_t>(canvas.Width()) * 4;
  // Rows are copied one by one because the surface's pitch may be larger than width * 4.
  for (int y = 0; y < canvas.Height(); ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                rgba.data() + y * row, row);

  std::vector<uint8_t> bytes;
  VectorStream stream{&bytes, 0};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(surface);
    return {};
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = StreamSize;
  rw->seek = StreamSeek;
  rw->read = StreamRead;
  rw->write = StreamWrite;
  rw->close = StreamClose;
  rw->hidden.unknown.data1 = &stream;
  // The last argument 0 leaves the stream open, so SDL_FreeRW below releases it exactly once.
  int rc = IMG_SavePNG_RW(surface, rw, 0);
  SDL_FreeRW(rw);
  SDL_FreeSurface(surface);
  if (rc != 0) return {};
  return bytes;
}

bool Output::Write(const std::string& relativePath, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path path = m_Root / std::filesystem::path(relativePath);
  {
    // The inner scope closes this reader before the rename, since Windows can refuse to replace an
    // open file.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
      if (old == bytes) {
        ++m_Unchanged;
        return true;
      }
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    m_Errors.push_back(path.parent_path().string() + ": " + ec.message());
    return false;
  }
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings errors from still-buffered data into the stream state tested next.
    out.flush();
    if (!out) {
      m_Errors.push_back(temp.string() + ": cannot write");
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is taken before the removal, which overwrites ec.
    m_Errors.push_back(path.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  ++m_Written;
  return true;
}

bool Output::Write(const std::string& relativePath, const std::string& text) {
  return Write(relativePath, std::vector<uint8_t>(text.begin(), text.end()));
}

bool Output::WritePng(const std::string& relativePath, const Canvas& canvas) {
  std::vector<uint8_t> png = EncodePng(canvas);
  // Empty bytes can only mean failure, as even the smallest PNG has a signature.
  if (png.empty()) {
    m_Errors.push_back(relativePath + ": PNG encoding failed: " + SDL_GetError());
    return false;
  }
  return Write(relativePath, png);
}

}  // namespace gen
