#pragma once
// The small HTTP queue: plain requests that are not content bundles (notice and banner
// pictures) run one at a time in the order added, at most one start per frame. The class-wide
// OnConnect list hears true at the start of each packet and false once the queue is empty.
// A scene-object singleton; DisposeObject tells OnConnect false, drops its listeners and the
// queue.
#include <deque>
#include <memory>

#include "delivery/BasedPacket.h"
#include "frame/ConnectionListeners.h"
#include "frame/SingletonSceneObject.h"

namespace Tirvex {

class PacketManager : public SingletonSceneObject<PacketManager> {
 public:
  static ConnectListeners& OnConnect();

  std::deque<std::shared_ptr<BasedPacket>> m_Queue;
  bool m_IsDownloading = false;

  void AddPacket(std::shared_ptr<BasedPacket> packet);
  void Update(const platform::FrameTime& time) override;
  void DisposeObject() override;

 private:
  void ResultDownload(BasedPacket* finished);
};

}  // namespace Tirvex
