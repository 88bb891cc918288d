// Two ombrelune-backend processes on one PostgreSQL database, as behind a load balancer: the
// same players on both at once lose no update and get no grant twice, and when one process is
// killed the other goes on serving every player with nothing acknowledged lost.
#include <gtest/gtest.h>
#include <httplib.h>

#include "HttpTestSupport.h"

namespace backend_test {
namespace {

constexpr int64_t kEpisodes = 5000;  // far more than the clients play in the time

// A long main line where every episode pays one ruby: an accepted update raises
// LAST_EPISODE_INDEX and the ruby count together, so applying one step twice shows.
struct Nodes {
  TempDir dir;
  std::vector<std::string> args;
  Nodes() {
    WriteGameTables(dir.Path() / "tables", int(kEpisodes));
    WriteFile(dir.Path() / "config.json",
              ServerConfigWithHttp("tables", {{"CALLS_PER_MINUTE_PER_ADDRESS", 1'000'000'000}}));
    args = {"--db", dir.StoreTarget(), "--server-config", dir / "config.json"};
  }
};

Json NextEpisode(int64_t next) {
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
  return Json{{"LOG", log}, {"LAST_EPISODE_INDEX", next}, {"ITEM_LIST", {{"5001", next}}}};
}

// One client of a shared player: fetches the record (which ends the other clients' stamps),
// then plays the next episode, again and again; a refusal (another client played first, or
// took the stamp) sends it back to fetching. Counts the steps acknowledged to it.
struct Client {
  HttpPlayer player;
  int port = 0;
  int64_t acked = 0, refused = 0, failed = 0;
  void Run(const std::atomic<bool>& stop) {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(2);
    c.set_read_timeout(10);
    int64_t last = -1;
    while (!stop) {
      HttpReply r;
      if (last < 0) {
        r = CallFn(c, player.token, "onGetAllV2",
                   Json{{"UUID", player.uid},
                        {"COUNTRY", "English"},
                        {"LOCAL_DT", std::to_string(NowMs() + kUtcPlus9)}});
        if (r.status == 200) {
          Json record = Json::parse(r.body["result"].get<std::string>());
          player.dt = record["DT"];
          last = record["LAST_EPISODE_INDEX"];
          continue;
        }
      } else {
        r = player.Update(c, NextEpisode(last + 1));
      }
      if (r.status == 200) {
        ++acked;
        ++last;
      } else if (r.status == 409 || r.status == 400) {
        // Another client played that step first, took the stamp, or won the race.
        ++refused;
        last = -1;
      } else {
        ++failed;
        last = -1;
        if (r.status == 0) return;  // the process is gone
      }
    }
  }
};

TEST(BackendNodes, TwoProcessesOnOneStoreLoseNoUpdateAndGrantNothingTwice) {
  if (!OnPostgres()) GTEST_SKIP() << "several backend processes share a PostgreSQL store only";
  Nodes n;
  ServerProcess a(n.args, n.dir / "a.log"), b(n.args, n.dir / "b.log");
  constexpr int kPlayers = 8, kClients = 32;
  std::vector<HttpPlayer> players;
  {
    httplib::Client c("127.0.0.1", a.port);
    for (int i = 0; i < kPlayers; ++i) players.push_back(HttpPlayer::SignIn(c));
  }
  // Four clients per player, two on each process: the sessions are the database's.
  std::vector<Client> clients(kClients);
  for (int i = 0; i < kClients; ++i) {
    clients[size_t(i)].player = players[size_t(i % kPlayers)];
    clients[size_t(i)].port = (i / kPlayers) % 2 ? b.port : a.port;
  }
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (auto& client : clients) threads.emplace_back([&] { client.Run(stop); });
  std::this_thread::sleep_for(std::chrono::seconds(4));
  stop = true;
  for (auto& t : threads) t.join();

  Store store(n.dir.StoreTarget());
  int64_t total = 0;
  for (int p = 0; p < kPlayers; ++p) {
    int64_t acked = 0;
    for (int i = p; i < kClients; i += kPlayers) {
      acked += clients[size_t(i)].acked;
      EXPECT_EQ(clients[size_t(i)].failed, 0) << "client " << i;
    }
    Json record = store.Record(players[size_t(p)].uid);
    // Every acknowledged step is in the record once: none lost, none applied twice.
    EXPECT_EQ(record["LAST_EPISODE_INDEX"].get<int64_t>(), acked) << "player " << p;
    EXPECT_EQ(record["ITEM_LIST"].value("5001", int64_t(0)), acked) << "player " << p;
    EXPECT_EQ(store.Int("SELECT count(*) FROM logs WHERE uid = ?1 AND name = 'ObtainStoryReward'",
                        players[size_t(p)].uid),
              acked);
    total += acked;
  }
  EXPECT_GT(total, kPlayers) << "the clients made little progress";
  std::printf("%lld steps acknowledged over %d players, none lost or applied twice\n",
              static_cast<long long>(total), kPlayers);

  // The puzzle reward, asked for by all four clients of each player at once on both
  // processes: granted once per player.
  for (const HttpPlayer& p : players)
    store.Patch(p.uid, Json{{"ITEM_LIST", {{"9001", 1}, {"9002", 1}}}});
  std::atomic<int> granted{0};
  threads.clear();
  for (int i = 0; i < kClients; ++i) {
    threads.emplace_back([&, i] {
      httplib::Client c("127.0.0.1", clients[size_t(i)].port);
      c.set_read_timeout(10);
      HttpPlayer& p = clients[size_t(i)].player;
      int64_t t = NowMs() + kUtcPlus9 + i;  // a mail id of its own per client
      Json packet{{"REWARD_PUZZLE", t}, {"MAIL", {{"MAIL_ID", t}, {"TYPE", 2}}}};
      auto r =
          CallFn(c, p.token, "onObtainPuzzleReward",
                 Json{{"UUID", p.uid}, {"DT", std::to_string(p.dt)}, {"PACKET", packet.dump()}});
      if (r.status == 200) ++granted;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_LE(granted, kPlayers);
  for (const HttpPlayer& p : players) {
    EXPECT_LE(store.Int("SELECT count(*) FROM logs WHERE uid = ?1 AND name = 'ObtainPuzzleReward'",
                        p.uid),
              1);
  }
  EXPECT_EQ(store.Int("SELECT count(*) FROM logs WHERE name = 'ObtainPuzzleReward'"),
            granted.load());
}

TEST(BackendNodes, OneProcessKilledTheOtherServesOnWithNothingLost) {
  if (!OnPostgres()) GTEST_SKIP() << "several backend processes share a PostgreSQL store only";
  Nodes n;
  ServerProcess a(n.args, n.dir / "a.log"), b(n.args, n.dir / "b.log");
  constexpr int kClients = 8;
  std::vector<Client> clients(kClients);
  {
    httplib::Client c("127.0.0.1", a.port);
    for (int i = 0; i < kClients; ++i) {
      clients[size_t(i)].player = HttpPlayer::SignIn(c);
      clients[size_t(i)].port = i % 2 ? b.port : a.port;
    }
  }
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (auto& client : clients) threads.emplace_back([&] { client.Run(stop); });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  a.Kill();
  std::vector<int64_t> atKill;
  for (auto& client : clients) atKill.push_back(client.acked);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  stop = true;
  for (auto& t : threads) t.join();

  // The clients of the killed process move to the other, as a proxy would send them.
  httplib::Client c("127.0.0.1", b.port);
  c.set_read_timeout(10);
  for (int i = 0; i < kClients; ++i) {
    Client& client = clients[size_t(i)];
    int64_t last = client.player.Fetch(c)["LAST_EPISODE_INDEX"].get<int64_t>();
    if (i % 2) {
      EXPECT_EQ(client.failed, 0) << "client " << i << " of the process that lives";
      EXPECT_GT(client.acked, atKill[size_t(i)])
          << "client " << i << " was not served after the kill";
      EXPECT_EQ(last, client.acked) << "client " << i;
    } else {
      // Everything acknowledged stays; the call in flight at the kill may have been applied.
      EXPECT_TRUE(last == client.acked || last == client.acked + 1)
          << last << " vs " << client.acked;
      auto r = client.player.Update(c, NextEpisode(last + 1));
      EXPECT_EQ(r.status, 200) << "the killed process's player on the other";
    }
  }
  EXPECT_EQ(b.Terminate(), 0);
}

}  // namespace
}  // namespace backend_test
