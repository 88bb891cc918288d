#pragma once
// Object pools by type: list slots and short-lived widgets (toasts, touch effects) are taken
// from a pool instead of being built each time. A pool is filled from a template; when it is
// empty, taking from it builds one more instance first, so it only grows when needed.
// Instances taken out and never pushed back are not tracked.
#include <map>
#include <string>
#include <vector>

#include "frame/SingletonSceneObject.h"
#include "frame/TypeName.h"

namespace Tirvex {

struct PoolData {
  std::vector<TxObject*> m_ListObject;  // idle instances, in order
  std::string m_sPrefabPath;
  ui::Node* m_CacheTransform = nullptr;  // the pool's node; idle instances wait under it
};

class PoolManager : public SingletonSceneObject<PoolManager> {
 public:
  // The default parent of taken objects: the object carrying `defaultRootTag`, if found.
  void Initialization(const std::string& defaultRootTag);

  template <typename T>
  void Create(const std::string& path, int count) {
    CreatePool(TypeName<T>(), path, count, &IsType<T>);
  }
  template <typename T>
  T* Pop(ui::Node* parent = nullptr) {
    return static_cast<T*>(PopObject(TypeName<T>(), parent, &IsType<T>));
  }
  template <typename T>
  void Push(const std::vector<T*>& objects) {
    for (T* o : objects) PushObject(TypeName<T>(), o);
  }
  template <typename T>
  void Push(T* object) {
    PushObject(TypeName<T>(), object);
  }
  template <typename T>
  bool HasType() const {
    return m_DicObject.count(TypeName<T>()) > 0;
  }
  template <typename T>
  void Clear() {
    ClearPool(TypeName<T>());
  }
  void Clear();

  // Idle instances of a pool (tests).
  template <typename T>
  size_t IdleCount() const {
    auto it = m_DicObject.find(TypeName<T>());
    return it == m_DicObject.end() ? 0 : it->second.m_ListObject.size();
  }

 private:
  template <typename T>
  static bool IsType(TxObject* o) {
    return dynamic_cast<T*>(o) != nullptr;
  }
  void CreatePool(const std::string& key, const std::string& path, int count,
                  bool (*isType)(TxObject*));
  TxObject* PopObject(const std::string& key, ui::Node* parent, bool (*isType)(TxObject*));
  void PushObject(const std::string& key, TxObject* object);
  void ClearPool(const std::string& key);
  TxObject* Build(PoolData& pool, bool (*isType)(TxObject*));

  std::map<std::string, PoolData> m_DicObject;
  ui::Node* m_TransDefault = nullptr;
};

}  // namespace Tirvex
