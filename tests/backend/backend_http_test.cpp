// A real ombrelune-backend process on 127.0.0.1: the HTTP transport, the content folder, the
// operator's grant command, a graceful stop, and kills in the middle of writes.
#include <gtest/gtest.h>
#include <httplib.h>

#include <random>

#include "HttpTestSupport.h"
#include "backend/SandboxCredential.h"

namespace backend_test {
namespace {

// Starts a real server process for a test, with its store and configuration in that test's own
// temporary directory, talks to it over loopback, and then checks the replies, the files, the log
// and the store. Order matters inside a test: configuration and content are written before the
// process starts, and the log is read after Terminate. The durability test runs many processes in
// turn over one store, carrying the count of acknowledged writes from each kill to the next start.
TEST(BackendHttp, FunctionsAndSignInOverLoopback) {
  TempDir dir;
  WriteGameTables(dir.Path() / "tables");
  WriteFile(dir.Path() / "config.json", ServerConfigText("tables"));
  const std::string secret = "http-test-secret-0123";
  // The provider secret reaches the server through its environment. The test signs its own
  // credential with the same string below, and later searches the log for it.
  ServerProcess server({"--db", dir.StoreTarget(), "--server-config", dir / "config.json"},
                       dir / "server.log", {"OMBRELUNE_SANDBOX_PROVIDER_SECRET=" + secret});
  httplib::Client c("127.0.0.1", server.port);
  c.set_connection_timeout(2);
  c.set_read_timeout(5);

  auto config = CallFn(c, "", "onGetServerDataV2", nullptr);
  ASSERT_EQ(config.status, 200);
  // The result is JSON text inside the JSON reply, so it needs a second parse before DT can be
  // read. The server's clock may differ from the test's by up to 60,000 ms either way.
  EXPECT_NEAR(double(Json::parse(config.body["result"].get<std::string>())["DT"].get<int64_t>()),
              double(NowMs()), 60'000.0);

  HttpPlayer mina = HttpPlayer::SignIn(c);
  auto ok = mina.Update(c, Json{{"NICK", "Mina"}});
  ASSERT_EQ(ok.status, 200);
  // Compared as exact text, so an extra key or a space in the result would fail here.
  EXPECT_EQ(ok.body["result"], R"({"IS_BAN":false})");
  EXPECT_EQ(mina.Fetch(c)["NICK"], "Mina");

  // Provider sign-in: the same identity comes back to the same account.
  std::string credential =
      backend::MakeSandboxCredential(secret, "google", "mina", NowMs() + 600'000);
  auto google =
      Post(c, "/auth/provider", Json{{"provider", "google"}, {"credential", credential}}.dump());
  ASSERT_EQ(google.status, 200);
  auto again =
      Post(c, "/auth/provider", Json{{"provider", "google"}, {"credential", credential}}.dump());
  EXPECT_EQ(again.body["uid"], google.body["uid"]);
  // One appended character must be enough to void a credential that was accepted twice just above.
  EXPECT_EQ(Post(c, "/auth/provider",
                 Json{{"provider", "google"}, {"credential", credential + "0"}}.dump())
                .status,
            403);
  auto session = Post(c, "/auth/session", "", google.body["token"]);
  EXPECT_EQ(session.body["uid"], google.body["uid"]);
  EXPECT_FALSE(session.body.contains("token"));
  // The token opened a session a moment ago, so the 403 that follows can only come from the
  // sign-out.
  Post(c, "/auth/signout", "", google.body["token"]);
  EXPECT_EQ(Post(c, "/auth/session", "", google.body["token"]).status, 403);

  // Refusals arrive as an error status with the protocol's error object.
  HttpPlayer bob = HttpPlayer::SignIn(c);
  // The replies are part of the initializers, so all these requests are sent, top to bottom,
  // before the loop looks at the first one. The cases differ in what is wrong: another player's
  // id, no token, a stamp one too low, an unknown key, broken JSON, arrays nested 50 deep, and an
  // unknown function.
  struct Case {
    HttpReply reply;
    int status;
    const char* code;
  } cases[] = {
      {CallFn(
           c, mina.token, "onUpdateUserData",
           Json{{"UUID", bob.uid}, {"PACKET", R"({"NICK":"x"})"}, {"DT", std::to_string(bob.dt)}}),
       403, "PERMISSION_DENIED"},
      {CallFn(c, "", "onGetAllV2", Json{{"UUID", mina.uid}}), 403, "PERMISSION_DENIED"},
      {HttpPlayer{mina.uid, mina.token, mina.dt - 1}.Update(c, Json{{"NICK", "x"}}), 409,
       "FAILED_PRECONDITION"},
      {mina.Update(c, Json{{"NICK", "x"}, {"COUPON", 1}}), 400, "INVALID_ARGUMENT"},
      {Post(c, "/fn/onUpdateUserData", "{not json", mina.token), 400, "INVALID_ARGUMENT"},
      {Post(c, "/fn/onUpdateUserData", std::string(50, '[') + std::string(50, ']'), mina.token),
       400, "INVALID_ARGUMENT"},
      {CallFn(c, mina.token, "onNoSuchFunction", nullptr), 404, "INVALID_ARGUMENT"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(k.reply.status, k.status) << k.reply.body.dump();
    EXPECT_EQ(k.reply.body["error"]["status"], k.code) << k.reply.body.dump();
  }
  // Both records are read back because a refusal status alone would not show that nothing was
  // written: Mina keeps her name and Bob, who never set one, still has an empty one.
  EXPECT_EQ(mina.Fetch(c)["NICK"], "Mina");
  EXPECT_EQ(bob.Fetch(c)["NICK"], "");

  // The process has to exit before the log is read, since the "stopped" entry checked below
  // belongs to its shutdown.
  EXPECT_EQ(server.Terminate(), 0);
  // The request log names functions and statuses, never tokens or record contents.
  std::string log = ReadFile(dir / "server.log");
  EXPECT_NE(log.find("POST /fn/onGetAllV2 200"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /fn/onUpdateUserData 409"), std::string::npos);
  EXPECT_NE(log.find("stopped"), std::string::npos);
  for (const std::string& secretText : {mina.token, bob.token, std::string("Mina"), secret}) {
    EXPECT_EQ(log.find(secretText), std::string::npos) << secretText;
  }
}

// What the HTTP layer itself answers: the interim answer a waiting client needs, pipelined
// requests in order, and refusals whose status and message say what was wrong.
TEST(BackendHttp, RawExchanges) {
  TempDir dir;
  WriteFile(dir.Path() / "config.json", ServerConfigText(""));
  ServerProcess server({"--db", dir.StoreTarget(), "--server-config", dir / "config.json"},
                       dir / "server.log");
  const std::string body = R"({"data":null})";
  // Ends after the Content-Length line without the blank line that closes the header, so that a
  // case can add headers of its own first. The body is 13 bytes long, which gives "Content-Length:
  // 13".
  const std::string call = "POST /fn/onGetServerDataV2 HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n";
  // Asks the server to close after answering, which is what ReadAll waits for on the last send.
  const std::string last = "Connection: close\r\n";
  struct Case {
    const char* name;
    // Sent one after another; each but the last after an answer's header, the last until the
    // server closes.
    std::vector<std::string> sends;
    std::vector<int> statuses;  // every answer, in order
    const char* message;        // of the last answer, when it is a refusal
  } cases[] = {
      {"waits for 100 Continue",
       {call + last + "Expect: 100-continue\r\n\r\n", body},
       {100, 200},
       ""},
      {"two requests in one send",
       {call + "\r\n" + body + call + last + "\r\n" + body},
       {200, 200},
       ""},
      {"not HTTP", {"HELLO\r\n\r\n"}, {400}, "the request is not valid HTTP/1.1 (bad method)"},
      {"unknown route",
       {"GET /nowhere HTTP/1.1\r\n" + last + "\r\n"},
       {404},
       "no such route: /nowhere"},
      {"wrong method",
       {"GET /fn/onGetAllV2 HTTP/1.1\r\n" + last + "\r\n"},
       {405},
       "use POST for /fn/onGetAllV2"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RawConnection c(server.port);
    std::string replies;
    for (size_t i = 0; i < k.sends.size(); ++i) {
      ASSERT_TRUE(c.Send(k.sends[i]));
      // With two sends, the first waits for the blank line after "100 Continue" before the body
      // goes out. A case with one send goes straight to ReadAll, which also collects both answers
      // to the pipelined pair.
      replies += i + 1 < k.sends.size() ? c.ReadUntil("\r\n\r\n", 10'000) : c.ReadAll(10'000);
    }
    std::vector<int> statuses;
    size_t lastAnswer = 0;
    // Finds each status line in the joined replies, stepping one character past every match. The
    // text can also occur in a body: the refusal of "HELLO" says "HTTP/1.1 (bad method)". StatusOf
    // has to give 0 there, or that text would count as an answer and lastAnswer would point into
    // the body.
    for (size_t at = replies.find("HTTP/1.1 "); at != std::string::npos;
         at = replies.find("HTTP/1.1 ", at + 1)) {
      if (int status = StatusOf(replies.substr(at))) {
        statuses.push_back(status);
        lastAnswer = at;
      }
    }
    EXPECT_EQ(statuses, k.statuses) << replies;
    // An empty message marks a case that ends in success, where there is no error object to
    // compare.
    if (*k.message) {
      EXPECT_EQ(BodyOf(replies.substr(lastAnswer))["error"]["message"], k.message) << replies;
    }
  }
  EXPECT_EQ(server.Terminate(), 0);
}

TEST(BackendHttp, ContentFolderIsServedReadOnlyAndContained) {
  TempDir dir;
  WriteFile(dir.Path() / "config.json", ServerConfigText(""));
  const std::string bundleData = R"({"BUNDLE_LIST":[]})";
  WriteFile(dir.Path() / "content/AOS/3/BundleData.json", bundleData);
  // The literal is split because a hex escape takes every hex digit after it, so "\x04bytes" would
  // swallow the b. Four bytes and five more make the 9 expected below.
  WriteFile(dir.Path() / "content/AOS/3/scripts", std::string("PK\x03\x04", 4) + "bytes");
  WriteFile(dir.Path() / "secret.txt", "operator secret");
  // The link's name lies inside the content folder but its target does not, so a check of the
  // request path alone would let it through.
  fs::create_symlink(dir.Path() / "secret.txt", dir.Path() / "content/AOS/3/escape.json");
  fs::create_symlink(dir.Path() / "content/AOS/3/BundleData.json",
                     dir.Path() / "content/inside.json");
  ServerProcess server({"--db", dir.StoreTarget(), "--server-config", dir / "config.json",
                        "--content-dir", dir / "content"},
                       dir / "server.log");
  httplib::Client c("127.0.0.1", server.port);
  c.set_read_timeout(5);

  auto res = c.Get("/content/AOS/3/BundleData.json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, bundleData);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  res = c.Get("/content/AOS/3/scripts");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body.size(), 9u);
  res = c.Get("/content/inside.json");  // a link that stays inside is followed
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);

  // Covers plain and percent-encoded parent steps, the link that leads out, a directory, empty and
  // "." segments, a missing file and backslashes. Some of these spell the path of a file that
  // exists, yet all must get the same 404 status.
  for (const char* path :
       {"/content/../secret.txt", "/content/AOS/../../secret.txt", "/content/%2e%2e/secret.txt",
        "/content/AOS%2F..%2F..%2Fsecret.txt", "/content/AOS/3/escape.json", "/content/AOS/3",
        "/content/AOS//3/BundleData.json", "/content/./AOS/3/BundleData.json",
        "/content/AOS/3/missing.json", "/content/AOS\\3\\BundleData.json"}) {
    auto r = c.Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 404) << path;
    EXPECT_EQ(r->body.find("operator secret"), std::string::npos) << path;
  }
  // Writing to a path that can be read is refused by method, and the file on disk must still hold
  // its first contents.
  auto post = c.Post("/content/AOS/3/BundleData.json", "x", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  EXPECT_EQ(ReadFile(dir.Path() / "content/AOS/3/BundleData.json"), bundleData);
  EXPECT_EQ(server.Terminate(), 0);
}

TEST(BackendHttp, OperatorGrantCommandAndHelp) {
  TempDir dir;
  WriteFile(dir.Path() / "config.json", ServerConfigText(""));
  std::string out;
  EXPECT_EQ(RunProgram({BinaryPath("ombrelune-backend"), "--help"}, &out), 0);
  EXPECT_NE(out.find("grant-restore"), std::string::npos);
  // The exit codes are distinct: 0 for help, 2 for a command line that cannot be understood (here
  // --db without its value), and 1 for a well-formed command that fails.
  EXPECT_EQ(RunProgram({BinaryPath("ombrelune-backend"), "--db"}, &out), 2);
  // The configuration file is never created. Port 0 lets the system pick a free port, so a port
  // already in use cannot be the cause of the failure.
  EXPECT_EQ(RunProgram({BinaryPath("ombrelune-backend"), "--db", dir.StoreTarget(),
                        "--server-config", dir / "nope.json", "--listen", "127.0.0.1:0"},
                       &out),
            1);
  EXPECT_NE(out.find("cannot read server config"), std::string::npos) << out;

  ServerProcess server({"--db", dir.StoreTarget(), "--server-config", dir / "config.json"},
                       dir / "server.log");
  httplib::Client c("127.0.0.1", server.port);
  c.set_read_timeout(5);
  HttpPlayer lost = HttpPlayer::SignIn(c);
  ASSERT_EQ(lost.Update(c, Json{{"NICK", "Lost"}}).status, 200);
  HttpPlayer fresh = HttpPlayer::SignIn(c);
  // This function takes its data as a JSON string that itself holds JSON text, hence the dump
  // wrapped in another Json.
  Json restore = Json(Json{{"UUID", fresh.uid}, {"TARGET_UUID", lost.uid}}.dump());
  // Without a grant the call still returns a result, with code 101. The identical request after
  // the grant returns 1, so only the grant can account for the difference.
  EXPECT_EQ(CallFn(c, fresh.token, "onRestoreAccountData", restore).body["result"],
            R"({"RESULT":101})");

  // The grant is written while the server runs, by the operator's command.
  std::string grant = BinaryPath("ombrelune-backend");
  EXPECT_EQ(RunProgram({grant, "grant-restore", "--db", dir.StoreTarget(), "--target", "x'--",
                        "--caller", fresh.uid},
                       &out),
            1);
  // The command opens the same store as the running server, which must honour the new grant
  // without a restart.
  EXPECT_EQ(RunProgram({grant, "grant-restore", "--db", dir.StoreTarget(), "--target", lost.uid,
                        "--caller", fresh.uid},
                       &out),
            0)
      << out;
  EXPECT_EQ(CallFn(c, fresh.token, "onRestoreAccountData", restore).body["result"],
            R"({"RESULT":1})");
  EXPECT_EQ(fresh.Fetch(c)["NICK"], "Lost");
  EXPECT_EQ(server.Terminate(), 0);
}

// 100 SIGKILLs at random moments under write load: no acknowledged write is lost, no record is
// half written, and the store passes its integrity check after every kill.
TEST(BackendDurability, RandomSigkillsLoseNoAcknowledgedWrite) {
  TempDir dir;
  // A long main line where every episode pays one ruby: each accepted call raises
  // LAST_EPISODE_INDEX and the ruby count together.
  constexpr int64_t kEpisodes = 5000;
  WriteGameTables(dir.Path() / "tables", int(kEpisodes));
  // The per-address call limit is raised out of reach, because all four writers share one address
  // and a single refusal fails the round.
  WriteFile(dir.Path() / "config.json",
            ServerConfigWithHttp("tables", {{"CALLS_PER_MINUTE_PER_ADDRESS", 1'000'000'000}}));
  std::vector<std::string> args = {"--db", dir.StoreTarget(), "--server-config",
                                   dir / "config.json"};
  constexpr int kClients = 4;
  constexpr int kKills = 100;
  std::vector<HttpPlayer> players;
  std::vector<int64_t> acked(kClients, 0);
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> killAfterMs(0, 60);

  // Every record is whole: the two fields agree, and the last acknowledged call (or the one in
  // flight when the server died) is the last one applied.
  auto checkRecords = [&](httplib::Client& c) {
    for (int i = 0; i < kClients; ++i) {
      Json record = players[size_t(i)].Fetch(c);
      int64_t last = record["LAST_EPISODE_INDEX"];
      EXPECT_EQ(record["ITEM_LIST"].value("5001", int64_t(0)), last) << "client " << i;
      EXPECT_TRUE(last == acked[size_t(i)] || last == acked[size_t(i)] + 1)
          << last << " vs " << acked[size_t(i)];
      // Takes the stored value as the new base. If 7 was acknowledged and the record shows 8, the
      // call in flight was applied without its reply arriving, and the next round has to continue
      // with 9.
      acked[size_t(i)] = last;
    }
  };

  // Stops at the first failing round, as later rounds would only build on a state already known to
  // be wrong.
  for (int round = 0; round < kKills && !HasFailure(); ++round) {
    ServerProcess server(args, dir / "server.log");
    {
      httplib::Client c("127.0.0.1", server.port);
      c.set_read_timeout(5);
      // Players sign in during the first round only. Later rounds use the same tokens, so the
      // sessions have to survive the kills as well.
      if (players.empty()) {
        for (int i = 0; i < kClients; ++i) players.push_back(HttpPlayer::SignIn(c));
      }
      checkRecords(c);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> refused{0}, calls{0}, finished{0};
    std::vector<std::thread> writers;
    // Sized once here because atomics can be neither copied nor moved. While the writers run, each
    // element is changed by its own thread alone.
    std::vector<std::atomic<int64_t>> done(kClients);
    for (int i = 0; i < kClients; ++i) {
      done[size_t(i)] = acked[size_t(i)];
      writers.emplace_back([&, i] {
        // Counts a writer as finished on every way out of the lambda, early returns included.
        // Otherwise the wait for the first call could last forever if all writers lost their
        // connection before one succeeded.
        struct Finish {
          std::atomic<int>& n;
          ~Finish() { ++n; }
        } finish{finished};
        httplib::Client c("127.0.0.1", server.port);
        c.set_connection_timeout(1);
        c.set_read_timeout(2);
        // Short of the main line's end, so that every update stays one the tables accept.
        while (!stop && done[size_t(i)] + 1 < kEpisodes) {
          // With 41 steps done, next is 42: the log entry states 41 rubies before and a gain of 1,
          // and the item list states 42. The three figures have to agree for the update to be
          // accepted.
          int64_t next = done[size_t(i)] + 1;
          Json log{{"BEFORE_HINT", 0},
                   {"BEFORE_TICKET", 0},
                   {"BEFORE_RUBY", next - 1},
                   {"NAME", "ObtainStoryReward"},
                   {"DT", NowMs() + kUtcPlus9},
                   {"TAG", nullptr},
                   {"KEY", nullptr},
                   {"VALUE", nullptr},
                   {"MAIL_ID", nullptr},
                   {"GET_ITEM", 5001},
                   {"GET_ITEM_QTY", 1},
                   {"PAY_ITEM", nullptr},
                   {"PAY_ITEM_QTY", nullptr}};
          auto r = players[size_t(i)].Update(
              c, Json{{"LOG", log}, {"LAST_EPISODE_INDEX", next}, {"ITEM_LIST", {{"5001", next}}}});
          // done is not advanced here although the server may have applied the call, which is why
          // checkRecords tolerates one step more than was acknowledged.
          if (r.status == 0) return;  // the server is gone
          if (r.status != 200) {
            ++refused;
            return;
          }
          done[size_t(i)] = next;
          ++calls;
        }
      });
    }
    // The kill comes at a random moment once writes are flowing.
    while (calls == 0 && refused == 0 && finished < kClients) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
    // The kill comes before stop is set, so that the writers are still sending when the process
    // dies.
    server.Kill();
    stop = true;
    for (auto& w : writers) w.join();
    // A killed server shows up as status 0. Any other status but 200 means it turned down a valid
    // step.
    EXPECT_EQ(refused, 0);
    for (int i = 0; i < kClients; ++i) acked[size_t(i)] = done[size_t(i)];
    if (!OnPostgres()) {  // (the database server is not what is killed there)
      Store store(dir.StoreTarget());
      EXPECT_EQ(store.Text("PRAGMA integrity_check"), "ok") << "after kill " << round + 1;
    }
  }
  // After the last kill: one more start, the same checks, and one log row per applied call.
  ServerProcess server(args, dir / "server.log");
  httplib::Client c("127.0.0.1", server.port);
  c.set_read_timeout(5);
  // Has to run before the log rows are counted, since it settles whether the last call in flight
  // was applied and so makes acked exact.
  checkRecords(c);
  Store store(dir.StoreTarget());
  for (int i = 0; i < kClients; ++i) {
    // More than one step per kill on average, so that the kills did fall among writes and not on
    // an idle server.
    EXPECT_GT(acked[size_t(i)], int64_t(kKills)) << "client " << i << " made little progress";
    // A record at step 250 needs exactly 250 log rows. Fewer or more would mean that a record and
    // its log entry were not stored together.
    EXPECT_EQ(store.Int("SELECT count(*) FROM logs WHERE uid = ?1", players[size_t(i)].uid),
              acked[size_t(i)]);
  }
  EXPECT_EQ(server.Terminate(), 0);
}

}  // namespace
}  // namespace backend_test
