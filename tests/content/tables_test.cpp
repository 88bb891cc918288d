// JSON binding of records, the table readers, resource access through content bundles, the
// game tables and their queries, the local configuration record.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../support/DataFolder.h"
#include "content/AssetBundleConstants.h"
#include "content/Constants.h"
#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "content/UtilManager.h"
#include "content/records/CommonData.h"
#include "content/records/MEMORY_DATA.h"
#include "delivery/BundleManager.h"
#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "frame/JsonBinding.h"
#include "frame/PreferenceManager.h"
#include "localization/CharacterConstants.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Assets.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"
#include "server/DataManager.h"

namespace {

namespace fs = std::filesystem;
using Tirvex::ITEM_DATA;
using Tirvex::ResourceManager;
using Tirvex::UtilManager;

// Follows table data from JSON text to records, through content bundles into the game tables, and
// on to the queries and sale events that read them. Most tests share process-wide singletons and
// one problem log, so the fixtures empty the log at the start and reset or dispose singletons
// around each test. ResourceFixture supplies a headless host, a temporary resource folder and
// bundles built in memory; TableLoading adds a fresh TableManager to it. A table test loads a
// bundle, switches on bundle mode and then has the tables read it. This prefix must match the
// target directory set in BundleMode(), or the entries are not found.
const std::string kTarget = "Assets/Editor Default Resources/BundleResources/";

// Problems logged since the last call that mention `needle`.
std::vector<std::string> Reported(const std::string& needle) {
  std::vector<std::string> hits;
  // Taking the problems empties the log, so lines without the needle are dropped as well. Two
  // calls in a row cannot share one batch of reports.
  for (auto& line : platform::TakeReportedProblems())
    if (line.find(needle) != std::string::npos) hits.push_back(line);
  return hits;
}

// The file name goes into the reports, and tests pick out their own reports by it.
template <typename T>
std::vector<T> Parse(const std::string& json, const std::string& file = "test.json") {
  return UtilManager::Instance().ParseToJsonData<T>(json, file);
}

// --- binding rules

class BindingRules : public ::testing::Test {
 protected:
  // Drops reports left by earlier tests in the same process, so that the counts below start from
  // zero.
  void SetUp() override { platform::TakeReportedProblems(); }
};

TEST_F(BindingRules, EmptyArrayAndEmptyObject) {
  EXPECT_TRUE(Parse<ItemTableData>("[]").empty());
  // An empty object still yields a row, with each field at its initial value, whereas an empty
  // array yields none.
  auto rows = Parse<ItemTableData>("[{}]");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].ITEM_CODE, 0);
  EXPECT_EQ(static_cast<int>(rows[0].TYPE), 0);
  EXPECT_FALSE(rows[0].DUPLICATE);
  EXPECT_EQ(rows[0].GIFT_ITEM.TARGET, 0);  // a nested record is never absent
  auto config = Parse<CONFIG_DATA>("[{}]");
  ASSERT_EQ(config.size(), 1u);
  EXPECT_TRUE(config[0].VIBRATE);  // initial values are the record's own, not zero
  EXPECT_FLOAT_EQ(config[0].VOLUME_BGM, 1.f);
  EXPECT_TRUE(Reported("test.json").empty());
}

TEST_F(BindingRules, PresentKeysBindExactlyAsSpelledOthersKeepTheirValues) {
  // One row combines an unknown key, a key in the wrong case, an unknown nested key and a null.
  // None of them may stop ITEM_CODE and GIFT_ITEM.TARGET from binding or cause a report.
  auto rows = Parse<ItemTableData>(
      R"([{"ITEM_CODE": 2001, "EXTRA": {"deep": [1, 2]}, "duplicate": true,
           "GIFT_ITEM": {"TARGET": 103, "UNKNOWN": 1}, "TYPE": null}])");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].ITEM_CODE, 2001);
  EXPECT_FALSE(rows[0].DUPLICATE);  // letter case matters
  EXPECT_EQ(rows[0].GIFT_ITEM.TARGET, 103);
  EXPECT_EQ(rows[0].GIFT_ITEM.QTY, 0);
  EXPECT_EQ(static_cast<int>(rows[0].TYPE), 0);  // null reads as absent
  EXPECT_TRUE(Reported("test.json").empty());
}

TEST_F(BindingRules, OneObjectBindsToTwoRecordShapes) {
  const std::string json = R"([{"ITEM_CODE": 5001, "QTY": 3}])";
  auto items = Parse<ITEM_DATA>(json);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].ITEM_CODE, 5001);
  EXPECT_EQ(items[0].QTY, 3);
  // The QTY at the top of the object must not slip into the QTY nested under PAY; binding goes by
  // the place of a key, not by its name alone.
  auto costumes = Parse<CostumeTableData>(json);  // no QTY field
  ASSERT_EQ(costumes.size(), 1u);
  EXPECT_EQ(costumes[0].ITEM_CODE, 5001);
  EXPECT_EQ(costumes[0].PAY.QTY, 0);
}

TEST_F(BindingRules, EveryFieldKindReadsAndWritesBackInDeclarationOrder) {
  // The keys are deliberately out of declaration order, so the key list checked below can come
  // just from the record and not from the input.
  auto rows = Parse<SHOP_DATA>(R"([{
      "ITEM": [{"QTY": 2, "ITEM_CODE": 5001}, {"ITEM_CODE": 6000}],
      "CODE": 7006, "SPRITE_NAME": "pack_1", "TAB": 1, "PAY_WAY": 1, "ACTIVE": 1,
      "AOS_ID": 900001, "NONCONSUMABLES": true, "TYPE": 2, "SORT_ORDER": -3, "PRICE": 3.0,
      "BONUS": {"TYPE": 1, "VALUE": 40}, "DAILY_REWARD": []}])");
  ASSERT_EQ(rows.size(), 1u);
  const SHOP_DATA& row = rows[0];
  EXPECT_EQ(row.CODE, 7006);
  EXPECT_EQ(row.SPRITE_NAME, "pack_1");
  EXPECT_EQ(row.TAB, kSHOP_TAB::Packacge);
  EXPECT_EQ(row.TYPE, kSHOP_TYPE::Card);
  EXPECT_EQ(row.SORT_ORDER, -3);
  EXPECT_EQ(row.PRICE, 3);  // a whole number written with a fraction part
  EXPECT_TRUE(row.NONCONSUMABLES);
  EXPECT_EQ(row.BONUS.TYPE, SHOP_BONUS::kTYPE::SALE);
  ASSERT_EQ(row.ITEM.size(), 2u);
  EXPECT_EQ(row.ITEM[0].ITEM_CODE, 5001);
  EXPECT_EQ(row.ITEM[0].QTY, 2);
  EXPECT_EQ(row.ITEM[1].QTY, 0);

  platform::Json written = Tirvex::ToJson(row);
  std::vector<std::string> keys;
  for (auto& [key, value] : written.items()) keys.push_back(key);
  // Fields the input left out, such as IOS_ID and MAX_PURCHASE, are written too, so the output
  // does not depend on which keys were read.
  EXPECT_EQ(keys, (std::vector<std::string>{"CODE", "SPRITE_NAME", "TAB", "PAY_WAY", "ACTIVE",
                                            "AOS_ID", "IOS_ID", "NONCONSUMABLES", "TYPE",
                                            "SORT_ORDER", "PRICE", "MAX_PURCHASE", "PACKAGE",
                                            "BONUS", "UNTIL_DAYS", "DAILY_REWARD", "ITEM"}));
  EXPECT_EQ(written["ITEM"].dump(), R"([{"ITEM_CODE":5001,"QTY":2},{"ITEM_CODE":6000,"QTY":0}])");
  EXPECT_EQ(written["BONUS"].dump(), R"({"TYPE":1,"VALUE":40})");
  // Read back, it is the same record.
  auto again = Parse<SHOP_DATA>("[" + written.dump() + "]");
  ASSERT_EQ(again.size(), 1u);
  // Comparing the written forms covers the whole record, including fields that were not checked
  // one by one above.
  EXPECT_EQ(Tirvex::ToJson(again[0]), written);

  // 64-bit times, texts and nested records of the event table; floats written shortest.
  auto events = Parse<Ombrelune::EventData>(
      R"([{"STDT": 1700000000000, "EDDT": 9007199254740993, "ACTION": {"TYPE": 7, "VALUE": "x"},
           "LANGUAGE": {"ENGLISH": true}, "SHOP": [{"INDEX": 7031, "SALE_INDEX": 7041}]}])");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].STDT, 1700000000000);
  // This value is 2^53 + 1, which a double cannot hold; reading it through one would give a
  // neighbouring number.
  EXPECT_EQ(events[0].EDDT, 9007199254740993);
  EXPECT_EQ(events[0].ACTION.TYPE, Ombrelune::EventActionData::kTYPE::Shop);
  EXPECT_TRUE(events[0].LANGUAGE.ENGLISH);
  EXPECT_FALSE(events[0].LANGUAGE.KOREAN);
  ASSERT_EQ(events[0].SHOP.size(), 1u);
  // The stored index is 7031, yet DefaultIndex() answers 7006. The sale test further down relies
  // on the same mapping.
  EXPECT_EQ(events[0].SHOP[0].DefaultIndex(), 7006);
  CONFIG_DATA config;
  config.VOLUME_BGM = 0.7f;
  // 0.7f widened to a double would print as about 0.699999988, so this shows that the shortest
  // text for the float is chosen.
  EXPECT_EQ(Tirvex::ToJson(config)["VOLUME_BGM"].dump(), "0.7");
}

TEST_F(BindingRules, RowsKeepFileOrderAndDuplicates) {
  auto rows = Parse<ValueTableData>(
      R"([{"INDEX": 60, "VALUE": 5}, {"INDEX": 10, "VALUE": 1}, {"INDEX": 60, "VALUE": 9}])");
  // No sorting and no merging: both rows with INDEX 60 survive in file order, and lookups that
  // take the first match depend on that.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].VALUE, 5);
  EXPECT_EQ(rows[1].INDEX, 10);
  EXPECT_EQ(rows[2].VALUE, 9);
}

// Truncated, garbled and wrongly typed tables: each problem is reported once, naming the file
// and the position, and the table reads as empty, the element is skipped or the field keeps
// its initial value.
TEST_F(BindingRules, BadTablesAreReportedOnceWithFileAndPosition) {
  struct Case {
    const char* name;
    std::string json;
    // Broken JSON gives no rows at all, an element of the wrong kind is left out, and a bad field
    // still leaves its row in place.
    size_t rows;            // records that come out
    const char* position;   // what the one report must say
    // Not looked at when no rows come out; those cases simply hold 0.
    int32_t firstItemCode;  // ITEM_CODE of the first record, when there is one
  };
  // Byte positions count from 1 and point one past a text that ends too soon: the truncated case
  // has 31 characters and fails at byte 32, the one cut after a comma has 21 and fails at byte 22.
  // Where one fault repeats, the single report names the first place and the number of times, as
  // with the three skipped elements 1, "x" and null.
  const Case cases[] = {
      {"truncated", R"([{"ITEM_CODE": 2000}, {"ITEM_CO)", 0,
       "not valid JSON at byte 32 (parse error at line 1, column 32", 0},
      {"cut after a comma", R"([{"ITEM_CODE": 2000},)", 0, "not valid JSON at byte 22", 0},
      {"garbled", "\x01\x02garbage", 0, "not valid JSON at byte 1", 0},
      {"bad UTF-8 inside a text", "[{\"ITEM_CODE\": 1, \"X\": \"\xff\"}]", 0, "not valid JSON", 0},
      {"empty text", "", 0, "not valid JSON", 0},
      {"a number beyond a double", R"([{"ITEM_CODE": 1e400}])", 0,
       "not valid JSON (number overflow parsing '1e400')", 0},
      {"nested thousands deep", "[{\"X\": " + std::string(100000, '[') + std::string(100000, ']') + "}]",
       0, "nested deeper than 512 levels", 0},
      {"root is an object", R"({"ITEM_CODE": 2000})", 0, "the root is object, not an array", 0},
      {"root is a number", "42", 0, "the root is number, not an array", 0},
      {"elements not objects", R"([1, {"ITEM_CODE": 2001}, "x", null])", 1,
       "element 0: the element is number, not an object; skipped (3 times", 2001},
      {"text for an int", R"([{"ITEM_CODE": "5001", "TYPE": 9}])", 1,
       "element 0, key \"ITEM_CODE\": expected a whole number (32-bit), found a text", 0},
      {"fraction for an int", R"([{"TYPE": 9}, {"ITEM_CODE": 1.5}])", 2,
       "element 1, key \"ITEM_CODE\": expected a whole number (32-bit), found the number 1.5", 0},
      {"out of 32-bit range", R"([{"ITEM_CODE": 4294967296}])", 1,
       "key \"ITEM_CODE\": expected a whole number (32-bit), found the number 4294967296", 0},
      {"below 32-bit range", R"([{"ITEM_CODE": -2147483649}])", 1,
       "key \"ITEM_CODE\": expected a whole number (32-bit)", 0},
      {"number for a bool", R"([{"ITEM_CODE": 7, "DUPLICATE": 1}])", 1,
       "key \"DUPLICATE\": expected true or false, found the number 1", 7},
      {"array for a record", R"([{"ITEM_CODE": 7, "GIFT_ITEM": [1]}])", 1,
       "key \"GIFT_ITEM\": expected an object, found an array", 7},
      {"bad nested field", R"([{"ITEM_CODE": 7, "GIFT_ITEM": {"TARGET": "x", "QTY": 2}}])", 1,
       "element 0, key \"GIFT_ITEM.TARGET\": expected a whole number (32-bit)", 7},
      {"same bad field in three rows",
       R"([{"ITEM_CODE": 1}, {"ITEM_CODE": 2, "TYPE": "a"}, {"TYPE": true}, {"TYPE": 1.25}])", 4,
       "element 1, key \"TYPE\": expected a whole number (enumeration), found a text; the field "
       "keeps its initial value (3 times in this file)",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file name, so the filter below picks up the reports of this case
    // alone.
    const std::string file = std::string("Scripts/ITEM-") + c.name + ".json";
    auto rows = Parse<ItemTableData>(c.json, file);
    // An assertion rather than an expectation, because rows[0] is read next for the cases that do
    // yield rows.
    ASSERT_EQ(rows.size(), c.rows);
    if (!rows.empty()) {
      EXPECT_EQ(rows[0].ITEM_CODE, c.firstItemCode);
    }
    auto reports = Reported(file);
    // Exactly one report even where a row has several faulty neighbours; a second line would mean
    // that repeated faults are no longer gathered.
    ASSERT_EQ(reports.size(), 1u) << (reports.empty() ? "" : reports[0]);
    EXPECT_NE(reports[0].find(file + ": "), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find(c.position), std::string::npos) << reports[0];
  }

  // A bad nested field leaves the rest of its record; a bad list element the whole list.
  auto gifts = Parse<ItemTableData>(R"([{"GIFT_ITEM": {"TARGET": "x", "QTY": 2}}])");
  // TARGET is the wrong kind, but QTY beside it in the same nested record is still read.
  EXPECT_EQ(gifts[0].GIFT_ITEM.QTY, 2);
  auto shops = Parse<SHOP_DATA>(
      R"([{"CODE": 1, "ITEM": [{"ITEM_CODE": 5001, "QTY": "3"}], "DAILY_REWARD": [{}, 4]}])",
      "Scripts/SHOP-lists.json");
  ASSERT_EQ(shops.size(), 1u);
  // The two lists fail differently. In ITEM the element is an object with one bad field, so it
  // stays and QTY keeps 0; in DAILY_REWARD the second element is no object, so even the valid
  // first one is discarded.
  ASSERT_EQ(shops[0].ITEM.size(), 1u);
  EXPECT_EQ(shops[0].ITEM[0].ITEM_CODE, 5001);
  EXPECT_EQ(shops[0].ITEM[0].QTY, 0);
  EXPECT_TRUE(shops[0].DAILY_REWARD.empty());
  auto reports = Reported("Scripts/SHOP-lists.json");
  // Two different keys are at fault, so they are reported separately, each with its index in the
  // list.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("key \"ITEM[0].QTY\""), std::string::npos) << reports[0];
  EXPECT_NE(reports[1].find("key \"DAILY_REWARD[1]\": expected an object, found the number 4; "
                            "the whole list keeps its initial value"),
            std::string::npos)
      << reports[1];
}

TEST_F(BindingRules, IntegersOfEveryWidthTakeTheirWholeRangeOnly) {
  struct Case {
    const char* json;
    bool ok;
    int64_t value;
  };
  // The limits are exact: INT64_MAX is read and one more is refused instead of wrapping. The
  // notation does not matter as long as the value is whole and fits: 1e3 becomes 1000, while
  // 9.3e18 is above the maximum of about 9.22e18.
  const Case cases[] = {
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},
      {"1e3", true, 1000},
      {"9.3e18", false, 0},
      {"-0.5", false, 0},
      {"\"12\"", false, 0},
      {"false", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // OPEN_DT is a 64-bit field, so values far beyond 32 bits can be tested through an ordinary
    // table record.
    auto rows = Parse<DLCTableData>(std::string(R"([{"OPEN_DT": )") + c.json + "}]", "dlc.json");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].OPEN_DT, c.value);
    // A refused value leaves 0 in the field and one report; an accepted one must leave no report.
    EXPECT_EQ(Reported("dlc.json").size(), c.ok ? 0u : 1u);
  }
}

// --- the local configuration record

using test_support::DataFolder;

class BindingPreferences : public ::testing::Test {
 protected:
  void SetUp() override { platform::TakeReportedProblems(); }
  DataFolder m_Data;
  Tirvex::PreferenceManager& m_Prefs = Tirvex::PreferenceManager::Instance();
};

TEST_F(BindingPreferences, ConfigurationRoundTripsAsPlainJsonOfEveryField) {
  // Nothing has been saved yet, so this shows the initial values of the record, among them several
  // flags that start as true.
  CONFIG_DATA fresh = m_Prefs.Load<CONFIG_DATA>();
  EXPECT_TRUE(fresh.VIBRATE);
  EXPECT_TRUE(fresh.PUSH);
  EXPECT_TRUE(fresh.IS_AGE_RESTRICTED_USER);
  EXPECT_FALSE(fresh.AUTO_LOGIN);
  EXPECT_EQ(fresh.LOGIN_TYPE, 0);

  CONFIG_DATA config;
  config.VOLUME_EFFECT = 0.25f;
  config.BUNDLE_VERSION = 12;
  config.IS_DO_NOT_SELL = true;
  // The record is stored under its type name, and this mode keeps it readable as plain JSON, which
  // the exact comparison below needs.
  m_Prefs.Save(config, Tirvex::EncryptManager::kTYPE::None);
  // The whole text is compared, so adding, renaming or reordering a field of CONFIG_DATA changes
  // the stored form and has to be reflected here.
  EXPECT_EQ(m_Prefs.LoadString("CONFIG_DATA"),
            R"({"VIBRATE":true,"VOLUME_BGM":1.0,"VOLUME_EFFECT":0.25,"IS_GUEST":false,)"
            R"("AUTO_LOGIN":false,"USE_FACEBOOK":false,"PUSH":true,"LOGIN_TYPE":0,)"
            R"("BUNDLE_VERSION":12,"IS_CHECK_POLICY":false,"IS_PERSONAL_AD":false,)"
            R"("IS_DO_NOT_SELL":true,"AGE":0,"IS_AGE_RESTRICTED_USER":true,)"
            R"("IS_PERSONAL_AD_REFUSED":false})");
  // Starts over with a new Preferences instance, so the next load cannot be answered from the one
  // that did the saving.
  platform::Preferences::ResetInstanceForTest();
  CONFIG_DATA loaded = m_Prefs.Load<CONFIG_DATA>();
  EXPECT_FLOAT_EQ(loaded.VOLUME_EFFECT, 0.25f);
  EXPECT_EQ(loaded.BUNDLE_VERSION, 12);
  EXPECT_TRUE(loaded.IS_DO_NOT_SELL);
  EXPECT_TRUE(Reported("CONFIG_DATA").empty());
}

TEST_F(BindingPreferences, AWronglyTypedStoredFieldLosesOnlyThatField) {
  // VIBRATE is stored as false because its initial value is true; a load that gave up at the bad
  // volume and returned a fresh record would be noticed.
  m_Prefs.SaveString("CONFIG_DATA",
                     R"({"VIBRATE": false, "VOLUME_BGM": "loud", "BUNDLE_VERSION": 7})");
  CONFIG_DATA loaded = m_Prefs.Load<CONFIG_DATA>();
  EXPECT_FALSE(loaded.VIBRATE);
  EXPECT_FLOAT_EQ(loaded.VOLUME_BGM, 1.f);
  EXPECT_EQ(loaded.BUNDLE_VERSION, 7);
  auto reports = Reported("CONFIG_DATA");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("key \"VOLUME_BGM\": expected a number, found a text"),
            std::string::npos)
      << reports[0];
}

TEST_F(BindingPreferences, StartUpMigratesTheLoginTypeOfOldConfigurations) {
  struct Case {
    const char* stored;
    int loginType;
    bool saved;
  };
  // Migration applies when AUTO_LOGIN is set and LOGIN_TYPE is still 0. A guest becomes 1 even
  // with Facebook also set, Facebook becomes 3 and anything else 2. An existing type such as 5 is
  // kept, and without automatic login nothing is changed.
  const Case cases[] = {
      {"", 0, false},
      {R"({"AUTO_LOGIN": false, "IS_GUEST": true})", 0, false},
      {R"({"AUTO_LOGIN": true, "IS_GUEST": true, "USE_FACEBOOK": true})", 1, true},
      {R"({"AUTO_LOGIN": true, "USE_FACEBOOK": true})", 3, true},
      {R"({"AUTO_LOGIN": true})", 2, true},
      {R"({"AUTO_LOGIN": true, "LOGIN_TYPE": 5, "IS_GUEST": true})", 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    m_Prefs.SaveString("CONFIG_DATA", c.stored);
    // Runs the start-up step again on the text just stored; the singleton is reused, so each pass
    // has to replace the configuration of the one before.
    DataManager::Instance().Initialization();
    EXPECT_EQ(DataManager::Instance().m_ConfigData.LOGIN_TYPE, c.loginType);
    // Compares the stored text with the original: a changed text shows that the migration was
    // saved, and an equal one that the preferences were left alone.
    EXPECT_EQ(m_Prefs.LoadString("CONFIG_DATA") != c.stored, c.saved);
    if (c.saved) {
      EXPECT_EQ(m_Prefs.Load<CONFIG_DATA>().LOGIN_TYPE, c.loginType);
    }
  }
  DataManager::Instance().SetLoginState(false, true, true);
  EXPECT_FALSE(m_Prefs.Load<CONFIG_DATA>().USE_FACEBOOK);  // only a signed-in Facebook counts
  // The type handed in is stored as given, together with the automatic login flag, and both are
  // read back from the preferences.
  DataManager::Instance().SetAutoLogin(true, 4);
  EXPECT_EQ(m_Prefs.Load<CONFIG_DATA>().LOGIN_TYPE, 4);
  EXPECT_TRUE(m_Prefs.Load<CONFIG_DATA>().AUTO_LOGIN);
}

// --- content bundles, resources and tables on the headless host

// A picture of `w` x `h` pixels as PNG bytes.
std::vector<uint8_t> PngBytes(int w, int h, const fs::path& scratch) {
  // The picture goes through a file since IMG_SavePNG writes to a path. Each call overwrites the
  // same scratch file, so the bytes are read back before returning.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
  fs::path path = scratch / "picture.png";
  EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  auto bytes = platform::ReadFile(path);
  // A failed read gives no bytes, so the test that uses the picture fails instead of reading
  // through an empty result.
  return bytes ? *bytes : std::vector<uint8_t>{};
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Passes focus changes from the host on to GameManager. Without this link the tests that regain
// focus would not make the tables read the shop again.
class Idle : public platform::Application {
 public:
  void OnFocus(bool focused) override {
    Tirvex::GameManager::Instance().OnApplicationFocus(focused);
  }
};

class ResourceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TakeReportedProblems();
    m_Dir = fs::temp_directory_path() /
            ("ombrelune-content-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_Dir / "Raw");
    // The folders in use are kept for TearDown(), and the test folder is put in front of them, so
    // built-in resources stay available beside the files a test writes.
    m_SavedDirs = platform::Resources::Instance().ResourceDirs();
    std::vector<fs::path> dirs{m_Dir};
    dirs.insert(dirs.end(), m_SavedDirs.begin(), m_SavedDirs.end());
    platform::Resources::Instance().SetResourceDirs(dirs);
    // The host is registered and started before GameManager is initialised, so the managers used
    // by a test find a running host.
    Tirvex::SetHost(&m_Host);
    m_Host.Start(m_App);
    Tirvex::GameManager::Instance().Initialization();
  }
  void TearDown() override {
    // Instance() would create a manager just to dispose of it, so existence is checked first.
    // Disposal also keeps loaded bundles and cached atlases from reaching the next test.
    if (ResourceManager::Exists()) ResourceManager::Instance().DisposeObject();
    if (Tirvex::BundleManager::Exists()) Tirvex::BundleManager::Instance().DisposeObject();
    // Scene objects are destroyed and flushed while the host is still registered; after
    // SetHost(nullptr) there would be no host for them to turn to.
    m_Host.Scene().Root().DestroyChildren();
    m_Host.Scene().FlushDestroyed();
    Tirvex::SetHost(nullptr);
    platform::Resources::Instance().SetResourceDirs(m_SavedDirs);
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // turn a passed test into a failure.
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
  }

  // Loads a bundle holding `entries` (names relative to the target directory) under `name`.
  void LoadBundle(const std::string& name,
                  const std::map<std::string, std::vector<uint8_t>>& entries) {
    // Packs the entries into an archive in memory and opens it again, so tests go through the real
    // archive format without files. An assertion that fails here leaves LoadBundle(), not the
    // calling test.
    platform::BundleArchiveWriter writer;
    std::string error;
    // The target directory is put in front of each name, because the resource manager looks
    // entries up under that full path.
    for (auto& [entry, bytes] : entries)
      ASSERT_TRUE(writer.Add(kTarget + entry, bytes, error)) << error;
    auto archive = writer.Finish(error);
    ASSERT_TRUE(archive) << error;
    auto bundle = platform::BundleArchive::OpenMemory(std::move(*archive), name, error);
    ASSERT_TRUE(bundle) << error;
    Tirvex::BundleManager::Instance().AddLoadedBundle(name, bundle);
  }

  // Puts the manager into the state the table tests need: bundle mode on, the prefix that
  // LoadBundle() writes, and the folder for atlases. Call it before reading tables, since without
  // bundle mode LoadBundleResource() answers none.
  ResourceManager& BundleMode() {
    auto& resources = ResourceManager::Instance();
    resources.SetResourceLoadType(true);
    resources.SetBundleTargetDirectory(
        Tirvex::AssetBundleConstants::Instance().BundleTargetDirectory);
    resources.SetBundleAtlasDirectory("Atlas");
    return resources;
  }

  fs::path m_Dir;
  std::vector<fs::path> m_SavedDirs;
  platform::HeadlessHost m_Host;
  Idle m_App;
};

using ResourceAccess = ResourceFixture;

TEST_F(ResourceAccess, BuiltInSettingsReadFromTheResourceFolderWithDefaultsForBadText) {
  const auto& constants = Tirvex::AssetBundleConstants::Instance();
  // The literal prefix used to build the test bundles has to equal the configured one, or the
  // other tests would pack entries where nobody looks.
  EXPECT_EQ(constants.BundleTargetDirectory, kTarget);
  EXPECT_EQ(constants.BundleDirectory, "Assets/AssetBundles/");
  ASSERT_EQ(constants.m_List.size(), 7u);
  EXPECT_EQ(constants.m_List[6].m_BundleNameType, kBUNDLE_NAME::DLC);

  // The text breaks off after the last key, so it is rejected as a whole. The wrongly typed
  // UseBundle is not reported separately, and one report covers the lot.
  auto bad = Tirvex::AssetBundleConstants::FromJson(R"({"UseBundle": "yes", "BundleDirectory": )",
                                                    "AssetBundleConstants");
  EXPECT_EQ(bad.BundleTargetDirectory, kTarget);
  EXPECT_FALSE(bad.UseBundle);
  auto reports = Reported("AssetBundleConstants");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("not valid JSON at byte"), std::string::npos);
  EXPECT_NE(reports[0].find("using the defaults"), std::string::npos);

  // Texts find ".json" when the path names no extension; a missing resource is none.
  EXPECT_TRUE(ResourceManager::LoadResource<std::string>("AssetBundleConstants"));
  EXPECT_FALSE(ResourceManager::LoadResource<std::string>("NoSuchResource"));
  // A path that climbs out of the resource folder is answered like a missing resource.
  EXPECT_FALSE(ResourceManager::LoadResource<ResourceManager::Bytes>("../etc/passwd"));
  auto png = PngBytes(3, 2, m_Dir);
  std::ofstream(m_Dir / "Pic.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The name has no extension, yet the PNG in the test folder is found and decoded.
  auto image = ResourceManager::LoadResource<ResourceManager::ImagePtr>("Pic");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 3);
}

TEST_F(ResourceAccess, BundleModeOffAnswersNoneFromLoadBundleResourceButLoadBundleReads) {
  LoadBundle("scripts", {{"Scripts/VALUE.json", Bytes(R"([{"INDEX": 60, "VALUE": 5}])")}});
  auto& resources = ResourceManager::Instance();
  // The target directory is set without turning on bundle mode, so the entries could be found and
  // the mode alone accounts for the empty answers.
  resources.SetBundleTargetDirectory(kTarget);
  EXPECT_FALSE(resources.m_bBundle);
  EXPECT_TRUE(resources.HasBundle(kBUNDLE_NAME::Textures));  // not in bundle mode: true
  EXPECT_FALSE(
      resources.LoadBundleResource<std::string>(kBUNDLE_NAME::Scripts, "Scripts/VALUE.json"));
  // This access takes the extension separately and reads a loaded bundle whatever the mode, unlike
  // LoadBundleResource() just above.
  auto text = resources.LoadBundle<std::string>(kBUNDLE_NAME::Scripts, "Scripts/VALUE", ".json");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, R"([{"INDEX": 60, "VALUE": 5}])");
  EXPECT_EQ(resources.LoadBundleJson(kBUNDLE_NAME::Scripts, "Scripts/VALUE"), text);
  // Atlases depend on bundle mode too, so there is no answer here.
  EXPECT_FALSE(resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, "Common"));

  BundleMode();
  EXPECT_TRUE(resources.HasBundle(kBUNDLE_NAME::Scripts));
  // The same question was answered with true before the switch; in bundle mode it depends on which
  // bundles are loaded.
  EXPECT_FALSE(resources.HasBundle(kBUNDLE_NAME::Textures));
  EXPECT_EQ(resources.LoadBundleResource<std::string>(kBUNDLE_NAME::Scripts, "Scripts/VALUE.json"),
            text);
  // Not loaded, or no such entry: none.
  EXPECT_FALSE(
      resources.LoadBundleResource<ResourceManager::Bytes>(kBUNDLE_NAME::Textures, "x.png"));
  // The entry name has to be complete here: no .json is added, so the path that works with
  // LoadBundleJson() finds nothing.
  EXPECT_FALSE(resources.LoadBundleResource<std::string>(kBUNDLE_NAME::Scripts, "Scripts/VALUE"));

  auto values = UtilManager::Instance().ParseToBundleJson<ValueTableData>(kBUNDLE_NAME::Scripts,
                                                                          "Scripts/VALUE");
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].VALUE, 5);
  EXPECT_TRUE(UtilManager::Instance()
                  .ParseToBundleJson<ValueTableData>(kBUNDLE_NAME::Scripts, "Scripts/NONE")
                  .empty());
  // A missing table gives an empty list and one report, and the report names the file with its
  // extension although the caller left it out.
  EXPECT_EQ(Reported("Scripts/NONE.json").size(), 1u);
  EXPECT_EQ(UtilManager::Instance()
                .ParseToBundleData<ValueTableData>(kBUNDLE_NAME::Scripts, "Scripts/VALUE", ".json")
                .size(),
            1u);
}

TEST_F(ResourceAccess, AtlasesLoadOnceAreCachedByNameAndDrawFromTheScene) {
  auto png = PngBytes(32, 16, m_Dir);
  // The two 16 x 16 sprites lie side by side and fill the 32 x 16 picture; just the second has a
  // border, which is checked through the scene below.
  const std::string descriptor =
      R"({"texture": "Common.png", "sprites": [{"name": "BTN_1_2", "rect": [0, 0, 16, 16]},
          {"name": "ITEM_5001", "rect": [16, 0, 16, 16], "border": [2, 2, 2, 2]}]})";
  LoadBundle("atlas",
             {{"Atlas/Common.prefab", Bytes(descriptor)},
              {"Atlas/Common.png", png},
              {"Atlas/Second.prefab", Bytes(R"({"texture": "Second.png", "sprites": []})")},
              {"Atlas/Second.png", PngBytes(8, 8, m_Dir)},
              {"Atlas/Fresh.asset", Bytes(R"({"texture": "Common.png", "sprites": []})")}});
  auto& resources = BundleMode();

  // Counting reads is how this test tells a cache hit from a fresh load, so the counter is noted
  // again before each step that is judged by it.
  uint64_t before = resources.BundleReads();
  auto atlas = resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, "Common");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->SpriteCount(), 2u);
  EXPECT_EQ(resources.BundleReads() - before, 2u);  // descriptor and picture
  before = resources.BundleReads();
  // The same object comes back, not an equal copy, so users of an atlas share its picture.
  EXPECT_EQ(resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, "Common"), atlas);
  EXPECT_EQ(resources.BundleReads(), before);  // the second time comes from the cache
  EXPECT_EQ(resources.m_DicUIAtlas.size(), 1u);

  // A sprite of the scene finds it by the atlas name.
  const ui::AtlasSprite* sprite = m_Host.Scene().GetAssets().GetSprite("Common", "ITEM_5001");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect.x, 16);
  EXPECT_TRUE(sprite->HasBorder());
  // ...and draws the very picture the resource access decoded, not a second copy.
  EXPECT_EQ(m_Host.Scene().GetAssets().GetAtlas("Common")->GetImage(), atlas->GetImage());

  // A missing atlas is not cached: it is looked up again.
  EXPECT_FALSE(resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, "Missing"));
  before = resources.BundleReads();
  EXPECT_FALSE(resources.LoadUIAtlas(kBUNDLE_NAME::Atlas, "Missing"));
  // The failed lookup costs one read each time, which shows that a missing atlas leaves no empty
  // entry behind in the cache.
  EXPECT_EQ(resources.BundleReads(), before + 1);
  EXPECT_EQ(resources.m_DicUIAtlas.count("Missing"), 0u);

  // Several at once: decoded side by side, each cached as one by one; the loaded one stays.
  resources.LoadUIAtlases(kBUNDLE_NAME::Atlas, {"Common", "Second", "Missing"});
  // The atlas loaded earlier is still the same object after the batch, so users who hold it keep
  // drawing from a valid one.
  EXPECT_EQ(resources.m_DicUIAtlas.at("Common"), atlas);
  ASSERT_EQ(resources.m_DicUIAtlas.count("Second"), 1u);
  EXPECT_EQ(resources.m_DicUIAtlas.at("Second")->GetImage()->Width(), 8);
  // A name that is missing from the batch does not stop the others and gets no entry of its own.
  EXPECT_EQ(resources.m_DicUIAtlas.count("Missing"), 0u);

  // ".asset" atlases are never cached.
  EXPECT_TRUE(resources.LoadNewUIAtlas(kBUNDLE_NAME::Atlas, "Fresh"));
  before = resources.BundleReads();
  EXPECT_TRUE(resources.LoadNewUIAtlas(kBUNDLE_NAME::Atlas, "Fresh"));
  // A second request reads the bundle again, and the new atlas does not show up in the shared
  // cache.
  EXPECT_GT(resources.BundleReads(), before);
  EXPECT_EQ(resources.m_DicUIAtlas.count("Fresh"), 0u);

  // A picture of a bundle decodes; bytes that are not a picture are none (reported).
  LoadBundle("textures",
             {{"Textures/Banner/b1.png", png}, {"Textures/Banner/bad.png", Bytes("no")}});
  auto picture = resources.LoadBundle<ResourceManager::ImagePtr>(kBUNDLE_NAME::Textures,
                                                                 "Textures/Banner/b1", ".png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Height(), 16);
  EXPECT_FALSE(resources.LoadBundleResource<ResourceManager::ImagePtr>(kBUNDLE_NAME::Textures,
                                                                       "Textures/Banner/bad.png"));
  EXPECT_EQ(Reported("Textures/Banner/bad.png").size(), 1u);

  // A picture decoded ahead on a worker is found decoded; while held it is not read again.
  resources.PrefetchBundlePicture(kBUNDLE_NAME::Textures, "Textures/Banner/b1.png");
  // Noted after the prefetch was requested, so the equality below means that the two loads add no
  // read of their own.
  before = resources.BundleReads();
  auto ahead = resources.LoadBundleResource<ResourceManager::ImagePtr>(kBUNDLE_NAME::Textures,
                                                                       "Textures/Banner/b1.png");
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->Width(), 32);
  // While the first result is held, a second request returns the same picture object.
  EXPECT_EQ(resources.LoadBundleResource<ResourceManager::ImagePtr>(kBUNDLE_NAME::Textures,
                                                                    "Textures/Banner/b1.png"),
            ahead);
  EXPECT_EQ(resources.BundleReads(), before);

  resources.DisposeUIAtlas();
  EXPECT_TRUE(resources.m_DicUIAtlas.empty());
}

TEST_F(ResourceAccess, RawFileReadsShareOneCallbackAndArriveOnALaterFrame) {
  // The byte order mark and the word are separate literals because the f of "first" would
  // otherwise be taken as part of the hex escape. The mark must be gone from the delivered text.
  std::ofstream(m_Dir / "Raw" / "a.txt") << "\xEF\xBB\xBF"
                                            "first";
  std::ofstream(m_Dir / "Raw" / "b.txt") << "second";
  auto& resources = ResourceManager::Instance();
  std::vector<std::string> first, second;
  resources.LoadStreamingAssetsToString("a.txt", [&](const std::string& t) { first.push_back(t); });
  // The manager holds one callback at a time, so this call replaces the first one, and the text of
  // a.txt, already requested, is delivered here as well.
  resources.LoadStreamingAssetsToString("b.txt",
                                        [&](const std::string& t) { second.push_back(t); });
  EXPECT_TRUE(first.empty());  // never delivered at once
  // Delivery happens while the host steps and the reading takes real time, so the loop alternates
  // both. The limit of 200 rounds makes a lost read fail the test instead of hanging it.
  for (int i = 0; i < 200 && resources.PendingReads() > 0; ++i) {
    m_Host.Step(1);
    if (resources.PendingReads() > 0) usleep(1000);
  }
  EXPECT_TRUE(first.empty());
  // The reads may finish in either order, so the texts are sorted before the comparison.
  std::sort(second.begin(), second.end());
  EXPECT_EQ(second, (std::vector<std::string>{"first", "second"}));

  // A path that leaves the folder, or a missing file: reported, nothing delivered.
  second.clear();
  resources.LoadStreamingAssetsToString("../Raw/a.txt",
                                        [&](const std::string& t) { second.push_back(t); });
  resources.LoadStreamingAssetsToString("none.txt",
                                        [&](const std::string& t) { second.push_back(t); });
  for (int i = 0; i < 200 && resources.PendingReads() > 0; ++i) {
    m_Host.Step(1);
    usleep(1000);
  }
  // One more frame after the reads are done, so that a delivery made by mistake would still be
  // seen by the check below.
  m_Host.Step(1);
  EXPECT_TRUE(second.empty());
  // One report for the path that leaves the folder and one for the missing file.
  EXPECT_EQ(Reported("raw files").size(), 2u);

  // Disposal forgets the callback and a read in flight; the next access is a fresh manager.
  resources.LoadStreamingAssetsToString("b.txt",
                                        [&](const std::string& t) { second.push_back(t); });
  // Disposes of the manager while a read is still pending. The reference is not used after this;
  // the last check asks Instance() for a new manager.
  resources.DisposeObject();
  m_Host.Step(3);
  EXPECT_TRUE(second.empty());
  EXPECT_FALSE(ResourceManager::Instance().m_bBundle);
}

// --- the game tables

// One row per table, with codes that tell the tables apart.
std::map<std::string, std::vector<uint8_t>> AllTables() {
  // Two tables hold more than one row on purpose: VALUE repeats INDEX 60 with 5 and 9, and ITEM
  // repeats code 2000 as TYPE 1 and TYPE 9. The repeats show which row a lookup picks.
  return {
      {"Scripts/EVENT.json", Bytes(R"([{"TITLE_INDEX": 1}])")},
      {"Scripts/QUEST.json", Bytes(R"([{"INDEX": 2, "REWARD": {"ITEM_CODE": 5001, "QTY": 5}}])")},
      {"Scripts/SHOP.json", Bytes(R"([{"CODE": 7001, "ACTIVE": 1}])")},
      {"Scripts/VALUE.json",
       Bytes(
           R"([{"INDEX": 60, "VALUE": 5}, {"INDEX": 11, "VALUE": 3}, {"INDEX": 60, "VALUE": 9}])")},
      {"Scripts/GACHA_REWARD.json", Bytes(R"([{"GACHA_ITEM_CODE": 9110, "PROB": 4}])")},
      {"Scripts/ITEM.json", Bytes(R"([
          {"ITEM_CODE": 2000, "TYPE": 1, "GIFT_ITEM": {"TARGET": 102, "QTY": 3}},
          {"ITEM_CODE": 2001, "TYPE": 1, "DUPLICATE": true, "GIFT_ITEM": {"TARGET": 103}},
          {"ITEM_CODE": 9001, "TYPE": 9},
          {"ITEM_CODE": 2000, "TYPE": 9},
          {"ITEM_CODE": 5001, "TYPE": 14, "DUPLICATE": true}])")},
      {"Scripts/COSTUME.json",
       Bytes(R"([{"ITEM_CODE": 8001, "PAY": {"ITEM_CODE": 5001, "QTY": 30}}])")},
      {"Scripts/DLC.json", Bytes(R"([{"SORT": 1, "PID": "7101", "LANGUAGE": {"KOREAN": true}}])")},
      {"Scripts/LOBBY_BANNER.json", Bytes(R"([{"TYPE": 2, "TIME": 4}])")},
      {"Scripts/DM/DM_CHARACTER.json", Bytes(R"([{"CHAR_CODE": 101, "LOCK": true}])")},
      {"Scripts/DM/DM_STORY_SEQ.json",
       Bytes(R"([{"INDEX": 11, "GROUP": {"MAIN": 101, "SUB": 1}}])")},
      {"Scripts/DM/DM_SELECT.json", Bytes(R"([{"SELECT_INDEX": 12, "TARGET": 102}])")},
      {"Scripts/DM/DM_AFFECTION.json", Bytes(R"([{"INDEX": 101, "MAX": 13}])")},
      {"Scripts/Card/CARD_CHARACTER.json", Bytes(R"([{"CHAR_CODE": 104}])")},
      {"Scripts/Card/CARD_INFO.json",
       Bytes(R"([{"ITEM_CODE": 15, "RAREITY": 1, "EXP": [{"QTY": 10}]}])")},
      {"Scripts/Card/CARD_MATERIAL.json",
       Bytes(R"([{"INDEX": 16, "MATERIAL": [{"ITEM_CODE": 1}]}])")},
      {"Scripts/Card/CARD_STORY_SEQ.json", Bytes(R"([{"INDEX": 17, "IF": 2}])")},
  };
}

// Adds a clean TableManager to the resource fixture. It is reset again before the host goes down,
// which also drops the clock and query functions that capture local variables of a test.
class TableLoading : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    m_Tables = &TableManager::Instance();
    *m_Tables = TableManager();  // the singleton outlives each test
  }
  void TearDown() override {
    *m_Tables = TableManager();
    ResourceFixture::TearDown();
  }
  TableManager* m_Tables = nullptr;
};

TEST_F(TableLoading, ReadsTheSeventeenTablesAndAnswersTheQueries) {
  LoadBundle("scripts", AllTables());
  BundleMode();
  m_Tables->LoadBundleResource();
  // Taken right after the reading, so a table that is missing or does not bind shows up here
  // before the single values are compared.
  EXPECT_TRUE(platform::TakeReportedProblems().empty());
  const TableManager& t = *m_Tables;
  EXPECT_EQ(t.ListOfEventData().at(0).TITLE_INDEX, 1);
  EXPECT_EQ(t.ListOfQuestData().at(0).REWARD.QTY, 5);
  EXPECT_EQ(t.ListOfShopData().at(0).CODE, 7001);
  EXPECT_EQ(t.ListOfValueData().size(), 3u);
  EXPECT_EQ(t.ListOfGachaRewardData().at(0).PROB, 4);
  EXPECT_EQ(t.ListOfItemData().size(), 5u);
  EXPECT_EQ(t.ListOfCostumeData().at(0).PAY.QTY, 30);
  EXPECT_TRUE(t.ListOfDLCData().at(0).LANGUAGE.KOREAN);
  EXPECT_EQ(t.ListOfLobbyBannerData().at(0).TYPE, LobbyBannerData::kTYPE::DM);
  EXPECT_TRUE(t.ListOfDMCharacterData().at(0).LOCK);
  EXPECT_EQ(t.ListOfDMStorySeqData().at(0).GROUP.MAIN, 101);
  EXPECT_EQ(t.ListOfDMSelectData().at(0).TARGET, 102);
  EXPECT_EQ(t.ListOfDMAffectionData().at(0).MAX, 13);
  EXPECT_EQ(t.ListOfCardCharacterData().at(0).CHAR_CODE, 104);
  EXPECT_EQ(t.ListOfCardInfoData().at(0).RAREITY, CardInfoData::kRAREITY::SSR);
  EXPECT_EQ(t.ListOfCardMaterialData().at(0).MATERIAL.at(0).ITEM_CODE, 1);
  EXPECT_EQ(t.ListOfCardStorySeqData().at(0).IF, 2);

  EXPECT_EQ(t.GetValue(Constants::kIVALUE_EPISODE_REWARD), 5);  // the first of two rows
  EXPECT_EQ(t.GetValue(Constants::kIVALUE_DAILY_ADS_COUNT), 3);
  EXPECT_EQ(t.GetValue(Constants::kIVALUE_AD_DELAY), 0);  // absent
  ASSERT_TRUE(t.GetItemData(2000));
  EXPECT_EQ(t.GetItemData(2000)->TYPE, ItemTableData::kTYPE::Gift);  // the earlier row
  EXPECT_FALSE(t.GetItemData(1234));
  auto puzzles = t.GetItemDatas(ItemTableData::kTYPE::Puzzle);
  // The list goes by row and not by distinct code: 2000 appears through its later row of TYPE 9,
  // although GetItemData(2000) answers with the earlier Gift row.
  ASSERT_EQ(puzzles.size(), 2u);
  EXPECT_EQ(puzzles[0]->ITEM_CODE, 9001);
  EXPECT_EQ(puzzles[1]->ITEM_CODE, 2000);
  ASSERT_TRUE(t.GetGiftItemData(103));
  // Gifts are looked up by the target character instead of the item code, so 103 leads to item
  // 2001.
  EXPECT_EQ(t.GetGiftItemData(103)->ITEM_CODE, 2001);
  EXPECT_FALSE(t.GetGiftItemData(105));
}

TEST_F(TableLoading, TableTextReadsThroughTheTableParseByPath) {
  // The 7 is no record and is skipped with a report, while the row before it is loaded.
  ASSERT_TRUE(m_Tables->LoadTableText("Scripts/VALUE", R"([{"INDEX": 60, "VALUE": 3}, 7])"));
  EXPECT_EQ(m_Tables->GetValue(60), 3);
  auto reports = platform::TakeReportedProblems();
  ASSERT_EQ(reports.size(), 1u);  // the element that is no object, named by the table's file
  EXPECT_NE(reports[0].find("Scripts/VALUE.json"), std::string::npos);
  EXPECT_FALSE(m_Tables->LoadTableText("Scripts/NOT_A_TABLE", "[]"));
  // The path has to match a table in full; a leading part is refused like an unknown name. The
  // check that follows shows that a refused text leaves the loaded table alone.
  EXPECT_FALSE(m_Tables->LoadTableText("Scripts/VAL", "[]"));
  EXPECT_EQ(m_Tables->GetValue(60), 3);
  ASSERT_TRUE(m_Tables->LoadTableText("Scripts/VALUE", "[]"));
  EXPECT_EQ(m_Tables->GetValue(60), 0);

  // A shop table read this way is the table as read for the sale check: once the event is
  // over, its sale row hides and the other rows get back the ACTIVE flags the text gave them.
  ASSERT_TRUE(
      m_Tables->LoadTableText("Scripts/EVENT", R"([{"STDT": 1, "EDDT": 2, "ACTION": {"TYPE": 7},
                            "SHOP": [{"INDEX": 7031, "SALE_INDEX": 7041}]}])"));
  ASSERT_TRUE(m_Tables->LoadTableText(
      TableManager::kSHOP_TABLE_PATH,
      R"([{"CODE": 9100, "ACTIVE": 0}, {"CODE": 9101, "ACTIVE": 1}, {"CODE": 7041, "ACTIVE": 1}])"));
  // Time 5 is past the end of the event at 2, so its sale counts as over.
  m_Tables->SetClock([] { return int64_t{5}; });
  // Changes a row by hand, so that the 0 expected below can only come from the flag remembered
  // from the text. Row 7041 ends at 0 although the text says 1, because it belongs to the finished
  // sale.
  m_Tables->GetIndexShopData(9100)->ACTIVE = 1;
  m_Tables->CheckEventShopData();
  EXPECT_EQ(m_Tables->GetIndexShopData(9100)->ACTIVE, 0);
  EXPECT_EQ(m_Tables->GetIndexShopData(9101)->ACTIVE, 1);
  EXPECT_EQ(m_Tables->GetIndexShopData(7041)->ACTIVE, 0);
}

TEST_F(TableLoading, ObtainableItemsDependOnDuplicationAndWhatThePlayerHas) {
  LoadBundle("scripts", AllTables());
  BundleMode();
  m_Tables->LoadBundleResource();
  std::set<int32_t> owned;
  // The function looks at the local set on each call, so giving the player items later needs no
  // new registration.
  m_Tables->SetOwnedItemQuery([&](int32_t code) { return owned.count(code) > 0; });
  EXPECT_FALSE(m_Tables->GetCanBeObtainItemData(4321));  // no row
  ASSERT_TRUE(m_Tables->GetCanBeObtainItemData(2000));
  owned = {2000, 2001};
  EXPECT_FALSE(m_Tables->GetCanBeObtainItemData(2000));  // not duplicable, already had
  ASSERT_TRUE(m_Tables->GetCanBeObtainItemData(2001));   // duplicable: whatever the player has
  EXPECT_EQ(m_Tables->GetCanBeObtainItemData(2001)->ITEM_CODE, 2001);
}

TEST_F(TableLoading, RegainedFocusReReadsOnlyTheShopEveryTime) {
  auto tables = AllTables();
  LoadBundle("scripts", tables);
  BundleMode();
  m_Tables->LoadBundleResource();
  m_Tables->LoadBundleResource();  // a second start registers no second listener
  // Confirms the starting value that the first round of the loop compares with after focus is
  // lost.
  ASSERT_EQ(m_Tables->ListOfShopData().at(0).CODE, 7001);

  for (int code : {7002, 7003}) {
    tables["Scripts/SHOP.json"] = Bytes("[{\"CODE\": " + std::to_string(code) + "}]");
    // The item table changes in the same bundle, so reading more than the shop would show up as
    // one item instead of the original five.
    tables["Scripts/ITEM.json"] = Bytes(R"([{"ITEM_CODE": 1}])");
    LoadBundle("scripts", tables);  // replaces the loaded bundle
    auto reads = ResourceManager::Instance().BundleReads();
    m_Host.SetFocus(false);
    // Losing focus must not read yet: the first round still shows 7001, the second the 7002 left
    // by the round before.
    EXPECT_EQ(m_Tables->ListOfShopData().at(0).CODE, code == 7002 ? 7001 : 7002);  // loss: no read
    m_Host.SetFocus(true);
    // A second listener, left by calling LoadBundleResource() twice, would make this two reads.
    EXPECT_EQ(ResourceManager::Instance().BundleReads(), reads + 1);  // one listener, one read
    ASSERT_EQ(m_Tables->ListOfShopData().size(), 1u);
    EXPECT_EQ(m_Tables->ListOfShopData()[0].CODE, code);
    EXPECT_EQ(m_Tables->ListOfItemData().size(), 5u);  // the first reading stays
  }
}

TEST_F(TableLoading, MissingAndBrokenTablesReadAsEmptyWithOneReportEach) {
  auto tables = AllTables();
  tables.erase("Scripts/QUEST.json");
  // The first row is complete, but the text breaks off in the second, so the table is expected to
  // be empty and not to keep the part that could be read.
  tables["Scripts/ITEM.json"] = Bytes(R"([{"ITEM_CODE": 1}, {"ITEM_CODE": )");
  tables["Scripts/VALUE.json"] = Bytes("");
  tables["Scripts/COSTUME.json"] = Bytes(R"({"ITEM_CODE": 8001})");
  LoadBundle("scripts", tables);
  BundleMode();
  m_Tables->LoadBundleResource();
  EXPECT_TRUE(m_Tables->ListOfQuestData().empty());
  EXPECT_TRUE(m_Tables->ListOfItemData().empty());
  EXPECT_TRUE(m_Tables->ListOfValueData().empty());
  EXPECT_TRUE(m_Tables->ListOfCostumeData().empty());
  EXPECT_EQ(m_Tables->ListOfShopData().size(), 1u);  // the others still read
  EXPECT_EQ(m_Tables->GetValue(60), 0);
  EXPECT_FALSE(m_Tables->GetItemData(1));
  auto reports = platform::TakeReportedProblems();
  // Four tables are faulty but three are reported. Here the empty VALUE text counts as an empty
  // table, while the plain parser used in the binding tests reports an empty text as invalid.
  ASSERT_EQ(reports.size(), 3u);  // an empty table text is just an empty table
  // The reports come in the order the tables are read, so these indexes depend on QUEST being read
  // before ITEM and ITEM before COSTUME.
  EXPECT_NE(reports[0].find("Scripts/QUEST.json: not found in bundle \"scripts\""),
            std::string::npos);
  EXPECT_NE(reports[1].find("Scripts/ITEM.json: not valid JSON at byte"), std::string::npos);
  EXPECT_NE(reports[2].find("Scripts/COSTUME.json: the root is object, not an array"),
            std::string::npos);
}

TEST_F(TableLoading, SaleEventsSwapNormalRowsForSaleRows) {
  // Rows: 7031 normal (read as 7006 through the sale map), 7041 sale, 7050 unlisted by the
  // table, 7060/7061 a second sale pair.
  auto tables = AllTables();
  // The flags give {1, 1, 0, 1, 1} as the starting point. The AOS_ID values let the product query
  // mark a single row as sold out.
  tables["Scripts/SHOP.json"] = Bytes(R"([
      {"CODE": 7006, "ACTIVE": 1, "AOS_ID": 1}, {"CODE": 7041, "ACTIVE": 1, "AOS_ID": 2},
      {"CODE": 7050, "ACTIVE": 0}, {"CODE": 7060, "ACTIVE": 1}, {"CODE": 7061, "ACTIVE": 1,
       "AOS_ID": 3, "MAX_PURCHASE": 1}])");
  // The middle event covers the same time as the first but has another action type, so its pair of
  // 7060 and 7050 must not affect the shop.
  tables["Scripts/EVENT.json"] = Bytes(R"([
      {"STDT": 1000, "EDDT": 2000, "ACTION": {"TYPE": 7},
       "SHOP": [{"INDEX": 7031, "SALE_INDEX": 7041}]},
      {"STDT": 1000, "EDDT": 2000, "ACTION": {"TYPE": 3},
       "SHOP": [{"INDEX": 7060, "SALE_INDEX": 7050}]},
      {"STDT": 1500, "EDDT": 3000, "ACTION": {"TYPE": 7},
       "SHOP": [{"INDEX": 7060, "SALE_INDEX": 7061}]}])");
  LoadBundle("scripts", tables);
  BundleMode();
  int64_t now = 0;
  std::set<int32_t> soldOut;
  // Clock and product query read local variables, so a case changes time and stock by assignment
  // without registering them again.
  m_Tables->SetClock([&] { return now; });
  m_Tables->SetProductQuery(
      [&](int32_t aosId, int32_t, int32_t, int64_t) { return soldOut.count(aosId) == 0; });
  auto active = [&] {
    std::vector<int> flags;
    for (auto& row : m_Tables->ListOfShopData()) flags.push_back(row.ACTIVE);
    return flags;
  };

  struct Case {
    int64_t now;
    std::set<int32_t> soldOut;
    bool review;
    std::vector<int> active;  // 7006, 7041, 7050, 7060, 7061
  };
  // Events are applied in table order. At 1200 the first hides 7006, then the last, not running,
  // hides 7061 and restores the rest, so 7006 is back at 1. At 2500 the first hides 7041 and the
  // last then hides 7060. At 5000 the first hides 7041, but the last restores it to its table flag
  // and hides 7061, which gives {1, 1, 0, 1, 0}.
  const Case cases[] = {
      // Both sales run: the normal rows hide.
      {1600, {}, false, {0, 1, 0, 0, 1}},
      // The second sale is sold out: its sale row hides instead.
      {1600, {3}, false, {0, 1, 0, 1, 0}},
      // Only the first runs; the second (later, not running) hides its sale row and gives every
      // other row back its table flag, undoing the first (later events win).
      {1200, {}, false, {1, 1, 0, 1, 0}},
      // Only the second runs; the first hides its sale row first.
      {2500, {}, false, {1, 0, 0, 0, 1}},
      // Nothing runs.
      {5000, {}, false, {1, 1, 0, 1, 0}},
      // The review version changes nothing.
      {1600, {}, true, {1, 1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    now = c.now;
    soldOut = c.soldOut;
    m_Tables->SetReviewVersionQuery([&] { return c.review; });
    // Reading the tables again brings back the flags of the bundle, so changes made for one case
    // do not carry over into the next.
    m_Tables->LoadBundleResource();
    EXPECT_EQ(active(), c.active);
  }
  // Regaining focus reads the shop again and checks again.
  now = 1600;
  // An empty function removes the query, which referred to the last case of the loop; after that
  // the sales are applied again.
  m_Tables->SetReviewVersionQuery({});
  // The odd value 7 cannot come from the table, so finding 1 after the focus change proves that
  // the row was replaced.
  m_Tables->GetIndexShopData(7041)->ACTIVE = 7;  // a change the next reading replaces
  m_Host.SetFocus(false);
  m_Host.SetFocus(true);
  EXPECT_EQ(active(), (std::vector<int>{0, 1, 0, 0, 1}));
}

TEST_F(TableLoading, DataManagerReadsArraysAndChildren) {
  LoadBundle("scripts", {{"Scripts/MEMORY.json",
                          Bytes(R"([{"CHAR_CODE": 101, "ENABLE_1": 1}, 7, {"CHAR_CODE": 102}])")},
                         {"Scripts/BROKEN.json", Bytes("[{")}});
  auto& data = DataManager::Instance();
  // Starts with one record in the list, so the empty result shows that ParseToData() replaces the
  // content even when it reads nothing.
  std::vector<Tirvex::MEMORY_DATA> memory{{9, 9, 9}};
  data.ParseToData(memory, "Scripts/MEMORY.json");
  EXPECT_TRUE(memory.empty());  // not in bundle mode: nothing (reported as missing)
  BundleMode();
  // Drops the report of the failed attempt, so that the count below belongs to the reading in
  // bundle mode.
  platform::TakeReportedProblems();
  data.ParseToData(memory, "Scripts/MEMORY.json");
  ASSERT_EQ(memory.size(), 2u);
  EXPECT_EQ(memory[0].ENABLE_1, 1);
  EXPECT_EQ(memory[1].CHAR_CODE, 102);
  EXPECT_EQ(Reported("Scripts/MEMORY.json: element 1: the element is number").size(), 1u);
  EXPECT_TRUE(data.ReadJsonArray("Scripts/BROKEN.json").empty());
  EXPECT_EQ(Reported("Scripts/BROKEN.json: not valid JSON").size(), 1u);
  // The answer for a missing file is still an array, so callers can loop over it without checking
  // first.
  EXPECT_TRUE(data.ReadJsonArray("Scripts/NONE.json").is_array());

  // Children of an object or an array, nulls skipped; nothing for an absent node.
  std::vector<ITEM_DATA> items;
  data.ParseToJsonData(items, nullptr);
  EXPECT_TRUE(items.empty());
  platform::Json byCode = platform::Json::parse(
      R"({"5001": {"ITEM_CODE": 5001, "QTY": 3}, "x": null, "4000": {"ITEM_CODE": 4000}})");
  // This function adds to the list, unlike ParseToData(): two records come from the object and one
  // from the array, which makes three. The order is that of the text, so 5001 comes before 4000,
  // and the key names are not used.
  data.ParseToJsonData(items, &byCode);
  platform::Json list = platform::Json::parse(R"([null, {"QTY": 1}])");
  data.ParseToJsonData(items, &list);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].QTY, 3);
  EXPECT_EQ(items[1].ITEM_CODE, 4000);
  EXPECT_EQ(items[2].QTY, 1);
}

TEST(TableEvents, OfferwallBoundsAreUtcInstantsOtherBoundsClientTime) {
  // The value and whether it was set are kept separately, because an unset time zone and an empty
  // one must be restored differently.
  std::string oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
  bool hadTz = std::getenv("TZ") != nullptr;
  ::setenv("TZ", "XYZ-2", 1);  // two hours ahead of UTC, no daylight saving
  ::tzset();
  Ombrelune::EventData offerwall;
  offerwall.ACTION.TYPE = Ombrelune::EventActionData::kTYPE::Offerwall;
  offerwall.STDT = 10'000'000;
  offerwall.EDDT = 20'000'000;
  Ombrelune::EventData shop = offerwall;
  shop.ACTION.TYPE = Ombrelune::EventActionData::kTYPE::Shop;
  const int64_t twoHours = 7'200'000;
  // With the zone two hours ahead, the offerwall bounds move by 7'200'000 ms: the event runs from
  // 17'200'000 to 27'200'000 in client time, so its own start value is still too early.
  EXPECT_FALSE(offerwall.IsValidTime(10'000'000));
  EXPECT_TRUE(offerwall.IsValidTime(10'000'000 + twoHours));
  EXPECT_TRUE(offerwall.IsValidTime(20'000'000 + twoHours));  // both ends inclusive
  EXPECT_FALSE(offerwall.IsValidTime(20'000'001 + twoHours));
  EXPECT_EQ(offerwall.STDT, 10'000'000);  // the record is not changed
  // The shop event has the same bounds but is compared without the shift, so it is valid from
  // exactly 10'000'000.
  EXPECT_TRUE(shop.IsValidTime(10'000'000));
  EXPECT_FALSE(shop.IsValidTime(20'000'001));
  EXPECT_TRUE(Ombrelune::EventData{}.IsValidTime(123));  // no bounds: always
  // The time zone belongs to the whole process, so it is put back for the tests that run after
  // this one.
  if (hadTz)
    ::setenv("TZ", oldTz.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(TableConstants, CharacterLayoutAndNamedConstants) {
  const auto& layout = CharacterConstants::Instance();
  EXPECT_EQ(layout.m_ListOfFacePos.size(), 6u);
  for (kCHAR_CODE code : kALL_CHAR_CODES) {
    SCOPED_TRACE(static_cast<int>(code));
    // The position (0, 0) is also the answer for an unknown code, as 999 shows below, so a
    // character whose entry is missing would be caught here.
    EXPECT_NE(layout.GetFacePos(static_cast<int>(code)), platform::Vec2(0, 0));
    ASSERT_TRUE(layout.GetUpperData(static_cast<int>(code)));
  }
  EXPECT_EQ(layout.GetFacePos(999), platform::Vec2(0, 0));
  EXPECT_EQ(layout.GetMainAccPos(1100), platform::Vec2(-45, 195));
  EXPECT_FALSE(layout.GetUpperData(999));
  ASSERT_TRUE(layout.GetRndUpperData());
  EXPECT_FALSE(CharacterConstants{}.GetRndUpperData());  // none, not a crash

  // Code 7 appears twice and code 8 has three coordinates. The repeated entry is not reported; the
  // single report expected below belongs to the position of the wrong length.
  auto custom = CharacterConstants::FromJson(
      R"({"m_ListOfFacePos": [{"CODE": 7, "POS": [1.5, -2]}, {"CODE": 7, "POS": [9, 9]},
          {"CODE": 8, "POS": [1, 2, 3]}]})",
      "layout.json");
  EXPECT_EQ(custom.GetFacePos(7), platform::Vec2(1.5f, -2.f));  // the first entry wins
  EXPECT_EQ(custom.GetFacePos(8), platform::Vec2(0, 0));        // POS of the wrong length
  EXPECT_EQ(Reported("layout.json").size(), 1u);

  EXPECT_EQ(Tirvex::EnumToString(kBUNDLE_NAME::DLC), "DLC");
  // The bundle name is in lower case while the enumeration name keeps its spelling, so the two
  // functions cannot stand in for each other.
  EXPECT_EQ(BundleName(kBUNDLE_NAME::DLC), "dlc");
  EXPECT_EQ(Tirvex::EnumToString(kSOUND_EFFECT::Touch_02), "Touch_02");
  EXPECT_EQ(Tirvex::EnumToString(kLOG::ObtainOfferwalPomble), "ObtainOfferwalPomble");
  // Also checks the way back from a text to its enumeration value.
  EXPECT_EQ(Tirvex::EnumFromName<kTAG>("Initialization"), kTAG::Initialization);
  EXPECT_EQ(Tirvex::EnumToString(ItemTableData::kTYPE::SelectGiftBox), "SelectGiftBox");
  // The constant is turned into a std::string so that the characters are compared and not two
  // pointers.
  EXPECT_EQ(std::string(Constants::kPREFAB_UI_CIRITICAL_SITUATION),
            "Prefabs/UI/InGame/UICriticalSituation");
  EXPECT_EQ(std::string(Constants::kPREFAB_UI_NETWORK_PROGRESS), "Prefabs/UI/UINetworkProgress");
}

}  // namespace
