/*
 * Shares a picture by writing it to a temporary file, handing the path to the social service and
 * reporting the outcome to the caller. Once the callback is stored, success, cancellation and
 * failure all end in OnPostResult, which removes the file and releases the callback.
 */
#include "services/ShareInstagram.h"

#include <filesystem>
#include <system_error>

#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Social.h"

void ShareInstagram::Post(const Bytes& picture, PostCallback callback) {
  auto& social = platform::SocialService();
  if (!social.IsInstalled(platform::SocialNetwork::Instagram)) {
    if (callback) callback(kPOST_RESULT::NotFoundApp);
    return;
  }
  m_PostCallback = std::move(callback);
  m_TmpImagePath = (platform::Resources::Instance().DataDir() /
                    (std::to_string(platform::Device::Instance().UtcNowMilliseconds()) + ".png"))
                       .string();
  if (!platform::WriteFileAtomic(m_TmpImagePath, picture.data(), picture.size(), 0600)) {
    // A failed write takes the same way out, so a partial file is removed and the caller still
    // gets Error.
    OnPostResult("Error");
    return;
  }
  platform::SocialPost post{platform::SocialNetwork::Instagram, {}, {}, m_TmpImagePath};
  social.Share(post, [this](platform::ShareAnswer answer) {
    OnPostResult(answer == platform::ShareAnswer::Posted      ? "Success"
                 : answer == platform::ShareAnswer::Cancelled ? "Cancel"
                                                              : "Error");
  });
}

void ShareInstagram::OnPostResult(const std::string& text) {
  if (!m_TmpImagePath.empty()) {
    // The error_code overload reports a missing file without throwing, so the callback below is
    // still reached.
    std::error_code ec;
    std::filesystem::remove(m_TmpImagePath, ec);
    m_TmpImagePath.clear();
  }
  kPOST_RESULT result = kPOST_RESULT::Error;
  if (text == "Success")
    result = kPOST_RESULT::Success;
  else if (text == "Cancel")
    result = kPOST_RESULT::Cancel;
  else if (text != "Error")
    platform::LogWarning("sharing: Instagram answered \"" + text + "\"; taken as an error");
  // Moved out and cleared before the call, so the callback may start another Post without losing
  // the new callback.
  PostCallback callback = std::move(m_PostCallback);
  m_PostCallback = nullptr;
  if (callback) callback(result);
}
