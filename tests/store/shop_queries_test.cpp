// The shop's queries over the tables: the rows on sale, weighted draws from a random box, the
// probability text, a sale that has ended, and the countdown of the shop's advertisement.
#include <gtest/gtest.h>

#include "content/TableManager.h"
#include "store/UIShop.h"

namespace store_test {
namespace {

// Both ends of a test assign a fresh TableManager over the process-wide instance, so rows, clocks
// and ownership queries set by one test don't reach the next.
class ShopQueries : public ::testing::Test {
 protected:
  void SetUp() override { *m_Tables = TableManager(); }
  void TearDown() override { *m_Tables = TableManager(); }
  TableManager* m_Tables = &TableManager::Instance();
};

TEST_F(ShopQueries, RowsOnSaleAreActiveNotIOSOnlyAndWithoutTheOwnedAdRemovalBySortOrder) {
  // Row 2 drops out as inactive and row 3 as it has only an iOS number. Row 4 has no store number
  // at all and still counts as on sale, first by its sort order of 0.
  ASSERT_TRUE(m_Tables->LoadTableText(TableManager::kSHOP_TABLE_PATH, R"([
      {"CODE": 1, "ACTIVE": 1, "AOS_ID": 11, "SORT_ORDER": 3},
      {"CODE": 2, "ACTIVE": 0, "AOS_ID": 12, "SORT_ORDER": 1},
      {"CODE": 3, "ACTIVE": 1, "AOS_ID": 0, "IOS_ID": 13, "SORT_ORDER": 1},
      {"CODE": 7050, "ACTIVE": 1, "AOS_ID": 17050, "SORT_ORDER": 2},
      {"CODE": 4, "ACTIVE": 1, "AOS_ID": 0, "IOS_ID": 0, "SORT_ORDER": 0}])"));
  auto codes = [&] {
    std::vector<int32_t> out;
    for (const SHOP_DATA& row : m_Tables->GetShopSaleData()) out.push_back(row.CODE);
    return out;
  };
  EXPECT_EQ(codes(), (std::vector<int32_t>{4, 7050, 1}));
  // Owning item 6000 takes row 7050 off sale; the query is asked again on the next call.
  m_Tables->SetOwnedItemQuery([](int32_t code) { return code == 6000; });
  EXPECT_EQ(codes(), (std::vector<int32_t>{4, 1}));
  // The catalogue: every row with a store number, in table order.
  auto products = m_Tables->GetShopProduct();
  // Inactive row 2 stays in the catalogue, while rows 3 and 4 with an AOS_ID of 0 are left out:
  // 11, 12, 17050.
  ASSERT_EQ(products.size(), 3u);
  EXPECT_EQ(products[0].AOS_ID, "11");
  EXPECT_EQ(products[2].AOS_ID, "17050");
}

TEST_F(ShopQueries, WeightedDrawsSkipWeightZero) {
  ASSERT_TRUE(m_Tables->LoadTableText("Scripts/GACHA_REWARD", R"([
      {"GACHA_ITEM_CODE": 9110, "PROB": 1, "ITEM_CODE": 1},
      {"GACHA_ITEM_CODE": 9110, "PROB": 0, "ITEM_CODE": 2},
      {"GACHA_ITEM_CODE": 9110, "PROB": 3, "ITEM_CODE": 3},
      {"GACHA_ITEM_CODE": 9111, "PROB": 0, "ITEM_CODE": 4}])"));
  // The weights 1 + 0 + 3 give the picker a range of 4, and it answers from 1 to 4. Roll 1 lands
  // on item 1; rolls 2, 3 and 4 land on item 3.
  for (int r = 1; r <= 4; ++r) {
    auto row = m_Tables->PickGachaRewardData(9110, [r](int32_t n) {
      EXPECT_EQ(n, 4);
      return r;
    });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ITEM_CODE, r == 1 ? 1 : 3) << r;
  }
  // A box whose weights add up to 0 and a box without rows both give no row.
  EXPECT_FALSE(m_Tables->PickGachaRewardData(9111, [](int32_t) { return 1; }));
  EXPECT_FALSE(m_Tables->PickGachaRewardData(1234, [](int32_t) { return 1; }));
}

TEST_F(ShopQueries, AnEndedSaleDoesNotBringBackRowsTheContentHid) {
  // The sale (7041 for 7006) ran from 1 to 2; the content hides row 7099 itself.
  ASSERT_TRUE(m_Tables->LoadTableText("Scripts/EVENT", R"([{"STDT": 1, "EDDT": 2,
      "ACTION": {"TYPE": 7}, "SHOP": [{"INDEX": 7031, "SALE_INDEX": 7041}]}])"));
  ASSERT_TRUE(m_Tables->LoadTableText(TableManager::kSHOP_TABLE_PATH, R"([
      {"CODE": 7006, "ACTIVE": 1}, {"CODE": 7041, "ACTIVE": 1}, {"CODE": 7099, "ACTIVE": 0}])"));
  int64_t now = 1;
  // The clock reads now by reference, so changing the variable moves the time; CheckEventShopData
  // must run again before the rows follow.
  m_Tables->SetClock([&] { return now; });
  m_Tables->CheckEventShopData();
  EXPECT_EQ(m_Tables->GetIndexShopData(7006)->ACTIVE, 0);
  EXPECT_EQ(m_Tables->GetIndexShopData(7041)->ACTIVE, 1);
  ASSERT_TRUE(m_Tables->TryGetShopSaleData(*m_Tables->GetIndexShopData(7041)));
  now = 3;
  m_Tables->CheckEventShopData();
  EXPECT_EQ(m_Tables->GetIndexShopData(7006)->ACTIVE, 1);
  EXPECT_EQ(m_Tables->GetIndexShopData(7041)->ACTIVE, 0);
  EXPECT_EQ(m_Tables->GetIndexShopData(7099)->ACTIVE, 0);
  EXPECT_FALSE(m_Tables->TryGetShopSaleData(*m_Tables->GetIndexShopData(7041)));
}

TEST_F(ShopQueries, TheAdvertisementCountdownReadsMinutesAndSeconds) {
  EXPECT_EQ(UIShop::CountdownText(59), "00 : 59");
  // 249 seconds are 4 * 60 + 9, and both parts are padded to two digits.
  EXPECT_EQ(UIShop::CountdownText(249), "04 : 09");
}

}  // namespace
}  // namespace store_test
