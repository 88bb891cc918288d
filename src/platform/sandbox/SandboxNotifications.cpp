#include "platform/sandbox/SandboxNotifications.h"

#include <algorithm>
#include <chrono>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

namespace platform {

namespace {
Notifications* g_Installed = nullptr;

NotificationPermission ConfiguredPermission() {
  const std::string value = Settings::Instance().GetString("notifications.permission", "granted");
  if (value == "denied") return NotificationPermission::Denied;
  if (value == "denied_forever") return NotificationPermission::DeniedAndDontAskAgain;
  return NotificationPermission::Granted;
}
}  // namespace

Notifications& NotificationService() {
  if (g_Installed) return *g_Installed;
  static SandboxNotifications standard;
  return standard;
}

void SetNotificationService(Notifications* service) {
  g_Installed = service;
}

SandboxNotifications::SandboxNotifications(Clock clock,
                                           std::unique_ptr<NotificationDisplay> display)
    : m_Clock(std::move(clock)), m_Display(std::move(display)) {}

SandboxNotifications::~SandboxNotifications() = default;

int64_t SandboxNotifications::Now() const {
  if (m_Clock) return m_Clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SandboxNotifications::Initialize(const std::string& channelId, const std::string& channelName,
                                      const std::string& description) {
  m_Channel = channelId;
  LogInfo("notifications: channel \"" + channelId + "\" (" + channelName + ": " + description +
          ")");
  Record();
}

bool SandboxNotifications::HasPermission() const {
  return ConfiguredPermission() == NotificationPermission::Granted;
}

void SandboxNotifications::RequestPermission(std::function<void(NotificationPermission)> done) {
  if (done) done(ConfiguredPermission());
}

void SandboxNotifications::Schedule(int id, const std::string& title, const std::string& text,
                                    int64_t delaySeconds) {
  Cancel(id);
  m_List.push_back({id, title, text, Now() + delaySeconds * 1000, false});
  LogInfo("notifications: " + std::to_string(id) + " in " + std::to_string(delaySeconds) + " s");
  Record();
}

void SandboxNotifications::Cancel(int id) {
  auto it = std::find_if(m_List.begin(), m_List.end(),
                         [id](const LocalNotification& n) { return n.id == id; });
  if (it == m_List.end()) return;
  if (it->delivered && m_Display) m_Display->Close(id);
  m_List.erase(it);
  Record();
}

void SandboxNotifications::CancelAll() {
  for (const auto& n : m_List)
    if (n.delivered && m_Display) m_Display->Close(n.id);
  const bool had = !m_List.empty();
  m_List.clear();
  if (had) Record();
}

void SandboxNotifications::Poll() {
  bool changed = false;
  const int64_t now = Now();
  for (auto& n : m_List) {
    if (n.delivered || n.fireAtMs > now) continue;
    n.delivered = true;
    changed = true;
    if (m_Display) m_Display->Show(n.id, n.title, n.text);
  }
  if (changed) Record();
}

void SandboxNotifications::Record() const {
  Json list = Json::array();
  for (const auto& n : m_List)
    list.push_back(Json{{"id", n.id},
                        {"title", n.title},
                        {"text", n.text},
                        {"fire_at", n.fireAtMs},
                        {"delivered", n.delivered}});
  Json record{{"channel", m_Channel}, {"notifications", std::move(list)}};
  if (!WriteFileAtomic(Resources::Instance().DataDir() / kRECORD_FILE, record.dump(1)))
    LogWarning("notifications: the record could not be written");
}

}  // namespace platform
