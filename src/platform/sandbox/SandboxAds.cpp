/*
 * Simulates an ad network in memory and draws its banner and full-screen ads as UI nodes. Loads
 * and shows change state held in the SandboxAds object, and Tick moves that state forward and
 * reports results through Emit. A driver component on the root node passes scene frames and the
 * close button back to the object. State and nodes are kept apart, so an ad keeps its countdown
 * when the scene is dropped and gets new nodes from AttachScene. A unit must finish loading before
 * it can be shown, and each successful show uses up that load.
 */
#include "platform/sandbox/SandboxAds.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Template.h"

namespace platform {

namespace {

// Summed frame times fall a hair short of whole seconds; this much counts as done.
constexpr float kEPSILON = 1e-4f;

// Steps the network on the scene's frames and tells it when the scene drops its nodes.
class SandboxAdsDriver : public ui::Behaviour {
 public:
  // Null once DestroyNodes has disarmed the driver; frames and button events are then ignored.
  SandboxAds* owner = nullptr;
  std::function<void()> onGone;
  ~SandboxAdsDriver() override {
    if (onGone) onGone();
  }
  // Game time: the headless host steps it exactly, whatever the machine's real speed.
  void Update(const FrameTime& time) override {
    if (owner) owner->Tick(time.deltaTime);
  }
  bool OnEvent(const char* name) override {
    if (std::string_view(name) == "OnBtnCloseAd" && owner) {
      owner->CloseAd();
      return true;
    }
    return false;
  }
};

// Its depth is one less than the overlay's 1001, which ranks the banner under a full-screen ad.
const char* kBANNER_TEMPLATE = R"({
 "name": "SandboxBanner",
 "panel": {"depth": 1000},
 "size": [720, 100],
 "sprite": {"atlas": "Common", "sprite": "white", "color": "#000000"},
 "children": [
  {"name": "Caption", "label": {"text": "Test banner", "size": 26, "color": "#D8D8D8"}}
 ]
})";

// BuildOverlay looks up "Caption" and "Countdown" by name and fills in their empty texts, and the
// onClick name must match the one the driver compares. Renaming one side alone breaks the link
// without an error.
const char* kOVERLAY_TEMPLATE = R"({
 "name": "SandboxAdvertisement",
 "panel": {"depth": 1001},
 "size": [2000, 3000],
 "sprite": {"atlas": "Common", "sprite": "white", "color": "#101018F2"},
 "collider": {},
 "children": [
  {"name": "Caption", "pos": [0, 120],
   "label": {"text": "", "size": 40, "width": 600, "align": "center", "color": "#FFFFFF"}},
  {"name": "Countdown", "pos": [0, 0],
   "label": {"text": "", "size": 32, "color": "#F0C060"}},
  {"name": "Close", "pos": [290, 560], "size": [90, 90],
   "sprite": {"atlas": "Common", "sprite": "close"},
   "collider": {}, "button": {"onClick": "OnBtnCloseAd"}}
 ]
})";

}  // namespace

// Each current default is passed as the fallback, so a missing setting keeps the struct's value.
// Negative durations become 0, which means done on the next tick.
SandboxAdsOptions SandboxAdsOptions::FromSettings() {
  SandboxAdsOptions o;
  auto& s = Settings::Instance();
  o.rewarded = s.GetString("ads.rewarded", o.rewarded);
  o.interstitial = s.GetString("ads.interstitial", o.interstitial);
  o.countdownSeconds = static_cast<float>(s.GetNumber("ads.countdownSeconds", o.countdownSeconds));
  o.loadSeconds = static_cast<float>(s.GetNumber("ads.loadSeconds", o.loadSeconds));
  o.initialize = s.GetBool("ads.initialize", o.initialize);
  if (o.countdownSeconds < 0) o.countdownSeconds = 0;
  if (o.loadSeconds < 0) o.loadSeconds = 0;
  return o;
}

SandboxAds::SandboxAds(SandboxAdsOptions options) : m_Options(std::move(options)) {}

// Detaching disarms the driver, whose callback captures this object and must not run after it is
// gone.
SandboxAds::~SandboxAds() { AttachScene(nullptr); }

// The callback runs before this returns. The result is only recorded: loading and showing do not
// check it.
void SandboxAds::Initialize(const std::string& /*sdkKey*/, std::function<void(bool ok)> done) {
  // The key is configuration of the real network; the sandbox needs none and never logs it.
  m_Initialized = m_Options.initialize;
  if (done) done(m_Initialized);
}

void SandboxAds::SetConsent(bool hasUserConsent, bool doNotSell, bool ageRestricted) {
  m_Consent = hasUserConsent;
  m_DoNotSell = doNotSell;
  m_AgeRestricted = ageRestricted;
}

// Moves the visible part to another scene, or removes it for null. A repeated call with the same
// scene returns early while the root exists.
void SandboxAds::AttachScene(ui::Scene* scene) {
  if (scene == m_Scene && (m_Root || !scene)) return;
  DestroyNodes();
  m_Scene = scene;
  if (!m_Scene) return;
  m_Root = m_Scene->Root().AddChild("SandboxAds");
  auto* driver = m_Root->AddComponent<SandboxAdsDriver>();
  driver->owner = this;
  driver->onGone = [this] {
    // The scene dropped our nodes (a teardown): forget them, keep the network's state.
    m_Root = m_Banner = m_Overlay = nullptr;
    m_Countdown = nullptr;
    m_Scene = nullptr;
  };
  // The unit is unchanged, so this rebuilds the node without starting a new load.
  if (IsBannerShowing()) CreateBanner(m_BannerUnit);
  if (IsFullScreenShowing()) BuildOverlay();
}

void SandboxAds::DestroyNodes() {
  if (!m_Root) return;
  // Disarm before destroying: the driver's destructor would otherwise call onGone, which writes to
  // this object whenever the scene deletes the node.
  if (auto* driver = m_Root->GetComponent<SandboxAdsDriver>()) {
    driver->owner = nullptr;
    driver->onGone = nullptr;
  }
  if (m_Scene) m_Scene->Destroy(m_Root);
  m_Root = m_Banner = m_Overlay = nullptr;
  m_Countdown = nullptr;
}

// --- banner

void SandboxAds::CreateBanner(const std::string& unitId) {
  if (unitId.empty()) return;
  // Only a new unit id starts a load. Repeating the current id keeps its progress, so ShowBanner
  // can call this freely.
  if (!m_BannerCreated || unitId != m_BannerUnit) {
    m_BannerUnit = unitId;
    m_BannerCreated = true;
    m_BannerLoaded = false;
    m_BannerLoadRemaining = m_Options.loadSeconds;
  }
  if (m_Root && !m_Banner) {
    m_Banner = ui::Template::InstantiateFromText(*m_Scene, kBANNER_TEMPLATE, "sandbox banner",
                                                 m_Root);
    if (m_Banner) {
      // Half the strip's height of 100 is added to the bottom edge: with a UI height of 1280, y is
      // -640 + 50 = -590. The width is stretched to the screen but never drops below 720.
      m_Banner->position = {0, -m_Scene->UiSize().y / 2 + 50};
      m_Banner->size.x = std::max(720.f, m_Scene->UiSize().x);
    }
  }
  // A banner that is created but not yet wanted, or still loading, stays hidden. Changing the unit
  // also hides it until the new load is done.
  if (m_Banner) m_Banner->SetActive(m_BannerWanted && m_BannerLoaded);
}

void SandboxAds::ShowBanner(const std::string& unitId) {
  if (unitId.empty()) return;
  m_BannerWanted = true;
  CreateBanner(unitId);
}

// There is a single banner, so the id is only checked for being empty. Loading goes on while it is
// hidden.
void SandboxAds::HideBanner(const std::string& unitId) {
  if (unitId.empty()) return;
  m_BannerWanted = false;
  if (m_Banner) m_Banner->SetActive(false);
}

bool SandboxAds::IsBannerShowing() const {
  return m_BannerCreated && m_BannerWanted && m_BannerLoaded;
}

float SandboxAds::BannerHeight() const {
  return IsBannerShowing() && m_Banner ? m_Banner->size.y : 0;
}

// --- full-screen advertisements

void SandboxAds::Load(const std::string& unitId, Kind kind) {
  if (unitId.empty()) return;
  Unit& unit = m_Units[unitId];
  unit.kind = kind;
  if (unit.ready || unit.loading) return;
  unit.loading = true;
  unit.loadRemaining = m_Options.loadSeconds;
}

void SandboxAds::LoadInterstitial(const std::string& unitId) { Load(unitId, Kind::Interstitial); }
void SandboxAds::LoadRewarded(const std::string& unitId) { Load(unitId, Kind::Rewarded); }

bool SandboxAds::IsInterstitialReady(const std::string& unitId) const {
  auto it = m_Units.find(unitId);
  return it != m_Units.end() && it->second.ready;
}
// Readiness is stored per unit id whatever its kind, so both queries read the same flag.
bool SandboxAds::IsRewardedReady(const std::string& unitId) const {
  return IsInterstitialReady(unitId);
}

void SandboxAds::ShowInterstitial(const std::string& unitId, const std::string& /*placement*/) {
  Show(unitId, Kind::Interstitial);
}
void SandboxAds::ShowRewarded(const std::string& unitId, const std::string& /*placement*/) {
  Show(unitId, Kind::Rewarded);
}

// Read afresh at each decision, so a change through Options() also affects ads already loading or
// showing. A word that no check compares against lets the ad load and play to its end.
const std::string& SandboxAds::Outcome(Kind kind) const {
  return kind == Kind::Rewarded ? m_Options.rewarded : m_Options.interstitial;
}

// Fails for a unit that is unknown or not ready, while another ad is on screen, or when the
// settings ask for it. Without a scene the ad still runs, just without nodes, as long as Tick is
// called.
void SandboxAds::Show(const std::string& unitId, Kind kind) {
  auto it = m_Units.find(unitId);
  if (it == m_Units.end() || !it->second.ready || IsFullScreenShowing() ||
      Outcome(kind) == "displayFailed") {
    // A forced display failure uses up the ad, so the unit must be loaded again. The other
    // failures leave its readiness alone.
    if (it != m_Units.end() && Outcome(kind) == "displayFailed") it->second.ready = false;
    Emit(AdEvent::ShowFailed, unitId);
    return;
  }
  it->second.ready = false;
  // The unit id doubles as the "showing" flag, so it is set before the Shown event lets a listener
  // ask.
  m_ShowingUnit = unitId;
  m_ShowingKind = kind;
  m_Remaining = m_Options.countdownSeconds;
  m_Elapsed = 0;
  BuildOverlay();
  Emit(AdEvent::Shown, unitId);
  // A zero countdown ends on the next tick, like any other.
}

void SandboxAds::BuildOverlay() {
  if (!m_Root || m_Overlay) {
    UpdateCountdownLabel();
    return;
  }
  m_Overlay =
      ui::Template::InstantiateFromText(*m_Scene, kOVERLAY_TEMPLATE, "sandbox advertisement", m_Root);
  if (!m_Overlay) return;
  if (auto* caption = m_Overlay->Find("Caption")) {
    if (auto* label = caption->GetComponent<ui::Label>())
      label->SetText(m_ShowingKind == Kind::Rewarded ? "Test advertisement\n(rewarded video)"
                                                     : "Test advertisement");
  }
  if (auto* countdown = m_Overlay->Find("Countdown"))
    m_Countdown = countdown->GetComponent<ui::Label>();
  UpdateCountdownLabel();
}

void SandboxAds::UpdateCountdownLabel() {
  if (!m_Countdown) return;
  // Rounds up, so 2.2 seconds left reads 3 and the label reaches 0 only when the time is over.
  int seconds = static_cast<int>(std::ceil(std::max(0.f, m_Remaining)));
  m_Countdown->SetText(m_ShowingKind == Kind::Rewarded
                           ? "Reward in " + std::to_string(seconds)
                           : "Closes in " + std::to_string(seconds));
}

void SandboxAds::CloseAd() {
  if (!IsFullScreenShowing()) return;
  // Closing with time left earns no reward. With a zero countdown, even a close before the first
  // tick counts as watched.
  Finish(m_Remaining <= kEPSILON);
}

void SandboxAds::Finish(bool watched) {
  // The state is copied and cleared before the events go out, so a listener can show the next ad
  // from inside its callback without this method wiping it afterwards. Rewarded is sent before
  // Closed.
  std::string unit = m_ShowingUnit;
  Kind kind = m_ShowingKind;
  m_ShowingUnit.clear();
  m_Remaining = 0;
  if (m_Overlay && m_Scene) m_Scene->Destroy(m_Overlay);
  m_Overlay = nullptr;
  m_Countdown = nullptr;
  if (watched && kind == Kind::Rewarded) Emit(AdEvent::Rewarded, unit);
  Emit(AdEvent::Closed, unit);
}

// Advances unit loads, then the banner's load, then the ad on screen. Negative time counts as
// zero, so nothing runs backwards.
void SandboxAds::Tick(float deltaSeconds) {
  if (deltaSeconds < 0) deltaSeconds = 0;
  // Loads finish after loadSeconds; "notFilled" fails them instead.
  for (auto& [id, unit] : m_Units) {
    if (!unit.loading) continue;
    unit.loadRemaining -= deltaSeconds;
    if (unit.loadRemaining > kEPSILON) continue;
    unit.loading = false;
    std::string copy = id;
    // A failed unit ends up neither loading nor ready, so it can be requested again.
    if (Outcome(unit.kind) == "notFilled") {
      Emit(AdEvent::LoadFailed, copy);
    } else {
      unit.ready = true;
      Emit(AdEvent::Loaded, copy);
    }
    break;  // listeners may have changed the units; the rest go on next frame
  }
  // The banner has its own timer, and the outcome settings do not affect it.
  if (m_BannerCreated && !m_BannerLoaded) {
    m_BannerLoadRemaining -= deltaSeconds;
    if (m_BannerLoadRemaining <= kEPSILON) {
      m_BannerLoaded = true;
      if (m_Banner) m_Banner->SetActive(m_BannerWanted);
      Emit(AdEvent::Loaded, m_BannerUnit);
    }
  }
  if (IsFullScreenShowing()) {
    m_Elapsed += deltaSeconds;
    m_Remaining -= deltaSeconds;
    UpdateCountdownLabel();
    // Checked before the normal end, so one long frame cannot turn a "closed" outcome into a
    // reward. With a 3 second countdown it ends once 1.5 seconds have passed.
    if (Outcome(m_ShowingKind) == "closed" && m_Elapsed >= m_Options.countdownSeconds / 2) {
      Finish(false);  // the viewer closes it before the end
    } else if (m_Remaining <= kEPSILON) {
      Finish(true);
    }
  }
}

// Calls the listener directly, inside the method that caused the event; without a listener the
// event is dropped.
void SandboxAds::Emit(AdEvent event, const std::string& unitId) {
  if (m_Listener) m_Listener(event, unitId);
}

// --- the service in use

namespace {
Ads* g_Installed = nullptr;
}

Ads& AdService() {
  if (g_Installed) return *g_Installed;
  // Built on the first call that finds nothing installed, and the settings are read at that
  // moment. Later changes to them do not reach this object.
  static SandboxAds sandbox;
  return sandbox;
}

// Only the pointer is kept, so the caller must keep the object alive while it is installed. Null
// brings back the built-in sandbox.
void SetAdService(Ads* ads) { g_Installed = ads; }

}  // namespace platform
