#pragma once
// The application frame's hub: the frame tick, touch feedback, back-key dispatch, focus
// handling, the screen geometry, the UI root, and the screen registry.
//
// The registry holds at most one screen per type, keyed by the type's full name, in insertion
// order. Screens are opened (Push) from a template path, closed (Pop), shown, hidden and
// notified by type, so managers never keep screen references. While the registry is being torn
// down (Clear), pushes and pops are ignored.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "frame/SingletonSceneObject.h"
#include "frame/TxLayer.h"
#include "frame/TypeName.h"
#include "platform/Geometry.h"

namespace Tirvex {

class GameManager : public SingletonSceneObject<GameManager> {
 public:
  using FocusListener = std::function<void(bool)>;
  using ListenerId = uint64_t;
  // Shows a pooled touch effect at a UI position; empty = no touch feedback.
  using TouchEffect = std::function<void(platform::Vec2)>;

  // --- state (read by other managers)
  bool m_bCleaning = false;
  float m_fTick = 0;
  float m_fPauseTime = 0;
  platform::Vec2 Ratio{1, 1};
  platform::Vec2 DeviceScreenSize{720, 1280};
  platform::Vec2 GameScreenSize{720, 1280};

  // --- life cycle
  void Initialization() override;
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;
  // From the host: focus gained or lost.
  void OnApplicationFocus(bool focused);

  // --- geometry and root
  void SetDefaultScreenSize(float width, float height);
  void SetUIRootTag(const std::string& tag);
  ui::Node* GetUIRoot() const { return m_TransUIRoot; }

  // --- focus listeners (safe to change while they are being called)
  ListenerId AddApplicationFocusEvent(FocusListener listener);
  void RemoveApplicationFocusEvent(ListenerId id);

  float GetTick() const { return m_fTick; }
  void ClearTick() { m_fTick = 0; }
  void SetTouchEffectType(TouchEffect effect) { m_TouchParticleType = std::move(effect); }
  bool HasTouchEffect() const { return static_cast<bool>(m_TouchParticleType); }

  // Tears the registry down on the next frame, then runs `callback`.
  void Clear(std::function<void()> callback);

  // --- registry
  template <typename T>
  void Push(const std::string& prefabPath, std::function<void()> disposeCallback = {},
            ui::Node* parent = nullptr) {
    PushObject(TypeName<T>(), prefabPath, std::move(disposeCallback), parent,
               [](TxObject* o) { return dynamic_cast<T*>(o) != nullptr; }, {});
  }
  template <typename T>
  void Push(std::function<void(T*)> callback, const std::string& prefabPath) {
    PushObject(
        TypeName<T>(), prefabPath, {}, nullptr,
        [](TxObject* o) { return dynamic_cast<T*>(o) != nullptr; },
        [cb = std::move(callback)](TxObject* o) {
          if (cb) cb(static_cast<T*>(o));
        });
  }
  template <typename T>
  void Pop() {
    PopObject(TypeName<T>());
  }
  template <typename T>
  void Show() {
    if (auto* o = Find(TypeName<T>())) o->Show();
  }
  template <typename T>
  void Hide() {
    if (auto* o = Find(TypeName<T>())) o->Hide();
  }
  template <typename T>
  void Init() {
    if (auto* o = Find(TypeName<T>())) o->Initialization();
  }
  template <typename T, typename E>
  void Notify(E notify) {
    if (auto* o = Find(TypeName<T>())) o->Notify(static_cast<int>(notify));
  }
  template <typename E>
  void NotifyAll(E notify);
  template <typename T, typename E>
  bool CheckResult(E notify) {
    auto* o = Find(TypeName<T>());
    return o && o->CheckResult(static_cast<int>(notify));
  }
  template <typename T>
  void RefreshPanel() {
    if (auto* l = dynamic_cast<TxLayer*>(Find(TypeName<T>()))) l->RefreshPanel();
  }
  template <typename T>
  bool HasKey() const {
    return Find(TypeName<T>()) != nullptr;
  }
  template <typename T>
  T* GetObject() const {
    return dynamic_cast<T*>(Find(TypeName<T>()));
  }
  template <typename T>
  bool TryGetObject(T*& out) const {
    out = GetObject<T>();
    return out != nullptr;
  }
  template <typename T>
  bool IsActive() const {
    auto* l = dynamic_cast<TxLayer*>(Find(TypeName<T>()));
    return l && typeid(*l) == typeid(T) && l->IsActive();
  }
  TxLayer* GetTopLayer() const;
  template <typename T>
  bool IsTop() const {
    TxLayer* top = GetTopLayer();
    return top && typeid(*top) == typeid(T);
  }
  template <typename List>
  void DisposeObjectList(List& list) {
    for (auto* o : list)
      if (o) o->DisposeObject();
    list.clear();
  }

  // Device pixels (origin lower left) to UI space, clamped to the screen.
  platform::Vec2 ScreenToUi(platform::Vec2 pos) const;
  // Drops a registered object whose node was destroyed without a Pop.
  void ForgetObject(TxObject* object);

  // Registered objects in registry order (for tools and tests).
  const std::vector<std::pair<std::string, TxObject*>>& Registry() const { return m_Dic; }

 private:
  TxObject* Find(const std::string& key) const;
  void PushObject(const std::string& key, const std::string& prefabPath,
                  std::function<void()> disposeCallback, ui::Node* parent,
                  bool (*isType)(TxObject*), std::function<void(TxObject*)> callback);
  void PopObject(const std::string& key);
  void DispatchBackKey();
  void ShowTouchEffects();
  void RunClear();
  std::vector<FocusListener> FocusListenersSnapshot();

  std::vector<std::pair<std::string, TxObject*>> m_Dic;
  ui::Node* m_TransUIRoot = nullptr;
  TouchEffect m_TouchParticleType;
  std::mutex m_FocusMutex;
  std::vector<std::pair<ListenerId, FocusListener>> m_EventOfApplicationFocus;
  ListenerId m_NextListener = 1;
  std::function<void()> m_ClearCallback;
  bool m_ClearPending = false;
  bool m_bFocusLost = false;
  // The keyboard focus ring has been scoped to the top screen (undone on disposal).
  bool m_bFocusScoped = false;
};

template <typename E>
void GameManager::NotifyAll(E notify) {
  auto copy = m_Dic;  // a notification may open or close screens
  for (auto& [key, o] : copy)
    if (Find(key) == o) o->Notify(static_cast<int>(notify));
}

}  // namespace Tirvex
