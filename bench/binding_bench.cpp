// Reading the game tables: parsing and binding every table of a generated content set (over
// 5 MB of JSON, the same bytes on every run) against a bare parse of the same bytes.
//
//   BindParseAndBind  text -> records, every table (what the game does)
//   BindBareParse     text -> parsed JSON only, every table
//   BindRatio         both, timed side by side; counter "ratio" = parse+bind time / parse time
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "content/records/CardData.h"
#include "content/records/CostumeTableData.h"
#include "content/records/DLCTableData.h"
#include "content/records/DMData.h"
#include "content/records/EventData.h"
#include "content/records/ItemTableData.h"
#include "content/records/LobbyBannerData.h"
#include "content/records/QuestData.h"
#include "content/records/ShopData.h"
#include "content/records/ValueTableData.h"
#include "frame/JsonBinding.h"
#include "platform/Json.h"

namespace {

// A fixed-seed generator, so the content is the same bytes everywhere.
class Lcg {
 public:
  // The state wraps modulo 2^64, which unsigned arithmetic defines. The shift keeps the top 31
  // bits, because the low bits of such a generator repeat after short periods. Results run from 0
  // to 2^31 - 1.
  uint32_t Next() {
    m_State = m_State * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(m_State >> 33);
  }
  // Both ends are included: Int(0, 5) takes the draw modulo 6. It needs lo <= hi, and a negative
  // lo works too: Int(-5, 5) takes modulo 11 and shifts 0..10 down to -5..5.
  int32_t Int(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1));
  }
  bool Bool() { return Next() & 1; }
  std::string Text(size_t length) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz_0123456789";
    std::string text;
    // The - 1 leaves out the array's terminating zero, so the 37 visible characters are drawn
    // from. None of them needs escaping in JSON.
    for (size_t i = 0; i < length; ++i) text += kLetters[Next() % (sizeof kLetters - 1)];
    return text;
  }

 private:
  // Another seed changes the generated bytes, and results measured before and after would no
  // longer be for the same content.
  uint64_t m_State = 0x5eed;
};

// A braced list is evaluated from left to right, so the nine draws come in a fixed order. As
// arguments of an ordinary function call their order would be up to the compiler, and the bytes
// could differ between builds.
LanguageBoolData Languages(Lcg& r) {
  return {r.Bool(), r.Bool(), r.Bool(), r.Bool(), r.Bool(), r.Bool(), r.Bool(), r.Bool(), r.Bool()};
}

// Each entry takes two draws, the first number before the second. With n = 0 the list is empty and
// the generator does not move.
std::vector<QtyData> Qtys(Lcg& r, int n) {
  std::vector<QtyData> list;
  for (int i = 0; i < n; ++i) list.push_back({r.Int(1, 20000), r.Int(1, 999)});
  return list;
}

// One table's rows as the text of a JSON array, written by the records' own field lists.
template <typename T, typename Make>
std::string Table(int rows, Lcg& r, Make make) {
  platform::Json array = platform::Json::array();
  // The row number goes to make, so a table can give its rows consecutive codes while the other
  // fields are drawn.
  for (int i = 0; i < rows; ++i) array.push_back(Tirvex::ToJson(make(r, i)));
  return array.dump(1);  // indented, as authored tables are
}

// texts and binders run in parallel: entry i of one belongs to entry i of the other. Add is what
// keeps them in step and bytes equal to the summed text sizes.
struct ContentSet {
  std::vector<std::string> texts;
  size_t bytes = 0;
  std::vector<void (*)(const std::string&, Tirvex::BindContext&)> binders;

  // The record type survives only inside the lambda. As it captures nothing, it converts to a
  // plain function pointer, and tables of different types fit in one vector.
  template <typename T>
  void Add(std::string text) {
    // The size has to be read before the text is moved from.
    bytes += text.size();
    texts.push_back(std::move(text));
    binders.push_back([](const std::string& json, Tirvex::BindContext& context) {
      auto rows = Tirvex::ParseTable<T>(json, context);
      // Keeps the compiler from dropping the parse as unused work.
      benchmark::DoNotOptimize(rows.data());
    });
  }
};

// Built on the first call and shared by the benchmarks afterwards. All tables draw from one
// generator in turn, so adding, removing or reordering a draw changes the content of everything
// generated after it.
const ContentSet& Content() {
  static const ContentSet set = [] {
    ContentSet c;
    Lcg r;
    c.Add<SHOP_DATA>(Table<SHOP_DATA>(2500, r, [](Lcg& r, int i) {
      SHOP_DATA row;
      row.CODE = 7000 + i;
      row.SPRITE_NAME = "shop_" + r.Text(10);
      row.TAB = static_cast<kSHOP_TAB>(r.Int(0, 5));
      row.PAY_WAY = r.Int(1, 4);
      row.ACTIVE = r.Int(0, 1);
      row.AOS_ID = r.Int(0, 999999);
      row.IOS_ID = r.Int(0, 999999);
      row.NONCONSUMABLES = r.Bool();
      row.TYPE = static_cast<kSHOP_TYPE>(r.Int(0, 2));
      row.SORT_ORDER = r.Int(0, 100);
      row.PRICE = r.Int(0, 5000);
      row.MAX_PURCHASE = r.Int(0, 5);
      row.PACKAGE = r.Int(0, 1);
      row.BONUS = {static_cast<SHOP_BONUS::kTYPE>(r.Int(0, 1)), r.Int(0, 90)};
      row.UNTIL_DAYS = r.Int(0, 30);
      // The count is drawn once, in the loop's initialiser, giving 0 to 3 rewards. The ITEM loop
      // below starts at 1, so that list is never empty.
      for (int k = r.Int(0, 3); k > 0; --k) row.DAILY_REWARD.push_back({5001, r.Int(1, 50)});
      for (int k = r.Int(1, 5); k > 0; --k) row.ITEM.push_back({r.Int(2000, 9999), r.Int(1, 99)});
      return row;
    }));
    c.Add<Ombrelune::EventData>(Table<Ombrelune::EventData>(2500, r, [](Lcg& r, int) {
      Ombrelune::EventData row;
      // The draw is widened to 64 bits before the multiplication; in 32 bits, a draw of 2^31 - 1
      // times 1000 would wrap.
      row.STDT = 1700000000000 + static_cast<int64_t>(r.Next()) * 1000;
      // 86400000 milliseconds are one day, so the end lies 1 to 30 days after the start. The ll
      // suffix matters, since 30 days are 2592000000, more than a 32-bit int holds.
      row.EDDT = row.STDT + 86400000ll * r.Int(1, 30);
      row.PLATFORM = r.Bool() ? "AOS" : "ALL";
      row.TITLE_INDEX = r.Int(900000, 999999);
      row.BUNDLE_NAME = "event";
      row.IMAGE_NAME = "event_" + r.Text(12);
      row.CONTENT_INDEX = r.Int(900000, 999999);
      row.DESC_INDEX = r.Int(900000, 999999);
      row.ACTION = {static_cast<Ombrelune::EventActionData::kTYPE>(r.Int(0, 7)), r.Text(8)};
      row.TIMER = r.Bool();
      row.LANGUAGE = Languages(r);
      for (int k = r.Int(0, 4); k > 0; --k)
        row.SHOP.push_back({r.Int(7000, 7100), r.Int(7000, 7100)});
      return row;
    }));
    c.Add<ItemTableData>(Table<ItemTableData>(12000, r, [](Lcg& r, int i) {
      ItemTableData row;
      row.ITEM_CODE = 2000 + i;
      row.TYPE = static_cast<ItemTableData::kTYPE>(r.Int(1, 14));
      row.DUPLICATE = r.Bool();
      row.GIFT_ITEM = {r.Int(0, 300), r.Int(0, 105), r.Int(0, 50)};
      return row;
    }));
    c.Add<ValueTableData>(Table<ValueTableData>(8000, r, [](Lcg& r, int i) {
      return ValueTableData{i, r.Int(0, 100000)};
    }));
    c.Add<GachaRewardTableData>(Table<GachaRewardTableData>(8000, r, [](Lcg& r, int) {
      return GachaRewardTableData{r.Int(9110, 9111), r.Int(1, 100), r.Int(2000, 9999), r.Int(1, 9)};
    }));
    c.Add<QuestData>(Table<QuestData>(6000, r, [](Lcg& r, int) {
      return QuestData{r.Int(1, 40), r.Int(1, 100), {r.Int(2000, 9999), r.Int(1, 9)}};
    }));
    c.Add<CostumeTableData>(Table<CostumeTableData>(5000, r, [](Lcg& r, int i) {
      return CostumeTableData{8000 + i, r.Bool(), {5001, r.Int(0, 300)}};
    }));
    c.Add<DLCTableData>(Table<DLCTableData>(2000, r, [](Lcg& r, int i) {
      DLCTableData row;
      row.SORT = i;
      row.TYPE = static_cast<DLCTableData::kTYPE>(r.Int(1, 2));
      row.CHARACTER = r.Int(101, 105);
      row.STRING_TITLE = r.Int(700000, 799999);
      row.STRING_SYNOPSIS = r.Int(700000, 799999);
      // PID is text, so the number is written to the JSON as a quoted string.
      row.PID = std::to_string(r.Int(7100, 7999));
      // The draw is added as milliseconds here, without the factor of 1000 used for the events, so
      // the dates spread over about 25 days.
      row.OPEN_DT = 1700000000000 + static_cast<int64_t>(r.Next());
      row.DIRECTION_FILE = "DLC_DIR_" + r.Text(6);
      row.SCRIPT_FILE = "DLC_SCRIPT_" + r.Text(6);
      row.LANGUAGE = Languages(r);
      return row;
    }));
    c.Add<LobbyBannerData>(Table<LobbyBannerData>(3000, r, [](Lcg& r, int) {
      return LobbyBannerData{static_cast<LobbyBannerData::kTYPE>(r.Int(1, 3)), r.Bool(),
                             r.Int(1, 10), "banner_" + r.Text(8)};
    }));
    c.Add<DMStorySeqData>(Table<DMStorySeqData>(5000, r, [](Lcg& r, int i) {
      DMStorySeqData row;
      row.INDEX = i;
      row.TYPE = static_cast<DMStorySeqData::kTYPE>(r.Int(0, 2));
      row.STORY_NAME = "DM_" + r.Text(8);
      row.GROUP = {r.Int(101, 105), r.Int(1, 5)};
      row.ORDER = r.Int(1, 30);
      row.HOUR = r.Int(0, 23);
      row.MINUTE = r.Int(0, 59);
      row.IF = r.Int(0, 100);
      // The inner draw settles the number of entries, 0 to 3, before Qtys draws their contents.
      row.REWARD = Qtys(r, r.Int(0, 3));
      row.PAY = r.Int(0, 50);
      return row;
    }));
    c.Add<DMSelectData>(Table<DMSelectData>(8000, r, [](Lcg& r, int i) {
      return DMSelectData{i, r.Int(1, 2000), r.Int(0, 105), r.Int(-5, 5), r.Int(1, 300)};
    }));
    c.Add<CardInfoData>(Table<CardInfoData>(2500, r, [](Lcg& r, int i) {
      CardInfoData row;
      row.ITEM_CODE = 15000 + i;
      row.CHARACTER = r.Int(101, 105);
      row.RAREITY = static_cast<CardInfoData::kRAREITY>(r.Int(1, 4));
      row.MAX = r.Int(5, 30);
      row.EXP = Qtys(r, r.Int(3, 10));
      row.MATERIAL = Qtys(r, r.Int(3, 10));
      return row;
    }));
    c.Add<CardStorySeqData>(Table<CardStorySeqData>(4000, r, [](Lcg& r, int i) {
      return CardStorySeqData{i,
                              "CARD_DIR_" + r.Text(6),
                              "CARD_SCRIPT_" + r.Text(6),
                              {r.Int(15000, 17500), r.Int(1, 5)},
                              r.Int(1, 30)};
    }));
    return c;
  }();
  return set;
}

// Runs every binder once before timing starts. Rows that bind with problems would make the timed
// loop measure something other than a normal load, so the benchmark is skipped with an error
// instead.
void BindParseAndBind(benchmark::State& state) {
  const ContentSet& content = Content();
  for (size_t i = 0; i < content.texts.size(); ++i) {
    Tirvex::BindContext context("bench");
    content.binders[i](content.texts[i], context);
    if (context.HasProblems()) {
      state.SkipWithError("the generated content does not bind cleanly");
      return;
    }
  }
  for (auto _ : state) {
    for (size_t i = 0; i < content.texts.size(); ++i) {
      // A fresh context for each table keeps one table's problems from piling up in the next.
      // Creating it is part of the measured time.
      Tirvex::BindContext context("bench");
      content.binders[i](content.texts[i], context);
    }
  }
  // Iterations times the set's size gives the total bytes, from which the library reports a rate.
  // The count is read after the loop, when it is final.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.bytes));
  state.counters["content_MB"] = static_cast<double>(content.bytes) / 1e6;
}
BENCHMARK(BindParseAndBind)->Unit(benchmark::kMillisecond);

void BindBareParse(benchmark::State& state) {
  const ContentSet& content = Content();
  for (auto _ : state) {
    for (const std::string& text : content.texts) {
      // The tree is destroyed at the end of each pass, so freeing it counts towards the parse time
      // as well.
      platform::Json json = platform::Json::parse(text);
      benchmark::DoNotOptimize(json);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.bytes));
  state.counters["content_MB"] = static_cast<double>(content.bytes) / 1e6;
}
BENCHMARK(BindBareParse)->Unit(benchmark::kMillisecond);

// Both in the same iteration, so machine noise hits both alike.
void BindRatio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  // Fetched before the loop, so generating the content is not timed.
  const ContentSet& content = Content();
  double bindSeconds = 0, parseSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const std::string& text : content.texts) {
      platform::Json json = platform::Json::parse(text);
      benchmark::DoNotOptimize(json);
    }
    // One reading ends the parse and starts the bind, leaving no untimed gap between them.
    auto t1 = Clock::now();
    for (size_t i = 0; i < content.texts.size(); ++i) {
      Tirvex::BindContext context("bench");
      content.binders[i](content.texts[i], context);
    }
    auto t2 = Clock::now();
    parseSeconds += std::chrono::duration<double>(t1 - t0).count();
    bindSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  // The seconds are summed over the iterations, so the megabytes must be too. With 5 MB, 10
  // iterations, 0.5 s of parsing and 1 s of binding, this is 50 MB, giving 100 and 50 MB/s and a
  // ratio of 2.
  double mb = static_cast<double>(content.bytes) * static_cast<double>(state.iterations()) / 1e6;
  state.counters["parse_MBps"] = mb / parseSeconds;
  state.counters["parse_bind_MBps"] = mb / bindSeconds;
  state.counters["ratio"] = bindSeconds / parseSeconds;
}
// The time reported for this benchmark covers both halves together; the counters hold the separate
// figures.
BENCHMARK(BindRatio)->Unit(benchmark::kMillisecond);

}  // namespace
