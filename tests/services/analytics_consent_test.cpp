// The analytics typing rule, the consent decision over the stored flags, the new-player
// window, and the analytics file the sandbox writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "platform/Analytics.h"
#include "platform/Json.h"
#include "platform/sandbox/SandboxAnalytics.h"
#include "platform/sandbox/SandboxConsent.h"
#include "services/AppEventManager.h"
#include "services/PrivacyManager.h"

namespace {

TEST(AnalyticsTyping, IntegerThenDoubleThenText) {
  struct Case {
    const char* text;
    int kind;  // 0 integer, 1 double, 2 text
  } cases[] = {{"12", 0},
               {"-7", 0},
               {"9223372036854775807", 0},
               {"1.5", 1},
               {"-0.25", 1},
               {"1e3", 1},
               {"9223372036854775808", 1},
               {"yes", 2},
               {"12abc", 2},
               {"", 2},
               {" 12", 2},
               {"inf", 2},
               {"nan", 2},
               {"+5", 2},
               {"0x10", 2},
               {"1e400", 2}};
  for (const Case& c : cases) {
    platform::AnalyticsValue v = platform::TypedAnalyticsValue(c.text);
    EXPECT_EQ(static_cast<int>(v.index()), c.kind) << '"' << c.text << '"';
  }
  EXPECT_EQ(std::get<int64_t>(platform::TypedAnalyticsValue("12")), 12);
  EXPECT_DOUBLE_EQ(std::get<double>(platform::TypedAnalyticsValue("1.5")), 1.5);
}

TEST(ConsentDecision, TableOverTheFlags) {
  struct Case {
    PrivacyFlags flags;
    ConsentDecision want;
  };
  // recordDoNotSell, personalAd, doNotSell, ageRestricted
  // -> adConsent, adDoNotSell, adAge, offerwallConsent, offerwallBelowAge, analytics, limited
  Case cases[] = {
      {{false, true, false, false}, {true, false, false, true, false, true, false}},
      {{false, false, true, false}, {false, true, false, false, false, false, true}},
      {{false, true, false, true}, {true, true, true, true, true, true, true}},
      {{true, true, false, false}, {false, true, false, false, false, false, true}},
      {{true, false, true, true}, {false, true, false, false, false, false, true}},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(PrivacyManager::Decide(cases[i].flags), cases[i].want) << "case " << i;
}

TEST(AnalyticsUserType, NewForOneDay) {
  const int64_t now = 1'700'000'000'000;
  EXPECT_EQ(AppEventManager::UserType(std::to_string(now - 1000), now), "new");
  EXPECT_EQ(AppEventManager::UserType(std::to_string(now - 86'399'999), now), "new");
  EXPECT_EQ(AppEventManager::UserType(std::to_string(now - 86'400'000), now), "normal");
  EXPECT_EQ(AppEventManager::UserType("", now), "normal");
  EXPECT_EQ(AppEventManager::UserType("soon", now), "normal");
}

TEST(SandboxAnalytics, OneLinePerEventWithTypesAndConsentMode) {
  auto dir =
      std::filesystem::temp_directory_path() / ("analytics-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "analytics.jsonl";
  {
    platform::SandboxAnalytics sink(nullptr, file.string(), "", true);
    sink.SetConsent(false, false);
    sink.LogEvent("Ad",
                  {{"have_gem", int64_t(12)}, {"rate", 1.5}, {"user_type", std::string("new")}});
    sink.SetConsent(true, true);
    sink.LogEvent("prologue_start", {});
    sink.TrackRevenue("rev", 1.99, "USD", "tx-1");  // not started: nothing
    sink.Start("token", false, false, true);
    sink.TrackRevenue("rev", 1.99, "USD", "tx-1");
  }
  std::ifstream in(file);
  std::string line;
  std::vector<platform::Json> lines;
  while (std::getline(in, line)) lines.push_back(platform::Json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["sink"], "backend");
  EXPECT_TRUE(lines[0]["params"]["have_gem"].is_number_integer());
  EXPECT_TRUE(lines[0]["params"]["rate"].is_number_float());
  EXPECT_TRUE(lines[0]["params"]["user_type"].is_string());
  EXPECT_EQ(lines[0]["consent"]["analyticsStorage"], "denied");
  EXPECT_EQ(lines[1]["consent"]["adStorage"], "granted");
  EXPECT_EQ(lines[2]["kind"], "start");
  EXPECT_EQ(lines[2]["limited"], true);
  // Limited: the transaction id stays with the game.
  EXPECT_FALSE(lines[3].contains("transactionId"));
  std::filesystem::remove_all(dir);
}

TEST(CountryOfLocale, Territory) {
  EXPECT_EQ(platform::CountryOfLocale("ko_KR.UTF-8"), "KR");
  EXPECT_EQ(platform::CountryOfLocale("en_us"), "US");
  EXPECT_EQ(platform::CountryOfLocale("C"), "");
  EXPECT_EQ(platform::CountryOfLocale("en_USA"), "");
}

}  // namespace
