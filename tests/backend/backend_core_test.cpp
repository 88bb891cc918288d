// The reference backend in process: sign-in and sessions, the server configuration, the player
// record's fetch, presence, the account restore and concurrent callers.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "SecureRandom.h"
#include "Sha256.h"
#include "backend/SandboxCredential.h"

namespace backend_test {
namespace {

// Each test gets its own folder, hand-moved clock and backend. The order of the members matters:
// they are destroyed in reverse, so the backend goes first, while the clock it was given and the
// folder with its database still exist.
struct Fixture {
  explicit Fixture(const std::string& secret = "", int ttl = 0, bool tables = true) {
    std::string error;
    b = OpenBackend(
        dir, {.secret = secret, .ttlSeconds = ttl, .tables = tables, .clock = clock.Function()},
        &error);
    // A constructor cannot use gtest's ASSERT macros, so a failed open is thrown. gtest then
    // reports the exception with the backend's own error text as the failure of that test.
    if (!b) throw std::runtime_error(error);
  }
  // Local time in milliseconds as a client ahead of UTC would send it. The backend works out the
  // account's offset from the difference between this value and its own clock.
  int64_t Local() const { return clock.Get() + kUtcPlus9; }
  TempDir dir;
  ManualClock clock;
  std::unique_ptr<backend::Backend> b;
};

// The text form is identity, expiry in milliseconds and the hex digest, joined by dots. The
// provider is not part of the text. HMAC hashes a key first when it exceeds SHA-256's 64-byte
// block, so the 100-byte key takes a different path from the 22-byte one.
TEST(BackendAuth, SandboxCredentialIsHmacSha256OfItsFields) {
  // Expected values computed with Python's hmac/hashlib; the second key is longer than a block.
  EXPECT_EQ(backend::MakeSandboxCredential("test-secret-0123456789", "google", "player_one",
                                           1800000000000),
            "player_one.1800000000000."
            "a9c437b5fa856d1ba5c684e472919484217225483a4382382b72ce85ceb428a4");
  EXPECT_EQ(
      backend::MakeSandboxCredential(std::string(100, 'k'), "twitter", "x-Y_9", 1800000000000),
      "x-Y_9.1800000000000.bc137572bab8fb12de36cfadfd275f22589f0699a0be4320e90ba23c80211cc3");
}

TEST(BackendAuth, HashingSigningAndComparingMatchTheStandards) {
  // FIPS 180-4's examples (one block, two blocks, a million bytes) and the empty text.
  struct Case {
    std::string text;
    const char* sha256;
  } hashes[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : hashes)
    EXPECT_EQ(backend::Sha256::HexHash(c.text), c.sha256) << c.text.substr(0, 60);
  // RFC 4231: a short key, a key longer than a block, and the empty key.
  EXPECT_EQ(backend::Sha256::HexHmac("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(backend::Sha256::HexHmac(std::string(131, '\xaa'),
                                     "Test Using Larger Than Block-Size Key - Hash Key First"),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
  EXPECT_EQ(backend::Sha256::HexHmac("", ""),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");

  EXPECT_TRUE(backend::ConstantTimeEquals("", ""));
  EXPECT_TRUE(backend::ConstantTimeEquals("signature", "signature"));
  EXPECT_FALSE(backend::ConstantTimeEquals("signature", "signaturE"));
  EXPECT_FALSE(backend::ConstantTimeEquals("signature", "signatur"));

  // Random bytes: as many as asked, more than one call's worth, and not twice the same.
  EXPECT_EQ(backend::SecureRandom::Bytes(0), "");
  std::string big = backend::SecureRandom::Bytes(1 << 20);
  EXPECT_EQ(big.size(), 1u << 20);
  EXPECT_NE(backend::SecureRandom::Bytes(32), backend::SecureRandom::Bytes(32));
}

TEST(BackendAuth, AnonymousSessionsAreHashedAndExpire) {
  Fixture f("", 60);
  auto a = f.b->SignInAnonymous();
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.uid.size(), 28u);
  EXPECT_EQ(
      a.uid.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
      std::string::npos);
  EXPECT_GE(a.token.size(), 40u);
  EXPECT_EQ(f.b->CheckSession(a.token).uid, a.uid);
  EXPECT_NE(f.b->SignInAnonymous().uid, a.uid);

  // The token itself is nowhere in the store, only its 64-digit hash.
  Store store(f.dir.StoreTarget());
  EXPECT_EQ(store.Text("SELECT length(token_hash) FROM sessions WHERE uid = ?1", a.uid), "64");
  EXPECT_EQ(store.Int("SELECT count(*) FROM sessions WHERE token_hash = ?1", a.token), 0);
  if (!OnPostgres()) {
    for (const char* suffix : {"", "-wal"}) {
      std::string bytes = ReadFile(f.dir / (std::string("store.db") + suffix));
      EXPECT_EQ(bytes.find(a.token), std::string::npos) << suffix;
    }
  }

  f.clock.Advance(61'000);
  auto expired = f.b->CheckSession(a.token);
  EXPECT_FALSE(expired.ok);
  EXPECT_EQ(expired.error.status, "PERMISSION_DENIED");

  auto c = f.b->SignInAnonymous();
  f.b->SignOut(c.token);
  EXPECT_FALSE(f.b->CheckSession(c.token).ok);
  EXPECT_FALSE(f.b->CheckSession("").ok);
}

TEST(BackendAuth, ProviderIdentityLinksToOneAccount) {
  const std::string secret = "sandbox-secret-for-tests";
  Fixture f(secret);
  // One hour ahead is accepted, while the case below with 25 hours is refused even though it is
  // correctly signed. A credential can therefore be too long-lived as well as too old.
  int64_t exp = f.clock.Get() + 3600'000;
  auto first = f.b->SignInWithProvider(
      "google", backend::MakeSandboxCredential(secret, "google", "ann", exp));
  ASSERT_TRUE(first.ok) << first.error.message;
  // One millisecond more in the expiry changes the signed text but not the identity. Getting the
  // same uid back shows that the account hangs on the identity and not on the credential's text,
  // while every sign-in still makes a new token.
  auto again = f.b->SignInWithProvider(
      "google", backend::MakeSandboxCredential(secret, "google", "ann", exp + 1));
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.uid, first.uid);
  EXPECT_NE(again.token, first.token);
  EXPECT_NE(f.b->SignInWithProvider("google",
                                    backend::MakeSandboxCredential(secret, "google", "bob", exp))
                .uid,
            first.uid);
  // The same name at another provider is another person: the link is made by provider and identity
  // together.
  EXPECT_NE(f.b->SignInWithProvider("facebook",
                                    backend::MakeSandboxCredential(secret, "facebook", "ann", exp))
                .uid,
            first.uid);

  std::string good = backend::MakeSandboxCredential(secret, "google", "ann", exp);
  std::string tampered = good;
  // The last hex digit is swapped for another hex digit, so the credential keeps its length and
  // form and can fail only on the signature.
  tampered.back() = tampered.back() == '0' ? '1' : '0';
  // Each row spoils one thing and names the status it must give. A credential that expires exactly
  // at the current clock value is already refused, so the expiry instant itself is outside the
  // valid span. The identity with a quote is correctly signed and falls on its characters alone.
  // Only the unknown provider counts as a bad argument; the others are denials.
  struct Case {
    const char* provider;
    std::string credential;
    const char* status;
  } cases[] = {
      {"google", tampered, "PERMISSION_DENIED"},
      {"twitter", good, "PERMISSION_DENIED"},  // signed for another provider
      {"google", backend::MakeSandboxCredential("another-secret-000", "google", "ann", exp),
       "PERMISSION_DENIED"},
      {"google", backend::MakeSandboxCredential(secret, "google", "ann", f.clock.Get()),
       "PERMISSION_DENIED"},
      {"google",
       backend::MakeSandboxCredential(secret, "google", "ann", f.clock.Get() + 25 * 3600'000LL),
       "PERMISSION_DENIED"},
      {"google", backend::MakeSandboxCredential(secret, "google", "a'b", exp), "PERMISSION_DENIED"},
      {"google", "not.a-credential", "PERMISSION_DENIED"},
      {"myspace", good, "INVALID_ARGUMENT"},
  };
  for (const auto& c : cases) {
    auto r = f.b->SignInWithProvider(c.provider, c.credential);
    EXPECT_FALSE(r.ok) << c.provider << " " << c.credential;
    EXPECT_EQ(r.error.status, c.status) << c.credential;
  }

  Fixture unconfigured;
  EXPECT_EQ(unconfigured.b->SignInWithProvider("google", good).error.status, "FAILED_PRECONDITION");
}

TEST(BackendFunctions, ServerDataCarriesServerTimeAndNoBackendSection) {
  Fixture f("sandbox-secret-for-tests");
  // No session is needed for this call, since a client reads the configuration before it signs in.
  auto r = f.b->CallFunction("", "onGetServerDataV2", "null");
  ASSERT_TRUE(r.ok);
  Json config = Json::parse(r.result);
  // The clock stands still unless a test moves it, so the stamp can be compared exactly instead of
  // within a tolerance.
  EXPECT_EQ(config["DT"], f.clock.Get());
  EXPECT_EQ(config["PLATFORM"]["AOS"]["BUNDLE_VERSION"], 3);
  // The BACKEND section can hold the provider secret and must be dropped before the configuration
  // goes to a client. The search of the raw reply below also catches the secret if it turned up
  // under some other key.
  EXPECT_FALSE(config.contains("BACKEND"));
  EXPECT_EQ(r.result.find("sandbox-secret"), std::string::npos);
  EXPECT_EQ(f.b->CallFunction("", "onGetServerDataV2", "{\"x\":1}").error.status,
            "INVALID_ARGUMENT");
  EXPECT_EQ(f.b->CallFunction("", "onDeleteEverything", "null").error.status, "INVALID_ARGUMENT");
}

TEST(BackendFunctions, GetAllCreatesTheRecordAndIssuesAFreshStamp) {
  Fixture f;
  Player p = Player::SignIn(*f.b);
  Json record = p.GetAll(f.Local() + 3000);  // a few seconds of client lag
  EXPECT_EQ(record["DT"], f.clock.Get());
  EXPECT_EQ(record["GET_ALL_DT"], f.clock.Get());
  EXPECT_EQ(record["LAST_EPISODE_INDEX"], 0);
  EXPECT_EQ(record["ATTENDANCE_DT"], 0);
  EXPECT_TRUE(record["ENDING_LIST"].is_array());
  EXPECT_TRUE(record["ITEM_LIST"].is_object());
  EXPECT_EQ(record["QUEST"], Json::parse(R"({"INDEX":0,"EDDT":0,"AD_EDDT":0})"));
  EXPECT_EQ(record["IS_BAN"], false);
  for (const char* serverOnly : {"LOG", "CONNECT_COUNT", "COUNTRY", "GMT"}) {
    EXPECT_FALSE(record.contains(serverOnly)) << serverOnly;
  }
  Store store(f.dir.StoreTarget());
  EXPECT_EQ(store.Int("SELECT gmt_offset_ms FROM accounts WHERE uid = ?1", p.uid), kUtcPlus9);

  // The same millisecond still gives a newer stamp.
  int64_t first = p.dt;
  p.GetAll(f.Local());
  EXPECT_EQ(p.dt, first + 1);
  EXPECT_EQ(store.Int("SELECT connect_count FROM accounts WHERE uid = ?1", p.uid), 2);

  // West of UTC, and a time that is no time zone at all.
  p.GetAll(f.clock.Get() - 5LL * 3600'000 + 2000);
  EXPECT_EQ(store.Int("SELECT gmt_offset_ms FROM accounts WHERE uid = ?1", p.uid), -5LL * 3600'000);
  for (const Json& data :
       {Json{{"UUID", p.uid},
             {"COUNTRY", "English"},
             {"LOCAL_DT", std::to_string(f.clock.Get() + 20LL * 3600'000)}},
        Json{{"UUID", p.uid}, {"COUNTRY", "Eng lish"}, {"LOCAL_DT", std::to_string(f.Local())}},
        Json{{"UUID", p.uid}, {"COUNTRY", "English"}, {"LOCAL_DT", "12e9"}},
        Json{{"UUID", p.uid}, {"COUNTRY", "English"}}}) {
    EXPECT_EQ(f.b->CallFunction(p.token, "onGetAllV2", data.dump()).error.status,
              "INVALID_ARGUMENT")
        << data.dump();
  }
}

TEST(BackendFunctions, PresenceUsesTheServerClockAtMostEveryThirtySeconds) {
  Fixture f;
  Player p = Player::SignIn(*f.b);
  auto report = [&](int64_t claimed) {
    return f.b->CallFunction(p.token, "onUpdateActiveDT",
                             Json{{"UUID", p.uid}, {"PACKET", std::to_string(claimed)}}.dump());
  };
  EXPECT_EQ(report(1).error.status, "FAILED_PRECONDITION");  // no record yet
  p.GetAll(f.Local());
  Store store(f.dir.StoreTarget());
  auto r = report(42);  // the client's value is not believed
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.result, "{}");
  int64_t first = f.clock.Get();
  EXPECT_EQ(store.Record(p.uid)["ACTIVE_DT"], first);
  f.clock.Advance(10'000);
  ASSERT_TRUE(report(0).ok);
  EXPECT_EQ(store.Record(p.uid)["ACTIVE_DT"], first);
  f.clock.Advance(20'000);
  ASSERT_TRUE(report(0).ok);
  EXPECT_EQ(store.Record(p.uid)["ACTIVE_DT"], first + 30'000);
  EXPECT_EQ(report(-5).ok, true);
  EXPECT_EQ(report(0).ok, true);
  EXPECT_EQ(f.b->CallFunction(p.token, "onUpdateActiveDT",
                              Json{{"UUID", p.uid}, {"PACKET", "soon"}}.dump())
                .error.status,
            "INVALID_ARGUMENT");
}

TEST(BackendFunctions, RestoreNeedsAnOperatorGrantAndHappensOnce) {
  Fixture f;
  Player lost = Player::SignIn(*f.b);
  lost.GetAll(f.Local());
  ASSERT_TRUE(lost.Update(Json{{"NICK", "Lost"}}).ok);
  Player fresh = Player::SignIn(*f.b);
  fresh.GetAll(f.Local());
  auto restore = [&](const Player& caller, const std::string& target,
                     const std::string& claimed = "") {
    Json inner{{"UUID", claimed.empty() ? caller.uid : claimed}, {"TARGET_UUID", target}};
    return f.b->CallFunction(caller.token, "onRestoreAccountData", Json(inner.dump()).dump());
  };
  // Knowing an account's id is not enough.
  EXPECT_EQ(restore(fresh, lost.uid).result, R"({"RESULT":101})");
  EXPECT_EQ(restore(fresh, "NoSuchAccount1").result, R"({"RESULT":101})");
  EXPECT_EQ(restore(fresh, fresh.uid).result, R"({"RESULT":102})");
  EXPECT_EQ(restore(fresh, "a' OR 1=1 --").error.status, "INVALID_ARGUMENT");
  EXPECT_EQ(restore(fresh, lost.uid, lost.uid).error.status, "PERMISSION_DENIED");
  EXPECT_EQ(f.b->CallFunction(fresh.token, "onRestoreAccountData",
                              Json{{"UUID", fresh.uid}, {"TARGET_UUID", lost.uid}}.dump())
                .error.status,
            "INVALID_ARGUMENT");  // the data is one JSON text, not a dictionary

  std::string message;
  EXPECT_FALSE(backend::Backend::GrantRestore(f.dir.StoreTarget(), lost.uid, lost.uid, &message));
  EXPECT_FALSE(backend::Backend::GrantRestore(f.dir.StoreTarget(), "Nobody", fresh.uid, &message));
  ASSERT_TRUE(backend::Backend::GrantRestore(f.dir.StoreTarget(), lost.uid, fresh.uid, &message))
      << message;
  Player other = Player::SignIn(*f.b);
  other.GetAll(f.Local());
  EXPECT_EQ(restore(other, lost.uid).result, R"({"RESULT":101})");  // granted to someone else

  EXPECT_EQ(restore(fresh, lost.uid).result, R"({"RESULT":1})");
  Store store(f.dir.StoreTarget());
  EXPECT_EQ(store.Record(fresh.uid)["NICK"], "Lost");
  EXPECT_GT(store.Int("SELECT session_dt FROM accounts WHERE uid = ?1", fresh.uid), fresh.dt);
  EXPECT_EQ(fresh.Update(Json{{"NICK", "Stale"}}).error.status, "FAILED_PRECONDITION");
  // The source is used up: its sessions end, and it cannot be restored again.
  EXPECT_EQ(lost.Update(Json{{"NICK", "Back"}}).error.status, "PERMISSION_DENIED");
  EXPECT_EQ(store.Record(lost.uid)["NICK"], "");
  EXPECT_EQ(restore(fresh, lost.uid).result, R"({"RESULT":102})");
  EXPECT_FALSE(backend::Backend::GrantRestore(f.dir.StoreTarget(), lost.uid, other.uid, &message));
  EXPECT_EQ(
      store.Int("SELECT count(*) FROM logs WHERE name = 'RestoreAccount' AND uid = ?1", fresh.uid),
      1);
}

TEST(BackendFunctions, ConcurrentCallersKeepEveryChange) {
  Fixture f;
  constexpr int kThreads = 8, kCalls = 25;
  std::vector<Player> players;
  for (int i = 0; i < kThreads; ++i) {
    players.push_back(Player::SignIn(*f.b));
    players.back().GetAll(f.Local());
  }
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) {
        std::string token = "token-" + std::to_string(t) + "-" + std::to_string(i);
        if (!players[t].Update(Json{{"PUSH_TOKEN", token}}).ok) ++failures;
        // Reads by another thread's account interleave with the writes.
        if (!f.b->CallFunction("", "onGetServerDataV2", "null").ok) ++failures;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, 0);
  Store store(f.dir.StoreTarget());
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(store.Record(players[t].uid)["PUSH_TOKEN"], "token-" + std::to_string(t) + "-24");
  }
  EXPECT_EQ(store.Int("SELECT count(*) FROM logs WHERE name = 'PushToken'"), kThreads * kCalls);
}

TEST(BackendFunctions, OpenReportsUnusableConfigurationAndTables) {
  TempDir dir;
  backend::BackendOptions o;
  o.databasePath = dir.StoreTarget();
  std::string error;
  // The shipped example, with tables from elsewhere, opens.
  WriteGameTables(dir.Path() / "example-tables");
  o.serverConfigPath =
      std::string(OMBRELUNE_SOURCE_DIR) + "/backend/config/server-config.example.json";
  o.tablesDir = dir / "example-tables";
  EXPECT_NE(backend::Backend::Open(o, &error), nullptr) << error;
  // And with the sample content's tables, as it names them.
  o.tablesDir.clear();
  EXPECT_NE(backend::Backend::Open(o, &error), nullptr) << error;
  o.serverConfigPath.clear();
  struct Case {
    const char* config;
    const char* expect;
  } cases[] = {
      {"[1]", "root must be an object"},
      {R"({"BACKEND": {"SANDBOX_PROVIDER_SECRET": "short"}})", "at least 16"},
      {R"({"BACKEND": {"SECRET": "x"}})", "unknown key"},
      {R"({"BACKEND": {"TABLES_DIR": "missing"}})", ".json: missing"},
      {R"({"PLAYERS": {"STARTING_ITEMS": {"4000": 0}}})", "count from 1"},
      {R"({"PLAYERS": {"STARTING_ITEMS": {"ticket": 1}}})", "not an item code"},
      {R"({"PLAYERS": {"GRANT": {}}})", "unknown key"},
  };
  for (const auto& c : cases) {
    o.serverConfigText = c.config;
    EXPECT_EQ(backend::Backend::Open(o, &error), nullptr) << c.config;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
  }
  WriteGameTables(dir.Path() / "t");
  WriteFile(dir.Path() / "t/Scripts/SELECT.json", R"([{"SELECT_CODE": "8001"}])");
  o.serverConfigText = R"({"BACKEND": {"TABLES_DIR": ")" + (dir / "t") + "\"}}";
  EXPECT_EQ(backend::Backend::Open(o, &error), nullptr);
  EXPECT_NE(error.find("SELECT.json, row 1"), std::string::npos) << error;
  WriteGameTables(dir.Path() / "t");
  o.serverConfigText = R"({"BACKEND": {"TABLES_DIR": ")" + (dir / "t") +
                       R"("}, "PLAYERS": {"STARTING_ITEMS": {"4242": 1}}})";
  EXPECT_EQ(backend::Backend::Open(o, &error), nullptr);
  EXPECT_NE(error.find("4242 is not in the game tables"), std::string::npos) << error;
  o.serverConfigText = R"({"BACKEND": {"TABLES_DIR": ")" + (dir / "t") + "\"}}";
  WriteFile(dir.Path() / "t/Scripts/DIRECTION_SEQ.json",
            R"([{"INDEX": 1, "DIRECTION_FILE": "../../etc/passwd"}])");
  EXPECT_EQ(backend::Backend::Open(o, &error), nullptr);
  EXPECT_NE(error.find("plain relative name"), std::string::npos) << error;
}

}  // namespace
}  // namespace backend_test
