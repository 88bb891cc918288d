// The reference backend's offerwall: the offerwall server's signed credit, and the player's
// claim, paid only from the credits the backend holds for that player and once each. A
// refused claim leaves the record as it was; a refused credit stores nothing.
#include <gtest/gtest.h>

#include <memory>

#include "../support/ScopedEnv.h"
#include "BackendTestSupport.h"
#include "backend/OfferwallCredit.h"

namespace backend_test {
namespace {

const char* kOk = "";
const char* kNotNow = "FAILED_PRECONDITION";
const char* kInvalid = "INVALID_ARGUMENT";
constexpr const char* kSecret = "offerwall-test-secret-0123456789";

class OfferwallOperations : public PlayerChanges {
 protected:
  void SetUp() override {
    env_ = std::make_unique<test_support::ScopedEnv>("OMBRELUNE_OFFERWALL_SECRET", kSecret);
    PlayerChanges::SetUp();
  }
  std::string CreditBody(const std::string& uid, const std::string& txid, int64_t amount) const {
    return Json{
        {"USER_ID", uid}, {"TRANSACTION_ID", txid}, {"AMOUNT", amount}, {"TIME", clock.Get()}}
        .dump();
  }
  backend::CallResult Credit(const std::string& uid, const std::string& txid, int64_t amount) {
    const std::string body = CreditBody(uid, txid, amount);
    return b->CreditOfferwall(body, backend::SignOfferwallCredit(kSecret, body));
  }
  int64_t Credits(const std::string& uid) {
    return store->Int("SELECT COALESCE(SUM(remaining), 0) FROM offerwall_credits WHERE uid = ?1",
                      uid);
  }
  // The claim as the client sends it: the rubies on top of the `held` ones, the raised counter.
  Json Claim(int64_t rubies, int64_t count, int64_t held = 0,
             const char* log = "ObtainOfferwalTapjoy") const {
    return Json{{"ITEM_LIST", {{"5001", held + rubies}}},
                {"LOG", Log(log, 5001, rubies)},
                {"OFFERWALL", {{"OFFERWALL_COMPLETE_COUNT", count}}}};
  }

  std::unique_ptr<test_support::ScopedEnv> env_;
};

TEST_F(OfferwallOperations, OnlySignedCreditsOfAKnownPlayerAreKept) {
  const std::string body = CreditBody(p.uid, "offer-1", 50);
  std::string altered = body;
  altered.replace(altered.find("50"), 2, "90");
  struct Case {
    const char* what;
    std::string body, signature;
    const char* status;
  } cases[] = {
      {"unsigned", body, "", "PERMISSION_DENIED"},
      {"signed with another secret", body,
       backend::SignOfferwallCredit("another-secret-123456", body), "PERMISSION_DENIED"},
      {"altered after signing", altered, backend::SignOfferwallCredit(kSecret, body),
       "PERMISSION_DENIED"},
  };
  for (const Case& c : cases) {
    auto r = b->CreditOfferwall(c.body, c.signature);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.error.status, c.status) << c.what;
  }
  EXPECT_EQ(Credits(p.uid), 0);
  EXPECT_EQ(Credit("unknown0player", "offer-2", 10).error.status, kNotNow);
  EXPECT_EQ(Credit(p.uid, "bad id!", 10).error.status, kInvalid);
  EXPECT_EQ(Credit(p.uid, "offer-3", 0).error.status, kInvalid);

  EXPECT_TRUE(Credit(p.uid, "offer-1", 50).ok);
  EXPECT_TRUE(Credit(p.uid, "offer-1", 50).ok) << "the same completion again is answered";
  EXPECT_EQ(Credits(p.uid), 50) << "and credited once";
  EXPECT_EQ(Credit(p.uid, "offer-1", 70).error.status, kNotNow);
}

TEST_F(OfferwallOperations, AClaimIsPaidOnlyFromThePlayersOwnCreditsOnce) {
  Run({{"a claim without a credit", Claim(50, 1), kNotNow}});
  Player other = Player::SignIn(*b);
  other.GetAll(L());
  ASSERT_TRUE(Credit(other.uid, "offer-other", 30).ok);
  Run({{"a claim of another player's credit", Claim(30, 1), kNotNow}});
  EXPECT_EQ(Credit(p.uid, "offer-other", 30).error.status, kNotNow)
      << "another player's completion is not credited again";

  ASSERT_TRUE(Credit(p.uid, "offer-a", 20).ok);
  ASSERT_TRUE(Credit(p.uid, "offer-b", 30).ok);
  Json wrongLog = Claim(50, 1);
  wrongLog["LOG"]["GET_ITEM_QTY"] = 40;
  Json moreItems = Claim(50, 1);
  moreItems["ITEM_LIST"]["3000"] = 1;
  Run({{"more than the credits", Claim(60, 1), kNotNow},
       {"a log that differs", wrongLog, kInvalid},
       {"another item beside the rubies", moreItems, kInvalid},
       {"a counter that does not rise", Claim(50, 0), kInvalid},
       {"the credits", Claim(50, 1), kOk},
       {"the same credits again", Claim(50, 2, 50), kNotNow}});
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 50);
  EXPECT_EQ(Record()["OFFERWALL"]["OFFERWALL_COMPLETE_COUNT"], 1);
  EXPECT_EQ(Credits(p.uid), 0);
  EXPECT_EQ(Credits(other.uid), 30);

  // A part of the credits may be claimed, the rest later (the cross-promotion log too).
  ASSERT_TRUE(Credit(p.uid, "offer-c", 40).ok);
  Run({{"a part", Claim(15, 3, 50), kOk},
       {"the rest", Claim(25, 4, 65, "ObtainOfferwalPomble"), kOk},
       {"nothing left", Claim(1, 5, 90), kNotNow}});
  EXPECT_EQ(Record()["ITEM_LIST"]["5001"], 90);
}

}  // namespace
}  // namespace backend_test
