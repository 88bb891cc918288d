#pragma once
// The device's country code (platform::ConsentService()'s device part), upper-cased, and its
// membership of the country lists the advertisements and the cross-promotion offerwall serve.
#include <optional>
#include <string>

#include "frame/EnumName.h"

enum class kCOUNTRY_CODE_ADS { KR = 0, US = 1 };
TX_ENUM_NAMES(kCOUNTRY_CODE_ADS, KR, US)

enum class kCOUNTRY_CODE_POMBLE {
  US = 0,
  KR = 1,
  RU = 2,
  BR = 3,
  ID = 4,
  PH = 5,
  MX = 6,
  DE = 7,
  MY = 8,
  IN = 9,
  FR = 10,
  AR = 11,
  VN = 12,
  UA = 13,
  CN = 14,
  TR = 15,
  ES = 16,
  IT = 17,
  KZ = 18,
  CO = 19,
  ET = 20,
};
TX_ENUM_NAMES(kCOUNTRY_CODE_POMBLE, US, KR, RU, BR, ID, PH, MX, DE, MY, IN, FR, AR, VN, UA, CN, TR,
              ES, IT, KZ, CO, ET)

class CountryCodeManager {
 public:
  // The device's code in upper case; empty when the device does not know it.
  static std::string GetCountryCodeToString();

  // The device's code when it is a member of the list E, otherwise none.
  template <typename E>
  static std::optional<E> GetCountryCode() {
    return Tirvex::EnumFromName<E>(GetCountryCodeToString());
  }
  template <typename E>
  static bool IsContainedCountryCode() {
    return GetCountryCode<E>().has_value();
  }
};
