// Files, preferences, settings, the HTTP client and the audio backends of the platform layer.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "../support/LocalHttpServer.h"
#include "../support/ManualHost.h"
#include "../support/ScopedEnv.h"
#include "../support/TempDir.h"
#include "platform/Audio.h"
#include "platform/Host.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/headless/RecordingAudio.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using test_support::TempDir;
using test_support::WriteText;

// The placeholder for a file that can't be read keeps the optional from being dereferenced empty,
// and it shows up readably when an expected content doesn't match.
std::string ReadText(const fs::path& path) {
  auto text = platform::ReadTextFile(path);
  return text ? *text : std::string("<missing>");
}

// The mask drops the file type bits, so a regular file's 0100600 becomes 0600. A failed stat gives
// 0, which none of the modes expected here equals, so a missing file fails the comparison.
unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

// Callers search for a path or a key and not for whole messages, so wording can change freely.
// They usually call TakeReportedProblems() before the step under test and drop the result, so an
// earlier step's problem can't satisfy the search.
bool AnyProblemMentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const auto& p : problems) {
    if (p.find(text) != std::string::npos) return true;
  }
  return false;
}

// Lists folders as well as files, hidden names included, which is how leftover temporary files are
// noticed. Directory iteration has no fixed order, so the names are sorted before tests compare
// them with a list.
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

using test_support::ScopedEnv;

// ---- Preferences ----

void ExitAtRename() {
  // Unlike exit(), _exit() runs no destructors or exit handlers and flushes no streams, so the
  // process stops as abruptly as if it had been killed at this point.
  _exit(1);
}

// Named a death test so that it runs first, before any test has started a thread.
TEST(PreferencesDeathTest, WriteInterruptedBeforeRenameKeepsTheOldValue) {
  TempDir dir;
  fs::path file = dir / "preferences.json";
  {
    // The block closes this store before the file is read and before the child opens the same
    // path.
    platform::Preferences prefs(file);
    prefs.SetString("CONFIG_DATA", "old");
    prefs.SetInt("Tutorial", 1);
  }
  std::string before = ReadText(file);

  // The statement runs in a child process, so the hook is set only there and the parent's later
  // writes still reach their rename. Code 1 can only come from the hook; code 2 would mean that
  // SetString returned without passing it.
  EXPECT_EXIT(
      {
        platform::SetBeforeRenameHookForTest(ExitAtRename);
        platform::Preferences prefs(file);
        prefs.SetString("CONFIG_DATA", "new");
        _exit(2);  // not reached: the hook ends the process first
      },
      ::testing::ExitedWithCode(1), "");

  // The child died with its complete temporary file beside the store: the store is untouched.
  EXPECT_EQ(ReadText(file), before);
  // The store and the child's temporary file. A count of one would mean that the child stopped
  // before writing anything, and the test would then prove nothing about the rename.
  EXPECT_EQ(FilesIn(dir.Path()).size(), 2u);
  // Emptied here so that the check after reopening speaks only of the reopening: a leftover
  // temporary file is no reason to report a problem.
  platform::TakeReportedProblems();
  platform::Preferences reopened(file);
  EXPECT_EQ(reopened.GetString("CONFIG_DATA"), "old");
  EXPECT_EQ(reopened.GetInt("Tutorial"), 1);
  EXPECT_TRUE(platform::TakeReportedProblems().empty());
  // The leftover never stands in the way of the next write.
  reopened.SetString("CONFIG_DATA", "newer");
  // A second store reads the file while the first is still open, so the value must have reached
  // the disk during SetString and not in a destructor.
  EXPECT_EQ(platform::Preferences(file).GetString("CONFIG_DATA"), "newer");
}

// The first block writes and closes a store, and a second store on the same path must then find
// the same keys, values and types. Later checks open yet another temporary store, so they see what
// is on disk and not what an open store remembers.
TEST(Preferences, WrittenThroughAndReadBackWithTypesKeptApart) {
  TempDir dir;
  fs::path file = dir / "preferences.json";
  {
    platform::Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("Tutorial"));
    EXPECT_EQ(prefs.GetInt("Tutorial", 7), 7);
    prefs.SetInt("Tutorial", 1);
    prefs.SetInt("Negative", -42);
    prefs.SetString("NewUser", "1700000000000");
    // Quotes inside the text and a three-byte UTF-8 sequence: both must come through the JSON
    // escaping and back byte for byte.
    prefs.SetString("CONFIG_DATA", "{\"BGM\":0.5,\"Name\":\"\xed\x95\x9c\"}");
    prefs.SetString("Empty", "");
    prefs.SetInt("Gone", 3);
    prefs.DeleteKey("Gone");
  }
  // Preferences are readable and writable by their owner alone.
  EXPECT_EQ(ModeOf(file), 0600u);

  platform::Preferences prefs(file);
  EXPECT_EQ(prefs.GetInt("Tutorial"), 1);
  EXPECT_EQ(prefs.GetInt("Negative"), -42);
  EXPECT_EQ(prefs.GetString("NewUser"), "1700000000000");
  EXPECT_EQ(prefs.GetString("CONFIG_DATA"), "{\"BGM\":0.5,\"Name\":\"\xed\x95\x9c\"}");
  EXPECT_TRUE(prefs.HasKey("Empty"));
  // A stored empty text counts as present, so the fallback isn't used.
  EXPECT_EQ(prefs.GetString("Empty", "fallback"), "");
  EXPECT_FALSE(prefs.HasKey("Gone"));
  // An integer is not a text and a text is not an integer, even one that looks like a number.
  EXPECT_EQ(prefs.GetString("Tutorial", "fallback"), "fallback");
  EXPECT_EQ(prefs.GetInt("NewUser", -1), -1);
  // Replacing a value may change its type.
  prefs.SetString("Tutorial", "done");
  EXPECT_EQ(platform::Preferences(file).GetString("Tutorial"), "done");

  prefs.DeleteAll();
  EXPECT_FALSE(platform::Preferences(file).HasKey("CONFIG_DATA"));
}

TEST(Preferences, GarbledFileIsSetAsideReportedAndTheStoreStartsEmpty) {
  // A cut-off object, valid JSON that isn't an object (an array and a bare text), an empty file
  // and raw NUL bytes. The last one needs its explicit length: built from a plain literal, the
  // string would end at the first NUL and repeat the empty case.
  const std::vector<std::string> garbled = {"{\"Tutorial\": 1", "[1, 2]", "", "\"text\"",
                                            std::string("\0\0\0", 3)};
  for (const std::string& content : garbled) {
    SCOPED_TRACE(content);
    // Each case gets its own folder, so a .bad file from the case before can't pass for this
    // one's.
    TempDir dir;
    fs::path file = dir / "preferences.json";
    WriteText(file, content);
    platform::TakeReportedProblems();

    platform::Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("Tutorial"));
    EXPECT_TRUE(AnyProblemMentions(platform::TakeReportedProblems(), file.string()));
    // The set-aside copy holds the original bytes unchanged, so nothing is lost when the next
    // write creates a new store under the old name.
    EXPECT_EQ(ReadText(dir / "preferences.json.bad"), content);
    prefs.SetInt("Tutorial", 2);
    EXPECT_EQ(platform::Preferences(file).GetInt("Tutorial"), 2);
  }
}

TEST(Preferences, EntriesOfOtherTypesAreReportedAndTheRestKept) {
  TempDir dir;
  fs::path file = dir / "preferences.json";
  // Only texts and integers are kept. Huge is a whole number, but 9999999999 is beyond the
  // 2147483647 that a 32-bit int holds, so it's rejected like the fraction, the flag and the
  // object and not cut down to fit.
  const std::string content =
      R"({"Name": "Mina", "Fraction": 1.5, "Flag": true, "Huge": 9999999999, "Count": 5, "Obj": {}})";
  WriteText(file, content);
  platform::TakeReportedProblems();

  platform::Preferences prefs(file);
  EXPECT_EQ(prefs.GetString("Name"), "Mina");
  EXPECT_EQ(prefs.GetInt("Count"), 5);
  for (const char* key : {"Fraction", "Flag", "Huge", "Obj"})
    EXPECT_FALSE(prefs.HasKey(key)) << key;
  auto problems = platform::TakeReportedProblems();
  EXPECT_TRUE(AnyProblemMentions(problems, "Fraction"));
  EXPECT_TRUE(AnyProblemMentions(problems, "Huge"));
  // The hand-edited original survives the next write.
  prefs.SetInt("Count", 6);
  EXPECT_EQ(ReadText(dir / "preferences.json.bad"), content);
}

// ---- Resources ----

// Puts the shared resource folders and data folder back after a test changes them.
class ResourcesFixture : public ::testing::Test {
 protected:
  // The resource folders belong to a process-wide instance, so without this save and the restore
  // in TearDown one test's temporary folders would remain set for the next, after they had been
  // deleted.
  void SetUp() override { m_SavedDirs = platform::Resources::Instance().ResourceDirs(); }
  void TearDown() override {
    platform::Resources::Instance().SetResourceDirs(m_SavedDirs);
    platform::Resources::Instance().SetDataDir({});
  }
  std::vector<fs::path> m_SavedDirs;
};

TEST(Resources, UnsafeRelativePathsAreRefused) {
  // The check works on whole path components: "..name" and "file.." pass because their dots are
  // part of a name, while a component that is exactly ".." is refused even in "Prefabs/..", which
  // never leaves the root. Empty and absolute paths, backslashes and embedded NULs are refused
  // too. The length 10 counts "Prefabs", the NUL and "/x" (7 + 1 + 2), so the part after the NUL
  // is really passed.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Prefabs/UI/Common/UIPopup.json", true},
      {"Scripts/STRING_LOCAL", true},
      {"..name/file", true},
      {"dir/file..", true},
      {"./file", true},
      {"", false},
      {"..", false},
      {"../settings.json", false},
      {"Prefabs/../../etc/passwd", false},
      {"Prefabs/..", false},
      {"/etc/passwd", false},
      {"Prefabs\\UI", false},
      {std::string("Prefabs\0/x", 10), false},
  };
  for (const auto& [path, safe] : cases) {
    EXPECT_EQ(platform::Resources::IsSafeRelativePath(path), safe) << path;
  }
}

TEST_F(ResourcesFixture, BuiltinsComeFromTheFirstFolderHavingThemAndStayInside) {
  TempDir dir;
  // This file really exists next to the two resource folders, so the failed reads at the end show
  // that the path was refused and not merely that nothing was there.
  WriteText(dir / "outside.txt", "secret");
  WriteText(dir / "a/both.txt", "from a");
  WriteText(dir / "b/both.txt", "from b");
  WriteText(dir / "b/Sub/only-b.txt", "only b");
  fs::create_directories(dir / "b/Raw");
  auto& resources = platform::Resources::Instance();
  // Order is precedence: both.txt is in both folders and is taken from a, while a name that a
  // lacks falls through to b. The same search finds Raw, which exists only in b.
  resources.SetResourceDirs({dir / "a", dir / "b"});

  EXPECT_EQ(resources.ReadBuiltinText("both.txt"), "from a");
  EXPECT_EQ(resources.ReadBuiltinText("Sub/only-b.txt"), "only b");
  EXPECT_TRUE(resources.HasBuiltin("Sub/only-b.txt"));
  EXPECT_EQ(resources.LocateBuiltin("Sub/only-b.txt"), dir / "b/Sub/only-b.txt");
  EXPECT_FALSE(resources.HasBuiltin("missing.txt"));
  EXPECT_FALSE(resources.ReadBuiltin("Sub"));  // a folder is not a resource
  EXPECT_EQ(resources.RawFolder(), dir / "b/Raw");
  platform::TakeReportedProblems();
  // Two ways out of the folders, a climb with ".." and an absolute path. Both read as absent, and
  // at least one problem is reported.
  EXPECT_FALSE(resources.ReadBuiltin("../outside.txt"));
  EXPECT_FALSE(resources.ReadBuiltinText((dir / "outside.txt").string()));
  EXPECT_FALSE(platform::TakeReportedProblems().empty());
}

TEST_F(ResourcesFixture, DataFolderIsCreatedOwnerOnly) {
  TempDir dir;
  {
    // The variable is read when DataDir() is called, so it must be set first. The block ends the
    // variable's scope before the override below is tried.
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").string());
    fs::path data = platform::Resources::Instance().DataDir();
    // The application's own folder name is appended to XDG_DATA_HOME, whereas the path given to
    // SetDataDir below is used as it stands. Neither folder exists beforehand; asking for it
    // creates it, missing parents included.
    EXPECT_EQ(data, dir / "xdg" / "ombrelune");
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(ModeOf(data), 0700u);
  }
  platform::Resources::Instance().SetDataDir(dir / "override" / "data");
  fs::path data = platform::Resources::Instance().DataDir();
  EXPECT_EQ(data, dir / "override" / "data");
  EXPECT_EQ(ModeOf(data), 0700u);
}

TEST(Resources, AtomicWriteSetsTheModeAndFailsCleanly) {
  TempDir dir;
  fs::path file = dir / "out.bin";
  // The explicit length keeps the NUL in the middle, and 0xff is not valid UTF-8, so the write has
  // to treat its input as bytes and not as text.
  const std::string bytes("a\0b\xff", 4);
  ASSERT_TRUE(platform::WriteFileAtomic(file, bytes, 0640));
  EXPECT_EQ(ReadText(file), bytes);
  EXPECT_EQ(ModeOf(file), 0640u);
  ASSERT_TRUE(platform::WriteFileAtomic(file, std::string("second")));
  EXPECT_EQ(ReadText(file), "second");
  // After a first write and a replacement only the target remains, so both temporary files were
  // renamed into place.
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"out.bin"});

  platform::TakeReportedProblems();
  EXPECT_FALSE(platform::WriteFileAtomic(dir / "no-such-folder" / "x", std::string("x")));
  EXPECT_TRUE(AnyProblemMentions(platform::TakeReportedProblems(), "no-such-folder"));
  // A target that cannot be replaced (a folder) fails at the rename and leaves no temporary file.
  fs::create_directories(dir / "folder" / "inside");
  EXPECT_FALSE(platform::WriteFileAtomic(dir / "folder", std::string("x")));
  EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"folder", "out.bin"}));
  EXPECT_FALSE(platform::TakeReportedProblems().empty());
  EXPECT_FALSE(platform::ReadFile(dir / "missing"));
}

// ---- Settings ----

class SettingsFixture : public ResourcesFixture {
 protected:
  // The order matters. The environment goes back first and the resource folders second, because
  // Load({}) reads both and would otherwise rebuild the shared settings from this test's values.
  // Problems are emptied last, to include what that reload reports.
  void TearDown() override {
    m_Env.clear();
    ResourcesFixture::TearDown();
    platform::Settings::Instance().Load({});
    platform::TakeReportedProblems();
  }
  // The variables stay set until TearDown and not just for this call, so every Load in the test
  // sees them.
  void Env(const std::string& name, const std::optional<std::string>& value) {
    m_Env.push_back(std::make_unique<ScopedEnv>(name, value));
  }
  std::vector<std::unique_ptr<ScopedEnv>> m_Env;
};

TEST_F(SettingsFixture, BuiltInFileHasTheDefaults) {
  // Points the user's settings layer at a folder that doesn't exist, so that the settings of
  // whoever runs the test can't hide the built-in defaults.
  Env("XDG_CONFIG_HOME", "/nonexistent-config-home");
  auto& settings = platform::Settings::Instance();
  settings.Load({});
  EXPECT_EQ(settings.GetString("fonts.latin"), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  EXPECT_EQ(settings.GetString("fonts.cjkBold"),
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc");
  EXPECT_EQ(settings.GetNumber("http.timeoutSeconds"), 30);
  EXPECT_EQ(settings.GetNumber("http.stallSeconds"), 15);
  EXPECT_TRUE(settings.GetBool("audio.enabled"));
}

TEST_F(SettingsFixture, LayersMergeInOrderWithTheEnvironmentLast) {
  TempDir dir;
  // The lowest of four layers: this file, the user's file, the file passed to Load, then the
  // environment. Objects merge key by key, so http.workers goes 4, 2, 3 while http.timeoutSeconds
  // stays 30 until the environment makes it 12.5.
  WriteText(dir / "res/settings.json", R"({
    "fonts": {"latin": "builtin-latin", "latinBold": "builtin-bold", "cjk": "builtin-cjk"},
    "http": {"workers": 4, "timeoutSeconds": 30},
    "analytics": {"collector_url": ""},
    "lists": {"one": "single", "many": ["p", "q", 3]}
  })");
  WriteText(dir / "config/ombrelune/settings.json",
            R"({"fonts": {"latin": "user-latin"}, "http": {"workers": 2}})");
  WriteText(dir / "extra.json", R"({"fonts": {"cjk": "extra-cjk"}, "http": {"workers": 3}})");
  platform::Resources::Instance().SetResourceDirs({dir / "res"});
  Env("XDG_CONFIG_HOME", (dir / "config").string());
  Env("OMBRELUNE_FONTS_LATINBOLD", "env-bold");
  Env("OMBRELUNE_HTTP_TIMEOUTSECONDS", "12.5");
  // An underscore in a variable's name may separate section and key or belong to the key. This one
  // must reach the file's analytics.collector_url and not a nested collector.url.
  Env("OMBRELUNE_ANALYTICS_COLLECTOR_URL", "http://127.0.0.1:9/collect");
  // No file has this key, so there is no spelling to match. The first underscore ends the section
  // and the rest stays together as store_fail.
  Env("OMBRELUNE_SANDBOX_STORE_FAIL", "true");

  auto& settings = platform::Settings::Instance();
  settings.Load((dir / "extra.json").string());
  EXPECT_EQ(settings.GetString("fonts.latin"), "user-latin");
  EXPECT_EQ(settings.GetString("fonts.latinBold"), "env-bold");
  EXPECT_EQ(settings.GetString("fonts.cjk"), "extra-cjk");
  EXPECT_EQ(settings.GetNumber("http.workers"), 3);
  // Environment values arrive as text, yet they read back as the number 12.5 here and as a true
  // flag below.
  EXPECT_EQ(settings.GetNumber("http.timeoutSeconds"), 12.5);
  EXPECT_EQ(settings.GetString("analytics.collector_url"), "http://127.0.0.1:9/collect");
  EXPECT_TRUE(settings.GetBool("sandbox.store_fail"));
  // The key keeps the spelling of the file, not of the environment.
  EXPECT_FALSE(settings.Root().at("fonts").contains("LATINBOLD"));
  // A single text is accepted where a list is expected and becomes a list of one. In the next
  // check the number 3 is left out because only texts are collected.
  EXPECT_EQ(settings.GetStrings("lists.one"), std::vector<std::string>{"single"});
  EXPECT_EQ(settings.GetStrings("lists.many"), (std::vector<std::string>{"p", "q"}));
  EXPECT_EQ(settings.GetString("fonts.missing", "fallback"), "fallback");
  // A text asked for as a number gives the fallback, just as an absent key does.
  EXPECT_EQ(settings.GetNumber("fonts.latin", -1), -1);

  settings.Set("fonts.latin", "set");
  // Neither "new" nor "new.deep" exists yet; Set creates the objects on the way to the key.
  settings.Set("new.deep.key", 5);
  EXPECT_EQ(settings.GetString("fonts.latin"), "set");
  EXPECT_EQ(settings.GetNumber("new.deep.key"), 5);
}

TEST_F(SettingsFixture, FilesThatAreNotObjectsAreReportedAndSkipped) {
  TempDir dir;
  WriteText(dir / "res/settings.json", R"({"fonts": {"latin": "builtin"}})");
  // The outer closing brace is left out on purpose, so this file fails to parse, while extra.json
  // parses but is an array. Both must be skipped whole, leaving the built-in value.
  WriteText(dir / "config/ombrelune/settings.json", R"({"fonts": {"latin": "user"})");
  WriteText(dir / "extra.json", R"(["fonts", "latin"])");
  platform::Resources::Instance().SetResourceDirs({dir / "res"});
  Env("XDG_CONFIG_HOME", (dir / "config").string());
  platform::TakeReportedProblems();

  auto& settings = platform::Settings::Instance();
  settings.Load((dir / "extra.json").string());
  EXPECT_EQ(settings.GetString("fonts.latin"), "builtin");
  auto problems = platform::TakeReportedProblems();
  EXPECT_TRUE(AnyProblemMentions(problems, (dir / "config/ombrelune/settings.json").string()));
  EXPECT_TRUE(AnyProblemMentions(problems, (dir / "extra.json").string()));

  // A file named in the call to Load is expected to exist, so its absence is reported.
  settings.Load((dir / "missing.json").string());
  EXPECT_TRUE(AnyProblemMentions(platform::TakeReportedProblems(), "missing.json"));
}

TEST_F(SettingsFixture, ResourceDirsSettingReplacesTheFolders) {
  TempDir dir;
  WriteText(dir / "res/settings.json", R"({"fonts": {"latin": "builtin"}})");
  WriteText(dir / "other/Scripts/STRING_LOCAL", "texts");
  // Two raw strings are joined around the temporary path, giving {"resources": {"dirs":
  // ["<temporary folder>/other"]}}.
  WriteText(dir / "extra.json",
            R"({"resources": {"dirs": [")" + (dir / "other").string() + R"("]}})");
  platform::Resources::Instance().SetResourceDirs({dir / "res"});
  Env("XDG_CONFIG_HOME", "/nonexistent-config-home");

  platform::Settings::Instance().Load((dir / "extra.json").string());
  // The setting replaces the list and doesn't add to it: res, whose settings.json was read by this
  // very Load, is no longer searched afterwards.
  EXPECT_EQ(platform::Resources::Instance().ResourceDirs(), std::vector<fs::path>{dir / "other"});
  EXPECT_EQ(platform::Resources::Instance().ReadBuiltinText("Scripts/STRING_LOCAL"), "texts");
}

// ---- HTTP ----

// A loopback server with the answers the client is tried against.
class HttpFixture : public ::testing::Test {
 protected:
  // Handlers are registered before the server starts. Most of them echo what arrived, so a test
  // can check what the client really sent by reading the answer.
  void SetUp() override {
    m_Server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hello " + req.get_header_value("X-Token"), "text/plain");
    });
    m_Server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("a=" + req.get_param_value("a") + ";b=" + req.get_param_value("b") +
                          ";type=" + req.get_header_value("Content-Type"),
                      "text/plain");
    });
    m_Server.Post("/raw", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    m_Server.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(BigBody(), "application/octet-stream");
    });
    // Sends the first part of the body, then nothing.
    m_Server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // The answer promises 1000 bytes. The first call, at offset 0, sends 100; the next call
      // holds the connection silently until the fixture stops, the client goes away or 10 seconds
      // pass, and then returns false to break off. A client therefore sees a transfer that began
      // but can't complete.
      res.set_content_provider(1000, "text/plain",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset == 0)
                                   return sink.write(std::string(100, 'x').data(), 100);
                                 auto until = Clock::now() + 10s;
                                 while (!m_Stop && Clock::now() < until && sink.is_writable()) {
                                   std::this_thread::sleep_for(10ms);
                                 }
                                 return false;
                               });
    });
    m_Server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
      // A redirect from HTTP to a local file, which the client must not follow.
      res.set_redirect("file:///etc/passwd");
    });
    m_Server.Get("/redirect-echo", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/echo");
    });
    ASSERT_TRUE(m_Server.Start());
  }

  void TearDown() override {
    m_Stop = true;  // ends a stalled answer, so the server's thread can finish
    m_Server.Shutdown();
  }

  static const std::string& BigBody() {
    // Built once and shared. The server's thread and the test's thread may both ask for it, and
    // the initialisation of a local static is thread-safe. The repeating alphabet makes lost or
    // reordered blocks visible, which a body of one repeated byte would not; its size is 1 << 20 =
    // 1048576 bytes.
    static const std::string body = [] {
      std::string text(1 << 20, '\0');
      for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
      return text;
    }();
    return body;
  }

  std::string Url(const std::string& path) const { return m_Server.Url(path); }

  // Runs the host's posted work until `done` holds, for at most `limit`.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    // Completions are delivered only when RunPosted is called, so a test that merely waited would
    // never see one. The last RunPosted after the deadline picks up work posted during the final
    // sleep.
    auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      m_Host.RunPosted();
      if (done()) return true;
      std::this_thread::sleep_for(2ms);
    }
    m_Host.RunPosted();
    return done();
  }

  // One transfer's outcome, checked to arrive on the main thread and once.
  struct Outcome {
    // Stays empty until a completion arrives, which sets "no answer yet" apart from an answer that
    // failed.
    std::optional<platform::HttpResponse> response;
    int calls = 0;
    bool offMainThread = false;
  };
  platform::HttpDone Record(Outcome& outcome) {
    // Record must be called on the main thread, since the thread that calls it is the one
    // completions are compared with. The outcome is captured by reference and has to outlive the
    // transfer.
    auto main = std::this_thread::get_id();
    return [&outcome, main](const platform::HttpResponse& response) {
      outcome.response = response;
      outcome.calls++;
      if (std::this_thread::get_id() != main) outcome.offMainThread = true;
    };
  }
  // Sends a request and pumps the host until its completion arrives, so tests can use the
  // asynchronous path as if it were a plain call, with the rules on count and thread checked every
  // time. If nothing arrives in time, the expectation fails and the caller gets a default
  // response.
  platform::HttpResponse Fetch(platform::Http& http, const platform::HttpRequest& request) {
    Outcome outcome;
    http.Send(request, Record(outcome));
    EXPECT_TRUE(Pump([&] { return outcome.calls > 0; })) << request.url;
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.offMainThread);
    return outcome.response.value_or(platform::HttpResponse{});
  }

  static platform::HttpRequest Get(const std::string& url) {
    platform::HttpRequest request;
    request.url = url;
    return request;
  }
  static platform::HttpRequest Post(const std::string& url) {
    platform::HttpRequest request;
    request.method = platform::HttpRequest::Method::Post;
    request.url = url;
    return request;
  }

  // A test's client is a local of the test body, so it is destroyed before TearDown runs and
  // before this host, which it was given at creation.
  test_support::ManualHost m_Host;
  test_support::LocalHttpServer m_Server;
  // Written by the test's thread and read by the server's while it holds a stalled answer, hence
  // atomic.
  std::atomic<bool> m_Stop{false};
};

TEST_F(HttpFixture, GetsAndPostsAndReportsStatus) {
  auto http = platform::CreateCurlHttp(m_Host, 2);

  auto get = Get(Url("/echo"));
  get.headers = {{"X-Token", "abc 123"}};
  auto response = Fetch(*http, get);
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Text(), "hello abc 123");
  EXPECT_TRUE(response.error.empty());

  auto form = Post(Url("/form"));
  // The value contains the characters that structure a form (&, =, + and %), a space and a
  // two-byte UTF-8 letter. Any of them sent unescaped would change what the server decodes. The
  // empty field must still be sent as "b=".
  form.formFields = {{"a", "x y&z=\xc3\xa9+%"}, {"b", ""}};
  EXPECT_EQ(Fetch(*http, form).Text(),
            "a=x y&z=\xc3\xa9+%;b=;type=application/x-www-form-urlencoded");

  // A request with only headers still goes out as a POST of an empty form.
  auto headersOnly = Post(Url("/form"));
  headersOnly.headers = {{"X-Token", "t"}};
  EXPECT_EQ(Fetch(*http, headersOnly).Text(), "a=;b=;type=application/x-www-form-urlencoded");

  auto json = Post(Url("/raw"));
  json.body = R"({"name":"onGetAllV2","data":{}})";
  json.contentType = "application/json";
  EXPECT_EQ(Fetch(*http, json).Text(), R"(application/json|{"name":"onGetAllV2","data":{}})");

  auto missing = Fetch(*http, Get(Url("/missing")));
  EXPECT_FALSE(missing.ok);
  // An HTTP error is a completed exchange: the status is kept, but ok is false and an error text
  // is given, so callers need to test only ok.
  EXPECT_EQ(missing.status, 404);
  EXPECT_FALSE(missing.error.empty());

  auto followed = Fetch(*http, Get(Url("/redirect-echo")));
  EXPECT_TRUE(followed.ok);
  // The redirect was followed to /echo. This request carried no X-Token, so nothing comes after
  // the space.
  EXPECT_EQ(followed.Text(), "hello ");

  // Returns the response directly, with no pumping of the host.
  auto sync = http->SendSync(get);
  EXPECT_TRUE(sync.ok);
  EXPECT_EQ(sync.Text(), "hello abc 123");

  auto injected = Get(Url("/echo"));
  // With the line break sent as it is, this one value would become two header lines, so the
  // request must fail.
  injected.headers = {{"X-Token", "a\r\nX-Admin: 1"}};
  EXPECT_FALSE(Fetch(*http, injected).ok);
  EXPECT_EQ(http->InFlight(), 0u);
}

TEST_F(HttpFixture, FileAddressesReadOnlyTheirFileAndRedirectsNeverReachFiles) {
  TempDir dir;
  WriteText(dir / "BundleData.json", "{\"bundles\": []}");
  auto http = platform::CreateCurlHttp(m_Host, 1);

  // The path is absolute, so the address has three slashes after "file:".
  auto local = Fetch(*http, Get("file://" + (dir / "BundleData.json").string()));
  EXPECT_TRUE(local.ok) << local.error;
  // A file that was read reports 200, so callers can treat local and remote addresses alike.
  EXPECT_EQ(local.status, 200);
  EXPECT_EQ(local.Text(), "{\"bundles\": []}");

  EXPECT_FALSE(Fetch(*http, Get("file://" + (dir / "missing.json").string())).ok);
  auto redirected = Fetch(*http, Get(Url("/redirect-file")));
  EXPECT_FALSE(redirected.ok);
  // "root:" is how a passwd file normally begins, so its absence shows that the file's content
  // didn't come back along with the failure.
  EXPECT_EQ(redirected.Text().find("root:"), std::string::npos);
  EXPECT_FALSE(Fetch(*http, Get("ftp://127.0.0.1/x")).ok);
  EXPECT_FALSE(Fetch(*http, Get("/etc/passwd")).ok);
}

TEST_F(HttpFixture, ProgressArrivesOnTheMainThreadAndDownloadsReplaceFilesOnlyWhenComplete) {
  auto http = platform::CreateCurlHttp(m_Host, 1);
  auto main = std::this_thread::get_id();
  std::vector<std::pair<uint64_t, uint64_t>> steps;
  bool offMainThread = false;
  Outcome outcome;
  http->Send(Get(Url("/big")), Record(outcome), [&](uint64_t received, uint64_t total) {
    steps.emplace_back(received, total);
    if (std::this_thread::get_id() != main) offMainThread = true;
  });
  ASSERT_TRUE(Pump([&] { return outcome.calls > 0; }));
  ASSERT_TRUE(outcome.response->ok);
  EXPECT_EQ(outcome.response->body.size(), BigBody().size());
  EXPECT_FALSE(offMainThread);
  ASSERT_FALSE(steps.empty());
  // The last step reports the whole size as both received and total, 1048576 each, so a progress
  // bar ends full.
  EXPECT_EQ(steps.back(), std::make_pair(uint64_t{BigBody().size()}, uint64_t{BigBody().size()}));
  // Progress may repeat a value but never goes back.
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i].first, steps[i - 1].first);

  TempDir dir;
  fs::path target = dir / "bundle.bin";
  auto download = Get(Url("/big"));
  download.downloadPath = target.string();
  auto done = Fetch(*http, download);
  EXPECT_TRUE(done.ok);
  // With a download path the data goes to the file and is not kept in memory as well.
  EXPECT_TRUE(done.body.empty());
  EXPECT_EQ(ReadText(target), BigBody());

  WriteText(target, "previous");
  // The same request, with the same target, now fails in two ways: with a 404, and after 100 bytes
  // have already arrived. Neither may touch the previous file or leave a partial one beside it.
  download.url = Url("/missing");
  EXPECT_FALSE(Fetch(*http, download).ok);
  download.url = Url("/stall");
  download.stallSeconds = 1;
  EXPECT_FALSE(Fetch(*http, download).ok);
  EXPECT_EQ(ReadText(target), "previous");
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"bundle.bin"});
}

TEST_F(HttpFixture, StalledTransferFailsAfterTheStallLimit) {
  auto http = platform::CreateCurlHttp(m_Host, 1);
  auto request = Get(Url("/stall"));
  // Zero leaves a limit out, so only the stall limit can end this transfer. Below the two are
  // swapped and the limit on the whole transfer must do it. Both count as timedOut, and one second
  // is well under the 10 after which the server itself gives up.
  request.stallSeconds = 1;
  request.timeoutSeconds = 0;
  auto response = Fetch(*http, request);
  EXPECT_FALSE(response.ok);
  EXPECT_TRUE(response.timedOut) << response.error;
  EXPECT_FALSE(response.canceled);

  request.stallSeconds = 0;
  request.timeoutSeconds = 1;
  auto whole = Fetch(*http, request);
  EXPECT_FALSE(whole.ok);
  EXPECT_TRUE(whole.timedOut) << whole.error;
}

TEST_F(HttpFixture, CanceledTransfersCompleteOnceAsCanceled) {
  auto http = platform::CreateCurlHttp(m_Host, 1);
  Outcome running;
  Outcome queued;
  uint64_t received = 0;
  uint64_t runningId = http->Send(Get(Url("/stall")), Record(running),
                                  [&](uint64_t bytes, uint64_t) { received = bytes; });
  uint64_t queuedId = http->Send(Get(Url("/echo")), Record(queued));
  EXPECT_EQ(http->InFlight(), 2u);

  // The only worker is busy, so the second transfer is still waiting when it is canceled.
  http->Cancel(queuedId);
  ASSERT_TRUE(Pump([&] { return queued.calls > 0; }));
  EXPECT_TRUE(queued.response->canceled);
  EXPECT_FALSE(queued.response->ok);

  // Waits for the first bytes, so that the cancel hits a transfer in the middle of its body and
  // not one that is still connecting.
  ASSERT_TRUE(Pump([&] { return received > 0; }));
  http->Cancel(runningId);
  // The second cancel of the same transfer must not produce a second completion.
  http->Cancel(runningId);
  ASSERT_TRUE(Pump([&] { return running.calls > 0; }, 5s));
  EXPECT_TRUE(running.response->canceled);
  EXPECT_FALSE(running.response->timedOut);
  // The condition never holds, so this pumps for the full 50 ms and gives a duplicate completion
  // time to show up before the calls are counted.
  Pump([] { return false; }, 50ms);
  EXPECT_EQ(running.calls, 1);
  EXPECT_EQ(queued.calls, 1);
  EXPECT_EQ(http->InFlight(), 0u);
  http->Cancel(12345);  // unknown ids are ignored
}

TEST_F(HttpFixture, DestroyingTheClientStopsTransfersAndDropsTheirCompletions) {
  // Declared before the client so that they outlive it: its callbacks hold references to them.
  Outcome fast;
  Outcome stalled;
  // Two workers, so that the quick request isn't queued behind the stalled one.
  auto http = platform::CreateCurlHttp(m_Host, 2);
  http->Send(Get(Url("/stall")), Record(stalled));
  http->Send(Get(Url("/echo")), Record(fast));
  // The quick one finishes on its worker and posts its completion, which no frame delivers.
  ASSERT_TRUE(m_Host.WaitForPost(30));
  auto start = Clock::now();
  http.reset();
  // The server would hold the answer for 10 seconds, so finishing in under 5 means that the client
  // broke the transfer off itself.
  EXPECT_LT(Clock::now() - start, 5s);  // the stalled transfer did not hold the destructor
  // The quick transfer's completion is still in the host's queue and is run now, after its client
  // has gone. It must do nothing, not even call the callback.
  m_Host.RunPosted();
  EXPECT_EQ(fast.calls, 0);
  EXPECT_EQ(stalled.calls, 0);
}

TEST(Http, UrlEncodeFormKeepsUnreservedCharacters) {
  // A space becomes "+", so a real "+" has to become %2B or the two would decode alike. Other
  // bytes are escaped one at a time in upper-case hex, so the two-byte letter gives two escapes.
  // The last input needs its length of 2 to include the NUL.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a+b"},
      {"a&b=c+d", "a%26b%3Dc%2Bd"},
      {"\xc3\xa9/?#%", "%C3%A9%2F%3F%23%25"},
      {std::string("\0\n", 2), "%00%0A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(platform::UrlEncodeForm(in), out) << in;
}

// ---- Audio ----

// A short 16-bit mono tone as a complete WAV file.
std::vector<uint8_t> MakeWav(int samples = 2205) {
  std::string out;
  auto put32 = [&](uint32_t v) {
    // WAV numbers are little-endian, so the lowest byte goes first: 22050, which is 0x5622, is
    // written as 22 56 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
  };
  auto put16 = [&](uint16_t v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
  };
  auto tag = [&](const char* t) { out.append(t, 4); };
  const uint32_t rate = 22050;
  // Two bytes a sample: the default 2205 samples are a tenth of a second and 4410 bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
  tag("RIFF");
  // The RIFF size counts everything after its own first 8 bytes: 4 for "WAVE", 24 for the format
  // chunk and 8 for the data chunk's header make 36. With 4410 bytes of sound that is 4446, in a
  // file of 4454.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(rate);
  // Bytes per second, then bytes per sample frame, then bits per sample. The three must agree with
  // each other and with the mono, 16-bit format.
  put32(rate * 2);
  put16(2);
  put16(16);
  tag("data");
  put32(dataBytes);
  for (int i = 0; i < samples; ++i) {
    // A 440 Hz sine at about a quarter of full scale. Going through int16_t first keeps negative
    // samples right: -1 becomes 0xFFFF, the bits a signed 16-bit sample needs.
    put16(static_cast<uint16_t>(
        static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
  }
  return {out.begin(), out.end()};
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(Audio, NullBackendRecordsRequestsAndRefusesNonAudio) {
  auto audio = platform::CreateNullAudio();
  platform::TakeReportedProblems();
  EXPECT_TRUE(audio->LoadClip("Title", MakeWav()));
  // These two only begin like an Ogg and an ID3-tagged stream and couldn't be decoded, so this
  // backend judges a clip by its first bytes. "RIFF" alone is refused below, as it doesn't go on
  // to say what it contains.
  EXPECT_TRUE(audio->LoadClip("Touch_01", Bytes("OggS page of a stream")));
  EXPECT_TRUE(audio->LoadClip("Theme", Bytes("ID3 tagged stream")));
  EXPECT_FALSE(audio->LoadClip("Broken", Bytes("<html>not a clip</html>")));
  EXPECT_FALSE(audio->LoadClip("Short", Bytes("RIFF")));
  EXPECT_FALSE(audio->HasClip("Broken"));
  EXPECT_TRUE(AnyProblemMentions(platform::TakeReportedProblems(), "Broken"));

  audio->SetMusicVolume(0.5f);
  audio->PlayMusic("Title", true, 0.5f);
  EXPECT_TRUE(audio->IsMusicPlaying());
  // This clip was never loaded, so the request is ignored and leaves no event.
  audio->PlayMusic("Missing", true, 0.5f);
  audio->PlayEffect("Touch_01");
  // Volumes are limited to 1, and the event records the limited value: 1.7 is logged as 1.00.
  audio->SetEffectVolume(1.7f);
  audio->StopMusic(0.5f);
  EXPECT_FALSE(audio->IsMusicPlaying());
  audio->PlayMusic("Theme", false, 0);
  EXPECT_EQ(audio->MusicVolume(), 0.5f);
  EXPECT_EQ(audio->EffectVolume(), 1.0f);
  // Events appear in call order and only for requests that were accepted, so the refused clips and
  // the missing music are not in the list.
  EXPECT_EQ(audio->Events(),
            (std::vector<std::string>{"load:Title", "load:Touch_01", "load:Theme",
                                      "volume-music:0.50", "music:Title:loop", "effect:Touch_01",
                                      "volume-effect:1.00", "stop-music", "music:Theme:once"}));
  audio->ClearEvents();
  audio->UnloadAll();
  EXPECT_FALSE(audio->HasClip("Title"));
}

TEST(Audio, SdlBackendDecodesClipsOrFallsBackWithoutADevice) {
  {
    // SDL picks its audio driver from this variable when audio is opened, so it must be set before
    // the backend is created. The dummy driver needs no sound card, which lets the real decoding
    // run on any machine.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    auto audio = platform::CreateSdlAudio();
    EXPECT_TRUE(audio->LoadClip("Touch_01", MakeWav()));
    EXPECT_TRUE(audio->HasClip("Touch_01"));
    EXPECT_FALSE(audio->LoadClip("Broken", Bytes("this is plainly not an audio clip at all")));
    EXPECT_FALSE(audio->HasClip("Broken"));
    audio->SetEffectVolume(0.25f);
    audio->PlayEffect("Touch_01");
    audio->PlayMusic("Touch_01", true, 0);
    EXPECT_TRUE(audio->IsMusicPlaying());
    audio->StopMusic(0);
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->EffectVolume(), 0.25f);
    audio->UnloadAll();
    EXPECT_FALSE(audio->HasClip("Touch_01"));
  }
  {
    // No driver has this name, so opening audio fails. The backend must then still accept good
    // clips, refuse bad ones and take play requests, and must report once created that it is
    // silent.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    platform::TakeReportedProblems();
    auto audio = platform::CreateSdlAudio();
    EXPECT_TRUE(audio->LoadClip("Touch_01", MakeWav()));
    EXPECT_FALSE(audio->LoadClip("Broken", Bytes("not audio")));
    audio->PlayEffect("Touch_01");
    auto problems = platform::TakeReportedProblems();
    EXPECT_TRUE(AnyProblemMentions(problems, "playing silently"));
    EXPECT_EQ(audio->EffectVolume(), 1.0f);
  }
  {
    // The setting is read while the backend is created, so it can be put back right afterwards. It
    // has to be, because the settings are shared by all tests in the process.
    platform::Settings::Instance().Set("audio.enabled", false);
    auto audio = platform::CreateSdlAudio();
    platform::Settings::Instance().Set("audio.enabled", true);
    // With audio switched off the factory returns the recording backend, and the cast proves which
    // type came back. The assertion stops the test before a null pointer would be used.
    auto* recording = dynamic_cast<platform::RecordingAudio*>(audio.get());
    ASSERT_NE(recording, nullptr);
    recording->LoadClip("Title", MakeWav());
    EXPECT_EQ(recording->Events(), std::vector<std::string>{"load:Title"});
  }
}

}  // namespace
