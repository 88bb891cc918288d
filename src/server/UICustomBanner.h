#pragma once
// The rotating promotion banner fed by the server configuration's CUSTOM_BANNER list (read in
// the player's language). When created it downloads, one after another, the pictures not yet
// in the device's picture cache (shared with the notices); once every download has ended the
// order is shuffled. While shown it puts up the next banner every five seconds, starting over
// (and shuffling again) past the last one; a banner without a cached picture is passed over and
// the previous picture stays. With no picture at all nothing shows. A touch reports the banner
// and opens its link (web pages only).
//
// The lobby hosts it (beside its episode button) and shows it only while the lobby scene is on.
//
// Template "Prefabs/UI/Common/UICustomBanner": "Banner" (hidden until a picture is up) with a
// collider and button (OnTouch) and "Banner/Texture" (a texture; its size is the widget's).
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "content/Constants.h"
#include "frame/TxLayer.h"
#include "server/SERVER_DATA.h"

namespace ui {
class Collider;
class Texture;
}  // namespace ui

namespace Tirvex {
class BytesPacket;
}

class UICustomBanner : public Tirvex::TxLayer {
 public:
  static constexpr const char* kPREFAB = Constants::kPREFAB_UI_CUSTOM_BANNER;
  // Seconds each banner stands.
  static constexpr float kROTATION_SECONDS = 5;

  // --- bound to the template
  ui::Texture* m_Texture = nullptr;
  ui::Node* m_RootOfBanner = nullptr;
  ui::Collider* m_Collider = nullptr;

  // --- downloads
  std::shared_ptr<Tirvex::BytesPacket> m_Packet;
  std::vector<CustomBannerData> m_ListOfPacket;  // pictures still to download
  size_t m_PacketCount = 0;                      // the download in progress
  bool m_IsLoad = false;                         // every download has ended

  // --- rotation
  size_t m_BannerCount = 0;  // the banner on show (or next to show)
  std::vector<CustomBannerData> m_ListOfCustomBannerData;
  std::vector<CustomBannerData> m_ListOfDownloadData;  // the pictures that arrived
  bool m_Coroutine = false;                            // the rotation runs
  float m_fWait = 0;                                   // seconds until the next banner
  bool m_bWaitingFirst = false;                        // shown, waiting for the downloads

  void Initialization() override;
  void DisposeObject() override;
  void Show() override;
  void Hide() override;
  void Update(const platform::FrameTime& time) override;

  void PlayCoroutine();
  void StopCoroutine();
  void OnTouch();

  // The banner whose picture is up, if any.
  const CustomBannerData* Shown() const;
  // Random numbers for the shuffle (tests seed them).
  std::mt19937& Random() { return m_Random; }

 private:
  void DownloadNext();
  void OnDownloaded(const std::string& imagePath, const std::string& error,
                    std::optional<std::vector<uint8_t>> bytes);
  void FinishLoading();
  void Shuffle();
  // Puts up the banner at m_BannerCount; false when its picture is not in the cache.
  bool ShowCurrent();
  // Moves to the next banner (starting over and shuffling past the last).
  void Advance();

  std::optional<CustomBannerData> m_Shown;
  std::mt19937 m_Random{std::random_device{}()};
  std::shared_ptr<UICustomBanner*> m_Self = std::make_shared<UICustomBanner*>(this);
};
