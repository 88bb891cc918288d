#pragma once
// The backend platform's analytics (platform::AnalyticsService()): the user id, parameterless
// events and the consent mode. Without a service installed every call does nothing.
#include <string>

class AnalyticsManager {
 public:
  enum class kANALYTICS { Initialization = 42 };

  // The player's UUID once the in-game resources are loaded; empty at sign-out.
  static void SetUserID(const std::string& uuid);
  static void LogEvent(const std::string& name);
  // Ad storage and analytics storage, granted or denied together.
  static void SetAnalyticsConsent(bool isConsent);
};
