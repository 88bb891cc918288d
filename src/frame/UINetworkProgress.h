#pragma once
// The busy indicator: shown while a server call, an ad, an offerwall, a purchase or (on
// request) a download is running. It blocks input the moment it shows, but its spinner only
// appears once it has been up longer than kDELAY_TIME, so quick operations never flash one.
// While it is up the back key does nothing.
//
// It listens to the connection lists of the managers that do such work (ConnectionSources):
// OnConnect(true) shows it, OnConnect(false) hides it. A download that reports its end through
// UpdatePercent keeps it up until the frame after the next Hide.
//
// Template nodes: "Blocker" (a full-screen touch area) and "Spinner" (the spinner picture).
#include <array>

#include "frame/ConnectionListeners.h"
#include "frame/TxLayer.h"

namespace ui {
class Sprite;
}

class UINetworkProgress : public Tirvex::TxLayer {
 public:
  enum class kSTATE { None = 0, Show = 1, Hide = 2, End = 3 };
  enum kNOTIFY { ConnectDownloadState = 0, DisconnectDownloadState = 1 };

  // Seconds; kept for the download manager, which does not consult it here.
  float kDOWNLOAD_TIME_OUT = 15;
  // Seconds the indicator is up before its spinner shows.
  float kDELAY_TIME = 0.15f;
  ui::Sprite* m_SpriteProgress = nullptr;
  float m_fShowTime = 0;
  kSTATE m_State = kSTATE::None;

  ~UINetworkProgress() override;

  void Initialization() override;
  void DisposeObject() override;
  void Update(const platform::FrameTime& time) override;
  void Notify(int value) override;
  void OnEscapeEvent() override {}
  void Show() override;
  void Hide() override;

  void UpdateState(bool connect);
  void UpdatePercent(float time, bool end);

  // Whether the spinner can be seen (tests and tools).
  bool IsSpinnerVisible() const;

 private:
  void SetSpinnerAlpha(float alpha);
  void Unregister();

  std::array<Tirvex::ConnectListeners::Id, 5> m_ResidentIds{};
  Tirvex::ConnectListeners::Id m_DownloadId = 0;
};
