// The purchase manager with the sandbox store and a scripted server: nothing starts before its
// listeners exist, a purchase is confirmed only after the server granted it (so a failed grant
// is delivered again at the next start, once), a deferred payment grants nothing until paid,
// a known transaction is consumed without a second grant or an unasked purchase, failed
// initializations stop after their retries, and the purchase limits count by calendar date.
#include <gtest/gtest.h>

#include "../server/ServerTestSupport.h"
#include "content/TableManager.h"
#include "frame/DateTime.h"
#include "platform/sandbox/SandboxStore.h"
#include "services/AppLovinManager.h"
#include "store/IAPManager.h"
#include "store/StorePurchases.h"
#include "store/StoreScreens.h"

namespace store_test {
namespace {

using platform::Json;
using server_test::ScriptedBackend;

constexpr const char* kKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEIGwK5CrDc4PF6j+DgdVP5gw2ozr/T87xrV54w+pTjFIg\n"
    "-----END PRIVATE KEY-----\n";
constexpr int64_t kDay = 86400000;

class IAPFixture : public server_test::ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    TableManager::Instance().LoadTableText(
        TableManager::kSHOP_TABLE_PATH,
        R"([{"CODE": 7010, "TAB": 2, "PAY_WAY": 1, "ACTIVE": 1, "AOS_ID": 17010,
             "ITEM": [{"ITEM_CODE": 5001, "QTY": 60}]},
            {"CODE": 7020, "TAB": 1, "PAY_WAY": 2, "ACTIVE": 1, "AOS_ID": 0, "PRICE": 50}])");
    MakeStore();
    store::RegisterPurchaseHandlers();
  }
  void TearDown() override {
    if (IAPManager::Exists()) IAPManager::Instance().DisposeObject();
    platform::SetStoreService(nullptr);
    m_Store.reset();
    TableManager::Instance().LoadTableText(TableManager::kSHOP_TABLE_PATH, "[]");
    ServerFixture::TearDown();
  }
  // A store as the next start of the game finds it (the same data folder).
  void MakeStore(const std::string& initialize = "success",
                 const std::string& purchase = "success") {
    platform::SandboxStoreOptions o;
    o.privateKey = kKey;
    o.initialize = initialize;
    o.purchase = purchase;
    m_Store = std::make_unique<platform::SandboxStore>(o);
    platform::SetStoreService(m_Store.get());
  }
  void Restart() {
    IAPManager::Instance().DisposeObject();
    host_.Scene().FlushDestroyed();
    store::RegisterPurchaseHandlers();
    MakeStore();
  }
  void Start() {
    IAPManager::Instance().InitProductIds(TableManager::Instance().GetShopProduct());
    Answer();
  }
  // The store answers; the server's answers come back.
  void Answer(double seconds = 1) {
    m_Store->Advance(seconds);
    Settle();
  }
  std::vector<Json> Purchases() {
    std::vector<Json> out;
    for (const auto& r : backend_.Requests("onUpdateUserData")) {
      Json p = ScriptedBackend::Packet(r);
      if (p.contains("PURCHASE")) out.push_back(p);
    }
    return out;
  }
  void Refuse() {
    backend_.SetAnswer([](const std::string& name, const Json& data) -> platform::CallResult {
      if (name == "onUpdateUserData") return {false, "", "INTERNAL", "the server is down"};
      return ScriptedBackend::Accept(name, data);
    });
  }
  std::unique_ptr<platform::SandboxStore> m_Store;
};

TEST_F(IAPFixture, NothingStartsBeforeItsListenersExist) {
  IAPManager::OnPurchaseComplete().Clear();
  IAPManager::Instance().InitProductIds(TableManager::Instance().GetShopProduct());
  m_Store->Advance(1);
  EXPECT_FALSE(IAPManager::Instance().IsInitialized());
  store::RegisterPurchaseHandlers();
  Start();
  ASSERT_TRUE(IAPManager::Instance().IsInitialized());
  // The catalogue holds the store rows only, with the store's price.
  EXPECT_EQ(IAPManager::Instance().GetProductPriceString("17010"), "$0.99");
  EXPECT_EQ(IAPManager::Instance().GetProductPriceString("0"), "");
}

TEST_F(IAPFixture, AFailedGrantStaysWithTheStoreAndALaterStartDeliversItOnce) {
  Start();
  Refuse();
  IAPManager::Instance().ReqPurchase(17010);
  Answer();
  ASSERT_EQ(Purchases().size(), 1u);
  EXPECT_EQ(m_Store->PendingCount(), 1u);
  EXPECT_EQ(IAPManager::Instance().GetPurchasedCount("17010"), 0);
  const Json first = Purchases()[0];
  EXPECT_TRUE(first.contains("RECEIPT"));

  backend_.SetAnswer({});
  Restart();
  Start();
  ASSERT_EQ(Purchases().size(), 2u);
  const Json again = Purchases()[1];
  EXPECT_EQ(again["PURCHASE"]["17010"].begin().value(), first["PURCHASE"]["17010"].begin().value());
  EXPECT_EQ(m_Store->PendingCount(), 0u);
  EXPECT_EQ(IAPManager::Instance().GetPurchasedCount("17010"), 1);
  EXPECT_EQ(data().m_GameData.MAIL.size(), 1u);

  // Confirmed: the start after that delivers nothing.
  Restart();
  Start();
  EXPECT_EQ(Purchases().size(), 2u);
}

TEST_F(IAPFixture, ADeferredPaymentGrantsNothingUntilPaid) {
  MakeStore("success", "deferred");
  Start();
  IAPManager::Instance().ReqPurchase(17010);
  Answer(0.5);
  EXPECT_TRUE(Purchases().empty());
  EXPECT_EQ(m_Store->PendingCount(), 1u);
  Answer(3);
  EXPECT_EQ(Purchases().size(), 1u);
  EXPECT_EQ(m_Store->PendingCount(), 0u);
}

TEST_F(IAPFixture, AKnownTransactionIsConsumedWithoutAGrantOrAnUnaskedPurchase) {
  Start();
  Refuse();
  IAPManager::Instance().ReqPurchase(17010);
  Answer();
  ASSERT_EQ(Purchases().size(), 1u);
  const std::string txid = Purchases()[0]["PURCHASE"]["17010"].begin().value().get<std::string>();
  // The server had granted it after all (its answer was lost); the record says so.
  backend_.SetAnswer({});
  Restart();
  IAPManager::Instance().AddReceipt("17010", txid, 1);
  Start();
  EXPECT_EQ(Purchases().size(), 1u);
  EXPECT_EQ(m_Store->PendingCount(), 0u);
  Answer(5);
  EXPECT_EQ(m_Store->PendingCount(), 0u) << "no purchase was started";
}

TEST_F(IAPFixture, FailedInitializationsAreRetriedWithABackOffAndStop) {
  MakeStore("unavailable");
  int failures = 0;
  auto id = IAPManager::OnPurchaseReady().Add([&](bool isError, int) { failures += isError; });
  Start();
  EXPECT_EQ(failures, 1);
  // 1 + 2 + 4 + 8 + 16 seconds of retries, each answered.
  for (int i = 0; i < 40 * 60; ++i) {
    host_.Step(1);
    m_Store->Advance(1.0 / 60);
  }
  EXPECT_EQ(failures, 1 + IAPManager::kMAX_INIT_RETRIES);
  IAPManager::OnPurchaseReady().Remove(id);
}

TEST_F(IAPFixture, LimitsCountPurchasesByCalendarDate) {
  IAPManager& iap = IAPManager::Instance();
  const int64_t jan5 = Tirvex::DateTime{2027, 1, 5, 10, 0, 0, 0}.ReadingMilliseconds();
  iap.AddReceipt("1", "a", jan5);
  iap.AddReceipt("1", "a", jan5);  // the same transaction once
  iap.AddReceipt("2", "", jan5);
  iap.AddReceipt("2", "", jan5);  // no transaction: both count
  EXPECT_EQ(iap.GetPurchasedCount("1"), 1);
  EXPECT_EQ(iap.GetPurchasedCount("2"), 2);
  EXPECT_TRUE(iap.IsValidProduct(2, 0, 0, jan5));
  EXPECT_FALSE(iap.IsValidProduct(2, 2, 5, jan5));
  EXPECT_FALSE(iap.IsValidProduct(1, 0, 1, jan5 + 3600000));
  EXPECT_TRUE(iap.IsValidProduct(1, 0, 1, jan5 + kDay));
  // 5 February has the purchase's day number but is another day.
  EXPECT_TRUE(iap.IsValidProduct(1, 0, 1, jan5 + 31 * kDay));
  EXPECT_TRUE(iap.IsValidProduct(99, 1, 1, jan5));
}

TEST_F(IAPFixture, OwningTheAdvertisementRemovalTakesEveryAdvertisementAway) {
  store::Connect();
  EXPECT_FALSE(AppLovinManager::Instance().AdsIgnore());
  data().AddItem(6000, 1);
  EXPECT_TRUE(AppLovinManager::Instance().AdsIgnore());
  store::Disconnect();
  AppLovinManager::Instance().DisposeObject();
}

}  // namespace
}  // namespace store_test
