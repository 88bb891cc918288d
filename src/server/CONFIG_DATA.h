#pragma once
// The local configuration: the player's settings and what the client remembers between runs.
// Stored whole, as plain JSON (keys = field names), under the preference key "CONFIG_DATA";
// a missing or empty entry gives the defaults below, those of a new installation.
#include <cstdint>

#include "frame/JsonBinding.h"

struct CONFIG_DATA {
  static constexpr const char* kTypeName = "CONFIG_DATA";

  bool VIBRATE = true;
  // Volumes, 0..1.
  float VOLUME_BGM = 1;
  float VOLUME_EFFECT = 1;
  // The last sign-in was a guest sign-in; obsolete, read only by the login-type migration.
  bool IS_GUEST = false;
  // Sign in automatically at the title screen.
  bool AUTO_LOGIN = false;
  // The last sign-in used Facebook; obsolete, read only by the login-type migration.
  bool USE_FACEBOOK = false;
  // Push messages wanted.
  bool PUSH = true;
  // The kLOGIN_TYPE of the last successful sign-in.
  int32_t LOGIN_TYPE = 0;
  // The content version in the local bundle cache; 0 = none downloaded yet.
  int32_t BUNDLE_VERSION = 0;
  // Privacy: the notice was answered, personalised advertising, the do-not-sell choice.
  bool IS_CHECK_POLICY = false;
  bool IS_PERSONAL_AD = false;
  bool IS_DO_NOT_SELL = false;
  // The player switched personalised advertising off in the settings; a later consent answer
  // does not switch it on again.
  bool IS_PERSONAL_AD_REFUSED = false;
  // Not used by this client.
  int32_t AGE = 0;
  // The opposite of the player's age-consent answer.
  bool IS_AGE_RESTRICTED_USER = true;
};
TX_RECORD(CONFIG_DATA, VIBRATE, VOLUME_BGM, VOLUME_EFFECT, IS_GUEST, AUTO_LOGIN, USE_FACEBOOK, PUSH,
          LOGIN_TYPE, BUNDLE_VERSION, IS_CHECK_POLICY, IS_PERSONAL_AD, IS_DO_NOT_SELL, AGE,
          IS_AGE_RESTRICTED_USER, IS_PERSONAL_AD_REFUSED)
