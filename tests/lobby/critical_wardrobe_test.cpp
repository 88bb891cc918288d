// The critical situation's "Wardrobe": the lobby opens on its wardrobe with a way back, and
// the way back returns to the situation, as often as the player goes (it used to hide the
// popup and the talk box for good).
#include <gtest/gtest.h>

#include "LobbySession.h"
#include "frame/GameManager.h"
#include "lobby/UILobby.h"
#include "story/UICriticalSituation.h"

namespace lobby_test {
namespace {

using kSCENE = UILobby::kSCENE_TYPE;

class CriticalWardrobe : public LobbyFixture {};

TEST_F(CriticalWardrobe, TheWardrobeVisitComesBackToTheSituation) {
  auto s = EnterLobby({{"LAST_EPISODE_INDEX", 3}});
  ASSERT_TRUE(s);
  auto& gm = Tirvex::GameManager::Instance();
  auto* critical = gm.GetObject<UICriticalSituation>();
  ASSERT_NE(critical, nullptr);
  for (int round = 0; round < 2; ++round) {
    // As during a story: the lobby is hidden under the situation.
    gm.Hide<UILobby>();
    critical->UpdateUI({5, 1003, 20, 30});
    s->Settle();
    ASSERT_TRUE(critical->IsActive());
    s->Tap(critical->GetNode()->Find("Wardrobe"));
    s->Settle(30);
    EXPECT_FALSE(critical->IsActive());
    ASSERT_TRUE(Lobby()->IsActive());
    EXPECT_EQ(Lobby()->SceneType(), kSCENE::Wardrobe);
    ASSERT_TRUE(Lobby()->m_RootOfGoBackCritical->ActiveInHierarchy());
    s->Tap(Lobby()->m_RootOfGoBackCritical);
    s->Settle(30);
    EXPECT_TRUE(critical->IsActive()) << round;
    EXPECT_FALSE(Lobby()->IsActive()) << round;
    EXPECT_FALSE(Lobby()->m_RootOfGoBackCritical->ActiveSelf()) << round;
  }
}

}  // namespace
}  // namespace lobby_test
