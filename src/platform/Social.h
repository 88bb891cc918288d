#pragma once
// Social networks as the game uses them: the Twitter kit (a session, its sign-in, a compose
// dialog with a picture, a message and hashtags), the Facebook SDK (sign-in with read
// permissions, an access token) and the Instagram sharing plugin (whether the app is there,
// share a picture). SocialService() is the sandbox (platform/sandbox/SandboxSocial.h) unless
// another one is installed.
//
// Tokens and secrets are held in memory only and never logged.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class SocialNetwork { Twitter, Facebook, Instagram };

// How a share ended: posted, cancelled by the player, or failed.
enum class ShareAnswer { Posted, Cancelled, Failed };

struct SocialPost {
  SocialNetwork network = SocialNetwork::Twitter;
  std::string message;
  std::vector<std::string> hashtags;
  std::string picturePath;  // a PNG file; empty for a text-only post
};

struct SocialLogin {
  bool ok = false;
  std::string token;   // the access token (Facebook) or the session token (Twitter)
  std::string secret;  // Twitter only
};

class Social {
 public:
  virtual ~Social() = default;
  // Whether a signed-in session of the network exists.
  virtual bool HasSession(SocialNetwork network) const = 0;
  // Asks the player to sign in; `done` runs on the main thread.
  virtual void Login(SocialNetwork network, std::function<void(const SocialLogin&)> done) = 0;
  virtual void Logout(SocialNetwork network) = 0;
  // The session's user id in decimal; empty without a session.
  virtual std::string SessionUserId(SocialNetwork network) const = 0;
  // The session's access token; empty without a session.
  virtual std::string AccessToken(SocialNetwork network) const = 0;
  // Whether the network's app is on the device (the Instagram plugin needs it).
  virtual bool IsInstalled(SocialNetwork network) const = 0;
  // Shares the post; `done` runs on the main thread.
  virtual void Share(const SocialPost& post, std::function<void(ShareAnswer)> done) = 0;
};

// The installed service, the sandbox unless SetSocialService installed another (not owned;
// nullptr goes back to the sandbox).
Social& SocialService();
void SetSocialService(Social* service);

// The settings name of a network: "twitter", "facebook", "instagram".
std::string SocialNetworkName(SocialNetwork network);

}  // namespace platform
