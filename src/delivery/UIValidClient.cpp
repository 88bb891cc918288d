/*
 * Pops itself on the first update; its disposal then shows the title screen and notifies it of
 * success, so leaving and handing over share one path.
 */
#include "delivery/UIValidClient.h"

#include "frame/GameManager.h"
#include "server/UITitle.h"

void UIValidClient::Initialization() { TxLayer::Initialization(); }

void UIValidClient::Update(const platform::FrameTime&) {
  if (m_bHandedOver) return;
  m_bHandedOver = true;
  Tirvex::GameManager::Instance().Pop<UIValidClient>();
}

void UIValidClient::DisposeObject() {
  TxLayer::DisposeObject();
  auto& gm = Tirvex::GameManager::Instance();
  gm.Show<UITitle>();
  gm.Notify<UITitle>(UITitle::kNOTIFY::SuccessValidation);
}
