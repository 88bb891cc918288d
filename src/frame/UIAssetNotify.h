#pragma once
// The currency bar's notification numbers (GameManager::Notify<UIAsset>), for the managers
// below it (the record and its transport) that tell it a count changed, and for the story.
namespace Tirvex {

class UIAsset;

struct UIAssetNotify {
  enum kNOTIFY {
    HideExit = 0,
    ShowExit = 1,
    UpdateRuby = 2,
    UpdateHint = 3,
    UpdateTicket = 4,
    RestoreDepth = 5,
    ApplyDepthForShop = 6,
  };
};

}  // namespace Tirvex
