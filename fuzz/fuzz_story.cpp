// Story files: the direction list, the direction and script lines of an episode, the choices
// and the critical branches, bound as the story engine reads them.
#include "FuzzInput.h"
#include "frame/JsonBinding.h"
#include "story/StoryData.h"

namespace {
using namespace Tirvex;
template <typename T>
void Read(std::string_view text) {
  auto rows = Tirvex::ParseTable<T>(text, "Scripts/fuzz.json");
  for (const T& row : rows) (void)Tirvex::ToJson(row).dump();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  std::string_view text = fuzz::Text(data, size);
  switch (fuzz::TakeSelector(text) % 5) {
    case 0:
      Read<DIRECTION_SEQ_DATA>(text);
      break;
    case 1:
      Read<EPISODE_DATA>(text);
      break;
    case 2:
      Read<SCRIPT_DATA>(text);
      break;
    case 3:
      Read<SELECT_DATA>(text);
      break;
    default:
      Read<SELECT_CRITICAL_DATA>(text);
      break;
  }
  return 0;
}
