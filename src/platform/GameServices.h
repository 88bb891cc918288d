#pragma once
// The device's game services: sign-in and achievements.
#include <functional>
#include <string>

namespace platform {

class GameServices {
 public:
  virtual ~GameServices() = default;
  // Signs in; the answer carries the account id and a server credential on success.
  virtual void SignIn(std::function<void(bool ok, const std::string& id, const std::string& credential)> done) = 0;
  virtual void SignOut() = 0;
  virtual bool IsSignedIn() const = 0;
  virtual void UnlockAchievement(const std::string& id, std::function<void(bool ok)> done) = 0;
  virtual void IncrementAchievement(const std::string& id, int steps, std::function<void(bool ok)> done) = 0;
  virtual void ShowAchievements() = 0;
};

}  // namespace platform
