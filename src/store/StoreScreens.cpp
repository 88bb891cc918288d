/*
 * Joins the store to the layers below it by handing them callbacks and a receipt record, so those
 * layers can open the shop or check a product without depending on the store's screens. Connect
 * installs these hooks and Disconnect replaces each with an empty one. The remaining functions
 * prepare what the screens need: template classes, cell pools and the purchase manager, whose
 * listeners are registered before it receives its product list.
 */
#include "store/StoreScreens.h"

#include "content/TableManager.h"
#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "platform/Host.h"
#include "platform/sandbox/SandboxStore.h"
#include "platform/ui/Template.h"
#include "server/DataManager.h"
#include "server/RubyShortagePrompt.h"
#include "services/AppLovinManager.h"
#include "store/IAPManager.h"
#include "store/StorePurchases.h"
#include "store/UIAttendancePopup.h"
#include "store/UIDailyRewardPopup.h"
#include "store/UIEventPopup.h"
#include "store/UIFreeChargingPopup.h"
#include "store/UIFreeChargingSlot.h"
#include "store/UIItemSlot.h"
#include "store/UIMail.h"
#include "store/UIMailPopup.h"
#include "store/UIMailSelect.h"
#include "store/UIMailSlot.h"
#include "store/UIShop.h"
#include "store/UIShopSlot.h"
#include "store/UIViewChance.h"
#include "story/UIAsset.h"

namespace store {

namespace {
// The record's receipts are the purchase manager's, whichever instance lives.
class ReceiptsOfIAPManager : public PurchaseReceiptRecord {
 public:
  void Clear() override { IAPManager::Instance().Clear(); }
  void Add(const std::string& productId, int64_t purchaseTime,
           const std::string& transactionId) override {
    // The two interfaces order their arguments differently: the time comes second here and last in
    // AddReceipt.
    IAPManager::Instance().AddReceipt(productId, transactionId, purchaseTime);
  }
  std::vector<int64_t> PurchaseTimes(const std::string& productId) const override {
    return IAPManager::Instance().PurchaseTimes(productId);
  }
};
// Has static lifetime because DataManager holds its address from Connect until Disconnect sets the
// record to null.
ReceiptsOfIAPManager g_Receipts;

// Cells made up front (the pools grow when more are needed).
constexpr int kMAIL_SLOT_POOL = 6;
constexpr int kITEM_SLOT_POOL = 5;
}  // namespace

// Each string is the class name a template uses to ask for the type bound to it, so the two must
// stay in step.
void RegisterStoreTemplateClasses() {
  ui::Factory::Bind<UIShop>("UIShop");
  ui::Factory::Bind<UIShopSlot>("UIShopSlot");
  ui::Factory::Bind<UIViewChance>("UIViewChance");
  ui::Factory::Bind<UIDailyRewardPopup>("UIDailyRewardPopup");
  ui::Factory::Bind<UIMail>("UIMail");
  ui::Factory::Bind<UIMailSlot>("UIMailSlot");
  ui::Factory::Bind<UIMailPopup>("UIMailPopup");
  ui::Factory::Bind<UIMailSelect>("UIMailSelect");
  ui::Factory::Bind<UIItemSlot>("UIItemSlot");
  ui::Factory::Bind<UIAttendancePopup>("UIAttendancePopup");
  ui::Factory::Bind<UIEventPopup>("UIEventPopup");
  ui::Factory::Bind<UIFreeChargingPopup>("UIFreeChargingPopup");
  ui::Factory::Bind<UIFreeChargingSlot>("UIFreeChargingSlot");
}

void CreateStorePools() {
  auto& pools = Tirvex::PoolManager::Instance();
  // The HasType checks let this run again on a later lobby load without creating a second pool.
  if (!pools.HasType<UIMailSlot>()) pools.Create<UIMailSlot>(UIMailSlot::kPREFAB, kMAIL_SLOT_POOL);
  if (!pools.HasType<UIItemSlot>()) pools.Create<UIItemSlot>(UIItemSlot::kPREFAB, kITEM_SLOT_POOL);
}


void Disconnect() {
  Tirvex::UIAsset::SetShopOpener({});
  RubyShortagePrompt::SetShopOpener({});
  DataManager::Instance().SetReceiptRecord(nullptr);
  DataManager::Instance().SetAdsRemovedHandler({});
  TableManager::Instance().SetProductQuery({});
  // The cast gives null for any other store, which has no scheduler to clear.
  if (auto* sandbox = dynamic_cast<platform::SandboxStore*>(&platform::StoreService()))
    sandbox->SetScheduler({});
}

void Connect() {
  Tirvex::UIAsset::SetShopOpener([](bool rubyTab) {
    UIShop::Open(rubyTab ? UIShop::kNOTIFY::ShowRubyTab : UIShop::kNOTIFY::ShowItemTab);
  });
  // The ruby shortage popup (and the chat's early opening) notifies the ruby tab itself.
  RubyShortagePrompt::SetShopOpener([] {
    auto& gm = Tirvex::GameManager::Instance();
    // An open shop is brought forward instead of pushing a second one; no tab is chosen here,
    // unlike in the opener above.
    if (gm.HasKey<UIShop>()) {
      gm.Show<UIShop>();
    } else {
      gm.Push<UIShop>(UIShop::kPREFAB);
    }
  });
  DataManager& data = DataManager::Instance();
  data.SetReceiptRecord(&g_Receipts);
  // Buying the advertisement removal takes every advertisement away at once.
  data.SetAdsRemovedHandler([](bool removed) {
    // Without an advertisement manager the change is dropped here rather than creating one.
    if (AppLovinManager::Exists()) AppLovinManager::Instance().SetAdsIgnore(removed);
  });
  TableManager::Instance().SetProductQuery(
      [](int32_t aosId, int32_t maxPurchase, int32_t dailyMax, int64_t now) {
        // With no purchase manager every product counts as valid; the short circuit also keeps
        // Instance() from being called then.
        return !IAPManager::Exists() ||
               IAPManager::Instance().IsValidProduct(aosId, maxPurchase, dailyMax, now);
      });
  // The sandbox store answers on the host's clock.
  if (auto* sandbox = dynamic_cast<platform::SandboxStore*>(&platform::StoreService())) {
    sandbox->SetScheduler([](double delay, std::function<void()> fn) {
      // The host is checked when the store schedules, not when the hook is set; without a host the
      // answer is dropped.
      if (Tirvex::HasHost()) Tirvex::Host().Invoke(delay, std::move(fn));
    });
  }
}

void InitIAP() {
  RegisterPurchaseHandlers();
  IAPManager& iap = IAPManager::Instance();
  // A repeated call leaves an initialized manager alone. The handlers above come first so that an
  // answer to this initialization finds its listener.
  if (!iap.IsInitialized()) iap.InitProductIds(TableManager::Instance().GetShopProduct());
}

}  // namespace store
