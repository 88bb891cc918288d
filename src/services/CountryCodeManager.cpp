/*
 * Reads the device's country code through the consent service and upper-cases it to match the
 * enumerator names.
 */
#include "services/CountryCodeManager.h"

#include <cctype>

#include "platform/Consent.h"

std::string CountryCodeManager::GetCountryCodeToString() {
  platform::Consent* device = platform::ConsentService();
  std::string code = device ? device->CountryCode() : std::string();
  // std::toupper is undefined for negative values, hence the unsigned char cast.
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}
