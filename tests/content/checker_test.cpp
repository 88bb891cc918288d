// The content checker, run as the content tool: a tiny valid content set passes and prints the
// shortest route to each ending; each broken variant of it is caught with its file and line;
// the sample content passes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/Json.h"

namespace {

namespace fs = std::filesystem;

// Runs the content checker as a child process on a private copy of a small valid content set and
// compares its exit status and both output streams with what each change to that copy should
// cause. The fixture lays out the copy, Edit() changes one JSON file in it, and Check() builds the
// command line, runs it and collects the result. Tests expect status 0 for a pass, 1 for reported
// problems and 2 for a usage error. The copy and m_ResourceDir are shared between the steps of a
// test, so changes must come before the Check() that should see them.
const fs::path kFixtures = fs::path(OMBRELUNE_SOURCE_DIR) / "tests/fixtures/checker";

// What one run of the tool left behind; status stays -1 unless the process that was waited for
// exited normally.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

// The members are public because the case tables hold lambdas that work on a CheckerTest&;
// protected members could not be reached through such a reference.
class CheckerTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The process id and test name keep tests that run side by side in separate folders. Cases
    // within one test share the same folder.
    m_Dir = fs::temp_directory_path() /
            ("ombrelune-checker-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A leftover folder must go first: copying a file onto an existing one without an overwrite
    // option is an error.
    fs::remove_all(m_Dir);
    fs::create_directories(m_Dir);
    // src does not exist yet, so the recursive copy creates it and puts the contents of valid
    // directly inside.
    fs::copy(kFixtures / "valid", m_Dir / "src", fs::copy_options::recursive);
    fs::copy(kFixtures / "assets", m_Dir / "assets", fs::copy_options::recursive);
    // The game's language list and built-in texts, without its screen templates (which name
    // texts of the sample content): a test adds the templates it checks.
    const fs::path resources = fs::path(OMBRELUNE_SOURCE_DIR) / "resources";
    // Copying a single file does not create its parent folder, and one of the files below goes
    // into Scripts.
    fs::create_directories(Resources() / "Scripts");
    for (const char* file :
         {"LocalizationSettings.json", "PombleText.json", "Scripts/STRING_LOCAL.json"})
      fs::copy(resources / file, Resources() / file);
    // The default for Check(); a test can point it at another resource folder before running the
    // tool.
    m_ResourceDir = Resources();
  }
  void TearDown() override { fs::remove_all(m_Dir); }

  fs::path Scripts() const { return m_Dir / "src/scripts/Scripts"; }
  fs::path Resources() const { return m_Dir / "resources"; }

  // Rewrites one JSON file of the copy.
  void Edit(const fs::path& file, const std::function<void(platform::Json&)>& change) {
    platform::Json json;
    {
      // The inner block closes the input before the same file is opened again for writing. If it
      // cannot be opened, the assertion leaves Edit() without applying the change, but the calling
      // test carries on.
      std::ifstream in(file);
      ASSERT_TRUE(in) << file;
      json = platform::Json::parse(in);
    }
    change(json);
    // An indent of 1 puts each key on its own line, so line numbers expected for an edited file
    // count lines of this rewritten text, while those for untouched files count lines of the
    // fixture as stored.
    std::ofstream(file) << json.dump(1) << "\n";
  }

  // Builds a shell command and waits for it. The source is inserted unquoted, so an empty string
  // leaves no argument in its place, which is how the usage error is provoked.
  ToolRun Check(const std::string& source, bool withAssets = true) const {
    fs::path tool = fs::path(OMBRELUNE_TEST_BIN_DIR) / "ombrelune-content";
    std::string command = tool.string() + " check " + source + " --routes";
    if (withAssets) command += " --assets " + (m_Dir / "assets").string();
    command += " --resources " + m_ResourceDir.string();
    // Separate files keep the results on standard output apart from the errors on standard error.
    command += " >" + (m_Dir / "out").string() + " 2>" + (m_Dir / "err").string();
    ToolRun run;
    int status = std::system(command.c_str());
    // std::system() returns a wait status, not the exit code itself, so it has to be decoded
    // before it can be compared with 0, 1 or 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A file that cannot be opened reads as an empty text, so the failure shows up in the
    // expectations of the test.
    auto read = [](const fs::path& p) {
      std::ifstream in(p);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    };
    run.out = read(m_Dir / "out");
    run.err = read(m_Dir / "err");
    return run;
  }
  ToolRun Check() const { return Check((m_Dir / "src").string()); }

  fs::path m_Dir;
  fs::path m_ResourceDir;
};

TEST_F(CheckerTest, ValidContentPassesAndShowsTheShortestRoutes) {
  ToolRun run = Check();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("check passed"), std::string::npos);
  // Each character ending is reached by its own option of the prologue's choice.
  EXPECT_NE(run.out.find("ending 41 (character 101, needs 10): 101 reaches 10 in 1 decision"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("1 PRO: choice 9001 -> line 4 (102 +10)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("true ending 70: 3 decisions over 3 play-throughs"), std::string::npos)
      << run.out;
}

// One broken variant per row: what is changed, and the error it must give (file and line).
struct Broken {
  const char* name;
  std::function<void(CheckerTest&)> breakIt;
  // The text is matched as a substring, so it may stop before the end of the real message.
  const char* error;
};

TEST_F(CheckerTest, EachBrokenVariantIsCaughtWithItsFileAndLine) {
  const Broken cases[] = {
      {"a gap in the direction lines",
       [](CheckerTest& t) {
         t.Edit(t.Scripts() / "PRO.json", [](platform::Json& j) { j.erase(5); });  // line 6
       },
       "scripts/Scripts/PRO.json: line 102: line 7 follows line 5: the story ends after line 5 "
       "(lines 6 are missing)"},
      {"a choice pointing past the end",
       [](CheckerTest& t) {
         // Row 2 is an option of choice 9001. PRO has lines up to 7, so 99 has no target.
         t.Edit(t.Scripts() / "SELECT.json", [](platform::Json& j) { j[2]["INDEX"] = 99; });
       },
       "scripts/Scripts/SELECT.json: line 23: choice 9001: the option goes to line 99, which PRO "
       "does not have (its lines run to 7), so the story stops there"},
      {"a text missing in one language",
       [](CheckerTest& t) {
         t.Edit(t.Scripts() / "STRING_SERVER.json",
                [](platform::Json& j) { j[3]["SCRIPT"].erase("JAPANESE"); });
       },
       "scripts/Scripts/STRING_SERVER.json: line 28: text 101 has no JAPANESE text"},
      {"a missing picture",
       [](CheckerTest& t) { fs::remove(t.m_Dir / "assets/textures/Textures/BG/BG_A.png"); },
       "scripts/Scripts/PRO.json: line 17: picture or sound textures/Textures/BG/BG_A.png is "
       "missing"},
      {"an unreachable ending",
       [](CheckerTest& t) {
         // The choices give character 101 at most 10, so raising the need to 50 puts the ending
         // out of reach.
         t.Edit(t.Scripts() / "DIRECTION_SEQ.json",
                [](platform::Json& j) { j[2]["ENDING_VALUE"] = 50; });
       },
       "scripts/Scripts/DIRECTION_SEQ.json: line 30: ending 41 (character 101) is unreachable: "
       "it needs 50, and the main line's choices give 101 at most 10"},
      {"a key the record does not have",
       [](CheckerTest& t) {
         t.Edit(t.Scripts() / "VALUE.json", [](platform::Json& j) { j[1]["VALUES"] = 3; });
       },
       "scripts/Scripts/VALUE.json: line 9: unknown key \"VALUES\""},
      {"a missing script file", [](CheckerTest& t) { fs::remove(t.Scripts() / "Korean/END.json"); },
       "scripts/Scripts/Korean/END.json: missing (named by DIRECTION_SEQ row 40)"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework prepares the fixture once per test, not per row; rebuilding the folder here
    // stops one broken variant from leaking into the next.
    TearDown();
    SetUp();
    c.breakIt(*this);
    ToolRun run = Check();
    EXPECT_EQ(run.status, 1);
    // Joining the prefix to the expected text also checks that the message starts directly with
    // the file path.
    EXPECT_NE(run.err.find(std::string("error: ") + c.error), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("check passed"), std::string::npos);
  }
}

// Numbers at the edge of what content can hold are reported, not overflowed.
TEST_F(CheckerTest, NumbersAtTheEdgesAreReportedNotOverflowed) {
  struct Case {
    const char* name;
    std::function<void(CheckerTest&)> write;
    // Null means that no particular message is expected, just that the run ends in an orderly way.
    const char* error;
  };
  const Case cases[] = {
      {"the last possible line number after a gap",
       [](CheckerTest& t) {
         // The missing range ends at 2147483646, one below the largest 32-bit value; counting one
         // past the new line in 32 bits would overflow.
         t.Edit(t.Scripts() / "PRO.json", [](platform::Json& j) { j[6]["INDEX"] = 2147483647; });
       },
       "line 2147483647 follows line 6: the story ends after line 6 (lines 7-2147483646 are "
       "missing)"},
      {"a number beyond a double",
       [](CheckerTest& t) { std::ofstream(t.Scripts() / "VALUE.json") << "[1e400]"; },
       "scripts/Scripts/VALUE.json: not valid JSON (number overflow parsing '1e400')"},
      {"a choice worth the most a preference can change",
       [](CheckerTest& t) {
         t.Edit(t.Scripts() / "SELECT.json", [](platform::Json& j) {
           // With each option at the 32-bit maximum, adding the gains of two choices would already
           // leave the 32-bit range.
           for (auto& option : j) option["VALUE"] = 2147483647;
         });
         t.Edit(t.Scripts() / "DIRECTION_SEQ.json",
                [](platform::Json& j) { j[2]["ENDING_VALUE"] = 2147483647; });
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.write(*this);
    ToolRun run = Check();
    if (c.error) {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    } else {
      // "runtime error" is the wording of the undefined behaviour sanitizer, so a build with it
      // exposes an overflow even when the tool carries on. Both a pass and a reported problem are
      // accepted here.
      EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
      EXPECT_NE(run.status, 2);
    }
  }
}

TEST_F(CheckerTest, UnreadableInputIsReportedNotCrashedOn) {
  // The doubled comma breaks the syntax itself; the expected text stops after "column " so that
  // the exact column stays open.
  std::ofstream(Scripts() / "ITEM.json") << "[{\"ITEM_CODE\": 1,,}]";
  ToolRun run = Check();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("scripts/Scripts/ITEM.json: line 1: column "), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("malformed JSON"), std::string::npos) << run.err;
  // A source folder that does not exist counts as a failed check with status 1, unlike a missing
  // argument.
  EXPECT_EQ(Check((m_Dir / "nowhere").string()).status, 1);
  EXPECT_EQ(Check("").status, 2);  // no SRC: a usage error
}

TEST_F(CheckerTest, ScreenTemplatesShowTextsOfTheTablesInEveryLanguage) {
  fs::create_directories(Resources() / "Prefabs/UI/Test");
  // Wraps the given entries as children of the root, so a label named Title is reported as
  // UITest/Title. Each call replaces the whole template.
  auto write = [&](const std::string& labels) {
    std::ofstream(Resources() / "Prefabs/UI/Test/UITest.json")
        << R"({"screen": "UITest", "root": {"name": "UITest", "children": [)" << labels << "]}}";
  };
  // A text of the built-in table, one its screen sets, and one from the content's table.
  const std::string good =
      R"({"name": "Title", "label": {"textCode": 600001, "source": "local"}},)"
      R"({"name": "Frame", "children": [{"name": "Count", "label": {"source": "code"}}]},)"
      R"({"name": "Hero", "label": {"textCode": 101}})";
  write(good);
  ToolRun run = Check();
  ASSERT_EQ(run.status, 0) << run.err;
  // Title and Hero name texts and Count is filled by its screen, which makes three labels: two
  // from the tables and one from code.
  EXPECT_NE(run.out.find("templates: 1 with 3 labels, 2 from the text tables and 1 set by their "
                         "screens"),
            std::string::npos)
      << run.out;

  const std::string file = (Resources() / "Prefabs/UI/Test/UITest.json").string();
  const struct {
    const char* name;
    std::string labels;
    std::string error;
  } cases[] = {
      {"a literal text",
       good +
           R"(,{"name": "Frame", "children": [{"name": "Hint", "label": {"text": "Need a hint?"}}]})",
       "label \"UITest/Frame/Hint\": has no text code: \"Need a hint?\" would read the same in "
       "every "
       "language"},
      {"an empty label that no one says is set",
       good + R"(,{"name": "Empty", "label": {"size": 20}})",
       "label \"UITest/Empty\": has no text code"},
      {"a code the built-in table lacks",
       good + R"(,{"name": "Gone", "label": {"textCode": 699999, "source": "local"}})",
       "label \"UITest/Gone\": text 699999 is not in "},
      {"a code the content's table lacks", good + R"(,{"name": "Gone", "label": {"textCode": 77}})",
       "label \"UITest/Gone\": text 77 is not in Scripts/STRING_SERVER.json"},
      {"a code and the screen's text at once",
       good + R"(,{"name": "Both", "label": {"textCode": 101, "source": "code"}})",
       "label \"UITest/Both\": is filled by its screen (\"source\": \"code\") but also names "
       "text 101"},
  };
  // The content copy stays intact throughout this loop; rewriting the one template is enough to
  // separate the cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.labels);
    run = Check();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("error: " + file + ": " + c.error), std::string::npos) << run.err;
  }

  // A text missing in one offered language.
  write(good);
  // The good template is restored first, so the text removed here from the built-in table is the
  // sole cause of the error.
  Edit(Resources() / "Scripts/STRING_LOCAL.json", [](platform::Json& j) {
    for (platform::Json& row : j)
      if (row["INDEX"] == 600001) row["SCRIPT"].erase("KOREAN");
  });
  run = Check();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("error: " + file +
                         ": label \"UITest/Title\": text 600001 has no KOREAN text in "),
            std::string::npos)
      << run.err;
}

TEST_F(CheckerTest, SampleContentPassesWithTheGamesTemplates) {
  // The pictures and sounds are generated at build time; the test command checks them too.
  m_ResourceDir = fs::path(OMBRELUNE_SOURCE_DIR) / "resources";
  // Passing false leaves out --assets, so this run does not need the generated pictures and
  // sounds.
  ToolRun run = Check((fs::path(OMBRELUNE_SOURCE_DIR) / "content").string(), false);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("true ending"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("templates: "), std::string::npos) << run.out;
}

}  // namespace
