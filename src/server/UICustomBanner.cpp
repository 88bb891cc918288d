/*
 * Runs the banner in two phases that meet in FinishLoading. Initialization queues the pictures the
 * cache lacks, and DownloadNext and OnDownloaded call each other in turn until the queue is used
 * up. From then on Update counts down and Advance walks the shuffled list, with ShowCurrent
 * reading pictures back from the cache. Show may come before or after the downloads end:
 * m_bWaitingFirst records an early one, so that FinishLoading can put up the first banner.
 */
#include "server/UICustomBanner.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "delivery/BasedPacket.h"
#include "delivery/PacketManager.h"
#include "platform/Device.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Node.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Texture.h"
#include "server/DataManager.h"
#include "server/NoticeCache.h"
#include "services/AppEventManager.h"

namespace {

bool StartsWithWebScheme(const std::string& address) {
  auto starts = [&](const std::string& scheme) {
    if (address.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace

void UICustomBanner::Initialization() {
  TxLayer::Initialization();
  EscapeEvent = false;
  TopCheckable = false;
  m_RootOfBanner = FindPart("Banner");
  ui::Node* texture = FindPart("Banner/Texture");
  m_Texture = texture ? texture->GetComponent<ui::Texture>() : nullptr;
  m_Collider = m_RootOfBanner ? m_RootOfBanner->GetComponent<ui::Collider>() : nullptr;
  if (!m_RootOfBanner || !m_Texture || !m_Collider) {
    ReportBindFailure("a custom banner needs 'Banner' (collider, button) and 'Banner/Texture'");
    return;
  }
  BindHandler("OnTouch", [this] { OnTouch(); });
  m_RootOfBanner->SetActive(false);

  m_PacketCount = 0;
  m_BannerCount = 0;
  m_IsLoad = false;
  m_ListOfCustomBannerData = DataManager::Instance().m_ServerData.CUSTOM_BANNER;
  m_ListOfPacket.clear();
  for (const CustomBannerData& banner : m_ListOfCustomBannerData)
    if (!banner.IMAGE_PATH.empty() && !NoticeCache::Read(banner.IMAGE_PATH))
      m_ListOfPacket.push_back(banner);
  // With nothing to download this goes straight to FinishLoading, so m_IsLoad is already true when
  // Initialization returns.
  DownloadNext();
}

void UICustomBanner::DisposeObject() {
  // A download still queued must not reach a banner that is gone.
  *m_Self = nullptr;
  if (m_Packet) m_Packet->DisposePacket();
  m_Packet.reset();
  m_ListOfPacket.clear();
  m_ListOfDownloadData.clear();
  m_ListOfCustomBannerData.clear();
  StopCoroutine();
  TxLayer::DisposeObject();
}

// Starts the download at m_PacketCount, or ends the loading phase once the count reaches the
// length of the queue.
void UICustomBanner::DownloadNext() {
  if (m_PacketCount >= m_ListOfPacket.size()) {
    FinishLoading();
    return;
  }
  const std::string path = m_ListOfPacket[m_PacketCount].IMAGE_PATH;
  auto packet = std::make_shared<Tirvex::BytesPacket>();
  packet->SetPath(path);
  // The callback holds no owning reference to the banner. It gives up in two cases: the pointer
  // inside was nulled by DisposeObject, or the banner was destroyed and the lock fails.
  std::weak_ptr<UICustomBanner*> self = m_Self;
  packet->SetResultCallback(
      [self, path](const std::string& error, std::optional<std::vector<uint8_t>> bytes) {
        auto alive = self.lock();
        if (!alive || !*alive) return;
        (*alive)->OnDownloaded(path, error, std::move(bytes));
      });
  m_Packet = packet;
  Tirvex::PacketManager::Instance().AddPacket(packet);
}

void UICustomBanner::OnDownloaded(const std::string& imagePath, const std::string& error,
                                  std::optional<std::vector<uint8_t>> bytes) {
  // This download has ended, so DisposeObject must no longer find it as the one in progress.
  m_Packet.reset();
  // Decoding comes first because Write needs the decoded picture; bytes that are no picture never
  // reach the cache.
  auto image = error.empty() && bytes ? NoticeCache::Decode(*bytes) : nullptr;
  if (image && NoticeCache::Write(imagePath, *bytes, *image)) {
    m_ListOfDownloadData.push_back(m_ListOfPacket[m_PacketCount]);
  } else {
    // Passed over: the banner then shows only the pictures it has.
    platform::LogWarning("banner: no picture from " + imagePath +
                         (error.empty() ? std::string(" (not a picture)") : ": " + error));
  }
  // The count moves on after a failure too, so one bad picture cannot stall the rest. With three
  // queued and the second failing it still goes 0, 1, 2, 3, and the last step finishes the
  // loading.
  ++m_PacketCount;
  DownloadNext();
}

void UICustomBanner::FinishLoading() {
  m_ListOfPacket.clear();
  m_ListOfDownloadData.clear();
  m_PacketCount = 0;
  m_IsLoad = true;
  Shuffle();
  // The banner was shown while downloads were still running. Its first picture goes up now and
  // gets the full rotation time from here, not from the moment of Show.
  if (m_bWaitingFirst) {
    m_bWaitingFirst = false;
    m_BannerCount = 0;
    if (!ShowCurrent()) Advance();
    m_fWait = kROTATION_SECONDS;
  }
}

// Gives each banner a random key and sorts by it: keys 0.7, 0.2 and 0.5 for A, B and C give the
// order B, C, A. The banners are moved out of the list and back, so references into it do not
// survive a call.
void UICustomBanner::Shuffle() {
  std::uniform_real_distribution<double> key(0, 1);
  std::vector<std::pair<double, CustomBannerData>> keyed;
  keyed.reserve(m_ListOfCustomBannerData.size());
  for (CustomBannerData& banner : m_ListOfCustomBannerData)
    keyed.emplace_back(key(m_Random), std::move(banner));
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  m_ListOfCustomBannerData.clear();
  for (auto& [unused, banner] : keyed) m_ListOfCustomBannerData.push_back(std::move(banner));
}

void UICustomBanner::Show() {
  TxLayer::Show();
  PlayCoroutine();
}

void UICustomBanner::Hide() {
  StopCoroutine();
  TxLayer::Hide();
}

// A second call while the rotation runs changes nothing, so showing the banner twice does not
// restart its countdown.
void UICustomBanner::PlayCoroutine() {
  if (m_Coroutine) return;
  m_Coroutine = true;
  m_fWait = kROTATION_SECONDS;
  if (!m_IsLoad) {
    m_bWaitingFirst = true;
    return;
  }
  // The banner at the current position may have no cached picture; Advance then looks for the next
  // one that has.
  if (!ShowCurrent()) Advance();
}

void UICustomBanner::StopCoroutine() {
  m_Coroutine = false;
  m_bWaitingFirst = false;
}

void UICustomBanner::Update(const platform::FrameTime& time) {
  TxLayer::Update(time);
  if (!m_Coroutine || !m_IsLoad || !IsActive()) return;
  m_fWait -= time.deltaTime;
  if (m_fWait > 0) return;
  // The wait restarts at the full five seconds and drops the overshoot. If 0.01 seconds were left
  // and the frame took 0.03, the next banner still stands for five.
  m_fWait = kROTATION_SECONDS;
  Advance();
}

void UICustomBanner::Advance() {
  if (m_ListOfCustomBannerData.empty()) return;
  // At most one round: a list without any cached picture leaves the banner as it is.
  for (size_t tried = 0; tried < m_ListOfCustomBannerData.size(); ++tried) {
    // With three banners and the count at 2, this makes 3, which wraps to 0 and a new order. A
    // list of one wraps on each call and puts the same banner up again.
    ++m_BannerCount;
    if (m_BannerCount >= m_ListOfCustomBannerData.size()) {
      m_BannerCount = 0;
      Shuffle();
    }
    if (ShowCurrent()) return;
  }
}

// Nothing on screen is touched until the picture has been read, so a false result leaves the
// previous banner and its link in place.
bool UICustomBanner::ShowCurrent() {
  if (m_BannerCount >= m_ListOfCustomBannerData.size() || !m_Texture) return false;
  const CustomBannerData& banner = m_ListOfCustomBannerData[m_BannerCount];
  auto image = NoticeCache::Read(banner.IMAGE_PATH);
  if (!image) return false;
  // The size is read before the picture is moved into the texture, since the pointer is empty
  // afterwards.
  const float w = static_cast<float>(image->Width());
  const float h = static_cast<float>(image->Height());
  m_Texture->SetImage(std::move(image));
  m_Texture->MakePixelPerfect();
  m_Texture->GetNode()->size = {w, h};
  // The touch area follows the picture's size, which can differ from banner to banner.
  m_Collider->size = {w, h};
  m_RootOfBanner->SetActive(true);
  // A copy, because Shuffle may reorder the list while this banner is still up; a touch must
  // report and open what is on screen.
  m_Shown = banner;
  return true;
}

const CustomBannerData* UICustomBanner::Shown() const {
  return m_Shown ? &*m_Shown : nullptr;
}

// The touch is reported before the link is checked, so a banner with a refused link still counts
// as touched.
void UICustomBanner::OnTouch() {
  if (!m_Shown) return;
  AppEventManager::Instance().AppEventCustomBannerTouch(m_Shown->PROJECT_NAME,
                                                        m_Shown->LANGUAGE_CODE);
  if (!StartsWithWebScheme(m_Shown->URL) || !platform::Device::IsOpenableAddress(m_Shown->URL)) {
    platform::LogWarning("banner: a link that is not a web page is not opened");
    return;
  }
  platform::Device::Instance().OpenAddress(m_Shown->URL);
}
