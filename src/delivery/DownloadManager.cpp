/*
 * Runs the packet at the head of the queue frame by frame. Update starts it with Execute and a
 * first Step, then steps it on later frames until its Finish calls ResultDownload, which removes
 * and disposes it. m_bDownloading tells the two phases apart.
 */
#include "delivery/DownloadManager.h"

#include "delivery/DownloadFilePacket.h"
#include "frame/ConnectionListeners.h"
#include "platform/Host.h"

namespace Tirvex {

void DownloadManager::AddPacket(std::shared_ptr<DownloadBasedPacket> packet) {
  if (packet) m_Queue.push_back(std::move(packet));
}

void DownloadManager::ExecuteConnectedCallback(bool connected) {
  if (m_Connected) {
    // A copy is called because the callback may replace or clear m_Connected.
    auto callback = m_Connected;
    callback(connected);
  }
  ConnectionSources().DownloadManager.Call(connected);
}

void DownloadManager::Update(const platform::FrameTime& time) {
  if (m_bDownloading) {
    if (m_Queue.empty()) {
      m_bDownloading = false;
      return;
    }
    auto head = m_Queue.front();  // kept alive while it runs, whatever its callbacks do
    m_fConnectingTime += time.unscaledDeltaTime;
    head->Step(time);
    return;
  }
  if (m_Queue.empty()) return;
  m_bDownloading = true;
  m_fExecuteTime = static_cast<float>(time.realtimeSinceStartup);
  m_fConnectingTime = 0;
  ExecuteConnectedCallback(true);
  auto head = m_Queue.front();
  // The completion is stored inside the packet, so capturing a shared pointer would make the
  // packet own itself; the raw pointer serves only to compare identity.
  DownloadBasedPacket* raw = head.get();
  head->Execute([this, raw] { ResultDownload(raw); });
  head->Step(time);
}

void DownloadManager::ResultDownload(DownloadBasedPacket* finished) {
  // The queue may have been emptied (disposed) while the packet ran.
  if (m_Queue.empty() || m_Queue.front().get() != finished) {
    m_bDownloading = false;
    return;
  }
  auto packet = m_Queue.front();
  m_Queue.pop_front();
  packet->DisposePacket();
  if (m_Queue.empty()) {
    auto* text = dynamic_cast<DownloadTextPacket*>(packet.get());
    if (!(text && text->IsDoNotHideProgress())) ExecuteConnectedCallback(false);
  }
  // Cleared last; a packet added by the callbacks above waits for the next Update.
  m_bDownloading = false;
}

void DownloadManager::DisposeObject() {
  if (m_Connected) {
    auto callback = m_Connected;
    callback(false);
  }
  m_Connected = nullptr;
  // Moved to a local so that changes to m_Queue during disposal cannot disturb the loop.
  auto queue = std::move(m_Queue);
  m_Queue.clear();
  for (auto& packet : queue) packet->DisposePacket();
  m_bDownloading = false;
  SingletonSceneObject<DownloadManager>::DisposeObject();
}

}  // namespace Tirvex
