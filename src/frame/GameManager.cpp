/*
 * Keeps the open screens in one insertion-ordered list, m_Dic, which pushing, popping, the back
 * key and the top-screen search all consult afresh. Update runs a requested clear before it
 * handles touches and the back key, so that input goes to the screens left after the clear. The
 * list holds plain pointers to components owned by their scene nodes, so code here that destroys a
 * registered screen's node also drops its entry. Focus listeners are kept apart, behind a mutex,
 * and are called from a copy.
 */
#include "frame/GameManager.h"

#include <algorithm>

#include "frame/SelfVoicing.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

// Only the name is needed, to form the registry key in DispatchBackKey; the namespace is part of
// that key.
class UINetworkProgress;

namespace Tirvex {

void GameManager::Initialization() {
  Host().SetTargetFrameRate(60);
  Host().SetKeepAwake(true);
}

void GameManager::DisposeObject() {
  {
    std::lock_guard lock(m_FocusMutex);
    m_EventOfApplicationFocus.clear();
  }
  // The scope function captures this object, so it has to be withdrawn before the object goes.
  if (m_bFocusScoped && HasHost()) Host().Scene().Focus().SetScope({});
  m_bFocusScoped = false;
  SingletonSceneObject<GameManager>::DisposeObject();
}

// The device size is stored, not followed: ScreenToUi keeps using the size read at the latest
// call.
void GameManager::SetDefaultScreenSize(float width, float height) {
  DeviceScreenSize = Host().ScreenSize();
  GameScreenSize = {width, height};
  Ratio = platform::UiSpaceRatio(DeviceScreenSize, GameScreenSize);
  Scene().SetUiSize(GameScreenSize * Ratio);
}

void GameManager::SetUIRootTag(const std::string& tag) {
  if (ui::Node* node = Scene().FindWithTag(tag)) m_TransUIRoot = node;
}

GameManager::ListenerId GameManager::AddApplicationFocusEvent(FocusListener listener) {
  std::lock_guard lock(m_FocusMutex);
  ListenerId id = m_NextListener++;
  m_EventOfApplicationFocus.emplace_back(id, std::move(listener));
  return id;
}

void GameManager::RemoveApplicationFocusEvent(ListenerId id) {
  std::lock_guard lock(m_FocusMutex);
  std::erase_if(m_EventOfApplicationFocus, [&](auto& e) { return e.first == id; });
}

// Copying under the lock and calling outside it lets a listener add or remove listeners without
// locking the mutex twice. Such changes take effect from the next focus event.
std::vector<GameManager::FocusListener> GameManager::FocusListenersSnapshot() {
  std::lock_guard lock(m_FocusMutex);
  std::vector<FocusListener> out;
  for (auto& [id, fn] : m_EventOfApplicationFocus) out.push_back(fn);
  return out;
}

void GameManager::OnApplicationFocus(bool focused) {
  float now = static_cast<float>(Host().RealtimeSinceStartup());
  if (!focused) {
    // Focus lost at 10 s and regained at 25 s adds 15 to the tick.
    m_fPauseTime = now;
    m_bFocusLost = true;
  } else if (m_bFocusLost) {
    // Only a recorded loss counts: a gain without one would add the whole run time.
    m_fTick += now - m_fPauseTime;
    m_bFocusLost = false;
  }
  for (auto& listener : FocusListenersSnapshot()) listener(focused);
}

void GameManager::Update(const platform::FrameTime& time) {
  m_fTick += time.deltaTime;
  if (m_ClearPending) {
    // Lowered before RunClear, so a Clear requested by the finishing callback stays pending for
    // the next frame.
    m_ClearPending = false;
    RunClear();
  }
  ShowTouchEffects();
  DispatchBackKey();
  if (!m_bFocusScoped) {
    // The focus ring keeps to the screen on top while it has buttons.
    m_bFocusScoped = true;
    Host().Scene().Focus().SetScope([this]() -> const ui::Node* {
      TxLayer* top = GetTopLayer();
      return top ? top->GetNode() : nullptr;
    });
  }
  SelfVoicing::Update();
}

// The origin moves from the lower left corner to the centre. With both sizes 720x1280 and Ratio 1,
// (180, 1280) gives fractions 0.25 and 1, hence (-180, 640). An axis of size zero yields its lower
// edge instead of a division by zero.
platform::Vec2 GameManager::ScreenToUi(platform::Vec2 pos) const {
  platform::Vec2 half = GameScreenSize * Ratio * 0.5f;
  float nx = DeviceScreenSize.x > 0 ? std::clamp(pos.x / DeviceScreenSize.x, 0.f, 1.f) : 0.f;
  float ny = DeviceScreenSize.y > 0 ? std::clamp(pos.y / DeviceScreenSize.y, 0.f, 1.f) : 0.f;
  return {2 * half.x * nx - half.x, 2 * half.y * ny - half.y};
}

void GameManager::ShowTouchEffects() {
  if (!m_TouchParticleType) return;
  for (auto& e : Host().GetInput().PointerEvents())
    if (e.phase == platform::PointerPhase::Ended) m_TouchParticleType(ScreenToUi(e.position));
}

void GameManager::DispatchBackKey() {
  if (!Host().GetInput().GetKeyDown(platform::Key::Back)) return;
  TxLayer* best = nullptr;
  for (auto& [key, o] : m_Dic) {
    auto* layer = dynamic_cast<TxLayer*>(o);
    if (!layer || !layer->IsActive() || !layer->EscapeEvent) continue;
    // Strictly greater, so of two layers at equal depth the one opened first gets the key.
    if (!best || layer->Depth > best->Depth) best = layer;
  }
  if (!best) return;
  TxObject* busy = Find(TypeName<UINetworkProgress>());
  // While the progress screen is active the key press is dropped, not passed to another layer.
  if (busy && busy->IsActive()) return;
  best->OnEscapeEvent();
}

void GameManager::Clear(std::function<void()> callback) {
  m_ClearCallback = std::move(callback);
  m_ClearPending = true;
}

void GameManager::RunClear() {
  m_bCleaning = true;
  // Disposing a screen may remove entries from m_Dic, so the loop walks a copy and checks each
  // pointer against the live list before using it.
  auto entries = m_Dic;
  for (auto& [key, o] : entries) {
    if (Find(key) != o) continue;  // already gone while another screen was disposed
    o->DisposeObject();
    if (o->GetNode()) Scene().Destroy(o->GetNode());
  }
  m_Dic.clear();
  m_bCleaning = false;
  {
    std::lock_guard lock(m_FocusMutex);
    m_EventOfApplicationFocus.clear();
  }
  // Runs last, with m_bCleaning already false, so the callback can push new screens. The member is
  // emptied first because the callback may store a new one through Clear.
  if (auto then = std::move(m_ClearCallback)) {
    m_ClearCallback = nullptr;
    then();
  }
}

TxObject* GameManager::Find(const std::string& key) const {
  for (auto& [k, o] : m_Dic)
    if (k == key) return o;
  return nullptr;
}

void GameManager::ForgetObject(TxObject* object) {
  std::erase_if(m_Dic, [&](auto& e) { return e.second == object; });
}

void GameManager::PushObject(const std::string& key, const std::string& prefabPath,
                             std::function<void()> disposeCallback, ui::Node* parent,
                             bool (*isType)(TxObject*), std::function<void(TxObject*)> callback) {
  // A second push of an open type does nothing: neither of its callbacks is kept or called.
  if (m_bCleaning || Find(key)) return;
  ui::Node* under = parent ? parent : m_TransUIRoot ? m_TransUIRoot : &Scene().Root();
  ui::Node* node = ui::Template::Instantiate(Scene(), prefabPath, under);
  if (!node) return;
  TemplateBuilt(node);
  TxObject* object = nullptr;
  for (auto& c : node->Components())
    if (auto* o = dynamic_cast<TxObject*>(c.get()); o && isType(o)) {
      object = o;
      break;
    }
  if (!object) {
    platform::LogError(prefabPath + ": the template carries no " + key);
    Scene().Destroy(node);
    return;
  }
  // Registered before Initialization, so the screen can already be found by type while it sets
  // itself up; a bind failure takes the entry out again. Both callbacks are handled only after
  // that check, so a rejected screen triggers neither.
  m_Dic.emplace_back(key, object);
  object->Initialization();
  if (object->BindFailed()) {
    platform::LogError(prefabPath + ": the screen does not match its template; not opened");
    ForgetObject(object);
    Scene().Destroy(node);
    return;
  }
  if (auto* layer = dynamic_cast<TxLayer*>(object))
    layer->SetDisposeCallback(std::move(disposeCallback));
  if (callback) callback(object);
}

void GameManager::PopObject(const std::string& key) {
  if (m_bCleaning) return;
  TxObject* object = Find(key);
  if (!object) return;
  object->DisposeObject();
  ForgetObject(object);
  // The node owns the component, so it goes last, after the object has been disposed and
  // forgotten.
  if (object->GetNode()) Scene().Destroy(object->GetNode());
}

TxLayer* GameManager::GetTopLayer() const {
  TxLayer* best = nullptr;
  for (auto& [key, o] : m_Dic) {
    auto* layer = dynamic_cast<TxLayer*>(o);
    if (!layer || !layer->IsActive() || !layer->TopCheckable) continue;
    if (!best || layer->Depth > best->Depth) best = layer;
  }
  return best;
}

}  // namespace Tirvex
