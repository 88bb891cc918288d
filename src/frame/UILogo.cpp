/*
 * Pops the logo layer from the registry when its animation raises END_ANIMATION.
 */
#include "frame/UILogo.h"

#include "frame/GameManager.h"

void UILogo::Initialization() {
  TxLayer::Initialization();
  BindHandler("END_ANIMATION", [this] { OnLogoEnd(); });
}

void UILogo::OnLogoEnd() { Tirvex::GameManager::Instance().Pop<UILogo>(); }
