#pragma once
// Device services: opening an address, vibration, the clipboard, quitting, screenshots, and
// what the device says about itself.
//
// The desktop implementation (the default instance) opens addresses with the desktop's opener
// program, keeps the clipboard through SDL when its video subsystem runs (in the process
// otherwise), and has no vibration motor: a vibration is logged and counted. Quitting and
// screenshots need the host, which connects them with SetQuitHandler / SetScreenshotHandler.
// Tests install their own instance (platform/sandbox/RecordingDevice.h) with SetInstance.
//
// Only "mailto:", "http:" and "https:" addresses are ever opened (IsOpenableAddress): anything
// else could make the opener run a program or read a local file.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class Device {
 public:
  virtual ~Device() = default;

  // The installed device; the desktop one unless a test installed another.
  static Device& Instance();
  // Installs `device` (not owned); nullptr goes back to the desktop one.
  static void SetInstance(Device* device);

  // Connections made by the host.
  static void SetQuitHandler(std::function<void()> handler);
  static void SetScreenshotHandler(std::function<bool(const std::string& pngPath)> handler);

  // Whether `address` may be opened: scheme "mailto:", "http:" or "https:" (any letter case)
  // followed by something, and no control character anywhere.
  static bool IsOpenableAddress(const std::string& address);

  // --- services
  // Opens the address in the desktop's mail program or browser; false when it is refused or
  // the opener cannot be started. Does not wait for the opener.
  virtual bool OpenAddress(const std::string& address) = 0;
  // One standard vibration.
  virtual void Vibrate() = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  virtual std::string GetClipboard() = 0;
  // Asks the host to end the program after the current frame.
  virtual void Quit() = 0;
  // Writes a PNG of the screen; false when no host is connected or writing failed.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;

  // --- about the device
  // The phone's SDK level; a desktop has none and answers 0.
  virtual int SdkLevel() = 0;
  virtual std::string DeviceModel() = 0;
  virtual std::string PlatformName() = 0;
  virtual std::string ApplicationVersion() = 0;
  // A stable identifier for advertising. The desktop has no advertising service: it makes up
  // a random one once and keeps it in the preferences.
  virtual std::string AdvertisingId() = 0;
  // The wall clock as milliseconds since 1970-01-01 00:00 UTC; only for naming files, never
  // for game time (that comes from the host loop and the server).
  virtual int64_t UtcNowMilliseconds() = 0;

 protected:
  // What the host connected; empty when nothing is.
  static const std::function<void()>& QuitHandler();
  static const std::function<bool(const std::string&)>& ScreenshotHandler();
};

}  // namespace platform
