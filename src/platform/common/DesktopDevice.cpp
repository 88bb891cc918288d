/*
 * Provides a Linux desktop's device services and the process-wide slots that connect them to the
 * rest of the program. Device::Instance returns the installed device, or a shared DesktopDevice
 * when none is set. Quit and SaveScreenshot do no work themselves: they call the handlers
 * registered through Device, which must be set first. The model and advertising identifier are
 * worked out on first request and then kept in the object. Neither the slots nor these kept values
 * are guarded by a lock.
 */
#include "platform/common/DesktopDevice.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Settings.h"

#ifndef OMBRELUNE_VERSION
// Used when the build defines no version of its own.
#define OMBRELUNE_VERSION "dev"
#endif

extern char** environ;

namespace platform {

// --- the installed instance and the host's connections

namespace {

// Not owned: whoever installs a device keeps it alive until another one, or null, is set.
Device* g_Installed = nullptr;

// Built on first use, so it is ready even when another file's static initialisation asks for the
// device.
DesktopDevice& Desktop() {
  static DesktopDevice device;
  return device;
}

std::function<void()>& QuitHandlerSlot() {
  static std::function<void()> handler;
  return handler;
}

std::function<bool(const std::string&)>& ScreenshotHandlerSlot() {
  static std::function<bool(const std::string&)> handler;
  return handler;
}

// Preference key of the made-up advertising identifier.
constexpr const char* kAdvertisingIdKey = "DeviceAdvertisingId";

// Only `text` is folded to lower case, so `prefix` must already be lower case: "MAILTO:x" matches
// "mailto:", but no text would match "Mailto:".
bool StartsWithIgnoringCase(const std::string& text, const char* prefix) {
  size_t length = std::strlen(prefix);
  if (text.size() < length) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Empty when the file cannot be read, which DeviceModel takes as a missing part.
std::string ReadFirstLine(const char* path) {
  auto text = ReadTextFile(path);
  if (!text) return {};
  // With no line break, find gives npos and substr takes the whole text.
  std::string line = text->substr(0, text->find('\n'));
  // Only printable ASCII travels on (the model goes into mail texts).
  std::string clean;
  // Bytes from 0x80 up are dropped whether char is signed or not: as negative values they fail the
  // first test, as positive ones the second.
  for (char c : line) {
    if (c >= 0x20 && c < 0x7f) clean += c;
  }
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  while (!clean.empty() && clean.front() == ' ') clean.erase(clean.begin());
  return clean;
}

std::string NewRandomId() {
  // Version-4 UUID form, as advertising identifiers are written.
  std::random_device random;
  uint8_t bytes[16];
  // Each 32-bit draw fills four bytes, so four draws fill all 16.
  for (int i = 0; i < 16; i += 4) {
    uint32_t word = random();
    for (int k = 0; k < 4; ++k) bytes[i + k] = uint8_t(word >> (8 * k));
  }
  // The high half of byte 6 holds the version and the top two bits of byte 8 the variant; the
  // other bits stay random. For example 0xab becomes 0x4b in byte 6, and 0xff becomes 0xbf in byte
  // 8.
  bytes[6] = uint8_t((bytes[6] & 0x0f) | 0x40);
  bytes[8] = uint8_t((bytes[8] & 0x3f) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 15];
  }
  return id;
}

}  // namespace

Device& Device::Instance() {
  return g_Installed ? *g_Installed : Desktop();
}

// Passing null brings back the shared DesktopDevice.
void Device::SetInstance(Device* device) {
  g_Installed = device;
}

void Device::SetQuitHandler(std::function<void()> handler) {
  QuitHandlerSlot() = std::move(handler);
}

void Device::SetScreenshotHandler(std::function<bool(const std::string&)> handler) {
  ScreenshotHandlerSlot() = std::move(handler);
}

const std::function<void()>& Device::QuitHandler() {
  return QuitHandlerSlot();
}

const std::function<bool(const std::string&)>& Device::ScreenshotHandler() {
  return ScreenshotHandlerSlot();
}

// Control characters are refused anywhere in the address, and something must follow the scheme:
// "mailto:" alone fails, "mailto:a" passes. The loop uses unsigned char so that bytes above 0x7f
// do not turn negative and count as control characters.
bool Device::IsOpenableAddress(const std::string& address) {
  for (unsigned char c : address) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  for (const char* scheme : {"mailto:", "http:", "https:"}) {
    if (StartsWithIgnoringCase(address, scheme)) return address.size() > std::strlen(scheme);
  }
  return false;
}

// --- DesktopDevice

bool DesktopDevice::OpenAddress(const std::string& address) {
  if (!IsOpenableAddress(address)) {
    // The address itself stays out of the log: mail addresses carry the player's identifier.
    LogWarning("device: refused to open an address that is not a mailto, http or https link");
    return false;
  }
  std::string opener = Settings::Instance().GetString("device.opener", "xdg-open");
  // The setting may be present but empty, which the default passed to GetString may not cover.
  if (opener.empty()) opener = "xdg-open";

  // The address is one argument of the opener; no shell ever sees it.
  std::vector<char*> argv = {opener.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp looks the opener up in PATH and returns the error number itself, so strerror gets
  // that value rather than errno. The address begins with one of the accepted schemes, so it
  // cannot be mistaken for an option starting with "-".
  int error = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    LogWarning("device: cannot start the opener \"" + opener + "\": " + std::strerror(error));
    return false;
  }
  // The opener may stay up as long as a browser does: reap it off the main thread.
  std::thread([pid, opener] {
    // The thread outlives this call, so it captures copies. Without waitpid the finished opener
    // would stay behind as a zombie process; a wait broken off by a signal (EINTR) is tried again.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      LogWarning("device: the opener \"" + opener + "\" could not open the address");
    }
  }).detach();
  // True means only that the opener was started; a later failure shows up in the log alone.
  return true;
}

void DesktopDevice::Vibrate() {
  ++m_Vibrations;
  LogInfo("device: vibrate");
}

void DesktopDevice::SetClipboard(const std::string& text) {
  // SDL_SetClipboardText returns 0 on success, so the text is kept in m_Clipboard when video is
  // not running or SDL refuses it.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0) return;
  m_Clipboard = text;
}

std::string DesktopDevice::GetClipboard() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (char* text = SDL_GetClipboardText()) {
      // SDL hands over a buffer of its own, so the text is copied before SDL_free releases it.
      std::string result = text;
      SDL_free(text);
      return result;
    }
  }
  return m_Clipboard;
}

void DesktopDevice::Quit() {
  if (const auto& handler = QuitHandler()) {
    handler();
  } else {
    LogWarning("device: quit asked for, but no host is connected");
  }
}

bool DesktopDevice::SaveScreenshot(const std::string& pngPath) {
  const auto& handler = ScreenshotHandler();
  if (!handler) {
    LogWarning("device: screenshot asked for, but no host is connected");
    return false;
  }
  return handler(pngPath);
}

// Vendor and product are joined by a space, or one stands alone when the other is empty. With
// neither, the machine name from uname is used, as in "PC x86_64". The result is never empty, so
// the lookup runs only once per object.
std::string DesktopDevice::DeviceModel() {
  if (m_DeviceModel.empty()) {
    std::string vendor = ReadFirstLine("/sys/class/dmi/id/sys_vendor");
    std::string product = ReadFirstLine("/sys/class/dmi/id/product_name");
    m_DeviceModel = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
    if (m_DeviceModel.empty()) {
      utsname names{};
      m_DeviceModel = uname(&names) == 0 ? std::string("PC ") + names.machine : "PC";
    }
  }
  return m_DeviceModel;
}

std::string DesktopDevice::ApplicationVersion() {
  return OMBRELUNE_VERSION;
}

// An identifier already in the preferences wins; a new one is made and stored only when there is
// none, so that later requests get the same value.
std::string DesktopDevice::AdvertisingId() {
  if (m_AdvertisingId.empty()) {
    auto& preferences = Preferences::Instance();
    m_AdvertisingId = preferences.GetString(kAdvertisingIdKey);
    if (m_AdvertisingId.empty()) {
      m_AdvertisingId = NewRandomId();
      preferences.SetString(kAdvertisingIdKey, m_AdvertisingId);
    }
  }
  return m_AdvertisingId;
}

// This is wall-clock time and can jump when the system clock is set, so it does not suit measuring
// intervals.
int64_t DesktopDevice::UtcNowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace platform
