#pragma once
// A device for tests: it opens nothing and records what it was asked to do. Addresses go
// through the same check as on the desktop, so a refused address is refused here too.
// Install it with Device::SetInstance(&device) and uninstall with SetInstance(nullptr).
#include <string>
#include <vector>

#include "platform/Device.h"

namespace platform {

class RecordingDevice : public Device {
 public:
  // --- what was asked
  std::vector<std::string> openedAddresses;   // accepted, in order
  std::vector<std::string> refusedAddresses;  // refused, in order
  std::vector<std::string> screenshots;       // paths asked for
  int vibrations = 0;
  int quits = 0;
  std::string clipboard;

  // --- answers
  bool screenshotSucceeds = true;
  int sdkLevel = 0;
  std::string deviceModel = "Test Model";
  std::string platformName = "Linux";
  std::string applicationVersion = "1.0.0";
  std::string advertisingId = "00000000-0000-4000-8000-000000000000";
  int64_t utcNow = 0;

  bool OpenAddress(const std::string& address) override {
    if (!IsOpenableAddress(address)) {
      refusedAddresses.push_back(address);
      return false;
    }
    openedAddresses.push_back(address);
    return true;
  }
  void Vibrate() override { ++vibrations; }
  void SetClipboard(const std::string& text) override { clipboard = text; }
  std::string GetClipboard() override { return clipboard; }
  void Quit() override { ++quits; }
  bool SaveScreenshot(const std::string& pngPath) override {
    screenshots.push_back(pngPath);
    return screenshotSucceeds;
  }

  int SdkLevel() override { return sdkLevel; }
  std::string DeviceModel() override { return deviceModel; }
  std::string PlatformName() override { return platformName; }
  std::string ApplicationVersion() override { return applicationVersion; }
  std::string AdvertisingId() override { return advertisingId; }
  int64_t UtcNowMilliseconds() override { return utcNow; }
};

}  // namespace platform
