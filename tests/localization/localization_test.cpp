// The current language (stored choice, device language, default), the text tables, labels
// bound to text codes, the cross-promotion texts and the language screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../support/Picture.h"
#include "content/AssetBundleConstants.h"
#include "content/ResourceManager.h"
#include "delivery/BundleManager.h"
#include "frame/Engine.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/PreferenceManager.h"
#include "localization/FontDependency.h"
#include "localization/LocalizationScreens.h"
#include "localization/LocalizationSettings.h"
#include "localization/PombleTextManager.h"
#include "localization/RestartHook.h"
#include "localization/TextInitializer.h"
#include "localization/TextManager.h"
#include "localization/UILanguage.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace {

using Tirvex::GameManager;

// Korean first and English the default, so that "first entry" and "default entry" differ;
// German is listed although no text table carries it.
constexpr const char* kSettings = R"({"languages": [
  {"language": "Korean", "name": "한국어", "code": "ko", "font": "cjk"},
  {"language": "English", "name": "English", "code": "en", "font": "latin", "default": true},
  {"language": "Japanese", "name": "日本語", "code": "ja", "font": "cjk"},
  {"language": "German", "name": "Deutsch", "code": "de", "font": "latin"}]})";

// Korean and English are in each row, Japanese is missing from 700, and German is in none. The
// tests of the offered languages and of the separate tables rest on these gaps.
constexpr const char* kLocalTable = R"([
  {"INDEX": 600001, "SCRIPT": {"ENGLISH": "OK", "KOREAN": "확인", "JAPANESE": "OK"}},
  {"INDEX": 600002, "SCRIPT": {"ENGLISH": "Cancel", "KOREAN": "취소", "JAPANESE": "キャンセル"}},
  {"INDEX": 700, "SCRIPT": {"ENGLISH": "local seven hundred", "KOREAN": "로컬 칠백"}}])";

// Gives each test its own data folder, an environment without locale variables, the language list
// of kSettings and a started headless host. The managers and settings are shared by the whole
// process, so whatever a test puts into them has to be taken out again in TearDown.
class Localization : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate
    // processes out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("ombrelune-l10n-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    platform::Resources::Instance().SetDataDir(dir_);
    // Dropped only after the folder is set, so that the preferences used from here on belong to
    // this test's folder and hold no earlier choice.
    platform::Preferences::ResetInstanceForTest();
    for (const char* name : kLocaleVariables) {
      const char* value = std::getenv(name);
      // The value is copied because a later setenv or unsetenv may invalidate the pointer from
      // getenv. An empty optional means the variable was unset, which is not the same as set to an
      // empty text.
      savedEnv_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    LocalizationSettings::Instance().LoadFromText(kSettings, "test settings");
    Tirvex::SetHost(&host_);
    host_.Start(app_);
    GameManager::Instance().Initialization();
    // Discards what starting up has reported, so that the tests that count problems begin at zero.
    platform::TakeReportedProblems();
  }
  void TearDown() override {
    // The language screen test sets functions that capture its local vectors by reference. Those
    // vectors are gone by now, so the functions are replaced before anything below can call them.
    Tirvex::RestartHook::Set({});
    UILanguage::SetHooks({});
    Tirvex::FrameSounds::SetPlayer({});
    // Exists() is asked first so that a manager the test never used is not created just to be
    // disposed of.
    if (Tirvex::ResourceManager::Exists()) Tirvex::ResourceManager::Instance().DisposeObject();
    if (Tirvex::BundleManager::Exists()) Tirvex::BundleManager::Instance().DisposeObject();
    // The nodes go while the host is still set, and the flush completes their destruction here
    // instead of leaving it to a later frame.
    host_.Scene().Root().DestroyChildren();
    host_.Scene().FlushDestroyed();
    Tirvex::SetHost(nullptr);
    // savedEnv_ was filled in the order of kLocaleVariables, so the same index names the variable
    // and its old value.
    for (size_t i = 0; i < std::size(kLocaleVariables); ++i) {
      if (savedEnv_[i])
        ::setenv(kLocaleVariables[i], savedEnv_[i]->c_str(), 1);
      else
        ::unsetenv(kLocaleVariables[i]);
    }
    // The preferences and the data folder setting are let go before the folder itself is removed,
    // so that nothing goes on using a deleted path.
    platform::Preferences::ResetInstanceForTest();
    platform::Resources::Instance().SetDataDir({});
    std::filesystem::remove_all(dir_);
    // Puts the built-in language list back in place of the one the test loaded.
    LocalizationSettings::Instance().Reload();
  }
  // Writes the preference directly, past the checks of SetLanguage, so that a test can store names
  // that are unlisted or no language at all. An empty name stands for no choice.
  static void Store(const std::string& name) {
    Tirvex::PreferenceManager::Instance().SaveString(LocalizationSettings::kPREFERENCE_KEY, name);
  }

  // The order matters twice: it is the precedence the device language is resolved in, and the
  // index is shared with savedEnv_ and with the values of each resolution case.
  static constexpr const char* kLocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::filesystem::path dir_;
  std::vector<std::optional<std::string>> savedEnv_;
  platform::HeadlessHost host_;
  platform::Application app_;
};

// One row of the resolution test. A null locale means the variable is unset, while the stored name
// is never null and is empty for no choice.
struct ResolutionCase {
  const char* stored;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  Language expected;
};

TEST_F(Localization, CurrentLanguageIsTheStoredChoiceThenTheDeviceThenTheDefault) {
  const ResolutionCase cases[] = {
      // No choice: the device language when listed, else the default entry.
      {"", nullptr, nullptr, "ko_KR.UTF-8", Language::Korean},
      {"", nullptr, nullptr, "it_IT.UTF-8", Language::English},  // Italian is not listed
      {"", nullptr, nullptr, "zh_TW.UTF-8", Language::English},
      {"", nullptr, nullptr, nullptr, Language::English},
      {"", nullptr, nullptr, "C", Language::English},
      {"", "ja_JP.UTF-8", "de_DE", "ko_KR", Language::Japanese},  // LC_ALL first
      {"", nullptr, "de_DE@euro", "ko_KR", Language::German},     // then LC_MESSAGES
      // A stored member name wins over the device, listed or not.
      {"Japanese", nullptr, nullptr, "ko_KR.UTF-8", Language::Japanese},
      {"Italian", nullptr, nullptr, "ko_KR.UTF-8", Language::Italian},
      // A stored name that is no language counts as no choice.
      {"Klingon", nullptr, nullptr, "ko_KR.UTF-8", Language::Korean},
      {"japanese", nullptr, nullptr, "ko_KR.UTF-8", Language::Korean},
      {"Unknown", nullptr, nullptr, "it_IT", Language::English},
      {"10", nullptr, nullptr, "ja_JP", Language::Japanese},
  };
  auto& settings = LocalizationSettings::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("stored '") + c.stored + "', LANG " + (c.lang ? c.lang : "unset"));
    Store(c.stored);
    const char* values[] = {c.lcAll, c.lcMessages, c.lang};
    // Every variable is set or unset anew for each row. Otherwise the LC_ALL of the Japanese row
    // would still be there in the next one and hide the German it expects from LC_MESSAGES.
    for (size_t i = 0; i < 3; ++i) {
      if (values[i])
        ::setenv(kLocaleVariables[i], values[i], 1);
      else
        ::unsetenv(kLocaleVariables[i]);
    }
    // The same settings object answers for all rows without a reload, so the answer has to follow
    // the preference and the environment as they are at the moment of the call.
    EXPECT_EQ(settings.GetCurrentLanguage(), c.expected);
  }
}

TEST_F(Localization, LocaleNamesMapToLanguages) {
  // The mapping does not consult the language list: Italian is recognised here although kSettings
  // lacks it. Encoding and letter case do not matter, and Chinese is told apart by region or
  // script, so zh_CN is simplified while zh_HK and zh-Hant-TW are traditional.
  const std::pair<const char*, Language> cases[] = {
      {"ko_KR.UTF-8", Language::Korean},
      {"en_US", Language::English},
      {"ja", Language::Japanese},
      {"zh_CN.GB2312", Language::ChineseSimplified},
      {"zh_HK.UTF-8", Language::ChineseTraditional},
      {"zh-Hant-TW", Language::ChineseTraditional},
      {"pt_BR", Language::Portuguese},
      {"ES_es", Language::Spanish},
      {"it_IT", Language::Italian},
      {"nl_NL", Language::Unknown},
      {"POSIX", Language::Unknown},
      {"", Language::Unknown},
  };
  for (const auto& [locale, expected] : cases)
    EXPECT_EQ(localization::LanguageFromLocale(locale), expected) << locale;
  // The key is the member's name in capitals, the form the SCRIPT objects use for their columns.
  EXPECT_EQ(localization::ColumnKey(Language::ChineseSimplified), "CHINESESIMPLIFIED");
}

TEST_F(Localization, SetLanguageStoresOnlyListedLanguagesThatDiffer) {
  auto& settings = LocalizationSettings::Instance();
  ::setenv("LANG", "ko_KR.UTF-8", 1);
  settings.SetLanguage(Language::Korean);  // already current: nothing stored
  EXPECT_EQ(settings.GetSaveData(), "");
  settings.SetLanguage(Language::French);  // not listed
  EXPECT_EQ(settings.GetSaveData(), "");
  settings.SetLanguage(Language::Japanese);
  EXPECT_EQ(settings.GetSaveData(), "Japanese");
  // LANG still says Korean, but the stored choice now outranks it, with no reload in between.
  EXPECT_EQ(settings.GetCurrentLanguageToString(), "Japanese");
  EXPECT_TRUE(settings.IsCurrentLanguage(Language::Japanese));
}

TEST_F(Localization, BadSettingsAreReportedAndLeaveAUsableList) {
  auto& settings = LocalizationSettings::Instance();
  // Text that cannot be parsed must not leave the list empty, since the default entry is needed
  // whenever neither the choice nor the device gives a language. A single English entry takes its
  // place.
  settings.LoadFromText("{not json", "broken settings");
  ASSERT_EQ(settings.GetLanguageList().size(), 1u);
  EXPECT_EQ(settings.GetCurrentLanguage(), Language::English);

  // Two of the four items survive: "Elvish" is no language and 7 is no object. Japanese stays
  // although its "default" is a text instead of a boolean, but that does not make it the default;
  // it becomes so by being first.
  settings.LoadFromText(R"({"languages": [{"language": "Elvish"}, 7,
      {"language": "Japanese", "default": "yes"}, {"language": "Korean"}]})",
                        "odd settings");
  ASSERT_EQ(settings.GetLanguageList().size(), 2u);
  EXPECT_EQ(settings.DefaultEntry().m_Language, Language::Japanese);  // no default: the first
  EXPECT_EQ(settings.GetCurrentLanguage(), Language::Japanese);
  auto problems = platform::TakeReportedProblems();
  // The problems of both loads are counted together, and only a lower bound is checked.
  EXPECT_GE(problems.size(), 5u);
}

TEST_F(Localization, MissingColumnReadsAsEmptyAndRowsWithoutScriptAreLeftOut) {
  Store("Korean");
  auto& texts = TextManager::Instance();
  texts.LoadJson(R"([
    {"INDEX": 1, "SCRIPT": {"KOREAN": "하나", "ENGLISH": "one"}, "NOTE": "ignored"},
    {"INDEX": 2, "SCRIPT": {"ENGLISH": "two"}},
    {"INDEX": 3},
    {"INDEX": "4", "SCRIPT": {"KOREAN": "넷"}},
    "five",
    {"INDEX": 6, "SCRIPT": "six"},
    {"INDEX": 7, "SCRIPT": {"KOREAN": 7}},
    {"INDEX": 1, "SCRIPT": {"KOREAN": "again"}}])",
                 true);
  EXPECT_EQ(texts.GetLocalText(1), "하나");  // the first definition wins
  EXPECT_EQ(texts.GetLocalText(2), "");
  // GetLocalText answers with an empty text for a code without a Korean text and for an unknown
  // code alike, so only the map shows which of the two it is.
  EXPECT_EQ(texts.m_DicLocalText.count(2), 1u);  // defined, with no text
  EXPECT_EQ(texts.m_DicLocalText.count(3), 0u);
  EXPECT_EQ(texts.m_DicLocalText.count(4), 0u);
  EXPECT_EQ(texts.m_DicLocalText.count(6), 0u);
  EXPECT_EQ(texts.GetLocalText(7), "");
  EXPECT_EQ(texts.GetLocalText(99), "");
  // Codes 1, 2 and 7 remain. A script object is enough to define a code, even when its text for
  // the current language is missing or is not a string.
  EXPECT_EQ(texts.m_DicLocalText.size(), 3u);
  // Row 3, which has no script, is left out without a report. The missing Korean column of row 2
  // and the lookup of the unknown code 99 are not reported either.
  EXPECT_EQ(platform::TakeReportedProblems().size(), 5u);  // 4, "five", 6, 7, the duplicate

  // Text that is not a table leaves the table empty.
  texts.LoadJson("[{\"INDEX\": 1, ", true);
  // A failed load does not keep the rows of the load before it.
  EXPECT_TRUE(texts.m_DicLocalText.empty());
  // This is valid JSON, but an object where an array of rows is expected.
  texts.LoadJson(R"({"INDEX": 1})", true);
  EXPECT_TRUE(texts.m_DicLocalText.empty());
  EXPECT_EQ(platform::TakeReportedProblems().size(), 2u);
}

TEST_F(Localization, BundleAndLocalTablesAreSeparateAndAnswerTheFrame) {
  Store("English");
  auto& texts = TextManager::Instance();
  texts.LoadJson(kLocalTable, true);
  EXPECT_EQ(texts.GetBundleText(700), "");  // before the content is loaded
  EXPECT_FALSE(texts.IsBundleTextLoaded());
  texts.LoadBundleTextFile(R"([{"INDEX": 700, "SCRIPT": {"ENGLISH": "bundle seven hundred"}},
                               {"INDEX": 701, "SCRIPT": {"ENGLISH": "bundle only"}}])");
  EXPECT_EQ(texts.GetLocalText(700), "local seven hundred");
  EXPECT_EQ(texts.GetBundleText(700), "bundle seven hundred");
  EXPECT_EQ(texts.GetLocalText(701), "");
  EXPECT_EQ(texts.GetRandomBundleText(701, 701), "bundle only");
  // The bounds are given in reverse order, and each draw must still come from the codes 700 to
  // 701, both included. The loop does not demand that both texts turn up.
  for (int i = 0; i < 20; ++i) {
    std::string text = texts.GetRandomBundleText(701, 700);
    EXPECT_TRUE(text == "bundle only" || text == "bundle seven hundred") << text;
  }
  // The second argument picks the table: true for the bundle's, false for the local one. Code 700
  // has a different text in each, so a mix-up would show.
  EXPECT_EQ(Tirvex::FrameTexts::Get(700, true), "bundle seven hundred");
  EXPECT_EQ(Tirvex::FrameTexts::Get(700, false), "local seven hundred");

  // Loading one table leaves the other alone.
  texts.LoadJson(R"([{"INDEX": 1, "SCRIPT": {"ENGLISH": "one"}}])", true);
  EXPECT_EQ(texts.GetBundleText(700), "bundle seven hundred");
  // A load replaces its table instead of adding to it, so 700 is gone from the local one.
  EXPECT_EQ(texts.GetLocalText(700), "");

  texts.DisposeObject();
  // Checked before the last line, where Instance() makes a new manager whose tables are empty.
  EXPECT_FALSE(TextManager::Exists());
  EXPECT_EQ(Tirvex::FrameTexts::Get(700, true), "");
  EXPECT_EQ(TextManager::Instance().GetBundleText(700), "");
}

TEST_F(Localization, BundleTableIsReadFromTheScriptsBundle) {
  Store("Japanese");
  auto& texts = TextManager::Instance();
  // A missing bundle is one reported problem and an empty table, and the same call can be repeated
  // once the bundle is there.
  texts.LoadBundleTextFile(kBUNDLE_NAME::Scripts, TextManager::kBUNDLE_TEXT_PATH, ".json");
  EXPECT_TRUE(texts.m_DicBundleText.empty());
  EXPECT_EQ(platform::TakeReportedProblems().size(), 1u);  // no such bundle yet

  std::string table = R"([{"INDEX": 900, "SCRIPT": {"JAPANESE": "こんにちは"}}])";
  platform::BundleArchiveWriter writer;
  std::string error;
  // The entry's name in the archive is the target directory followed by the text path, which is
  // where the load below has to find it.
  ASSERT_TRUE(writer.Add(Tirvex::AssetBundleConstants::Instance().BundleTargetDirectory +
                             TextManager::kBUNDLE_TEXT_PATH,
                         std::vector<uint8_t>(table.begin(), table.end()), error));
  auto archive = writer.Finish(error);
  ASSERT_TRUE(archive) << error;
  // The archive is opened from memory and registered as already loaded, under the name that
  // kBUNDLE_NAME::Scripts must lead to.
  Tirvex::BundleManager::Instance().AddLoadedBundle(
      "scripts", platform::BundleArchive::OpenMemory(std::move(*archive), "scripts", error));
  texts.LoadBundleTextFile(kBUNDLE_NAME::Scripts, TextManager::kBUNDLE_TEXT_PATH, ".json");
  EXPECT_EQ(texts.GetBundleText(900), "こんにちは");
}

TEST_F(Localization, TheBuiltInTablesAndSettingsRead) {
  LocalizationSettings::Instance().Reload();
  auto& texts = TextManager::Instance();
  for (const char* language : {"English", "Korean", "Japanese"}) {
    SCOPED_TRACE(language);
    Store(language);
    // Loaded again after each Store, so that the texts checked are those of the language just
    // chosen.
    texts.LoadLocalTextFile(TextManager::kLOCAL_TEXT_PATH);
    for (int code : {600001, 600002, 600021, 600223, 600246, 600400, 600401, 900034, 900035})
      EXPECT_NE(texts.GetLocalText(code), "") << code;
    EXPECT_TRUE(LocalizationSettings::Instance().Find(
        LocalizationSettings::Instance().GetCurrentLanguage()));
  }
  // The loop ended with Japanese, so its table is the one still loaded. Reordering the languages
  // above would break this line.
  EXPECT_EQ(texts.GetLocalText(600002), "キャンセル");
  EXPECT_TRUE(platform::TakeReportedProblems().empty());
}

TEST_F(Localization, OnlyLanguagesTheTablesCarryAreOffered) {
  auto& texts = TextManager::Instance();
  texts.LoadJson(kLocalTable, true);
  // German is listed but no table has it; French has texts but is not listed.
  EXPECT_EQ(UILanguage::OfferedLanguages(),
            (std::vector<Language>{Language::Korean, Language::English, Language::Japanese}));
  EXPECT_FALSE(UILanguage::IsOffered(Language::German));
  // Once the content's table is there it must carry the language too.
  texts.LoadJson(R"([{"INDEX": 1, "SCRIPT": {"ENGLISH": "a", "KOREAN": "b", "FRENCH": "c"}}])",
                 false);
  // The result is what the settings, the local table and the bundle table have in common, in the
  // order of the settings. Japanese drops out because the new table lacks it, and French stays out
  // because it is not listed.
  EXPECT_EQ(UILanguage::OfferedLanguages(),
            (std::vector<Language>{Language::Korean, Language::English}));
}

TEST_F(Localization, LanguageScreenListsOfferedLanguagesAndConfirmRestartsInTheChoice) {
  RegisterLocalizationScreens();
  ::setenv("LANG", "en_GB.UTF-8", 1);
  TextManager::Instance().LoadJson(kLocalTable, true);
  std::vector<std::string> steps;
  std::vector<int> sounds;
  Tirvex::FrameSounds::SetPlayer([&](int effect) { sounds.push_back(effect); });
  // Each recorded step carries the stored language at the time of the call, so the list shows not
  // only the order of the hooks but also on which side of the saving each one ran.
  Tirvex::RestartHook::Set(
      [&] { steps.push_back("restart:" + LocalizationSettings::Instance().GetSaveData()); });
  UILanguage::SetHooks(
      {[&] { steps.push_back("push-off:" + LocalizationSettings::Instance().GetSaveData()); },
       [&] { steps.push_back("push-restore:" + LocalizationSettings::Instance().GetSaveData()); },
       [&] { steps.push_back("hide-banner"); }});

  auto& gm = GameManager::Instance();
  gm.Push<UILanguage>(UILanguage::kPREFAB);
  auto* screen = gm.GetObject<UILanguage>();
  ASSERT_NE(screen, nullptr);
  host_.Step(15);
  ui::Node* rows = host_.Scene().Root().Find("UILanguage/Frame/Languages");
  ASSERT_NE(rows, nullptr);
  std::vector<std::string> shown;
  for (auto& row : rows->Children())
    if (row->ActiveSelf()) shown.push_back(row->Name());
  // This is the order of the nodes, which differs from that of the settings. The positions checked
  // below carry the list order, with Korean on top.
  EXPECT_EQ(shown, (std::vector<std::string>{"English", "Korean", "Japanese"}));
  // Rows carry their own names, top to bottom in list order; the tick marks the current one.
  auto label = [&](const char* path) {
    return rows->Find(path)->GetComponent<ui::Label>()->Text();
  };
  EXPECT_EQ(label("Korean/Label"), "한국어");
  EXPECT_GT(rows->Find("Korean")->position.y, rows->Find("English")->position.y);
  EXPECT_GT(rows->Find("English")->position.y, rows->Find("Japanese")->position.y);
  EXPECT_TRUE(rows->Find("English/Check")->ActiveSelf());
  EXPECT_FALSE(rows->Find("Korean/Check")->ActiveSelf());
  // Local texts of the template are in place.
  EXPECT_EQ(host_.Scene()
                .Root()
                .Find("UILanguage/Frame/Confirm/Label")
                ->GetComponent<ui::Label>()
                ->Text(),
            "OK");

  // A language without texts cannot be picked, and confirming the current one does nothing.
  screen->OnTouchGerman();
  // The handler is called directly because German has no visible row to tap. The choice is still
  // Unknown, as nothing has been picked yet.
  EXPECT_EQ(screen->m_ChoiceLanguage, Language::Unknown);
  ASSERT_TRUE(host_.TapNode("UILanguage/Frame/Languages/English"));
  host_.Step(2);
  EXPECT_EQ(screen->m_ChoiceLanguage, Language::English);
  screen->OnTouchComfirm();
  EXPECT_TRUE(steps.empty());
  EXPECT_NE(gm.GetObject<UILanguage>(), nullptr);

  // Picking changes nothing until confirmed; confirming stores and restarts.
  sounds.clear();
  ASSERT_TRUE(host_.TapNode("UILanguage/Frame/Languages/Japanese"));
  host_.Step(2);
  EXPECT_EQ(LocalizationSettings::Instance().GetSaveData(), "");
  ASSERT_TRUE(host_.TapNode("UILanguage/Frame/Confirm"));
  host_.Step(2);
  // The first step still sees an empty preference, so it runs before the choice is saved; the
  // other three see Japanese. The restart has to come last, when the new language is already
  // stored.
  EXPECT_EQ(steps, (std::vector<std::string>{"push-off:", "push-restore:Japanese", "hide-banner",
                                             "restart:Japanese"}));
  EXPECT_EQ(sounds,
            (std::vector<int>{Tirvex::FrameSounds::Touch_01, Tirvex::FrameSounds::Touch_02}));

  // The back key closes the screen with the cancel sound.
  sounds.clear();
  // The restart function of this test only records its call, so the screen is still open here.
  host_.PressKey(platform::Key::Back);
  host_.Step(2);
  EXPECT_EQ(gm.GetObject<UILanguage>(), nullptr);
  EXPECT_EQ(sounds, (std::vector<int>{Tirvex::FrameSounds::Touch_02}));
}

TEST_F(Localization, LabelsFollowTheirTextCodeUntilCodeGivesThemAnotherText) {
  // Registered before the template is built, because the template refers to TextInitializer by
  // name.
  RegisterLocalizationScreens();
  Store("Korean");
  auto& texts = TextManager::Instance();
  texts.LoadJson(kLocalTable, true);
  // The four labels differ in how they get their text: from the local table, from the bundle table
  // (the source when none is named), from a code without a behaviour to look it up, and from a
  // literal.
  ui::Node* root = ui::Template::InstantiateFromText(host_.Scene(), R"({"name": "Probe",
      "children": [
        {"name": "Local", "label": {"textCode": 600001, "source": "local"},
         "behaviour": "TextInitializer"},
        {"name": "Bundle", "label": {"textCode": 700}, "behaviour": "TextInitializer"},
        {"name": "Plain", "label": {"textCode": 600002, "source": "local"}},
        {"name": "Literal", "label": {"text": "as written"}}]})",
                                                     "probe", nullptr);
  ASSERT_NE(root, nullptr);
  auto text = [&](const char* path) { return root->Find(path)->GetComponent<ui::Label>()->Text(); };
  EXPECT_EQ(text("Local"), "확인");
  EXPECT_EQ(text("Bundle"), "");  // the content's table is not there yet
  EXPECT_EQ(text("Plain"), "");
  // Supplies the missing behaviour to labels that have a text code. "Literal" has none and must
  // keep its own text.
  TextInitializer::AttachToLabels(root);
  EXPECT_EQ(text("Plain"), "취소");
  EXPECT_EQ(text("Literal"), "as written");

  // The content's table arrives after the screen was built: the label catches up.
  root->Find("Local")->GetComponent<ui::Label>()->SetText("set by code");
  texts.LoadJson(R"([{"INDEX": 700, "SCRIPT": {"KOREAN": "번들"}}])", false);
  // The waiting label picks up the new table during a frame, so one step is needed before it is
  // read.
  host_.Step(1);
  EXPECT_EQ(text("Bundle"), "번들");
  // A text set by code must survive the arrival of a table, although the label still has its text
  // code.
  EXPECT_EQ(text("Local"), "set by code");
}

TEST_F(Localization, CrossPromotionTextsFollowTheDeviceLanguageWithEnglishAsFallback) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "More Games"},
      {"ko_KR.UTF-8", "다른 게임"},
      {"ja_JP.UTF-8", "More Games"},
  };
  for (const auto& [locale, expected] : cases) {
    ::setenv("LANG", locale, 1);
    Store("Korean");  // the chosen language does not matter here
    auto& pomble = PombleTextManager::Instance();
    EXPECT_EQ(pomble.GetText(1), expected) << locale;
    EXPECT_EQ(pomble.GetText(424242), "");
    // Disposed of so that the next round gets a new manager, which reads the changed LANG.
    pomble.DisposeObject();
  }
  // A table of its own: columns it does not know are dropped.
  auto& pomble = PombleTextManager::Instance();
  // Empties the built-in texts first, so that code 5 can only come from the table below.
  pomble.m_DicText.clear();
  pomble.LoadJson(R"([{"INDEX": 5, "ENGLISH": "five", "FRENCH": "cinq"}, {"INDEX": "x"}])");
  pomble.SetLanguage(Language::French);
  // The French column was dropped on loading, so the lookup falls back to English even though the
  // row had "cinq".
  EXPECT_EQ(pomble.GetText(5), "five");
}

TEST_F(Localization, FontIsReplacedForEveryLanguageButEnglish) {
  RegisterLocalizationScreens();
  const std::pair<const char*, const char*> cases[] = {
      {"English", ""}, {"Korean", "cjk"}, {"Japanese", "cjk"}, {"German", "latin"}};
  for (const auto& [language, font] : cases) {
    Store(language);
    // Each language gets a new node, because the font is checked as it stands right after the
    // label is built.
    ui::Node* node = ui::Template::InstantiateFromText(
        host_.Scene(), R"({"name": "F", "label": {"text": "1"}, "behaviour": "FontDependency"})",
        "font probe", nullptr);
    ASSERT_NE(node, nullptr);
    auto* dependency = node->GetComponent<FontDependency>();
    // German counts as replaced although kSettings gives it the same "latin" font as English. The
    // language decides, not a comparison of fonts.
    EXPECT_EQ(dependency->IsReplaced(), std::string(language) != "English") << language;
    EXPECT_EQ(dependency->m_Font, font) << language;
  }
}

// Screenshots of the language screen, for people to look at (also written to
// OMBRELUNE_SCREENSHOT_DIR when it is set).
TEST_F(Localization, LanguageScreenShots) {
  RegisterLocalizationScreens();
  LocalizationSettings::Instance().Reload();  // the shipped list
  // The backdrop is photographed alone first. The later shots are compared with it, so any
  // difference around the screen's node was drawn by the screen.
  ASSERT_NE(ui::Template::InstantiateFromText(host_.Scene(), R"({
      "name": "Backdrop", "panel": {"depth": 0}, "size": [720, 1280],
      "texture": {"image": "Textures/Demo/Background"}})",
                                              "backdrop", nullptr),
            nullptr);
  host_.Step(1);
  ASSERT_TRUE(host_.SaveScreenshot((dir_ / "backdrop.png").string()));
  const auto backdrop = test_support::Picture::Load(dir_ / "backdrop.png");
  ASSERT_TRUE(backdrop.has_value());
  std::vector<test_support::Picture> shots;
  for (const char* language : {"English", "Japanese"}) {
    Store(language);
    // The texts are loaded before the screen is pushed, so that its labels are built in the
    // language of this round.
    TextManager::Instance().LoadLocalTextFile(TextManager::kLOCAL_TEXT_PATH);
    auto& gm = GameManager::Instance();
    gm.Push<UILanguage>(UILanguage::kPREFAB);
    ASSERT_NE(gm.GetObject<UILanguage>(), nullptr);
    // Korean is only picked and not confirmed, so the stored language does not change and nothing
    // restarts.
    gm.GetObject<UILanguage>()->OnTouchKorean();
    host_.Step(30);
    std::string name = std::string("language_screen_") + language;
    std::filesystem::path file = dir_ / (name + ".png");
    ASSERT_TRUE(host_.SaveScreenshot(file.string()));
    auto picture = test_support::Picture::Load(file);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->Differences(
                  *backdrop, test_support::AroundNode(host_.Scene(),
                                                      *gm.GetObject<UILanguage>()->GetNode(), 100)),
              0u)
        << language << ": the screen draws nothing";
    shots.push_back(*picture);
    // A variable that is set but empty counts as unset, since it names no folder.
    if (const char* extra = std::getenv("OMBRELUNE_SCREENSHOT_DIR"); extra && *extra) {
      std::filesystem::create_directories(extra);
      ASSERT_TRUE(host_.SaveScreenshot((std::filesystem::path(extra) / (name + ".png")).string()));
    }
    // The screen is closed and a frame is run before the next round, so that the second shot shows
    // a new screen with the other language's texts.
    gm.Pop<UILanguage>();
    host_.Step(1);
  }
  EXPECT_GT(shots[0].Differences(shots[1]), 0u) << "both languages draw the same texts";
}

}  // namespace
