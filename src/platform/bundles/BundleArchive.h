#pragma once
// A content bundle: a zip archive whose entries are the content objects, named by their build
// path (the bundle target directory, "Assets/Editor Default Resources/BundleResources/" unless the
// content settings say otherwise, then the resource path and its extension, e.g.
// "Assets/Editor Default Resources/BundleResources/Scripts/ITEM.json"). Texts (JSON tables,
// stories, atlas descriptors) are stored deflated; pictures and sounds are stored as they are, so
// reading them costs no decompression.
//
// An archive is opened read-only and stays open while anyone holds it; the file may be removed or
// replaced meanwhile (the open descriptor keeps the bytes that were opened). A file that is not a
// zip archive, or whose directory is damaged, fails to open with a message saying so; a damaged
// entry (bad checksum, truncated data) fails its read with a message and leaves the rest usable.
// Nothing here extracts to the disk, so entry names never become paths.
//
// Not thread-safe: one archive is used by one thread at a time.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Md5.h"

struct zip;

namespace platform {

class BundleArchive {
 public:
  // The prefix of every entry name unless the content settings choose another.
  static constexpr std::string_view kDefaultTargetDirectory =
      "Assets/Editor Default Resources/BundleResources/";
  // Largest entry a read accepts; a directory claiming more is damaged or hostile.
  static constexpr uint64_t kMaxEntrySize = uint64_t{1} << 30;

  enum class OpenError { None, Unreadable, WrongHash, NotAnArchive };

  // Opens the bundle file at `path`. Null, with `error` set, when it cannot be read or is not a
  // sound zip archive.
  static std::shared_ptr<BundleArchive> Open(const std::filesystem::path& path, std::string& error);
  // The same, checking first, on the very descriptor that is then read, that the file's MD5 is
  // `md5` and, when `crc` is not 0, that its CRC-32 is `crc`. `why` tells a file that does not
  // match (WrongHash) from one that cannot be read or is not an archive.
  static std::shared_ptr<BundleArchive> OpenChecked(const std::filesystem::path& path,
                                                    const Md5::Digest& md5, uint32_t crc,
                                                    OpenError& why, std::string& error);
  // For a file whose MD5 was taken as it was written, so it is not read twice: checks on the
  // descriptor that is then read that the file still has the `size` bytes that were hashed and,
  // when `crc` is not 0, that its CRC-32 is `crc`, then opens it as Open does.
  static std::shared_ptr<BundleArchive> OpenHashed(const std::filesystem::path& path, uint64_t size,
                                                   uint32_t crc, OpenError& why,
                                                   std::string& error);
  // Opens an archive held in memory; `label` names it in messages.
  static std::shared_ptr<BundleArchive> OpenMemory(std::vector<uint8_t> bytes, std::string label,
                                                   std::string& error);

  ~BundleArchive();
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  // The file name (or label) the archive was opened from, for messages.
  const std::string& Label() const { return m_Label; }
  // Entry names in archive order.
  const std::vector<std::string>& EntryNames() const { return m_Names; }
  bool Has(std::string_view entry) const;
  // The entry's bytes; nothing when there is no such entry, or (reported) when it is damaged.
  std::optional<std::vector<uint8_t>> Read(std::string_view entry) const;
  std::optional<std::string> ReadText(std::string_view entry) const;

 private:
  BundleArchive() = default;
  static std::shared_ptr<BundleArchive> OpenFile(const std::filesystem::path& path,
                                                 const Md5::Digest* md5, uint32_t crc,
                                                 const uint64_t* size, OpenError& why,
                                                 std::string& error);
  static std::shared_ptr<BundleArchive> Adopt(zip* archive, std::string label,
                                              std::vector<uint8_t> memory, OpenError& why,
                                              std::string& error);

  zip* m_Zip = nullptr;
  std::string m_Label;
  std::vector<uint8_t> m_Memory;  // the bytes of an archive opened from memory
  std::vector<std::string> m_Names;
  std::unordered_map<std::string, uint64_t> m_Index;
};

// Builds bundle files that are the same bytes for the same entries: entries sorted by name, one
// fixed time stamp and file mode for all, no extra fields, deflate at level 9 or no compression.
class BundleArchiveWriter {
 public:
  enum class Compression { Deflate, Store };

  // Deflate for texts (.json, .prefab, .asset, .txt), Store for everything else.
  static Compression CompressionFor(std::string_view entryName);

  // False (with `error`) when the name is empty, not a relative path inside the archive, or was
  // added before.
  bool Add(const std::string& name, std::vector<uint8_t> bytes, Compression compression,
           std::string& error);
  bool Add(const std::string& name, std::vector<uint8_t> bytes, std::string& error) {
    return Add(name, std::move(bytes), CompressionFor(name), error);
  }
  size_t Count() const { return m_Entries.size(); }

  // The archive's bytes.
  std::optional<std::vector<uint8_t>> Finish(std::string& error) const;
  // Finish() written to `path` atomically.
  bool WriteTo(const std::filesystem::path& path, std::string& error) const;

 private:
  struct Entry {
    std::vector<uint8_t> bytes;
    Compression compression = Compression::Deflate;
  };
  std::map<std::string, Entry> m_Entries;  // sorted by name: the archive's order
};

}  // namespace platform
