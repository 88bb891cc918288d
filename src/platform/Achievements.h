#pragma once
// The device's game-services achievements: the signed-in player's achievement list and
// progress reports. Answers may arrive later; they always arrive on the main thread.
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct AchievementState {
  std::string id;
  bool completed = false;
  // Percent, 0..100.
  double percent = 0;
};

class Achievements {
 public:
  virtual ~Achievements() = default;
  // Whether a game-services player is signed in (achievements exist only then).
  virtual bool IsSignedIn() const = 0;
  // The player's achievements, in the service's order; ok false when they could not be read.
  virtual void Load(std::function<void(bool ok, std::vector<AchievementState> list)> done) = 0;
  // Reports progress in percent for one achievement.
  virtual void ReportProgress(const std::string& id, double percent,
                              std::function<void(bool ok)> done) = 0;

  // The implementation the game uses; null when there is none (no reports then).
  static Achievements* Instance();
  static void SetInstance(Achievements* achievements);
};

}  // namespace platform
