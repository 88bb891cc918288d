#include "delivery/DeliveryScreens.h"

#include <memory>

#include "delivery/BundleSpriteInitializer.h"
#include "delivery/BundleTextureInitializer.h"
#include "delivery/UIAsset.h"
#include "delivery/UIAssetDirection.h"
#include "platform/ui/Template.h"

namespace {
template <typename T>
void Bind(const char* name) {
  ui::Factory::Register(name, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterDeliveryScreens() {
  Bind<Tirvex::UIAsset>("UIAsset");
  Bind<Tirvex::UIAssetDirection>("UIAssetDirection");
  Bind<Tirvex::BundleSpriteInitializer>("BundleSpriteInitializer");
  Bind<Tirvex::BundleTextureInitializer>("BundleTextureInitializer");
}
