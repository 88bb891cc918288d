// The server's replies as the client reads them: the server configuration, the player
// record, the merges of an update answer and coupons.
#include <string>

#include "FuzzInput.h"
#include "platform/Json.h"
#include "server/DataManager.h"

namespace {
void Reset(DataManager& d) {
  d.m_GameData = GAME_DATA{};
  d.m_ServerData = SERVER_DATA{};
  d.m_ListOfMemory.clear();
  d.m_DicOfTempCouponData.clear();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog quiet;
  std::string_view text = fuzz::Text(data, size);
  uint8_t selector = fuzz::TakeSelector(text);
  DataManager& d = DataManager::Instance();
  Reset(d);
  std::string reply(text);
  switch (selector % 4) {
    case 0:
      (void)d.SetServerData(reply);
      break;
    case 1:
      (void)d.SetUserData(reply);
      break;
    case 2: {
      platform::Json j = platform::Json::parse(reply, nullptr, false);
      if (j.is_discarded()) break;
      d.MergeDMData(j);
      d.MergeCardData(j);
      break;
    }
    default: {
      platform::Json j = platform::Json::parse(reply, nullptr, false);
      if (!j.is_discarded()) (void)d.ParseToCoupon(j);
      break;
    }
  }
  return 0;
}
