/*
 * Turns each remote call into one store transaction and keeps the sign-in, operator mail and
 * offerwall entry points beside it. A call is parsed and its token hashed first; then, in the
 * transaction, the session is looked up, the account row locked, the rate limits counted, and the
 * handler found in the function table is run inside a savepoint. The handlers share one pattern:
 * load the account row, check the request against it, change the record in memory, then save it
 * with its log rows. A session stamp ties these steps together: onGetAllV2 issues a new one, and
 * the packet changes must send it back unaltered. Refusals travel as exceptions and become a
 * status and message at the public methods.
 */
#include "backend/Backend.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <vector>

#include "ChangeValidator.h"
#include "GameTables.h"
#include "Json.h"
#include "Mailbox.h"
#include "PlayerRecord.h"
#include "Refusal.h"
#include "SecureRandom.h"
#include "ServerConfig.h"
#include "Sha256.h"
#include "SharedRateLimiter.h"
#include "Store.h"
#include "backend/OfferwallCredit.h"
#include "backend/SandboxCredential.h"

namespace backend {
namespace {

constexpr size_t kMaxDataBytes = 512 * 1024;  // a 64 KiB packet, even fully escaped, fits
constexpr size_t kMaxPacketBytes = 64 * 1024;
constexpr int kMaxDepth = 6;
constexpr int64_t kQuarterHourMs = 15 * 60 * 1000;
// Fourteen hours is the largest UTC offset in use. GetAll applies the limit in both directions,
// and to the offset after rounding.
constexpr int64_t kMaxUtcOffsetMs = 14 * 3600 * 1000;
constexpr int64_t kPresenceIntervalMs = 30 * 1000;

[[noreturn]] void Invalid(const std::string& message) {
  Refuse(Status::InvalidArgument, message);
}
[[noreturn]] void Denied(const std::string& message) {
  Refuse(Status::PermissionDenied, message);
}
[[noreturn]] void NotNow(const std::string& message) {
  Refuse(Status::FailedPrecondition, message);
}

bool IsAlphanumeric(const std::string& s, size_t maxLength) {
  if (s.empty() || s.size() > maxLength) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// Floor division, so that offsets west of UTC round the same way as east.
int64_t RoundToQuarterHour(int64_t ms) {
  // Adding half a quarter turns the floor division into rounding to the nearest. A clock
  // 32,399,000 ms ahead (one second short of 9 hours) gives 32,849,000, quotient 36, and so
  // 32,400,000, exactly 9 hours.
  int64_t shifted = ms + kQuarterHourMs / 2;
  int64_t q = shifted / kQuarterHourMs;
  // C++ division truncates toward zero, so a negative quotient with a remainder is one too high.
  // For -18,001,000 the shifted value is -17,551,000, which divides to -19; the step down to -20
  // gives -18,000,000, five hours west.
  if (shifted % kQuarterHourMs != 0 && shifted < 0) --q;
  return q * kQuarterHourMs;
}

// A dictionary-form request: a JSON object of texts with exactly these keys.
std::map<std::string, std::string> ReadDictionary(const Json& data,
                                                  std::initializer_list<const char*> keys) {
  if (!data.is_object()) Invalid("the data must be an object of texts");
  std::map<std::string, std::string> out;
  // Two passes make the match exact: this one refuses a key that was not asked for or a value that
  // is not text, and the next refuses a key that is missing. Handlers can therefore index the
  // result by the keys they named without testing for them.
  for (const auto& [key, value] : data.items()) {
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
      Invalid("unexpected data key \"" + key + "\"");
    }
    if (!value.is_string()) Invalid("\"" + key + "\" must be text");
    out[key] = value.get<std::string>();
  }
  for (const char* key : keys) {
    if (!out.count(key)) Invalid(std::string("the data needs \"") + key + "\"");
  }
  return out;
}

void CheckUuid(const std::string& claimed, const std::string& uid) {
  if (claimed != uid) Denied("\"UUID\" is not the signed-in account");
}

// One accounts row in memory, filled by Load and written by Save. With exists false the other
// fields hold their defaults and Save inserts a new row.
struct Account {
  bool exists = false;
  Json record;
  // The stamp of the latest sign-in. This field and banned are the values that count: Save copies
  // both over "DT" and "IS_BAN" in the record, so editing those two keys in the record alone has
  // no effect.
  int64_t sessionDt = 0;
  bool banned = false;
  // Added to the server's UTC time to get the player's local time, in which mail windows and the
  // times inside packets are expressed. It stays 0 until the first onGetAllV2.
  int64_t gmtOffsetMs = 0;
  std::string country;
  int64_t connectCount = 0;
  int64_t createdUtc = 0;
};

// What was read from a request before the store lock was taken. Parse failures are kept and
// reported in their turn, after the caller's identity has been checked.
struct ParsedData {
  // Empty when the text could not be parsed, with the reason in dataError; the packet pair below
  // works the same way. A handler with a session runs only once data is known to be present, but
  // packet may still be empty there until LoadForChange has checked it.
  std::optional<Json> data;
  std::string dataError;
  std::optional<Json> packet;
  std::string packetError;
};

// One call of a remote function, as its handler sees it.
struct Call {
  Database* db;  // the call's own transaction (none for the functions without a session)
  const std::string& uid;
  const Json& data;
  const ParsedData& parsed;
  int64_t now;
  // A refusal whose writes stay: the ban reported together with a change that is refused.
  bool keepRefused = false;
};

// The answer of a quest change: the whole quest, the item quantities the change named as the
// server now holds them, and the advertisement counters.
void QuestAnswer(const Json& packet, const Json& record, Json& result) {
  if (auto it = record.find("QUEST"); it != record.end()) result["QUEST"] = *it;
  for (const char* map : {"ITEM_LIST", "USED_ITEM"}) {
    auto sent = packet.find(map);
    // A map the packet did not send, or sent as something other than an object, is left out of the
    // answer.
    if (sent == packet.end() || !sent->is_object()) continue;
    Json held = Json::object();
    for (const auto& [code, qty] : sent->items()) {
      auto stored = record.find(map);
      // The quantity sent is ignored and only its code is used. A packet with {"5001": 3} over a
      // record holding 7 of 5001 is answered with 7, and with 0 if the record has no such entry.
      held[code] =
          stored != record.end() && stored->is_object() ? stored->value(code, Json(0)) : Json(0);
    }
    result[map] = std::move(held);
  }
  if (auto it = record.find("AD"); it != record.end() && it->is_object()) result["AD"] = *it;
}

}  // namespace

struct Backend::Impl {
  std::unique_ptr<Store> store;
  std::unique_ptr<SharedRateLimiter> limits;

  // Refuses a use beyond its rate limit.
  void Limit(Database& db, RateLimiter::Kind kind, const std::string& key, int64_t now,
             const char* what) {
    // Use counts this use and returns the milliseconds left to wait, with 0 or less meaning it is
    // allowed. The wait is rounded up to whole seconds, so 1 ms reads as "1 s" and 1500 ms as "2
    // s", never as "0 s".
    if (int64_t wait = limits->Use(db, kind, key, now); wait > 0) {
      Refuse(Status::ResourceExhausted, std::string("too many ") + what + ": try again in " +
                                            std::to_string((wait + 999) / 1000) + " s");
    }
  }
  ServerConfig config;
  // Empty when no table source is configured. Handlers then pass a null pointer on or refuse the
  // change themselves.
  std::optional<GameTables> tables;
  std::function<int64_t()> clock;
  std::function<void(const std::string&)> log;
  // An empty secret switches its feature off: SignInWithProvider, or CreditOfferwall for the one
  // below, answers FAILED_PRECONDITION.
  std::string providerSecret;
  std::string offerwallSecret;

  int64_t Now() const {
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  void Log(const std::string& message) const {
    if (log) log(message);
  }

  // --- sessions

  std::string Authenticate(Database& db, const std::string& tokenHash, int64_t now) {
    // Finds the account of a session by the hash of its token, since the table holds no plain
    // token. A session ends at the very millisecond of its expiry. No lock is taken here, so what
    // it read about restored_to can change before the caller acts on it; CallFunction asks again
    // through LockAccount.
    if (tokenHash.empty()) Denied("sign-in required");
    auto q = db.Prepare(
        "SELECT s.uid, s.expires_utc, u.restored_to FROM sessions s JOIN users u ON u.uid = s.uid "
        "WHERE s.token_hash = ?1");
    q.Bind(1, tokenHash);
    if (!q.Step()) Denied("the session is not valid");
    std::string uid = q.Text(0);
    if (q.Int(1) <= now) Denied("the session has expired");
    if (!q.IsNull(2)) Denied("this account was restored into another account");
    return uid;
  }

  // Takes the account's row lock for the rest of the transaction: calls on one account, on
  // any backend process, run one after the other, and each reads what the one before wrote.
  enum class AccountState { Missing, Open, Restored };
  AccountState LockAccount(Database& db, const std::string& uid) {
    // The update writes the column's own value back: nothing changes, but the row is locked until
    // the transaction ends, and RETURNING reads its state in the same statement. No returned row
    // means there is no such account. Records must be loaded after this call, or the lock does not
    // protect what was read.
    auto q = db.Prepare(
        "UPDATE users SET restored_to = restored_to WHERE uid = ?1 RETURNING restored_to");
    q.Bind(1, uid);
    AccountState state = AccountState::Missing;
    if (q.Step()) state = q.IsNull(0) ? AccountState::Open : AccountState::Restored;
    q.Run();
    return state;
  }

  std::string NewSession(Database& db, const std::string& uid, int64_t now) {
    // Each new session also clears out the expired ones of every account, which keeps the table
    // from growing without a separate cleanup job.
    db.Prepare("DELETE FROM sessions WHERE expires_utc <= ?1").Bind(1, now).Run();
    // The plain token exists only in this return value; the row stores its hash, so a lost token
    // cannot be read back from the store.
    std::string token = SecureRandom::Token();
    db.Prepare(
          "INSERT INTO sessions(token_hash, uid, created_utc, expires_utc) VALUES(?1, ?2, ?3, ?4)")
        .Bind(1, Sha256::HexHash(token))
        .Bind(2, uid)
        .Bind(3, now)
        .Bind(4, now + config.sessionTtlMs)
        .Run();
    return token;
  }

  std::string NewUser(Database& db, int64_t now) {
    // Creates just the users row. The player record is made by the account's first onGetAllV2, so
    // an account can exist without one, and the other handlers have to allow for that.
    std::string uid = SecureRandom::AccountId();
    db.Prepare("INSERT INTO users(uid, created_utc) VALUES(?1, ?2)")
        .Bind(1, uid)
        .Bind(2, now)
        .Run();
    return uid;
  }

  // --- accounts

  // A new player record, holding the operator's starting items.
  Json NewRecord() const {
    Json record = PlayerRecord::New();
    // Item codes are numbers in the configuration but text keys in the record: code 5001 with
    // count 10 becomes ITEM_LIST["5001"] = 10.
    for (const auto& [code, count] : config.startingItems)
      record["ITEM_LIST"][std::to_string(code)] = count;
    return record;
  }

  Account Load(Database& db, const std::string& uid) {
    Account a;
    auto q = db.Prepare(
        "SELECT record, session_dt, banned, gmt_offset_ms, country, connect_count, created_utc "
        "FROM accounts WHERE uid = ?1");
    q.Bind(1, uid);
    // No row is not an error: the caller gets an Account with exists false and decides whether to
    // create a record or refuse.
    if (!q.Step()) return a;
    a.exists = true;
    // Throws if the stored text is not valid JSON. In a remote call that ends as "INTERNAL" and
    // the record is not overwritten.
    a.record = Json::parse(q.Text(0));
    a.sessionDt = q.Int(1);
    a.banned = q.Int(2) != 0;
    a.gmtOffsetMs = q.Int(3);
    a.country = q.Text(4);
    a.connectCount = q.Int(5);
    a.createdUtc = q.Int(6);
    return a;
  }

  void Save(Database& db, const std::string& uid, Account& a, int64_t now) {
    // Brings the record text in line with the columns before it is serialised, so the two cannot
    // disagree in the store. It changes the caller's copy as well, and GetAll relies on that when
    // it returns the record after saving.
    a.record["DT"] = a.sessionDt;
    a.record["IS_BAN"] = a.banned;
    if (!a.exists) a.createdUtc = now;
    // One statement serves new and existing rows. created_utc is missing from the update list, so
    // an existing row keeps the time it was first stored with.
    db.Prepare(
          "INSERT INTO accounts(uid, record, session_dt, banned, gmt_offset_ms, country, "
          "connect_count, created_utc, updated_utc) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
          "ON CONFLICT(uid) DO UPDATE SET record = excluded.record, "
          "session_dt = excluded.session_dt, banned = excluded.banned, "
          "gmt_offset_ms = excluded.gmt_offset_ms, country = excluded.country, "
          "connect_count = excluded.connect_count, updated_utc = excluded.updated_utc")
        .Bind(1, uid)
        .Bind(2, a.record.dump())
        .Bind(3, a.sessionDt)
        .Bind(4, int64_t(a.banned ? 1 : 0))
        .Bind(5, a.gmtOffsetMs)
        .Bind(6, a.country)
        .Bind(7, a.connectCount)
        .Bind(8, a.createdUtc)
        .Bind(9, now)
        .Run();
    a.exists = true;
  }

  void AppendLog(Database& db, const std::string& uid, int64_t now, const char* fn,
                 const std::string& name, const Json* entry) {
    // The row belongs to the running transaction, and inside a handler to its savepoint as well:
    // if the handler throws a refusal without setting keepRefused, the log entry disappears with
    // the rest of its writes.
    auto q =
        db.Prepare("INSERT INTO logs(uid, server_utc, fn, name, entry) VALUES(?1, ?2, ?3, ?4, ?5)");
    q.Bind(1, uid).Bind(2, now).Bind(3, std::string(fn)).Bind(4, name);
    if (entry) {
      q.Bind(5, entry->dump());
    } else {
      q.BindNull(5);
    }
    q.Run();
  }

  // --- rewards a story gives once in the life of a record (kept beside it, by key)

  bool Rewarded(Database& db, const std::string& uid, int story, StoryReward kind) {
    // The existence of the row is the whole answer; RecordRewards inserts it when the reward is
    // given.
    auto q = db.Prepare("SELECT 1 FROM story_rewards WHERE uid = ?1 AND story = ?2 AND kind = ?3");
    q.Bind(1, uid).Bind(2, int64_t(story)).Bind(3, int64_t(kind));
    return q.Step();
  }

  int AdBonusStory(Database& db, const std::string& uid) {
    auto q = db.Prepare("SELECT story FROM ad_bonus WHERE uid = ?1");
    q.Bind(1, uid);
    // 0 stands for no open bonus, which is also how ValidatedChange expresses "no story" in
    // offersAdBonus and rewardedStory.
    return q.Step() ? int(q.Int(0)) : 0;
  }

  void RecordRewards(Database& db, const std::string& uid, const ValidatedChange& change,
                     int64_t now) {
    if (change.rewardedStory != 0) {
      // A reward already on record is left as it is, with the time it was first given.
      db.Prepare(
            "INSERT INTO story_rewards(uid, story, kind, server_utc) "
            "VALUES(?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING")
          .Bind(1, uid)
          .Bind(2, int64_t(change.rewardedStory))
          .Bind(3, int64_t(change.rewardKind))
          .Bind(4, now)
          .Run();
    }
    // Clearing comes before offering: a change that uses up one bonus and opens another for story
    // 7 must end with the row for 7, and the reverse order would delete it.
    if (change.clearsAdBonus) {
      db.Prepare("DELETE FROM ad_bonus WHERE uid = ?1").Bind(1, uid).Run();
    }
    if (change.offersAdBonus != 0) {
      db.Prepare(
            "INSERT INTO ad_bonus(uid, story) VALUES(?1, ?2) "
            "ON CONFLICT(uid) DO UPDATE SET story = excluded.story")
          .Bind(1, uid)
          .Bind(2, int64_t(change.offersAdBonus))
          .Run();
    }
  }

  // --- offerwall credits, by the offerwall's server

  int64_t OfferwallCredit(Database& db, const std::string& uid) {
    // SUM over no rows is null in SQL, so COALESCE turns a player without credits into 0.
    auto q =
        db.Prepare("SELECT COALESCE(SUM(remaining), 0) FROM offerwall_credits WHERE uid = ?1");
    q.Bind(1, uid);
    return q.Step() ? q.Int(0) : 0;
  }

  // Takes `rubies` off the player's credits, oldest first.
  void ConsumeOfferwallCredit(Database& db, const std::string& uid, int64_t rubies) {
    // The credits are collected first and the query closed by its scope, so the updates below do
    // not run while the same table is still being read.
    std::vector<std::pair<std::string, int64_t>> credits;
    {
      auto q = db.Prepare(
          "SELECT txid, remaining FROM offerwall_credits WHERE uid = ?1 AND remaining > 0 "
          "ORDER BY created_utc, txid");
      q.Bind(1, uid);
      while (q.Step()) credits.emplace_back(q.Text(0), q.Int(1));
    }
    // With credits of 30 and 50 and a claim of 60, the first gives 30 and the second the other 30,
    // leaving 0 and 20. A claim above the total would empty every credit and drop the rest without
    // an error, so it has to be checked against OfferwallCredit beforehand. Emptied rows stay, and
    // CreditOfferwall still recognises their transaction ids.
    for (const auto& [txid, remaining] : credits) {
      if (rubies <= 0) break;
      const int64_t take = std::min(rubies, remaining);
      db.Prepare("UPDATE offerwall_credits SET remaining = remaining - ?1 WHERE txid = ?2")
          .Bind(1, take)
          .Bind(2, txid)
          .Run();
      rubies -= take;
    }
  }

  void DeleteAccount(Database& db, const std::string& uid) {
    // The users row and the transactions are not touched. A receipt used by the deleted account
    // therefore stays taken, and TransactionOwnerOf reports it as another's to whatever account
    // the player opens next.
    for (const char* sql :
         {"DELETE FROM accounts WHERE uid = ?1", "DELETE FROM identities WHERE uid = ?1",
          "DELETE FROM sessions WHERE uid = ?1",
          "DELETE FROM restore_grants WHERE target_uid = ?1 OR caller_uid = ?1"})
      db.Prepare(sql).Bind(1, uid).Run();
    // With an empty source MoveRewards does nothing but delete, which is what is wanted here.
    MoveRewards(db, "", uid);
  }

  // --- store transactions, unique across all players

  TransactionOwner TransactionOwnerOf(Database& db, const std::string& uid,
                                      const std::string& txid) {
    // The lookup is by receipt id alone, across all accounts, so that a receipt already used
    // elsewhere comes back as Other and not as unknown.
    auto q = db.Prepare("SELECT uid FROM transactions WHERE txid = ?1");
    q.Bind(1, txid);
    if (!q.Step()) return TransactionOwner::None;
    return q.Text(0) == uid ? TransactionOwner::Self : TransactionOwner::Other;
  }

  void RecordTransaction(Database& db, const std::string& uid, const ValidatedChange& change,
                         int64_t now) {
    // Written in the transaction that also saves the granted items, so the receipt and the grant
    // are stored together or not at all.
    db.Prepare("INSERT INTO transactions(txid, uid, pid, server_utc) VALUES(?1, ?2, ?3, ?4)")
        .Bind(1, change.transactionId)
        .Bind(2, uid)
        .Bind(3, change.transactionProduct)
        .Bind(4, now)
        .Run();
  }

  // A record replaced by another's (restore) or by a new one (drop, target of a restore) takes
  // the story rewards of what replaced it.
  void MoveRewards(Database& db, const std::string& from, const std::string& to) {
    // The destination's own rows go first, so it ends with exactly the source's set and not a
    // mixture. from and to must differ: with equal ids these deletes would wipe the rows before
    // they could be copied. RestoreAccountData ensures this by turning down a target that is the
    // caller.
    db.Prepare("DELETE FROM story_rewards WHERE uid = ?1").Bind(1, to).Run();
    db.Prepare("DELETE FROM ad_bonus WHERE uid = ?1").Bind(1, to).Run();
    if (from.empty()) return;
    db.Prepare(
          "INSERT INTO story_rewards(uid, story, kind, server_utc) "
          "SELECT CAST(?1 AS TEXT), story, kind, server_utc FROM story_rewards WHERE uid = ?2")
        .Bind(1, to)
        .Bind(2, from)
        .Run();
    db.Prepare(
          "INSERT INTO ad_bonus(uid, story) SELECT CAST(?1 AS TEXT), story FROM ad_bonus WHERE uid "
          "= ?2")
        .Bind(1, to)
        .Bind(2, from)
        .Run();
    // Calls itself with an empty source to clear the rows just copied, so the rewards are moved
    // and not duplicated.
    MoveRewards(db, "", from);
  }

  // The session stamp and packet of a change request, checked in the order the protocol gives:
  // identity, stamp, then the packet itself.
  Account LoadForChange(Database& db, const std::string& uid,
                        const std::map<std::string, std::string>& d, const ParsedData& parsed) {
    CheckUuid(d.at("UUID"), uid);
    Account a = Load(db, uid);
    if (!a.exists) NotNow("no player record yet: fetch it with onGetAllV2 first");
    auto dt = ParseDecimal(d.at("DT"));
    if (!dt) Invalid("\"DT\" must be decimal text");
    // The stamp must be equal, not merely recent. If device A signs in with stamp 1000 and device
    // B later gets 2000, A's next change is refused here before it can overwrite what B did.
    if (*dt != a.sessionDt) NotNow("the session stamp is stale: another sign-in replaced it");
    // Once this has passed, parsed.packet holds a value, and the callers dereference it without a
    // further check.
    if (!parsed.packet) Invalid("\"PACKET\": " + parsed.packetError);
    return a;
  }

  // --- the functions

  std::string ServerData(Call& call) {
    const Json& data = call.data;
    // Runs without a session or transaction, so call.db is null here and must not be used.
    if (!(data.is_null() || (data.is_object() && data.empty())))
      Invalid("\"onGetServerDataV2\" takes no data");
    return config.ServerDataText(call.now);
  }

  std::string GetAll(Call& call) {
    Database& db = *call.db;
    const std::string& uid = call.uid;
    const int64_t now = call.now;
    auto d = ReadDictionary(call.data, {"UUID", "COUNTRY", "LOCAL_DT"});
    CheckUuid(d["UUID"], uid);
    if (!IsAlphanumeric(d["COUNTRY"], 32)) Invalid("\"COUNTRY\" must be a language name");
    auto localDt = ParseDecimal(d["LOCAL_DT"]);
    if (!localDt) Invalid("\"LOCAL_DT\" must be decimal text");
    // The difference between the two clocks is the UTC offset plus network delay and drift;
    // rounding to a quarter hour removes the last two, as offsets in use are multiples of 15
    // minutes.
    int64_t offset = RoundToQuarterHour(*localDt - now);
    // The rounded value is what is tested: 14 h 7 min ahead rounds to 14 h and passes, while 14 h
    // 8 min rounds to 14 h 15 min and is refused.
    if (offset < -kMaxUtcOffsetMs || offset > kMaxUtcOffsetMs) {
      Invalid("\"LOCAL_DT\" is not a local time of the present");
    }
    Account a = Load(db, uid);
    // First fetch of this account: the record starts from the configured items, and the welcome
    // mail is dated on the player's clock, because the offset has just been worked out but is not
    // yet in the Account.
    if (!a.exists) {
      a.record = NewRecord();
      if (config.welcomeMail) PutMail(a.record, *config.welcomeMail, now + offset);
    }
    a.record["GET_ALL_DT"] = now;
    a.connectCount += 1;
    a.country = d["COUNTRY"];
    a.gmtOffsetMs = offset;
    // A new stamp for this sign-in: updates carrying an older one (another device) stop.
    a.sessionDt = std::max(now, a.sessionDt + 1);
    // The save must come before the dump, since Save writes the new stamp into "DT" and the client
    // takes it from this answer. The stamp rises even if the clock steps back: a stored 5000 at
    // clock time 4000 becomes 5001.
    Save(db, uid, a, now);
    return a.record.dump();
  }

  std::string UpdateUserData(Call& call) {
    Database& db = *call.db;
    const std::string& uid = call.uid;
    const int64_t now = call.now;
    auto d = ReadDictionary(call.data, {"UUID", "PACKET", "DT"});
    Account a = LoadForChange(db, uid, d, call.parsed);
    const Json& packet = *call.parsed.packet;
    // Everything the validator may consult: the current record, the tables (null without any), the
    // player's local time, and lookups for what is stored outside the record. The lambdas capture
    // locals by reference, so the context is valid only within this call.
    ChangeContext context{a.record, a.banned, tables ? &*tables : nullptr, now + a.gmtOffsetMs};
    context.adBonusStory = AdBonusStory(db, uid);
    context.rewarded = [&](int story, StoryReward kind) { return Rewarded(db, uid, story, kind); };
    context.storePublicKey = config.storePublicKey;
    context.transactionOwner = [&](const std::string& txid) {
      return TransactionOwnerOf(db, uid, txid);
    };
    context.offerwallCredit = OfferwallCredit(db, uid);
    // Validation comes before the first write of this handler, and the steps below act on what it
    // returned, not on a second reading of the packet.
    ValidatedChange change = ChangeValidator::Validate(packet, context);
    // This limit can only be applied after validation, which is what tells whether an
    // advertisement is involved. It counts inside the savepoint, unlike the limits in
    // CallFunction, so a change refused later in this handler gives its use back.
    if (change.operation == Operation::AdCounter ||
        change.operation == Operation::RewardOfferwall ||
        change.operation == Operation::EpisodeAdReward || change.operation == Operation::AdReward ||
        change.watchedAd)
      Limit(db, RateLimiter::Kind::AdOperation, uid, now, "advertisement operations");
    const char* fn = "onUpdateUserData";
    const Json* log =
        (packet.contains("LOG") && packet["LOG"].is_object()) ? &packet["LOG"] : nullptr;
    switch (change.operation) {
      case Operation::Ban:
        a.banned = true;
        AppendLog(db, uid, now, fn, "BanUser", log);
        Save(db, uid, a, now);
        if (change.refuseAfterBan) {
          // The ban stands; the change that came with it does not.
          call.keepRefused = true;
          // The flag has to be set before this throws: CallFunction reads it while handling the
          // refusal and then keeps the savepoint, so the ban and its log entry are stored although
          // the caller is told the change was denied.
          Denied("the change reported a ban: the account is banned");
        }
        break;
      case Operation::Drop:
        // The account goes: its record, its sign-in identities (the next sign-in makes a new
        // account), its sessions, grants and rewards. The logs stay, as the operator's trail.
        AppendLog(db, uid, now, fn, ChangeValidator::Name(change.operation), nullptr);
        DeleteAccount(db, uid);
        // Returns at once, because the shared ending below answers from a record that no longer
        // exists.
        return Json{{"IS_BAN", a.banned}}.dump();
      default:
        // Nothing is applied or saved on this path, so the repeated receipt leaves the record
        // unchanged; only a log row is added.
        if (change.alreadyGranted) {
          // The same receipt again (its answer was lost): granted once, answered again.
          AppendLog(db, uid, now, fn, "PurchaseRepeated", nullptr);
          break;
        }
        // Apply changes the record in memory only. The receipt, log, reward and credit rows
        // follow, and Save stores the record last; all share the savepoint, so an exception in any
        // of these steps undoes the others.
        ChangeApplier::Apply(packet, change, a.record);
        if (!change.transactionId.empty()) RecordTransaction(db, uid, change, now);
        AppendLog(
            db, uid, now, fn,
            log ? log->at("NAME").get<std::string>() : ChangeValidator::Name(change.operation),
            log);
        RecordRewards(db, uid, change, now);
        if (change.offerwallClaim > 0) ConsumeOfferwallCredit(db, uid, change.offerwallClaim);
        Save(db, uid, a, now);
        break;
    }
    // Built from the record as it now stands and not from the packet, so the client ends up with
    // the server's values even where it sent different ones.
    Json result{{"IS_BAN", a.banned}};
    // The client takes the chat state from here: a chat change answers the whole of it.
    if (packet.contains("DM") && a.record.contains("DM")) result["DM"] = a.record["DM"];
    // And the card state: a card change answers the whole of it.
    if (packet.contains("CARD") && a.record.contains("CARD")) result["CARD"] = a.record["CARD"];
    // The quest operations read their whole answer over the record: the quest, the items they
    // changed and the advertisement counters come from here.
    if (packet.contains("QUEST") && packet["QUEST"].is_object())
      QuestAnswer(packet, a.record, result);
    return result.dump();
  }

  std::string ObtainPuzzleReward(Call& call) {
    Database& db = *call.db;
    const std::string& uid = call.uid;
    const int64_t now = call.now;
    auto d = ReadDictionary(call.data, {"UUID", "DT", "PACKET"});
    Account a = LoadForChange(db, uid, d, call.parsed);
    if (a.banned) Denied("the account is banned");
    const Json& p = *call.parsed.packet;
    if (!p.is_object() || p.size() != 2 || !p.contains("REWARD_PUZZLE") || !p.contains("MAIL")) {
      Invalid("the puzzle reward is {\"REWARD_PUZZLE\": <time>, \"MAIL\": <mail>}");
    }
    if (!tables) NotNow("the server has no game tables to check this change against");
    int64_t localNow = now + a.gmtOffsetMs;
    // True for a time within the tolerance on either side of the player's clock; a value that was
    // not an integer arrives as an empty optional and fails.
    auto inWindow = [&](std::optional<int64_t> t) {
      return t && *t >= localNow - ChangeValidator::kClockToleranceMs &&
             *t <= localNow + ChangeValidator::kClockToleranceMs;
    };
    auto taken = AsInt64(p["REWARD_PUZZLE"]);
    if (!inWindow(taken)) Invalid("\"REWARD_PUZZLE\" is not the player's current time");
    // This field is both the time the reward was taken and the mark that it was: any value other
    // than 0 closes it for the life of the record.
    if (PlayerRecord::Int(a.record, "REWARD_PUZZLE") != 0) NotNow("the puzzle reward was taken");
    const Json& mail = p["MAIL"];
    if (!mail.is_object() || !mail.contains("TYPE") || AsInt64(mail["TYPE"]) != 2 ||
        !mail.contains("MAIL_ID")) {
      Invalid("the puzzle reward's mail has \"TYPE\" 2 and a \"MAIL_ID\"");
    }
    auto mailId = AsInt64(mail["MAIL_ID"]);
    if (!inWindow(mailId)) Invalid("\"MAIL_ID\" is not the player's current time");
    // Mails are keyed by their id as text, so accepting an id already in use would overwrite the
    // mail stored under it.
    std::string key = std::to_string(*mailId);
    if (PlayerRecord::MapHasKey(a.record, "MAIL", key)) NotNow("the mail id is taken");
    // One of each piece is enough, and the pieces are not used up; the mark on the record is what
    // prevents a second reward.
    for (int piece : tables->PuzzlePieces()) {
      if (PlayerRecord::ItemCount(a.record, "ITEM_LIST", piece) < 1)
        NotNow("the puzzle is not complete");
    }
    // The reward is the server's, whatever list the client sent.
    Json reward = Json::array();
    for (const ItemQty& item : tables->EventReward(1)) {
      reward.push_back(Json{{"ITEM_CODE", item.code}, {"QTY", item.qty}});
    }
    // Checked before the record is changed, so a server without a configured reward does not use
    // up the player's one chance.
    if (reward.empty()) NotNow("no puzzle reward is configured");
    Json& mailbox = a.record["MAIL"];
    // Indexing creates a null entry when the record has no mailbox yet, and this makes it an
    // object before a key is added.
    if (!mailbox.is_object()) mailbox = Json::object();
    mailbox[key] = PlayerRecord::NewMail(*mailId, 2, reward);
    a.record["REWARD_PUZZLE"] = *taken;
    Json entry{{"MAIL_ID", key}, {"REWARD", reward}};
    AppendLog(db, uid, now, "onObtainPuzzleReward", "ObtainPuzzleReward", &entry);
    Save(db, uid, a, now);
    return "{}";
  }

  std::string UpdateActiveDT(Call& call) {
    Database& db = *call.db;
    const std::string& uid = call.uid;
    const int64_t now = call.now;
    auto d = ReadDictionary(call.data, {"UUID", "PACKET"});
    CheckUuid(d["UUID"], uid);
    // The time the client sends has to be well formed but is not stored.
    if (!ParseDecimal(d["PACKET"])) Invalid("\"PACKET\" must be decimal text");
    Account a = Load(db, uid);
    if (!a.exists) NotNow("no player record yet: fetch it with onGetAllV2 first");
    // The server's own clock; reports closer together than the interval change nothing.
    if (now - PlayerRecord::Int(a.record, "ACTIVE_DT") >= kPresenceIntervalMs) {
      // With a stored value of 100,000, a report at 129,999 is ignored and one at 130,000 is
      // written. This spares rewriting the whole record for each report.
      a.record["ACTIVE_DT"] = now;
      Save(db, uid, a, now);
    }
    return "{}";
  }

  std::string RestoreAccountData(Call& call) {
    Database& db = *call.db;
    const std::string& uid = call.uid;
    const Json& data = call.data;
    const int64_t now = call.now;
    if (!data.is_string()) Invalid("the data must be one JSON text");
    std::string error;
    // The data is itself a JSON text inside the call's data, so it needs a parse of its own; a
    // flat object of two short texts fits well within these limits.
    auto inner = ParseLimited(data.get_ref<const std::string&>(), 4096, 1, &error);
    if (!inner) Invalid("the data: " + error);
    auto d = ReadDictionary(*inner, {"UUID", "TARGET_UUID"});
    CheckUuid(d["UUID"], uid);
    const std::string& target = d["TARGET_UUID"];
    if (!IsAlphanumeric(target, 128))
      Invalid("\"TARGET_UUID\" must be 1 to 128 letters and digits");
    const char* fn = "onRestoreAccountData";
    // Answers with a result code instead of throwing. A thrown refusal would roll back the
    // savepoint, and the log row of the failed attempt with it.
    auto refuse = [&](int code, const char* why) {
      Json entry{{"TARGET_UUID", target}, {"RESULT", code}, {"WHY", why}};
      AppendLog(db, uid, now, fn, "RestoreRefused", &entry);
      return Json{{"RESULT", code}}.dump();
    };
    // Has to come before any record is touched: the steps below blank the target's record and move
    // its rewards, which would destroy the caller's own data if the two were the same account.
    if (target == uid) return refuse(102, "target is the caller");

    // Both accounts locked (the caller's by the call): a restore and the target's own calls
    // run one after the other.
    AccountState targetState = LockAccount(db, target);
    const bool alreadyMoved = targetState == AccountState::Restored;
    if (targetState == AccountState::Missing) return refuse(101, "unknown target");
    // Loaded after the lock is held, so it includes the last change the target's own calls made.
    Account source = Load(db, target);
    if (alreadyMoved) return refuse(102, "target already restored");
    if (!source.exists) return refuse(101, "target has no record");

    bool granted = false, used = false;
    {
      auto grant = db.Prepare("SELECT caller_uid, used FROM restore_grants WHERE target_uid = ?1");
      grant.Bind(1, target);
      // The grant must name this caller. One made out to somebody else gets the same code as no
      // grant at all.
      granted = grant.Step() && grant.Text(0) == uid;
      used = granted && grant.Int(1) != 0;
    }
    if (!granted) return refuse(101, "no grant for this caller");
    if (used) return refuse(102, "grant already used");

    // The caller may have no record yet; Save then inserts one. Otherwise the caller's previous
    // record is replaced as a whole, not merged, while its country, offset and connection count
    // stay its own.
    Account caller = Load(db, uid);
    caller.record = source.record;
    // Higher than both old stamps, so a device still holding either one is stale and has to fetch
    // again. With now 9000, caller 9500 and source 9800 the result is 9801.
    caller.sessionDt = std::max({now, caller.sessionDt + 1, source.sessionDt + 1});
    // A ban on either account survives, so restoring cannot be used to shed one.
    caller.banned = caller.banned || source.banned;
    Save(db, uid, caller, now);
    // Rewards follow the record, so a story that already paid out under the old account does not
    // pay again under the new one.
    MoveRewards(db, target, uid);

    // The source can be restored once: its record goes, its sessions end, its id is marked.
    source.record = PlayerRecord::New();
    Save(db, target, source, now);
    // From here on Authenticate, LockAccount, SendMail and GrantRestore all treat the account as
    // closed.
    db.Prepare("UPDATE users SET restored_to = ?1 WHERE uid = ?2")
        .Bind(1, uid)
        .Bind(2, target)
        .Run();
    db.Prepare("DELETE FROM sessions WHERE uid = ?1").Bind(1, target).Run();
    db.Prepare("UPDATE restore_grants SET used = 1, used_utc = ?1 WHERE target_uid = ?2")
        .Bind(1, now)
        .Bind(2, target)
        .Run();
    Json toCaller{{"FROM", target}}, toTarget{{"INTO", uid}};
    AppendLog(db, uid, now, fn, "RestoreAccount", &toCaller);
    AppendLog(db, target, now, fn, "RestoredInto", &toTarget);
    return Json{{"RESULT", 1}}.dump();
  }
};

Backend::Backend(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
Backend::~Backend() = default;

// Loads the configuration, settles the secrets, reads and checks the tables, and opens the store
// after that, so that a bad configuration or table set fails before a database is created. Any
// exception on the way becomes the error text and a null result.
std::unique_ptr<Backend> Backend::Open(const BackendOptions& options, std::string* error) {
  auto impl = std::make_unique<Impl>();
  try {
    if (!options.serverConfigPath.empty()) {
      impl->config = ServerConfig::Load(options.serverConfigPath);
    } else {
      impl->config = ServerConfig::Parse(options.serverConfigText, "(server config text)", ".");
    }
    impl->clock = options.clock;
    impl->log = options.log;
    // Later assignments win: the configuration, then the environment, then the options. A variable
    // that is set but empty counts as unset. The offerwall secret follows the same steps.
    impl->providerSecret = impl->config.providerSecret;
    if (const char* env = std::getenv("OMBRELUNE_SANDBOX_PROVIDER_SECRET"); env && *env) {
      impl->providerSecret = env;
    }
    if (!options.providerSecret.empty()) impl->providerSecret = options.providerSecret;
    impl->offerwallSecret = impl->config.offerwallSecret;
    if (const char* env = std::getenv("OMBRELUNE_OFFERWALL_SECRET"); env && *env)
      impl->offerwallSecret = env;
    if (!options.offerwallSecret.empty()) impl->offerwallSecret = options.offerwallSecret;
    // An empty secret is accepted and merely leaves provider sign-in off; one of 1 to 15
    // characters stops the server from opening.
    if (!impl->providerSecret.empty() && impl->providerSecret.size() < 16) {
      throw std::runtime_error("the sandbox provider secret must have at least 16 characters");
    }
    TableReader reader = options.tableReader;
    std::string tablesDir = options.tablesDir.empty() ? impl->config.tablesDir : options.tablesDir;
    // A reader passed in the options wins over any folder, and the options' folder over the
    // configured one.
    if (!reader && !tablesDir.empty()) reader = GameTables::FolderReader(tablesDir);
    if (reader) impl->tables = GameTables::Load(reader);
    if (impl->tables && impl->config.welcomeMail) {
      // A welcome mail that names what the game does not have would grant nothing real: it is
      // left out, and the server runs without it.
      for (const ItemQty& item : impl->config.welcomeMail->reward) {
        if (impl->tables->IsKnownItemCode(item.code)) continue;
        impl->Log("the welcome mail is left out: its item " + std::to_string(item.code) +
                  " is not in the game tables");
        // The reset destroys the list this loop is walking, so the loop must be left at once.
        impl->config.welcomeMail.reset();
        break;
      }
    }
    // Stricter than for the welcome mail: an unknown starting item stops the server, since it
    // would be written into every new record. Without tables there is nothing to check against and
    // the codes are taken as configured.
    for (const auto& [code, count] : impl->config.startingItems) {
      if (impl->tables && !impl->tables->IsKnownItemCode(code)) {
        throw std::runtime_error("the starting item " + std::to_string(code) +
                                 " is not in the game tables");
      }
    }
    impl->store =
        Store::Open(options.databasePath.empty() ? impl->config.database : options.databasePath);
    impl->limits = std::make_unique<SharedRateLimiter>(impl->config.rateLimits);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach, hence the plain new.
  return std::unique_ptr<Backend>(new Backend(std::move(impl)));
}

namespace {

CallResult Refused(const Refusal& r) {
  return CallResult{false, "", {StatusName(r.status()), r.what()}};
}

// Work that lost the race with other calls on the same records every time it was tried.
constexpr const char* kConflictMessage =
    "the record was changed by another call at the same time: try again";

}  // namespace

CallResult Backend::CallFunction(const std::string& sessionToken, const std::string& functionName,
                                 const std::string& dataJson) {
  // The remote functions.
  using Handler = std::string (Impl::*)(Call&);
  // One row of the function table. The flags decide how much CallFunction does before the handler
  // runs, so adding a remote function means adding a row and a handler.
  struct FunctionRule {
    const char* name;
    bool signedIn;    // needs a session (and runs on the store)
    bool jsonPacket;  // "PACKET" holds JSON text, parsed before the store is reached
    Handler run;
    // A limit of its own besides the one on any call, counted for refused calls too.
    std::optional<RateLimiter::Kind> limit = std::nullopt;
    const char* limited = nullptr;  // what the refusal says there were too many of
  };
  static const FunctionRule kFunctions[] = {
      {"onGetServerDataV2", false, false, &Impl::ServerData},
      {"onGetAllV2", true, false, &Impl::GetAll},
      {"onUpdateUserData", true, true, &Impl::UpdateUserData},
      {"onObtainPuzzleReward", true, true, &Impl::ObtainPuzzleReward},
      {"onUpdateActiveDT", true, false, &Impl::UpdateActiveDT},
      {"onRestoreAccountData", true, false, &Impl::RestoreAccountData, RateLimiter::Kind::Restore,
       "restore attempts"},
  };
  Impl& m = *m_Impl;
  CallResult out;
  // Failures that are not the caller's: logged, answered without detail.
  auto internal = [&](const char* what, const std::string& detail) {
    // The detail goes to the operator's log alone; the caller gets only the short description.
    m.Log(std::string(what) + " in " + functionName + ": " + detail);
    return CallResult{false, "", {"INTERNAL", what}};
  };
  try {
    // Read once for the whole call, so a transaction that is run again after a conflict works with
    // the same time as the first try.
    const int64_t now = m.Now();
    const FunctionRule* rule = nullptr;
    for (const FunctionRule& f : kFunctions) {
      if (functionName == f.name) rule = &f;
    }
    if (!rule) Invalid("unknown function");
    // Everything that can be done without the store happens before the writer is reached.
    ParsedData parsed;
    // An empty text is read as a JSON null. A parse failure is only kept here, not reported yet.
    parsed.data = ParseLimited(dataJson.empty() ? std::string("null") : dataJson, kMaxDataBytes,
                               kMaxDepth, &parsed.dataError);
    if (!rule->signedIn) {
      if (!parsed.data) Invalid("the data: " + parsed.dataError);
      // The empty text bound to the uid reference lives as long as the call because of the braces;
      // initialising with parentheses would leave it dangling.
      Call call{nullptr, "", *parsed.data, parsed, now};
      out.result = (m.*rule->run)(call);
      out.ok = true;
      return out;
    }
    // This stands when the data has no text under "PACKET"; otherwise the parser's own message
    // replaces it. LoadForChange reports it.
    parsed.packetError = "missing";
    if (rule->jsonPacket && parsed.data && parsed.data->is_object()) {
      auto it = parsed.data->find("PACKET");
      if (it != parsed.data->end() && it->is_string()) {
        parsed.packetError.clear();
        parsed.packet = ParseLimited(it->get_ref<const std::string&>(), kMaxPacketBytes, kMaxDepth,
                                     &parsed.packetError);
      }
    }
    std::string tokenHash = sessionToken.empty() ? std::string() : Sha256::HexHash(sessionToken);
    // Read-decide-write on the record, under the account's row lock: two calls of one player
    // on two backend processes run one after the other, while calls of different players never
    // wait for each other (serializable checks would fail them now and then).
    auto outcome = m.store->Run(Store::Isolation::ReadCommitted, [&](Database& db) {
      // The store may run this body again after a lost race, so whatever an earlier try left in
      // the result has to go.
      out = CallResult{};
      try {
        std::string uid = m.Authenticate(db, tokenHash, now);
        // Authenticate read the account without a lock, and a restore may have closed it in
        // between; the answer under the lock is the one that holds.
        if (m.LockAccount(db, uid) != Impl::AccountState::Open)
          Denied("this account was restored into another account");
        // The uses counted here stay when the call is refused.
        m.Limit(db, RateLimiter::Kind::Call, uid, now, "calls");
        if (rule->limit) m.Limit(db, *rule->limit, uid, now, rule->limited);
        // Reported only now, so a caller without a session learns nothing about its data, and
        // malformed requests count against the limit too.
        if (!parsed.data) Invalid("the data: " + parsed.dataError);
        // Separates the handler's writes from the counters above: without Keep they are undone
        // while the rest of the transaction can still commit.
        Savepoint part(db);
        Call call{&db, uid, *parsed.data, parsed, now};
        try {
          out.result = (m.*rule->run)(call);
          out.ok = true;
          part.Keep();
        } catch (const Refusal& r) {
          out = Refused(r);
          if (call.keepRefused) part.Keep();
        }
        // True even for a refused call, so that the counted uses are committed. Storage and
        // internal errors go to the false below instead, and nothing is stored.
        return true;
      } catch (const Refusal& r) {
        out = Refused(r);
        return true;
      } catch (const DatabaseError& e) {
        out = internal("storage error", e.what());
      } catch (const std::exception& e) {
        out = internal("internal error", e.what());
      }
      return false;
    });
    if (outcome == Store::Outcome::Conflict) {
      // The body may have produced a good result in a try that was not committed, so it is
      // replaced here.
      out = CallResult{false, "", {"ABORTED", kConflictMessage}};
    } else if (outcome == Store::Outcome::Failed && out.ok) {
      out = internal("storage error", "the commit failed");
    }
  } catch (const Refusal& r) {
    out = Refused(r);
  } catch (const std::exception& e) {
    out = internal("internal error", e.what());
  }
  return out;
}

// Makes a new account on each call, as there is nothing to recognise the player by. The account
// and its first session are written in one transaction, so neither is left behind without the
// other.
SignInResult Backend::SignInAnonymous() {
  Impl& m = *m_Impl;
  try {
    int64_t now = m.Now();
    std::string uid, token;
    bool limited = false;
    // New rows under fresh random keys, and the server's one sign-up window changed in one
    // statement: read committed is enough, and sign-ups on several processes wait for each
    // other on that window's row instead of failing.
    auto outcome = m.store->Run(Store::Isolation::ReadCommitted, [&](Database& db) {
      // The empty key makes this one window for the whole server, not one per player, since no
      // account exists yet to count against.
      limited = m.limits->Use(db, RateLimiter::Kind::SignUp, "", now) > 0;
      if (limited) return false;
      uid = m.NewUser(db, now);
      token = m.NewSession(db, uid, now);
      return true;
    });
    if (outcome != Store::Outcome::Done) throw DatabaseError("the commit failed");
    if (limited)
      return {false, "", "", {"RESOURCE_EXHAUSTED", "too many sign-ups: try again later"}};
    return {true, uid, token, {}};
  } catch (const std::exception& e) {
    m.Log(std::string("anonymous sign-in failed: ") + e.what());
    return {false, "", "", {"INTERNAL", "sign-in failed"}};
  }
}

SignInResult Backend::SignInWithProvider(const std::string& provider,
                                         const std::string& credential) {
  Impl& m = *m_Impl;
  static const char* kProviders[] = {"google", "facebook", "twitter", "apple"};
  if (std::none_of(std::begin(kProviders), std::end(kProviders),
                   [&](const char* p) { return provider == p; })) {
    return {false, "", "", {"INVALID_ARGUMENT", "unknown provider"}};
  }
  if (m.providerSecret.empty()) {
    return {false, "", "", {"FAILED_PRECONDITION", "provider sign-in is not configured"}};
  }
  try {
    int64_t now = m.Now();
    std::string why;
    // Checked before the store is reached. The provider's name is part of what is signed, so a
    // credential made for "google" does not pass as one for "apple".
    auto subject = VerifySandboxCredential(m.providerSecret, provider, credential, now, &why);
    if (!subject) return {false, "", "", {"PERMISSION_DENIED", why}};
    std::string uid, token;
    // Serializable: two first sign-ins of one identity at once make one account.
    auto outcome = m.store->Run(Store::Isolation::Serializable, [&](Database& db) {
      auto q = db.Prepare("SELECT uid FROM identities WHERE provider = ?1 AND subject = ?2");
      q.Bind(1, provider).Bind(2, *subject);
      // A known identity leads back to its account; an unknown one gets a new account and is tied
      // to it in the same transaction.
      if (q.Step()) {
        uid = q.Text(0);
      } else {
        uid = m.NewUser(db, now);
        db.Prepare(
              "INSERT INTO identities(provider, subject, uid, created_utc) VALUES(?1, ?2, ?3, "
              "?4)")
            .Bind(1, provider)
            .Bind(2, *subject)
            .Bind(3, uid)
            .Bind(4, now)
            .Run();
      }
      // Each sign-in adds a session and leaves older ones valid until they expire. It is the stamp
      // from onGetAllV2, not this token, that stops another device's changes.
      token = m.NewSession(db, uid, now);
      return true;
    });
    if (outcome != Store::Outcome::Done) throw DatabaseError("the commit failed");
    return {true, uid, token, {}};
  } catch (const std::exception& e) {
    m.Log(std::string("provider sign-in failed: ") + e.what());
    return {false, "", "", {"INTERNAL", "sign-in failed"}};
  }
}

SignInResult Backend::CheckSession(const std::string& sessionToken) {
  Impl& m = *m_Impl;
  try {
    int64_t now = m.Now();
    std::string hash = sessionToken.empty() ? std::string() : Sha256::HexHash(sessionToken);
    std::string uid;
    std::optional<Refusal> refused;
    m.store->Run(Store::Isolation::ReadCommitted, [&](Database& db) {
      // Both results are cleared at the start, so that a second run does not mix with what the
      // first one found.
      uid.clear();
      refused.reset();
      try {
        uid = m.Authenticate(db, hash, now);
      } catch (const Refusal& r) {
        // Caught inside the body to keep "not a valid session" apart from a storage failure, which
        // is reported as INTERNAL.
        refused = r;
      }
      return false;  // reads only
    });
    if (refused) return {false, "", "", {StatusName(refused->status()), refused->what()}};
    // Neither an account nor a refusal means the read itself did not complete.
    if (uid.empty()) throw DatabaseError("the session could not be read");
    return {true, uid, "", {}};
  } catch (const std::exception& e) {
    m.Log(std::string("session check failed: ") + e.what());
    return {false, "", "", {"INTERNAL", "session check failed"}};
  }
}

void Backend::SignOut(const std::string& sessionToken) {
  Impl& m = *m_Impl;
  if (sessionToken.empty()) return;
  try {
    std::string hash = Sha256::HexHash(sessionToken);
    m.store->Run(Store::Isolation::ReadCommitted, [&](Database& db) {
      // Ends this one session; the account's others go on. An unknown token matches no row and
      // passes silently.
      db.Prepare("DELETE FROM sessions WHERE token_hash = ?1").Bind(1, hash).Run();
      return true;
    });
  } catch (const std::exception& e) {
    m.Log(std::string("sign-out failed: ") + e.what());
  }
}

int Backend::SendMail(const std::string& toUid, const std::string& mailJson, std::string* message) {
  Impl& m = *m_Impl;
  auto say = [&](const std::string& text, int n) {
    if (message) *message = text;
    return n;
  };
  if (!toUid.empty() && !IsAlphanumeric(toUid, 128))
    return say("account ids are 1 to 128 letters and digits", -1);
  MailContent mail;
  try {
    std::string why;
    auto parsed = ParseLimited(mailJson, kMaxPacketBytes, kMaxDepth, &why);
    if (!parsed) return say("the mail is not valid JSON: " + why, -1);
    // The mail is read and checked against the tables once, before the store is reached, so a bad
    // mail touches no record.
    mail = ReadMailContent(*parsed, m.tables ? &*m.tables : nullptr);
  } catch (const std::runtime_error& e) {
    return say(e.what(), -1);
  }
  int reached = 0;
  std::string failure;
  try {
    const int64_t now = m.Now();
    auto outcome = m.store->Run(Store::Isolation::Serializable, [&](Database& db) {
      // A repeated run starts counting from zero again; otherwise records from a try that was not
      // committed would be counted twice.
      reached = 0;
      failure.clear();
      try {
        std::vector<std::string> uids;
        // Records restored into another account are closed: they get no more mail.
        auto q = db.Prepare(
            "SELECT a.uid FROM accounts a JOIN users u ON u.uid = a.uid "
            "WHERE u.restored_to IS NULL AND (?1 = '' OR a.uid = ?1) ORDER BY a.uid");
        // The same parameter serves both uses of ?1: empty selects every open record, anything
        // else just that account's.
        q.Bind(1, toUid);
        while (q.Step()) uids.push_back(q.Text(0));
        if (!toUid.empty() && uids.empty()) {
          failure = "account " + toUid + " has no player record";
          return false;
        }
        // The accounts are locked in the order of their ids, so two mailings to all players take
        // the locks in the same sequence and do not block each other crosswise. Each record is
        // loaded only after its lock, to build on the player's latest change.
        for (const std::string& uid : uids) {
          if (m.LockAccount(db, uid) != Impl::AccountState::Open) continue;  // restored meanwhile
          Account a = m.Load(db, uid);
          // The mail's window is worked out on each player's own clock, so the same mail gets
          // different times for players in different zones.
          int64_t id = PutMail(a.record, mail, now + a.gmtOffsetMs);
          Json entry{{"MAIL_ID", std::to_string(id)}};
          m.AppendLog(db, uid, now, "send-mail", "OperatorMail", &entry);
          m.Save(db, uid, a, now);
          ++reached;
        }
        return true;
      } catch (const std::exception& e) {
        failure = std::string("cannot store the mail: ") + e.what();
        // One failing record cancels the mailing for everybody, so the operator can send it again
        // without some players receiving it twice.
        reached = 0;
        return false;
      }
    });
    if (outcome == Store::Outcome::Conflict) return say(kConflictMessage, -1);
    if (!failure.empty()) return say(failure, -1);
    if (outcome != Store::Outcome::Done) return say("the mail could not be stored", -1);
  } catch (const std::exception& e) {
    return say(std::string("cannot store the mail: ") + e.what(), -1);
  }
  // A mailing to all players on a server without records is a success that reached 0, not an
  // error.
  return say("sent to " + std::to_string(reached) + " player record(s)", reached);
}

CallResult Backend::CreditOfferwall(const std::string& body, const std::string& signature) {
  constexpr size_t kMaxCreditBytes = 4096;
  constexpr int64_t kMaxAmount = 100000;
  constexpr int64_t kCreditWindowMs = 24LL * 3600 * 1000;
  Impl& m = *m_Impl;
  auto refuse = [](const char* status, const std::string& message) {
    return CallResult{false, "", {status, message}};
  };
  if (m.offerwallSecret.empty())
    return refuse("FAILED_PRECONDITION", "offerwall credits are not configured");
  // The signature covers the exact bytes received, so it is checked on the raw text before any
  // parsing, and the size first, to avoid hashing an oversized body.
  if (body.size() > kMaxCreditBytes || !VerifyOfferwallCredit(m.offerwallSecret, body, signature))
    return refuse("PERMISSION_DENIED", "the credit's signature is wrong");
  std::string why;
  auto parsed = ParseLimited(body, kMaxCreditBytes, 2, &why);
  // Missing keys and values of another type come back as an empty text, which isId turns down, so
  // one condition below covers all these cases.
  auto text = [&](const char* key) -> std::string {
    if (!parsed || !parsed->is_object()) return {};
    auto it = parsed->find(key);
    return it != parsed->end() && it->is_string() ? it->get<std::string>() : std::string();
  };

  auto number = [&](const char* key) -> std::optional<int64_t> {
    if (!parsed || !parsed->is_object() || !parsed->contains(key)) return std::nullopt;
    return AsInt64((*parsed)[key]);
  };
  const std::string uid = text("USER_ID"), txid = text("TRANSACTION_ID");
  const auto amount = number("AMOUNT"), time = number("TIME");
  auto isId = [](const std::string& s) {
    return !s.empty() && s.size() <= 128 && std::all_of(s.begin(), s.end(), [](char c) {
      // std::isalnum is undefined for negative values, which a plain char can hold for bytes above
      // 127, hence the cast.
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
  };
  // Exactly four keys, together with a valid value for each of the four names, means that no other
  // key can be present.
  if (!parsed || !parsed->is_object() || parsed->size() != 4 || !isId(uid) || !isId(txid) ||
      !amount || *amount < 1 || *amount > kMaxAmount || !time)
    return refuse("INVALID_ARGUMENT", "the credit is {USER_ID, TRANSACTION_ID, AMOUNT, TIME}");
  CallResult out;
  try {
    const int64_t now = m.Now();
    if (*time < now - kCreditWindowMs || *time > now + kCreditWindowMs)
      return refuse("INVALID_ARGUMENT", "the credit's time is not now");
    auto outcome = m.store->Run(Store::Isolation::ReadCommitted, [&](Database& db) {
      auto known = db.Prepare("SELECT uid, amount FROM offerwall_credits WHERE txid = ?1");
      known.Bind(1, txid);
      if (known.Step()) {
        // A repeat has to match in full. If a completion gave 50 rubies to one account, the same
        // id with 50 for that account is confirmed again, while 60, or another account, is
        // refused.
        if (known.Text(0) != uid || known.Int(1) != *amount) {
          out = refuse("FAILED_PRECONDITION", "that completion was credited otherwise");
          return false;
        }
        out = CallResult{true, "{}", {}};
        return false;  // credited before: nothing to write
      }
      if (!m.Load(db, uid).exists) {
        out = refuse("FAILED_PRECONDITION", "no player record for that account");
        return false;
      }
      // The amount is bound once and stored twice: amount keeps what was credited, for comparing
      // repeats, while remaining is what ConsumeOfferwallCredit counts down.
      db.Prepare(
              "INSERT INTO offerwall_credits(txid, uid, amount, remaining, created_utc) "
              "VALUES(?1, ?2, ?3, ?3, ?4)")
          .Bind(1, txid)
          .Bind(2, uid)
          .Bind(3, *amount)
          .Bind(4, now)
          .Run();
      Json entry{{"TRANSACTION_ID", txid}, {"AMOUNT", *amount}};
      m.AppendLog(db, uid, now, "offerwall", "OfferwallCredit", &entry);
      out = CallResult{true, "{}", {}};
      return true;
    });
    if (outcome == Store::Outcome::Conflict) return refuse("ABORTED", kConflictMessage);
    if (outcome != Store::Outcome::Done) return refuse("INTERNAL", "the credit could not be stored");
  } catch (const std::exception& e) {
    m.Log(std::string("offerwall credit failed: ") + e.what());
    return refuse("INTERNAL", "the credit could not be stored");
  }
  return out;
}

// Static, so an operator's tool can use it without configuration or tables: it opens the store
// itself and takes the time from the system clock.
bool Backend::GrantRestore(const std::string& databasePath, const std::string& targetUid,
                           const std::string& callerUid, std::string* message) {
  auto say = [&](const std::string& text, bool ok) {
    if (message) *message = text;
    return ok;
  };
  if (!IsAlphanumeric(targetUid, 128) || !IsAlphanumeric(callerUid, 128)) {
    return say("account ids are 1 to 128 letters and digits", false);
  }
  if (targetUid == callerUid) return say("the target and the caller are the same account", false);
  std::string refusal;
  try {
    auto store = Store::Open(databasePath);
    auto outcome = store->Run(Store::Isolation::Serializable, [&](Database& db) {
      refusal.clear();
      // Both accounts must exist and still be open: a closed target has nothing left to give, and
      // a closed caller could not make the call.
      for (const std::string* uid : {&targetUid, &callerUid}) {
        auto q = db.Prepare("SELECT restored_to FROM users WHERE uid = ?1");
        q.Bind(1, *uid);
        if (!q.Step())
          refusal = "no account " + *uid;
        else if (!q.IsNull(0))
          refusal = "account " + *uid + " was already restored elsewhere";
        if (!refusal.empty()) return false;
      }
      {
        // Only the target needs a player record; the caller's is created by the restore if it has
        // none.
        auto q = db.Prepare("SELECT 1 FROM accounts WHERE uid = ?1");
        q.Bind(1, targetUid);
        if (!q.Step()) refusal = "account " + targetUid + " has no player record";
      }
      {
        auto q = db.Prepare("SELECT used FROM restore_grants WHERE target_uid = ?1");
        q.Bind(1, targetUid);
        // A used grant is final and cannot be issued again for the same target.
        if (q.Step() && q.Int(0) != 0) refusal = "the grant for " + targetUid + " was used";
      }
      if (!refusal.empty()) return false;
      int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
      // There is one grant per target, so granting again before it is used replaces the caller
      // named earlier, who can then no longer restore.
      db.Prepare(
            "INSERT INTO restore_grants(target_uid, caller_uid, used, created_utc) "
            "VALUES(?1, ?2, 0, ?3) ON CONFLICT(target_uid) DO UPDATE SET "
            "caller_uid = excluded.caller_uid, created_utc = excluded.created_utc")
          .Bind(1, targetUid)
          .Bind(2, callerUid)
          .Bind(3, now)
          .Run();
      return true;
    });
    // Looked at before the outcome, since a refusal explains the failure better than the store
    // can.
    if (!refusal.empty()) return say(refusal, false);
    if (outcome == Store::Outcome::Conflict) return say(kConflictMessage, false);
    if (outcome != Store::Outcome::Done) return say("cannot write the grant", false);
  } catch (const std::exception& e) {
    return say(std::string("cannot write the grant: ") + e.what(), false);
  }
  return say("granted: " + callerUid + " may restore " + targetUid + " once", true);
}

}  // namespace backend
