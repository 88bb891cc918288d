#pragma once
// The two bundle packets of the download queue, both answered by the bundle cache:
// - DownloadBundlePacket fetches a bundle that is not cached (the cache stores it), then waits
//   three times 0.5 s (result, full progress, release) so each finished bundle stays on screen
//   for a moment before the next starts;
// - AssetBundleLoadPacket opens a bundle that is cached (downloading it again only when the
//   stored file turns out damaged).
// Both call their result callback once with (isError, bundle name, bundle). With auto-release on
// (the default) the packet lets go of the bundle when it finishes; whoever took it in the result
// callback keeps it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "delivery/DownloadBasedPacket.h"

namespace platform {
class BundleArchive;
class BundleCache;
class BundleRequest;
class Http;
}  // namespace platform

namespace Tirvex {

// The bundle cache of one content version with the HTTP client it downloads through; the
// cache goes first.
struct BundleStore {
  std::shared_ptr<platform::Http> http;
  std::unique_ptr<platform::BundleCache> cache;
  ~BundleStore();
};

class BundlePacketBase : public DownloadBasedPacket {
 public:
  using ResultCallback = std::function<void(bool isError, const std::string& name,
                                            std::shared_ptr<platform::BundleArchive> bundle)>;

  ResultCallback m_ResultCallback;
  std::string m_sBundleName;
  uint32_t m_uCRC = 0;
  std::string m_Hash;  // 32 hexadecimal digits
  bool m_bAutoRelease = true;

  ~BundlePacketBase() override;

  void DisposePacket() override;
  void SetResultCallback(ResultCallback callback) { m_ResultCallback = std::move(callback); }
  void SetStore(std::shared_ptr<BundleStore> store) { m_Store = std::move(store); }
  void SetBundleName(const std::string& name) { m_sBundleName = name; }
  void SetCRC(uint32_t crc) { m_uCRC = crc; }
  void SetHash(const std::string& hash) { m_Hash = hash; }
  void SetBundleAutoRelease(bool autoRelease) { m_bAutoRelease = autoRelease; }
  const std::string& GetBundleName() const { return m_sBundleName; }

 protected:
  // Issues the cache request once the cache is ready; false while waiting.
  bool Request();
  void Report(bool isError, std::shared_ptr<platform::BundleArchive> bundle);
  void ReleaseRequest();

  std::shared_ptr<BundleStore> m_Store;
  std::shared_ptr<platform::BundleRequest> m_Request;
  std::shared_ptr<platform::BundleArchive> m_Bundle;
};

// After a download the packet waits three times kSTEP_WAIT (the result, the full progress bar,
// the release) before the next packet starts. A bundle the cache already held (the manifest on
// every start with unchanged content) arrives with nothing to show, and finishes at once.
class DownloadBundlePacket : public BundlePacketBase {
 public:
  static constexpr float kSTEP_WAIT = 0.5f;
  void Step(const platform::FrameTime& time) override;

 private:
  enum class kSTEP { Request, Poll, WaitResult, WaitProgress, WaitRelease };
  kSTEP m_Step = kSTEP::Request;
  float m_fWait = 0;
};

class AssetBundleLoadPacket : public BundlePacketBase {
 public:
  void Step(const platform::FrameTime& time) override;

 private:
  bool m_bRequested = false;
};

}  // namespace Tirvex
