#pragma once
// The operator's server configuration file: the object that "onGetServerDataV2" answers (with
// "DT" filled at call time), plus an optional "BACKEND" section for the server itself, which is
// never sent to clients:
//   "BACKEND": {"TABLES_DIR": "<folder holding Scripts/...json, relative to this file>",
//               "DATABASE": "<the store when no --db is given: a SQLite file, relative to
//                            this file, or a postgresql:// address>",
//               "SANDBOX_PROVIDER_SECRET": "<at least 16 characters>",
//               "SESSION_TTL_SECONDS": 2592000,
//               "STORE_PUBLIC_KEY": "<the store's Ed25519 public key, PEM; receipts are
//                                    checked with it, purchases are refused without it>",
//               "HTTP": {the server's HTTP and per-address limits, see HttpSettings.h}}
// and an optional "PLAYERS" section, also server-only, for what concerns each player record:
//   "PLAYERS": {"STARTING_ITEMS": {"<item code>": <count>, ...},
//               "WELCOME_MAIL": {a mail in the operator's form, see Mailbox.h},
//               "RATE_LIMITS": {"CALLS_PER_MINUTE": n, "AD_OPERATIONS_PER_HOUR": n,
//                               "RESTORES_PER_DAY": n, "SIGN_UPS_PER_MINUTE": n}}
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "HttpSettings.h"
#include "Json.h"
#include "Mailbox.h"
#include "RateLimiter.h"

namespace backend {

struct ServerConfig {
  Json publicConfig;           // what clients receive, without "DT"
  std::string tablesDir;       // empty: no game tables
  std::string database;        // empty: the store must be named otherwise (--db)
  std::string providerSecret;  // empty: provider sign-in is off
  std::string storePublicKey;  // empty: store purchases are refused
  std::string offerwallSecret;  // empty: offerwall credits are refused
  int64_t sessionTtlMs = 30LL * 24 * 3600 * 1000;
  HttpSettings http;  // read by the HTTP server only
  // What a new player record holds from the start: item code -> count.
  std::map<int, int64_t> startingItems;
  RateLimits rateLimits;  // none unless configured
  // The mail every new player record holds from the start (none when absent).
  std::optional<MailContent> welcomeMail;

  // Reads and checks the file; throws std::runtime_error with the file and the reason.
  static ServerConfig Load(const std::string& path);
  // The same from text; a relative tables folder is taken from baseDir.
  static ServerConfig Parse(const std::string& text, const std::string& name,
                            const std::string& baseDir);
  // The text answered to "onGetServerDataV2" at server time nowUtcMs.
  std::string ServerDataText(int64_t nowUtcMs) const;
};

}  // namespace backend
