/*
 * Tests a ruby price against the player's record and, when it is not covered, leads the player to
 * the ruby shop, either at once or through a popup's confirm button.
 */
#include "server/RubyShortagePrompt.h"

#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "frame/UIAssetNotify.h"
#include "frame/UIPopup.h"
#include "frame/UIShopNotify.h"
#include "server/DataManager.h"

namespace {
std::function<void()> g_OpenShop;
}

bool RubyShortagePrompt::HasRuby(int32_t ruby, bool showPopup) {
  const DataManager& data = DataManager::Instance();
  if (data.HasRuby(ruby)) return true;
  if (!showPopup || !Tirvex::HasHost()) return false;
  // The cast turns a negative group into a large number, so -1 goes to the shop at once just as 2
  // does, while 0 and 1 get the popup.
  if (static_cast<unsigned>(data.m_TestGroup) > 1) {
    ResultGoRubyShopPopup();
    return false;
  }
  if (auto* popup = Tirvex::GameManager::Instance().GetObject<UIPopup>()) {
    popup->UpdateUI(kTEXT_RUBY_SHORTAGE);
    popup->UpdateConfirmBtn(true, [] { ResultGoRubyShopPopup(); });
    popup->UpdateCancelBtn(true, nullptr);
    popup->Show();
  }
  return false;
}

void RubyShortagePrompt::ResultGoRubyShopPopup() {
  if (!Tirvex::HasHost()) return;
  auto& gm = Tirvex::GameManager::Instance();
  gm.Notify<Tirvex::UIAsset>(Tirvex::UIAssetNotify::ApplyDepthForShop);
  // Calling an empty std::function would throw.
  if (g_OpenShop) g_OpenShop();
  gm.Notify<UIShop>(UIShopNotify::ShowRubyTab);
}

void RubyShortagePrompt::SetShopOpener(std::function<void()> opener) {
  g_OpenShop = std::move(opener);
}
