// The screen operations of UtilManager: they need the game manager's screen geometry and the
// scene, so they live apart from the pure utilities.
#include "content/UtilManager.h"
#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "platform/Host.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"

namespace Tirvex {

// Connects pointer positions in device pixels with the scene, which is searched in UI space. Hit
// tests therefore convert the point through InputPosToUIPos first. Nodes are returned as plain
// pointers, with null for no match.
platform::Vec2 UtilManager::InputPosToUIPos(platform::Vec2 pos) {
  return GameManager::Instance().ScreenToUi(pos);
}

// Reads the geometry anew on each call, so a changed screen size takes effect at once.
platform::Vec2 UtilManager::UIPosToInputPos(platform::Vec2 uiPos) {
  auto& gm = GameManager::Instance();
  return UIPosToInputPos(uiPos, gm.GameScreenSize, gm.DeviceScreenSize, gm.Ratio);
}

ui::Node* UtilManager::GetTouchObject(const std::string& tag) {
  platform::Vec2 p = Host().GetInput().PointerPosition();
  return GetTouchObject(p.x, p.y, tag);
}

ui::Node* UtilManager::GetTouchObject(float x, float y, const std::string& tag) {
  ui::Collider* hit = Scene().HitTest(InputPosToUIPos({x, y}));
  if (!hit) return nullptr;
  ui::Node* node = hit->GetNode();
  // Only the topmost hit is tested: if its tag differs the answer is null, even when a node
  // beneath it carries the tag.
  if (!tag.empty() && node->Tag() != tag) return nullptr;
  return node;
}

// Goes through all hits, so obj also counts when something else covers it; a null obj is never
// contained.
bool UtilManager::ContainsObject(ui::Node* obj) {
  if (!obj) return false;
  for (ui::Collider* c : Scene().HitTestAll(InputPosToUIPos(Host().GetInput().PointerPosition())))
    if (c->GetNode() == obj) return true;
  return false;
}

ui::Node* UtilManager::FindObject(const std::string& tag) {
  return Scene().FindWithTag(tag);
}

}  // namespace Tirvex
