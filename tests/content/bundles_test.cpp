// Content bundles end to end: the content tool's build of a fixture folder, reading every bundle
// back, the manifest, damaged and foreign files, and the bundle cache against a loopback server.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "../support/LocalHttpServer.h"
#include "../support/ManualHost.h"
#include "../support/TempDir.h"
#include "lib/ContentBuilder.h"
#include "delivery/BundleManager.h"
#include "frame/Engine.h"
#include "platform/Host.h"
#include "platform/Http.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Resources.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Scene.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// Entry names inside a bundle begin with this path. The source's first folder picks the bundle and
// drops out of the name: scripts/Scripts/ITEM.json becomes this prefix plus Scripts/ITEM.json.
const std::string kPrefix = "Assets/Editor Default Resources/BundleResources/";

using test_support::TempDir;

// Missing parent folders are created and an existing file is replaced. The stream is a temporary,
// so the file is closed by the time this returns and can be read back at once.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}
void WriteText(const fs::path& path, const std::string& text) {
  WriteBytes(path, Bytes(text.begin(), text.end()));
}
// A file that cannot be read gives the same empty result as an empty file.
Bytes ReadBytes(const fs::path& path) {
  auto bytes = platform::ReadFile(path);
  return bytes ? *bytes : Bytes{};
}
std::string Md5Of(const fs::path& path) {
  Bytes bytes = ReadBytes(path);
  return platform::Md5Hex(bytes.data(), bytes.size());
}
// Finds the needle as one unbroken run of bytes, which is how the tests tell an entry stored as it
// is from a compressed one.
bool Contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}
bool AnyContains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// A w x h PNG of one colour.
Bytes Png(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  // RGBA32 puts the bytes in memory as red, green, blue, alpha on any machine, the order in which
  // the atlas test reads its pixels back.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, a));
  // The picture passes through a file, and its bytes are read before this folder object is
  // destroyed at the end of the function.
  TempDir dir;
  fs::path file = dir / "p.png";
  IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
  return ReadBytes(file);
}

// A short 8-bit mono RIFF WAVE.
Bytes Wav() {
  // 800 samples at 8000 a second last a tenth of a second.
  const uint32_t samples = 800, rate = 8000;
  Bytes out;
  auto put = [&](const std::string& s) { out.insert(out.end(), s.begin(), s.end()); };
  // RIFF numbers are little-endian, so the lowest byte goes out first whatever the machine's own
  // order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  };
  put("RIFF");
  // The size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
  // the data chunk's header, then the samples. That is 36 + 800 = 836 here, in a file of 844
  // bytes.
  u32(36 + samples);
  put("WAVEfmt ");
  u32(16);
  // Format 1 is plain PCM, and the 1 after it is the channel count.
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second equal the sample rate because one mono 8-bit sample takes one byte; the block
  // size that follows is 1 for the same reason.
  u32(rate);
  u16(1);
  u16(8);
  put("data");
  u32(samples);
  // A square wave around 128, the silent level of unsigned 8-bit sound: ten samples at 68, then
  // ten at 188, and so on. At 8000 samples a second, a period of 20 gives 400 Hz.
  for (uint32_t i = 0; i < samples; ++i) out.push_back(uint8_t(128 + ((i / 10) % 2 ? 60 : -60)));
  return out;
}

// The fixture content folder: a table, a story file, an atlas of two pictures with a border, a
// picture and a sound.
struct Fixture {
  // The repeated rows shrink well under compression; the build test expects this text not to
  // appear as plain bytes in its bundle.
  std::string table =
      R"([{"ITEM_CODE": 5001, "QTY": 3, "NAME": "ruby"},
 {"ITEM_CODE": 3000, "QTY": 1, "NAME": "hint"},
 {"ITEM_CODE": 4000, "QTY": 1, "NAME": "ticket"},
 {"ITEM_CODE": 4000, "QTY": 1, "NAME": "ticket"},
 {"ITEM_CODE": 4000, "QTY": 1, "NAME": "ticket"}]
)";
  std::string story = R"([{"INDEX": 1, "TEXT": "Bonsoir."}, {"INDEX": 2, "TEXT": "Encore toi ?"}])";
  Bytes redPng = Png(10, 12, 255, 0, 0);
  // Half-transparent with full blue: the atlas test expects 255 and 128 back, so packing must not
  // multiply the colour by the alpha.
  Bytes bluePng = Png(24, 8, 0, 0, 255, 128);
  Bytes picture = Png(6, 5, 10, 200, 30);
  Bytes sound = Wav();

  // The first folder under src names the bundle. There is none here for shop, event or dlc, which
  // must still be built as empty bundles. The README and the dot file must be passed over; the
  // latter is not JSON and would fail the build if it were parsed.
  void WriteTo(const fs::path& src) const {
    WriteText(src / "scripts/Scripts/ITEM.json", table);
    WriteText(src / "scripts/Scripts/English/EP_01.json", story);
    WriteBytes(src / "atlas/Atlas/Icons/red.png", redPng);
    WriteBytes(src / "atlas/Atlas/Icons/blue.png", bluePng);
    // The borders file sits beside the atlas folder and shares its name. A sprite it does not
    // mention, such as red, gets a border of zeros.
    WriteText(src / "atlas/Atlas/Icons.borders.json", R"({"blue": [3, 2, 3, 2]})");
    WriteBytes(src / "textures/Textures/Lobby/Banner/English/sale.png", picture);
    WriteBytes(src / "sound/Sound/Effect/Touch_01.wav", sound);
    WriteText(src / "README.md", "top-level files are documentation");
    WriteText(src / "scripts/.hidden.json", "not json, and skipped");
  }
};

// The result lands in out/AOS/ followed by the version, so callers that keep the default look in
// out/AOS/1.
content::BuildResult BuildFixture(const fs::path& src, const fs::path& out, int version = 1) {
  content::BuildOptions options;
  options.source = src;
  options.output = out;
  options.version = version;
  return content::ContentBuilder::Build(options);
}

// Paths are relative to dir, so two trees can be compared, and sorted, because a directory is
// walked in no fixed order. A missing folder gives an empty list instead of an exception, through
// the error code.
std::vector<fs::path> FilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), dir));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// ---- the tool's build, read back

TEST(ContentBuild, WritesTheListTheManifestAndEveryBundleReadableBack) {
  TempDir dir;
  Fixture fixture;
  fixture.WriteTo(dir / "src");
  content::BuildResult result = BuildFixture(dir / "src", dir / "out", 7);
  ASSERT_TRUE(result.ok) << Joined(result.errors);
  fs::path folder = dir / "out/AOS/7";
  EXPECT_EQ(result.folder, folder);

  // The bundle list: the manifest's file and hash, each bundle's size and their total.
  auto list = platform::Json::parse(*platform::ReadTextFile(folder / "BundleData.json"));
  ASSERT_EQ(list["MANIFEST_NAME"], "manifest");
  EXPECT_EQ(list["HASH"], Md5Of(folder / "manifest"));
  uint64_t total = 0;
  std::vector<std::string> sizeNames;
  for (const auto& [name, size] : list["BUNDLE_SIZE"].items()) {
    sizeNames.push_back(name);
    EXPECT_EQ(size.get<uint64_t>(), fs::file_size(folder / name)) << name;
    total += size.get<uint64_t>();
  }
  EXPECT_EQ(list["TOTAL_SIZE"].get<uint64_t>(), total);
  // The names were collected in the order the list holds them, so this checks their order as well
  // as the set.
  EXPECT_EQ(sizeNames, content::ContentBuilder::BundleNames());

  // The manifest: every bundle in the fixed order, with the MD5 of its file.
  std::string error;
  // The manifest is itself an archive with a single entry, so it is opened like a bundle before it
  // is parsed.
  auto manifestBundle = platform::BundleArchive::Open(folder / "manifest", error);
  ASSERT_TRUE(manifestBundle) << error;
  EXPECT_EQ(manifestBundle->EntryNames(), std::vector<std::string>{"AssetBundleManifest"});
  auto manifest = platform::BundleManifest::FromArchive(*manifestBundle, error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->Names(), (std::vector<std::string>{"scripts", "atlas", "shop", "sound",
                                                         "textures", "event", "dlc"}));
  for (const auto& bundle : manifest->Bundles()) {
    EXPECT_EQ(bundle.hash, Md5Of(folder / bundle.name)) << bundle.name;
    auto archive = platform::BundleArchive::Open(folder / bundle.name, error);
    EXPECT_TRUE(archive) << bundle.name << ": " << error;  // empty bundles are archives too
  }

  // Entries by build path, the same bytes as the sources.
  auto scripts = platform::BundleArchive::Open(folder / "scripts", error);
  ASSERT_TRUE(scripts) << error;
  // Entries are ordered by path, not by when they were written: English/ sorts before ITEM.json.
  EXPECT_EQ(scripts->EntryNames(), (std::vector<std::string>{kPrefix + "Scripts/English/EP_01.json",
                                                             kPrefix + "Scripts/ITEM.json"}));
  EXPECT_EQ(scripts->ReadText(kPrefix + "Scripts/ITEM.json"), fixture.table);
  EXPECT_EQ(scripts->ReadText(kPrefix + "Scripts/English/EP_01.json"), fixture.story);
  EXPECT_FALSE(scripts->Has("Scripts/ITEM.json"));  // names are full build paths
  EXPECT_FALSE(scripts->Read(kPrefix + "Scripts/NONE.json").has_value());

  auto textures = platform::BundleArchive::Open(folder / "textures", error);
  ASSERT_TRUE(textures) << error;
  EXPECT_EQ(textures->Read(kPrefix + "Textures/Lobby/Banner/English/sale.png"), fixture.picture);
  auto sound = platform::BundleArchive::Open(folder / "sound", error);
  ASSERT_TRUE(sound) << error;
  EXPECT_EQ(sound->Read(kPrefix + "Sound/Effect/Touch_01.wav"), fixture.sound);

  // Pictures and sounds are stored as they are, tables compressed.
  EXPECT_TRUE(Contains(ReadBytes(folder / "sound"), fixture.sound));
  EXPECT_TRUE(Contains(ReadBytes(folder / "textures"), fixture.picture));
  EXPECT_FALSE(
      Contains(ReadBytes(folder / "scripts"), Bytes(fixture.table.begin(), fixture.table.end())));

  // The packed atlas loads as the UI loads atlases, with each sprite's pixels and border.
  auto atlasBundle = platform::BundleArchive::Open(folder / "atlas", error);
  ASSERT_TRUE(atlasBundle) << error;
  // The build folds the borders into the packed atlas, so the file that held them is not an entry.
  EXPECT_FALSE(atlasBundle->Has(kPrefix + "Atlas/Icons.borders.json"));
  std::vector<std::string> problems;
  // The loader gets its files through this callback, so the descriptor and sheet come out of the
  // bundle and not from disk.
  auto atlas = ui::Atlas::Load(
      "Icons", kPrefix + "Atlas/Icons.prefab",
      [&](const std::string& path) { return atlasBundle->Read(path); }, problems);
  ASSERT_TRUE(atlas) << Joined(problems);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  ASSERT_EQ(atlas->SpriteCount(), 2u);
  struct Expect {
    const char* name;
    int w, h;
    uint8_t r, g, b, a;
    int borderLeft, borderBottom;
  };
  // The last two numbers are the left and bottom borders: 3 and 2 for blue, from [3, 2, 3, 2], and
  // zeros for red.
  for (const Expect& e :
       {Expect{"red", 10, 12, 255, 0, 0, 255, 0, 0}, Expect{"blue", 24, 8, 0, 0, 255, 128, 3, 2}}) {
    const ui::AtlasSprite* sprite = atlas->Find(e.name);
    ASSERT_TRUE(sprite) << e.name;
    EXPECT_EQ(sprite->rect.w, e.w);
    EXPECT_EQ(sprite->rect.h, e.h);
    EXPECT_EQ(sprite->borderLeft, e.borderLeft);
    EXPECT_EQ(sprite->borderBottom, e.borderBottom);
    SDL_Surface* sheet = atlas->GetImage()->Surface();
    // The first and last pixel of the sprite are sampled; a rectangle shifted by even one pixel
    // would put one of them outside the solid colour.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{e.w - 1, e.h - 1}}) {
      // Rows are pitch bytes apart, which may be more than width times 4, so the row offset must
      // use the pitch. Each pixel then takes 4 bytes.
      auto* pixel = static_cast<uint8_t*>(sheet->pixels) + (sprite->rect.y + y) * sheet->pitch +
                    (sprite->rect.x + x) * 4;
      EXPECT_EQ(pixel[0], e.r) << e.name;
      EXPECT_EQ(pixel[1], e.g) << e.name;
      EXPECT_EQ(pixel[2], e.b) << e.name;
      EXPECT_EQ(pixel[3], e.a) << e.name;
    }
  }
  const ui::AtlasSprite* red = atlas->Find("red");
  const ui::AtlasSprite* blue = atlas->Find("blue");
  // A gap of at least 2 pixels on one axis is enough, whichever of the two sprites comes first.
  bool apart = red->rect.x + red->rect.w + 2 <= blue->rect.x ||
               blue->rect.x + blue->rect.w + 2 <= red->rect.x ||
               red->rect.y + red->rect.h + 2 <= blue->rect.y ||
               blue->rect.y + blue->rect.h + 2 <= red->rect.y;
  EXPECT_TRUE(apart) << "sprites overlap or touch";
}

TEST(ContentBuild, BuildingTwiceGivesTheSameBytesInAnyTimeZone) {
  TempDir dir;
  Fixture().WriteTo(dir / "src");
  content::BuildResult first = BuildFixture(dir / "src", dir / "one");
  ASSERT_TRUE(first.ok) << Joined(first.errors);

  // Entry times are stored as local time; another zone must not change a byte.
  std::string oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
  // Remembered apart from the text, because an unset TZ and an empty one are different: the
  // variable has to be removed again, not set to nothing.
  bool hadTz = std::getenv("TZ") != nullptr;
  setenv("TZ", "Pacific/Auckland", 1);
  // Makes the C library read the changed zone before the second build starts.
  tzset();
  content::BuildResult second = BuildFixture(dir / "src", dir / "two");
  // The zone is put back before the result is asserted, since a failed ASSERT leaves the test at
  // once and the tests after it would run in the wrong zone.
  if (hadTz) {
    setenv("TZ", oldTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  ASSERT_TRUE(second.ok) << Joined(second.errors);

  auto files = FilesUnder(dir / "one");
  EXPECT_EQ(files.size(), 9u);  // the list, the manifest and seven bundles
  // The names are compared first, so a file present in only one of the builds shows up here before
  // the bytes are compared.
  EXPECT_EQ(files, FilesUnder(dir / "two"));
  for (const fs::path& file : files) {
    EXPECT_EQ(ReadBytes(dir / "one" / file), ReadBytes(dir / "two" / file)) << file;
  }
  EXPECT_EQ(first.manifestHash, second.manifestHash);
}

TEST(ContentBuild, ReportsEveryProblemWithItsFileAndWritesNothing) {
  struct Case {
    const char* what;
    // Applied to a fresh, valid fixture, so the damage it does is the only cause of the errors
    // reported.
    std::function<void(const fs::path&)> spoil;
    std::vector<std::string> expected;  // pieces of the reported lines
  };
  const Case cases[] = {
      {"malformed table",
       [](const fs::path& src) {
         WriteText(src / "scripts/Scripts/SHOP.json", "[{\"A\": 1},\n {\"B\": }]");
       },
       {"Scripts/SHOP.json:2:8: malformed JSON"}},
      {"truncated story",
       [](const fs::path& src) {
         // The text is 12 characters long, so the error falls at column 13, one past the end.
         WriteText(src / "scripts/Scripts/English/EP_02.json", "[{\"INDEX\": 1");
       },
       {"EP_02.json:1:13: malformed JSON"}},
      {"two problems at once",
       [](const fs::path& src) {
         // Two bad files in two different bundles: the build must go on after the first problem
         // and report both. The lone brace fails past its end, at column 2.
         WriteText(src / "scripts/Scripts/A.json", "{");
         // Column 2 is the o, where the text stops being the word null.
         WriteText(src / "shop/Shop/B.json", "nope");
       },
       {"A.json:1:2", "B.json:1:2"}},
      {"unknown bundle folder",
       [](const fs::path& src) { WriteText(src / "textrues/x.png", "x"); },
       {"textrues: not a bundle folder"}},
      {"non-picture in an atlas folder",
       [](const fs::path& src) { WriteText(src / "atlas/Atlas/Icons/notes.txt", "x"); },
       {"notes.txt: an atlas folder holds PNG pictures only"}},
      {"damaged picture in an atlas folder",
       [](const fs::path& src) { WriteText(src / "atlas/Atlas/Icons/broken.png", "not a png"); },
       {"sprite \"broken\": not a picture"}},
      {"border wider than its sprite",
       [](const fs::path& src) {
         // Red is 10 pixels wide, and 6 + 6 = 12 leaves no room for both side borders.
         WriteText(src / "atlas/Atlas/Icons.borders.json", R"({"red": [6, 0, 6, 0]})");
       },
       {"border [6, 0, 6, 0] does not fit"}},
      {"border for a missing sprite",
       [](const fs::path& src) {
         WriteText(src / "atlas/Atlas/Icons.borders.json", R"({"green": [1, 1, 1, 1]})");
       },
       {"\"green\" is not a picture of the atlas"}},
      {"borders without an atlas",
       [](const fs::path& src) { WriteText(src / "atlas/Atlas/Other.borders.json", "{}"); },
       {"no atlas folder Atlas/Other/"}},
      {"atlas folder and a file of the same entry",
       [](const fs::path& src) { WriteText(src / "atlas/Atlas/Icons.png", "x"); },
       {"added twice"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Fixture().WriteTo(dir / "src");
    c.spoil(dir / "src");
    content::BuildResult result = BuildFixture(dir / "src", dir / "out");
    EXPECT_FALSE(result.ok) << c.what;
    // The number of errors must match as well, so one problem may not cause further reports.
    EXPECT_EQ(result.errors.size(), c.expected.size()) << c.what << "\n" << Joined(result.errors);
    for (const std::string& piece : c.expected) {
      EXPECT_TRUE(AnyContains(result.errors, piece)) << c.what << ": no \"" << piece << "\" in\n"
                                                     << Joined(result.errors);
    }
    // The other bundles of the fixture are sound, yet one problem must keep the whole output
    // folder from being created.
    EXPECT_FALSE(fs::exists(dir / "out")) << c.what;
  }
}

TEST(ContentBuild, CommandLineBuildsAndFailsWithOneLinePerProblem) {
  fs::path tool = fs::path(OMBRELUNE_TEST_BIN_DIR) / "ombrelune-content";
  ASSERT_TRUE(fs::exists(tool));
  TempDir dir;
  Fixture().WriteTo(dir / "src");
  // Runs the tool through the shell with both outputs sent to files, which the next call
  // overwrites, so they must be read before then.
  auto run = [&](const std::string& args) {
    std::string command = tool.string() + " " + args + " >" + (dir / "stdout").string() + " 2>" +
                          (dir / "stderr").string();
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked; -1 stands
    // for a tool that did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("--help"), 0);
  EXPECT_NE(platform::ReadTextFile(dir / "stdout")->find("build SRC OUT"), std::string::npos);
  EXPECT_EQ(run("build " + (dir / "src").string() + " " + (dir / "out").string() + " --version 3"),
            0);
  EXPECT_TRUE(fs::exists(dir / "out/AOS/3/BundleData.json"));

  WriteText(dir / "src/scripts/Scripts/BAD.json", "[1,");
  // Exit code 1 means the content has problems, while 2, below, means the command line itself is
  // wrong: a missing output folder or a negative version.
  EXPECT_EQ(run("build " + (dir / "src").string() + " " + (dir / "bad").string()), 1);
  std::string err = *platform::ReadTextFile(dir / "stderr");
  // The broken table is 3 characters long, so the error is at column 4, just past its end.
  EXPECT_NE(err.find("BAD.json:1:4: malformed JSON"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "bad"));
  EXPECT_EQ(run("build " + (dir / "src").string()), 2);
  EXPECT_EQ(run("build a b --version -1"), 2);
}

// ---- the container

TEST(BundleArchive, FilesThatAreNotSoundArchivesFailCleanly) {
  TempDir dir;
  Fixture().WriteTo(dir / "src");
  ASSERT_TRUE(BuildFixture(dir / "src", dir / "out").ok);
  Bytes good = ReadBytes(dir / "out/AOS/1/scripts");
  // The damaged copies cut this file in half and change a byte near its end, so it has to be of
  // some size.
  ASSERT_GT(good.size(), 100u);

  Bytes noise(4096);
  // The bytes follow a formula, so the noise is the same on every run.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 7919 % 251);
  Bytes truncated(good.begin(), good.begin() + good.size() / 2);
  Bytes badDirectory = good;
  // Without a comment, a zip file ends in a 22-byte record whose directory offset begins at byte
  // 16, that is 22 - 16 = 6 bytes from the end. The XOR is sure to change the byte.
  badDirectory[badDirectory.size() - 6] ^= 0x55;  // the directory's offset
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty file", {}},
      {"text", Bytes{'{', '}', '\n'}},
      {"noise", noise},
      {"first half of a bundle", truncated},
      {"damaged directory offset", badDirectory},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "candidate", c.bytes);
    std::string error;
    EXPECT_FALSE(platform::BundleArchive::Open(dir / "candidate", error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // Emptied so that the check on the memory form cannot pass on the message left by the file
    // form.
    error.clear();
    EXPECT_FALSE(platform::BundleArchive::OpenMemory(c.bytes, c.what, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_FALSE(platform::BundleArchive::Open(dir / "absent", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

  // A damaged entry fails its own read (checksum), and the others stay readable.
  Bytes sound = ReadBytes(dir / "out/AOS/1/sound");
  // Wav() gives the same bytes each time and sounds are stored uncompressed, so the entry can be
  // found by searching. Byte 100 of it lies past the 44-byte header, among the samples.
  Bytes wav = Wav();
  auto at = std::search(sound.begin(), sound.end(), wav.begin(), wav.end());
  ASSERT_NE(at, sound.end());
  *(at + 100) ^= 0xff;
  auto damaged = platform::BundleArchive::OpenMemory(sound, "sound", error);
  ASSERT_TRUE(damaged) << error;
  // Takes away the problems reported so far, so that the check below sees only what this Read
  // reports.
  platform::TakeReportedProblems();
  // The archive's directory is intact, so the entry is still listed; the damage shows only when
  // its data is read.
  EXPECT_TRUE(damaged->Has(kPrefix + "Sound/Effect/Touch_01.wav"));
  EXPECT_FALSE(damaged->Read(kPrefix + "Sound/Effect/Touch_01.wav").has_value());
  EXPECT_TRUE(AnyContains(platform::TakeReportedProblems(), "Touch_01.wav"));
}

TEST(BundleArchive, OpenCheckedTellsAWrongFileFromADamagedOne) {
  TempDir dir;
  platform::BundleArchiveWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Add("a.json", Bytes{'[', ']'}, error)) << error;
  // A repeated name and a name that climbs out of the folder are refused, and the writer stays
  // usable: the archive written next holds the first entry.
  EXPECT_FALSE(writer.Add("a.json", Bytes{}, error));
  EXPECT_FALSE(writer.Add("../up.json", Bytes{}, error));
  ASSERT_TRUE(writer.WriteTo(dir / "a", error)) << error;
  auto md5 = *platform::Md5::FromHex(Md5Of(dir / "a"));

  platform::BundleArchive::OpenError why;
  EXPECT_TRUE(platform::BundleArchive::OpenChecked(dir / "a", md5, 0, why, error));
  EXPECT_EQ(why, platform::BundleArchive::OpenError::None);
  // One changed bit is enough: the file is a valid archive, so only the expected hash can make
  // this fail.
  auto other = md5;
  other[0] ^= 1;
  EXPECT_FALSE(platform::BundleArchive::OpenChecked(dir / "a", other, 0, why, error));
  EXPECT_EQ(why, platform::BundleArchive::OpenError::WrongHash);
  WriteText(dir / "b", "plain text, not a zip archive at all");
  // The text file is checked against its own hash, so it passes that test and fails only for not
  // being an archive.
  auto textMd5 = *platform::Md5::FromHex(Md5Of(dir / "b"));
  EXPECT_FALSE(platform::BundleArchive::OpenChecked(dir / "b", textMd5, 0, why, error));
  EXPECT_EQ(why, platform::BundleArchive::OpenError::NotAnArchive);
}

// ---- the manifest

TEST(BundleManifest, ParsesInOrderAndRefusesBadFields) {
  std::string error;
  auto manifest = platform::BundleManifest::Parse(
      R"({"bundles": [{"name": "sound", "hash": "0123456789ABCDEF0123456789abcdef"},
                      {"name": "atlas", "hash": "ffffffffffffffffffffffffffffffff"}]})",
      error);
  ASSERT_TRUE(manifest) << error;
  // The order of the text is kept and not sorted, so sound stays ahead of atlas.
  EXPECT_EQ(manifest->Names(), (std::vector<std::string>{"sound", "atlas"}));
  // Hashes are brought to lower case on parsing, whatever case the text used.
  EXPECT_EQ(manifest->HashOf("sound"), "0123456789abcdef0123456789abcdef");
  EXPECT_FALSE(manifest->HashOf("scripts").has_value());
  // Writing the manifest out and parsing it again must keep the names and their order.
  auto again = platform::BundleManifest::Parse(manifest->ToJson(), error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Names(), manifest->Names());

  const std::string hash = "\"0123456789abcdef0123456789abcdef\"";
  struct Case {
    std::string text;
    const char* expected;
  };
  // The number 1e400 is beyond what a double can hold. The 100000 nested arrays must end in an
  // error about depth, where a parser that recursed without a limit could run out of stack.
  const Case cases[] = {
      {"{\"bundles\": [", "not valid JSON"},
      {"{\"bundles\": [1e400]}", "number overflow parsing '1e400'"},
      {"{\"bundles\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nested deeper than"},
      {"[]", "not a JSON object"},
      {"{}", "\"bundles\" array"},
      {"{\"bundles\": [1]}", "bundles[0] is not an object"},
      {"{\"bundles\": [{\"hash\": " + hash + "}]}", "\"name\" text"},
      {"{\"bundles\": [{\"name\": \"a\"}]}", "\"hash\" text"},
      {"{\"bundles\": [{\"name\": \"a\", \"hash\": 5}]}", "\"hash\" text"},
      {"{\"bundles\": [{\"name\": \"../a\", \"hash\": " + hash + "}]}", "not a valid bundle name"},
      {"{\"bundles\": [{\"name\": \"a\", \"hash\": \"abc\"}]}", "not 32 hexadecimal digits"},
      {"{\"bundles\": [{\"name\": \"a\", \"hash\": " + hash +
           "}, {\"name\": \"a\", \"hash\": " + hash + "}]}",
       "listed twice"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(platform::BundleManifest::Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
  }
}

// ---- the cache

// A built content version served by a loopback server, and a cache in a fresh folder.
class BundleCacheTest : public ::testing::Test {
 protected:
  // The order matters: the content is built, the server is started on it, and only then are the
  // client and the cache that uses it created. A failed ASSERT here makes gtest skip the test
  // body.
  void SetUp() override {
    Fixture().WriteTo(m_Dir / "src");
    auto built = BuildFixture(m_Dir / "src", m_Dir / "out");
    ASSERT_TRUE(built.ok) << Joined(built.errors);
    m_Manifest = built.manifest;
    m_Served = m_Dir / "out/AOS/1";

    // The pattern takes lower-case letters only. The handler runs on the server's threads while
    // the test runs on its own, which is why the counter and the mode are atomic.
    m_Server.Get(R"(/AOS/1/([a-z]+))", [this](const httplib::Request& req, httplib::Response& res) {
      // Counted before the mode is looked at, so failed answers count too and a test can prove
      // that nothing was asked for.
      ++m_Requests;
      std::string name = req.matches[1];
      if (m_Mode == Mode::Partial) {
        // Promises the whole file, sends half of it, then drops the connection.
        auto bytes = std::make_shared<Bytes>(ReadBytes(m_Served / name));
        // The provider is called after this handler has returned, so it holds the bytes through a
        // shared pointer.
        res.set_content_provider(bytes->size(), "application/octet-stream",
                                 [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                   // The first call, at offset 0, sends half the file; the next
                                   // comes with a larger offset and gives up, which closes the
                                   // connection short of the promised length.
                                   if (offset > 0) return false;
                                   sink.write(reinterpret_cast<const char*>(bytes->data()),
                                              bytes->size() / 2);
                                   return true;
                                 });
        return;
      }
      // Sends a complete, valid bundle under the wrong name, so the transfer succeeds and only the
      // hash can reveal the mistake.
      if (m_Mode == Mode::WrongBytes) name = name == "scripts" ? "sound" : "scripts";
      if (!fs::exists(m_Served / name)) {
        res.status = 404;
        return;
      }
      Bytes bytes = ReadBytes(m_Served / name);
      res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
    });
    ASSERT_TRUE(m_Server.Start());
    m_Http = platform::CreateCurlHttp(m_Host, 1);
    m_Cache = std::make_unique<platform::BundleCache>(m_Host, *m_Http, m_Dir / "data/bundles");
  }

  // Taken down in reverse: the cache uses the client, so it goes first, and the server stops last,
  // when neither is left to call it.
  void TearDown() override {
    m_Cache.reset();
    m_Http.reset();
    m_Server.Shutdown();
  }

  std::string Url(const std::string& name) const { return m_Server.Url("/AOS/1/" + name); }
  // The name must be in the manifest, since the result is dereferenced unchecked; the test for an
  // absent bundle makes up its own hash.
  std::string HashOf(const std::string& name) const { return *m_Manifest.HashOf(name); }

  // Get, run to its end on this (the main) thread; the callback must come once, never inside Get.
  std::shared_ptr<platform::BundleRequest> Fetch(const std::string& name, const std::string& hash,
                                                 std::string url = {}) {
    int calls = 0;
    // Still true while Get is running, so a callback made from inside Get fails the expectation in
    // the lambda.
    bool inside = true;
    auto request = m_Cache->Get(url.empty() ? Url(name) : url, name, hash, 0,
                                [&](const platform::BundleRequest& r) {
                                  ++calls;
                                  EXPECT_FALSE(inside);
                                  EXPECT_TRUE(r.IsFinished());
                                });
    inside = false;
    auto until = Clock::now() + 10s;
    // The result reaches this thread as posted work, so nothing arrives unless RunPosted is
    // called. The wait ends after ten seconds, and the count below then fails the test instead of
    // letting it hang.
    while (calls == 0 && Clock::now() < until) {
      m_Host.RunPosted();
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(calls, 1) << name;
    EXPECT_TRUE(request->IsFinished()) << name;
    return request;
  }

  // Files in the cache folder other than stored bundles and the cache's record (temporary
  // downloads left behind).
  std::vector<fs::path> Leftovers() const {
    std::vector<fs::path> out;
    for (const fs::path& file : FilesUnder(m_Dir / "data/bundles")) {
      if (file == "checked.json") continue;
      // A hidden file counts as left over even when it ends in .bundle.
      if (file.extension() != ".bundle" || file.filename().string().front() == '.') {
        out.push_back(file);
      }
    }
    return out;
  }

  // Normal sends the file asked for, WrongBytes another bundle's whole file, and Partial half of
  // the right one.
  enum class Mode { Normal, WrongBytes, Partial };
  // Members are destroyed in reverse order, so the folder, the host and the server outlive the
  // client and the cache that work with them.
  TempDir m_Dir;
  fs::path m_Served;
  platform::BundleManifest m_Manifest;
  test_support::ManualHost m_Host;
  test_support::LocalHttpServer m_Server;
  std::atomic<int> m_Requests{0};
  std::atomic<Mode> m_Mode{Mode::Normal};
  std::unique_ptr<platform::Http> m_Http;
  std::unique_ptr<platform::BundleCache> m_Cache;
};

TEST_F(BundleCacheTest, DownloadsStoresAndThenAnswersFromTheCache) {
  EXPECT_TRUE(m_Cache->IsReady());
  const std::string hash = HashOf("scripts");
  EXPECT_FALSE(m_Cache->IsCached("scripts", hash));

  auto first = Fetch("scripts", hash);
  ASSERT_TRUE(first->IsDone()) << first->Error();
  EXPECT_FALSE(first->FromCache());
  EXPECT_EQ(first->Progress(), 1.0f);
  ASSERT_TRUE(first->Bundle());
  EXPECT_TRUE(first->Bundle()->Has(kPrefix + "Scripts/ITEM.json"));
  // This count is the base for the rest of the test: it must stay at 1 through the upper-case
  // lookup and rise to 2 only for the sound bundle.
  EXPECT_EQ(m_Requests, 1);
  EXPECT_TRUE(m_Cache->IsCached("scripts", hash));
  EXPECT_EQ(m_Cache->PathOf("scripts", hash), m_Dir / "data/bundles/scripts" / (hash + ".bundle"));
  EXPECT_EQ(ReadBytes(m_Cache->PathOf("scripts", hash)), ReadBytes(m_Served / "scripts"));
  EXPECT_TRUE(Leftovers().empty());

  // Upper-case hashes name the same version.
  std::string upper = hash;
  // The cast to unsigned char is required because toupper is undefined for negative values, which
  // a plain char can hold.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto second = Fetch("scripts", upper);
  ASSERT_TRUE(second->IsDone()) << second->Error();
  EXPECT_TRUE(second->FromCache());
  EXPECT_EQ(second->Bundle()->ReadText(kPrefix + "Scripts/ITEM.json"), Fixture().table);
  EXPECT_EQ(m_Requests, 1);

  // The blocking form agrees, and downloads what is missing.
  std::string error;
  // Answers on the calling thread, with no posted work to run; this bundle is stored already, so
  // no request is made.
  EXPECT_TRUE(m_Cache->GetSync(Url("scripts"), "scripts", hash, 0, error)) << error;
  auto sound = m_Cache->GetSync(Url("sound"), "sound", HashOf("sound"), 0, error);
  ASSERT_TRUE(sound) << error;
  EXPECT_EQ(m_Requests, 2);
  EXPECT_TRUE(m_Cache->IsCached("sound", HashOf("sound")));
}

TEST_F(BundleCacheTest, WrongPartialOrMissingDownloadsAreNeverStored) {
  struct Case {
    const char* what;
    Mode mode;
    std::string name;
    const char* expected;
  };
  // The three failures come at different stages: after a whole download, in the middle of one, and
  // at the answer's status.
  const Case cases[] = {
      {"another bundle's bytes", Mode::WrongBytes, "scripts", "not the expected file"},
      {"connection closed mid-body", Mode::Partial, "sound", "failed"},
      {"not on the server", Mode::Normal, "nosuch", "HTTP status 404"},
  };
  for (const Case& c : cases) {
    m_Mode = c.mode;
    // The made-up hash has the right form, so the request gets as far as the server and fails
    // there with 404, not at the check of names and hashes.
    std::string hash = c.name == "nosuch" ? std::string(32, 'a') : HashOf(c.name);
    auto request = Fetch(c.name, hash);
    EXPECT_TRUE(request->HasError()) << c.what;
    EXPECT_FALSE(request->Bundle()) << c.what;
    EXPECT_NE(request->Error().find(c.expected), std::string::npos)
        << c.what << ": " << request->Error();
    EXPECT_FALSE(m_Cache->IsCached(c.name, hash)) << c.what;
    EXPECT_TRUE(Leftovers().empty()) << c.what;

    std::string error;
    // The blocking form repeats the same failure and must leave as little behind as the callback
    // form did.
    EXPECT_FALSE(m_Cache->GetSync(Url(c.name), c.name, hash, 0, error)) << c.what;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(m_Cache->IsCached(c.name, hash)) << c.what;
    EXPECT_TRUE(Leftovers().empty()) << c.what;
  }
}

TEST_F(BundleCacheTest, AStoredFileThatNoLongerMatchesIsRemovedAndFetchedAgain) {
  const std::string hash = HashOf("textures");
  ASSERT_TRUE(Fetch("textures", hash)->IsDone());
  fs::path stored = m_Cache->PathOf("textures", hash);
  Bytes bytes = ReadBytes(stored);
  // One bit changes in the middle and the size stays the same, so a look at the length would not
  // notice it.
  bytes[bytes.size() / 2] ^= 0x01;
  WriteBytes(stored, bytes);

  auto again = Fetch("textures", hash);
  ASSERT_TRUE(again->IsDone()) << again->Error();
  EXPECT_FALSE(again->FromCache());
  // One request for the first download and one for its replacement.
  EXPECT_EQ(m_Requests, 2);
  EXPECT_EQ(ReadBytes(stored), ReadBytes(m_Served / "textures"));

  // With the server gone, a damaged copy is still never loaded.
  WriteBytes(stored, Bytes{'P', 'K', 0, 0});
  m_Server.stop();
  auto offline = Fetch("textures", hash);
  EXPECT_TRUE(offline->HasError());
  // The damaged copy is removed even though no replacement could be fetched.
  EXPECT_FALSE(fs::exists(stored));
}

TEST_F(BundleCacheTest, AFileTheRecordVouchesForOpensAtOnceAndIsHashedBehind) {
  const std::string hash = HashOf("textures");
  ASSERT_TRUE(Fetch("textures", hash)->IsDone());
  fs::path stored = m_Cache->PathOf("textures", hash);
  // Stored long ago: this open hashes it, and the record vouches for it from then on.
  auto longAgo = fs::last_write_time(stored) - 60s;
  // The file's time is moved back a minute, and the same value is used again after the damage, so
  // that the time gives no sign of the change.
  fs::last_write_time(stored, longAgo);
  ASSERT_TRUE(Fetch("textures", hash)->FromCache());

  // Blocks lost under an unchanged size, time and inode (a power loss): opened on the record's
  // word, then hashed once the cache is idle, found damaged and removed.
  {
    // Opening for both reading and writing keeps the content, so the bytes are changed in place
    // and the file keeps its size and inode.
    std::fstream file(stored, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(fs::file_size(stored) / 2));
    file.put('\x5a').put('\x5a').put('\x5a');
  }
  // Writing moved the file's time, so it is set back; otherwise the record would no longer match
  // the file.
  fs::last_write_time(stored, longAgo);
  auto trusted = Fetch("textures", hash);
  ASSERT_TRUE(trusted->IsDone());
  EXPECT_TRUE(trusted->FromCache());
  // This loop does not run posted work, so the hashing and the removal have to happen without any
  // help from the main thread.
  auto until = Clock::now() + 10s;
  while (fs::exists(stored) && Clock::now() < until) std::this_thread::sleep_for(1ms);
  EXPECT_FALSE(fs::exists(stored));
  // After the removal the cache must also say that the version is absent, so the next Get
  // downloads it.
  EXPECT_FALSE(m_Cache->IsCached("textures", hash));

  // Downloaded again, it is hashed as before.
  auto again = Fetch("textures", hash);
  ASSERT_TRUE(again->IsDone()) << again->Error();
  EXPECT_FALSE(again->FromCache());
  EXPECT_EQ(ReadBytes(stored), ReadBytes(m_Served / "textures"));
}

TEST_F(BundleCacheTest, ClearAllVersionsRemovesEveryVersionOfOneName) {
  ASSERT_TRUE(Fetch("scripts", HashOf("scripts"))->IsDone());
  ASSERT_TRUE(Fetch("sound", HashOf("sound"))->IsDone());
  // An older version of "scripts" kept beside the current one.
  std::string old(32, 'b');
  // The copy keeps the content of the current version under a hash that is not its own. IsCached
  // still accepts it, so it goes by the stored file and does not hash it.
  fs::copy_file(m_Cache->PathOf("scripts", HashOf("scripts")), m_Cache->PathOf("scripts", old));
  ASSERT_TRUE(m_Cache->IsCached("scripts", old));

  EXPECT_TRUE(m_Cache->ClearAllVersions("scripts"));
  EXPECT_FALSE(m_Cache->IsCached("scripts", HashOf("scripts")));
  EXPECT_FALSE(m_Cache->IsCached("scripts", old));
  // The other bundle must survive, as clearing is by name.
  EXPECT_TRUE(m_Cache->IsCached("sound", HashOf("sound")));
  // The result tells whether anything was removed, so a second call finds nothing and returns
  // false.
  EXPECT_FALSE(m_Cache->ClearAllVersions("scripts"));
}

TEST_F(BundleCacheTest, UnsafeNamesAndHashesAreRefusedWithoutARequest) {
  const std::string good = HashOf("scripts");
  // A file just outside the cache folder that a climbing name would reach.
  WriteText(m_Dir / "data/victim/" / (good + ".bundle"), "keep me");
  struct Case {
    std::string name;
    std::string hash;
  };
  // The names climb out of the folder, are empty, use a capital or a space, or run to 65 letters.
  // The hashes hold a path, have 31 or 33 digits, or use a letter that is not hexadecimal.
  const Case cases[] = {
      {"../victim", good},
      {"scripts/../../victim", good},
      {"", good},
      {"Scripts", good},
      {"a b", good},
      {std::string(65, 'a'), good},
      {"scripts", "../" + good},
      {"scripts", good.substr(1)},
      {"scripts", good + "0"},
      {"scripts", std::string(32, 'g')},
  };
  for (const Case& c : cases) {
    // The address is that of a real bundle, so a request would succeed if one were sent; only the
    // name or the hash can cause the refusal.
    auto request = Fetch(c.name, c.hash, Url("scripts"));
    EXPECT_TRUE(request->HasError()) << c.name << " / " << c.hash;
    EXPECT_NE(request->Error().find("refused"), std::string::npos) << request->Error();
    // A refused pair has no path at all, so there is nothing a caller could open or delete by
    // mistake.
    EXPECT_TRUE(m_Cache->PathOf(c.name, c.hash).empty()) << c.name << " / " << c.hash;
    EXPECT_FALSE(m_Cache->IsCached(c.name, c.hash));
    std::string error;
    EXPECT_FALSE(m_Cache->GetSync(Url("scripts"), c.name, c.hash, 0, error));
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
  }
  // Clearing deletes files, so it must refuse climbing names as well; the file outside the folder
  // is read back below to prove it.
  EXPECT_FALSE(m_Cache->ClearAllVersions("../victim"));
  EXPECT_FALSE(m_Cache->ClearAllVersions(".."));
  EXPECT_EQ(m_Requests, 0);
  EXPECT_EQ(platform::ReadTextFile(m_Dir / "data/victim/" / (good + ".bundle")), "keep me");
  EXPECT_TRUE(FilesUnder(m_Dir / "data/bundles").empty());
}

TEST_F(BundleCacheTest, ACanceledRequestNeverReportsAndAGoneCacheDropsItsWork) {
  bool called = false;
  auto request = m_Cache->Get(Url("scripts"), "scripts", HashOf("scripts"), 0,
                              [&](const platform::BundleRequest&) { called = true; });
  // Posted work has not been run since Get, so the cancel comes before any result could have been
  // delivered.
  request->Cancel();
  auto until = Clock::now() + 300ms;
  // Posted work is run for 300 ms so that a late result would have time to reach the callback.
  while (Clock::now() < until) {
    m_Host.RunPosted();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_FALSE(called);
  // A canceled request does not count as finished, so code that waits for IsFinished alone would
  // wait forever.
  EXPECT_FALSE(request->IsFinished());

  // Destroyed with work in flight: nothing runs afterwards.
  m_Cache->Get(Url("sound"), "sound", HashOf("sound"), 0,
               [&](const platform::BundleRequest&) { called = true; });
  // The host outlives the cache and goes on running posted work below, so whatever the cache left
  // queued must do nothing once it is gone.
  m_Cache.reset();
  until = Clock::now() + 300ms;
  while (Clock::now() < until) {
    m_Host.RunPosted();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_FALSE(called);
}

TEST(BundleVersionMarker, WritesReadsAndClearsOneVersionFolder) {
  TempDir dir;
  platform::ContentVersionMarker marker(dir.Path());
  // A version that was never written reads as empty text, not as an error.
  EXPECT_EQ(marker.Read(3, "manifest"), "");
  EXPECT_TRUE(marker.Write(3, "manifest", "http://cdn.example/AOS/3/manifest"));
  EXPECT_EQ(marker.FolderOf(3), dir / "3");
  EXPECT_EQ(marker.Read(3, "manifest"), "http://cdn.example/AOS/3/manifest");
  // Each version has a folder of its own, so writing 3 leaves 4 without a marker.
  EXPECT_EQ(marker.Read(4, "manifest"), "");
  // Names with a separator of either kind, an empty name and one starting with a dot are refused
  // for writing and read as empty.
  for (const char* bad : {"../manifest", "a/b", "", ".hidden", "x\\y"}) {
    EXPECT_FALSE(marker.Write(3, bad, "x")) << bad;
    EXPECT_EQ(marker.Read(3, bad), "") << bad;
  }
  EXPECT_TRUE(marker.Clear(3));
  EXPECT_FALSE(fs::exists(dir / "3"));
  // Clear reports whether there was a folder to remove, so the second call returns false.
  EXPECT_FALSE(marker.Clear(3));
}

// ---- the loaded bundles of the game

class BundleManagerTest : public ::testing::Test {
 protected:
  // The host is set before it is started, and both come before any test asks for the manager.
  void SetUp() override {
    Tirvex::SetHost(&m_Host);
    m_Host.Start(m_App);
  }
  // The manager and the scene's objects are destroyed and flushed while the host is still set;
  // clearing the host comes last, so nothing is taken down without one.
  void TearDown() override {
    Tirvex::BundleManager::Instance().DisposeObject();
    m_Host.Scene().Root().DestroyChildren();
    m_Host.Scene().FlushDestroyed();
    Tirvex::SetHost(nullptr);
  }
  platform::HeadlessHost m_Host;
  platform::Application m_App;
};

TEST_F(BundleManagerTest, LoadsABuiltContentFolderAndServesEntries) {
  TempDir dir;
  Fixture fixture;
  fixture.WriteTo(dir / "src");
  ASSERT_TRUE(BuildFixture(dir / "src", dir / "out").ok);
  fs::path folder = dir / "out/AOS/1";

  auto& manager = Tirvex::BundleManager::Instance();
  EXPECT_FALSE(manager.HasBundle("scripts"));
  // Asking before anything is loaded gives an empty result, the same as a missing entry or an
  // unknown bundle further down.
  EXPECT_FALSE(manager.LoadEntry("scripts", kPrefix + "Scripts/ITEM.json").has_value());
  std::string error;
  ASSERT_TRUE(manager.LoadContentFolder(folder, error)) << error;
  // All seven count, including those the fixture has no files for, such as dlc.
  EXPECT_EQ(manager.LoadedCount(), 7u);
  EXPECT_TRUE(manager.HasBundle("dlc"));
  auto table = manager.LoadEntry("scripts", kPrefix + "Scripts/ITEM.json");
  ASSERT_TRUE(table);
  EXPECT_EQ(std::string(table->begin(), table->end()), fixture.table);
  EXPECT_EQ(manager.LoadBundleObject("sound", kPrefix + "Sound/Effect/Touch_01.wav"),
            fixture.sound);
  EXPECT_FALSE(manager.LoadEntry("scripts", kPrefix + "Scripts/NONE.json").has_value());
  EXPECT_FALSE(manager.LoadEntry("none", kPrefix + "Scripts/ITEM.json").has_value());

  // A restart forgets them; a fresh manager starts empty.
  manager.DisposeObject();
  m_Host.Scene().FlushDestroyed();
  // Instance() is asked again because the old reference must not be used once the manager has been
  // disposed of and flushed.
  EXPECT_FALSE(Tirvex::BundleManager::Instance().HasBundle("scripts"));

  // A bundle that does not match the manifest loads nothing at all.
  Bytes sound = ReadBytes(folder / "sound");
  // Changing a single bit of the last byte keeps the size but gives another MD5 than the manifest
  // lists.
  sound.back() ^= 1;
  WriteBytes(folder / "sound", sound);
  EXPECT_FALSE(Tirvex::BundleManager::Instance().LoadContentFolder(folder, error));
  EXPECT_NE(error.find("sound"), std::string::npos) << error;
  // The other six bundles are intact, yet none may stay loaded: the folder is taken as a whole or
  // not at all.
  EXPECT_EQ(Tirvex::BundleManager::Instance().LoadedCount(), 0u);
}

}  // namespace
