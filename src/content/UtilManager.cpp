// The operations that need the screen registry and the scene (positions of the current
// screen, touched and found objects) are in UtilManagerScreen.cpp.
#include "content/UtilManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "frame/EncryptManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace Tirvex {

namespace {

// Does the arithmetic behind game times, picture fitting, identifiers and the support mail, and
// passes device requests on to platform::Device. Most of it works on its arguments alone; the
// state it keeps is the vibration switch and one random engine for chances. Times are in
// milliseconds, and the interval checks build on GetDifferentSec, whose zero rule they inherit.
// Sending a mail goes through ComposeMail, which escapes the text before the device opens the
// address.
constexpr int64_t kMsPerDay = 86'400'000;

// Plain division rounds towards zero, which would put the days on both sides of 1970-01-01 into
// one. Here -1 ms falls in day -1 and +1 ms in day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// One axis of UIPosToInputPos; a degenerate size or ratio leaves the point at the centre.
float UIToInput(float ui, float src, float dst, float ratio) {
  // Measures from the centre of the target: with src 1000, dst 2000 and ratio 1, ui 100 gives 1000
  // + 100 * 2 = 1200.
  if (src == 0 || ratio == 0) return dst / 2;
  return dst / 2 + ui * (dst / src) / ratio;
}

// Draws for CheckRate (main thread only).
std::mt19937& Random() {
  // Seeded once, on the first draw; later draws continue the same sequence.
  static std::mt19937 engine(std::random_device{}());
  return engine;
}

}  // namespace

// --- time

DateTime UtilManager::ParseToLocalTime(int64_t ms) const {
  return DateTime::LocalFromEpoch(ms);
}

// The result shows the clock face that ms already holds. Use ParseToLocalTime for a true instant,
// as that one applies the device's zone.
DateTime UtilManager::ParseToTime(int64_t ms) const {
  return DateTime::FromReading(ms, DateTime::kKIND::Local);
}

double UtilManager::GetDifferentSec(int64_t a, int64_t b) const {
  if (a == 0 || b == 0) return 0;
  return double(a - b) / 1000.0;
}

// Unlike GetDifferentSec it gives 0 no special meaning, and the result turns negative once end has
// passed.
double UtilManager::GetRemainTime(int64_t now, int64_t end) const {
  return double(end - now) / 1000.0;
}

// Both sides are compared as clock-face readings, so dateTime must hold local time for the
// difference to be real minutes.
double UtilManager::GetDifferentMin(int64_t now, const DateTime& dateTime) const {
  int64_t from = dateTime.ReadingMilliseconds();
  int64_t to = ParseToLocalTime(now).ReadingMilliseconds();
  return double(to - from) / 60'000.0;
}

int UtilManager::GetDifferentDays(int64_t a, int64_t b) const {
  if (a == 0 || b == 0) return 0;
  // The clock faces' dates, counted in days since 1970-01-01.
  return static_cast<int>(FloorDiv(a, kMsPerDay) - FloorDiv(b, kMsPerDay));
}

bool UtilManager::IsDifferentDay(int64_t a, int64_t b) const {
  return ParseToLocalTime(a).day != ParseToLocalTime(b).day;
}

// With start at 10,000 ms, check at 8,000 and fixedTick 3, the start lies 2 s ahead and 2 - 3 is
// not above 0, so the check passes; with fixedTick 1 it fails. The bounds themselves count as
// inside. A check of 0 makes both differences 0, leaving fixedTick alone to decide.
bool UtilManager::IsValidTime(int64_t start, int64_t check, double fixedTick, int64_t end) const {
  if (start != 0 && GetDifferentSec(start, check) - fixedTick > 0) return false;
  if (end != 0 && GetDifferentSec(check, end) + fixedTick > 0) return false;
  return true;
}

bool UtilManager::IsValidTime(int64_t start, int64_t check, int64_t end) const {
  return (start == 0 || start <= check) && (end == 0 || check <= end);
}

// --- positions and sizes

platform::Vec2 UtilManager::UIPosToInputPos(platform::Vec2 uiPos, platform::Vec2 src,
                                            platform::Vec2 dst, platform::Vec2 ratio) const {
  return {UIToInput(uiPos.x, src.x, dst.x, ratio.x), UIToInput(uiPos.y, src.y, dst.y, ratio.y)};
}

// One scale serves both sides, so the proportions stay. A 2000 x 1000 picture in a 1000 x 800 box
// has limits 0.5 and 0.8; the smaller one gives 1000 x 500. Pictures that fit are not enlarged.
platform::Vec2 UtilManager::FixedToMaxSize(float maxWidth, float maxHeight, float currentWidth,
                                           float currentHeight) const {
  if (currentWidth <= maxWidth && currentHeight <= maxHeight) return {currentWidth, currentHeight};
  // A side of length 0 sets no limit (and is not divided by).
  float scale = std::numeric_limits<float>::infinity();
  if (currentWidth > 0) scale = std::min(scale, maxWidth / currentWidth);
  if (currentHeight > 0) scale = std::min(scale, maxHeight / currentHeight);
  // The scale is still infinite when neither side is above 0, and multiplying 0 by it would give
  // NaN.
  if (!std::isfinite(scale)) return {currentWidth, currentHeight};
  return {currentWidth * scale, currentHeight * scale};
}

// --- texts

std::string UtilManager::GetNewGuid() const {
  std::random_device random;
  uint8_t bytes[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t word = random();
    for (int k = 0; k < 4; ++k) bytes[i + k] = uint8_t(word >> (8 * k));
  }
  // 16 bytes make 24 Base64 characters, the last two being "=" padding. Each "/" removed below
  // shortens the text, so callers must not count on a fixed length.
  std::string guid = Base64Encode(bytes, sizeof bytes);
  std::erase(guid, '/');
  return guid;
}

std::string UtilManager::EscapeURL(const std::string& text) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The byte must be unsigned: a UTF-8 byte above 127 could otherwise be negative, and c >> 4
  // would index before kHex. The two bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                c == '*' || c == '-' || c == '.' || c == '_';
    if (keep) {
      out += char(c);
    } else if (c == ' ') {
      out += "%20";  // form escaping writes "+", which mail programs would show as is
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string UtilManager::ComposeMail(const std::string& emailAddress, const std::string& subject,
                                     const std::string& frontBody, const std::string& body,
                                     const std::string& uuid, const std::string& loginType,
                                     const std::string& bundleVer) const {
  static const std::string kLine = "--------------------------------------";
  auto& device = platform::Device::Instance();
  std::string text;
  text += frontBody;
  text += "<br>\n";
  text += kLine + "<br>\n";
  text += "ID : " + uuid + "<br>\n";
  text += "DEVICE MODEL : " + device.DeviceModel() + "<br>\n";
  text += "VERSION : " + device.ApplicationVersion() + "<br>\n";
  text += "BUNDLE VERSION : " + bundleVer + "<br>\n";
  text += "PLATFORM : " + device.PlatformName() + "<br>\n";
  text += "LOGIN : " + loginType + "<br>\n";
  text += kLine;
  text += "<br>\n";
  text += body;
  // Escaping comes last, over the finished text, so an "&" or line break in a body cannot end the
  // field early. The address itself is inserted as given.
  return "mailto:" + emailAddress + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(text);
}

bool UtilManager::SendToMail(const std::string& emailAddress, const std::string& subject,
                             const std::string& frontBody, const std::string& body,
                             const std::string& uuid, const std::string& loginType,
                             const std::string& bundleVer) const {
  return platform::Device::Instance().OpenAddress(
      ComposeMail(emailAddress, subject, frontBody, body, uuid, loginType, bundleVer));
}

// --- chance

bool UtilManager::CheckRate(int rate) {
  std::uniform_int_distribution<int> draw(1, 99);
  return draw(Random()) <= rate;
}

// --- device

void UtilManager::Vibrator(int ms) const {
  // The length in ms only decides whether to vibrate at all.
  if (ms > 0 && m_bVibrate) platform::Device::Instance().Vibrate();
}

void UtilManager::KillApp() const {
  platform::Device::Instance().Quit();
}

int UtilManager::GetAndoridAPILevel() const {
  return platform::Device::Instance().SdkLevel();
}

void UtilManager::SetClipboard(const std::string& text) const {
  platform::Device::Instance().SetClipboard(text);
}

std::string UtilManager::GetClipboard() const {
  return platform::Device::Instance().GetClipboard();
}

// The name repeats when two shots fall on the same millisecond of different days, so a name does
// not identify a shot for good.
std::string UtilManager::ScreenShot() const {
  auto& device = platform::Device::Instance();
  int64_t msOfDay = device.UtcNowMilliseconds() % kMsPerDay;
  // The remainder of a negative clock value is negative; adding a day brings it back into 0 to
  // 86,399,999.
  if (msOfDay < 0) msOfDay += kMsPerDay;
  std::string path =
      (platform::Resources::Instance().DataDir() / (std::to_string(msOfDay) + ".png")).string();
  if (!device.SaveScreenshot(path)) {
    platform::LogWarning("screenshot: could not save " + path);
    return {};
  }
  return path;
}

}  // namespace Tirvex
