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

namespace {
template <typename T>
void Bind(const char* name) {
  ui::Factory::Register(name, [] { return std::make_unique<T>(); });
}
}  // namespace

void RegisterFrameScreens() {
  Bind<UIBasedPopup>("UIBasedPopup");
  Bind<UIPopup>("UIPopup");
  Bind<UIToast>("UIToast");
  Bind<UINetworkProgress>("UINetworkProgress");
  Bind<UIFade>("UIFade");
  Bind<RenderQueueController>("RenderQueueController");
  Bind<EndAnimation>("EndAnimation");
  Bind<FixedBoxCollider>("FixedBoxCollider");
  Bind<UILogo>("UILogo");
  Bind<UITouchEffect>("UITouchEffect");
}

}  // namespace Tirvex
