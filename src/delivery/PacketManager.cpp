/*
 * Works through its queue as DownloadManager does, except that the head gets its first Step on the
 * Update after Execute and that listeners are reached only through the class-wide list.
 */
#include "delivery/PacketManager.h"

#include "platform/Host.h"

namespace Tirvex {

namespace {
// Returns the owning pointer by reference so that DisposeObject can swap in a new list. A
// reference taken from OnConnect before that swap is no longer valid after it.
std::unique_ptr<ConnectListeners>& OnConnectSlot() {
  static std::unique_ptr<ConnectListeners> s_OnConnect = std::make_unique<ConnectListeners>();
  return s_OnConnect;
}
}  // namespace

ConnectListeners& PacketManager::OnConnect() {
  return *OnConnectSlot();
}

void PacketManager::AddPacket(std::shared_ptr<BasedPacket> packet) {
  if (packet) m_Queue.push_back(std::move(packet));
}

void PacketManager::Update(const platform::FrameTime& time) {
  if (m_IsDownloading) {
    if (m_Queue.empty()) {
      m_IsDownloading = false;
      return;
    }
    auto head = m_Queue.front();
    head->Step(time);
    return;
  }
  if (m_Queue.empty()) return;
  m_IsDownloading = true;
  OnConnect().Call(true);
  auto head = m_Queue.front();
  BasedPacket* raw = head.get();
  head->Execute([this, raw] { ResultDownload(raw); });
}

void PacketManager::ResultDownload(BasedPacket* finished) {
  // A packet that is no longer the head has already been dropped from the queue, so nothing is
  // popped or disposed for it.
  if (m_Queue.empty() || m_Queue.front().get() != finished) {
    m_IsDownloading = false;
    return;
  }
  auto packet = m_Queue.front();
  m_Queue.pop_front();
  packet->DisposePacket();
  if (m_Queue.empty()) OnConnect().Call(false);
  m_IsDownloading = false;
}

void PacketManager::DisposeObject() {
  // Must come before the list is replaced, or the current listeners would not hear the final
  // false.
  OnConnect().Call(false);
  // Drop every subscriber: the list is class-wide, so a fresh manager starts with none.
  OnConnectSlot() = std::make_unique<ConnectListeners>();
  auto queue = std::move(m_Queue);
  m_Queue.clear();
  for (auto& packet : queue) packet->DisposePacket();
  m_IsDownloading = false;
  SingletonSceneObject<PacketManager>::DisposeObject();
}

}  // namespace Tirvex
