#include "platform/Json.h"

namespace platform {

namespace {
struct TooDeep {};
}  // namespace

Json ParseJsonBounded(std::string_view text, std::string* error, size_t* errorByte) {
  if (errorByte) *errorByte = 0;
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return Json(Json::value_t::discarded);
  };
  // The callback sees each container as it opens, at the depth of its parent (0 for the
  // outermost), before anything inside it is read.
  auto bound = [](int depth, Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth)
      throw TooDeep{};
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), bound);
  } catch (const TooDeep&) {
    return fail("not valid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  } catch (const Json::parse_error& e) {
    // e.byte is the 1-based position of the byte where reading stopped; the message without
    // its "[json.exception.parse_error.101] " tag says what was wrong there.
    std::string what = e.what();
    if (size_t tag = what.find("] "); what.starts_with("[json.") && tag != std::string::npos)
      what.erase(0, tag + 2);
    if (errorByte) *errorByte = e.byte;
    return fail("not valid JSON at byte " + std::to_string(e.byte) + " (" + what + ")");
  } catch (const Json::exception& e) {
    // A number beyond the range of a double ("1e400").
    std::string what = e.what();
    if (size_t tag = what.find("] "); what.starts_with("[json.") && tag != std::string::npos)
      what.erase(0, tag + 2);
    return fail("not valid JSON (" + what + ")");
  }
}

}  // namespace platform
