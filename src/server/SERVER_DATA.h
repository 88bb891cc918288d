#pragma once
// The server configuration ("onGetServerDataV2"), as DataManager reads it: the help page, this
// platform's version and content data, the notices and custom banners of the current language,
// the server's time and the active-user tracking switch.
#include <cstdint>
#include <string>
#include <vector>

#include "frame/JsonBinding.h"

// Version and content data of this platform (the "AOS" block).
struct PlatformData {
  // The lowest build version code that may still run.
  int32_t ESSENTIAL_VERSION = 0;
  // The version code under store review.
  int32_t REVIEW_VERSION = 0;
  // The application's store page.
  std::string URL;
  // The content version this build uses.
  int32_t BUNDLE_VERSION = 0;
};
TX_RECORD(PlatformData, ESSENTIAL_VERSION, REVIEW_VERSION, URL, BUNDLE_VERSION)

// A per-build override of the "AOS" block.
struct VERSION_DATA {
  int32_t VERSION_CODE = 0;
  int32_t BUNDLE_VERSION = 0;
};
TX_RECORD(VERSION_DATA, VERSION_CODE, BUNDLE_VERSION)

// A notice of the current language. APP_EVENT is "<language>_<key>" (its analytics name);
// STDT/EDDT bound it (0 = open); an empty or "AOS" PLATFORM shows it on this platform.
struct NoticeData {
  std::string APP_EVENT;
  std::string AOS_URL;
  std::string IOS_URL;
  int64_t STDT = 0;
  int64_t EDDT = 0;
  int32_t ORDER_BY_ASC = 0;
  std::string PLATFORM;
  std::string IMAGE_PATH;
};
TX_RECORD(NoticeData, APP_EVENT, AOS_URL, IOS_URL, STDT, EDDT, ORDER_BY_ASC, PLATFORM, IMAGE_PATH)

// A custom banner: PROJECT_NAME is its key up to the last "_", LANGUAGE_CODE "KR" for the
// Korean banners and "US" otherwise.
struct CustomBannerData {
  std::string PROJECT_NAME;
  std::string LANGUAGE_CODE;
  std::string URL;
  std::string IMAGE_PATH;
};
TX_RECORD(CustomBannerData, PROJECT_NAME, LANGUAGE_CODE, URL, IMAGE_PATH)

struct SERVER_DATA {
  std::string FAQ;
  PlatformData PLATFORM;
  std::vector<NoticeData> NOTICE;
  // The server's time (UTC milliseconds).
  int64_t DT = 0;
  bool ACTIVE_USER_TACKING = false;
  std::vector<CustomBannerData> CUSTOM_BANNER;
};
TX_RECORD(SERVER_DATA, FAQ, PLATFORM, NOTICE, DT, ACTIVE_USER_TACKING, CUSTOM_BANNER)
