/*
 * Remembers which stored bundle files passed their check, as a map from "name/hash" to the file's
 * stamp and the wall time of the check. The public calls take the mutex first and then load the
 * JSON file, which is read once, on the first call that needs it. After that the map is the
 * authority: a change rewrites the whole file from it, and the file is not read again. Load and
 * Write take no lock themselves, so they must run with the mutex held.
 */
#include "platform/bundles/BundleCacheRecord.h"

#include <sys/stat.h>

#include <chrono>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {

namespace {

constexpr const char* kRecordFile = "checked.json";

std::string KeyOf(std::string_view name, std::string_view hash) {
  return std::string(name) + "/" + std::string(hash);
}

// One second in nanoseconds. A file modified at 10.0 s and checked at 10.4 s is not vouched for;
// checked at 11.0 s or later, it is.
constexpr unsigned long long kRacyNs = 1000000000ull;

unsigned long long WallNs() {
  return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
}

}  // namespace

std::optional<BundleCacheRecord::Stamp> BundleCacheRecord::StampOf(
    const std::filesystem::path& path) {
  struct stat st {};
  // A missing path, or one that is not a regular file, such as a folder, has no stamp.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  Stamp s;
  s.size = static_cast<unsigned long long>(st.st_size);
  s.mtimeNs = static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ull +
              static_cast<unsigned long long>(st.st_mtim.tv_nsec);
  s.inode = static_cast<unsigned long long>(st.st_ino);
  return s;
}

bool BundleCacheRecord::Entry::Vouches() const {
  return checkedNs >= stamp.mtimeNs + kRacyNs;
}

bool BundleCacheRecord::Matches(std::string_view name, std::string_view hash,
                                const std::filesystem::path& path) {
  std::lock_guard lock(m_Mutex);
  Load();
  auto found = m_Entries.find(KeyOf(name, hash));
  // An entry checked too soon after the file's modification counts as no entry, so the file is not
  // even looked at.
  if (found == m_Entries.end() || !found->second.Vouches()) return false;
  auto now = StampOf(path);
  return now && now->SameFile(found->second.stamp);
}

void BundleCacheRecord::Checked(std::string_view name, std::string_view hash,
                                const std::filesystem::path& path) {
  auto stamp = StampOf(path);
  std::lock_guard lock(m_Mutex);
  Load();
  if (!stamp) {
    // With no file left to describe, the old entry goes; the record is rewritten only if there was
    // one.
    if (m_Entries.erase(KeyOf(name, hash))) Write();
    return;
  }
  Entry& kept = m_Entries[KeyOf(name, hash)];
  // A new key starts with a zero time, which never vouches, so it is always filled in. An
  // unchanged file whose entry already vouches costs no rewrite; one checked too early gets a
  // later time here.
  if (kept.stamp.SameFile(*stamp) && kept.Vouches()) return;
  kept = {*stamp, WallNs()};
  Write();
}

void BundleCacheRecord::Forget(std::string_view name, std::optional<std::string_view> hash) {
  std::lock_guard lock(m_Mutex);
  Load();
  size_t before = m_Entries.size();
  if (hash) {
    m_Entries.erase(KeyOf(name, *hash));
  } else {
    // The slash keeps "ui" from also matching "ui2/...".
    const std::string prefix = std::string(name) + "/";
    std::erase_if(m_Entries, [&](auto& entry) { return entry.first.starts_with(prefix); });
  }
  if (m_Entries.size() != before) Write();
}

void BundleCacheRecord::Load() {
  if (m_Loaded) return;
  // Set before reading, so a missing or broken file is tried once and the map simply starts empty.
  m_Loaded = true;
  auto text = ReadTextFile(m_Root / kRecordFile);
  if (!text) return;
  Json json = Json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    LogWarning("bundle cache: " + (m_Root / kRecordFile).string() +
               " is not a record; stored bundles are checked again");
    return;
  }
  for (auto& [key, value] : json.items()) {
    if (!value.is_array() || value.size() != 4) continue;
    unsigned long long v[4];
    bool ok = true;
    // One value that is not an unsigned whole number drops its entry alone; the others still load.
    for (size_t i = 0; i < 4 && ok; ++i)
      if ((ok = value[i].is_number_unsigned())) v[i] = value[i].get<unsigned long long>();
    if (ok) m_Entries[key] = {{v[0], v[1], v[2]}, v[3]};
  }
}

void BundleCacheRecord::Write() {
  Json json = Json::object();
  // The order of the four values must stay the one Load reads back by position.
  for (auto& [key, e] : m_Entries)
    json[key] = Json::array({e.stamp.size, e.stamp.mtimeNs, e.stamp.inode, e.checkedNs});
  std::error_code ec;
  std::filesystem::create_directories(m_Root, ec);
  if (!WriteFileAtomic(m_Root / kRecordFile, json.dump() + "\n"))
    LogWarning("bundle cache: cannot write its record in " + m_Root.string());
}

}  // namespace platform
