#pragma once
// The backend platform with the reference backend inside the process, so the game plays with
// no server: one worker thread runs the backend library, which keeps its SQLite store in the
// data folder ("backend.sqlite") and answers "onGetServerDataV2" from the operator
// configuration built into the application (the resource "backend/server-config.json").
//
// The pictures of the configuration's notices and banners ("IMAGE_PATH") may be named by the
// path of a built-in resource ("Texture/English.png") instead of an address: the server
// configuration then carries the file:// address of that resource in this installation, so the
// game shows operator pictures without any server. A path that names no built-in resource is
// passed on as it stands.
//
// The store is opened on first use and opened again when the data folder changes. Settings:
//   backend.serverConfig             an operator configuration file to use instead of the
//                                    built-in one (empty: the built-in one)
//   backend.tablesDir                the game tables the backend checks changes against
//                                    (a folder holding Scripts/...json); by default those of
//                                    the content source ("scripts" of the setting
//                                    content.sourceDir, or of the "content" folder beside the
//                                    built-in resources); without tables the changes that
//                                    need them are refused
//   backend.sandboxProviderSecret    the secret of the sandbox sign-in providers (or the
//                                    environment's OMBRELUNE_SANDBOX_PROVIDER_SECRET, else
//                                    the data folder's own, see SandboxIdentity.h)
//   offerwall.sandbox.secret         the secret the sandbox offerwall's credits are signed
//                                    with (see SandboxOfferwall.h)
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/SessionBackendPlatform.h"

namespace backend {
class Backend;
}

namespace platform {

struct InProcessBackendOptions {
  // Empty: "backend.sqlite" in the data folder, looked up at every call.
  std::string databasePath;
  // Empty: the built-in resource "backend/server-config.json".
  std::string serverConfigPath;
  // Empty: the setting "backend.tablesDir", else the content source's tables, if any.
  std::string tablesDir;
  // Reads a game table by its content path ("Scripts/ITEM.json"); wins over tablesDir.
  std::function<std::optional<std::string>(const std::string& path)> tableReader;
  // Empty: the setting "backend.sandboxProviderSecret".
  std::string providerSecret;
  // The backend's clock in UTC milliseconds; the system clock when empty.
  std::function<int64_t()> clock;
};

class InProcessBackendPlatform : public SessionBackendPlatform {
 public:
  static constexpr const char* kSERVER_CONFIG_RESOURCE = "backend/server-config.json";
  static constexpr const char* kDATABASE_FILE = "backend.sqlite";

  explicit InProcessBackendPlatform(InProcessBackendOptions options = {});
  ~InProcessBackendPlatform() override;

  // The server configuration's text with its built-in picture paths, looked up in `dirs` in
  // order, made file:// addresses.
  static std::string ResolveBuiltinPictures(const std::string& serverConfig,
                                            const std::vector<std::filesystem::path>& dirs);

 protected:
  bool Check(std::string* why) override;
  CallResult Call(const std::string& token, const std::string& name,
                  const std::string& jsonData) override;
  Session SignInAnonymous() override;
  Session SignInWithProvider(const std::string& provider, const std::string& credential) override;
  Session CheckSession(const std::string& token) override;
  void EndSession(const std::string& token) override;
  CallResult Credit(const std::string& body, const std::string& signature) override;
  void Prepare() override;

 private:
  // What the next jobs open; resolved on the caller's thread, read by the worker.
  struct Target {
    std::string databasePath;
    std::string serverConfigPath;
    std::string tablesDir;
    bool tablesFound = false;  // found beside the resources rather than configured
    std::string providerSecret;
    std::string offerwallSecret;
    std::vector<std::filesystem::path> resourceDirs;  // where built-in pictures are found
  };
  // The open backend for the current target (opening it when needed), or null with why.
  backend::Backend* Open(std::string* why);

  InProcessBackendOptions m_Options;
  std::mutex m_TargetMutex;
  Target m_Target;
  // Worker only.
  std::unique_ptr<backend::Backend> m_Backend;
  Target m_Opened;
};

}  // namespace platform
