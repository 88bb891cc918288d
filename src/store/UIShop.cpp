/*
 * Lists the products on sale by tab, starts their purchase and pays the advertisement and social
 * rewards. Open makes sure the layer exists and then sends it a notification, which chooses the
 * tab; UpdateSlot rebuilds the slots from m_ListShopData, filtered by IsListed. A touched slot
 * calls back into OnTouchPurcase, which branches on the way of payment. Replies and popups may
 * arrive after the shop has closed, so the callbacks that need it hold a weak reference to m_Self,
 * which DisposeObject sets to null.
 */
#include "store/UIShop.h"

#include <cstdio>

#include "content/TableManager.h"
#include "frame/FrameSounds.h"
#include "frame/GameManager.h"
#include "frame/PoolManager.h"
#include "frame/UIAssetNotify.h"
#include "frame/UILobbyNotify.h"
#include "frame/UINetworkProgress.h"
#include "frame/UIPopup.h"
#include "frame/UIToast.h"
#include "frame/UIWardrobeNotify.h"
#include "localization/TextManager.h"
#include "platform/Device.h"
#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "server/DataManager.h"
#include "server/MAIL_DATA.h"
#include "server/NetworkManager.h"
#include "server/RubyShortagePrompt.h"
#include "services/AppLovinManager.h"
#include "services/TxFacebook.h"
#include "services/TxTwitter.h"
#include "store/IAPManager.h"
#include "store/StorePurchases.h"
#include "store/UIEventPopup.h"
#include "store/UIFreeChargingPopup.h"
#include "store/UIShopSlot.h"
#include "store/UIViewChance.h"
#include "story/StoryManager.h"

using Tirvex::GameManager;

namespace {
constexpr int kSLOT_POOL = 3;
constexpr int32_t kRUBY = 5001;

std::string BundleText(int32_t code) {
  return TextManager::Instance().GetBundleText(code);
}

// Replaces {0}, {1} and so on with the arguments: "{0} / {1}" with 3 and 10 becomes "3 / 10". The
// search resumes behind the inserted text, so an argument that contains its own placeholder cannot
// loop for ever.
std::string Format(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string key = "{" + std::to_string(i) + "}";
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + args[i].size()))
      text.replace(at, key.size(), args[i]);
  }
  return text;
}

// Blank text works too: the first erase gets npos and empties the string, then npos + 1 wraps to 0
// and the second erase removes nothing.
std::string Trim(std::string s) {
  const char* ws = " \t\r\n";
  s.erase(0, s.find_first_not_of(ws));
  s.erase(s.find_last_not_of(ws) + 1);
  return s;
}

// Server time in milliseconds; RecomputeAdDelay divides differences by 1000 to get seconds.
int64_t Now() {
  return NetworkManager::Instance().GetCurrentUTCTime();
}
}  // namespace

void UIShop::Open(kNOTIFY tab) {
  auto& gm = GameManager::Instance();
  gm.Notify<Tirvex::UIAsset>(Tirvex::UIAssetNotify::ApplyDepthForShop);
  if (gm.HasKey<UIShop>()) {
    gm.Show<UIShop>();
  } else {
    gm.Push<UIShop>(kPREFAB);
  }
  // Sent after the layer is shown or pushed, because Initialization builds no slots; they appear
  // when Notify handles the tab.
  gm.Notify<UIShop>(tab);
}

// Minutes are not carried into hours: 125 gives "02 : 05" and 3600 gives "60 : 00".
std::string UIShop::CountdownText(int remainingSeconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", remainingSeconds / 60, remainingSeconds % 60);
  return text;
}

bool UIShop::IsListed(const SHOP_DATA& row, int64_t now) {
  // Ruby rows have no store number: their purchases count under their code.
  const std::string id = row.AOS_ID != 0 ? std::to_string(row.AOS_ID) : std::to_string(row.CODE);
  // The purchase limit is checked first and for all rows; without an IAPManager this check is
  // skipped. The tests below concern social rows alone.
  if (IAPManager::Exists() &&
      !IAPManager::Instance().IsValidProduct(id, row.MAX_PURCHASE, 0, now))
    return false;
  const auto way = static_cast<kPAY_WAY>(row.PAY_WAY);
  if (way != kPAY_WAY::Twitter && way != kPAY_WAY::Facebook) return true;
  const DataManager& data = DataManager::Instance();
  if (data.IsReviewVersion()) return false;
  if (way == kPAY_WAY::Twitter) return data.m_GameData.TWITTER_FOLLOW == 0;
  return data.m_GameData.FACEBOOK_LIKE == 0;
}

void UIShop::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  if (StoryManager::Exists() && StoryManager::Instance().IsPlay())
    StoryManager::Instance().Auto(StoryManager::kAUTO::None);
  if (ui::Node* bg = FindPart("BG")) m_SpriteOfBG = bg->GetComponent<ui::Sprite>();
  if (ui::Node* scroll = FindPart("Scroll")) m_ScrollView = scroll->GetComponent<ui::ScrollView>();
  if (ui::Node* ad = FindPart("Ads/Label")) m_LabelOfViewAd = ad->GetComponent<ui::Label>();
  m_RootOfAds = FindPart("Ads");
  if (ui::Node* offerwall = FindPart("Offerwall/Label"))
    if (auto* l = offerwall->GetComponent<ui::Label>()) m_LabelOfOfferwall.push_back(l);
  // Stops before any handler or focus listener is registered, so code after this point can use
  // these nodes without a null check. The offerwall nodes are optional.
  if (!m_SpriteOfBG || !m_ScrollView || !m_ScrollView->Content() || !m_LabelOfViewAd ||
      !m_RootOfAds) {
    ReportBindFailure("the shop needs BG, Scroll, Ads and Ads/Label");
    return;
  }
  BindHandler("OnBtnItemTab", [this] { OnBtnItemTab(); });
  BindHandler("OnBtnRubyTab", [this] { OnBtnRubyTab(); });
  BindHandler("OnBtnShowAds", [this] { OnBtnShowAds(); });
  BindHandler("OnBtnTapjoy", [this] { OnBtnTapjoy(); });
  BindHandler("OnTouchViewChance", [this] { OnTouchViewChance(); });
  BindHandler("OnTouchClose", [this] { OnEscapeEvent(); });

  auto& pools = Tirvex::PoolManager::Instance();
  // The pool is created once per slot type and reused when the shop is opened again.
  if (!pools.HasType<UIShopSlot>()) pools.Create<UIShopSlot>(UIShopSlot::kPREFAB, kSLOT_POOL);
  m_RootOfAds->SetActive(true);
  if (ui::Node* offerwall = FindPart("Offerwall")) offerwall->SetActive(true);
  m_ListShopData = TableManager::Instance().GetShopSaleData();
  // The text's {0} is filled with nothing, and Trim removes the space this may leave at either
  // end.
  for (ui::Label* label : m_LabelOfOfferwall)
    label->SetText(Trim(Format(BundleText(kTEXT_OFFERWALL), {""})));
  RecomputeAdDelay();
  // The weak pointer does not keep the shop alive. The listener needs both tests: lock fails once
  // the shop is destroyed, and the inner pointer is null once it is disposed.
  std::weak_ptr<UIShop*> self = m_Self;
  m_FocusListener = GameManager::Instance().AddApplicationFocusEvent([self](bool focused) {
    if (auto alive = self.lock(); alive && *alive) (*alive)->OnFocus(focused);
  });
  // needs AppEventManager: the store-open analytics event.
}

void UIShop::DisposeObject() {
  *m_Self = nullptr;
  // An id of 0 means no listener was added, as after a failed bind, or that it has already been
  // removed.
  if (m_FocusListener) GameManager::Instance().RemoveApplicationFocusEvent(m_FocusListener);
  m_FocusListener = 0;
  ReturnSlots();
  m_ListShopData.clear();
  TxLayer::DisposeObject();
}

// Gives the slots back to their pool if the PoolManager still exists. The list is cleared in
// either case, so a second call, as when DisposeObject follows OnEscapeEvent, returns nothing
// twice.
void UIShop::ReturnSlots() {
  if (!m_ListShopSlot.empty() && Tirvex::PoolManager::Exists())
    Tirvex::PoolManager::Instance().Push(m_ListShopSlot);
  m_ListShopSlot.clear();
}

void UIShop::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  auto& gm = GameManager::Instance();
  // needs DMManager's pause release: a chat held open by the shop goes on here.
  ReturnSlots();
  m_ListShopData.clear();
  m_Tab = kSHOP_TAB::None;
  gm.Notify<Tirvex::UIAsset>(Tirvex::UIAssetNotify::RestoreDepth);
  gm.Notify<UILobby>(UILobbyNotify::UpdateMapParticle);
  // Brings back the banner that Notify hid, but just while a story is playing and the player has
  // not bought ad removal.
  if (StoryManager::Exists() && StoryManager::Instance().IsPlay() &&
      !DataManager::Instance().IsRemoveAd())
    AppLovinManager::Instance().ShowBanner();
  gm.Pop<UIShop>();
}

void UIShop::ShowInAppEvents() {
  UIEventPopup::Open(
      TableManager::Instance().GetValidEventDatas(Ombrelune::EventActionData::kTYPE::InApp),
      NetworkManager::Instance().GetCurrentUTCTime());
}

// Cases that break go on to hide the banner and update the lobby's map particles; those that
// return skip both. The tab cases force a rebuild, so a shop that is already open on the same tab
// is refreshed too.
void UIShop::Notify(int value) {
  auto& gm = GameManager::Instance();
  switch (static_cast<kNOTIFY>(value)) {
    case kNOTIFY::ShowItemTab:
      ShowInAppEvents();
      UpdateSlot(kSHOP_TAB::Packacge, true);
      break;
    case kNOTIFY::ShowRubyTab:
      ShowInAppEvents();
      UpdateSlot(kSHOP_TAB::Cash, true);
      break;
    case kNOTIFY::ShowOfferwall:
      UpdateSlot(kSHOP_TAB::Cash, true);
      UIFreeChargingPopup::Open();
      return;
    case kNOTIFY::ShowTapjoy:
      UpdateSlot(kSHOP_TAB::Cash, true);
      NetworkManager::Instance().ShowTapjoy();
      return;
    case kNOTIFY::RefreshProduct:
      m_ListShopData = TableManager::Instance().GetShopSaleData();
      // With no tab chosen there are no slots to rebuild; the new rows wait for the next tab
      // notification.
      if (m_Tab != kSHOP_TAB::None) UpdateSlot(m_Tab, true);
      break;
    case kNOTIFY::FacebookLike:
      WaitForSocialReturn(kPAY_WAY::Facebook);
      return;
    case kNOTIFY::TwitterFollow:
      WaitForSocialReturn(kPAY_WAY::Twitter);
      return;
  }
  AppLovinManager::Instance().HideBanner();
  gm.Notify<UILobby>(UILobbyNotify::UpdateMapParticle);
}

void UIShop::OnBtnItemTab() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  UpdateSlot(kSHOP_TAB::Packacge, false);
}

void UIShop::OnBtnRubyTab() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  UpdateSlot(kSHOP_TAB::Cash, false);
}

void UIShop::OnBtnTapjoy() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  UIFreeChargingPopup::Open();
}

void UIShop::OnTouchViewChance() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  UIViewChance::Open();
}

// Rebuilds the list for a tab. Without force, touching the current tab changes nothing; force is
// for changed data, such as a new product list or a reward just taken.
void UIShop::UpdateSlot(kSHOP_TAB tab, bool force) {
  if (!force && tab == m_Tab) return;
  m_Tab = tab;
  ReturnSlots();
  // The ruby tab uses the same background, mirrored by a negative x scale.
  m_SpriteOfBG->GetNode()->scale.x = tab == kSHOP_TAB::Cash ? -1.f : 1.f;
  // The selected tab stands out.
  for (auto [path, of] :
       {std::pair{"Tabs/Package", kSHOP_TAB::Packacge}, std::pair{"Tabs/Ruby", kSHOP_TAB::Cash}})
    if (ui::Node* node = FindPart(path)) {
      if (auto* sprite = node->GetComponent<ui::Sprite>())
        sprite->SetSpriteName(of == tab ? "tab_on" : "tab_off");
      if (ui::Node* caption = node->Find("Label"))
        if (auto* label = caption->GetComponent<ui::Label>())
          label->color = platform::Color::FromRgb(of == tab ? 0x4A2B5E : 0xFFF8EC);
    }
  const int64_t now = Now();
  auto& pools = Tirvex::PoolManager::Instance();
  ui::Node* content = m_ScrollView->Content();
  for (const SHOP_DATA& row : m_ListShopData) {
    if (row.TAB != tab || !IsListed(row, now)) continue;
    UIShopSlot* slot = pools.Pop<UIShopSlot>(content);
    // If the pool yields no slot, the list ends here and the slots already filled are still laid
    // out.
    if (!slot) break;
    slot->GetNode()->SetActive(true);
    slot->UpdateUI(row);
    std::weak_ptr<UIShop*> self = m_Self;
    // The callback goes through m_Self because the slot belongs to the pool and can outlive this
    // shop.
    slot->m_TouchCallback = [self](const SHOP_DATA& touched) {
      if (auto alive = self.lock(); alive && *alive) (*alive)->OnTouchPurcase(touched);
    };
    m_ListShopSlot.push_back(slot);
  }
  m_ScrollView->StopMotion();
  Show();
  float y = 0;
  // Stacks the slots downwards, each placed by its centre: heights 200 and 100 give y = -100 and
  // -250. This must follow UpdateUI, which sets the node size that GetHeight reads.
  for (UIShopSlot* slot : m_ListShopSlot) {
    const float h = slot->GetHeight();
    slot->GetNode()->position = {0, y - h / 2};
    y -= h;
  }
  m_ScrollView->ResetPosition();
}

// Social rows open a web page and finish in OnFocus; the others ask for confirmation first, then
// go to the store or spend rubies.
void UIShop::OnTouchPurcase(const SHOP_DATA& row) {
  const auto way = static_cast<kPAY_WAY>(row.PAY_WAY);
  auto& device = platform::Device::Instance();
  if (way == kPAY_WAY::Facebook) {
    // The wait is recorded before the page opens, since opening it can take the focus away and
    // OnFocus acts on the return.
    Notify(kNOTIFY::FacebookLike);
    device.OpenAddress(Tirvex::TxFacebook::Instance().Url());
    return;
  }
  if (way == kPAY_WAY::Twitter) {
    Notify(kNOTIFY::TwitterFollow);
    device.OpenAddress(Tirvex::TxTwitter::Instance().Url());
    return;
  }
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  popup->UpdateUI(Format(BundleText(kTEXT_CONFIRM_PURCHASE), {BundleText(row.CODE)}));
  std::weak_ptr<UIShop*> self = m_Self;
  // The row is captured by value, so the purchase does not depend on the slot or the shop list,
  // which may be rebuilt while the popup is open.
  popup->UpdateConfirmBtn(true, [row] {
    if (static_cast<kPAY_WAY>(row.PAY_WAY) == kPAY_WAY::Cash) {
      IAPManager::Instance().ReqPurchase(row.AOS_ID);
      return;
    }
    if (!RubyShortagePrompt::HasRuby(row.PRICE, true)) return;
    NetworkManager::Instance().ReqPurchase(
        [row](const MAIL_DATA& mail) {
          auto& gm = GameManager::Instance();
          gm.Hide<UINetworkProgress>();
          gm.Notify<UIWardrobe>(UIWardrobeNotify::UpdateSlot);
          const std::string code = std::to_string(row.CODE);
          // A MAX_PURCHASE of 0 means no limit. With a limit of 1, the first purchase reaches it
          // and the product list is refreshed.
          if (row.MAX_PURCHASE != 0 && IAPManager::Exists() &&
              IAPManager::Instance().GetPurchasedCount(code) >= row.MAX_PURCHASE) {
            TableManager& tables = TableManager::Instance();
            // The table must be refreshed before the notification, as RefreshProduct reads the
            // sale rows from it again.
            if (tables.IsSaleShopData(row)) tables.RefreshShopData();
            gm.Notify<UIShop>(kNOTIFY::RefreshProduct);
          }
          store::ShowPurchaseMail(mail);
        },
        std::to_string(row.CODE), row, "", nullptr);
  });
  popup->UpdateCancelBtn(true, nullptr);
  popup->Show();
}

// --- social rewards

void UIShop::WaitForSocialReturn(kPAY_WAY way) {
  const GAME_DATA& record = DataManager::Instance().m_GameData;
  // A reward that is already recorded starts no wait, so coming back to the app then requests
  // nothing.
  if ((way == kPAY_WAY::Facebook ? record.FACEBOOK_LIKE : record.TWITTER_FOLLOW) != 0) return;
  m_WaitingSocial = way;
}

void UIShop::OnFocus(bool focused) {
  if (!focused || !m_WaitingSocial) return;
  const kPAY_WAY way = *m_WaitingSocial;
  // Cleared before the request, so another change of focus cannot send the same claim again.
  m_WaitingSocial.reset();
  for (const SHOP_DATA& row : m_ListShopData) {
    if (static_cast<kPAY_WAY>(row.PAY_WAY) != way) continue;
    std::weak_ptr<UIShop*> self = m_Self;
    NetworkManager::Instance().ReqSNSReward(row, static_cast<int32_t>(way), [self] {
      if (auto alive = self.lock(); alive && *alive) (*alive)->UpdateSlot((*alive)->m_Tab, true);
    });
    // Just the first row with this way of payment is claimed. The reply redraws the current tab by
    // force, as the tab itself has not changed.
    return;
  }
}

// --- the advertisement

void UIShop::ShowAdCount() {
  const int32_t seen = DataManager::Instance().m_GameData.LIMITED_AD_VIEW;
  const int32_t daily = TableManager::Instance().GetValue(Constants::kIVALUE_DAILY_ADS_COUNT);
  m_LabelOfViewAd->SetText(
      Format(BundleText(kTEXT_AD_COUNT), {std::to_string(seen), std::to_string(daily)}));
}

// Chooses between countdown and daily count. With a delay of 300 and 125.7 seconds elapsed, 300 -
// 125 = 175 remain and the label shows "02 : 55". No earlier advertisement (0), a time not in the
// past or a delay already over shows the count.
void UIShop::RecomputeAdDelay() {
  const int64_t last = DataManager::Instance().m_GameData.SHOP_AD_DT;
  const int32_t delay = TableManager::Instance().GetValue(Constants::kIVALUE_AD_DELAY);
  const double elapsed = last != 0 ? double(Now() - last) / 1000.0 : 0;
  if (last != 0 && elapsed > 0 && elapsed < delay) {
    m_RemainAdDelay = float(delay - int(elapsed));
    m_Tick = 0;
    m_LabelOfViewAd->SetText(CountdownText(int(m_RemainAdDelay)));
  } else {
    m_RemainAdDelay = 0;
    ShowAdCount();
  }
}

// Takes one second off per full second of frame time. The remainder stays in m_Tick: three frames
// of 0.4 make 1.2, which counts one second and keeps 0.2. After a long frame the following frames
// catch up, one second each.
void UIShop::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  if (m_RemainAdDelay <= 0 || !m_LabelOfViewAd) return;
  m_Tick += time.deltaTime;
  if (m_Tick < 1) return;
  m_RemainAdDelay -= 1;
  m_Tick -= 1;
  if (m_RemainAdDelay <= 0) {
    ShowAdCount();
  } else {
    m_LabelOfViewAd->SetText(CountdownText(int(m_RemainAdDelay)));
  }
}

void UIShop::OnBtnShowAds() {
  if (m_RemainAdDelay > 1) return;
  DataManager& data = DataManager::Instance();
  // The daily limit comes before the ad-removal branch, so it also holds for players who get the
  // reward without a video.
  if (data.m_GameData.LIMITED_AD_VIEW >=
      TableManager::Instance().GetValue(Constants::kIVALUE_DAILY_ADS_COUNT)) {
    Tirvex::UIToast::Toast(BundleText(kTEXT_AD_LIMIT));
    return;
  }
  // needs AppEventManager: the button event ShopAd.
  if (data.IsRemoveAd()) {
    GrantAdReward();
    return;
  }
  auto* popup = GameManager::Instance().GetObject<UIPopup>();
  if (!popup) return;
  popup->UpdateUI(kTEXT_AD_QUESTION);
  std::weak_ptr<UIShop*> self = m_Self;
  popup->UpdateConfirmBtn(true, [self] {
    AppLovinManager::Instance().ShowRewardedVideo(
        [self](AppLovinManager::kSTATE state) {
          if (state == AppLovinManager::kSTATE::NotLoaded)
            Tirvex::UIToast::Toast(BundleText(kTEXT_AD_NOT_LOADED));
          // Other states end here; the reward is requested for Rewarded alone, and then just if
          // the shop is still open.
          if (state != AppLovinManager::kSTATE::Rewarded) return;
          if (auto alive = self.lock(); alive && *alive) (*alive)->GrantAdReward();
        },
        [] { NetworkManager::Instance().ReqAdViewRvCount(); });
  });
  popup->UpdateCancelBtn(true, nullptr);
  popup->Show();
}

void UIShop::GrantAdReward() {
  const int32_t qty = TableManager::Instance().GetValue(Constants::kIVALUE_ADS_REWARD_RUBY);
  std::weak_ptr<UIShop*> self = m_Self;
  NetworkManager::Instance().ReqAdReward(
      kAD_GET_RUBY, kRUBY, qty,
      [self, qty] {
        // The local count goes up and the toast appears even if the shop has closed meanwhile; the
        // label is updated only for a live shop.
        DataManager::Instance().m_GameData.LIMITED_AD_VIEW += 1;
        Tirvex::UIToast::Toast(Format(BundleText(kTEXT_AD_REWARD), {std::to_string(qty)}));
        if (auto alive = self.lock(); alive && *alive) (*alive)->RecomputeAdDelay();
      },
      true);
}
