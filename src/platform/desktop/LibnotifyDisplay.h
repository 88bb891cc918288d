#pragma once
// Shows local notifications through the desktop session's notification service (libnotify,
// over the session bus). Create it only for a windowed run: without a session bus it reports
// once and shows nothing.
#include <map>
#include <memory>
#include <string>

#include "platform/sandbox/SandboxNotifications.h"

namespace platform {

class LibnotifyDisplay : public NotificationDisplay {
 public:
  explicit LibnotifyDisplay(const std::string& applicationName);
  ~LibnotifyDisplay() override;
  LibnotifyDisplay(const LibnotifyDisplay&) = delete;
  LibnotifyDisplay& operator=(const LibnotifyDisplay&) = delete;

  void Show(int id, const std::string& title, const std::string& text) override;
  void Close(int id) override;

 private:
  bool m_bReady = false;
  bool m_bReported = false;
  // The notifications on show, by the game's id (GObject references).
  std::map<int, void*> m_Shown;
};

}  // namespace platform
