#pragma once
// The tweets of the share popup: an illustration, the finished puzzle or an outfit, each with
// its message and the game's hashtags, through the Twitter kit (TxTwitter).
//
// A tweet signs in when needed (a failed sign-in signs out, toasts 600089 and answers false),
// writes the picture as a PNG into the data folder ("<ms>.png", kTMP_FILE_PATH), posts it and
// deletes it again whatever the answer; a failed or cancelled post signs out and toasts 600089
// too. Character 3's ending is never posted: a toast from 600236-600238 answers at once,
// before any sign-in.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/SingletonObject.h"

class TwitterManager : public Tirvex::SingletonObject<TwitterManager> {
 public:
  using Bytes = std::vector<uint8_t>;
  using ResultCallback = std::function<void(bool success)>;

  // The temporary picture in the data folder; {0} = the current time in ms.
  static constexpr const char* kTMP_FILE_PATH = "{0}.png";
  static constexpr int kTEXT_FAILED = 600089;
  static constexpr int kTEXT_HASHTAGS = 600093;
  static constexpr int kTEXT_PUZZLE = 800038;
  static constexpr int kTEXT_REFUSED_FIRST = 600236;
  static constexpr int kTEXT_REFUSED_LAST = 600238;
  static constexpr int kEPISODE_TYPE_ENDING = 5;

  // An illustration (episode type 3 patrol, 4 night watch, 5 ending) of character 1-5.
  void Tweet(int32_t charIndex, int32_t epType, const Bytes& picture, ResultCallback callback);
  // The finished puzzle.
  void Tweet(const Bytes& picture, ResultCallback callback);
  // An outfit, with its share picture from the bundles.
  void TweetForClothes(int32_t clothesCode, ResultCallback callback);

  // The message of an illustration; 0 for a combination without one.
  static int32_t IllustTextCode(int32_t charIndex, int32_t epType);
  // The message of an outfit; 0 for one without.
  static int32_t ClothesTextCode(int32_t clothesCode);
  // The hashtags text split at every ","; empty items stay, nothing is trimmed.
  static std::vector<std::string> Hashtags(const std::string& text);
  // "Textures/Share/<Japanese|English>/Clothes_<code>.png".
  static std::string ClothesPicturePath(int32_t clothesCode, bool japanese);

 private:
  void Post(const Bytes& picture, int32_t textCode, ResultCallback callback);
  static void Fail(const ResultCallback& callback);
};
