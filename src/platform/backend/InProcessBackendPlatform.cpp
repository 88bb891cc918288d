/*
 * Runs the backend library inside the process for the work the base class queues. Prepare runs on
 * the caller's thread before a job is queued and gathers paths and secrets into m_Target, guarded
 * by m_TargetMutex. The job then runs on the single worker, where the operations go through Open
 * to get a backend that matches the target, and the library's answers become the platform's result
 * types. For calls and sign-ins, a backend that does not open gives the status UNAVAILABLE, which
 * differs from a refusal.
 */
#include "platform/backend/InProcessBackendPlatform.h"

#include <cctype>
#include <filesystem>

#include "backend/Backend.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/sandbox/SandboxIdentity.h"
#include "platform/sandbox/SandboxOfferwall.h"

namespace platform {

namespace {

std::string ErrorText(const backend::CallError& e) {
  return e.message.empty() ? e.status : e.status + ": " + e.message;
}

// A file:// address of an absolute path, every byte but the unreserved ones and "/" escaped.
std::string FileAddress(const std::filesystem::path& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out = "file://";
  // The bytes are taken as unsigned so that those above 127 are valid for isalnum and as indexes
  // into kHex. A space, 0x20, becomes "%20": high half 2, low half 0.
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

// One worker only: m_Backend and m_Opened are used without a lock, which a second worker would
// break.
InProcessBackendPlatform::InProcessBackendPlatform(InProcessBackendOptions options)
    : SessionBackendPlatform("in-process", 1), m_Options(std::move(options)) {}

// The worker has to be joined while this class's members and overrides still exist, because its
// jobs use both. The base destructor would be too late.
InProcessBackendPlatform::~InProcessBackendPlatform() {
  StopWorkers();
}

void InProcessBackendPlatform::Prepare() {
  Target t;
  auto& resources = Resources::Instance();
  t.databasePath = m_Options.databasePath.empty() ? (resources.DataDir() / kDATABASE_FILE).string()
                                                  : m_Options.databasePath;
  auto& settings = Settings::Instance();
  t.serverConfigPath = m_Options.serverConfigPath;
  if (t.serverConfigPath.empty()) t.serverConfigPath = settings.GetString("backend.serverConfig");
  if (t.serverConfigPath.empty())
    t.serverConfigPath = resources.LocateBuiltin(kSERVER_CONFIG_RESOURCE).string();
  t.tablesDir =
      m_Options.tablesDir.empty() ? settings.GetString("backend.tablesDir") : m_Options.tablesDir;
  if (t.tablesDir.empty() && !m_Options.tableReader) {
    // The tables the game's own content is built from: "scripts" of the content source.
    std::filesystem::path source = settings.GetString("content.sourceDir");
    // With no source configured, the folder beside the first resource folder is tried: "/app/res"
    // leads to "/app/content".
    if (source.empty() && !resources.ResourceDirs().empty())
      source = resources.ResourceDirs().front().parent_path() / "content";
    std::error_code ec;
    // The inner "Scripts" folder is tested but its parent is stored, because table paths begin
    // with "Scripts/" themselves. With the error code, a folder that cannot be examined counts as
    // no tables instead of throwing.
    if (!source.empty() && std::filesystem::is_directory(source / "scripts" / "Scripts", ec)) {
      t.tablesDir = (source / "scripts").string();
      t.tablesFound = true;
    }
  }
  // The same secret the sandbox identity providers sign with (a per-data-folder one when
  // nothing is configured).
  t.providerSecret =
      m_Options.providerSecret.empty() ? SandboxProviderSecret() : m_Options.providerSecret;
  t.offerwallSecret = SandboxOfferwallSecret();
  t.resourceDirs = resources.ResourceDirs();
  // The target is built in a local and moved in whole, so the worker cannot see one half filled.
  std::lock_guard<std::mutex> lock(m_TargetMutex);
  m_Target = std::move(t);
}

// Reuses the open backend while the paths and secrets it was opened with still match. The pointer
// belongs to m_Backend and may end with the next Open, so it is for use within one job.
backend::Backend* InProcessBackendPlatform::Open(std::string* why) {
  Target target;
  {
    std::lock_guard<std::mutex> lock(m_TargetMutex);
    target = m_Target;
  }
  if (m_Backend && target.databasePath == m_Opened.databasePath &&
      target.serverConfigPath == m_Opened.serverConfigPath &&
      target.tablesDir == m_Opened.tablesDir && target.providerSecret == m_Opened.providerSecret &&
      target.offerwallSecret == m_Opened.offerwallSecret) {
    return m_Backend.get();
  }
  // The old backend is closed before the new one opens, so the two do not hold the same store at
  // once. If opening fails, m_Backend stays null and the next job tries again.
  m_Backend.reset();
  if (target.serverConfigPath.empty()) {
    *why = std::string("the built-in resource ") + kSERVER_CONFIG_RESOURCE + " is missing";
    return nullptr;
  }
  backend::BackendOptions options;
  options.databasePath = target.databasePath;
  options.serverConfigPath = target.serverConfigPath;
  options.tablesDir = target.tablesDir;
  options.tableReader = m_Options.tableReader;
  options.providerSecret = target.providerSecret;
  options.offerwallSecret = target.offerwallSecret;
  options.clock = m_Options.clock;
  options.log = [](const std::string& message) { LogError("backend: " + message); };
  std::string error;
  m_Backend = backend::Backend::Open(options, &error);
  if (!m_Backend && target.tablesFound) {
    // Tables that were only found, not configured, do not keep the game from starting.
    LogError("backend: the content tables at " + target.tablesDir + " do not load (" + error +
             "); the changes that need them are refused");
    options.tablesDir.clear();
    m_Backend = backend::Backend::Open(options, &error);
  }
  if (!m_Backend) {
    *why = "cannot open the in-process backend: " + error;
    return nullptr;
  }
  // The target keeps its tablesDir even when the backend was opened without tables, so later jobs
  // match it and do not try the failing tables again.
  m_Opened = target;
  return m_Backend.get();
}

std::string InProcessBackendPlatform::ResolveBuiltinPictures(
    const std::string& serverConfig, const std::vector<std::filesystem::path>& dirs) {
  // With exceptions off, text that does not parse gives a discarded value, which is no object, and
  // the text is handed back as it came.
  Json config = Json::parse(serverConfig, nullptr, false);
  if (!config.is_object()) return serverConfig;
  bool changed = false;
  auto resolve = [&](Json& entry) {
    if (!entry.is_object()) return;
    auto it = entry.find("IMAGE_PATH");
    if (it == entry.end() || !it->is_string()) return;
    const std::string& path = it->get_ref<const std::string&>();
    // A colon marks a value that is already an address, and it is left alone.
    if (path.find(':') != std::string::npos || !Resources::IsSafeRelativePath(path)) return;
    for (const auto& dir : dirs) {
      std::error_code ec;
      std::filesystem::path file = dir / path;
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      *it = FileAddress(std::filesystem::absolute(file, ec).lexically_normal());
      changed = true;
      return;
    }
  };
  // {"NOTICE": {language: {key: entry}}}, and the banners alike.
  for (const char* list : {"NOTICE", "CUSTOM_BANNER"}) {
    auto it = config.find(list);
    if (it == config.end() || !it->is_object()) continue;
    for (Json& entries : *it)
      if (entries.is_object())
        for (Json& entry : entries) resolve(entry);
  }
  // The text is serialised again only after a replacement; otherwise it passes through byte for
  // byte.
  return changed ? config.dump() : serverConfig;
}

bool InProcessBackendPlatform::Check(std::string* why) {
  return Open(why) != nullptr;
}

CallResult InProcessBackendPlatform::Call(const std::string& token, const std::string& name,
                                          const std::string& jsonData) {
  std::string why;
  backend::Backend* b = Open(&why);
  if (!b) return {false, {}, why, "UNAVAILABLE"};
  // A call without data passes the JSON text "null", so the library gets a JSON value and not
  // empty text.
  backend::CallResult r = b->CallFunction(token, name, jsonData.empty() ? "null" : jsonData);
  if (r.ok && name == "onGetServerDataV2") {
    std::vector<std::filesystem::path> dirs;
    {
      std::lock_guard<std::mutex> lock(m_TargetMutex);
      dirs = m_Target.resourceDirs;
    }
    return {true, ResolveBuiltinPictures(r.result, dirs), {}, {}};
  }
  if (r.ok) return {true, r.result, {}, {}};
  return {false, {}, ErrorText(r.error), r.error.status};
}

CallResult InProcessBackendPlatform::Credit(const std::string& body, const std::string& signature) {
  std::string why;
  backend::Backend* b = Open(&why);
  if (!b) return {false, {}, why, "UNAVAILABLE"};
  backend::CallResult r = b->CreditOfferwall(body, signature);
  if (r.ok) return {true, r.result, {}, {}};
  return {false, {}, ErrorText(r.error), r.error.status};
}

namespace {
template <typename Session>
Session FromSignIn(const backend::SignInResult& r) {
  // The bare status is kept beside the readable text because ReloadUser compares it with
  // PERMISSION_DENIED to decide whether the session is forgotten.
  if (!r.ok) return {false, {}, {}, ErrorText(r.error), r.error.status};
  return {true, r.uid, r.token, {}, {}};
}
}  // namespace

InProcessBackendPlatform::Session InProcessBackendPlatform::SignInAnonymous() {
  std::string why;
  backend::Backend* b = Open(&why);
  if (!b) return {false, {}, {}, why, "UNAVAILABLE"};
  return FromSignIn<Session>(b->SignInAnonymous());
}

InProcessBackendPlatform::Session InProcessBackendPlatform::SignInWithProvider(
    const std::string& provider, const std::string& credential) {
  std::string why;
  backend::Backend* b = Open(&why);
  if (!b) return {false, {}, {}, why, "UNAVAILABLE"};
  return FromSignIn<Session>(b->SignInWithProvider(provider, credential));
}

InProcessBackendPlatform::Session InProcessBackendPlatform::CheckSession(const std::string& token) {
  std::string why;
  backend::Backend* b = Open(&why);
  if (!b) return {false, {}, {}, why, "UNAVAILABLE"};
  return FromSignIn<Session>(b->CheckSession(token));
}

// SignOut has already dropped the local session when this runs, so a backend that does not open is
// passed over without a report.
void InProcessBackendPlatform::EndSession(const std::string& token) {
  std::string why;
  if (backend::Backend* b = Open(&why)) b->SignOut(token);
}

}  // namespace platform
