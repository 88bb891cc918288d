#pragma once
// The offerwall's configuration, read once from the settings ("tapjoy.*"): the placement names
// of the two platforms.
#include <string>

struct TapjoySetting {
  std::string m_PlacementNameOfAndroid;
  std::string m_PlacementNameOfIOS;

  static const TapjoySetting& Instance();
};
