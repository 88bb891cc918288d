#include "platform/sandbox/SandboxOfferwall.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "backend/OfferwallCredit.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/Node.h"
#include "platform/ui/Scene.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Template.h"

namespace platform {

namespace {

Offerwall* g_Installed = nullptr;
std::mutex g_SecretMutex;
constexpr const char* kSECRET_FILE = "sandbox-offerwall-secret";
constexpr const char* kSTATE_FILE = "sandbox-offerwall.json";
constexpr size_t kSHOWN_OFFERS = 4;

std::string RandomHex(size_t bytes) {
  std::random_device device;
  static const char* kDigits = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < bytes; ++i) {
    const unsigned v = device() & 0xff;
    hex += kDigits[v >> 4];
    hex += kDigits[v & 15];
  }
  return hex;
}

bool Korean() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value)
      return std::string(value).rfind("ko", 0) == 0;
  return false;
}

// The sheet's own texts: the offerwall's, not the game's.
const char* Text(const char* english, const char* korean) {
  return Korean() ? korean : english;
}

// Steps the answers on the scene's frames, takes the sheet's buttons, and tells the offerwall
// when the scene drops its nodes.
class SandboxOfferwallDriver : public ui::Behaviour {
 public:
  SandboxOfferwall* owner = nullptr;
  std::function<void()> onGone;
  ~SandboxOfferwallDriver() override {
    if (onGone) onGone();
  }
  void Update(const FrameTime&) override {
    if (owner) owner->Tick();
  }
  bool OnEvent(const char* name) override {
    if (!owner) return false;
    const std::string_view event(name);
    if (event == "OnBtnCloseOfferwall") {
      owner->Dismiss();
      return true;
    }
    constexpr std::string_view kOFFER = "OnBtnOffer";
    if (event.substr(0, kOFFER.size()) == kOFFER) {
      owner->CompleteOffer(
          static_cast<size_t>(std::atoi(std::string(event.substr(kOFFER.size())).c_str())));
      return true;
    }
    return false;
  }
};

const char* kSHEET_TEMPLATE = R"({
 "name": "SandboxOfferwall",
 "panel": {"depth": 1002},
 "size": [2000, 3000],
 "sprite": {"atlas": "Common", "sprite": "white", "color": "#1A1030F0"},
 "collider": {},
 "children": [
  {"name": "Frame", "size": [640, 1000],
   "sprite": {"atlas": "Common", "sprite": "frame", "type": "sliced"},
   "children": [
    {"name": "Title", "pos": [0, 440], "label": {"text": "", "size": 34, "color": "#4A2B5E"}},
    {"name": "Note", "pos": [0, 390], "label": {"text": "", "size": 20, "color": "#8A6A80"}},
    {"name": "Balance", "pos": [0, -430], "label": {"text": "", "size": 24, "color": "#AE4560"}},
    {"name": "Offers", "pos": [0, 0]},
    {"name": "Close", "pos": [280, 460], "size": [72, 72],
     "sprite": {"atlas": "Common", "sprite": "close"},
     "collider": {}, "button": {"onClick": "OnBtnCloseOfferwall"}}
   ]}
 ]
})";

const char* kOFFER_TEMPLATE = R"({
 "name": "Offer",
 "size": [580, 150],
 "sprite": {"atlas": "Common", "sprite": "panel", "type": "sliced"},
 "children": [
  {"name": "Title", "pos": [-70, 28], "label": {"text": "", "size": 24, "width": 400,
   "align": "left", "color": "#4A2B5E"}},
  {"name": "Reward", "pos": [-70, -30], "label": {"text": "", "size": 22, "width": 400,
   "align": "left", "color": "#AE4560"}},
  {"name": "Button", "pos": [200, 0], "size": [150, 80],
   "sprite": {"atlas": "Common", "sprite": "button_accent", "type": "sliced"},
   "collider": {}, "button": {"onClick": ""},
   "children": [{"name": "Label", "label": {"text": "", "size": 24, "color": "#FFF8EC"}}]}
 ]
})";

}  // namespace

std::string SandboxOfferwallSecret() {
  std::string configured = Settings::Instance().GetString("offerwall.sandbox.secret");
  if (!configured.empty()) return configured;
  if (const char* env = std::getenv("OMBRELUNE_OFFERWALL_SECRET"); env && *env) return env;
  std::lock_guard<std::mutex> lock(g_SecretMutex);
  const auto path = Resources::Instance().DataDir() / kSECRET_FILE;
  if (auto text = ReadTextFile(path)) {
    std::string secret = *text;
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    if (secret.size() >= 32) return secret;
  }
  std::string secret = RandomHex(32);
  if (!WriteFileAtomic(path, secret + "\n", 0600)) {
    LogError("sandbox offerwall: cannot keep a secret in the data folder");
    return {};
  }
  return secret;
}

Offerwall& OfferwallService() {
  if (g_Installed) return *g_Installed;
  static SandboxOfferwall sandbox;
  return sandbox;
}

void SetOfferwallService(Offerwall* service) {
  g_Installed = service;
}

SandboxOfferwall::~SandboxOfferwall() {
  AttachScene(nullptr);
}

void SandboxOfferwall::Connect(const std::string& userId, std::function<void(bool)> done) {
  m_UserId = userId;
  if (done) done(!m_UserId.empty());
}

void SandboxOfferwall::RequestContent(const std::string& placement) {
  const std::string content = Settings::Instance().GetString("offerwall.sandbox.content", "ready");
  if (!IsConnected() || content == "fail") {
    Emit(OfferwallEvent::RequestFailure, placement);
    return;
  }
  // The content is ready by the time the request's success is told.
  if (content != "empty") {
    m_Ready[placement] = true;
    Emit(OfferwallEvent::ContentReady, placement);
  }
  Emit(OfferwallEvent::RequestSuccess, placement);
}

bool SandboxOfferwall::IsContentReady(const std::string& placement) const {
  auto it = m_Ready.find(placement);
  return it != m_Ready.end() && it->second;
}

void SandboxOfferwall::ShowContent(const std::string& placement) {
  if (!IsContentReady(placement) || IsShowing()) return;
  m_Ready[placement] = false;
  m_ShowingPlacement = placement;
  BuildSheet();
  Emit(OfferwallEvent::ContentShown, placement);
}

void SandboxOfferwall::Dismiss() {
  if (m_ShowingPlacement.empty()) return;
  const std::string placement = m_ShowingPlacement;
  m_ShowingPlacement.clear();
  if (m_Sheet && m_Scene) m_Scene->Destroy(m_Sheet);
  m_Sheet = nullptr;
  Emit(OfferwallEvent::ContentDismissed, placement);
}

std::vector<SandboxOfferwall::Offer> SandboxOfferwall::Offers() const {
  std::vector<Offer> offers;
  const Json* list = &Settings::Instance().Root();
  for (const char* part : {"offerwall", "sandbox", "offers"})
    list = list->is_object() && list->contains(part) ? &(*list)[part] : nullptr;
  if (!list || !list->is_array()) return offers;
  for (const Json& o : *list) {
    if (!o.is_object() || !o.value("id", Json()).is_string() ||
        !o.value("reward", Json()).is_number_integer())
      continue;
    Offer offer{o["id"].get<std::string>(), {}, o["reward"].get<int>()};
    const Json title = o.value("title", Json::object());
    const char* language = Korean() ? "ko" : "en";
    if (title.is_object() && title.value(language, Json()).is_string())
      offer.title = title[language].get<std::string>();
    else if (title.is_object() && title.value("en", Json()).is_string())
      offer.title = title["en"].get<std::string>();
    if (offer.reward > 0) offers.push_back(std::move(offer));
  }
  return offers;
}

Json SandboxOfferwall::LoadState() const {
  Json all = Json::object();
  if (auto text = ReadTextFile(Resources::Instance().DataDir() / kSTATE_FILE)) {
    all = Json::parse(*text, nullptr, false);
    if (!all.is_object()) all = Json::object();
  }
  Json state = all.value(m_UserId, Json::object());
  if (!state.is_object()) state = Json::object();
  if (!state.value("balance", Json()).is_number_integer()) state["balance"] = 0;
  if (!state.value("completed", Json()).is_array()) state["completed"] = Json::array();
  return state;
}

void SandboxOfferwall::SaveState(const Json& state) const {
  const auto path = Resources::Instance().DataDir() / kSTATE_FILE;
  Json all = Json::object();
  if (auto text = ReadTextFile(path)) {
    all = Json::parse(*text, nullptr, false);
    if (!all.is_object()) all = Json::object();
  }
  all[m_UserId] = state;
  WriteFileAtomic(path, all.dump(1) + "\n", 0600);
}

bool SandboxOfferwall::IsCompleted(const std::string& offerId) const {
  const Json state = LoadState();
  for (const Json& id : state["completed"])
    if (id == offerId) return true;
  return false;
}

void SandboxOfferwall::CompleteOffer(size_t index) {
  const auto offers = Offers();
  if (index >= offers.size() || !IsConnected()) return;
  const Offer offer = offers[index];
  if (IsCompleted(offer.id) ||
      std::find(m_Pending.begin(), m_Pending.end(), offer.id) != m_Pending.end())
    return;
  m_Pending.push_back(offer.id);
  RefreshSheet();
  // What the offerwall's server sends the game's backend.
  const std::string body = Json{{"USER_ID", m_UserId},
                                {"TRANSACTION_ID", offer.id + "-" + RandomHex(8)},
                                {"AMOUNT", offer.reward},
                                {"TIME", Device::Instance().UtcNowMilliseconds()}}
                               .dump();
  const std::string signature = backend::SignOfferwallCredit(SandboxOfferwallSecret(), body);
  Backend().CreditOfferwall(body, signature, [this, offer](const CallResult& r) {
    std::lock_guard<std::mutex> lock(m_AnswerMutex);
    m_Answers.push_back([this, offer, ok = r.ok, error = r.error] {
      m_Pending.erase(std::remove(m_Pending.begin(), m_Pending.end(), offer.id), m_Pending.end());
      if (!ok) {
        LogWarning("sandbox offerwall: the backend refused the credit of " + offer.id + ": " +
                   error);
      } else {
        Json state = LoadState();
        state["balance"] = state["balance"].get<int64_t>() + offer.reward;
        state["completed"].push_back(offer.id);
        SaveState(state);
      }
      RefreshSheet();
    });
  });
}

void SandboxOfferwall::Tick() {
  std::vector<std::function<void()>> answers;
  {
    std::lock_guard<std::mutex> lock(m_AnswerMutex);
    answers.swap(m_Answers);
  }
  for (auto& answer : answers) answer();
}

void SandboxOfferwall::GetBalance(std::function<void(bool, int)> done) {
  if (!IsConnected()) {
    if (done) done(false, 0);
    return;
  }
  if (done) done(true, static_cast<int>(LoadState()["balance"].get<int64_t>()));
}

void SandboxOfferwall::Spend(int amount, std::function<void(bool)> done) {
  Json state = LoadState();
  const int64_t balance = state["balance"].get<int64_t>();
  if (!IsConnected() || amount <= 0 || amount > balance) {
    if (done) done(false);
    return;
  }
  state["balance"] = balance - amount;
  SaveState(state);
  if (done) done(true);
}

void SandboxOfferwall::Emit(OfferwallEvent event, const std::string& placement) {
  if (m_Listener) m_Listener(event, placement);
}

void SandboxOfferwall::AttachScene(ui::Scene* scene) {
  if (scene == m_Scene && (m_Root || !scene)) return;
  DestroyNodes();
  m_Scene = scene;
  if (!m_Scene) return;
  m_Root = m_Scene->Root().AddChild("SandboxOfferwall");
  auto* driver = m_Root->AddComponent<SandboxOfferwallDriver>();
  driver->owner = this;
  driver->onGone = [this] {
    m_Root = m_Sheet = nullptr;
    m_Scene = nullptr;
  };
  if (!m_ShowingPlacement.empty()) BuildSheet();
}

void SandboxOfferwall::DestroyNodes() {
  if (!m_Root) return;
  if (auto* driver = m_Root->GetComponent<SandboxOfferwallDriver>()) {
    driver->owner = nullptr;
    driver->onGone = nullptr;
  }
  if (m_Scene) m_Scene->Destroy(m_Root);
  m_Root = m_Sheet = nullptr;
}

void SandboxOfferwall::BuildSheet() {
  if (!m_Root || m_Sheet) return;
  m_Sheet =
      ui::Template::InstantiateFromText(*m_Scene, kSHEET_TEMPLATE, "sandbox offerwall", m_Root);
  if (!m_Sheet) return;
  ui::Node* list = m_Sheet->Find("Frame/Offers");
  const auto offers = Offers();
  for (size_t i = 0; i < offers.size() && i < kSHOWN_OFFERS; ++i) {
    ui::Node* row =
        ui::Template::InstantiateFromText(*m_Scene, kOFFER_TEMPLATE, "sandbox offer", list);
    if (!row) continue;
    row->SetName("Offer" + std::to_string(i));
    row->position = {0, 240.f - 170.f * static_cast<float>(i)};
    if (auto* button = row->Find("Button")->GetComponent<ui::Button>())
      button->onClick = "OnBtnOffer" + std::to_string(i);
  }
  RefreshSheet();
}

void SandboxOfferwall::RefreshSheet() {
  if (!m_Sheet) return;
  auto set = [this](const std::string& path, const std::string& text) {
    if (ui::Node* n = m_Sheet->Find(path))
      if (auto* label = n->GetComponent<ui::Label>()) label->SetText(text);
  };
  set("Frame/Title", Text("Free ruby offers", "무료 루비 미션"));
  set("Frame/Note",
      Text("Test offerwall: offers complete at once", "테스트 오퍼월: 미션이 바로 완료돼요"));
  set("Frame/Balance", std::string(Text("Rubies to collect: ", "받을 루비: ")) +
                           std::to_string(LoadState()["balance"].get<int64_t>()));
  const auto offers = Offers();
  for (size_t i = 0; i < offers.size() && i < kSHOWN_OFFERS; ++i) {
    const std::string row = "Frame/Offers/Offer" + std::to_string(i);
    const bool done = IsCompleted(offers[i].id);
    const bool pending =
        std::find(m_Pending.begin(), m_Pending.end(), offers[i].id) != m_Pending.end();
    set(row + "/Title", offers[i].title);
    set(row + "/Reward", Korean() ? "루비 " + std::to_string(offers[i].reward) + "개"
                                  : std::to_string(offers[i].reward) + " rubies");
    set(row + "/Button/Label", done      ? Text("Done", "완료")
                               : pending ? "..."
                                         : Text("Complete", "완료하기"));
    if (ui::Node* button = m_Sheet->Find(row + "/Button"))
      if (auto* sprite = button->GetComponent<ui::Sprite>())
        sprite->SetSpriteName(done ? "button_grey" : "button_accent");
  }
}

}  // namespace platform
