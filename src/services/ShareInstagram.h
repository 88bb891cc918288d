#pragma once
// Sharing a picture to Instagram through its sharing plugin (platform::SocialService()).
//
// Post writes the picture as a PNG into the data folder ("<ms>.png") and hands it to the
// plugin, whose answer arrives through OnPostResult; the file is deleted then. Without the
// Instagram app the answer is NotFoundApp at once and no file is written. An answer text the
// plugin does not define counts as Error, so the file never stays behind and the caller always
// hears back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frame/SingletonObject.h"

class ShareInstagram : public Tirvex::SingletonObject<ShareInstagram> {
 public:
  enum class kPOST_RESULT { Success = 0, Cancel = 1, Error = 2, NotFoundApp = 3, NoPermission = 4 };
  using Bytes = std::vector<uint8_t>;
  using PostCallback = std::function<void(kPOST_RESULT)>;

  void Post(const Bytes& picture, PostCallback callback);
  // The plugin's answer: "Success", "Cancel" or "Error".
  void OnPostResult(const std::string& text);

 private:
  PostCallback m_PostCallback;
  std::string m_TmpImagePath;
};
