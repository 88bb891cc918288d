#include "platform/bundles/BundleCacheRecord.h"

#include <sys/stat.h>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {

namespace {

constexpr const char* kRecordFile = "checked.json";

std::string KeyOf(std::string_view name, std::string_view hash) {
  return std::string(name) + "/" + std::string(hash);
}

}  // namespace

std::optional<BundleCacheRecord::Stamp> BundleCacheRecord::StampOf(
    const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  Stamp s;
  s.size = static_cast<unsigned long long>(st.st_size);
  s.mtimeNs = static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ull +
              static_cast<unsigned long long>(st.st_mtim.tv_nsec);
  s.inode = static_cast<unsigned long long>(st.st_ino);
  return s;
}

bool BundleCacheRecord::Matches(std::string_view name, std::string_view hash,
                                const std::filesystem::path& path) {
  std::lock_guard lock(m_Mutex);
  Load();
  auto found = m_Stamps.find(KeyOf(name, hash));
  if (found == m_Stamps.end()) return false;
  auto now = StampOf(path);
  return now && *now == found->second;
}

void BundleCacheRecord::Checked(std::string_view name, std::string_view hash,
                                const std::filesystem::path& path) {
  auto stamp = StampOf(path);
  std::lock_guard lock(m_Mutex);
  Load();
  if (!stamp) {
    if (m_Stamps.erase(KeyOf(name, hash))) Write();
    return;
  }
  Stamp& kept = m_Stamps[KeyOf(name, hash)];
  if (kept == *stamp) return;
  kept = *stamp;
  Write();
}

void BundleCacheRecord::Forget(std::string_view name, std::optional<std::string_view> hash) {
  std::lock_guard lock(m_Mutex);
  Load();
  size_t before = m_Stamps.size();
  if (hash) {
    m_Stamps.erase(KeyOf(name, *hash));
  } else {
    const std::string prefix = std::string(name) + "/";
    std::erase_if(m_Stamps, [&](auto& entry) { return entry.first.starts_with(prefix); });
  }
  if (m_Stamps.size() != before) Write();
}

void BundleCacheRecord::Load() {
  if (m_Loaded) return;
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
    if (!value.is_array() || value.size() != 3) continue;
    if (!value[0].is_number_unsigned() || !value[1].is_number_unsigned() ||
        !value[2].is_number_unsigned())
      continue;
    m_Stamps[key] = {value[0].get<unsigned long long>(), value[1].get<unsigned long long>(),
                     value[2].get<unsigned long long>()};
  }
}

void BundleCacheRecord::Write() {
  Json json = Json::object();
  for (auto& [key, s] : m_Stamps) json[key] = Json::array({s.size, s.mtimeNs, s.inode});
  std::error_code ec;
  std::filesystem::create_directories(m_Root, ec);
  if (!WriteFileAtomic(m_Root / kRecordFile, json.dump() + "\n"))
    LogWarning("bundle cache: cannot write its record in " + m_Root.string());
}

}  // namespace platform
