#pragma once
// One notice in the notice list (pooled): its picture, taken from the device's cache or
// downloaded once, and a touch that opens the notice's link. When its picture arrives the
// slot takes the picture's size (its touch area hangs below the slot's origin) and tells the
// list to stack the slots again.
//
// Template "Prefabs/UI/Notice/UINoticeSlot": a collider on the slot and "Texture" (a texture).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/TxObject.h"
#include "server/SERVER_DATA.h"

namespace ui {
class Collider;
class Image;
class Texture;
}  // namespace ui

namespace Tirvex {
class BytesPacket;
}

class UINoticeSlot : public Tirvex::TxObject {
 public:
  ui::Collider* m_BoxCollider = nullptr;
  ui::Texture* m_Texture = nullptr;
  NoticeData m_Data;
  std::shared_ptr<Tirvex::BytesPacket> m_Packet;

  void Initialization() override;
  void DisposeObject() override;
  // Shows the slot with the notice's picture: cached, or downloaded (then cached).
  void UpdateUI(const NoticeData& data);
  // The touch: the link in the browser (http and https only).
  void OnBtn();

  // The picture's height; 0 while it has none (not arrived, or failed).
  float PictureHeight() const;
  bool HasPicture() const { return m_bHasPicture; }
  // The download ended without a picture: the slot takes no room.
  bool IsFailed() const { return m_bFailed; }

 private:
  void ShowPicture(std::shared_ptr<ui::Image> image);
  // The answer of the picture download started by UpdateUI.
  void ShowDownloaded(const std::string& path, const std::string& error,
                      std::optional<std::vector<uint8_t>> bytes);
  bool m_bHasPicture = false;
  bool m_bFailed = false;
  float m_Height = 0;
  std::shared_ptr<UINoticeSlot*> m_Self = std::make_shared<UINoticeSlot*>(this);
};
