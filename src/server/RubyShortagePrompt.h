#pragma once
// The prompt for a price the player's rubies do not cover: the shortage popup, whose confirm
// goes to the ruby shop, or the ruby shop at once for store test group B (any group other
// than none and A). Going to the shop raises the currency bar above it, opens the shop and
// shows its ruby tab. Until the shop installs its opener, only the currency bar and the shop
// are notified.
#include <cstdint>
#include <functional>

class RubyShortagePrompt {
 public:
  // Enough rubies for `ruby`? When not and showPopup is set: the popup or the shop.
  static bool HasRuby(int32_t ruby, bool showPopup);
  static void ResultGoRubyShopPopup();
  // Opens the shop screen.
  static void SetShopOpener(std::function<void()> opener);

  static constexpr int kTEXT_RUBY_SHORTAGE = 600041;
};
