/*
 * Reads and builds zip bundles through libzip. The public ways to open a file all lead to one
 * routine that opens a descriptor, runs the requested checks on it, rewinds and hands that same
 * stream to libzip; an archive in memory skips the file checks. Both paths end in Adopt, which
 * takes ownership and builds the name list and lookup index that later reads use. The writer
 * collects entries in a sorted map and touches libzip only in Finish, which assembles the archive
 * in memory and reads the bytes back. Ownership of streams and sources changes hands at set
 * points, so each failure path releases exactly what it still holds.
 */
#include "platform/bundles/BundleArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Resources.h"

namespace platform {

namespace {

// The smallest zip archive is its end-of-directory record.
constexpr size_t kEndRecordSize = 22;

// CRC-32 (ISO-HDLC, the one zip and PNG use), from zlib.
class Crc32 {
 public:
  void Update(const uint8_t* data, size_t size) {
    // The previous value is fed back in, so the chunks may be of any length: updating with "ab"
    // and then "c" gives the same result as one update with "abc".
    m_Value = static_cast<uint32_t>(crc32_z(m_Value, data, size));
  }
  uint32_t Value() const { return m_Value; }

 private:
  // With a null buffer zlib returns the start value of the checksum, which is also the result when
  // no bytes follow.
  uint32_t m_Value = static_cast<uint32_t>(crc32_z(0, nullptr, 0));
};

// Returns a copy, because the text belongs to the error object and must outlive the zip_error_fini
// or close that follows at the callers.
std::string ZipErrorText(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text ? text : "unknown error";
}

bool EndsWith(std::string_view text, std::string_view end) {
  // The size test has to come first: for a text shorter than the ending the unsigned subtraction
  // would wrap and substr would throw. For "a.txt" and ".txt" it compares from position 5 - 4 = 1.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// One instant for every entry. libzip stores MS-DOS local time, converted with the machine's
// time zone, so the instant is taken from the local calendar: the fields written are then the
// same wherever the build runs.
time_t FixedEntryTime() {
  std::tm fields{};
  // Years count from 1900 and months from 0, so these fields mean 1 January 2000, 12:00:00 local
  // time.
  fields.tm_year = 2000 - 1900;
  fields.tm_mon = 0;
  fields.tm_mday = 1;
  fields.tm_hour = 12;
  // A negative value lets mktime work out whether daylight saving applies, so the hour stays 12 in
  // the local calendar.
  fields.tm_isdst = -1;
  return std::mktime(&fields);
}

}  // namespace

// --- reading

BundleArchive::~BundleArchive() {
  // Discarding closes the archive without writing and releases its source, and with it the file.
  // This runs before the members are destroyed, so m_Memory still exists while libzip lets go of
  // it.
  if (m_Zip) zip_discard(m_Zip);
}

// Wraps an open libzip archive and indexes its directory. Every early return drops `result`, whose
// destructor discards the archive, so callers must not release it themselves after this call, even
// on failure.
std::shared_ptr<BundleArchive> BundleArchive::Adopt(zip* archive, std::string label,
                                                    std::vector<uint8_t> memory, OpenError& why,
                                                    std::string& error) {
  std::shared_ptr<BundleArchive> result(new BundleArchive());
  result->m_Zip = archive;  // owned from here on, whatever happens next
  result->m_Label = std::move(label);
  result->m_Memory = std::move(memory);
  zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) {
    why = OpenError::NotAnArchive;
    error = result->m_Label + ": damaged zip directory";
    return nullptr;
  }
  result->m_Names.reserve(static_cast<size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    // The returned pointer belongs to the archive, so the name is copied into both the index and
    // the list.
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) {
      why = OpenError::NotAnArchive;
      error = result->m_Label + ": damaged zip directory (entry " + std::to_string(i) + ")";
      return nullptr;
    }
    // Two entries of one name would make a lookup's answer depend on the archive's order.
    if (!result->m_Index.emplace(name, static_cast<uint64_t>(i)).second) {
      why = OpenError::NotAnArchive;
      error = result->m_Label + ": entry \"" + name + "\" appears twice";
      return nullptr;
    }
    // Added in the same pass as the index, so the position of a name in m_Names equals the number
    // stored for it in m_Index.
    result->m_Names.emplace_back(name);
  }
  why = OpenError::None;
  return result;
}

std::shared_ptr<BundleArchive> BundleArchive::Open(const std::filesystem::path& path,
                                                   std::string& error) {
  // The reason code is dropped here; this caller gets only the message.
  OpenError why;
  return OpenFile(path, nullptr, 0, nullptr, why, error);
}

std::shared_ptr<BundleArchive> BundleArchive::OpenChecked(const std::filesystem::path& path,
                                                          const Md5::Digest& md5, uint32_t crc,
                                                          OpenError& why, std::string& error) {
  return OpenFile(path, &md5, crc, nullptr, why, error);
}

std::shared_ptr<BundleArchive> BundleArchive::OpenHashed(const std::filesystem::path& path,
                                                         uint64_t size, uint32_t crc,
                                                         OpenError& why, std::string& error) {
  // Passing no MD5 means that with a `crc` of 0 the contents are not read at all: the length comes
  // from fstat and is compared with `size`.
  return OpenFile(path, nullptr, crc, &size, why, error);
}

std::shared_ptr<BundleArchive> BundleArchive::OpenFile(const std::filesystem::path& path,
                                                       const Md5::Digest* md5, uint32_t crc,
                                                       const uint64_t* expectedSize, OpenError& why,
                                                       std::string& error) {
  std::string label = path.filename().string();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = OpenError::Unreadable;
    error = path.string() + ": cannot open: " + std::strerror(errno);
    return nullptr;
  }
  FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    why = OpenError::Unreadable;
    // The message is built before the descriptor is closed, since close may change errno. A failed
    // fdopen leaves the descriptor with the caller, hence the explicit close.
    error = path.string() + ": cannot open: " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }

  // When asked, one pass for the checks; then libzip reads the same descriptor.
  bool check = md5 != nullptr || crc != 0;
  uint64_t size = 0;
  if (check) {
    Md5 hasher;
    Crc32 crc32;
    std::vector<uint8_t> buffer(1 << 16);
    while (true) {
      // A short count means end of file or an error; ferror after the loop tells the two apart.
      // The bytes counted here also serve the size checks below, so a file of 65536 bytes takes
      // two passes: one full, one of 0 bytes.
      size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
      size += n;
      if (md5) hasher.Update(buffer.data(), n);
      if (crc != 0) crc32.Update(buffer.data(), n);
      if (n < buffer.size()) break;
    }
    if (std::ferror(file)) {
      why = OpenError::Unreadable;
      error = path.string() + ": read error";
      std::fclose(file);
      return nullptr;
    }
    Md5::Digest digest = hasher.Final();
    if (md5 && digest != *md5) {
      why = OpenError::WrongHash;
      error = path.string() + ": MD5 is " + Md5::ToHex(digest) + ", expected " + Md5::ToHex(*md5);
      std::fclose(file);
      return nullptr;
    }
    if (crc != 0 && crc32.Value() != crc) {
      why = OpenError::WrongHash;
      error = path.string() + ": CRC-32 does not match";
      std::fclose(file);
      return nullptr;
    }
    // The pass above left the stream at its end, and libzip must read from the start.
    std::rewind(file);
  } else {
    struct stat info {};
    // Opening a directory read-only can succeed, so the type is checked here. The reading branch
    // needs no such test because reading a directory fails.
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
      why = OpenError::Unreadable;
      error = path.string() + ": not a readable file";
      std::fclose(file);
      return nullptr;
    }
    size = static_cast<uint64_t>(info.st_size);
  }
  if (expectedSize && size != *expectedSize) {
    why = OpenError::WrongHash;
    error = path.string() + ": " + std::to_string(size) + " bytes, expected " +
            std::to_string(*expectedSize);
    std::fclose(file);
    return nullptr;
  }
  // A file of 0 to 21 bytes stops here, with its length in the message, before libzip sees it.
  if (size < kEndRecordSize) {
    why = OpenError::NotAnArchive;
    error = path.string() + ": not a zip archive (" + std::to_string(size) + " bytes)";
    std::fclose(file);
    return nullptr;
  }

  zip_error_t zipError;
  zip_error_init(&zipError);
  // Start 0 and length -1 cover the whole file. If this fails the stream is still ours to close;
  // once it succeeds, closing it as well would close it twice.
  zip_source_t* source = zip_source_filep_create(file, 0, -1, &zipError);
  if (!source) {
    why = OpenError::Unreadable;
    error = path.string() + ": cannot read: " + ZipErrorText(&zipError);
    zip_error_fini(&zipError);
    std::fclose(file);
    return nullptr;
  }
  // From here the source owns the file.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
  if (!archive) {
    why = OpenError::NotAnArchive;
    error = path.string() + ": not a valid zip archive: " + ZipErrorText(&zipError);
    zip_error_fini(&zipError);
    // A failed open leaves the source with the caller; freeing it also closes the file.
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&zipError);
  return Adopt(archive, label, {}, why, error);
}

std::shared_ptr<BundleArchive> BundleArchive::OpenMemory(std::vector<uint8_t> bytes,
                                                         std::string label, std::string& error) {
  // Also keeps an empty vector, whose data pointer may be null, from reaching libzip.
  if (bytes.size() < kEndRecordSize) {
    error = label + ": not a zip archive (" + std::to_string(bytes.size()) + " bytes)";
    return nullptr;
  }
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The vector's buffer moves with it into the archive object, so the source's pointer stays
  // valid for the archive's life.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
  if (!source) {
    error = label + ": cannot read: " + ZipErrorText(&zipError);
    zip_error_fini(&zipError);
    return nullptr;
  }
  // The 0 given when the source was created means libzip neither copies nor frees the buffer, so
  // `bytes` must not be resized or destroyed before Adopt takes it over.
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
  if (!archive) {
    error = label + ": not a valid zip archive: " + ZipErrorText(&zipError);
    zip_error_fini(&zipError);
    zip_source_free(source);
    return nullptr;
  }
  zip_error_fini(&zipError);
  OpenError why;
  return Adopt(archive, std::move(label), std::move(bytes), why, error);
}

bool BundleArchive::Has(std::string_view entry) const {
  return m_Index.count(std::string(entry)) > 0;
}

std::optional<std::vector<uint8_t>> BundleArchive::Read(std::string_view entry) const {
  auto found = m_Index.find(std::string(entry));
  // A missing entry returns without a log line, so callers may probe for names; the failures below
  // go through `fail`, which logs the bundle and the entry.
  if (found == m_Index.end()) return std::nullopt;
  zip_uint64_t index = found->second;
  auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
    LogError("bundle " + m_Label + ": entry \"" + std::string(entry) + "\": " + why);
    return std::nullopt;
  };

  zip_stat_t stat;
  zip_stat_init(&stat);
  // The size is used only if libzip marks it as valid, since the allocation and the read loop
  // depend on it.
  if (zip_stat_index(m_Zip, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    return fail(ZipErrorText(zip_get_error(m_Zip)));
  }
  // Checked before the buffer is allocated, so a false size in the directory cannot demand more
  // than 1 GiB. Exactly 1 GiB is still accepted.
  if (stat.size > kMaxEntrySize) return fail("too large (" + std::to_string(stat.size) + " bytes)");

  zip_file_t* file = zip_fopen_index(m_Zip, index, 0);
  if (!file) return fail(ZipErrorText(zip_get_error(m_Zip)));
  std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
  size_t done = 0;
  std::string problem;
  // One read may deliver less than asked for, so this continues until the buffer is full. An entry
  // of length 0 skips the loop and goes straight to the end check.
  while (done < bytes.size()) {
    zip_int64_t n = zip_fread(file, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      problem = ZipErrorText(zip_file_get_error(file));
      break;
    }
    if (n == 0) {
      problem =
          "truncated (" + std::to_string(done) + " of " + std::to_string(bytes.size()) + " bytes)";
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (problem.empty()) {
    // The checksum is verified when the end is reached, so read once more to reach it.
    uint8_t extra;
    // The expected result is 0. A negative one reports a failure such as a checksum mismatch, and
    // 1 means there is data beyond the stated size.
    zip_int64_t n = zip_fread(file, &extra, 1);
    if (n < 0) problem = ZipErrorText(zip_file_get_error(file));
    if (n > 0) problem = "longer than its directory says";
  }
  // Error texts were copied into `problem` before this, because the file's error object goes away
  // with it.
  zip_fclose(file);
  if (!problem.empty()) return fail(problem);
  return bytes;
}

std::optional<std::string> BundleArchive::ReadText(std::string_view entry) const {
  auto bytes = Read(entry);
  if (!bytes) return std::nullopt;
  // The bytes are taken over unchanged, with no decoding or line-end conversion. An empty entry
  // gives an empty string, which differs from the empty optional of a failed read.
  return std::string(bytes->begin(), bytes->end());
}

// --- writing

BundleArchiveWriter::Compression BundleArchiveWriter::CompressionFor(std::string_view name) {
  for (std::string_view text : {".json", ".prefab", ".asset", ".txt"}) {
    // The comparison is case-sensitive: "ITEM.json" is deflated, while "ITEM.JSON" is stored.
    if (EndsWith(name, text)) return Compression::Deflate;
  }
  return Compression::Store;
}

bool BundleArchiveWriter::Add(const std::string& name, std::vector<uint8_t> bytes,
                              Compression compression, std::string& error) {
  // A trailing slash marks a directory in a zip archive, and only files belong here.
  if (!Resources::IsSafeRelativePath(name) || name.back() == '/') {
    error = "bad entry name \"" + name + "\"";
    return false;
  }
  // The same limit that Read applies, so an entry accepted here is not refused for its size later.
  if (bytes.size() > BundleArchive::kMaxEntrySize) {
    error = name + ": too large for a bundle entry";
    return false;
  }
  // On a duplicate the first entry stays and the new bytes are dropped.
  if (!m_Entries.emplace(name, Entry{std::move(bytes), compression}).second) {
    error = "entry \"" + name + "\" added twice";
    return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> BundleArchiveWriter::Finish(std::string& error) const {
  if (m_Entries.empty()) {
    // libzip writes nothing at all for an archive without entries; an empty bundle is still a
    // zip archive: the end-of-directory record alone.
    std::vector<uint8_t> empty(kEndRecordSize, 0);
    // These four bytes are the record's signature; the zeros after them state no entries and no
    // comment.
    empty[0] = 'P';
    empty[1] = 'K';
    empty[2] = 5;
    empty[3] = 6;
    return empty;
  }

  zip_error_t zipError;
  zip_error_init(&zipError);
  // Without initial data this is a memory buffer that libzip grows as it writes the archive.
  zip_source_t* output = zip_source_buffer_create(nullptr, 0, 0, &zipError);
  if (!output) {
    error = "cannot create an archive: " + ZipErrorText(&zipError);
    zip_error_fini(&zipError);
    return std::nullopt;
  }
  zip_t* archive = zip_open_from_source(output, ZIP_TRUNCATE, &zipError);
  if (!archive) {
    error = "cannot create an archive: " + ZipErrorText(&zipError);
    zip_error_fini(&zipError);
    zip_source_free(output);
    return std::nullopt;
  }
  zip_error_fini(&zipError);
  zip_source_keep(output);  // the bytes are read back after the archive is closed

  const time_t stamp = FixedEntryTime();
  auto abandon = [&](const std::string& what) -> std::optional<std::vector<uint8_t>> {
    // The text is taken before the discard, which frees the archive it comes from. Two releases
    // follow: the discard gives up the archive's hold on `output`, and the free gives up the one
    // kept above.
    error = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(output);
    return std::nullopt;
  };
  // The map yields names in sorted order, so the order of the Add calls has no effect on the
  // output.
  for (const auto& [name, entry] : m_Entries) {
    // Only the pointer is passed on; the bytes are read during zip_close, so m_Entries must stay
    // unchanged until then.
    zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    if (!data) return abandon(name);
    zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive takes over the source only when adding succeeds; after that it must not be
      // freed here.
      zip_source_free(data);
      return abandon(name);
    }
    auto at = static_cast<zip_uint64_t>(index);
    bool deflate = entry.compression == Compression::Deflate;
    // The attributes carry the Unix mode in their upper 16 bits: a regular file with permissions
    // 0644, whatever the machine's umask.
    if (zip_set_file_compression(archive, at, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 deflate ? 9 : 0) != 0 ||
        zip_file_set_mtime(archive, at, stamp, 0) != 0 ||
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
      return abandon(name);
    }
  }
  // Compression and writing happen here, so errors in the data surface only now. A failed close
  // leaves the archive open, which is why abandon may still discard it; after success only
  // `output` remains to be freed.
  if (zip_close(archive) != 0) return abandon("cannot write the archive");

  std::vector<uint8_t> bytes;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(output, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      zip_source_open(output) != 0) {
    error = "cannot read the archive back: " + ZipErrorText(zip_source_error(output));
    zip_source_free(output);
    return std::nullopt;
  }
  bytes.resize(static_cast<size_t>(stat.size));
  zip_int64_t n = zip_source_read(output, bytes.data(), bytes.size());
  zip_source_close(output);
  zip_source_free(output);
  // A short read counts as a failure, so a cut-off archive is never returned.
  if (n < 0 || static_cast<size_t>(n) != bytes.size()) {
    error = "cannot read the archive back";
    return std::nullopt;
  }
  return bytes;
}

bool BundleArchiveWriter::WriteTo(const std::filesystem::path& path, std::string& error) const {
  auto bytes = Finish(error);
  // The archive is complete in memory before the path is touched, so a failed build leaves an
  // existing file as it was.
  if (!bytes) return false;
  if (!WriteFileAtomic(path, bytes->data(), bytes->size())) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace platform
