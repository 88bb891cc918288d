#pragma once
// Shared operations of the game: arithmetic on game times, screen and UI positions, fitting a
// picture into a box, identifiers, URL escaping, the support mail, chances, and the device
// calls (vibration, clipboard, screenshot, quitting).
//
// Game times are integers of milliseconds since 1970-01-01 00:00 on the client clock's scale
// (the server's time moved onto the device's wall clock); 0 means "not set", and the
// operations that say so answer 0 (or "no limit") for it.
//
// The vibration switch m_bVibrate is on until the settings say otherwise.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/TableParsing.h"
#include "frame/DateTime.h"
#include "frame/SingletonObject.h"
#include "platform/Geometry.h"

namespace ui {
class Node;
}

namespace Tirvex {

class UtilManager : public SingletonObject<UtilManager> {
 public:
  // --- time
  // The local date-time of the instant `ms`.
  DateTime ParseToLocalTime(int64_t ms) const;
  // 1970-01-01 00:00 plus `ms`, read as local wall-clock time with no zone shift.
  DateTime ParseToTime(int64_t ms) const;
  // (a - b) in seconds; 0 when either is 0.
  double GetDifferentSec(int64_t a, int64_t b) const;
  // (end - now) in seconds.
  double GetRemainTime(int64_t now, int64_t end) const;
  // Minutes from `dateTime` to the local date-time of `now`.
  double GetDifferentMin(int64_t now, const DateTime& dateTime) const;
  // Whole calendar days from the date of b to the date of a, both read with no zone shift (so
  // the day changes at the device's local midnight); 0 when either is 0.
  int GetDifferentDays(int64_t a, int64_t b) const;
  // Whether the local dates of a and b have different day-of-month numbers; only the number is
  // compared, so 5 January and 5 February count as the same day.
  bool IsDifferentDay(int64_t a, int64_t b) const;
  // Whether `check`, moved on by `fixedTick` seconds, lies within [start, end]; a bound of 0
  // sets no limit.
  bool IsValidTime(int64_t start, int64_t check, double fixedTick, int64_t end) const;
  // (start is 0 or start <= check) and (end is 0 or check <= end).
  bool IsValidTime(int64_t start, int64_t check, int64_t end) const;

  // --- screen and UI positions
  // The UI-space position (origin at the screen centre, y up) of a device pixel position.
  platform::Vec2 InputPosToUIPos(platform::Vec2 pos);
  // The device pixel position of a UI-space position, for the current screen geometry.
  platform::Vec2 UIPosToInputPos(platform::Vec2 uiPos);
  // The same with explicit sizes: `src` the reference (UI) size, `dst` the device size in
  // pixels, `ratio` the UI space's extra extent.
  platform::Vec2 UIPosToInputPos(platform::Vec2 uiPos, platform::Vec2 src, platform::Vec2 dst,
                                 platform::Vec2 ratio) const;
  // The topmost object under the pointer (or the given screen point), only when it carries
  // `tag` if one is given.
  ui::Node* GetTouchObject(const std::string& tag = {});
  ui::Node* GetTouchObject(float x, float y, const std::string& tag);
  // Whether any object under the pointer is `obj`.
  bool ContainsObject(ui::Node* obj);
  ui::Node* FindObject(const std::string& tag);

  // The size unchanged when it fits the box; otherwise both sides scaled by
  // min(maxWidth / currentWidth, maxHeight / currentHeight); a side of length 0 is left out of
  // that minimum.
  platform::Vec2 FixedToMaxSize(float maxWidth, float maxHeight, float currentWidth,
                                float currentHeight) const;

  // --- texts
  // 16 random bytes in Base64 with every "/" removed.
  std::string GetNewGuid() const;
  // Form-style escaping (letters, digits and "*-._" stay, everything else is %XX of its UTF-8
  // bytes) with spaces as "%20" rather than "+".
  std::string EscapeURL(const std::string& text) const;
  // The "mailto:" address of the support mail: subject and body escaped, the body followed by
  // the player's and the device's particulars.
  std::string ComposeMail(const std::string& emailAddress, const std::string& subject,
                          const std::string& frontBody, const std::string& body,
                          const std::string& uuid, const std::string& loginType,
                          const std::string& bundleVer) const;
  // Opens ComposeMail's address in the mail program; false when it could not be opened.
  bool SendToMail(const std::string& emailAddress, const std::string& subject,
                  const std::string& frontBody, const std::string& body, const std::string& uuid,
                  const std::string& loginType, const std::string& bundleVer) const;

  // --- JSON tables (records with a field list, frame/JsonBinding.h)
  // The records of a table text, one per element of its root array, in order. Text that is
  // not JSON, a root that is not an array, elements that are not objects and values of the
  // wrong type are reported with `fileName` and the position; the table then reads as empty,
  // the element is skipped, or the field keeps its initial value.
  template <BoundRecord T>
  std::vector<T> ParseToJsonData(std::string_view json,
                                 const std::string& fileName = "JSON text") const {
    return ParseTable<T>(json, fileName);
  }
  // The table `path` + ".json" of the bundle (ResourceManager::LoadBundleJson); a missing
  // table (reported) or an empty text reads as an empty list.
  template <BoundRecord T>
  std::vector<T> ParseToBundleJson(kBUNDLE_NAME bundle, const std::string& path) const {
    auto text = tables::ReadBundleJson(bundle, path);
    if (!text) tables::ReportMissing(bundle, path + ".json");
    if (!text || text->empty()) return {};
    return ParseTable<T>(*text, path + ".json");
  }
  // The file `path` + `extension` of the bundle through LoadBundleResource (story files); a
  // missing file (reported) reads as an empty list.
  template <BoundRecord T>
  std::vector<T> ParseToBundleData(kBUNDLE_NAME bundle, const std::string& path,
                                   const std::string& extension) const {
    auto text = tables::ReadBundleResource(bundle, path + extension);
    if (!text) tables::ReportMissing(bundle, path + extension);
    if (!text || text->empty()) return {};
    return ParseTable<T>(*text, path + extension);
  }

  // --- chance
  // True when a number drawn uniformly from 1 to 99 is at most `rate`: never for 0, always
  // from 99 on.
  bool CheckRate(int rate);

  // --- device
  // One standard vibration when `ms` is above 0 and the switch is on (the length is not
  // passed on: the device has one kind of vibration).
  void Vibrator(int ms) const;
  void SetActiveVibrate(bool active) { m_bVibrate = active; }
  void KillApp() const;
  int GetAndoridAPILevel() const;
  void SetClipboard(const std::string& text) const;
  std::string GetClipboard() const;
  // Saves a PNG of the screen in the data folder, named by the milliseconds of the current UTC
  // day ("45296789.png"); the path, or empty when it could not be saved.
  std::string ScreenShot() const;

  bool m_bVibrate = true;
};

}  // namespace Tirvex
