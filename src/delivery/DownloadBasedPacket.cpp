/*
 * Keeps the start and end state common to all packets: Execute stores the completion and marks the
 * packet running, and Finish hands control back through it.
 */
#include "delivery/DownloadBasedPacket.h"

namespace Tirvex {

void DownloadBasedPacket::Execute(std::function<void()> completion) {
  m_Completion = std::move(completion);
  m_bRunning = true;
}

void DownloadBasedPacket::DisposePacket() {
  m_ProgressCallback = nullptr;
}

void DownloadBasedPacket::InvokeProgress(float progress) {
  if (m_ProgressCallback) {
    auto callback = m_ProgressCallback;  // the callback may dispose this packet
    callback(progress);
  }
}

void DownloadBasedPacket::Finish() {
  if (m_bFinished) return;
  m_bFinished = true;
  m_bRunning = false;
  // Moved to a local so the call no longer depends on this packet's members.
  auto completion = std::move(m_Completion);
  m_Completion = nullptr;
  if (completion) completion();
}

}  // namespace Tirvex
