#pragma once
// The achievements service of the desktop sandbox: the player's achievements live in a JSON
// file ({"signedIn": bool, "achievements": [{"id", "completed", "percent"}...]}) in the data
// folder, and every progress report is appended to the file's "reports" list, so tools and
// tests can see what the game reported. Answers come at once. A missing file is a signed-in
// player whose achievements are the known ones, none of them complete: the identifiers the game
// is set up with at the service (`knownIds`, or what `knownIdsSource` answers when the file is
// first read, for identifiers that only the content knows).
#include <functional>
#include <string>
#include <vector>

#include "platform/Achievements.h"

namespace platform {

class SandboxAchievements : public Achievements {
 public:
  // `path` is the JSON file; `knownIds` the identifiers a new file lists (not complete).
  explicit SandboxAchievements(std::string path, std::vector<std::string> knownIds = {});
  SandboxAchievements(std::string path, std::function<std::vector<std::string>()> knownIdsSource);

  bool IsSignedIn() const override;
  void Load(std::function<void(bool ok, std::vector<AchievementState> list)> done) override;
  void ReportProgress(const std::string& id, double percent,
                      std::function<void(bool ok)> done) override;

  void SetSignedIn(bool signedIn);
  // When set, reports answer failure (they are still recorded).
  void SetFailReports(bool fail) { m_FailReports = fail; }
  // The ids reported so far, in order (from the file).
  std::vector<std::string> Reports() const;

 private:
  struct State;
  State Read() const;
  void Write(const State& state) const;

  std::string m_Path;
  std::vector<std::string> m_KnownIds;
  std::function<std::vector<std::string>()> m_KnownIdsSource;
  bool m_FailReports = false;
};

}  // namespace platform
