#pragma once
// Scene-object singletons: a manager that lives as a component on its own node at the top of
// the scene, created on first access (a node named after the manager's full type name) and
// destroyed by DisposeObject, after which the next access creates a fresh one. Creation never
// calls Initialization(); whoever starts the manager does.
//
// Two separate families exist (SingletonSceneObject and NewSingletonSceneObject) so that the
// managers of each keep their own instance slot, as the game expects.
#include "frame/Engine.h"
#include "frame/TxObject.h"
#include "frame/TypeName.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"

namespace Tirvex {

template <typename T, int Family>
class SceneSingletonBase : public TxObject {
 public:
  static T& Instance() {
    if (!s_Instance) {
      ui::Node* node = Scene().Root().AddChild(TypeName<T>());
      s_Instance = node->AddComponent<T>();
    }
    return *s_Instance;
  }
  static bool Exists() { return s_Instance != nullptr; }

  // Forgets the instance and destroys its node; the next access makes a new one.
  void DisposeObject() override {
    if (s_Instance != this) return;
    s_Instance = nullptr;
    if (GetNode() && HasHost()) Scene().Destroy(GetNode());
  }

  ~SceneSingletonBase() override {
    if (s_Instance == this) s_Instance = nullptr;
  }

 private:
  static inline T* s_Instance = nullptr;
};

template <typename T>
using SingletonSceneObject = SceneSingletonBase<T, 0>;
template <typename T>
using NewSingletonSceneObject = SceneSingletonBase<T, 1>;

}  // namespace Tirvex
