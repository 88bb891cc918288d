// The headless mode's input script, as --script reads it.
#include <string>

#include "FuzzInput.h"
#include "platform/Json.h"
#include "platform/headless/HeadlessHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  std::string_view text = fuzz::Text(data, size);
  platform::Json script = platform::Json::parse(text.begin(), text.end(), nullptr, false);
  // Parsing runs with exceptions turned off, so malformed JSON arrives as a discarded value and
  // counts as a normal outcome.
  if (script.is_discarded()) return 0;
  std::string error;
  // Refusing a script is fine; refusing it without a reason traps.
  if (!platform::HeadlessHost::ValidateScript(script, error) && error.empty()) __builtin_trap();
  return 0;
}
