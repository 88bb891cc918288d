#pragma once
// The reference backend: answers the game's remote functions ("onGetServerDataV2",
// "onGetAllV2", "onUpdateUserData", "onObtainPuzzleReward", "onUpdateActiveDT",
// "onRestoreAccountData") over its store (a SQLite file, or a PostgreSQL database that several
// backend processes share), and runs the sandbox sign-in that issues the session tokens the
// functions require.
//
// The backend trusts no client: the caller's identity is the account bound to its session
// token, never the "UUID" it sends; every change is checked against the stored record and the
// game tables before anything is written; each call is one transaction, so a crash leaves
// every record as it was before the call or as it is after it, and two calls on the same
// record (from two backend processes on one PostgreSQL too) never both apply over each other:
// the one that loses the race runs again on what the other wrote, or is refused ("ABORTED")
// with nothing written.
//
// Thread safety: every method may be called from any thread. Request texts are parsed and
// hashed before the store is reached; the SQLite store runs the calls on one writer thread in
// shared commits, the PostgreSQL store each on a connection of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace backend {

// A refusal, as the callable-function protocol reports it: status is "PERMISSION_DENIED",
// "INVALID_ARGUMENT", "FAILED_PRECONDITION", "RESOURCE_EXHAUSTED", "ABORTED" (lost a race
// with another call on the same record: nothing was written; try again) or "INTERNAL".
struct CallError {
  std::string status;
  std::string message;
};

struct CallResult {
  bool ok = false;
  std::string result;  // the function's result text; never empty on success
  CallError error;
};

struct SignInResult {
  bool ok = false;
  std::string uid;
  std::string token;  // the session token (only from the sign-in methods)
  CallError error;
};

// Reads a game table by its content path ("Scripts/ITEM.json"); nullopt when absent.
using TableReader = std::function<std::optional<std::string>(const std::string& path)>;

struct BackendOptions {
  // The store: a SQLite file (created when missing) or a postgresql:// address; when empty,
  // the configuration's "BACKEND.DATABASE".
  std::string databasePath;
  // The operator's server configuration: a file, or (when the path is empty) its text.
  std::string serverConfigPath;
  std::string serverConfigText;
  // Where the game tables come from; each overrides the configuration's "BACKEND.TABLES_DIR".
  // Without tables, the changes that need them are refused.
  std::string tablesDir;
  TableReader tableReader;
  // The sandbox providers' signing secret; overrides the environment variable
  // OMBRELUNE_SANDBOX_PROVIDER_SECRET, which overrides the configuration.
  std::string providerSecret;
  // The secret the offerwall's server signs its credits with; overrides the environment's
  // OMBRELUNE_OFFERWALL_SECRET, which overrides the configuration's "BACKEND.OFFERWALL_SECRET".
  // Without one, credits are refused.
  std::string offerwallSecret;
  // UTC milliseconds; the system clock when empty.
  std::function<int64_t()> clock;
  // Operational messages (storage failures); never tokens or record contents.
  std::function<void(const std::string&)> log;
};

class Backend {
 public:
  // Opens the store (creating the file and its schema), loads the configuration and the game
  // tables. Returns null and sets error when any of them cannot be used.
  static std::unique_ptr<Backend> Open(const BackendOptions& options, std::string* error);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Runs a remote function. dataJson is the JSON text of the call's data value (a dictionary
  // of texts, a single text, or null). sessionToken may be empty for "onGetServerDataV2".
  CallResult CallFunction(const std::string& sessionToken, const std::string& functionName,
                          const std::string& dataJson);

  // Sandbox sign-in. A provider sign-in ("google", "facebook", "twitter", "apple") carries a
  // credential made by MakeSandboxCredential; the identity is linked to one account, created
  // on its first sign-in.
  SignInResult SignInAnonymous();
  SignInResult SignInWithProvider(const std::string& provider, const std::string& credential);
  // The account of a still valid session (the token is not echoed).
  SignInResult CheckSession(const std::string& sessionToken);
  void SignOut(const std::string& sessionToken);

  // Operator mail: puts a mail into the record of toUid, or of every player record when toUid
  // is empty, in one transaction; each player finds it at the next sign-in. mailJson is the
  // operator's form of a mail (texts per language, rewards, window):
  //   {"TITLE": "...", "MESSAGE": "...", "OPEN_URL": "https://...",
  //    "LOCALIZATION": [{"LANGUAGE": "English", "TITLE": "...", "MESSAGE": "...", "OPEN_URL": ""}],
  //    "REWARD": [{"ITEM_CODE": 5001, "QTY": 10}], "STDT": 0, "EDDT": 0, "VALID_DAYS": 7}
  // STDT/EDDT are times on the player's clock (ms); VALID_DAYS instead opens the mail now and
  // ends it that many days later. Returns how many records it reached, or -1 with message set.
  int SendMail(const std::string& toUid, const std::string& mailJson, std::string* message);

  // The offerwall server's signed credit (backend/OfferwallCredit.h): rubies a player earned,
  // kept until the player claims them. A completion credited before is answered again without
  // a second credit. Refusals: PERMISSION_DENIED for a missing or wrong signature,
  // INVALID_ARGUMENT for a malformed body, FAILED_PRECONDITION for an unknown player or a
  // completion credited to another player.
  CallResult CreditOfferwall(const std::string& body, const std::string& signature);

  // The operator's grant that lets callerUid restore targetUid's record into its own, once.
  // databasePath names the store as BackendOptions::databasePath does.
  static bool GrantRestore(const std::string& databasePath, const std::string& targetUid,
                           const std::string& callerUid, std::string* message);

 private:
  struct Impl;
  explicit Backend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace backend
