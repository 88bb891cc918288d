#include "platform/sandbox/SandboxSocial.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/Device.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/sandbox/SandboxIdentity.h"

namespace platform {

namespace {

Social* g_Installed = nullptr;
constexpr const char* kRECORD_FILE = "social-shares.jsonl";

std::string Setting(SocialNetwork network, const char* key, const std::string& fallback) {
  return Settings::Instance().GetString("sandbox.social." + SocialNetworkName(network) + "." + key,
                                        fallback);
}

const char* AnswerName(ShareAnswer answer) {
  switch (answer) {
    case ShareAnswer::Posted:
      return "posted";
    case ShareAnswer::Cancelled:
      return "cancel";
    case ShareAnswer::Failed:
      return "fail";
  }
  return "fail";
}

// The path of the user-dirs.dirs line XDG_PICTURES_DIR="$HOME/..."; empty when none.
std::filesystem::path UserDirsPictures(const std::filesystem::path& home) {
  std::filesystem::path config;
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c)
    config = c;
  else if (!home.empty())
    config = home / ".config";
  else
    return {};
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0) return home / value.substr(value.size() > 5 ? 6 : 5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}

// Copies the picture into the pictures folder; the saved path, or empty when it failed.
std::string SavePicture(const std::string& source) {
  if (source.empty()) return {};
  std::error_code ec;
  const std::filesystem::path dir = SandboxSocial::PicturesDir() / "Ombrelune";
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path target =
      dir / ("Ombrelune-" + std::filesystem::path(source).filename().string());
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    LogWarning("sharing: cannot save the picture in the pictures folder: " + ec.message());
    return {};
  }
  return target.string();
}

std::string ShareText(const SocialPost& post) {
  std::string text = post.message;
  for (const std::string& tag : post.hashtags) {
    if (tag.empty()) continue;
    if (!text.empty()) text += ' ';
    text += tag;
  }
  return text;
}

void Record(const SocialPost& post, ShareAnswer answer, const std::string& picture,
            const std::string& page) {
  Json line{{"network", SocialNetworkName(post.network)},
            {"answer", AnswerName(answer)},
            {"message", post.message},
            {"hashtags", post.hashtags},
            {"picture", picture},
            {"page", page}};
  std::ofstream out(Resources::Instance().DataDir() / kRECORD_FILE, std::ios::app);
  out << line.dump() << "\n";
}

}  // namespace

std::string SocialNetworkName(SocialNetwork network) {
  switch (network) {
    case SocialNetwork::Twitter:
      return "twitter";
    case SocialNetwork::Facebook:
      return "facebook";
    case SocialNetwork::Instagram:
      return "instagram";
  }
  return {};
}

Social& SocialService() {
  if (g_Installed) return *g_Installed;
  static SandboxSocial sandbox;
  return sandbox;
}

void SetSocialService(Social* service) {
  g_Installed = service;
}

std::filesystem::path SandboxSocial::PicturesDir() {
  if (std::string configured = Settings::Instance().GetString("social.share.picturesDir");
      !configured.empty())
    return configured;
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) return env;
  const char* homeEnv = std::getenv("HOME");
  const std::filesystem::path home = homeEnv && *homeEnv ? homeEnv : "";
  if (auto dirs = UserDirsPictures(home); !dirs.empty()) return dirs;
  if (!home.empty()) return home / "Pictures";
  return Resources::Instance().DataDir() / "Pictures";
}

bool SandboxSocial::IsWebAddress(const std::string& address) {
  auto startsWith = [&](const char* scheme) {
    const std::string s(scheme);
    if (address.size() <= s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(address[i])) != s[i]) return false;
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (unsigned char c : address)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

std::string SandboxSocial::UrlEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool SandboxSocial::HasSession(SocialNetwork network) const {
  return m_Sessions.count(network) != 0 ||
         Settings::Instance().GetBool("sandbox.social." + SocialNetworkName(network) + ".session",
                                      false);
}

void SandboxSocial::Login(SocialNetwork network, std::function<void(const SocialLogin&)> done) {
  if (network == SocialNetwork::Instagram || Setting(network, "login", "ok") != "ok") {
    done({});
    return;
  }
  const IdentityProvider provider =
      network == SocialNetwork::Twitter ? IdentityProvider::Twitter : IdentityProvider::Facebook;
  Identity().Authenticate(provider, [this, network, done](const IdentityAnswer& answer) {
    if (!answer.ok) {
      done({});
      return;
    }
    // The user id is a number derived from the credential: stable for one sign-in.
    Md5 md5;
    md5.Update(answer.token);
    const std::string hex = md5.FinalHex().substr(0, 12);
    Session session{answer.token, answer.secret, std::to_string(std::stoull(hex, nullptr, 16))};
    m_Sessions[network] = session;
    done({true, session.token, session.secret});
  });
}

std::string SandboxSocial::SessionUserId(SocialNetwork network) const {
  auto it = m_Sessions.find(network);
  if (it != m_Sessions.end()) return it->second.userId;
  return HasSession(network) ? "1" : "";
}

std::string SandboxSocial::AccessToken(SocialNetwork network) const {
  auto it = m_Sessions.find(network);
  return it != m_Sessions.end() ? it->second.token : std::string();
}

bool SandboxSocial::IsInstalled(SocialNetwork network) const {
  if (network != SocialNetwork::Instagram) return true;
  return Settings::Instance().GetBool("sandbox.social.instagram.installed", true);
}

void SandboxSocial::Share(const SocialPost& post, std::function<void(ShareAnswer)> done) {
  const std::string answerName = Setting(post.network, "answer", "posted");
  const ShareAnswer answer = answerName == "posted"   ? ShareAnswer::Posted
                             : answerName == "cancel" ? ShareAnswer::Cancelled
                                                      : ShareAnswer::Failed;
  std::string picture, page;
  if (answer == ShareAnswer::Posted) {
    picture = SavePicture(post.picturePath);
    const std::string text = ShareText(post);
    Device::Instance().SetClipboard(text);
    std::string address =
        Settings::Instance().GetString("social." + SocialNetworkName(post.network) + ".shareUrl");
    if (auto at = address.find("{0}"); at != std::string::npos)
      address.replace(at, 3, UrlEncode(text));
    if (IsWebAddress(address)) {
      if (Settings::Instance().GetBool("social.share.openPage", true))
        Device::Instance().OpenAddress(address);
      page = address;
    } else if (!address.empty()) {
      LogWarning("sharing: the share page is not an http or https address; it stays closed");
    }
  }
  Record(post, answer, picture, page);
  done(answer);
}

}  // namespace platform
