/*
 * Fills one notice slot with its picture and opens its link when touched. UpdateUI clears the
 * slot, then shows a cached picture at once or queues a download whose answer comes back to
 * ShowDownloaded. Both ways to a picture end in ShowPicture, which sizes the touch area and tells
 * UINotice that heights have changed; a failed download tells it too, so the list need not wait
 * for that slot.
 */
#include "server/UINoticeSlot.h"

#include <cctype>
#include <string>

#include "delivery/BasedPacket.h"
#include "delivery/PacketManager.h"
#include "frame/GameManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/sandbox/SandboxBackendPlatform.h"
#include "platform/ui/Collider.h"
#include "platform/ui/Node.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Texture.h"
#include "server/NoticeCache.h"
#include "server/UINotice.h"
#include "services/AppEventManager.h"

namespace {

// Links from the server open in the browser only as web pages.
bool IsWebAddress(const std::string& address) {
  auto starts = [&](const char* scheme) {
    size_t n = std::char_traits<char>::length(scheme);
    if (address.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    return true;
  };
  return (starts("http://") || starts("https://")) && platform::Device::IsOpenableAddress(address);
}

}  // namespace

void UINoticeSlot::Initialization() {
  m_BoxCollider = GetNode()->GetComponent<ui::Collider>();
  ui::Node* texture = GetNode()->Find("Texture");
  m_Texture = texture ? texture->GetComponent<ui::Texture>() : nullptr;
  if (!m_BoxCollider || !m_Texture) {
    ReportBindFailure("a notice slot needs a collider and a texture 'Texture'");
    return;
  }
  BindHandler("OnBtn", [this] { OnBtn(); });
}

void UINoticeSlot::DisposeObject() {
  // A download still queued must not reach a slot that is gone.
  *m_Self = nullptr;
  if (m_Packet) m_Packet->DisposePacket();
  m_Packet.reset();
}

float UINoticeSlot::PictureHeight() const {
  return m_bHasPicture ? m_Height : 0;
}

void UINoticeSlot::UpdateUI(const NoticeData& data) {
  m_Data = data;
  m_bHasPicture = false;
  m_bFailed = false;
  // A slot fresh from its pool may not have bound its nodes yet.
  if (!m_Texture || !m_BoxCollider) Initialization();
  if (!m_Texture || !m_BoxCollider) {
    m_bFailed = true;
    return;
  }
  GetNode()->SetActive(true);
  // Picture and touch area stay off until ShowPicture turns them back on, so a slot filled again
  // neither shows the previous notice's picture nor takes touches for it.
  m_Texture->GetNode()->SetActive(false);
  m_BoxCollider->enabled = false;
  if (auto image = NoticeCache::Read(data.IMAGE_PATH)) {
    ShowPicture(std::move(image));
    return;
  }
  auto packet = std::make_shared<Tirvex::BytesPacket>();
  packet->SetPath(data.IMAGE_PATH);
  // The callback checks two things: the lock fails once the slot is destroyed, and the pointer
  // inside is null once it is disposed.
  std::weak_ptr<UINoticeSlot*> self = m_Self;
  std::string path = data.IMAGE_PATH;
  packet->SetResultCallback(
      [self, path](const std::string& error, std::optional<std::vector<uint8_t>> bytes) {
        auto alive = self.lock();
        if (!alive || !*alive) return;
        (*alive)->ShowDownloaded(path, error, std::move(bytes));
      });
  m_Packet = packet;
  Tirvex::PacketManager::Instance().AddPacket(packet);
}

void UINoticeSlot::ShowDownloaded(const std::string& path, const std::string& error,
                                  std::optional<std::vector<uint8_t>> bytes) {
  m_Packet.reset();
  auto image = error.empty() && bytes ? NoticeCache::Decode(*bytes) : nullptr;
  if (!image) {
    platform::LogWarning("notice: no picture from " + path +
                         (error.empty() ? std::string(" (not a picture)") : ": " + error));
    m_bFailed = true;
    Tirvex::GameManager::Instance().Notify<UINotice>(UINotice::kNOTIFY::UpdateHeight);
    return;
  }
  // The image is passed as a copy of the pointer, as the cache write still needs it; only bytes
  // that decoded get this far.
  ShowPicture(image);
  NoticeCache::Write(path, *bytes, *image);
}

void UINoticeSlot::ShowPicture(std::shared_ptr<ui::Image> image) {
  float w = static_cast<float>(image->Width());
  float h = static_cast<float>(image->Height());
  m_Texture->SetImage(std::move(image));
  m_Texture->MakePixelPerfect();
  ui::Node* node = m_Texture->GetNode();
  node->SetActive(true);
  node->size = {w, h};
  // The centre lies half a height down: a picture 200 high sits at -100 and spans 0 to -200.
  node->position = {0, -h / 2};
  m_BoxCollider->size = {w, h};
  m_BoxCollider->center = {0, -h / 2};
  m_BoxCollider->enabled = true;
  // Flag and height are set before the notify, since PictureHeight answers 0 without the flag.
  m_bHasPicture = true;
  m_Height = h;
  Tirvex::GameManager::Instance().Notify<UINotice>(UINotice::kNOTIFY::UpdateHeight);
}

void UINoticeSlot::OnBtn() {
  if (m_Data.AOS_URL.empty()) return;
  if (!IsWebAddress(m_Data.AOS_URL)) {
    platform::LogWarning("notice: a link that is not a web page is not opened");
    return;
  }
  platform::Device::Instance().OpenAddress(m_Data.AOS_URL);
  Tirvex::GameManager::Instance().Notify<UINotice>(UINotice::kNOTIFY::UpdateIsTouchBanner);
  AppEventManager::Instance().IngameBanner(m_Data.APP_EVENT, true);
}
