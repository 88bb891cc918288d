#pragma once
#include <functional>
// The currency bar across the top of the screen: the player's rubies, tickets and hints, each
// a button to the shop, a settings button and an exit button that only some screens show.
//
// It is not counted as a top screen and starts hidden. Showing it refreshes the three counts
// and marks it initialised; from then on a count that changes spawns a floating indicator
// (UIAssetDirection) at its label with the difference, before the label takes the new count.
#include <cstdint>
#include <functional>

#include "frame/TxLayer.h"
#include "frame/UIAssetNotify.h"

namespace ui {
class Label;
class Node;
}  // namespace ui

namespace Tirvex {

class UIAsset : public TxLayer {
 public:
  using kNOTIFY = UIAssetNotify::kNOTIFY;
  using enum UIAssetNotify::kNOTIFY;
  static constexpr int32_t kITEM_RUBY = 5001;
  static constexpr int32_t kITEM_HINT = 3000;
  static constexpr int32_t kITEM_TICKET = 4000;
  // Analytics button numbers of the bar.
  enum class kTOP_BAR { TopBarTicket = 0, TopBarRuby = 1, TopBarHint = 2, Config = 5 };

  // --- bound to the template
  ui::Node* m_ObjExit = nullptr;
  ui::Label* m_LabelRuby = nullptr;
  ui::Label* m_LabelTicket = nullptr;
  ui::Label* m_LabelHint = nullptr;
  bool m_IsInit = false;

  void Initialization() override;
  void Show() override;
  void Notify(int value) override;
  void DisposeObject() override;

  // Sets the label to the player's count of the item; once initialised a changed count first
  // spawns an indicator. Returns the difference shown (0 for none).
  int64_t UpdateCount(ui::Label* label, int32_t itemCode);

  // What the lobby does with the exit button (while it visits the wardrobe from a critical
  // situation, or outside a story); the handler answers false to leave it to the story.
  static void SetExitHandler(std::function<bool()> handler);

  // --- buttons
  // Runs before a button opens the shop (a higher layer sets it: the chat engine pauses a
  // running chat).
  static void SetBeforeShopHook(std::function<void()> hook) { s_BeforeShop = std::move(hook); }
  // How the shop opens, on the ruby tab or the item tab (set by the store); unset, the buttons
  // open nothing.
  static void SetShopOpener(std::function<void(bool rubyTab)> opener) {
    s_OpenShop = std::move(opener);
  }
  static void OpenShop(bool rubyTab) {
    if (s_OpenShop) s_OpenShop(rubyTab);
  }
  void OnTouchRuby();
  void OnTouchHint();
  void OnTouchTicket();
  void OnTouchSetting();
  void OnTouchExit();

 private:
  void Bind();
  void SetDepth(int depth);

  bool m_bBound = false;
  static inline std::function<void()> s_BeforeShop;
  static inline std::function<void(bool)> s_OpenShop;
};

}  // namespace Tirvex
