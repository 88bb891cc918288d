// The content tool's checker over a source folder: a copy of the checker tests' small valid
// content in which the input replaces one story or table file (the first byte chooses which).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ContentChecker.h"
#include "FuzzInput.h"

namespace {
namespace fs = std::filesystem;

// The selector byte indexes this list modulo its length, so reordering or resizing it changes
// which file a saved input replaces.
const char* const kFiles[] = {
    "scripts/Scripts/PRO.json",         "scripts/Scripts/DIRECTION_SEQ.json",
    "scripts/Scripts/SELECT.json",      "scripts/Scripts/SELECT_CRITICAL.json",
    "scripts/Scripts/END.json",         "scripts/Scripts/ITEM.json",
    "scripts/Scripts/English/PRO.json", "scripts/Scripts/VALUE.json",
};
constexpr size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);

struct Source {
  fs::path dir;
  std::string originals[kFileCount];
  Source() {
    dir = fs::temp_directory_path() / ("ombrelune-fuzz-checker-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would make the copy below fail on files
    // that already exist.
    fs::remove_all(dir);
    fs::copy(OMBRELUNE_SOURCE_DIR "/tests/fixtures/checker/valid", dir,
             fs::copy_options::recursive);
    for (size_t i = 0; i < kFileCount; ++i) {
      std::ifstream in(dir / kFiles[i], std::ios::binary);
      originals[i].assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  ~Source() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Truncating drops the tail of a longer previous text, and the temporary stream closes at the
  // end of the statement, so the checker reads the whole file.
  void Write(size_t i, std::string_view text) {
    std::ofstream(dir / kFiles[i], std::ios::binary | std::ios::trunc)
        .write(text.data(), text.size());
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  static Source source;
  std::string_view text = fuzz::Text(data, size);
  // With eight files, byte 10 picks index 2, SELECT.json; an empty input picks index 0 and empties
  // PRO.json.
  size_t file = fuzz::TakeSelector(text) % kFileCount;
  source.Write(file, text);
  content::ContentChecker checker({source.dir, {}});
  content::CheckReport report = checker.Run();
  for (const auto& problem : report.problems) (void)problem.Text();
  // Puts the valid text back so that replacements don't pile up and a result depends on one input
  // alone.
  source.Write(file, source.originals[file]);
  return 0;
}
