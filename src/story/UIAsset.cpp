/*
 * Keeps the currency bar's three counts in step with the player's data and turns its buttons into
 * shop, settings and exit actions. Show and Notify both go through UpdateCount, which compares the
 * number a label already displays with the stored one, so the label's text is the only memory of
 * the last count. Show sets m_IsInit after its own refreshes, so the first fill spawns no
 * indicator, and DisposeObject clears it again. The shop opener, the hook before it and the exit
 * handler are static, so they are shared by all bars and can be set before one exists.
 */
#include "story/UIAsset.h"

#include <charconv>
#include <string>

#include "content/Constants.h"
#include "content/Enums.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Panel.h"
#include "server/DataManager.h"
#include "services/AppEventManager.h"
#include "story/StoryManager.h"
#include "story/UIAssetDirection.h"
#include "story/UIConfig.h"

namespace Tirvex {

namespace {
// The count a label shows; false when it shows none yet.
bool ShownCount(const ui::Label& label, int64_t& out) {
  // The number must use up the whole text: "120" gives 120, while an empty label or "1,200" is
  // refused and no difference is worked out from it.
  const std::string& text = label.Text();
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

void UIAsset::Bind() {
  // Initialization, Show and Notify all call this, so whichever comes first does the binding. The
  // flag is set before the lookups, so a missing node is reported once and not searched for again;
  // without a node nothing is marked and a later call tries again.
  if (m_bBound || !GetNode()) return;
  m_bBound = true;
  auto label = [this](const char* path) -> ui::Label* {
    ui::Node* n = GetNode()->Find(path);
    ui::Label* l = n ? n->GetComponent<ui::Label>() : nullptr;
    if (!l) ReportBindFailure(path);
    return l;
  };
  m_LabelRuby = label("Bar/Ruby/Count");
  m_LabelTicket = label("Bar/Ticket/Count");
  m_LabelHint = label("Bar/Hint/Count");
  m_ObjExit = GetNode()->Find("Bar/Exit");
  if (!m_ObjExit) ReportBindFailure("Bar/Exit");
  BindHandler("OnTouchRuby", [this] { OnTouchRuby(); });
  BindHandler("OnTouchHint", [this] { OnTouchHint(); });
  BindHandler("OnTouchTicket", [this] { OnTouchTicket(); });
  BindHandler("OnTouchSetting", [this] { OnTouchSetting(); });
  BindHandler("OnTouchExit", [this] { OnTouchExit(); });
}

void UIAsset::Initialization() {
  TxLayer::Initialization();
  Bind();
  TopCheckable = false;
  EscapeEvent = false;
  // A bar that has already been shown keeps its visibility when it is initialised again.
  if (!m_IsInit) GetNode()->SetActive(false);
}

void UIAsset::Show() {
  Bind();
  TxLayer::Show();
  UpdateCount(m_LabelRuby, kITEM_RUBY);
  UpdateCount(m_LabelTicket, kITEM_TICKET);
  UpdateCount(m_LabelHint, kITEM_HINT);
  m_IsInit = true;
}

int64_t UIAsset::UpdateCount(ui::Label* label, int32_t itemCode) {
  if (!label) return 0;
  const int64_t count = DataManager::Instance().GetItemCount(itemCode);
  int64_t shown = 0;
  int64_t difference = 0;
  // With "100" on the label and a stored count of 70 the difference is -30. A first fill, an
  // unreadable label or an equal count leaves it at 0 and spawns nothing.
  if (m_IsInit && ShownCount(*label, shown) && shown != count) {
    difference = count - shown;
    PoolManager& pools = PoolManager::Instance();
    // The pool is created on demand, by the first change that needs an indicator.
    if (!pools.HasType<UIAssetDirection>())
      pools.Create<UIAssetDirection>(Constants::kPREFAB_UI_ASSET_DIRECTION, 1);
    if (auto* direction = pools.Pop<UIAssetDirection>(GetNode())) {
      // The place must be set before Show, which takes the node's current height as the start of
      // the rise. Subtracting the bar's world position turns the label's into an offset from the
      // bar, the node handed to Pop.
      direction->GetNode()->position =
          label->GetNode()->WorldPosition() - GetNode()->WorldPosition();
      direction->Show(itemCode, difference);
    }
  }
  label->SetText(std::to_string(count));
  return difference;
}

void UIAsset::SetDepth(int depth) {
  if (ui::Panel* panel = GetPanel()) panel->depth = depth;
  UpdateDepth();
}

void UIAsset::Notify(int value) {
  Bind();
  switch (value) {
    case HideExit:
      if (m_ObjExit) m_ObjExit->SetActive(false);
      break;
    case ShowExit:
      if (m_ObjExit) m_ObjExit->SetActive(true);
      break;
    case UpdateRuby:
      UpdateCount(m_LabelRuby, kITEM_RUBY);
      break;
    case UpdateHint:
      UpdateCount(m_LabelHint, kITEM_HINT);
      break;
    case UpdateTicket:
      UpdateCount(m_LabelTicket, kITEM_TICKET);
      break;
    // With no top layer, here and in the next case, the depth stays as it was.
    case RestoreDepth:
      // One drawing level above the screen it serves.
      if (TxLayer* top = GameManager::Instance().GetTopLayer()) SetDepth(top->Depth + 1);
      break;
    case ApplyDepthForShop:
      // The shop opens the bar onto its own level.
      if (TxLayer* top = GameManager::Instance().GetTopLayer()) SetDepth(top->Depth);
      break;
    default:
      break;
  }
}

void UIAsset::DisposeObject() {
  // The next Show then counts as a first fill and updates the labels without indicators.
  m_IsInit = false;
  TxLayer::DisposeObject();
}

void UIAsset::OnTouchRuby() {
  FrameSounds::Play(static_cast<int>(kSOUND_EFFECT::Touch_01));
  AppEventManager::Instance().AppEventButton(AppEventManager::kBUTTON::TopBarRuby);
  if (s_BeforeShop) s_BeforeShop();
  OpenShop(true);
}
void UIAsset::OnTouchHint() {
  FrameSounds::Play(static_cast<int>(kSOUND_EFFECT::Touch_01));
  AppEventManager::Instance().AppEventButton(AppEventManager::kBUTTON::TopBarHint);
  if (s_BeforeShop) s_BeforeShop();
  OpenShop(false);
}
void UIAsset::OnTouchTicket() {
  FrameSounds::Play(static_cast<int>(kSOUND_EFFECT::Touch_01));
  AppEventManager::Instance().AppEventButton(AppEventManager::kBUTTON::TopBarTicket);
  if (s_BeforeShop) s_BeforeShop();
  OpenShop(false);
}
void UIAsset::OnTouchSetting() {
  FrameSounds::Play(static_cast<int>(kSOUND_EFFECT::Touch_01));
  AppEventManager::Instance().AppEventButton(AppEventManager::kBUTTON::Config);
  UIConfig::Open();
}
namespace {
std::function<bool()>& ExitHandler() {
  // Built on first use, so a handler can be set at any point of the program's start.
  static std::function<bool()> handler;
  return handler;
}
}  // namespace

void UIAsset::SetExitHandler(std::function<bool()> handler) { ExitHandler() = std::move(handler); }

// The exit button shows while a story plays; it asks whether to give the story up, unless the
// lobby takes it (a wardrobe visit from a critical situation).
void UIAsset::OnTouchExit() {
  FrameSounds::Play(static_cast<int>(kSOUND_EFFECT::Touch_01));
  // A handler that returns true ends the touch here. With none set, or on false, the question
  // follows, but only while a story plays.
  if (ExitHandler() && ExitHandler()()) return;
  if (StoryManager::Exists() && StoryManager::Instance().IsPlay())
    StoryManager::Instance().AskGiveUp();
}

}  // namespace Tirvex
