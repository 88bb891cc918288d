/*
 * Loads the game's JSON tables into one object and answers lookups on it. Each file comes through
 * a reader callback and is wrapped in a TableFile, which turns wrong types into errors naming file
 * and row; some files are required, others may be missing. Load runs in a fixed order where one
 * table needs another: items before the card codes, choices before the story rows, whose possible
 * preference changes are summed from them. Lookups mostly give null, 0 or an empty list when
 * nothing matches, and their pointers lead into the loaded tables.
 */
#include "GameTables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "Json.h"

namespace backend {
namespace {

// One table file: a JSON array of objects read field by field. A missing field keeps its
// default; a field of the wrong type is an error naming the file and the row.
class TableFile {
 public:
  TableFile(std::string path, const std::string& text) : m_Path(std::move(path)) {
    // With exceptions switched off, the parser reports bad text as a discarded value, which
    // becomes an error with the path in it.
    m_Root = Json::parse(text, nullptr, false);
    if (m_Root.is_discarded()) throw std::runtime_error(m_Path + ": not valid JSON");
    if (!m_Root.is_array()) throw std::runtime_error(m_Path + ": the root must be an array");
    // All rows are checked at once, so the getters can look up fields without testing the row
    // again.
    for (size_t i = 0; i < m_Root.size(); ++i) {
      if (!m_Root[i].is_object()) Fail(i, "rows must be objects");
    }
  }
  size_t Size() const { return m_Root.size(); }

  int Int(size_t row, const char* key, int fallback = 0) const {
    auto it = m_Root[row].find(key);
    // An explicit null counts as a missing field, here and in the other getters.
    if (it == m_Root[row].end() || it->is_null()) return fallback;
    auto v = AsInt64(*it);
    // The range is tested before narrowing: 3000000000 is reported as an error instead of turning
    // into some other int.
    if (!v || *v < std::numeric_limits<int32_t>::min() ||
        *v > std::numeric_limits<int32_t>::max()) {
      Fail(row, std::string("\"") + key + "\" must be an integer");
    }
    return int(*v);
  }
  bool Bool(size_t row, const char* key) const {
    auto it = m_Root[row].find(key);
    if (it == m_Root[row].end() || it->is_null()) return false;
    if (!it->is_boolean()) Fail(row, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
  }
  // A nested record; null when absent.
  const Json* Object(size_t row, const char* key) const {
    auto it = m_Root[row].find(key);
    if (it == m_Root[row].end() || it->is_null()) return nullptr;
    if (!it->is_object()) Fail(row, std::string("\"") + key + "\" must be an object");
    // The pointer leads into m_Root, so it must not outlive this TableFile.
    return &*it;
  }
  // A nested list; null when absent.
  const Json* Array(size_t row, const char* key) const {
    auto it = m_Root[row].find(key);
    if (it == m_Root[row].end() || it->is_null()) return nullptr;
    if (!it->is_array()) Fail(row, std::string("\"") + key + "\" must be a list");
    return &*it;
  }
  std::string Text(size_t row, const char* key) const {
    auto it = m_Root[row].find(key);
    if (it == m_Root[row].end() || it->is_null()) return {};
    if (!it->is_string()) Fail(row, std::string("\"") + key + "\" must be text");
    return it->get<std::string>();
  }

  [[noreturn]] void Fail(size_t row, const std::string& why) const {
    throw std::runtime_error(m_Path + ", row " + std::to_string(row + 1) + ": " + why);
  }

 private:
  std::string m_Path;
  Json m_Root;
};

// Being optional excuses only a missing file. One that exists but is malformed throws from the
// TableFile constructor whether it is required or not.
std::optional<TableFile> Open(const TableReader& read, const std::string& path, bool required) {
  auto text = read(path);
  if (!text) {
    if (required) throw std::runtime_error(path + ": missing");
    return std::nullopt;
  }
  return TableFile(path, *text);
}

// Content names become file paths: only plain relative names of safe characters pass.
bool IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.size() > 512) return false;
  size_t start = 0;
  // "<=" lets a trailing slash produce one last empty segment: for "a/" the second round starts at
  // 2, the size, finds nothing and refuses. For "a" the start becomes 2, past the size of 1, and
  // the loop ends. Leading and double slashes fail the same way.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
      // Backslashes and colons are not in the set, so Windows separators and drive names are
      // refused too.
      bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                c == '_' || c == '-' || c == '.';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

ItemQty ReadItemQty(const TableFile& f, size_t row, const Json* item, const std::string& where) {
  // No record means item 0, quantity 0.
  if (!item) return {};
  auto field = [&](const char* key) {
    // A missing field reads as 0; a negative one or one beyond the int range stops the load.
    auto v = item->contains(key) ? AsInt64((*item)[key]) : std::optional<int64_t>(0);
    if (!v || *v < 0 || *v > std::numeric_limits<int32_t>::max())
      f.Fail(row, "\"" + where + "." + key + "\" must be a whole number");
    return int(*v);
  };
  return {field("ITEM_CODE"), field("QTY")};
}

std::vector<ItemQty> ReadItemList(const TableFile& f, size_t row, const char* key) {
  std::vector<ItemQty> items;
  const Json* list = f.Array(row, key);
  // An absent list gives an empty result rather than an error.
  if (!list) return items;
  for (const Json& entry : *list) {
    if (!entry.is_object()) f.Fail(row, std::string("\"") + key + "\" must list objects");
    items.push_back(ReadItemQty(f, row, &entry, key));
  }
  return items;
}

}  // namespace

TableReader GameTables::FolderReader(const std::string& folder) {
  // The folder is captured by value, because the reader can be used after FolderReader has
  // returned.
  return [folder](const std::string& path) -> std::optional<std::string> {
    // An unsafe path is answered like a missing file, so whether it becomes an error depends on
    // the caller's need for that file.
    if (!IsSafeRelativePath(path)) return std::nullopt;
    // Binary mode keeps the bytes as they are, without line-end translation on Windows.
    std::ifstream in(std::filesystem::path(folder) / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
}

GameTables GameTables::Load(const TableReader& read) {
  GameTables t;

  if (auto f = Open(read, "Scripts/VALUE.json", true)) {
    // emplace keeps the first row when an index appears twice.
    for (size_t i = 0; i < f->Size(); ++i)
      t.m_Values.emplace(f->Int(i, "INDEX"), f->Int(i, "VALUE"));
  }
  if (auto f = Open(read, "Scripts/ITEM.json", true)) {
    for (size_t i = 0; i < f->Size(); ++i) {
      ItemRow row{f->Int(i, "ITEM_CODE"), f->Int(i, "TYPE"), f->Bool(i, "DUPLICATE"), {}};
      if (const Json* gift = f->Object(i, "GIFT_ITEM")) {
        auto field = [&](const char* key) {
          auto v = gift->contains(key) ? AsInt64((*gift)[key]) : std::optional<int64_t>(0);
          if (!v || *v < 0 || *v > std::numeric_limits<int32_t>::max())
            f->Fail(i, std::string("\"GIFT_ITEM.") + key + "\" must be a whole number");
          return int(*v);
        };
        row.gift = {field("STORY_INDEX"), field("TARGET"), field("QTY")};
      }
      // Only the first row of a code is kept, and only then does the code join the order list.
      // m_ItemOrder therefore holds each code once, in file order, and looking one up with at()
      // can't fail.
      if (t.m_Items.emplace(row.code, row).second) t.m_ItemOrder.push_back(row.code);
    }
  }
  if (auto f = Open(read, "Scripts/COSTUME.json", false)) {
    for (size_t i = 0; i < f->Size(); ++i) {
      const int code = f->Int(i, "ITEM_CODE");
      // m_OtherCodes gathers codes that have no row in ITEM.json, so that IsKnownItemCode accepts
      // them as well.
      t.m_OtherCodes.insert(code);
      t.m_Costumes.insert(code);
      CostumeRow row{code, f->Bool(i, "ACCESSORY"), ReadItemQty(*f, i, f->Object(i, "PAY"), "PAY")};
      t.m_CostumeRows.emplace(code, row);
    }
  }
  if (auto f = Open(read, "Scripts/SHOP.json", false)) {
    for (size_t i = 0; i < f->Size(); ++i) {
      ShopRow row;
      row.code = f->Int(i, "CODE");
      row.payWay = f->Int(i, "PAY_WAY");
      row.aosId = f->Int(i, "AOS_ID");
      row.type = f->Int(i, "TYPE");
      row.price = f->Int(i, "PRICE");
      row.maxPurchase = f->Int(i, "MAX_PURCHASE");
      row.dailyMaxPurchase = f->Int(i, "DAILY_MAX_PURCHASE");
      row.untilDays = f->Int(i, "UNTIL_DAYS");
      row.dailyReward = ReadItemList(*f, i, "DAILY_REWARD");
      row.items = ReadItemList(*f, i, "ITEM");
      // Code working with prices and limits can rely on them being 0 or more.
      if (row.price < 0 || row.maxPurchase < 0 || row.dailyMaxPurchase < 0 || row.untilDays < 0)
        f->Fail(i, "prices, limits and days are never negative");
      t.m_Shop.push_back(std::move(row));
    }
  }
  if (auto f = Open(read, "Scripts/Card/CARD_INFO.json", false)) {
    for (size_t i = 0; i < f->Size(); ++i) {
      t.m_OtherCodes.insert(f->Int(i, "ITEM_CODE"));
      t.m_CardCodes.insert(f->Int(i, "ITEM_CODE"));
    }
  }
  // Card codes have two sources, the card file and the items of the card type. This pass works
  // without the card file, but needs ITEM.json read before it.
  for (const auto& [code, row] : t.m_Items)
    if (row.type == kCardItem) t.m_CardCodes.insert(code);
  if (auto f = Open(read, "Scripts/GACHA_REWARD.json", false)) {
    for (size_t i = 0; i < f->Size(); ++i) {
      // A row of weight 0 is never drawn.
      if (f->Int(i, "PROB") <= 0) continue;
      t.m_Gacha.push_back(
          {f->Int(i, "GACHA_ITEM_CODE"), {f->Int(i, "ITEM_CODE"), f->Int(i, "QTY")}});
    }
  }
  if (auto f = Open(read, "Scripts/EVENT_REWARD.json", false)) {
    for (size_t i = 0; i < f->Size(); ++i) {
      t.m_EventRewards.push_back({f->Int(i, "INDEX"), {f->Int(i, "ITEM_CODE"), f->Int(i, "QTY")}});
    }
  }

  if (auto f = Open(read, "Scripts/DLC.json", false)) {
    for (size_t i = 0; i < f->Size(); ++i) {
      const std::string pid = f->Text(i, "PID");
      int item = 0;
      for (char ch : pid) {
        // Anything but digits drops the whole id: "12a" gives 0, and the row is skipped below, as
        // with an empty id. The bound is tested before multiplying, so the largest result is
        // 100000000 * 10 + 9 = 1000000009, which fits an int.
        if (ch < '0' || ch > '9' || item > 100000000) {
          item = 0;
          break;
        }
        item = item * 10 + (ch - '0');
      }
      if (item != 0) {
        // The first row of a title wins here, but the item code of each numeric row becomes known.
        t.m_ChapterItems.emplace(f->Int(i, "STRING_TITLE"), item);
        t.m_OtherCodes.insert(item);
      }
    }
  }

  t.m_DM = DMTables::Load(read);
  t.m_Cards = CardTables::Load(read);
  t.m_Quest = QuestTables::Load(read);

  // Choices: per select code, the options (rows other than the head row 0).
  struct Option {
    int value;
    int target;
  };
  // Must be complete before the story rows are read, since their direction files refer to choices
  // by select code.
  std::map<int, std::vector<Option>> options;
  if (auto f = Open(read, "Scripts/SELECT.json", true)) {
    for (size_t i = 0; i < f->Size(); ++i) {
      int code = f->Int(i, "SELECT_CODE");
      t.m_SelectCodes.insert(code);
      // Taken from every row, the head row included, while the options below leave the head row
      // out. Prices of 0 or less are not recorded, so a code without a price has no entry.
      if (int price = f->Int(i, "PRICE"); price > 0) t.m_SelectPrices[code].insert(price);
      if (f->Int(i, "INDEX") != 0)
        options[code].push_back({f->Int(i, "VALUE"), f->Int(i, "TARGET")});
    }
  }

  auto catalogue = Open(read, "Scripts/DIRECTION_SEQ.json", true);
  // Keyed by file name, so a direction file used by several rows is read and summed once. The
  // empty name has an entry too, with an empty summary.
  std::map<std::string, StoryRow> analysed;  // direction files shared by several rows
  for (size_t i = 0; i < catalogue->Size(); ++i) {
    StoryRow row;
    row.index = catalogue->Int(i, "INDEX");
    row.main = catalogue->Int(i, "MAIN");
    row.charCode = catalogue->Int(i, "CHAR_CODE");
    row.type = catalogue->Int(i, "EP_TYPE");
    row.endingValue = catalogue->Int(i, "ENDING_VALUE");
    row.directionFile = catalogue->Text(i, "DIRECTION_FILE");
    // The name becomes part of a path, so it is tested before the file is opened, whatever the
    // reader does with paths. An empty name is allowed and opens nothing.
    if (!row.directionFile.empty() && !IsSafeRelativePath(row.directionFile)) {
      catalogue->Fail(i, "\"DIRECTION_FILE\" must be a plain relative name");
    }
    auto known = analysed.find(row.directionFile);
    if (known == analysed.end()) {
      // A row without a direction file (a step of the main line that only leads elsewhere)
      // has no choices and no rewards.
      StoryRow summary;
      std::optional<TableFile> lines;
      if (!row.directionFile.empty()) {
        // Required: a story row naming a direction file that doesn't exist stops the whole load.
        lines = Open(read, "Scripts/" + row.directionFile + ".json", true);
      }
      for (size_t l = 0; lines && l < lines->Size(); ++l) {
        // Read before the choice test, because a line without a choice can still carry a reward.
        if (int reward = lines->Int(l, "REWARD"); reward != 0) summary.rewardCodes.insert(reward);
        int select = lines->Int(l, "SELECT_TYPE");
        if (select == 0) continue;
        auto it = options.find(select);
        if (it == options.end()) continue;
        for (int c = 0; c < kCharacterCount; ++c) {
          // Starting from 0 keeps 0 within the range. Options of +3 and -2 for a character give -2
          // to 3; a single option of +3 gives 0 to 3, not 3 to 3.
          int64_t lo = 0, hi = 0;  // an owned choice or a time-out moves nothing
          for (const Option& o : it->second) {
            // Target 0 moves every character; any other target moves only the one whose code is
            // kFirstCharacter + c.
            int64_t change = (o.target == 0 || o.target == kFirstCharacter + c) ? o.value : 0;
            lo = std::min(lo, change);
            hi = std::max(hi, change);
          }
          // Lines add up to the limits for the whole file: two choices of -2 to 3 each give -4 to
          // 6.
          summary.preferenceMin[c] += lo;
          summary.preferenceMax[c] += hi;
        }
      }
      known = analysed.emplace(row.directionFile, summary).first;
    }
    row.preferenceMin = known->second.preferenceMin;
    row.preferenceMax = known->second.preferenceMax;
    row.rewardCodes = known->second.rewardCodes;
    // Must come before the push_back: the current size is the position the new row is about to
    // take.
    t.m_RowByIndex.emplace(row.index, t.m_Rows.size());  // the first row of an index wins
    t.m_Rows.push_back(std::move(row));
  }
  return t;
}

std::set<int> GameTables::SelectPrices(int selectCode) const {
  auto it = m_SelectPrices.find(selectCode);
  // Returns a copy, empty when the code has no price.
  return it == m_SelectPrices.end() ? std::set<int>{} : it->second;
}

int GameTables::ChapterItem(int titleCode) const {
  auto it = m_ChapterItems.find(titleCode);
  return it == m_ChapterItems.end() ? 0 : it->second;
}

const StoryRow* GameTables::Row(int index) const {
  auto it = m_RowByIndex.find(index);
  // The map holds positions rather than pointers, because m_Rows moves its elements as it grows
  // during loading.
  return it == m_RowByIndex.end() ? nullptr : &m_Rows[it->second];
}

const StoryRow* GameTables::FirstRow(int type) const {
  // Rows are in catalogue order, so "first" means the one listed earliest.
  for (const auto& row : m_Rows) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

const StoryRow* GameTables::FirstRow(int charCode, int type) const {
  for (const auto& row : m_Rows) {
    if (row.type == type && row.charCode == charCode) return &row;
  }
  return nullptr;
}

int GameTables::EndingIndex(int charCode) const {
  const StoryRow* row = FirstRow(charCode, kEnding);
  return row ? row->index : 0;
}

// True as soon as one ending of the character is within reach: with ending values 50 and 80, a
// degree of 60 passes and 40 does not.
bool GameTables::IsEndingCondition(int charCode, int64_t degree) const {
  for (const auto& row : m_Rows) {
    if (row.type == kEnding && row.charCode == charCode && row.endingValue <= degree) return true;
  }
  return false;
}

int GameTables::Value(int key) const {
  auto it = m_Values.find(key);
  // A missing key and a stored 0 look the same to the caller.
  return it == m_Values.end() ? 0 : it->second;
}

const ItemRow* GameTables::Item(int code) const {
  auto it = m_Items.find(code);
  return it == m_Items.end() ? nullptr : &it->second;
}

std::vector<int> GameTables::GiftsOpening(int storyIndex) const {
  std::vector<int> gifts;
  for (const auto& [code, item] : m_Items) {
    if (item.type == kGiftItem && item.gift.storyIndex == storyIndex) gifts.push_back(code);
  }
  return gifts;
}

bool GameTables::IsKnownItemCode(int64_t code) const {
  // Tested before narrowing, because a 64-bit code could otherwise wrap onto a real one:
  // 4294972297 would become 5001.
  if (code < std::numeric_limits<int32_t>::min() || code > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  int c = int(code);
  // The codes the client itself knows: gifts, hint, ticket, ruby, ad removal, the boxes.
  bool fixed = (c >= 2000 && c <= 2006) || c == 3000 || c == 4000 || c == 5001 || c == 6000 ||
               (c >= 9110 && c <= 9112);
  return fixed || IsCharacterCode(c) || m_Items.count(c) || m_SelectCodes.count(c) ||
         m_OtherCodes.count(c);
}

const CostumeRow* GameTables::Costume(int code) const {
  auto it = m_CostumeRows.find(code);
  return it == m_CostumeRows.end() ? nullptr : &it->second;
}

const ShopRow* GameTables::ShopByCode(int code) const {
  for (const ShopRow& row : m_Shop)
    if (row.code == code) return &row;
  return nullptr;
}

const ShopRow* GameTables::ShopByAosId(int aosId) const {
  // Rows without an "AOS_ID" hold 0, so searching for 0 would return the first of them instead of
  // nothing.
  if (aosId == 0) return nullptr;
  for (const ShopRow& row : m_Shop)
    if (row.aosId == aosId) return &row;
  return nullptr;
}

const ShopRow* GameTables::ShopByPayWay(int payWay) const {
  for (const ShopRow& row : m_Shop)
    if (row.payWay == payWay) return &row;
  return nullptr;
}

bool GameTables::IsChapterItem(int item) const {
  // The map is keyed by title, so finding an item means going through its values.
  for (const auto& [title, code] : m_ChapterItems)
    if (code == item) return true;
  return false;
}

std::vector<ItemQty> GameTables::GachaRows(int boxCode) const {
  std::vector<ItemQty> rows;
  // Rows that can't be drawn were dropped in Load, so each one returned has a positive weight.
  // Repeated items stay as separate rows.
  for (const auto& g : m_Gacha) {
    if (g.box == boxCode) rows.push_back(g.item);
  }
  return rows;
}

int GameTables::CostumePrice(int code) const {
  const CostumeRow* row = Costume(code);
  // Only the quantity is given; the item it is paid in stands in the row's pay.code. An unknown
  // costume and one without "PAY" both give 0.
  return row ? row->pay.qty : 0;
}

int GameTables::GiftItemOf(int charCode) const {
  // Goes through the codes in file order, so when several items name the character as target, the
  // one listed first in ITEM.json is chosen.
  for (int code : m_ItemOrder) {
    const ItemRow& row = m_Items.at(code);
    if (row.gift.target == charCode) return code;
  }
  return 0;
}

std::vector<int> GameTables::PuzzlePieces() const {
  std::vector<int> pieces;
  for (int code : m_ItemOrder) {
    if (m_Items.at(code).type == kPuzzlePiece) pieces.push_back(code);
  }
  return pieces;
}

std::vector<ItemQty> GameTables::EventReward(int index) const {
  std::vector<ItemQty> rows;
  // One index can have several rows, and all of them make up the reward, in file order.
  for (const auto& r : m_EventRewards) {
    if (r.index == index) rows.push_back(r.item);
  }
  return rows;
}

}  // namespace backend
