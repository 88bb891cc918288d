// Hostile clients against a real ombrelune-backend: oversized and endless bodies, floods of
// header lines, hundreds of slow or idle connections, greedy downloads. Each is refused or
// timed out with the server's memory bounded, while a normal client (from another address) is
// served, its record untouched.
#include <gtest/gtest.h>

#include "HttpTestSupport.h"

namespace backend_test {
namespace {

constexpr const char* kAttacker = "127.0.0.2";  // another machine, as the server sees it
constexpr int kShare = 64;                      // connections one address may hold
constexpr int kLargeFileBytes = 32 << 20;
// What the server may grow by during one attack. One 16 MiB body buffered whole, as a server
// without limits does, is past it.
constexpr int64_t kMemoryBoundKiB = 96 * 1024;

const Json kHttpLimits = {{"MAX_CONNECTIONS_PER_ADDRESS", kShare},
                          {"HEADER_TIMEOUT_MS", 3000},
                          {"BODY_TIMEOUT_MS", 3000},
                          {"IDLE_TIMEOUT_MS", 3000},
                          {"SEND_TIMEOUT_MS", 10'000}};

using Connections = std::vector<std::unique_ptr<RawConnection>>;

// Under the address sanitizer, freed memory waits in a quarantine of up to 256 MiB before it is
// reused, so the resident size would count every freed piece of a long download. A small one
// lets the bound measure what the server itself holds. (The first setting in the environment
// wins; later options in the text override earlier ones.)
std::string SmallSanitizerQuarantine() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options ? options : "") + ":quarantine_size_mb=4";
}

Connections Open(int port, int count) {
  Connections out;
  for (int i = 0; i < count; ++i) out.push_back(std::make_unique<RawConnection>(port, kAttacker));
  return out;
}

// The victim's own update, which an attack carries in its body.
std::string UpdateHeader(const HttpPlayer& victim, const std::string& framing) {
  return "POST /fn/onUpdateUserData HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
         victim.token + "\r\n" + framing + "\r\n";
}
std::string UpdateBodyStart(const HttpPlayer& victim) {
  return Json{{"data",
               {{"UUID", victim.uid},
                {"PACKET", R"({"NICK":"Attacker"})"},
                {"DT", std::to_string(victim.dt)},
                {"PAD", ""}}}}
      .dump()
      .substr(0, 200);
}

struct Attack {
  const char* name;
  int connections;
  // What each connection sends, on a thread of its own, until it is closed or done.
  std::function<void(RawConnection&, const HttpPlayer& victim)> send;
  int status;           // each answer within the address's share; 0: closed without one
  const char* message;  // part of that answer's message
  // The server holds the address's share of these connections until they time out.
  bool held;
};

void Trickle(RawConnection& c, const std::string& start) {
  if (!c.Send(start)) return;
  for (int i = 0; i < 600 && c.Send("x"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

const Attack kAttacks[] = {
    {"chunked body past the limit", 8,
     [](RawConnection& c, const HttpPlayer& victim) {
       if (!c.Send(UpdateHeader(victim, "Transfer-Encoding: chunked\r\n"))) return;
       std::string start = UpdateBodyStart(victim);
       std::string piece(64 * 1024, 'x');
       auto chunk = [](const std::string& data) {
         char size[16];
         std::snprintf(size, sizeof size, "%zx\r\n", data.size());
         return size + data + "\r\n";
       };
       if (!c.Send(chunk(start))) return;
       for (int sent = 0; sent < (16 << 20) && c.Send(chunk(piece)); sent += int(piece.size())) {
       }
     },
     413, "the body is larger than 1048576 bytes", false},
    {"declared body past the limit", 8,
     [](RawConnection& c, const HttpPlayer& victim) {
       c.Send(UpdateHeader(victim, "Content-Length: 16777216\r\n") + UpdateBodyStart(victim));
     },
     413, "the body is larger than 1048576 bytes", false},
    {"a million header lines", 4,
     [](RawConnection& c, const HttpPlayer& victim) {
       if (!c.Send(UpdateHeader(victim, "").substr(0, 40))) return;
       std::string lines;
       for (int i = 0; i < 10'000; ++i) lines += "X-Flood: 1\r\n";
       for (int i = 0; i < 100 && c.Send(lines); ++i) {
       }
     },
     431, "the request header is larger than 8192 bytes", false},
    {"too many header fields", 4,
     [](RawConnection& c, const HttpPlayer& victim) {
       std::string lines;
       for (int i = 0; i < 100; ++i) lines += "X-" + std::to_string(i) + ": 1\r\n";
       c.Send(UpdateHeader(victim, lines));
     },
     431, "the request has more than 64 header fields", false},
    {"500 slow headers", 500,
     [](RawConnection& c, const HttpPlayer&) { Trickle(c, "GET /content/x HTTP/1.1\r\nX-Slow: "); },
     408, "the request header did not arrive within 3 s", true},
    {"500 slow bodies", 500,
     [](RawConnection& c, const HttpPlayer& victim) {
       Trickle(c, UpdateHeader(victim, "Content-Length: 100000\r\n") + UpdateBodyStart(victim));
     },
     408, "the body did not arrive within 3 s", true},
    {"500 idle connections", 500, [](RawConnection&, const HttpPlayer&) {}, 0, "", true},
    {"16 downloads of a large file", 16,
     [](RawConnection& c, const HttpPlayer&) {
       c.Send("GET /content/large.bin HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
     },
     200, "", false},
};

TEST(BackendAttack, EachIsRefusedOrTimedOutWhileANormalClientIsServed) {
  TempDir dir;
  WriteFile(dir.Path() / "config.json", ServerConfigWithHttp("", kHttpLimits));
  WriteFile(dir.Path() / "content/large.bin", std::string(kLargeFileBytes, 'L'));
  for (const Attack& attack : kAttacks) {
    SCOPED_TRACE(attack.name);
    ServerProcess server({"--db", dir.StoreTarget(), "--server-config", dir / "config.json",
                          "--content-dir", dir / "content"},
                         dir / "server.log", {SmallSanitizerQuarantine()});
    httplib::Client normal("127.0.0.1", server.port);
    normal.set_read_timeout(10);
    HttpPlayer mina = HttpPlayer::SignIn(normal);
    ASSERT_EQ(mina.Update(normal, Json{{"NICK", "Mina"}}).status, 200);
    const Memory before = Memory::Of(server.pid());

    Connections connections = Open(server.port, attack.connections);
    std::vector<std::thread> senders;
    for (auto& c : connections) {
      senders.emplace_back([&attack, &c, &mina] { attack.send(*c, mina); });
    }
    if (attack.held) {
      // Connections are accepted in order: once the last is refused, the share is held.
      std::string last = connections.back()->ReadAll(15'000);
      EXPECT_EQ(StatusOf(last), 503) << last.substr(0, 300);
    }
    // The normal client is served while the attack goes on.
    mina.Fetch(normal);
    EXPECT_EQ(mina.Update(normal, Json{{"NICK", "Mina"}}).status, 200);
    if (attack.held) {
      for (int i = 0; i < kShare; ++i) {
        EXPECT_FALSE(connections[size_t(i)]->HasData()) << "connection " << i << " was answered";
      }
    }

    std::vector<RawConnection*> rest;
    for (auto& c : connections) {
      if (!(attack.held && c == connections.back())) rest.push_back(c.get());
    }
    std::vector<std::string> replies = ReadAllOf(rest, 15'000);
    int answered = 0, refused = attack.held ? 1 : 0;
    for (size_t i = 0; i < rest.size(); ++i) {
      const std::string& reply = replies[i];
      EXPECT_TRUE(rest[i]->Closed()) << "the server still holds a connection";
      int status = StatusOf(reply);
      if (status == 503) {
        // Past the address's share: refused at once, saying why.
        ++refused;
        EXPECT_EQ(BodyOf(reply)["error"]["message"], "this address has its most connections (64)");
        continue;
      }
      ++answered;
      EXPECT_EQ(status, attack.status) << reply.substr(0, 300);
      if (attack.status == 200) {
        EXPECT_EQ(reply.size() - reply.find("\r\n\r\n") - 4, size_t(kLargeFileBytes));
      } else if (attack.status != 0) {
        EXPECT_EQ(BodyOf(reply)["error"]["message"], attack.message) << reply.substr(0, 300);
      }
    }
    for (auto& t : senders) t.join();
    EXPECT_LE(answered, kShare);
    EXPECT_EQ(answered + refused, attack.connections);
    if (attack.connections > kShare) {
      EXPECT_EQ(answered, kShare);
    }

    const Memory after = Memory::Of(server.pid());
    EXPECT_LT(after.peakKiB - before.residentKiB, kMemoryBoundKiB)
        << "grew from " << before.residentKiB << " KiB to a peak of " << after.peakKiB << " KiB";
    // Still answering, the record as the normal client left it.
    EXPECT_EQ(mina.Fetch(normal)["NICK"], "Mina");
    EXPECT_EQ(server.Terminate(), 0);
  }
}

TEST(BackendAttack, RateLimitsPerAddressRefuseClearly) {
  TempDir dir;
  WriteFile(dir.Path() / "config.json",
            ServerConfigWithHttp(
                "", {{"CALLS_PER_MINUTE_PER_ADDRESS", 6}, {"SIGN_UPS_PER_HOUR_PER_ADDRESS", 2}}));
  ServerProcess server({"--db", dir.StoreTarget(), "--server-config", dir / "config.json"},
                       dir / "server.log");
  const std::string config = R"({"data":null})";
  struct Call {
    const char* source;
    const char* path;
    int status;
    const char* message;  // of a refusal
  } calls[] = {
      {kAttacker, "/auth/anonymous", 200, ""},
      {kAttacker, "/auth/anonymous", 200, ""},
      {kAttacker, "/auth/anonymous", 429, "too many sign-ups from this address; try again in "},
      {kAttacker, "/fn/onGetServerDataV2", 200, ""},
      {kAttacker, "/fn/onGetServerDataV2", 200, ""},
      {kAttacker, "/fn/onGetServerDataV2", 200, ""},
      {kAttacker, "/fn/onGetServerDataV2", 429, "too many calls from this address; try again in "},
      {kAttacker, "/auth/anonymous", 429, "too many calls from this address; try again in "},
      // Another address has its own buckets.
      {"127.0.0.1", "/auth/anonymous", 200, ""},
      {"127.0.0.1", "/fn/onGetServerDataV2", 200, ""},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(std::string(call.source) + " " + call.path);
    std::string reply = RawCall(server.port, call.source, call.path, config);
    ASSERT_EQ(StatusOf(reply), call.status) << reply;
    if (call.status != 429) continue;
    Json error = BodyOf(reply)["error"];
    EXPECT_EQ(error["status"], "RESOURCE_EXHAUSTED");
    EXPECT_EQ(error["message"].get<std::string>().rfind(call.message, 0), 0u) << error;
    EXPECT_NE(reply.find("\r\nRetry-After: "), std::string::npos);
  }
  EXPECT_EQ(server.Terminate(), 0);
}

TEST(BackendAttack, HttpSettingsAreCheckedAtStartUp) {
  TempDir dir;
  struct Case {
    Json http;
    const char* error;
  } cases[] = {
      {{{"MAX_CONECTIONS", 10}}, "unknown key \"BACKEND.HTTP.MAX_CONECTIONS\""},
      {{{"MAX_BODY_BYTES", "1"}}, "\"BACKEND.HTTP.MAX_BODY_BYTES\" must be an integer"},
      {{{"IO_THREADS", 0}}, "\"BACKEND.HTTP.IO_THREADS\" must be an integer from 1 to 256"},
      {{{"CALLS_PER_MINUTE_PER_ADDRESS", 0.5}},
       "\"BACKEND.HTTP.CALLS_PER_MINUTE_PER_ADDRESS\" must be an integer"},
  };
  for (const Case& k : cases) {
    WriteFile(dir.Path() / "config.json", ServerConfigWithHttp("", k.http));
    std::string out;
    EXPECT_EQ(RunProgram({BinaryPath("ombrelune-backend"), "--db", dir.StoreTarget(),
                          "--server-config", dir / "config.json", "--listen", "127.0.0.1:0"},
                         &out),
              1);
    EXPECT_NE(out.find(k.error), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace backend_test
