#pragma once
// The lobby's notification numbers (GameManager::Notify<UILobby>), for the screens and
// managers below the lobby that address it through the registry. The lobby takes them as its
// own kNOTIFY.
class UILobby;

struct UILobbyNotify {
  enum kNOTIFY {
    ShowLobbyScene = 1,
    ShowCriticalWardrobe = 7,
    UpdateMapParticle = 12,
    CheckMail = 15,
    CheckDailyReward = 17,
    CheckLobby = 19,
    CheckWardrobe = 20,
    CheckMap = 21,
    UpdateQuestProgress = 22,
  };
};
