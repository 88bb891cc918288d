// The shop, random-box and event queries of the tables.
#include <algorithm>
#include <charconv>

#include "content/TableManager.h"

using Ombrelune::EventActionData;
using Ombrelune::EventData;
using Ombrelune::EventShopData;

namespace {
// Answers shop and event queries by scanning the tables afresh on each call. List queries return
// copies, while single lookups return a pointer into the table, or null, which holds only while
// that table is left unchanged. Time-bound checks read Now() once before their loop, so one scan
// judges its events at the same instant.
constexpr int32_t kAD_REMOVAL_ROW = 7050;
constexpr int32_t kAD_REMOVAL_ITEM = 6000;

// The whole text must be one number that fits: "12" gives 12, while "12a", " 12", an empty text or
// an overflowing number give nothing.
std::optional<int32_t> ParseInt(const std::string& text) {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

std::vector<SHOP_DATA> TableManager::GetShopSaleData() const {
  // The ownership callback may be unset; the removal row then stays listed.
  const bool adsRemoved = m_IsOwnedItem && m_IsOwnedItem(kAD_REMOVAL_ITEM);
  std::vector<SHOP_DATA> rows;
  for (const SHOP_DATA& row : m_ListOfShopData) {
    if (row.ACTIVE == 0) continue;
    if (row.CODE == kAD_REMOVAL_ROW && adsRemoved) continue;
    if (row.AOS_ID == 0 && row.IOS_ID != 0) continue;  // sold on iOS only
    rows.push_back(row);
  }
  // A stable sort keeps rows of equal SORT_ORDER in table order.
  std::stable_sort(rows.begin(), rows.end(), [](const SHOP_DATA& a, const SHOP_DATA& b) {
    return a.SORT_ORDER < b.SORT_ORDER;
  });
  return rows;
}

// ACTIVE is not looked at here, so products of inactive rows are listed too.
std::vector<ProductData> TableManager::GetShopProduct() const {
  std::vector<ProductData> products;
  for (const SHOP_DATA& row : m_ListOfShopData) {
    if (row.AOS_ID == 0) continue;
    products.push_back(
        {std::to_string(row.AOS_ID), std::to_string(row.IOS_ID), row.NONCONSUMABLES});
  }
  return products;
}

const SHOP_DATA* TableManager::GetPidShopData(const std::string& pid) const {
  for (const SHOP_DATA& row : m_ListOfShopData)
    if (std::to_string(row.AOS_ID) == pid) return &row;
  return nullptr;
}

std::vector<SHOP_DATA> TableManager::GetTabShopData(kSHOP_TAB tab) const {
  std::vector<SHOP_DATA> rows;
  for (const SHOP_DATA& row : m_ListOfShopData)
    if (row.TAB == tab) rows.push_back(row);
  return rows;
}

std::vector<EventData> TableManager::GetValidEventDatas(EventActionData::kTYPE type) const {
  const int64_t now = Now();
  std::vector<EventData> events;
  for (const EventData& e : m_ListOfEventData)
    if (e.ACTION.TYPE == type && e.IsValidTime(now)) events.push_back(e);
  return events;
}

// A VALUE that is not a number, such as a link, parses to nothing and so equals no pid, not even
// 0. Neither the event's type nor its running time is checked.
const EventData* TableManager::GetEventData(int32_t pid) const {
  for (const EventData& e : m_ListOfEventData)
    if (ParseInt(e.ACTION.VALUE) == pid) return &e;
  return nullptr;
}

// The first Shop event in table order with a matching sale wins. In a review version the time
// bounds are ignored, so sales outside their period are found as well.
const EventShopData* TableManager::TryGetShopSaleData(const SHOP_DATA& row) const {
  const bool review = m_IsReviewVersion && m_IsReviewVersion();
  const int64_t now = Now();
  for (const EventData& e : m_ListOfEventData) {
    if (e.ACTION.TYPE != EventActionData::kTYPE::Shop) continue;
    if (!review && !e.IsValidTime(now)) continue;
    if (const EventShopData* entry = e.TryGetShopData(row.CODE)) return entry;
  }
  return nullptr;
}

bool TableManager::IsSaleShopData(const SHOP_DATA& row) const {
  const int64_t now = Now();
  for (const EventData& e : m_ListOfEventData) {
    if (e.ACTION.TYPE == EventActionData::kTYPE::Shop && e.IsValidTime(now) &&
        e.IsShopData(row.CODE))
      return true;
  }
  return false;
}
