/*
 * Ties each initializer class to a name string in the ui factory; the string has to match the one
 * a template gives.
 */
#include "delivery/DeliveryScreens.h"

#include <memory>

#include "delivery/BundleSpriteInitializer.h"
#include "delivery/BundleTextureInitializer.h"
#include "platform/ui/Template.h"

void RegisterDeliveryScreens() {
  ui::Factory::Bind<Tirvex::BundleSpriteInitializer>("BundleSpriteInitializer");
  ui::Factory::Bind<Tirvex::BundleTextureInitializer>("BundleTextureInitializer");
}
