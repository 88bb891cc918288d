#pragma once
// Social networks: sign-in credentials, and sharing a text or a picture to Twitter, Facebook
// or Instagram.
#include <functional>
#include <string>

namespace platform {

enum class SocialNetwork { Twitter, Facebook, Instagram };

class Social {
 public:
  virtual ~Social() = default;
  virtual void Initialize(SocialNetwork network, const std::string& appId) = 0;
  // Asks the player to sign in; the answer carries the access token for the backend.
  virtual void Login(SocialNetwork network, std::function<void(bool ok, const std::string& token)> done) = 0;
  virtual void Logout(SocialNetwork network) = 0;
  virtual void Share(SocialNetwork network, const std::string& text, const std::string& picturePath,
                     const std::string& link, std::function<void(bool ok)> done) = 0;
  virtual bool IsInstalled(SocialNetwork network) const = 0;
};

}  // namespace platform
