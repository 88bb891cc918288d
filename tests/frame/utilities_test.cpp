// Base64 and MD5, the preferences front, date-time arithmetic in several time zones, the text
// helpers, the support mail and the device services.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/DataFolder.h"
#include "content/UtilManager.h"
#include "frame/DateTime.h"
#include "frame/EncryptManager.h"
#include "frame/EnumName.h"
#include "frame/ExtensionManager.h"
#include "frame/LocalDataKeys.h"
#include "frame/PreferenceManager.h"
#include "frame/SDebug.h"
#include "frame/TxDebug.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/common/DesktopDevice.h"
#include "platform/sandbox/RecordingDevice.h"

namespace {

namespace fs = std::filesystem;
using test_support::DataFolder;
using Tirvex::DateTime;
using Tirvex::EncryptManager;
using Tirvex::ExtensionManager;
using Tirvex::PreferenceManager;
using Tirvex::UtilManager;

// The process's time zone for one scope. POSIX rule strings, so no zone database is needed:
// they state the rules those places follow today.
class ScopedTimeZone {
 public:
  // Switches the whole process to `tz`. setenv only changes the environment, and tzset makes the C
  // library read it again. Local-time conversions on other threads would see the change too, so
  // the tests keep this object on the stack around single-threaded checks.
  explicit ScopedTimeZone(const char* tz) {
    // The text is copied at once because the pointer from getenv may go stale when setenv replaces
    // the variable.
    if (const char* old = std::getenv("TZ")) m_Old = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  // Puts back the earlier zone. An unset TZ is unset again and not set to an empty text, since the
  // C library treats the two differently. The closing tzset is needed for later tests to see the
  // restored zone.
  ~ScopedTimeZone() {
    if (m_Old) {
      ::setenv("TZ", m_Old->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Empty when TZ was not set at all, which tells the destructor to unset it.
  std::optional<std::string> m_Old;
};

// POSIX offsets are what must be added to local time to get UTC, so CET-1 is one hour ahead of
// UTC. M3.5.0 is the last Sunday of March, by default at 02:00, and M10.5.0/3 the last Sunday of
// October at 03:00.
constexpr const char* kParis = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours behind UTC in winter. Summer time runs from the second Sunday of March to the first
// Sunday of November, changing at 02:00 local time.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// Nine hours ahead of UTC, with no summer time.
constexpr const char* kSeoul = "KST-9";

// Gives the instant in epoch milliseconds. Sub-second parts are added by the caller, as in
// Utc(...) + 250. The tests call it both inside and outside a ScopedTimeZone, so its result must
// not depend on TZ.
int64_t Utc(int year, int month, int day, int hour, int minute, int second = 0) {
  return DateTime{year, month, day, hour, minute, second, 0, DateTime::kKIND::Utc}.EpochFromUtc();
}

// A time on the client clock's scale: the wall-clock reading as milliseconds.
int64_t Wall(int year, int month, int day, int hour, int minute) {
  // The fields are counted as they stand, with no zone offset taken off. EpochFromLocal, used in
  // the same-day test, gives a real instant that depends on the zone; the two scales must not be
  // mixed.
  return DateTime{year, month, day, hour, minute, 0, 0, DateTime::kKIND::Local}
      .ReadingMilliseconds();
}

// The text holds the date, time and milliseconds but not the kind, so tests that care about Local
// or Utc check `kind` separately.
std::string Fields(const DateTime& dt) {
  return dt.ToString();
}

// --- Base64 and MD5

TEST(FrameBase64, EncodesAndDecodesTheStandardVectors) {
  struct Case {
    const char* text;
    const char* base64;
  };
  // Lengths 0 to 6 go through both kinds of padding: one byte left over gives "==", two give "=",
  // and a multiple of three gives none. "foobar" is 6 bytes and so exactly 8 characters.
  const Case cases[] = {{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"},
                        {"abc", "YWJj"}};
  auto& encrypt = EncryptManager::Instance();
  for (const auto& c : cases) {
    EXPECT_EQ(encrypt.EncryptBase64(c.text), c.base64) << c.text;
    auto decoded = encrypt.DecryptBase64(c.base64);
    // Stops the test before an empty optional is dereferenced on the next line.
    ASSERT_TRUE(decoded.has_value()) << c.base64;
    EXPECT_EQ(*decoded, c.text);
  }
  // Every byte value survives, including NUL and the bytes above 127.
  std::vector<uint8_t> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = uint8_t(i);
  // 256 bytes are 85 groups of three and one byte over, so this also passes through the "=="
  // ending, with 344 characters of text.
  auto back = Tirvex::Base64Decode(Tirvex::Base64Encode(bytes.data(), bytes.size()));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, bytes);
  EXPECT_EQ(*encrypt.DecryptBase64(encrypt.EncryptBase64("한국어 ✓")), "한국어 ✓");
}

TEST(FrameBase64, RefusesInvalidText) {
  // Decoding is strict, so that a byte string has one accepted spelling. In "Zh==" the h stands
  // for 33, binary 100001, whose low four bits belong to no byte and must be zero; "Zg==" has g =
  // 32, binary 100000, and is accepted.
  const char* invalid[] = {
      "Zg=",       // length not a multiple of four
      "Zm9",       // likewise, without padding
      "Zg==Zm8=",  // padding before the end
      "Z===",      // three padding characters
      "====",      // nothing but padding
      "Zm=v",      // padding inside a group
      "Zm9v!A==",  // not in the alphabet
      "Zm 9v",     // whitespace
      "Zm9v\n",    // a line break
      "Zh==",      // bits left over by the padding are not zero
      "Zm9=",      // likewise with one padding character
      "Zm-_",      // the URL-safe alphabet is not this one
  };
  for (const char* text : invalid) {
    EXPECT_FALSE(EncryptManager::Instance().DecryptBase64(text).has_value()) << text;
  }
}

TEST(FrameMd5, MatchesTheReferenceSuite) {
  struct Case {
    std::string text;
    const char* digest;
  };
  // The lengths matter as much as the texts. The 62-byte case leaves no room in its 64-byte block
  // for the padding mark and the 8-byte length, so a second block is needed, and the 80-byte case
  // fills one block and starts another.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890"
       "123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncryptManager::Instance().EncryptMD5(c.text), c.digest) << c.text;
    // The pointer-and-length function must agree with the manager's method, because both are entry
    // points to the same digest.
    EXPECT_EQ(Tirvex::Md5Hex(c.text.data(), c.text.size()), c.digest);
  }
}

TEST(FrameMd5, IncrementalHashingMatchesOneShotWhateverThePieces) {
  // A million bytes are exactly 15,625 blocks of 64, so the padding takes a whole block of its
  // own.
  std::string text(1'000'000, 'a');
  const char* expected = "7707d6ae4e027c70eea2a935c2296f21";
  EXPECT_EQ(Tirvex::Md5Hex(text.data(), text.size()), expected);
  // Pieces that end inside, exactly at and just past a 64-byte block.
  for (size_t piece : {1u, 55u, 56u, 63u, 64u, 65u, 4096u, 99'999u}) {
    Tirvex::Md5 md5;
    // The last piece is shortened to what is left: with pieces of 99,999 bytes, ten full ones are
    // followed by one of 10 bytes. Without the min the hasher would read past the end of the text.
    for (size_t at = 0; at < text.size(); at += piece) {
      md5.Update(text.data() + at, std::min(piece, text.size() - at));
    }
    EXPECT_EQ(md5.FinalHex(), expected) << "pieces of " << piece;
  }
  // After Final the hasher starts over.
  Tirvex::Md5 md5;
  md5.Update("junk");
  // The digest is dropped on purpose. Only the reset matters: if "junk" or its length stayed in
  // the state, the digest of "abc" below would differ.
  md5.Final();
  md5.Update("abc");
  EXPECT_EQ(md5.FinalHex(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(FrameMd5, VerifyIgnoresLetterCaseOnly) {
  auto& encrypt = EncryptManager::Instance();
  EXPECT_TRUE(encrypt.IsVerifyMD5("abc", "900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_TRUE(encrypt.IsVerifyMD5("abc", "900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_FALSE(encrypt.IsVerifyMD5("abd", "900150983cd24fb0d6963f7d28e17f72"));
  // This digest lacks its last digit, so a comparison that stopped at the shorter text would
  // wrongly accept it. The empty digest below tests the same rule at its limit.
  EXPECT_FALSE(encrypt.IsVerifyMD5("abc", "900150983cd24fb0d6963f7d28e17f7"));
  EXPECT_FALSE(encrypt.IsVerifyMD5("abc", ""));
}

// --- preferences

struct TEST_RECORD {
  // Names the preference key the record is stored under, as the tests show by reading
  // "TEST_RECORD" directly. Changing the text would make records already saved look absent.
  static constexpr const char* kTypeName = "TEST_RECORD";
  // Starts at 1 and not 0, so a test can tell an untouched field from one that was zeroed or
  // loaded as 0.
  int VIBRATE = 1;
  std::string NICK;
  std::vector<int> LIST;
};

// Found by the JSON library through argument-dependent lookup, so it must stay in the same
// namespace as TEST_RECORD. The order of the pairs matters, since the round-trip test compares the
// stored text character by character.
void to_json(platform::Json& json, const TEST_RECORD& r) {
  json = {{"VIBRATE", r.VIBRATE}, {"NICK", r.NICK}, {"LIST", r.LIST}};
}

// A key that is missing leaves its field as it was, which gives partial records their initial
// values. A value of the wrong type makes get_to throw. An array such as [1,2] contains none of
// the keys and passes through here without an error, so the problem expected for it has to be
// raised by Load.
void from_json(const platform::Json& json, TEST_RECORD& r) {
  if (json.contains("VIBRATE")) json.at("VIBRATE").get_to(r.VIBRATE);
  if (json.contains("NICK")) json.at("NICK").get_to(r.NICK);
  if (json.contains("LIST")) json.at("LIST").get_to(r.LIST);
}

class PreferenceFront : public ::testing::Test {
 protected:
  // The list of problems is shared by the process, so leftovers from earlier tests are dropped
  // before anything is checked.
  void SetUp() override { platform::TakeReportedProblems(); }
  // Whether a warning naming `key` was reported since the last call.
  static bool Reported(const std::string& key) {
    // Taking the problems empties the list, even when the first one matches. A second call for the
    // same key therefore returns false, and warnings about other keys are lost as well.
    for (const auto& problem : platform::TakeReportedProblems()) {
      if (problem.find(key) != std::string::npos) return true;
    }
    return false;
  }
  // GoogleTest builds a new fixture for each test, so each starts with its own data folder. The
  // first test relies on this when it expects "PlayTime" to be absent.
  DataFolder m_Data;
  // Refers to the front, not to the store behind it, so it stays usable after
  // platform::Preferences::ResetInstanceForTest.
  PreferenceManager& m_Prefs = PreferenceManager::Instance();
};

TEST_F(PreferenceFront, TextAndIntegerKeysRoundTripAndPersist) {
  EXPECT_FALSE(m_Prefs.HasKey("PlayTime"));
  EXPECT_EQ(m_Prefs.LoadString("PlayTime", "none"), "none");
  // The default is 7 and not 0, so a load that ignored the caller's default would be noticed.
  EXPECT_EQ(m_Prefs.LoadInt(Tirvex::kLOCAL_DATA::Tutorial, 7), 7);

  m_Prefs.SaveString("PlayTime", "125");
  m_Prefs.SaveInt(Tirvex::kLOCAL_DATA::SuccessDistractor, 3);
  m_Prefs.SaveString(Tirvex::kLOCAL_DATA::FailurDistractor, "x");

  // A fresh store reads what the file holds.
  platform::Preferences::ResetInstanceForTest();
  // The reset dropped the values held in memory, so a save that never reached the disk would give
  // the empty default here.
  EXPECT_EQ(m_Prefs.LoadString("PlayTime", ""), "125");
  EXPECT_EQ(m_Prefs.LoadInt(Tirvex::kLOCAL_DATA::SuccessDistractor, 0), 3);
  // An enumeration key is stored under the member's name.
  EXPECT_EQ(platform::Preferences::Instance().GetInt("SuccessDistractor", 0), 3);
  EXPECT_EQ(platform::Preferences::Instance().GetString("FailurDistractor"), "x");
  EXPECT_TRUE(m_Prefs.HasKey(Tirvex::kLOCAL_DATA::SuccessDistractor));
  // Tutorial was loaded with a default above but never saved. Loading must not create the key.
  EXPECT_FALSE(m_Prefs.HasKey(Tirvex::kLOCAL_DATA::Tutorial));
}

TEST_F(PreferenceFront, RecordsRoundTripPlainAndInBase64) {
  TEST_RECORD record;
  // Differs from the initial value of 1, so a load that quietly fell back to a fresh record would
  // fail the checks below.
  record.VIBRATE = 0;
  record.NICK = "Élise";
  record.LIST = {3, 1, 2};
  const std::string json = R"({"VIBRATE":0,"NICK":"Élise","LIST":[3,1,2]})";

  EXPECT_FALSE(m_Prefs.HasKey<TEST_RECORD>());
  // Save takes its key from the record's type, so a type has one slot and a second save replaces
  // the first.
  m_Prefs.Save(record, EncryptManager::kTYPE::None);
  EXPECT_TRUE(m_Prefs.HasKey<TEST_RECORD>());
  EXPECT_EQ(m_Prefs.LoadString("TEST_RECORD"), json);  // fields in declaration order
  TEST_RECORD plain = m_Prefs.Load<TEST_RECORD>(EncryptManager::kTYPE::None);
  EXPECT_EQ(plain.VIBRATE, 0);
  EXPECT_EQ(plain.NICK, "Élise");
  EXPECT_EQ(plain.LIST, (std::vector<int>{3, 1, 2}));

  m_Prefs.Save(record, EncryptManager::kTYPE::Base64);
  // The Base64 form goes under the same key as the plain one, with nothing stored beside it to
  // tell them apart here. Load must therefore be given the same kTYPE that Save was given.
  EXPECT_EQ(m_Prefs.LoadString("TEST_RECORD"), EncryptManager::Instance().EncryptBase64(json));
  TEST_RECORD decoded = m_Prefs.Load<TEST_RECORD>(EncryptManager::kTYPE::Base64);
  EXPECT_EQ(decoded.NICK, "Élise");
  EXPECT_EQ(decoded.LIST, (std::vector<int>{3, 1, 2}));
  // Covers both loads above, because no call has emptied the problem list since SetUp.
  EXPECT_FALSE(Reported("TEST_RECORD"));
}

TEST_F(PreferenceFront, MissingOrBadRecordsLoadAsInitialValues) {
  // Nothing is stored yet, so this must return a default-built record. With no argument Load reads
  // plain JSON, as the partial record at the end of this test shows.
  TEST_RECORD fresh = m_Prefs.Load<TEST_RECORD>();
  EXPECT_EQ(fresh.VIBRATE, 1);
  EXPECT_TRUE(fresh.NICK.empty());
  EXPECT_FALSE(Reported("TEST_RECORD"));  // absence is not a problem

  struct Case {
    const char* stored;
    EncryptManager::kTYPE type;
    bool reported;
  };
  // Each row fails at a different stage. The Base64 rows fail in decoding: one has characters
  // outside the alphabet, the other has 15 characters, which is not a multiple of four. The last
  // three get as far as the JSON parser or the field conversion. An empty text is treated as no
  // record, so it is not reported.
  const Case cases[] = {
      {"", EncryptManager::kTYPE::None, false},                      // empty: as if absent
      {"not base64!", EncryptManager::kTYPE::Base64, true},          // garbled Base64
      {"eyJWSUJSQVRFIjo", EncryptManager::kTYPE::Base64, true},      // cut short
      {"{\"VIBRATE\":", EncryptManager::kTYPE::None, true},          // broken JSON
      {"{\"VIBRATE\":\"yes\"}", EncryptManager::kTYPE::None, true},  // wrong type of field
      {"[1,2]", EncryptManager::kTYPE::None, true},                  // not an object
  };
  for (const auto& c : cases) {
    // Writes the raw text under the record's key, going round Save, which could not produce such
    // content.
    m_Prefs.SaveString("TEST_RECORD", c.stored);
    TEST_RECORD loaded = m_Prefs.Load<TEST_RECORD>(c.type);
    EXPECT_EQ(loaded.VIBRATE, 1) << c.stored;
    EXPECT_TRUE(loaded.NICK.empty()) << c.stored;
    // Reported also empties the list, so each row is judged only by its own load.
    EXPECT_EQ(Reported("TEST_RECORD"), c.reported) << c.stored;
  }
  // Fields the stored JSON lacks keep their initial values.
  m_Prefs.SaveString("TEST_RECORD", R"({"NICK":"Noa"})");
  TEST_RECORD partial = m_Prefs.Load<TEST_RECORD>();
  EXPECT_EQ(partial.NICK, "Noa");
  EXPECT_EQ(partial.VIBRATE, 1);
}

// --- date-times and game times

TEST(FrameDateTimes, LocalReadingsFollowTheZoneAndDaylightSaving) {
  auto& util = UtilManager::Instance();
  {
    // The inner blocks end each zone before the next begins, so every object restores the TZ that
    // was there before the test.
    ScopedTimeZone tz(kParis);
    // Clocks go from 02:00 CET to 03:00 CEST at 01:00 UTC on the last Sunday of March.
    EXPECT_EQ(Fields(util.ParseToLocalTime(Utc(2024, 3, 31, 0, 59, 59))),
              "2024-03-31 01:59:59.000");
    // One second after the instant above, yet the reading moves on by an hour and a second:
    // 00:59:59 UTC plus one hour is 01:59:59, while 01:00:00 UTC plus two hours is 03:00:00.
    EXPECT_EQ(Fields(util.ParseToLocalTime(Utc(2024, 3, 31, 1, 0, 0))), "2024-03-31 03:00:00.000");
    // Zero is an ordinary instant for this conversion, unlike in the game-time functions below,
    // where it means no time.
    EXPECT_EQ(util.ParseToLocalTime(0).kind, DateTime::kKIND::Local);
    // Noon in July is summer time, two hours ahead, which gives 10:00 UTC. Noon in January below
    // is one hour ahead and gives 11:00.
    EXPECT_EQ(ExtensionManager::ParseToEpoch({2024, 7, 1, 12, 0, 0, 0, DateTime::kKIND::Local}),
              Utc(2024, 7, 1, 10, 0));
    // The kind is left out here, and the reading must still count as local.
    EXPECT_EQ(ExtensionManager::ParseToEpoch({2024, 1, 1, 12, 0, 0, 0}), Utc(2024, 1, 1, 11, 0));
  }
  {
    ScopedTimeZone tz(kNewYork);
    // 01:30 happens twice on 3 November: first in EDT, then in EST.
    EXPECT_EQ(Fields(util.ParseToLocalTime(Utc(2024, 11, 3, 5, 30))), "2024-11-03 01:30:00.000");
    // Here 06:30 UTC less five hours is 01:30, and the instant above, 05:30 UTC less four hours,
    // is 01:30 as well. A local reading alone cannot tell these two apart.
    EXPECT_EQ(Fields(util.ParseToLocalTime(Utc(2024, 11, 3, 6, 30))), "2024-11-03 01:30:00.000");
    // The milliseconds must survive the conversion, although C time functions work in whole
    // seconds.
    EXPECT_EQ(Fields(util.ParseToLocalTime(Utc(2024, 7, 4, 16, 0) + 250)),
              "2024-07-04 12:00:00.250");
  }
  {
    ScopedTimeZone tz(kSeoul);
    // 15:30 plus nine hours passes midnight, so the day, month and year all change.
    EXPECT_EQ(Fields(ExtensionManager::ParseToLocalTime(Utc(2024, 12, 31, 15, 30))),
              "2025-01-01 00:30:00.000");
  }
}

TEST(FrameDateTimes, ConversionsRoundTripInEveryZone) {
  // The first two lie on either side of the Paris spring change and the next two in New York's
  // repeated hour. The fifth is -1 ms: dividing it towards zero would give second 0 and a negative
  // millisecond part, so the code must round down.
  const int64_t instants[] = {Utc(2024, 3, 31, 0, 30),
                              Utc(2024, 3, 31, 1, 30),
                              Utc(2024, 11, 3, 5, 30),
                              Utc(2024, 11, 3, 6, 30),
                              Utc(1969, 12, 31, 23, 59, 59) + 999,
                              1'700'000'000'123};
  for (const char* zone : {kParis, kNewYork, kSeoul, "UTC0"}) {
    ScopedTimeZone tz(zone);
    for (int64_t ms : instants) {
      DateTime universal = ExtensionManager::ParseToUniversalTime(ms);
      EXPECT_EQ(universal.kind, DateTime::kKIND::Utc);
      EXPECT_EQ(ExtensionManager::ParseToEpochUniversal(universal), ms) << zone;
      // ParseToEpoch goes by the reading's kind, so a Utc reading must not be shifted by the zone
      // in force.
      EXPECT_EQ(ExtensionManager::ParseToEpoch(universal), ms) << zone;  // a UTC reading
      // A local reading maps back to its instant; one in the hour that repeats maps to one of
      // the two instants that read so.
      DateTime local = ExtensionManager::ParseToLocalTime(ms);
      int64_t back = ExtensionManager::ParseToEpoch(local);
      // `zone == kNewYork` compares pointers, not text. That works because the loop's list holds a
      // copy of the very same pointer; writing the rule string out again in the list could break
      // it.
      if (zone == kNewYork && Fields(local) == "2024-11-03 01:30:00.000") {
        EXPECT_TRUE(back == Utc(2024, 11, 3, 5, 30) || back == Utc(2024, 11, 3, 6, 30));
      } else {
        EXPECT_EQ(back, ms) << zone << " " << Fields(local);
      }
      // The clock face with no zone shift reads the same everywhere.
      EXPECT_EQ(UtilManager::Instance().ParseToTime(ms).ReadingMilliseconds(), ms);
      // ParseToTime applies no offset, so it must show the same clock face as the UTC conversion
      // in all four zones.
      EXPECT_EQ(Fields(UtilManager::Instance().ParseToTime(ms)), Fields(universal));
    }
  }
  EXPECT_EQ(Utc(2024, 3, 31, 1, 0), 1'711'846'800'000);
  // The instant just before the epoch must borrow from the date and give 999 ms, not a negative
  // field.
  EXPECT_EQ(Fields(DateTime::FromReading(-1)), "1969-12-31 23:59:59.999");
}

TEST(FrameGameTimes, DifferencesAndBounds) {
  auto& util = UtilManager::Instance();
  const int64_t t = Wall(2024, 5, 1, 12, 0);
  // Zero stands for a time that is not set, and the difference is then 0 and not the decades since
  // the epoch.
  EXPECT_EQ(util.GetDifferentSec(0, t), 0);
  EXPECT_EQ(util.GetDifferentSec(t, 0), 0);
  // The result is the first time less the second, in seconds, with the fraction kept.
  EXPECT_DOUBLE_EQ(util.GetDifferentSec(t + 1500, t), 1.5);
  EXPECT_DOUBLE_EQ(util.GetDifferentSec(t, t + 1500), -1.5);
  EXPECT_DOUBLE_EQ(util.GetRemainTime(t, t + 90'000), 90);
  // GetRemainTime subtracts the other way round, end less now. It is not held at zero: a second
  // after the end it gives -1.
  EXPECT_DOUBLE_EQ(util.GetRemainTime(t + 1000, t), -1);

  // The arguments are start, time to check and end, and a start or end of 0 leaves that side open.
  EXPECT_TRUE(util.IsValidTime(0, t, 0));
  EXPECT_FALSE(util.IsValidTime(t + 1000, t, 0));
  // Both ends belong to the range, so a range of a single millisecond still contains its own time.
  EXPECT_TRUE(util.IsValidTime(t, t, t));
  EXPECT_FALSE(util.IsValidTime(0, t, t - 1));
  EXPECT_TRUE(util.IsValidTime(t - 1, t, t + 1));

  struct Case {
    int64_t start, check;
    double tick;
    int64_t end;
    bool valid;
  };
  // The tick is in seconds and is added to the checked time before both comparisons. In the first
  // row t + 1000 ms just reaches the start and is valid; in the second t + 500 ms falls short. In
  // the fourth t + 2000 ms is beyond the end at t + 1000 ms.
  const Case cases[] = {
      {t + 1000, t, 1.0, 0, true},   // the tick carries the check up to the start
      {t + 1000, t, 0.5, 0, false},  // not far enough
      {0, t, 0, t + 1000, true},
      {0, t, 2.0, t + 1000, false},  // the tick carries it past the end
      {0, t, 5.0, 0, true},          // no bounds at all
      {0, t, -5.0, 0, true},
      {t, t, 0, t, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(util.IsValidTime(c.start, c.check, c.tick, c.end), c.valid)
        << (c.start - t) << " " << c.tick << " " << (c.end - t);
  }
}

TEST(FrameGameTimes, DaysChangeAtLocalMidnightOfTheWallClock) {
  auto& util = UtilManager::Instance();
  for (const char* zone : {kParis, kNewYork, kSeoul}) {
    ScopedTimeZone tz(zone);
    const int64_t lateEvening = Wall(2024, 3, 10, 23, 59);
    const int64_t justAfterMidnight = Wall(2024, 3, 11, 0, 1);
    // Only two minutes apart, but the date changes, so the answer is 1. Whole 24-hour spans would
    // give 0.
    EXPECT_EQ(util.GetDifferentDays(justAfterMidnight, lateEvening), 1) << zone;
    EXPECT_EQ(util.GetDifferentDays(lateEvening, justAfterMidnight), -1) << zone;
    // Almost 23 hours apart on one date gives 0.
    EXPECT_EQ(util.GetDifferentDays(Wall(2024, 3, 11, 23, 0), justAfterMidnight), 0) << zone;
    // 25 December is day 360 of the leap year 2024 and 1 January is day 1, hence 359. The time
    // that really passed is only 358.5 days, so cutting elapsed time down to whole days would give
    // 358.
    EXPECT_EQ(util.GetDifferentDays(Wall(2024, 12, 25, 8, 0), Wall(2024, 1, 1, 20, 0)), 359);
    // A time of 0 is not set, and the answer is then 0, the same as for two times on one day.
    // Callers who need to tell these apart must test for 0 themselves.
    EXPECT_EQ(util.GetDifferentDays(0, justAfterMidnight), 0);
    EXPECT_EQ(util.GetDifferentDays(justAfterMidnight, 0), 0);
  }
}

TEST(FrameGameTimes, SameDayTestComparesOnlyTheLocalDayNumber) {
  auto& util = UtilManager::Instance();
  for (const char* zone : {kParis, kSeoul}) {
    ScopedTimeZone tz(zone);
    // Converts with the zone in force, so these are real instants, unlike the results of Wall. It
    // must be called while `tz` is alive.
    auto local = [](int month, int day, int hour) {
      return DateTime{2024, month, day, hour, 0, 0, 0, DateTime::kKIND::Local}.EpochFromLocal();
    };
    // 5 January and 5 February count as the same day, since both have day number 5. The function
    // can only tell apart times that are known to lie less than a month from each other.
    EXPECT_FALSE(util.IsDifferentDay(local(1, 5, 12), local(2, 5, 12))) << zone;
    EXPECT_FALSE(util.IsDifferentDay(local(1, 5, 0), local(1, 5, 23))) << zone;
    EXPECT_TRUE(util.IsDifferentDay(local(1, 5, 23), local(1, 6, 1))) << zone;
  }
  // The same two instants fall on one day in Paris and on two in Seoul.
  int64_t a = Utc(2024, 6, 1, 10, 0), b = Utc(2024, 6, 1, 16, 0);
  {
    ScopedTimeZone tz(kParis);
    // In Paris the two instants read 12:00 and 18:00 on 1 June.
    EXPECT_FALSE(util.IsDifferentDay(a, b));
  }
  {
    ScopedTimeZone tz(kSeoul);
    // In Seoul they read 19:00 on 1 June and 01:00 on 2 June.
    EXPECT_TRUE(util.IsDifferentDay(a, b));
  }
}

TEST(FrameGameTimes, MinutesToTheLocalTimeOfNow) {
  auto& util = UtilManager::Instance();
  ScopedTimeZone tz(kSeoul);
  int64_t now = Utc(2024, 6, 1, 3, 0);  // 12:00 in Seoul
  DateTime earlier{2024, 6, 1, 10, 30, 0, 0, DateTime::kKIND::Local};
  // The instant is first turned into local time, 12:00, and the given reading is taken from it:
  // 12:00 less 10:30 is 90 minutes.
  EXPECT_DOUBLE_EQ(util.GetDifferentMin(now, earlier), 90);
  DateTime later{2024, 6, 1, 12, 0, 30, 0, DateTime::kKIND::Local};
  // A reading later than now gives a negative result, and half a minute is not rounded away.
  EXPECT_DOUBLE_EQ(util.GetDifferentMin(now, later), -0.5);
}

// --- positions and sizes

TEST(UtilGeometry, FitsPicturesIntoBoxes) {
  struct Case {
    float maxW, maxH, w, h, expectW, expectH;
  };
  // Both sides shrink by one factor, the smaller of maxW / w and maxH / h, and a picture that fits
  // is not enlarged. For 300x100 the factor is 200 / 300, giving 200x66.67. For 800x400 the
  // factors are 0.25 and 0.5, and 0.25 gives 200x100. A side of 0 must not be used as a divisor.
  const Case cases[] = {
      {200, 200, 300, 100, 200, 66.6667f},  // too wide
      {200, 200, 100, 400, 50, 200},        // too tall
      {200, 200, 100, 50, 100, 50},         // fits: unchanged
      {200, 200, 200, 200, 200, 200},       // exactly fits
      {200, 200, 800, 400, 200, 100},       // too large both ways
      {200, 200, 0, 500, 0, 200},           // no width: scaled by height alone
      {200, 200, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    platform::Vec2 size = UtilManager::Instance().FixedToMaxSize(c.maxW, c.maxH, c.w, c.h);
    EXPECT_NEAR(size.x, c.expectW, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(size.y, c.expectH, 0.01) << c.w << "x" << c.h;
  }
}

TEST(UtilGeometry, UIPositionsMapToDevicePixels) {
  auto& util = UtilManager::Instance();
  const platform::Vec2 reference{720, 1280};
  struct Case {
    platform::Vec2 device, ratio, ui, expect;
  };
  // UI points are measured from the centre, and each axis is device / 2 + ui * device / (reference
  // * ratio). For the wider device the UI width is 720 * 4/3 = 960, so x = 480 gives 768 + 480 *
  // 1536 / 960 = 1536, the right edge. The y axis is not flipped: a positive y gives a larger
  // pixel value.
  const Case cases[] = {
      {{1080, 1920}, {1, 1}, {0, 0}, {540, 960}},
      {{1080, 1920}, {1, 1}, {360, 640}, {1080, 1920}},
      {{1080, 1920}, {1, 1}, {-360, -640}, {0, 0}},
      // A wider device: the UI space reaches x = +-480.
      {{1536, 2048}, {4.f / 3.f, 1}, {480, 0}, {1536, 1024}},
      // A taller one: y reaches +-800.
      {{1080, 2400}, {1, 1.25f}, {0, 800}, {540, 2400}},
      // Degenerate ratios leave the point at the centre instead of dividing by zero.
      {{1080, 1920}, {0, 0}, {100, 100}, {540, 960}},
  };
  for (const auto& c : cases) {
    platform::Vec2 pos = util.UIPosToInputPos(c.ui, reference, c.device, c.ratio);
    EXPECT_NEAR(pos.x, c.expect.x, 0.01);
    EXPECT_NEAR(pos.y, c.expect.y, 0.01);
  }
}

// --- texts

TEST(UtilTexts, CashFormatGroupsIntegersOnly) {
  // Commas go in only when the entire text is an integer that fits 64 bits; otherwise the text
  // comes back unchanged. The leading space in " 12" matters, because many number parsers would
  // skip it. The minus sign is not counted as a digit, so "-1234" becomes "-1,234".
  const std::pair<const char*, const char*> cases[] = {
      {"1234567", "1,234,567"},
      {"0", "0"},
      {"999", "999"},
      {"1000", "1,000"},
      {"-1234", "-1,234"},
      {"100000", "100,000"},
      {"12a", "12a"},
      {"1.5", "1.5"},
      {"", ""},
      {" 12", " 12"},
      {"abc", "abc"},
      {"99999999999999999999999", "99999999999999999999999"},  // beyond 64 bits: left alone
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ExtensionManager::ParseToCashFormat(in), out);
}

TEST(UtilTexts, SlashesAppendingAndLetterDigitTest) {
  EXPECT_EQ(ExtensionManager::LastOfSlashString("Textures/Illustration/cha_1.png"), "cha_1.png");
  EXPECT_EQ(ExtensionManager::LastOfSlashString("plain"), "plain");
  // A path that ends in a slash has no last part, so the result is empty and not the folder's
  // name.
  EXPECT_EQ(ExtensionManager::LastOfSlashString("ends/"), "");
  EXPECT_EQ(ExtensionManager::AppendLastSlash("https://cdn.example/AOS"),
            "https://cdn.example/AOS/");
  EXPECT_EQ(ExtensionManager::AppendLastSlash("AOS/"), "AOS/");
  // An empty address stays empty. Turning it into "/" would make a missing base look like the root
  // of a path.
  EXPECT_EQ(ExtensionManager::AppendLastSlash(""), "");
  EXPECT_EQ(ExtensionManager::Append("AOS/", std::string("12"), "/", std::string_view("x")),
            "AOS/12/x");

  // True needs at least one ASCII letter and at least one ASCII digit; other characters are
  // allowed beside them, as in "Z9!". "é1" fails because é is not an ASCII letter, even though the
  // digit is there.
  const std::pair<const char*, bool> cases[] = {
      {"abc1", true}, {"1a", true},   {"abc", false}, {"123", false},
      {"", false},    {"한1", false}, {"é1", false},  {"Z9!", true},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ExtensionManager::IsEnglishAndNumber(text), expected) << text;
  }
  std::string builder = "abc";
  ExtensionManager::Clear(builder);
  EXPECT_TRUE(builder.empty());
}

TEST(UtilTexts, EscapesLikeFormsWithSpacesAsPercent20) {
  auto& util = UtilManager::Instance();
  // Letters, digits and - _ . * stay as they are, as in HTML form encoding, which is why ~ becomes
  // %7E. A space is %20 and not +, because a mailto link would show the plus sign. Other
  // characters are escaped byte by byte in UTF-8, so é gives two escapes.
  const std::pair<const char*, const char*> cases[] = {
      {"a b+c", "a%20b%2Bc"},    {"Hello-World_1.0*", "Hello-World_1.0*"},
      {"é", "%C3%A9"},           {"a&b=c?d/e#f", "a%26b%3Dc%3Fd%2Fe%23f"},
      {"<br>\n", "%3Cbr%3E%0A"}, {"~%", "%7E%25"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(util.EscapeURL(in), out);
}

TEST(UtilTexts, NewGuidsAreRandomBase64WithoutSlashes) {
  auto& util = UtilManager::Instance();
  std::string previous;
  for (int i = 0; i < 200; ++i) {
    std::string guid = util.GetNewGuid();
    EXPECT_EQ(guid.find('/'), std::string::npos);
    // With fewer than two characters, size() - 2 would wrap around and substr would throw, so the
    // test stops here first.
    ASSERT_GE(guid.size(), 2u);
    // Sixteen bytes are five groups of three and one over, so the Base64 text has 22 characters
    // and "==". Slashes are taken out and not replaced, so the length varies and the text cannot
    // be relied on to decode back.
    EXPECT_EQ(guid.substr(guid.size() - 2), "==");
    // 24 characters less the slashes that were removed, each an alphabet character.
    EXPECT_LE(guid.size(), 24u);
    EXPECT_EQ(
        guid.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+="),
        std::string::npos);
    // Compares only with the value just before, which catches a generator that is stuck but does
    // not prove that all 200 differ.
    EXPECT_NE(guid, previous);
    previous = guid;
  }
}

TEST(UtilChance, RateIsOutOfNinetyNine) {
  auto& util = UtilManager::Instance();
  int zero = 0, always = 0, half = 0;
  for (int i = 0; i < 2000; ++i) {
    // The bool result adds 0 or 1, so the sums count the hits.
    zero += util.CheckRate(0);
    always += util.CheckRate(99);
    half += util.CheckRate(50);
  }
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(always, 2000);
  // A rate of 50 out of 99 gives about 1,010 hits in 2,000 tries, with a spread of about 22. The
  // limits are more than eight spreads away, so chance alone will practically never fail the test.
  EXPECT_GT(half, 800);
  EXPECT_LT(half, 1200);
  // Rates outside 0 to 99 are accepted and act like the nearest end: certain above it, impossible
  // below it.
  EXPECT_TRUE(util.CheckRate(150));
  EXPECT_FALSE(util.CheckRate(-3));
}

// --- enumerations

enum class kSOURCE { Refresh = 0, CheckMail = 15, Other = 3 };
// Refresh has a different number here than in Screen::kNOTIFY, 0 against 2, so a translation by
// number would be noticed. Other has no counterpart there.
TX_ENUM_NAMES(kSOURCE, Refresh, CheckMail, Other)

struct Screen {
  enum class kNOTIFY { Refresh = 2, CheckMail = 15 };
  TX_ENUM_NAMES_IN_CLASS(kNOTIFY, Refresh, CheckMail)
};

// Has no name table on purpose, to show what Parse does when one side cannot offer names.
enum class kUNNAMED { A = 0, B = 1 };

TEST(EnumNames, NamesAndParsing) {
  using N = Screen::kNOTIFY;
  EXPECT_EQ(Tirvex::EnumToName(Tirvex::kLOCAL_DATA::FailurDistractor), "FailurDistractor");
  // A value with no member is written as its number, so the text is never empty.
  EXPECT_EQ(Tirvex::EnumToString(static_cast<N>(9)), "9");
  EXPECT_EQ(Tirvex::EnumFromName<N>("CheckMail"), N::CheckMail);
  EXPECT_FALSE(Tirvex::EnumFromName<N>("checkmail").has_value());

  // Another enumeration's member translates by name, not by number.
  EXPECT_EQ(ExtensionManager::Parse<N>(kSOURCE::Refresh), N::Refresh);
  EXPECT_EQ(ExtensionManager::Parse<N>(kSOURCE::CheckMail), N::CheckMail);
  EXPECT_EQ(ExtensionManager::Parse<N>(15), N::CheckMail);
  EXPECT_EQ(ExtensionManager::Parse<N>(std::string("Refresh")), N::Refresh);
  // Text made of digits is read as a number when it is not a member's name.
  EXPECT_EQ(ExtensionManager::Parse<N>("15"), N::CheckMail);
  // One of the two enumerations has no names, so the number is carried over. The result, 3, is not
  // a declared member of kUNNAMED: this path does not check membership.
  EXPECT_EQ(ExtensionManager::Parse<kUNNAMED>(kSOURCE::Other), static_cast<kUNNAMED>(3));
  EXPECT_EQ(ExtensionManager::Parse<kSOURCE>(kUNNAMED::B), static_cast<kSOURCE>(1));

  // Empties the list so that the count at the end covers only the calls below.
  platform::TakeReportedProblems();
  EXPECT_FALSE(ExtensionManager::TryParse<N>(kSOURCE::Other).has_value());  // no such name
  EXPECT_FALSE(ExtensionManager::TryParse<N>("Nope").has_value());
  EXPECT_FALSE(ExtensionManager::TryParse<N>("").has_value());
  EXPECT_FALSE(ExtensionManager::TryParse<N>("12x").has_value());
  // This number does not fit in 32 bits. Cutting it down would give 0 in silence, so it must be
  // refused.
  EXPECT_FALSE(ExtensionManager::TryParse<N>(int64_t{1} << 40).has_value());
  // Parse falls back to the value-initialised enumeration, which is 0. That is not a member of N,
  // where Refresh is 2.
  EXPECT_EQ(ExtensionManager::Parse<N>("Nope"), N{});
  // Only the failed Parse is reported. The five failed TryParse calls stay silent and leave the
  // matter to the caller.
  EXPECT_EQ(platform::TakeReportedProblems().size(), 1u);
}

// --- device services

class DeviceUtilities : public ::testing::Test {
 protected:
  // The device is installed as a plain pointer to a member of the fixture, so TearDown has to
  // remove it before the fixture is destroyed.
  void SetUp() override { platform::Device::SetInstance(&m_Device); }
  void TearDown() override {
    platform::Device::SetInstance(nullptr);
    // The vibration switch lives in the UtilManager singleton and would otherwise stay off for
    // later tests.
    UtilManager::Instance().SetActiveVibrate(true);
  }
  platform::RecordingDevice m_Device;
};

TEST_F(DeviceUtilities, SupportMailCarriesTheParticularsEscaped) {
  m_Device.deviceModel = "Pixel 7";
  m_Device.applicationVersion = "1.3.2";
  m_Device.platformName = "Linux";
  // An assertion, because the checks below read the first opened address. The order is address,
  // subject, opening text, closing text, ID, login and bundle version; the model, version and
  // platform come from the device.
  ASSERT_TRUE(UtilManager::Instance().SendToMail("help@example.com", "Need help", "Hello,",
                                                 "Thanks & bye", "UUID-1", "Guest", "132"));
  ASSERT_EQ(m_Device.openedAddresses.size(), 1u);
  const std::string body =
      "Hello,<br>\n"
      "--------------------------------------<br>\n"
      "ID : UUID-1<br>\n"
      "DEVICE MODEL : Pixel 7<br>\n"
      "VERSION : 1.3.2<br>\n"
      "BUNDLE VERSION : 132<br>\n"
      "PLATFORM : Linux<br>\n"
      "LOGIN : Guest<br>\n"
      "--------------------------------------<br>\n"
      "Thanks & bye";
  // Only the subject and body are escaped; the ? and & that divide the link stay plain. The & in
  // "Thanks & bye" must become %26, or the mail program would end the body there.
  EXPECT_EQ(m_Device.openedAddresses[0], "mailto:help@example.com?subject=Need%20help&body=" +
                                             UtilManager::Instance().EscapeURL(body));
  // The check above uses EscapeURL on both sides and would miss a mistake in it, so part of the
  // link is also compared with text written out by hand.
  EXPECT_NE(m_Device.openedAddresses[0].find(
                "Hello%2C%3Cbr%3E%0A--------------------------------------%3Cbr%3E%0AID%20%3A%20"
                "UUID-1%3Cbr%3E%0A"),
            std::string::npos);
  EXPECT_NE(m_Device.openedAddresses[0].find("Thanks%20%26%20bye"), std::string::npos);
}

TEST_F(DeviceUtilities, OnlyMailAndWebAddressesOpen) {
  // The scheme must match in full at the first character, so "httpx:" and a leading space or dash
  // are refused; an opener could take a leading dash for an option. Control characters anywhere
  // are refused, and so is a scheme with nothing after it.
  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:x\n@example.com",
      "http://a\tb",
      "https://a\x7f",
      "",
      "mailto:",
      "https:",
      "ftp://example.com",
      " http://example.com",
      "-http://example.com",
      "data:text/html,<b>x</b>",
      "httpx://example.com",
      "/usr/bin/xterm",
  };
  for (const char* address : refused) {
    EXPECT_FALSE(platform::Device::IsOpenableAddress(address)) << address;
  }
  // Schemes are compared without regard to letter case.
  const char* accepted[] = {
      "mailto:help@example.com?subject=a&body=b",
      "http://example.com",
      "HTTPS://Example.com/a?b=c",
      "MailTo:x@example.com",
      "https://example.com/other/privacy_eng.php",
  };
  for (const char* address : accepted) {
    EXPECT_TRUE(platform::Device::IsOpenableAddress(address)) << address;
  }
  // The recording device applies the same test, and an address that is refused is not recorded.
  EXPECT_FALSE(m_Device.OpenAddress("file:///etc/passwd"));
  EXPECT_TRUE(m_Device.openedAddresses.empty());
}

TEST_F(DeviceUtilities, UtilitiesReachTheDevice) {
  auto& util = UtilManager::Instance();
  // A length of zero or less never reaches the device.
  util.Vibrator(0);
  util.Vibrator(-5);
  EXPECT_EQ(m_Device.vibrations, 0);
  util.Vibrator(300);
  EXPECT_EQ(m_Device.vibrations, 1);
  util.SetActiveVibrate(false);
  util.Vibrator(300);
  EXPECT_EQ(m_Device.vibrations, 1);

  util.SetClipboard("coupon-123");
  EXPECT_EQ(util.GetClipboard(), "coupon-123");
  m_Device.sdkLevel = 33;
  EXPECT_EQ(util.GetAndoridAPILevel(), 33);
  // Goes through the device's Quit, which here only counts, so the test process keeps running.
  util.KillApp();
  EXPECT_EQ(m_Device.quits, 1);
}

TEST_F(DeviceUtilities, ScreenshotsAreNamedByTheMillisecondOfTheUtcDay) {
  DataFolder data;
  auto& util = UtilManager::Instance();
  m_Device.utcNow = Utc(2024, 6, 1, 12, 34, 56) + 789;
  std::string path = util.ScreenShot();
  // 12:34:56 is 45,296 seconds into the day, and with 789 ms the name is 45296789. The date is not
  // part of it, so the same millisecond on another day gives the same name.
  EXPECT_EQ(path, (data.Dir() / "45296789.png").string());
  ASSERT_EQ(m_Device.screenshots.size(), 1u);
  EXPECT_EQ(m_Device.screenshots[0], path);

  m_Device.screenshotSucceeds = false;
  platform::TakeReportedProblems();
  // A failed capture gives an empty path and reports a problem, so callers must test for the empty
  // text before using it.
  EXPECT_EQ(util.ScreenShot(), "");
  EXPECT_FALSE(platform::TakeReportedProblems().empty());
}

// The desktop device itself, with the opener pointed at harmless programs.
class DesktopServices : public ::testing::Test {
 protected:
  // Settings are shared by the process, so the opener in force is kept and put back afterwards.
  void SetUp() override { m_Opener = platform::Settings::Instance().GetString("device.opener"); }
  void TearDown() override {
    platform::Settings::Instance().Set("device.opener", m_Opener);
    // The handlers set by a test hold references to its local variables. They are removed here,
    // before anything can call them after those variables are gone.
    platform::Device::SetQuitHandler(nullptr);
    platform::Device::SetScreenshotHandler(nullptr);
  }
  std::string m_Opener;
  platform::DesktopDevice m_Device;
};

TEST_F(DesktopServices, OpensAcceptedAddressesAsOneArgumentWithoutAShell) {
  DataFolder data;
  fs::path script = data.Dir() / "opener.sh";
  fs::path record = data.Dir() / "record.txt";
  fs::path marker = data.Dir() / "injected";
  {
    std::ofstream out(script);
    // The script writes the number of arguments and the first one to a temporary file and then
    // renames it. A rename within a folder happens in one step, so the waiting loop below never
    // finds a half-written record.
    out << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << record.string() << ".tmp\"\nmv \""
        << record.string() << ".tmp\" \"" << record.string() << "\"\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  platform::Settings::Instance().Set("device.opener", script.string());

  // A shell would run the $(touch ...) part and create the marker file, and would split the
  // address at & and ;. Passed directly as one argument, the text reaches the script unchanged.
  const std::string address = "https://example.com/?a=1&b=$(touch " + marker.string() + ");x=`id`";
  ASSERT_TRUE(m_Device.OpenAddress(address));
  // The script runs in another process, so the test waits for its record, at most 500 times 10 ms.
  // If it never appears, the reads below leave both texts empty and the checks fail.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(record);
  std::string argc, argument;
  std::getline(in, argc);
  std::getline(in, argument);
  EXPECT_EQ(argc, "1");
  EXPECT_EQ(argument, address);
  EXPECT_FALSE(fs::exists(marker));

  platform::Settings::Instance().Set("device.opener", "/bin/true");
  EXPECT_TRUE(m_Device.OpenAddress("mailto:help@example.com?subject=x"));
  EXPECT_TRUE(m_Device.OpenAddress("HTTP://example.com"));
  // The opener now set would accept anything, so these refusals must come from the address test
  // and not from a failed start.
  EXPECT_FALSE(m_Device.OpenAddress("file:///etc/passwd"));
  EXPECT_FALSE(m_Device.OpenAddress("javascript:alert(1)"));
  EXPECT_FALSE(m_Device.OpenAddress("mailto:x\nBcc: y@example.com"));

  platform::Settings::Instance().Set("device.opener", "/nonexistent/opener");
  // The address is acceptable but the program does not exist, so a failed start must be passed
  // back as false.
  EXPECT_FALSE(m_Device.OpenAddress("https://example.com"));
}

TEST_F(DesktopServices, VibrationClipboardQuitAndScreenshotHooks) {
  DataFolder data;
  m_Device.Vibrate();
  m_Device.Vibrate();
  EXPECT_EQ(m_Device.VibrationCount(), 2);

  // Without SDL's video subsystem the clipboard stays in the process.
  m_Device.SetClipboard("ABC-123");
  EXPECT_EQ(m_Device.GetClipboard(), "ABC-123");

  int quits = 0;
  // Must return without ending the process, or the test run would stop here.
  m_Device.Quit();  // nothing connected: only reported
  platform::Device::SetQuitHandler([&] { ++quits; });
  m_Device.Quit();
  EXPECT_EQ(quits, 1);

  // With no handler connected there is nothing to take the picture, so the call reports failure.
  EXPECT_FALSE(m_Device.SaveScreenshot((data.Dir() / "a.png").string()));
  std::string saved;
  // The handler receives the path unchanged, and its return value becomes the result of
  // SaveScreenshot.
  platform::Device::SetScreenshotHandler([&](const std::string& path) {
    saved = path;
    return true;
  });
  EXPECT_TRUE(m_Device.SaveScreenshot((data.Dir() / "a.png").string()));
  EXPECT_EQ(saved, (data.Dir() / "a.png").string());

  EXPECT_EQ(m_Device.SdkLevel(), 0);
  EXPECT_EQ(m_Device.PlatformName(), "Linux");
  EXPECT_FALSE(m_Device.DeviceModel().empty());
  EXPECT_FALSE(m_Device.ApplicationVersion().empty());
}

TEST_F(DesktopServices, AdvertisingIdIsMadeOnceAndKept) {
  std::string id;
  {
    DataFolder data;
    id = m_Device.AdvertisingId();
    EXPECT_EQ(id.size(), 36u);
    // A UUID is 32 hexadecimal digits and 4 hyphens. Index 14 follows 8 digits, a hyphen, 4 digits
    // and a hyphen, and holds the version, which is 4 for random ones.
    EXPECT_EQ(id[14], '4');
    EXPECT_EQ(m_Device.AdvertisingId(), id);
    // Another run (a new device object and a reloaded store) reads the same one.
    platform::Preferences::ResetInstanceForTest();
    platform::DesktopDevice again;
    // Neither the first device object nor the store's memory can supply the value now, so it must
    // come from the saved preferences.
    EXPECT_EQ(again.AdvertisingId(), id);
  }
  DataFolder otherData;
  platform::DesktopDevice elsewhere;
  // The ID belongs to the data folder and not to the machine: a new folder gets a new one.
  EXPECT_NE(elsewhere.AdvertisingId(), id);
}

// --- debug log

TEST(FrameDebugLog, AssertsThrowAndHooksCarryTheMessages) {
  EXPECT_NO_THROW(Tirvex::TxDebug::Assert(true));
  EXPECT_THROW(Tirvex::TxDebug::Assert(false), std::logic_error);
  // SDebug takes the message first and the condition second, while TxDebug takes the condition
  // alone.
  EXPECT_NO_THROW(Ombrelune::SDebug::Assert("fine", true));
  try {
    Ombrelune::SDebug::Assert("table missing", false);
    // Without this line an Assert that failed to throw would let the test pass.
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "table missing");
  }

  std::vector<std::string> toasts, popups;
  Tirvex::TxDebug::SetToastHook([&](const std::string& t) { toasts.push_back(t); });
  Tirvex::TxDebug::SetPopupHook([&](const std::string& t) { popups.push_back(t); });
  Tirvex::TxDebug::Toast("bundle missing");
  Tirvex::TxDebug::ShowPopup("restart needed");
  // The hooks refer to the local vectors, so they must be removed before the test returns.
  Tirvex::TxDebug::SetToastHook(nullptr);
  Tirvex::TxDebug::SetPopupHook(nullptr);
  // With no hook connected the call must do nothing, so `toasts` still holds one entry. Only
  // toasts carry the "[ Dev ]" prefix; popups show the text as given.
  Tirvex::TxDebug::Toast("not shown");
  EXPECT_EQ(toasts, std::vector<std::string>{"[ Dev ] bundle missing"});
  EXPECT_EQ(popups, std::vector<std::string>{"restart needed"});
}

TEST(FrameDebugLog, PrintsOnlyInDebugBuilds) {
  platform::TakeReportedProblems();
  Tirvex::TxDebug::LogWarning("careful");
  Ombrelune::SDebug::LogError("broken");
  auto problems = platform::TakeReportedProblems();
  // The expected result depends on how the build was made, so both outcomes are written out and
  // the test is valid in either.
  if (Tirvex::TxDebug::isDebugBuild) {
    EXPECT_EQ(problems, (std::vector<std::string>{"careful", "broken"}));
  } else {
    EXPECT_TRUE(problems.empty());
  }
  EXPECT_EQ(Tirvex::TxDebug::isDebugBuild, Ombrelune::SDebug::isDebugBuild);

  // Capturing has to end with GetCapturedStderr before it can start again.
  testing::internal::CaptureStderr();
  Tirvex::TxDebug::Log("hello");
  Tirvex::TxDebug::Log("plain", false);
  Ombrelune::SDebug::LogFormat("{0} of {1}", 3, "five");
  std::string printed = testing::internal::GetCapturedStderr();
  if (Tirvex::TxDebug::isDebugBuild) {
    EXPECT_NE(printed.find("[ TxDebug ] hello"), std::string::npos);
    EXPECT_NE(printed.find("plain"), std::string::npos);
    // The false argument drops the tag but not the message, so the text must be there without the
    // prefix.
    EXPECT_EQ(printed.find("[ TxDebug ] plain"), std::string::npos);
    EXPECT_NE(printed.find("3 of five"), std::string::npos);
  } else {
    EXPECT_EQ(printed, "");
  }
}

TEST(FrameDebugLog, FormatFillsNumberedPlaces) {
  using Ombrelune::SDebug;
  EXPECT_EQ(SDebug::Format("Scripts/{0}/{1}", {"English", "EP_01"}), "Scripts/English/EP_01");
  EXPECT_EQ(SDebug::Format("{1}{0}{1}", {"a", "b"}), "bab");
  // Anything that is not a number with a matching value is copied as it stands: an index past the
  // end, a name, an empty pair and a lone brace. A faulty format string therefore gives odd text,
  // not an exception.
  EXPECT_EQ(SDebug::Format("{2} {x} {} {", {"a"}), "{2} {x} {} {");
  // Doubled braces give single literal ones, and the 0 between them is not treated as a place.
  EXPECT_EQ(SDebug::Format("{{0}} {0}", {"a"}), "{0} a");
  // The number is too large for an int. It must count as having no value, not wrap round to some
  // valid index.
  EXPECT_EQ(SDebug::Format("{99999999999}", {"a"}), "{99999999999}");
}

}  // namespace
