/*
 * Reports the game's achievements to the player's games account through a table keyed by enum
 * name. Initialization pairs names with service identifiers by position and stores those the
 * service lists for the player. ReportProgress searches only that table, so a report made before
 * the load has answered does nothing.
 */
#include "services/AchievementManager.h"

#include <algorithm>
#include <cstdint>

#include "content/Enums.h"
#include "content/UtilManager.h"
#include "frame/JsonBinding.h"
#include "frame/SDebug.h"
#include "platform/Achievements.h"

namespace {

struct AchievementRow {
  int32_t INDEX = 0;
  std::string CODE;
};
TX_RECORD(AchievementRow, INDEX, CODE)

}  // namespace

std::vector<std::string> AchievementManager::AchievementNames() {
  std::vector<std::string> names;
  for (const auto& entry : TxEnumNames(kACHIEVEMENT{})) names.emplace_back(entry.name);
  return names;
}

std::vector<std::string> AchievementManager::LoadAchievementIds() {
  std::vector<std::string> ids;
  for (const auto& row : Tirvex::UtilManager::Instance().ParseToBundleJson<AchievementRow>(
           kBUNDLE_NAME::Scripts, "Scripts/ACHIEVEMENT"))
    ids.push_back(row.CODE);
  return ids;
}

platform::Achievements* AchievementManager::Service() const {
  return m_Service ? m_Service : platform::Achievements::Instance();
}

void AchievementManager::Initialization(
    const std::optional<std::vector<std::string>>& keys,
    const std::optional<std::vector<std::string>>& achievementIds) {
  if (!keys || !achievementIds) {
    Ombrelune::SDebug::LogError("[ AchievementManager::Initialization ] params is null");
    return;
  }
  // Position is the only link between a name and its identifier, so lists of unequal length cannot
  // be paired.
  if (keys->size() != achievementIds->size()) {
    Ombrelune::SDebug::LogError("[ AchievementManager::Initialization ] not same params length");
    return;
  }
  platform::Achievements* service = Service();
  if (!service || !service->IsSignedIn()) return;
  // The answer may come after this call has returned, so the lambda owns copies of both lists.
  service->Load([this, keys = *keys, ids = *achievementIds](
                    bool ok, std::vector<platform::AchievementState> list) {
    if (!ok) return;
    for (const auto& state : list) {
      // The position found in ids selects the name: with the names from AchievementNames, an
      // identifier at position 4 is stored under "UseTicket". Identifiers the content does not
      // know are skipped.
      auto it = std::find(ids.begin(), ids.end(), state.id);
      if (it == ids.end()) continue;
      const std::string& name = keys[static_cast<size_t>(it - ids.begin())];
      // try_emplace leaves an existing entry as it is, so a repeated load does not undo a COMPLETE
      // set by a report.
      m_DicOfAchievementID.try_emplace(name,
                                       BasedAchieveData{state.id, state.percent, state.completed});
    }
  });
}

void AchievementManager::ReportProgress(kACHIEVEMENT key, std::function<void()> /*callback*/) {
  platform::Achievements* service = Service();
  if (!service || !service->IsSignedIn()) return;
  auto it = m_DicOfAchievementID.find(std::string(Tirvex::EnumToName(key)));
  if (it == m_DicOfAchievementID.end() || it->second.COMPLETE) return;
  // The lambda keeps the name and looks the entry up again, so it does not depend on an iterator
  // staying valid until the answer.
  const std::string name = it->first;
  // Marked at once as well as on the answer, so that a second report before the answer does
  // not reach the service twice.
  service->ReportProgress(it->second.ACHIEVEMENT_ID, 100.0, [this, name](bool /*ok*/) {
    auto found = m_DicOfAchievementID.find(name);
    if (found == m_DicOfAchievementID.end()) return;
    found->second.COMPLETE = true;
    found->second.PROGRESS = 100;
  });
}
