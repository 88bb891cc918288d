/*
 * Keeps achievement progress in a JSON file and runs the callbacks before the call returns.
 * Nothing is cached: each operation reads the whole file through Read, and those that change
 * something pass the altered state to Write, which replaces the whole content. Edits made to the
 * file between calls therefore show up in the next one, but keys that Read does not pick up are
 * lost at the next write.
 */
#include "platform/sandbox/SandboxAchievements.h"

#include <utility>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace platform {

namespace {
// Not owned: whoever installs an object keeps it alive until another pointer or null replaces it.
Achievements* g_Instance = nullptr;
}  // namespace

Achievements* Achievements::Instance() { return g_Instance; }
void Achievements::SetInstance(Achievements* achievements) { g_Instance = achievements; }

struct SandboxAchievements::State {
  bool signedIn = true;
  std::vector<AchievementState> list;
  std::vector<std::string> reports;
};

SandboxAchievements::SandboxAchievements(std::string path, std::vector<std::string> knownIds)
    : m_Path(std::move(path)), m_KnownIds(std::move(knownIds)) {}

SandboxAchievements::SandboxAchievements(std::string path,
                                         std::function<std::vector<std::string>()> knownIdsSource)
    : m_Path(std::move(path)), m_KnownIdsSource(std::move(knownIdsSource)) {}

// The known ids count only while the file cannot be read; the first successful Write fixes the
// list, and ids added later are not merged in. Content that is not an object gives the defaults
// instead: signed in, with no achievements.
SandboxAchievements::State SandboxAchievements::Read() const {
  State state;
  auto bytes = ReadFile(m_Path);
  if (!bytes) {
    std::vector<std::string> ids = m_KnownIdsSource ? m_KnownIdsSource() : m_KnownIds;
    for (const auto& id : ids) state.list.push_back({id, false, 0});
    return state;
  }
  // With exceptions off, malformed text yields a discarded value, which the object test below also
  // rejects.
  Json root = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (!root.is_object()) {
    LogWarning("achievements: " + m_Path + " is not a JSON object; read as empty");
    return state;
  }
  if (auto it = root.find("signedIn"); it != root.end() && it->is_boolean())
    state.signedIn = it->get<bool>();
  if (auto it = root.find("achievements"); it != root.end() && it->is_array())
    for (const auto& a : *it) {
      // The order matters: indexing a const object by a missing key is undefined behaviour.
      if (!a.is_object() || !a.contains("id") || !a["id"].is_string()) continue;
      AchievementState s;
      s.id = a["id"].get<std::string>();
      if (a.contains("completed") && a["completed"].is_boolean())
        s.completed = a["completed"].get<bool>();
      if (a.contains("percent") && a["percent"].is_number())
        s.percent = a["percent"].get<double>();
      state.list.push_back(std::move(s));
    }
  if (auto it = root.find("reports"); it != root.end() && it->is_array())
    for (const auto& r : *it)
      if (r.is_string()) state.reports.push_back(r.get<std::string>());
  return state;
}

void SandboxAchievements::Write(const State& state) const {
  Json root = Json::object();
  root["signedIn"] = state.signedIn;
  Json list = Json::array();
  for (const auto& a : state.list)
    list.push_back(Json{{"id", a.id}, {"completed", a.completed}, {"percent", a.percent}});
  root["achievements"] = std::move(list);
  Json reports = Json::array();
  for (const auto& r : state.reports) reports.push_back(r);
  root["reports"] = std::move(reports);
  if (!WriteFileAtomic(m_Path, root.dump(1)))
    LogWarning("achievements: could not write " + m_Path);
}

bool SandboxAchievements::IsSignedIn() const { return Read().signedIn; }

void SandboxAchievements::SetSignedIn(bool signedIn) {
  State state = Read();
  state.signedIn = signedIn;
  Write(state);
}

void SandboxAchievements::Load(
    std::function<void(bool ok, std::vector<AchievementState> list)> done) {
  State state = Read();
  // Signed out, the caller gets false and an empty list, while the file keeps its entries.
  if (done) done(state.signedIn, state.signedIn ? state.list : std::vector<AchievementState>{});
}

void SandboxAchievements::ReportProgress(const std::string& id, double percent,
                                         std::function<void(bool ok)> done) {
  State state = Read();
  // Recorded before the lookup, so unknown ids, repeats and reports made to fail are logged too.
  state.reports.push_back(id);
  bool known = false;
  if (!m_FailReports)
    for (auto& a : state.list)
      if (a.id == id) {
        known = true;
        a.percent = percent;
        // 99.5 leaves this false; 100 sets it.
        a.completed = percent >= 100;
      }
  Write(state);
  if (done) done(!m_FailReports && known);
}

std::vector<std::string> SandboxAchievements::Reports() const { return Read().reports; }

}  // namespace platform
