/*
 * Shows and closes desktop notifications through libnotify, each under the caller's id. Show
 * stores the reference it owns in m_Shown, and Close or the destructor releases it. If libnotify
 * cannot be initialised, Show does nothing.
 */
#include "platform/desktop/LibnotifyDisplay.h"

#include <libnotify/notify.h>

#include "platform/Log.h"

namespace platform {

namespace {
NotifyNotification* AsNotification(void* p) {
  return static_cast<NotifyNotification*>(p);
}
}  // namespace

LibnotifyDisplay::LibnotifyDisplay(const std::string& applicationName) {
  m_bReady = notify_is_initted() || notify_init(applicationName.c_str());
  if (!m_bReady) LogWarning("notifications: the desktop notification service is not available");
}

LibnotifyDisplay::~LibnotifyDisplay() {
  // This only drops the references; unlike Close, it does not ask the service to take the
  // notifications down.
  for (auto& [id, n] : m_Shown) g_object_unref(G_OBJECT(AsNotification(n)));
  m_Shown.clear();
  if (m_bReady) notify_uninit();
}

void LibnotifyDisplay::Show(int id, const std::string& title, const std::string& text) {
  if (!m_bReady) return;
  // Showing an id again replaces its notification. Without this call the assignment at the end
  // would overwrite the old reference and leak it.
  Close(id);
  NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), nullptr);
  notify_notification_set_app_name(n, notify_get_app_name());
  GError* error = nullptr;
  if (!notify_notification_show(n, &error)) {
    // Only the first failure is logged, so a service that stays away does not fill the log.
    if (!m_bReported)
      LogWarning(std::string("notifications: not shown (") + (error ? error->message : "") + ")");
    m_bReported = true;
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(n));
    return;
  }
  m_Shown[id] = n;
}

void LibnotifyDisplay::Close(int id) {
  auto it = m_Shown.find(id);
  if (it == m_Shown.end()) return;
  NotifyNotification* n = AsNotification(it->second);
  notify_notification_close(n, nullptr);
  g_object_unref(G_OBJECT(n));
  m_Shown.erase(it);
}

}  // namespace platform
