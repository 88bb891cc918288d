/*
 * Supplies the analytics events with their common parameters and with callbacks for item counts,
 * record counters, the open screen and the time. AnalyticsSource bundles the functions, and each
 * reads the live managers when called, so values are current at that moment. The story manager is
 * optional throughout; the data manager, and the network manager for the time, are used without a
 * check.
 */
#include "story/StoryAnalytics.h"

#include "content/TableManager.h"
#include "frame/GameManager.h"
#include "frame/PreferenceManager.h"
#include "frame/UILobbyNotify.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "story/StoryManager.h"

namespace story {

namespace {

constexpr int32_t kRUBY = 5001;
constexpr int32_t kFIRST_PUZZLE_PIECE = 9000;
constexpr int32_t kLAST_PUZZLE_PIECE = 9023;

int64_t Now() {
  return NetworkManager::Instance().GetCurrentUTCTime();
}

std::string EpisodeLocation(const StoryManager* story, const GAME_DATA& record) {
  if (!story) return {};
  // While an episode plays its own name is used; otherwise the place comes from the last episode
  // index in the record.
  if (story->IsPlay()) return story->GetCurrentEpisodeName();
  const Tirvex::DIRECTION_SEQ_DATA* row = story->GetDirectionSeqData(record.LAST_EPISODE_INDEX);
  // A typed row numbered 0 is replaced by the row before it: if index 12 is such a row, the file
  // of row 11 is reported. If that row does not exist the location is empty.
  if (row && row->EP_TYPE != 0 && row->EPISODE_NO == 0)
    row = story->GetDirectionSeqData(record.LAST_EPISODE_INDEX - 1);
  return row ? row->DIRECTION_FILE : std::string();
}

const char* HeroineName(int32_t charCode) {
  switch (charCode) {
    case 101:
      return "yousung";
    case 102:
      return "siwan";
    case 103:
      return "jugyeom";
    case 104:
      return "youhyeon";
    case 105:
      return "sulmin";
    default:
      return "normal";
  }
}

bool IsPaymentUser(const DataManager& data) {
  // One receipt for any row with an AOS_ID is enough. Purchases of products no longer in the shop
  // table are not seen.
  for (const auto& row : TableManager::Instance().ListOfShopData())
    if (row.AOS_ID != 0 && !data.Receipts().PurchaseTimes(std::to_string(row.AOS_ID)).empty())
      return true;
  return false;
}

std::string OpenLocation() {
  // A playing story is tested first, so it wins whatever the lobby checks would answer.
  if (StoryManager::Exists() && StoryManager::Instance().IsPlay()) return "episode";
  auto& gm = Tirvex::GameManager::Instance();
  if (gm.CheckResult<UILobby>(UILobbyNotify::CheckLobby)) return "lobby";
  if (gm.CheckResult<UILobby>(UILobbyNotify::CheckWardrobe)) return "dress";
  if (gm.CheckResult<UILobby>(UILobbyNotify::CheckMap)) return "map";
  return {};
}

int64_t RecordCounter(const std::string& name) {
  const GAME_DATA& g = DataManager::Instance().m_GameData;
  if (name == "AD_VIEW_IS_COUNT") return g.AD.AD_VIEW_IS_COUNT;
  if (name == "AD_VIEW_RV_COUNT") return g.AD.AD_VIEW_RV_COUNT;
  if (name == "AD_COMPLETE_IS_COUNT") return g.AD.AD_COMPLETE_IS_COUNT;
  if (name == "AD_COMPLETE_RV_COUNT") return g.AD.AD_COMPLETE_RV_COUNT;
  if (name == "OFFERWALL_COMPLETE_COUNT") return g.OFFERWALL.OFFERWALL_COMPLETE_COUNT;
  // An unknown counter name reads as 0, the same as a counter that never moved.
  return 0;
}

}  // namespace

AppEventManager::Params DefaultAnalyticsParams() {
  const DataManager& data = DataManager::Instance();
  const GAME_DATA& record = data.m_GameData;
  // A record whose DT is 0 yields no parameters at all, not a set of zeros.
  if (record.DT == 0) return {};
  const StoryManager* story = StoryManager::Exists() ? &StoryManager::Instance() : nullptr;
  AppEventManager::Params p;
  p.emplace_back(
      "user_type",
      AppEventManager::UserType(
          Tirvex::PreferenceManager::Instance().LoadString(AppEventManager::kNEW_USER_KEY), Now()));
  p.emplace_back("all_use_gem", std::to_string(data.GetUsedItemCount(kRUBY)));
  p.emplace_back("episode_location", EpisodeLocation(story, record));
  kEPISODE_TYPE type = story ? story->GetCurrentType() : kEPISODE_TYPE::None;
  if (type == kEPISODE_TYPE::TrueEnding) {
    p.emplace_back("ending_type", "true");
  } else if (type == kEPISODE_TYPE::Ending) {
    // The type is None without a story manager, so story cannot be null in this branch. A missing
    // row falls back to code 0, which maps to "normal".
    const Tirvex::DIRECTION_SEQ_DATA* row = story->GetCurrentDirectionSeqData();
    p.emplace_back("ending_type", HeroineName(row ? row->CHAR_CODE : 0));
  }
  p.emplace_back("payment_user", IsPaymentUser(data) ? "yes" : "no");
  p.emplace_back("have_gem", std::to_string(data.Ruby()));
  int pieces = 0;
  // Counts the different pieces owned out of 24 codes, both ends included, not their quantity:
  // three of 9000 and one of 9005 give 2.
  for (int32_t code = kFIRST_PUZZLE_PIECE; code <= kLAST_PUZZLE_PIECE; ++code)
    if (data.GetItemCount(code) > 0) ++pieces;
  p.emplace_back("have_puzzle_piece", std::to_string(pieces));
  int endings = 0;
  for (int32_t index : record.ENDING_LIST) {
    const Tirvex::DIRECTION_SEQ_DATA* row = story ? story->GetDirectionSeqData(index) : nullptr;
    // Only rows of type Ending count, so a true ending in the list adds nothing. Without a story
    // manager no row can be looked up and the count stays 0.
    if (row && row->EP_TYPE == static_cast<int32_t>(kEPISODE_TYPE::Ending)) ++endings;
  }
  p.emplace_back("saw_ending", std::to_string(endings));
  p.emplace_back("store_open_ab_test", data.m_TestGroup == 1   ? "a group"
                                       : data.m_TestGroup == 2 ? "b group"
                                                               : "none");
  return p;
}

AppEventManager::Source AnalyticsSource() {
  AppEventManager::Source source;
  source.defaultParams = &DefaultAnalyticsParams;
  source.ownedCount = [](int32_t code) -> int64_t {
    return DataManager::Instance().GetItemCount(code);
  };
  source.recordCounter = &RecordCounter;
  source.openLocation = &OpenLocation;
  source.now = &Now;
  return source;
}

}  // namespace story
