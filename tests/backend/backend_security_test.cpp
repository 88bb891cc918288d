// A caller can reach only its own record, only with its current session stamp, only with
// packets inside the limits and the catalogue; and nothing it sends becomes SQL.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"

namespace backend_test {
namespace {

// Calls the backend inside the test process, passing a token, a function name and JSON text, and
// checks both the error status and what the store holds afterwards. SetUp signs in two players,
// and fetching their records gives each the session stamp that updates must carry. Most checks
// follow one pattern: note the stored state, send something that must be refused, and compare. The
// store is read over a connection of its own, so the comparison does not depend on what the
// backend reports.
class BackendSecurity : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // If opening fails, the assertion ends SetUp and GoogleTest skips the test body, so no test
    // runs with a null backend.
    b = OpenBackend(dir, {}, &error);
    ASSERT_TRUE(b) << error;
    store = std::make_unique<Store>(dir.StoreTarget());
    alice = Player::SignIn(*b);
    // Has to come before any update, because it is this fetch that issues the stamp.
    alice.GetAll(Now());
    bob = Player::SignIn(*b);
    bob.GetAll(Now());
    ASSERT_TRUE(bob.Update(Json{{"NICK", "Bob"}}).ok);
  }
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  // Comparing the whole record as text also catches changes in fields that a test does not name.
  std::string StoredRecord(const Player& p) { return store->RecordText(p.uid); }

  // Declared first and therefore destroyed last, after the backend and the store connection that
  // use files in it.
  TempDir dir;
  std::unique_ptr<backend::Backend> b;
  std::unique_ptr<Store> store;
  Player alice, bob;
};

TEST_F(BackendSecurity, ATokenReachesOnlyItsOwnRecord) {
  // Taken once before the loop and compared after it, so a change made by any of the calls would
  // show.
  std::string bobBefore = StoredRecord(bob);
  // Alice's token with Bob's id, in every function that names an account.
  struct Call {
    const char* fn;
    Json data;
  } calls[] = {
      {"onGetAllV2",
       Json{{"UUID", bob.uid}, {"COUNTRY", "English"}, {"LOCAL_DT", std::to_string(Now())}}},
      {"onUpdateUserData",
       Json{{"UUID", bob.uid}, {"PACKET", R"({"NICK":"Owned"})"}, {"DT", std::to_string(bob.dt)}}},
      {"onObtainPuzzleReward",
       Json{{"UUID", bob.uid}, {"PACKET", "{}"}, {"DT", std::to_string(bob.dt)}}},
      {"onUpdateActiveDT", Json{{"UUID", bob.uid}, {"PACKET", "1"}}},
      {"onRestoreAccountData", Json(Json{{"UUID", bob.uid}, {"TARGET_UUID", alice.uid}}.dump())},
  };
  for (const auto& c : calls) {
    auto r = b->CallFunction(alice.token, c.fn, c.data.dump());
    EXPECT_EQ(r.error.status, "PERMISSION_DENIED") << c.fn << " " << r.error.message;
    // Without a token, or with a made-up one, nothing either.
    EXPECT_EQ(b->CallFunction("", c.fn, c.data.dump()).error.status, "PERMISSION_DENIED") << c.fn;
    EXPECT_EQ(b->CallFunction("' OR ''='", c.fn, c.data.dump()).error.status, "PERMISSION_DENIED");
  }
  EXPECT_EQ(StoredRecord(bob), bobBefore);
  // A forged id with Alice's own stamp and a well-formed change changes neither record.
  std::string aliceBefore = StoredRecord(alice);
  // The reverse of the loop's case: the stamp now fits the token but not the account named.
  // Alice's record is compared too, in case the change landed on the token's owner.
  auto forged = b->CallFunction(
      alice.token, "onUpdateUserData",
      Json{{"UUID", bob.uid}, {"PACKET", R"({"NICK":"Owned"})"}, {"DT", std::to_string(alice.dt)}}
          .dump());
  EXPECT_EQ(forged.error.status, "PERMISSION_DENIED");
  EXPECT_EQ(StoredRecord(alice), aliceBefore);
  EXPECT_EQ(StoredRecord(bob), bobBefore);
}

TEST_F(BackendSecurity, AStaleSessionStampIsRefused) {
  // The copy shares the account id and token but keeps a stamp of its own, so the fetch below
  // renews the phone's stamp and leaves alice holding the old one.
  Player phone = alice;  // the same account and session on a second device
  phone.GetAll(Now());   // a new sign-in issues a new stamp
  auto stale = alice.Update(Json{{"NICK", "Old device"}});
  EXPECT_EQ(stale.error.status, "FAILED_PRECONDITION");
  auto fresh = phone.Update(Json{{"NICK", "New device"}});
  EXPECT_TRUE(fresh.ok);
  EXPECT_EQ(store->Record(alice.uid)["NICK"], "New device");
  Player badStamp = phone;
  // The stamp must match exactly, so one below, one above and zero are all refused; a newer value
  // is no better than an older one.
  for (int64_t dt : {phone.dt - 1, phone.dt + 1, int64_t(0)}) {
    badStamp.dt = dt;
    EXPECT_EQ(badStamp.Update(Json{{"NICK", "X"}}).error.status, "FAILED_PRECONDITION");
  }
  // A trailing space makes the stamp malformed, not stale, hence a different status. The number
  // must not be accepted by ignoring what follows it.
  auto text = b->CallFunction(phone.token, "onUpdateUserData",
                              Json{{"UUID", phone.uid},
                                   {"PACKET", R"({"NICK":"X"})"},
                                   {"DT", std::to_string(phone.dt) + " "}}
                                  .dump());
  EXPECT_EQ(text.error.status, "INVALID_ARGUMENT");
}

TEST_F(BackendSecurity, PacketsOverTheLimitsOrOutsideTheCatalogueChangeNothing) {
  // Seven levels of nesting, 64 KiB + 1 byte, keys the client never sends, malformed text.
  std::string deep = R"({"CARD":{"CARD_INFO":{"7":{"a":{"b":{"c":{}}}}}}})";
  std::string big = R"({"NICK":"Mina","PUSH_TOKEN":")";
  // The text so far is 29 bytes and the closing quote and brace add 2, so 65,536 - 29 - 2 + 1 =
  // 65,506 fill characters bring the total to 65,537, one byte over the limit.
  big += std::string(64 * 1024 - big.size() - 2 + 1, 'x') + "\"}";
  ASSERT_EQ(big.size(), 64u * 1024 + 1);
  // The message is a fragment that the error text must contain. The last quantity, 2147483648, is
  // one more than a signed 32-bit integer can hold.
  struct Case {
    const char* what;
    std::string packet;
    const char* message;
  } cases[] = {
      {"too deep", deep, "deeper than 6"},
      {"too big", big, "larger than 65536"},
      {"a coupon key", R"({"NICK":"Mina","COUPON":{"CODE":"FREE"}})", "not part of any change"},
      {"a lower-case key", R"({"nick":"Mina"})", "not part of any change"},
      {"an item code with SQL", R"({"IS_BAN":false,"ITEM_LIST":{"1; DROP TABLE logs":1}})",
       "not a decimal integer"},
      {"a padded item code", R"({"IS_BAN":false,"ITEM_LIST":{"08001":1}})",
       "not a decimal integer"},
      {"a fractional quantity", R"({"IS_BAN":false,"ITEM_LIST":{"8001":1.5}})",
       "must be an integer"},
      {"a negative quantity", R"({"IS_BAN":false,"ITEM_LIST":{"8001":-1}})", "out of range"},
      {"a quantity past int32", R"({"IS_BAN":false,"ITEM_LIST":{"8001":2147483648}})",
       "out of range"},
      {"not JSON", R"({"NICK":"Mina")", "malformed"},
      {"not an object", R"(["NICK","Mina"])", "must be a JSON object"},
  };
  std::string before = StoredRecord(alice);
  int64_t logs = store->Int("SELECT count(*) FROM logs");
  for (const auto& c : cases) {
    // Sends the packet as raw text, which allows cases that are not valid JSON at all.
    auto r = alice.UpdateText(c.packet);
    EXPECT_EQ(r.error.status, "INVALID_ARGUMENT") << c.what;
    // All the cases share one status, so only the message shows that a packet was refused for the
    // intended reason and not for some other flaw.
    EXPECT_NE(r.error.message.find(c.message), std::string::npos)
        << c.what << ": " << r.error.message;
  }
  // Malformed envelopes too.
  for (const std::string& data :
       {std::string(R"({"UUID":")") + alice.uid + R"(","PACKET":"{}"})",
        std::string(R"({"UUID":")") + alice.uid + R"(","PACKET":"{}","DT":"1","EXTRA":"x"})",
        std::string(R"({"UUID":")") + alice.uid + R"(","PACKET":{},"DT":"1"})",
        std::string(R"({"UUID":)"), std::string(600 * 1024, ' ')}) {
    // The envelopes in turn lack DT, carry an unknown key, hold the packet as an object where text
    // is expected, break off early, and consist of 600 KiB of blanks. The output is cut to 80
    // characters for the sake of that last one.
    EXPECT_EQ(b->CallFunction(alice.token, "onUpdateUserData", data).error.status,
              "INVALID_ARGUMENT")
        << data.substr(0, 80);
  }
  EXPECT_EQ(StoredRecord(alice), before);
  EXPECT_EQ(store->Int("SELECT count(*) FROM logs"), logs);
}

TEST_F(BackendSecurity, RequestTextNeverBecomesSql) {
  // Pasted into a statement, this would close the string and start a second command. Bound as a
  // value it is merely an odd nickname, so the update must succeed.
  const std::string nick = "Robert'); DROP TABLE accounts;--";
  ASSERT_TRUE(alice.Update(Json{{"NICK", nick}}).ok);
  // Also contains a double quote, so the text has to survive JSON escaping on its way in and out
  // as well.
  const std::string token = "tok\"en'); DELETE FROM sessions; --";
  ASSERT_TRUE(alice.Update(Json{{"PUSH_TOKEN", token}}).ok);
  // The id is compared with the token's account as plain text, so a condition that would be true
  // in SQL gains nothing.
  EXPECT_EQ(b->CallFunction(alice.token, "onGetAllV2",
                            Json{{"UUID", "x' OR '1'='1"},
                                 {"COUNTRY", "English"},
                                 {"LOCAL_DT", std::to_string(Now())}}
                                .dump())
                .error.status,
            "PERMISSION_DENIED");
  EXPECT_EQ(
      b->CallFunction(
           alice.token, "onGetAllV2",
           Json{{"UUID", alice.uid}, {"COUNTRY", "English'--"}, {"LOCAL_DT", std::to_string(Now())}}
               .dump())
          .error.status,
      "INVALID_ARGUMENT");
  // Everything is where it was, and the texts were stored as they came.
  Json record = alice.GetAll(Now());
  EXPECT_EQ(record["NICK"], nick);
  EXPECT_EQ(record["PUSH_TOKEN"], token);
  // Two accounts and two sessions, for Alice and Bob, show that neither embedded command ran and
  // that the repeated fetches opened no further session.
  EXPECT_EQ(store->Int("SELECT count(*) FROM accounts"), 2);
  EXPECT_EQ(store->Int("SELECT count(*) FROM sessions"), 2);
  EXPECT_EQ(store->Record(bob.uid)["NICK"], "Bob");
  // Inside an SQL string a doubled quote stands for one, so the pattern looks for any id that
  // contains a single quote.
  EXPECT_EQ(store->Int("SELECT count(*) FROM users WHERE uid LIKE '%''%'"), 0);
}

TEST_F(BackendSecurity, TheLogTableIsAppendOnly) {
  // Makes sure there is at least one row, since on an empty table the statements below would have
  // nothing to change.
  ASSERT_TRUE(alice.Update(Json{{"NICK", "Mina"}}).ok);
  int64_t logs = store->Int("SELECT count(*) FROM logs");
  EXPECT_GE(logs, 1);
  // The trigger refuses any connection, the operator's included.
  Store direct(dir.StoreTarget());
  std::string why;
  EXPECT_FALSE(direct.Exec("UPDATE logs SET name = 'x'", &why));
  // The text ties the failure to the append-only rule; a mistake in the statement itself would
  // fail too, but with another message.
  EXPECT_NE(why.find("append-only"), std::string::npos) << why;
  EXPECT_FALSE(direct.Exec("DELETE FROM logs"));
  EXPECT_EQ(store->Int("SELECT count(*) FROM logs"), logs);
}

}  // namespace
}  // namespace backend_test
