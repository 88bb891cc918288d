#include "ServerConfig.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace backend {

ServerConfig ServerConfig::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read server config " + path);
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, std::filesystem::path(path).parent_path().string());
}

ServerConfig ServerConfig::Parse(const std::string& text, const std::string& name,
                                 const std::string& baseDir) {
  Json root = Json::parse(text, nullptr, false);
  auto fail = [&](const std::string& why) {
    throw std::runtime_error("server config " + name + ": " + why);
  };
  if (root.is_discarded()) fail("not valid JSON");
  if (!root.is_object()) fail("the root must be an object");

  ServerConfig config;
  if (auto it = root.find("BACKEND"); it != root.end()) {
    const Json& section = *it;
    if (!section.is_object()) fail("\"BACKEND\" must be an object");
    for (const auto& [key, value] : section.items()) {
      if (key == "TABLES_DIR") {
        if (!value.is_string()) fail("\"BACKEND.TABLES_DIR\" must be text");
        std::filesystem::path dir = value.get<std::string>();
        if (dir.is_relative()) dir = std::filesystem::path(baseDir) / dir;
        config.tablesDir = dir.lexically_normal().string();
      } else if (key == "SANDBOX_PROVIDER_SECRET") {
        if (!value.is_string() || value.get_ref<const std::string&>().size() < 16) {
          fail("\"BACKEND.SANDBOX_PROVIDER_SECRET\" must be text of at least 16 characters");
        }
        config.providerSecret = value.get<std::string>();
      } else if (key == "SESSION_TTL_SECONDS") {
        auto seconds = AsInt64(value);
        if (!seconds || *seconds < 60 || *seconds > 365LL * 24 * 3600) {
          fail("\"BACKEND.SESSION_TTL_SECONDS\" must be an integer from 60 to 31536000");
        }
        config.sessionTtlMs = *seconds * 1000;
      } else if (key == "HTTP") {
        try {
          config.http = HttpSettings::Parse(value);
        } catch (const std::runtime_error& e) {
          fail(e.what());
        }
      } else {
        fail("unknown key \"BACKEND." + key + "\"");
      }
    }
    root.erase("BACKEND");
  }
  if (auto it = root.find("PLATFORM"); it != root.end() && !it->is_object()) {
    fail("\"PLATFORM\" must be an object");
  }
  for (const char* key : {"NOTICE", "CUSTOM_BANNER"}) {
    if (auto it = root.find(key); it != root.end() && !it->is_object()) {
      fail(std::string("\"") + key + "\" must be an object keyed by language name");
    }
  }
  // "DT" is filled at call time, where the operator placed it, or else last.
  if (!root.contains("DT")) root["DT"] = 0;
  config.publicConfig = std::move(root);
  return config;
}

std::string ServerConfig::ServerDataText(int64_t nowUtcMs) const {
  Json out = publicConfig;
  out["DT"] = nowUtcMs;
  return out.dump();
}

}  // namespace backend
