// Game tables as bundles carry them: JSON text bound to the records the game reads.
#include "FuzzInput.h"
#include "content/records/CardData.h"
#include "content/records/CostumeTableData.h"
#include "content/records/DLCTableData.h"
#include "content/records/DMData.h"
#include "content/records/EventData.h"
#include "content/records/ItemTableData.h"
#include "content/records/LobbyBannerData.h"
#include "content/records/MEMORY_DATA.h"
#include "content/records/QuestData.h"
#include "content/records/ShopData.h"
#include "content/records/ValueTableData.h"
#include "frame/JsonBinding.h"

namespace {
using namespace Tirvex;
// Binds the text to rows of T under a made-up file name. No result is checked here: an input
// counts as a failure only when binding or writing back crashes, throws or trips a sanitizer.
template <typename T>
void Read(std::string_view text) {
  auto rows = Tirvex::ParseTable<T>(text, "fuzz.json");
  // Writing each bound row back to JSON text also exercises the output half of the binding with
  // whatever values the input produced.
  for (const T& row : rows) (void)Tirvex::ToJson(row).dump();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  std::string_view text = fuzz::Text(data, size);
  // The remainder picks the record type, so one corpus covers them all: a selector of 23 gives 3
  // and reads EventData, while 9 falls to the default.
  switch (fuzz::TakeSelector(text) % 10) {
    case 0:
      Read<ItemTableData>(text);
      break;
    case 1:
      Read<CostumeTableData>(text);
      break;
    case 2:
      Read<DLCTableData>(text);
      break;
    case 3:
      Read<Ombrelune::EventData>(text);
      break;
    case 4:
      Read<LobbyBannerData>(text);
      break;
    case 5:
      Read<MEMORY_DATA>(text);
      break;
    case 6:
      Read<QuestData>(text);
      break;
    case 7:
      Read<SHOP_DATA>(text);
      break;
    case 8:
      Read<ValueTableData>(text);
      break;
    default:
      Read<DMStorySeqData>(text);
      break;
  }
  return 0;
}
