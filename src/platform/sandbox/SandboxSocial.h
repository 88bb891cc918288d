#pragma once
// The social networks on a desktop, standing in for the Twitter kit, the Facebook SDK and the
// Instagram plugin.
//
// Sign-in goes to the identity providers (platform/sandbox/SandboxIdentity.h), whose signed
// credential the backend checks; the session lives in memory only. A share does what a
// desktop user expects: the picture is copied into the user's pictures folder
// ("<XDG pictures>/Ombrelune/"), the message and hashtags go to the clipboard, and the
// network's web share page opens in the browser ("social.<network>.shareUrl", "{0}" replaced
// by the URL-encoded text; only http and https addresses are ever opened). Each share is
// recorded as one JSON line in the data folder ("social-shares.jsonl": network, answer,
// message, hashtags, the saved picture, the page opened), which tests and headless runs read.
//
// Settings, per network ("sandbox.social.<network>.*"):
//   answer     "posted" (default), "cancel" or "fail": how the compose dialog ends
//   session    true: a session exists from the start (default false)
//   login      "ok" (default) or "fail"
//   installed  Instagram only: whether the app is there (default true)
// "social.share.picturesDir" replaces the pictures folder; "social.share.openPage" false keeps
// the browser closed.
#include <filesystem>
#include <map>

#include "platform/Social.h"

namespace platform {

class SandboxSocial : public Social {
 public:
  bool HasSession(SocialNetwork network) const override;
  void Login(SocialNetwork network, std::function<void(const SocialLogin&)> done) override;
  void Logout(SocialNetwork network) override { m_Sessions.erase(network); }
  std::string SessionUserId(SocialNetwork network) const override;
  std::string AccessToken(SocialNetwork network) const override;
  bool IsInstalled(SocialNetwork network) const override;
  void Share(const SocialPost& post, std::function<void(ShareAnswer)> done) override;

  // The user's pictures folder: "social.share.picturesDir", else $XDG_PICTURES_DIR, else the
  // XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs, else $HOME/Pictures.
  static std::filesystem::path PicturesDir();
  // Whether `address` may be opened as a share page: "http:" or "https:" and no control
  // character.
  static bool IsWebAddress(const std::string& address);
  // "%XX" for every byte but unreserved characters.
  static std::string UrlEncode(const std::string& text);

 private:
  struct Session {
    std::string token, secret, userId;
  };
  std::map<SocialNetwork, Session> m_Sessions;
};

}  // namespace platform
