/*
 * Showing, placing and tagging act on the behaviour's node and do nothing without one. A failed
 * lookup sets a flag that nothing here clears, and template events are routed by name to the bound
 * handlers.
 */
#include "frame/TxObject.h"

#include "frame/Engine.h"
#include "frame/GameManager.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"

namespace Tirvex {

// GameManager is a TxObject too. When this destructor runs for it, its own members are already
// gone, so it must not be asked to forget itself.
TxObject::~TxObject() {
  // A screen whose node went away with its parent must not stay registered.
  if (GameManager::Exists() && static_cast<TxObject*>(&GameManager::Instance()) != this)
    GameManager::Instance().ForgetObject(this);
}

void TxObject::Show() {
  if (GetNode()) GetNode()->SetActive(true);
}

void TxObject::Hide() {
  if (GetNode()) GetNode()->SetActive(false);
}

bool TxObject::IsActive() const {
  return GetNode() && GetNode()->ActiveInHierarchy();
}

void TxObject::SetParent(ui::Node* parent, bool init) {
  ui::Node* node = GetNode();
  if (!node || !parent) return;
  node->SetParent(parent);
  if (init) {
    node->position = {};
    node->rotation = 0;
    node->scale = {1, 1};
  }
}

void TxObject::SetParent(const std::string& tag, bool init) {
  if (tag.empty() || !HasHost()) return;
  if (ui::Node* parent = Scene().FindWithTag(tag)) SetParent(parent, init);
}

void TxObject::SetTag(const std::string& tagName) {
  if (GetNode()) GetNode()->SetTag(tagName);
}

void TxObject::SetLayer(int layerIndex, bool includeChild) {
  if (m_Layer == layerIndex) return;
  m_Layer = layerIndex;
  if (!includeChild || !GetNode()) return;
  std::vector<TxObject*> below;
  GetNode()->GetComponentsInChildren(below, true);
  for (auto* o : below)
    if (o != this) o->m_Layer = layerIndex;
}

void TxObject::ReportBindFailure(const std::string& what) {
  m_bBindFailed = true;
  platform::LogError((GetNode() ? GetNode()->Path() : std::string("?")) + ": " + what);
}

ui::Node* TxObject::FindPart(const char* path) {
  ui::Node* found = GetNode() ? GetNode()->Find(path) : nullptr;
  // The path serves as the failure text. Null still goes back to the caller, who has to test for
  // it.
  if (!found) ReportBindFailure(path);
  return found;
}

void TxObject::BindHandler(const std::string& name, std::function<void()> handler) {
  // Binding a name a second time replaces its earlier handler.
  m_Handlers[name] = std::move(handler);
}

bool TxObject::OnEvent(const char* name) {
  // The map's std::less<> lets a string_view be looked up without building a std::string.
  auto it = m_Handlers.find(std::string_view(name));
  if (it == m_Handlers.end()) return false;
  auto handler = it->second;  // a handler may rebind or destroy this object
  handler();
  return true;
}

}  // namespace Tirvex
