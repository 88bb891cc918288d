/*
 * Fills the UI factory with string-to-class bindings in a single call. Each string is a literal
 * independent of the C++ type beside it, so renaming a class leaves the template name as it was,
 * while changing a string requires the same change in the templates that use it.
 */
#include "frame/FrameScreens.h"

#include <memory>

#include "frame/EndAnimation.h"
#include "frame/FixedBoxCollider.h"
#include "frame/RenderQueueController.h"
#include "frame/UIBasedPopup.h"
#include "frame/UIFade.h"
#include "frame/UILogo.h"
#include "frame/UINetworkProgress.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "frame/UITouchEffect.h"
#include "platform/ui/Template.h"

namespace Tirvex {

void RegisterFrameScreens() {
  ui::Factory::Bind<UIBasedPopup>("UIBasedPopup");
  ui::Factory::Bind<UIPopup>("UIPopup");
  ui::Factory::Bind<UIToast>("UIToast");
  ui::Factory::Bind<UINetworkProgress>("UINetworkProgress");
  ui::Factory::Bind<UIFade>("UIFade");
  ui::Factory::Bind<RenderQueueController>("RenderQueueController");
  ui::Factory::Bind<EndAnimation>("EndAnimation");
  ui::Factory::Bind<FixedBoxCollider>("FixedBoxCollider");
  ui::Factory::Bind<UILogo>("UILogo");
  ui::Factory::Bind<UITouchEffect>("UITouchEffect");
}

}  // namespace Tirvex
