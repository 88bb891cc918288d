// The backend's remote functions as a client may call them: the input's first line names the
// function, the rest is the call's data. One backend on the sample content's tables serves
// every input from a store in a scratch folder, signed in once. Inputs that start with "!"
// instead replace one game table (the second line names it) while the tables are loaded.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "FuzzInput.h"
#include "GameTables.h"
#include "backend/Backend.h"

namespace {
namespace fs = std::filesystem;

const std::string kTables = OMBRELUNE_SOURCE_DIR "/content/scripts";

struct Served {
  fs::path dir;
  std::unique_ptr<backend::Backend> backend;
  std::string token;
  Served() {
    dir = fs::temp_directory_path() / ("ombrelune-fuzz-backend-" + std::to_string(getpid()));
    fs::create_directories(dir);
    backend::BackendOptions options;
    options.databasePath = (dir / "store.db").string();
    options.serverConfigPath = OMBRELUNE_SOURCE_DIR "/resources/backend/server-config.json";
    options.tablesDir = kTables;
    options.log = [](const std::string&) {};
    std::string error;
    backend = backend::Backend::Open(options, &error);
    if (!backend) throw std::runtime_error("fuzz_backend: " + error);
    token = backend->SignInAnonymous().token;
  }
  ~Served() {
    backend.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void LoadTables(std::string_view text) {
  size_t eol = text.find('\n');
  if (eol == std::string_view::npos) return;
  std::string replaced(text.substr(0, eol));
  std::string body(text.substr(eol + 1));
  backend::TableReader folder = backend::GameTables::FolderReader(kTables);
  backend::TableReader read = [&](const std::string& path) -> std::optional<std::string> {
    if (path == replaced) return body;
    return folder(path);
  };
  try {
    (void)backend::GameTables::Load(read);
  } catch (const std::runtime_error&) {
    // A table the backend refuses, with the file and row named: the documented outcome.
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  std::string_view text = fuzz::Text(data, size);
  if (text.starts_with("!")) {
    LoadTables(text.substr(1));
    return 0;
  }
  static Served served;
  size_t eol = text.find('\n');
  std::string function(text.substr(0, eol));
  std::string body =
      eol == std::string_view::npos ? std::string() : std::string(text.substr(eol + 1));
  (void)served.backend->CallFunction(served.token, function, body);
  return 0;
}
