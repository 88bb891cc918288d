// Reused transfer handles and hashing while receiving, in the HTTP client and the bundle cache.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/LocalHttpServer.h"
#include "../support/TempDir.h"
#include "platform/Http.h"
#include "platform/Md5.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleCache.h"
#include "platform/headless/HeadlessHost.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::ReadText;
using test_support::TempDir;

// The starting value 0 is the CRC of no bytes, and crc32_z takes its length as a size_t, so the
// string's size needs no narrowing.
uint32_t Crc32Of(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// A small bundle file's bytes.
std::string BundleBytes() {
  // Two entries go in, a short JSON text and a larger binary one; the tests use the finished bytes
  // both as what the server sends and as what must arrive.
  platform::BundleArchiveWriter writer;
  std::string error;
  std::string text = "{\"KEY\": \"perf\"}";
  EXPECT_TRUE(
      writer.Add("Assets/Scripts/A.json", std::vector<uint8_t>(text.begin(), text.end()), error))
      << error;
  std::vector<uint8_t> picture(300000);
  // Multiplication binds before the shift and the cast keeps the low eight bits: i = 1 gives 7919
  // >> 3 = 989, stored as 221, and i = 2 gives 1979, stored as 187.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7919 >> 3);
  EXPECT_TRUE(writer.Add("Assets/Pictures/B.png", picture, error)) << error;
  auto bytes = writer.Finish(error);
  EXPECT_TRUE(bytes) << error;
  // EXPECT_TRUE does not stop the function, so a failed Finish must not be dereferenced here; the
  // caller then gets an empty string.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

class HttpPerfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Built before the server starts, because the /bundle handler reads this member through the
    // captured this for each request.
    m_Bundle = BundleBytes();
    // What the server saw: the client's port (one per connection), the method and a header.
    auto who = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::to_string(req.remote_port) + " " + req.method + " [" +
                          req.get_header_value("X-Token") + "]",
                      "text/plain");
    };
    m_Server.Get("/who", who);
    m_Server.Post("/who", who);
    m_Server.Get("/bundle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(m_Bundle, "application/octet-stream");
    });
    m_Server.Get("/missing",
                 [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    m_Server.set_keep_alive_timeout(1);  // how long joining the stopped server waits
    ASSERT_TRUE(m_Server.Start());
  }

  std::string Url(const std::string& path) const { return m_Server.Url(path); }

  // Runs the host's posted work on the test's own thread until the condition holds or the limit
  // passes. The condition is asked once more at the end, so work finished in the last pass still
  // counts; it must therefore be repeatable without side effects.
  bool Pump(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    auto until = Clock::now() + limit;
    while (!done() && Clock::now() < until) {
      m_Host.RunPosted();
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }

  // Makes the callback interface blocking: the callback fills the optional, and Pump keeps the
  // host's posted work running until it is filled.
  platform::HttpResponse Fetch(platform::Http& http, const platform::HttpRequest& request) {
    std::optional<platform::HttpResponse> result;
    http.Send(request, [&](const platform::HttpResponse& response) { result = response; });
    EXPECT_TRUE(Pump([&] { return result.has_value(); })) << request.url;
    // A timeout is recorded as a failure but does not stop the test, so the caller gets a default
    // response instead of an empty optional's value.
    return result.value_or(platform::HttpResponse{});
  }

  // Members are destroyed in reverse order, so the server goes before the bytes its handler reads.
  std::string m_Bundle;
  platform::HeadlessHost m_Host;
  test_support::LocalHttpServer m_Server;
};

TEST(Md5Blocks, PiecesAgreeWithTheWholeAtEveryBlockBoundary) {
  std::string bytes(300, '\0');
  // Bytes 64 apart differ (byte 0 is 7, byte 64 is 199), so mixing up blocks would change the
  // digest.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
  // MD5 pads with one byte and an eight-byte length: 55 bytes just fill a 64-byte block, while 56
  // spill into a second. 119 and 120 are the same edge one block later.
  for (size_t size : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 300}) {
    platform::Md5 whole;
    whole.Update(bytes.data(), size);
    platform::Md5 pieces;
    // 13 does not divide 64, so pieces straddle block ends: the one starting at 52 covers bytes 52
    // to 64. For size 64 that piece is cut to 12 bytes, and for size 0 Update is not called at
    // all.
    for (size_t at = 0; at < size; at += 13)
      pieces.Update(bytes.data() + at, std::min<size_t>(13, size - at));
    EXPECT_EQ(pieces.Final(), whole.Final()) << size;
  }
  // Known digests are needed as well, since the two ways above could agree and both be wrong.
  EXPECT_EQ(platform::Md5Hex("", 0), "d41d8cd98f00b204e9800998ecf8427e");
  const std::string fox = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(platform::Md5Hex(fox.data(), fox.size()), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST_F(HttpPerfTest, NoRequestInheritsTheLastOnesOptions) {
  auto http = platform::CreateCurlHttp(m_Host, 1);
  platform::HttpRequest first;
  first.url = Url("/who");
  first.method = platform::HttpRequest::Method::Post;
  first.headers = {{"X-Token", "secret"}};
  first.formFields = {{"a", "1"}};
  auto a = Fetch(*http, first);
  ASSERT_TRUE(a.ok) << a.error;
  // The port varies from run to run, so it is taken from the reply itself: from "51234 POST
  // [secret]" this keeps "51234".
  std::string port = a.Text().substr(0, a.Text().find(' '));
  EXPECT_EQ(a.Text(), port + " POST [secret]");

  platform::HttpRequest plain;
  plain.url = Url("/who");
  auto b = Fetch(*http, plain);
  ASSERT_TRUE(b.ok) << b.error;
  // The same handle, but a plain GET: neither the method nor the header carried over.
  EXPECT_EQ(b.Text().substr(b.Text().find(' ')), " GET []");

  // A failed transfer on the reused handle leaves the next one sound.
  platform::HttpRequest missing;
  missing.url = Url("/missing");
  // A 404 counts as a failed transfer even though the server answered.
  EXPECT_FALSE(Fetch(*http, missing).ok);
  auto c = Fetch(*http, plain);
  EXPECT_TRUE(c.ok) << c.error;
  EXPECT_EQ(c.Text().substr(c.Text().find(' ')), " GET []");
}

TEST_F(HttpPerfTest, AGoneServerFailsOnAHandleThatReachedIt) {
  auto http = platform::CreateCurlHttp(m_Host, 1);
  platform::HttpRequest plain;
  plain.url = Url("/who");
  ASSERT_TRUE(Fetch(*http, plain).ok);
  // Shut down only after a successful fetch, so the next request starts from a handle that has
  // already reached this server.
  m_Server.Shutdown();
  auto gone = Fetch(*http, plain);
  EXPECT_FALSE(gone.ok);
  EXPECT_FALSE(gone.error.empty());
}

TEST_F(HttpPerfTest, DownloadsHashedWhileReceivedReportTheDigestOfTheFile) {
  auto http = platform::CreateCurlHttp(m_Host, 1);
  TempDir dir;
  platform::HttpRequest request;
  request.url = Url("/bundle");
  request.downloadPath = (dir / "a.bin").string();
  request.hashBody = true;
  request.syncToDisk = false;
  auto hashed = Fetch(*http, request);
  ASSERT_TRUE(hashed.ok) << hashed.error;
  ASSERT_TRUE(hashed.bodyMd5);
  // The digest is compared with one computed from the served bytes, independently of the client.
  EXPECT_EQ(platform::Md5::ToHex(*hashed.bodyMd5),
            platform::Md5Hex(m_Bundle.data(), m_Bundle.size()));
  EXPECT_EQ(hashed.bodyBytes, m_Bundle.size());
  EXPECT_EQ(ReadText(dir / "a.bin"), m_Bundle);

  // Synchronous transfers hash too; without the request, or on failure, there is no digest.
  auto sync = http->SendSync(request);
  ASSERT_TRUE(sync.bodyMd5);
  EXPECT_EQ(*sync.bodyMd5, *hashed.bodyMd5);
  request.hashBody = false;
  EXPECT_FALSE(Fetch(*http, request).bodyMd5);
  request.hashBody = true;
  request.url = Url("/missing");
  auto failed = Fetch(*http, request);
  EXPECT_FALSE(failed.ok);
  EXPECT_FALSE(failed.bodyMd5);
  // The failed request had the same download path, so the file must still hold the earlier bundle,
  // neither truncated nor replaced by the error reply.
  EXPECT_EQ(ReadText(dir / "a.bin"), m_Bundle);
}

TEST_F(HttpPerfTest, CacheChecksTheCrcAndLengthOfADownloadHashedOnArrival) {
  auto http = platform::CreateCurlHttp(m_Host, 1);
  TempDir dir;
  platform::BundleCache cache(m_Host, *http, dir / "bundles");
  std::string md5 = platform::Md5Hex(m_Bundle.data(), m_Bundle.size());
  uint32_t crc = Crc32Of(m_Bundle);

  // Flipping the lowest bit makes the CRC wrong while the MD5 stays right, so the error has to
  // come from the CRC check.
  auto wrong = cache.Get(Url("/bundle"), "perf", md5, crc ^ 1);
  ASSERT_TRUE(Pump([&] { return wrong->IsFinished(); }));
  EXPECT_TRUE(wrong->HasError());
  EXPECT_NE(wrong->Error().find("CRC-32"), std::string::npos) << wrong->Error();
  EXPECT_FALSE(cache.IsCached("perf", md5));
  // Nothing left behind but the bundle's folder.
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir / "bundles"), {}), 1);

  // Same name and MD5 as the failed attempt: that failure must not keep a later request from
  // succeeding.
  auto right = cache.Get(Url("/bundle"), "perf", md5, crc);
  ASSERT_TRUE(Pump([&] { return right->IsFinished(); }));
  // Finished includes failed, as the first request showed, so success is asserted before the
  // bundle is used.
  ASSERT_TRUE(right->IsDone()) << right->Error();
  EXPECT_TRUE(right->Bundle()->Has("Assets/Pictures/B.png"));
  EXPECT_EQ(ReadText(cache.PathOf("perf", md5)), m_Bundle);

  // A file that is not the length that was hashed is not opened.
  platform::BundleArchive::OpenError why;
  std::string error;
  EXPECT_TRUE(platform::BundleArchive::OpenHashed(cache.PathOf("perf", md5), m_Bundle.size(), 0,
                                                  why, error))
      << error;
  // Only the expected length differs from the call above, one byte less than the file holds.
  EXPECT_FALSE(platform::BundleArchive::OpenHashed(cache.PathOf("perf", md5), m_Bundle.size() - 1,
                                                   0, why, error));
  // A length mismatch is reported with the same reason as a wrong hash.
  EXPECT_EQ(why, platform::BundleArchive::OpenError::WrongHash);
}

}  // namespace
