/*
 * Keeps idle template instances for reuse, one pool per key. Each pool has a cache node under this
 * manager's node, where its idle objects are parked inactive. PopObject moves an object out to a
 * live parent, building one if none is idle, and PushObject brings it back.
 */
#include "frame/PoolManager.h"

#include "platform/Log.h"
#include "platform/ui/Template.h"

namespace Tirvex {

void PoolManager::Initialization(const std::string& defaultRootTag) {
  // An unknown tag keeps the earlier default parent.
  if (ui::Node* node = Scene().FindWithTag(defaultRootTag)) m_TransDefault = node;
}

TxObject* PoolManager::Build(PoolData& pool, bool (*isType)(TxObject*)) {
  ui::Node* node = ui::Template::Instantiate(Scene(), pool.m_sPrefabPath, pool.m_CacheTransform);
  if (!node) return nullptr;
  // Deactivated before TemplateBuilt, so a new instance starts out hidden like one that was
  // returned.
  node->SetActive(false);
  TemplateBuilt(node);
  for (auto& c : node->Components())
    if (auto* o = dynamic_cast<TxObject*>(c.get()); o && isType(o)) return o;
  platform::LogError(pool.m_sPrefabPath + ": the template carries no pooled object of its type");
  Scene().Destroy(node);
  return nullptr;
}

void PoolManager::CreatePool(const std::string& key, const std::string& path, int count,
                             bool (*isType)(TxObject*)) {
  // An existing pool keeps its path and objects, so repeated creation is harmless and the new
  // count is ignored.
  if (m_DicObject.count(key)) return;
  PoolData& pool = m_DicObject[key];
  pool.m_sPrefabPath = path;
  pool.m_CacheTransform = GetNode()->AddChild(key);
  for (int i = 0; i < count; ++i)
    if (TxObject* o = Build(pool, isType)) pool.m_ListObject.push_back(o);
}

TxObject* PoolManager::PopObject(const std::string& key, ui::Node* parent,
                                 bool (*isType)(TxObject*)) {
  auto it = m_DicObject.find(key);
  if (it == m_DicObject.end()) return nullptr;
  PoolData& pool = it->second;
  if (pool.m_ListObject.empty()) {
    TxObject* fresh = Build(pool, isType);
    if (!fresh) return nullptr;
    pool.m_ListObject.push_back(fresh);
  }
  TxObject* object = pool.m_ListObject.front();
  // Taken from the front and returned to the back: with [A, B], popping and returning A leaves [B,
  // A], so B is next.
  pool.m_ListObject.erase(pool.m_ListObject.begin());
  ui::Node* under = parent ? parent : m_TransDefault ? m_TransDefault : &Scene().Root();
  object->SetParent(under, true);
  return object;
}

void PoolManager::PushObject(const std::string& key, TxObject* object) {
  auto it = m_DicObject.find(key);
  // An object whose pool has been cleared is left untouched, under its current parent and in its
  // current state.
  if (it == m_DicObject.end() || !object || !object->GetNode()) return;
  object->GetNode()->SetActive(false);
  object->SetParent(it->second.m_CacheTransform, false);
  it->second.m_ListObject.push_back(object);
}

void PoolManager::ClearPool(const std::string& key) {
  auto it = m_DicObject.find(key);
  if (it == m_DicObject.end()) return;
  // Destroying the cache node takes the idle objects with it; objects in use hang under another
  // parent and stay.
  if (it->second.m_CacheTransform) Scene().Destroy(it->second.m_CacheTransform);
  m_DicObject.erase(it);
}

void PoolManager::Clear() {
  // Nodes are destroyed before the map is emptied, since the map holds the pointers to them.
  for (auto& [key, pool] : m_DicObject)
    if (pool.m_CacheTransform) Scene().Destroy(pool.m_CacheTransform);
  m_DicObject.clear();
}

}  // namespace Tirvex
