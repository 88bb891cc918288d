#pragma once
// The bundle cache's record of the files it has checked: for each stored version (name, hash),
// the file's size, modification time and inode when its MD5 was last found right, and when that
// was. A stored file that still matches its record is opened without reading it all to hash it
// again (its entries are still checked against their CRC-32 as they are read); one that does not,
// or that has no record, is hashed before use and recorded. A record taken within a second of
// the file's modification vouches for nothing (a change in the same clock tick would keep the
// time): such a file is hashed on its next open and recorded then.
//
// Kept as <cache root>/checked.json (no bundle name has a dot, so it is no bundle's folder),
// rewritten atomically on each change; a missing or unreadable record only means files are
// hashed again. Thread-safe: the cache checks files on its worker thread.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class BundleCacheRecord {
 public:
  explicit BundleCacheRecord(std::filesystem::path root) : m_Root(std::move(root)) {}

  // Whether the file at `path` is the one checked for (name, hash).
  bool Matches(std::string_view name, std::string_view hash, const std::filesystem::path& path);
  // Records the file at `path` as checked for (name, hash).
  void Checked(std::string_view name, std::string_view hash, const std::filesystem::path& path);
  // Forgets every version of `name`, or one version.
  void Forget(std::string_view name, std::optional<std::string_view> hash = std::nullopt);

 private:
  struct Stamp {
    unsigned long long size = 0, mtimeNs = 0, inode = 0;
    bool SameFile(const Stamp& o) const {
      return size == o.size && mtimeNs == o.mtimeNs && inode == o.inode;
    }
  };
  struct Entry {
    Stamp stamp;
    unsigned long long checkedNs = 0;  // wall clock when it was checked
    bool Vouches() const;
  };
  static std::optional<Stamp> StampOf(const std::filesystem::path& path);
  void Load();   // under the lock
  void Write();  // under the lock

  std::filesystem::path m_Root;
  std::mutex m_Mutex;
  bool m_Loaded = false;
  std::map<std::string, Entry, std::less<>> m_Entries;  // "name/hash"
};

}  // namespace platform
