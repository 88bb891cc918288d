/*
 * Runs bundle fetches as routines that advance one step per frame over a shared BundleStore. Both
 * Step methods wait until Request has a handle from the cache, poll it, hand the outcome to Report
 * and end with Finish. BundlePacketBase owns that handle and cancels it on disposal or
 * destruction. Report comes before Finish, so the receiver has the bundle before the completion
 * runs.
 */
#include "delivery/DownloadBundlePacket.h"

#include "platform/Host.h"
#include "platform/Http.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleCache.h"

namespace Tirvex {

BundleStore::~BundleStore() {
  // Reverse member order would already destroy the cache before the client; the explicit reset
  // keeps that true if the fields are rearranged.
  cache.reset();
}

BundlePacketBase::~BundlePacketBase() {
  ReleaseRequest();
}

void BundlePacketBase::DisposePacket() {
  DownloadBasedPacket::DisposePacket();
  m_ResultCallback = nullptr;
  ReleaseRequest();
}

void BundlePacketBase::ReleaseRequest() {
  if (m_Request) {
    m_Request->Cancel();  // nothing for a finished request
    m_Request.reset();
  }
}

bool BundlePacketBase::Request() {
  if (m_Request) return true;
  // A cache that is not ready is no error: the packet stays in its state and tries again on the
  // next Step.
  if (!m_Store || !m_Store->cache || !m_Store->cache->IsReady()) return false;
  m_Request = m_Store->cache->Get(m_sPath, m_sBundleName, m_Hash, m_uCRC);
  return true;
}

void BundlePacketBase::Report(bool isError, std::shared_ptr<platform::BundleArchive> bundle) {
  // Moved out before the call, so a second Report does nothing and the function stays alive even
  // if the field is changed while it runs.
  auto callback = std::move(m_ResultCallback);
  m_ResultCallback = nullptr;
  if (callback) callback(isError, m_sBundleName, std::move(bundle));
}

void DownloadBundlePacket::Step(const platform::FrameTime& time) {
  if (!IsRunning()) return;
  switch (m_Step) {
    case kSTEP::Request:
      if (!m_Store) {
        Report(true, nullptr);
        Finish();
        return;
      }
      if (Request()) m_Step = kSTEP::Poll;
      return;
    case kSTEP::Poll:
      if (m_Request->IsDone()) {
        m_Bundle = m_Request->Bundle();
        const bool downloaded = !m_Request->FromCache();
        Report(false, m_Bundle);
        if (!downloaded) {
          InvokeProgress(1.f);
          m_Bundle.reset();
          ReleaseRequest();
          Finish();
          return;
        }
        m_Step = kSTEP::WaitResult;
        m_fWait = 0;
      } else if (m_Request->HasError()) {
        Report(true, nullptr);
        ReleaseRequest();
        Finish();
      } else {
        InvokeProgress(m_Request->Progress());
      }
      return;
    case kSTEP::WaitResult:
    case kSTEP::WaitProgress:
    case kSTEP::WaitRelease:
      // With frames of 0.2 s the sum goes 0.2, 0.4, 0.6 and the third frame moves on. The extra
      // 0.1 s is dropped, so a wait is never shorter than kSTEP_WAIT.
      m_fWait += time.deltaTime;
      if (m_fWait < kSTEP_WAIT) return;
      m_fWait = 0;
      if (m_Step == kSTEP::WaitResult) {
        InvokeProgress(m_Request ? m_Request->Progress() : 1.f);
        m_Step = kSTEP::WaitProgress;
      } else if (m_Step == kSTEP::WaitProgress) {
        // With auto-release off the packet holds the bundle for one more wait, until the last
        // branch drops it.
        if (m_bAutoRelease) m_Bundle.reset();
        m_Step = kSTEP::WaitRelease;
      } else {
        m_Bundle.reset();
        ReleaseRequest();
        Finish();
      }
      return;
  }
}

void AssetBundleLoadPacket::Step(const platform::FrameTime&) {
  if (!IsRunning()) return;
  if (!m_bRequested) {
    if (!m_Store) {
      Report(true, nullptr);
      Finish();
      return;
    }
    if (!Request()) return;
    // The frame that issues the request does not look at it; polling starts with the next Step.
    m_bRequested = true;
    return;
  }
  if (m_Request->HasError()) {
    Report(true, nullptr);
    ReleaseRequest();
    Finish();
    return;
  }
  InvokeProgress(m_Request->Progress());
  if (!m_Request->IsDone()) return;
  auto bundle = m_Request->Bundle();
  // A request can be done and still have no bundle, which is reported as an error.
  if (!bundle) {
    Report(true, nullptr);
  } else {
    Report(false, bundle);
    InvokeProgress(m_Request->Progress());
  }
  // The packet keeps nothing after it finishes, so releasing or not only differs in timing.
  ReleaseRequest();
  Finish();
}

}  // namespace Tirvex
