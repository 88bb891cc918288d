// The notice picture cache (names that stay inside the cache folder, the picture before its
// descriptor, a broken entry counting as absent) and which notices show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "server/NoticeCache.h"
#include "server/UINotice.h"

namespace {

namespace fs = std::filesystem;

// Swaps the process-wide data folder for a scratch one around each fixture test, then calls the
// cache's static functions directly, with no game running. One test feeds awkward addresses to the
// naming functions, the other takes one entry through write, read and two kinds of damage. The
// notice filter needs no folder, so it is a plain test over a table of cases.
class NoticeCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ombrelune-notice-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The data folder outlives the test, so the old one is kept here for TearDown to put back for
    // whatever runs next in the process.
    saved_ = platform::Resources::Instance().DataDir();
    platform::Resources::Instance().SetDataDir(dir_);
  }
  void TearDown() override {
    platform::Resources::Instance().SetDataDir(saved_);
    fs::remove_all(dir_);
  }
  // A real PNG: the generated logo.
  static std::vector<uint8_t> SomePng() {
    // The first resource folder holding the logo wins. With none the result is empty, which the
    // caller asserts against.
    for (const auto& root : platform::Resources::Instance().ResourceDirs()) {
      std::ifstream in(fs::path(root) / "Textures/Logo/Logo.png", std::ios::binary);
      if (in) return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return {};
  }
  fs::path dir_, saved_;
};

TEST_F(NoticeCacheTest, NoAddressNamesAFileOutsideTheCacheFolder) {
  // Both sides of the comparison are resolved this way, so a symbolic link in the temporary path
  // does not matter, and the files need not exist.
  const fs::path folder = fs::weakly_canonical(NoticeCache::Folder());
  for (const char* address :
       {"https://cdn.example/notice/banner_01.png", "https://x/../../../etc/passwd.png",
        "https://x/..png", "https://x/.png", "../../outside", "/etc/passwd",
        "https://x/a%2F..%2Fb.png", "https://x/a b.png", "", "https://x/notice/",
        "C:\\Windows\\win.png"}) {
    std::string name = NoticeCache::FileName(address);
    EXPECT_FALSE(name.empty()) << address;
    EXPECT_EQ(name.find('/'), std::string::npos) << address;
    EXPECT_NE(name, "..") << address;
    // The parent must be the cache folder itself: a path such as folder/../x.png resolves to a
    // parent one level up and fails.
    EXPECT_EQ(fs::weakly_canonical(NoticeCache::DescriptorPath(address)).parent_path(), folder)
        << address;
    EXPECT_EQ(fs::weakly_canonical(NoticeCache::PicturePath(address)).parent_path(), folder)
        << address;
  }
  EXPECT_EQ(NoticeCache::FileName("https://cdn.example/notice/banner_01.png"), "banner_01");
}

TEST_F(NoticeCacheTest, StoredPictureIsReadBackAndABrokenEntryIsAbsent) {
  const std::string address = "https://cdn.example/notice/banner_01.png";
  std::vector<uint8_t> png = SomePng();
  ASSERT_FALSE(png.empty());
  auto image = NoticeCache::Decode(png);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(NoticeCache::Decode({'n', 'o', 't'}), nullptr);

  EXPECT_EQ(NoticeCache::Read(address), nullptr);
  ASSERT_TRUE(NoticeCache::Write(address, png, *image));
  EXPECT_TRUE(fs::exists(NoticeCache::PicturePath(address)));
  EXPECT_TRUE(fs::exists(NoticeCache::DescriptorPath(address)));
  EXPECT_NE(NoticeCache::Read(address), nullptr);

  // A descriptor whose picture is gone (an interrupted write) is no entry, and is removed.
  fs::remove(NoticeCache::PicturePath(address));
  // Read does the clean-up itself: the descriptor was there after Write and is gone after this
  // call.
  EXPECT_EQ(NoticeCache::Read(address), nullptr);
  EXPECT_FALSE(fs::exists(NoticeCache::DescriptorPath(address)));

  // A picture that does not decode is no entry either.
  ASSERT_TRUE(NoticeCache::Write(address, png, *image));
  // The descriptor stays as it was, so only decoding shows the damage. The temporary stream closes
  // at the end of the statement, before Read opens the file.
  std::ofstream(NoticeCache::PicturePath(address), std::ios::binary | std::ios::trunc) << "junk";
  EXPECT_EQ(NoticeCache::Read(address), nullptr);
}

TEST(NoticeFilter, PlatformAndPeriod) {
  const int64_t now = 1'700'000'000'000;
  // An empty platform matches, and the comparison is case-sensitive ("AOS" shows, "aos" does not).
  // A zero start or end leaves that side open, and both ends are inclusive: a period from now to
  // now still shows.
  struct Case {
    const char* platform;
    int64_t start, end;
    bool shown;
  } cases[] = {
      {"", 0, 0, true},        {"AOS", 0, 0, true},          {"IOS", 0, 0, false},
      {"aos", 0, 0, false},    {"", now - 1, now + 1, true}, {"", now + 1, 0, false},
      {"", 0, now - 1, false}, {"", now, now, true},
  };
  for (const auto& c : cases) {
    NoticeData notice;
    notice.PLATFORM = c.platform;
    notice.STDT = c.start;
    notice.EDDT = c.end;
    EXPECT_EQ(UINotice::IsValid(notice, now), c.shown)
        << c.platform << " " << c.start << ".." << c.end;
  }
}

}  // namespace
