#pragma once
// The game's achievements on the device's game-services account. The game names its
// achievements (kACHIEVEMENT); the service knows them by identifiers, which come from the
// content in the same order as the names. The manager learns once per run which of the
// player's achievements exist and which are complete, and reports one as 100 % complete when
// a screen asks, at most once per run. Nothing here touches the backend or the player record.
//
// A plain singleton; main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frame/EnumName.h"
#include "frame/SingletonObject.h"

namespace platform {
class Achievements;
}

enum class kACHIEVEMENT {
  EntryEpisode6 = 0,
  EntryEpisode11 = 1,
  EntryEpisode16 = 2,
  EntryEpisode21 = 3,
  UseTicket = 4,
  FinishedCritical1 = 5,
  FinishedCritical2 = 6,
  FinishedCritical3 = 7,
  BuySpecialDistractor = 8,
  BuyClothes = 9,
  BuyAllClothes = 10,
  GetHallwayReward = 11,
  AllDiaryCollection = 12,
  FinishedNormalEnding = 13,
  FinishedYSEnding = 14,
  FinishedSWEnding = 15,
  FinishedJGEnding = 16,
  FinishedYHEnding = 17,
  FinishedSMEnding = 18,
  FailurSelector = 19,
  CompleteSelector = 20,
};
TX_ENUM_NAMES(kACHIEVEMENT, EntryEpisode6, EntryEpisode11, EntryEpisode16, EntryEpisode21,
              UseTicket, FinishedCritical1, FinishedCritical2, FinishedCritical3,
              BuySpecialDistractor, BuyClothes, BuyAllClothes, GetHallwayReward,
              AllDiaryCollection, FinishedNormalEnding, FinishedYSEnding, FinishedSWEnding,
              FinishedJGEnding, FinishedYHEnding, FinishedSMEnding, FailurSelector,
              CompleteSelector)

// One of the player's achievements as the service listed it.
struct BasedAchieveData {
  std::string ACHIEVEMENT_ID;
  double PROGRESS = 0;
  bool COMPLETE = false;
};

class AchievementManager : public Tirvex::SingletonObject<AchievementManager> {
 public:
  std::map<std::string, BasedAchieveData> m_DicOfAchievementID;

  // The 21 names in value order (for the title screen's call).
  static std::vector<std::string> AchievementNames();
  // Reads the identifiers, in file order, from the content's achievement list.
  static std::vector<std::string> LoadAchievementIds();

  // keys[i] is the name of achievementIds[i]. Null (absent) lists or lists of different
  // lengths are logged and change nothing; without a signed-in player nothing is loaded.
  void Initialization(const std::optional<std::vector<std::string>>& keys,
                      const std::optional<std::vector<std::string>>& achievementIds);
  // Reports the achievement as complete unless it is unknown, complete or no player is signed
  // in. The callback is not used.
  void ReportProgress(kACHIEVEMENT key, std::function<void()> callback = {});

  // The service; platform::Achievements::Instance() unless one is given (tests).
  void SetService(platform::Achievements* service) { m_Service = service; }

 private:
  platform::Achievements* Service() const;
  platform::Achievements* m_Service = nullptr;
};
