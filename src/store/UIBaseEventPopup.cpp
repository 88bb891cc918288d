/*
 * Filters a list of events down to those the player may see and shows them one at a time from a
 * queue. UpdateUI fills the queue and ShowNext takes the front entry, fills the widgets and starts
 * its count-down. Closing, the back key and an expired timer all go through OnEscapeEvent to the
 * next event, while OnTouch acts on the current one. Update drives the clock and carries out the
 * close that ShowNext requests when the queue is empty. The expiry text codes must be set before
 * UpdateUI, because showing the first event already reads them.
 */
#include "store/UIBaseEventPopup.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "delivery/SpriteManager.h"
#include "frame/DateTime.h"
#include "frame/FindWidget.h"
#include "frame/FrameSounds.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "frame/UIToast.h"
#include "localization/LocalizationSettings.h"
#include "localization/TextManager.h"
#include "platform/Device.h"
#include "platform/Host.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "store/IAPManager.h"

using Ombrelune::EventData;
using Tirvex::GameManager;

namespace {

// One opener shared by all event popups. Being a function-local static, it exists on first use and
// stays empty until SetActionOpener fills it.
UIBaseEventPopup::ActionOpener& Opener() {
  static UIBaseEventPopup::ActionOpener opener;
  return opener;
}

std::string BundleText(int code) {
  return TextManager::Instance().GetBundleText(code);
}

// The event's flag for the player's language ("English" reads ENGLISH).
bool SupportsCurrentLanguage(const LanguageBoolData& flags) {
  std::string name = LocalizationSettings::Instance().GetCurrentLanguageToString();
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::pair<const char*, bool> known[] = {
      {"KOREAN", flags.KOREAN},
      {"ENGLISH", flags.ENGLISH},
      {"JAPANESE", flags.JAPANESE},
      {"CHINESETRADITIONAL", flags.CHINESETRADITIONAL},
      {"CHINESESIMPLIFIED", flags.CHINESESIMPLIFIED},
      {"SPANISH", flags.SPANISH},
      {"RUSSIAN", flags.RUSSIAN},
      {"GERMAN", flags.GERMAN},
      {"FRENCH", flags.FRENCH},
  };
  for (const auto& [key, on] : known)
    if (name == key) return on;
  // A language without a flag in the table hides the event.
  return false;
}

bool IsBought(const std::string& pid) {
  return !DataManager::Instance().Receipts().PurchaseTimes(pid).empty();
}

// An in-app event names its product by its decimal code.
bool IsProductCode(const std::string& value) {
  // Nine digits at most keeps the value within a 32-bit integer: 999999999 is below 2147483647.
  // Signs and spaces fail the digit check.
  if (value.empty() || value.size() > 9) return false;
  for (char c : value)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string Replace(std::string text, const std::string& key, const std::string& value) {
  // The search resumes after the inserted value, so a value that contains the key is not replaced
  // again. The key must not be empty, as it would match at every position.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

std::string TwoDigits(int64_t n) {
  char text[24];
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(n));
  return text;
}

}  // namespace

void UIBaseEventPopup::SetActionOpener(ActionOpener opener) {
  Opener() = std::move(opener);
}

// Both codes start at 0. The default text takes {0} to {2} as hours, minutes and seconds; the
// offerwall text takes {0} to {3} as start month, start day, end month and end day.
void UIBaseEventPopup::SetExpireStringIndex(int defaultCode, int offerwallCode) {
  m_DefaultExpireStringIndex = defaultCode;
  m_OfferwallExpireStringIndex = offerwallCode;
}

void UIBaseEventPopup::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = true;
  TopCheckable = true;
  auto label = [this](const char* path) { return Tirvex::FindWidget<ui::Label>(*this, path); };
  m_LabelOfTitle = label("Frame/Title");
  m_LabelOfContent = label("Frame/Text/Content");
  m_LabelOfDesc = label("Frame/Desc");
  m_LabelOfExpire = label("Frame/Expire");
  m_LabelOfButton = label("Frame/Button/Label");
  m_RootOfImageContent = FindPart("Frame/Image");
  m_RootOfTextContent = FindPart("Frame/Text");
  if (ui::Node* n = FindPart("Frame/Image/Texture"))
    m_TextureOfContent = n->GetComponent<ui::Texture>();
  if (!m_LabelOfTitle || !m_LabelOfContent || !m_LabelOfDesc || !m_LabelOfExpire ||
      !m_LabelOfButton || !m_RootOfImageContent || !m_RootOfTextContent || !m_TextureOfContent)
    ReportBindFailure("Frame/Title, Text/Content, Desc, Expire, Button/Label, Image/Texture");
  BindHandler("OnTouch", [this] { OnTouch(); });
  // The close button behaves like the back key: it moves to the next event and doesn't discard the
  // rest of the queue.
  BindHandler("OnBtnClose", [this] { OnEscapeEvent(); });
}

bool UIBaseEventPopup::IsShown(const EventData& event, int64_t now) {
  if (!SupportsCurrentLanguage(event.LANGUAGE)) return false;
  if (!event.IsValidTime(now)) return false;
  // An empty PLATFORM admits the event everywhere; otherwise it has to be exactly "AOS".
  if (!event.PLATFORM.empty() && event.PLATFORM != "AOS") return false;
  // A product already in the receipts is not offered again. OnTouch repeats the check, since the
  // purchase may complete while the event is on screen.
  if (event.ACTION.TYPE == kACTION::InApp && IsBought(event.ACTION.VALUE)) return false;
  return true;
}

void UIBaseEventPopup::UpdateUI(const std::vector<EventData>& list, int64_t serverDT) {
  m_ServerDT = serverDT;
  // The counters are cleared before the filter runs, so Now() equals serverDT for every event in
  // the list.
  m_Seconds = 0;
  m_SecondTick = 0;
  m_QueueOfData.clear();
  for (const EventData& event : list)
    if (IsShown(event, Now())) m_QueueOfData.push_back(event);
  ShowNext();
}

std::vector<std::string> UIBaseEventPopup::RemainParts(int64_t seconds) {
  // Hours are not wrapped into days: 3725 seconds give "01", "02", "05", and 360000 give "100",
  // "00", "00".
  return {TwoDigits(seconds / 3600), TwoDigits(seconds / 60 % 60), TwoDigits(seconds % 60)};
}

void UIBaseEventPopup::ShowNext() {
  if (m_QueueOfData.empty()) {
    // Closing while the screen is being opened would pull it from under its opener: the next
    // frame closes it.
    m_CurrentData.reset();
    // Update sees this flag on its next call and closes the popup there.
    m_bCloseRequested = true;
    return;
  }
  m_CurrentData = m_QueueOfData.front();
  m_QueueOfData.pop_front();
  const EventData& e = *m_CurrentData;
  if (m_LabelOfTitle) m_LabelOfTitle->SetText(BundleText(e.TITLE_INDEX));
  if (m_LabelOfDesc) m_LabelOfDesc->SetText(BundleText(e.DESC_INDEX));
  // A picture takes precedence: with an image name set, CONTENT_INDEX is not shown.
  const bool image = !e.IMAGE_NAME.empty();
  if (m_RootOfImageContent) m_RootOfImageContent->SetActive(image);
  if (m_RootOfTextContent) m_RootOfTextContent->SetActive(!image);
  if (image) {
    Tirvex::SpriteManager::Instance().UpdateEventImage(m_TextureOfContent, e.IMAGE_NAME);
  } else if (m_LabelOfContent) {
    m_LabelOfContent->SetText(BundleText(e.CONTENT_INDEX));
  }
  // Cleared first because ShowExpire sets it only for events that count down; otherwise the
  // previous event's timer would carry over.
  m_bHasTimer = false;
  ShowExpire();
  std::string button;
  switch (e.ACTION.TYPE) {
    case kACTION::InApp:
      button = IAPManager::Exists() ? IAPManager::Instance().GetProductPriceString(e.ACTION.VALUE)
                                    : std::string();
      // The price is empty when there is no purchase manager or it has no price for the product,
      // and the plain buy text stands in.
      if (button.empty()) button = BundleText(kTEXT_BUY);
      break;
    case kACTION::Offerwall:
      button = BundleText(kTEXT_OFFERWALL);
      break;
    case kACTION::OpenUrl:
      button = BundleText(kTEXT_OPEN_URL);
      break;
    case kACTION::Quest:
    case kACTION::DM:
    case kACTION::Card:
      button = BundleText(kTEXT_GO);
      break;
    case kACTION::Shop:
      button = BundleText(kTEXT_SHOP);
      break;
    default:
      // This text comes from the local table, unlike the other buttons' bundle texts.
      button = TextManager::Instance().GetLocalText(kTEXT_DEFAULT_BUTTON);
      break;
  }
  if (m_LabelOfButton) m_LabelOfButton->SetText(button);
}

void UIBaseEventPopup::ShowExpire() {
  if (!m_CurrentData || !m_LabelOfExpire) return;
  const EventData& e = *m_CurrentData;
  m_LabelOfExpire->GetNode()->SetActive(e.TIMER);
  // An offerwall event shows its start and end dates in UTC and returns before m_bHasTimer is set,
  // so it doesn't move on by itself.
  if (e.ACTION.TYPE == kACTION::Offerwall) {
    const auto st = Tirvex::DateTime::UtcFromEpoch(e.STDT);
    const auto ed = Tirvex::DateTime::UtcFromEpoch(e.EDDT);
    std::string text = BundleText(m_OfferwallExpireStringIndex);
    for (auto [key, value] :
         {std::pair{"{0}", st.month}, {"{1}", st.day}, {"{2}", ed.month}, {"{3}", ed.day}})
      text = Replace(text, key, std::to_string(value));
    m_LabelOfExpire->SetText(text);
    return;
  }
  // With both ends at 0 the event has no window: the text is blank and no timer runs.
  if (e.STDT == 0 && e.EDDT == 0) {
    m_LabelOfExpire->SetText("");
    return;
  }
  m_bHasTimer = true;
  m_Tick = 0;
  // The times are in milliseconds, and the division drops the fraction: 2500 ms left gives 2.
  // Recomputing from Now() on each refresh keeps the display from drifting.
  m_RemainTime = (e.EDDT - Now()) / 1000;
  // The timer is already on at this point, so the text goes blank and the next tick in Update
  // takes the count below zero and moves on.
  if (m_RemainTime <= 0) {
    m_LabelOfExpire->SetText("");
    return;
  }
  std::string text = BundleText(m_DefaultExpireStringIndex);
  const auto parts = RemainParts(m_RemainTime);
  for (size_t i = 0; i < parts.size(); ++i)
    text = Replace(text, "{" + std::to_string(i) + "}", parts[i]);
  m_LabelOfExpire->SetText(text);
}

void UIBaseEventPopup::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  if (m_bCloseRequested) {
    m_bCloseRequested = false;
    Close();
    return;
  }
  m_SecondTick += time.deltaTime;
  // A long frame can hold several seconds: 2.3 adds 2 and leaves 0.3 for later. This runs before
  // the count-down below so that ShowExpire reads the advanced time.
  while (m_SecondTick >= 1) {
    m_SecondTick -= 1;
    ++m_Seconds;
  }
  if (!m_bHasTimer || !m_CurrentData) return;
  m_Tick += time.deltaTime;
  // At most one tick is handled per frame; after a longer one, ShowExpire catches up from Now()
  // and restarts m_Tick.
  if (m_Tick < 1) return;
  m_Tick -= 1;
  if (--m_RemainTime < 0) {
    OnEscapeEvent();
    return;
  }
  ShowExpire();
}

void UIBaseEventPopup::OnEscapeEvent() {
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_02);
  ShowNext();
}

void UIBaseEventPopup::OnTouch() {
  if (!m_CurrentData) return;
  Tirvex::FrameSounds::Play(Tirvex::FrameSounds::Touch_01);
  // A copy, because moving to the next event replaces m_CurrentData.
  const EventData e = *m_CurrentData;
  switch (e.ACTION.TYPE) {
    case kACTION::InApp:
      if (IsBought(e.ACTION.VALUE)) {
        Tirvex::UIToast::Toast(kTEXT_ALREADY_BOUGHT);
        return;
      }
      // Only a decimal product code is passed on, and without a purchase manager the touch does
      // nothing more.
      if (!IsProductCode(e.ACTION.VALUE) || !IAPManager::Exists()) return;
      IAPManager::Instance().ReqPurchase(e.ACTION.VALUE);
      return;
    case kACTION::Offerwall:
      // The opener's result is ignored, so the popup stays on this event whether or not the
      // offerwall opened.
      if (e.ACTION.VALUE == "TAPJOY" && Opener()) Opener()(e.ACTION.TYPE);
      return;
    case kACTION::OpenUrl:
      if (platform::Device::IsOpenableAddress(e.ACTION.VALUE))
        platform::Device::Instance().OpenAddress(e.ACTION.VALUE);
      return;
    case kACTION::Quest:
    case kACTION::DM:
    case kACTION::Card:
    case kACTION::Shop:
      // The screens of this build do not report their closing, so the popup gives way to the
      // screen instead of waiting hidden behind it.
      if (Opener() && Opener()(e.ACTION.TYPE)) {
        Close();
      } else {
        OnEscapeEvent();
      }
      return;
    default:
      OnEscapeEvent();
      return;
  }
}

void UIBaseEventPopup::Close() {
  // Closing can be requested from both Update and OnTouch; the flag makes a second request do
  // nothing.
  if (m_bClosing) return;
  m_bClosing = true;
  Hide();
}
