/*
 * Serves one subscription row of the shop and lets the player take its items for the day. Open
 * pushes a new layer, whose Initialization binds the widgets, picks the row into m_Data and fills
 * the texts; after that only the button's sprite changes. OnTouchObtain tests the same conditions
 * that UpdateButton draws, sends the request, and from its callback repaints the button and
 * notifies the lobby. With no row m_Data stays empty, and a touch on the button does no more than
 * play its sound.
 */
#include "store/UIDailyRewardPopup.h"

#include "content/ResourceManager.h"
#include "content/TableManager.h"
#include "frame/FindWidget.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/UILobbyNotify.h"
#include "localization/TextManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "story/SoundManager.h"

using Tirvex::GameManager;

// The row is returned by value, so the caller's copy does not depend on the table's list.
std::optional<SHOP_DATA> UIDailyRewardPopup::SubscriptionRow() {
  const auto rows = TableManager::Instance().GetTabShopData(kSHOP_TAB::DailyReward);
  const int32_t held = DataManager::Instance().m_GameData.DAILY_REWARD.PID;
  for (const SHOP_DATA& row : rows)
    if (row.AOS_ID == held) return row;
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

// Looks at each row of the tab, not just the one SubscriptionRow would pick, and stops at the
// first that has today as a reward day. An empty tab gives false.
bool UIDailyRewardPopup::IsShown() {
  for (const SHOP_DATA& row : TableManager::Instance().GetTabShopData(kSHOP_TAB::DailyReward))
    if (DataManager::Instance().IsDailyRewardDay(row.AOS_ID)) return true;
  return false;
}

void UIDailyRewardPopup::Open() {
  auto& gm = GameManager::Instance();
  // A popup that is already open is popped and pushed anew, because the row and the texts are set
  // in Initialization and nowhere else.
  if (gm.HasKey<UIDailyRewardPopup>()) gm.Pop<UIDailyRewardPopup>();
  gm.Push<UIDailyRewardPopup>(kPREFAB);
}

void UIDailyRewardPopup::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  auto label = [this](const char* path) { return Tirvex::FindWidget<ui::Label>(*this, path); };
  m_LabelOfTitle = label("Frame/Title");
  m_LabelOfDesc = label("Frame/Desc");
  m_LabelOfExpire = label("Frame/Expire");
  if (ui::Node* n = FindPart("Frame/Picture")) m_Texture = n->GetComponent<ui::Texture>();
  if (ui::Node* n = FindPart("Frame/Button")) m_SpriteOfButton = n->GetComponent<ui::Sprite>();
  // The code below and UpdateButton use these pointers without testing them. Returning here also
  // leaves OnTouchObtain unbound, so its callback cannot reach UpdateButton with a null sprite
  // through a touch.
  if (!m_LabelOfTitle || !m_LabelOfDesc || !m_LabelOfExpire || !m_Texture || !m_SpriteOfButton) {
    ReportBindFailure("the daily-reward popup misses a node of its template");
    return;
  }
  // Bound before the row is looked up, so that the popup can still be closed by touch when there
  // is no row.
  BindHandler("OnTouchObtain", [this] { OnTouchObtain(); });
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });
  m_Data = SubscriptionRow();
  if (!m_Data) return;
  const TextManager& texts = TextManager::Instance();
  // Without an event naming the product the texts stay empty.
  if (const auto* event = TableManager::Instance().GetEventData(m_Data->AOS_ID)) {
    m_LabelOfTitle->SetText(texts.GetBundleText(event->TITLE_INDEX));
    m_LabelOfDesc->SetText(texts.GetBundleText(event->DESC_INDEX));
  }
  // If the picture cannot be loaded, the texture keeps what the template gave it.
  if (auto image =
          Tirvex::ResourceManager::Instance().LoadBundleResource<Tirvex::ResourceManager::ImagePtr>(
              kBUNDLE_NAME::Event, "Event/" + m_Data->SPRITE_NAME + ".png")) {
    m_Texture->SetImage(std::move(image));
    m_Texture->MakePixelPerfect();
  }
  std::string expire = texts.GetBundleText(kTEXT_DAYS_LEFT);
  // Replaces the first "{0}", three characters long: "{0} days" with 12 days left becomes "12
  // days". A text without the mark is shown as it is.
  if (auto at = expire.find("{0}"); at != std::string::npos)
    expire.replace(
        at, 3, std::to_string(DataManager::Instance().GetRemainDailyRewardDays(m_Data->AOS_ID)));
  m_LabelOfExpire->SetText(expire);
  UpdateButton();
}

void UIDailyRewardPopup::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  GameManager::Instance().Pop<UIDailyRewardPopup>();
}

void UIDailyRewardPopup::UpdateButton() {
  const DataManager& data = DataManager::Instance();
  const bool available =
      m_Data && data.IsDailyRewardDay(m_Data->AOS_ID) && data.IsAvailableTodayDailyReward();
  m_SpriteOfButton->SetSpriteName(available ? "BTN_1_1" : "BTN_1_2");
}

void UIDailyRewardPopup::OnTouchObtain() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  const DataManager& data = DataManager::Instance();
  // The sprite only shows the state and does not block touches, so the conditions are tested again
  // here.
  if (!m_Data || !data.IsDailyRewardDay(m_Data->AOS_ID) || !data.IsAvailableTodayDailyReward())
    return;
  // The callback captures nothing and asks GameManager for the popup, which may have been closed
  // while the request was under way. The lobby is notified in either case.
  NetworkManager::Instance().ReqObtainDailyReward(*m_Data, [] {
    Tirvex::SoundManager::Instance().PlayEffect(kSOUND_EFFECT::GetItem);
    auto& gm = GameManager::Instance();
    if (auto* popup = gm.GetObject<UIDailyRewardPopup>()) popup->UpdateButton();
    gm.Notify<UILobby>(UILobbyNotify::CheckDailyReward);
  });
}
