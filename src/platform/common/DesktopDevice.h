#pragma once
// The device services of a Linux desktop (see platform/Device.h).
#include <string>

#include "platform/Device.h"

namespace platform {

class DesktopDevice : public Device {
 public:
  bool OpenAddress(const std::string& address) override;
  void Vibrate() override;
  void SetClipboard(const std::string& text) override;
  std::string GetClipboard() override;
  void Quit() override;
  bool SaveScreenshot(const std::string& pngPath) override;

  int SdkLevel() override { return 0; }
  std::string DeviceModel() override;
  std::string PlatformName() override { return "Linux"; }
  std::string ApplicationVersion() override;
  std::string AdvertisingId() override;
  int64_t UtcNowMilliseconds() override;

  // Vibrations asked for so far (there is no motor to feel them).
  int VibrationCount() const { return m_Vibrations; }

 private:
  int m_Vibrations = 0;
  std::string m_Clipboard;  // used while SDL's video subsystem is not running
  std::string m_AdvertisingId;
  std::string m_DeviceModel;
};

}  // namespace platform
