#pragma once
// The download queue: every content fetch (bundle list, manifest, bundles) and the small HTTP
// requests of the sharing code run through here, strictly one at a time in the order added, at
// most one start per frame. While a packet runs the connection indicator is told true; it is
// told false when the queue empties (unless the last packet asked to keep it up). The
// indicator is the callback set with SetOnConnected, and the download list of the connection
// sources, which the busy indicator joins on request.
//
// A scene-object singleton; DisposeObject drops every queued packet without running it.
#include <deque>
#include <functional>
#include <memory>

#include "delivery/DownloadBasedPacket.h"
#include "frame/SingletonSceneObject.h"

namespace Tirvex {

class DownloadManager : public SingletonSceneObject<DownloadManager> {
 public:
  std::function<void(bool)> m_Connected;
  std::deque<std::shared_ptr<DownloadBasedPacket>> m_Queue;
  bool m_bDownloading = false;
  float m_fExecuteTime = 0;
  float m_fConnectingTime = 0;

  void AddPacket(std::shared_ptr<DownloadBasedPacket> packet);
  void SetOnConnected(std::function<void(bool)> callback) { m_Connected = std::move(callback); }
  void ExecuteConnectedCallback(bool connected);
  size_t QueuedCount() const { return m_Queue.size(); }

  void Update(const platform::FrameTime& time) override;
  void DisposeObject() override;

 private:
  void ResultDownload(DownloadBasedPacket* finished);
};

}  // namespace Tirvex
