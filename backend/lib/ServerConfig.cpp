/*
 * Turns the operator's JSON text into a checked ServerConfig, and later into the text clients
 * receive. Load reads the file and passes its folder to Parse, which moves the BACKEND and PLAYERS
 * sections into typed fields, erases them from the tree and keeps the remainder as publicConfig.
 * Both server sections refuse unknown keys, so a misspelt setting stops the load instead of being
 * ignored. The checks report through one fail callback that throws, and the code after a check
 * relies on it not returning. ServerDataText then stamps the time into a copy of publicConfig.
 */
#include "ServerConfig.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Store.h"

namespace backend {
namespace {

// The largest signed 32-bit integer, the upper bound for item counts and rate limits alike.
constexpr int64_t kMaxCount = 2147483647;

// Fail must throw: the optionals are dereferenced right after the checks that call it. Keys that
// are absent leave the config's defaults in place.
template <typename Fail>
void ParsePlayers(const Json& section, ServerConfig& config, const Fail& fail) {
  if (!section.is_object()) fail("\"PLAYERS\" must be an object");
  for (const auto& [key, value] : section.items()) {
    if (key == "STARTING_ITEMS") {
      if (!value.is_object()) fail("\"PLAYERS.STARTING_ITEMS\" must be an object");
      for (const auto& [code, count] : value.items()) {
        auto item = ParseIntKey(code);
        auto n = AsInt64(count);
        if (!item || *item <= 0)
          fail("\"PLAYERS.STARTING_ITEMS\" has a key that is not an item code: \"" + code + "\"");
        if (!n || *n < 1 || *n > kMaxCount)
          fail("\"PLAYERS.STARTING_ITEMS." + code + "\" must be a count from 1 to 2147483647");
        config.startingItems[*item] = *n;
      }
    } else if (key == "RATE_LIMITS") {
      if (!value.is_object()) fail("\"PLAYERS.RATE_LIMITS\" must be an object");
      // Each row ties a key to the RateLimits member it fills and to its window, so 100 under
      // CALLS_PER_MINUTE becomes RateLimit{100, 60000} in rateLimits.calls.
      const struct {
        const char* name;
        RateLimit RateLimits::*limit;
        int64_t windowMs;
      } kLimits[] = {{"CALLS_PER_MINUTE", &RateLimits::calls, 60'000},
                     {"AD_OPERATIONS_PER_HOUR", &RateLimits::adOperations, 3'600'000},
                     {"RESTORES_PER_DAY", &RateLimits::restores, 86'400'000},
                     {"SIGN_UPS_PER_MINUTE", &RateLimits::signUps, 60'000}};
      for (const auto& [name, count] : value.items()) {
        const auto* known = std::find_if(std::begin(kLimits), std::end(kLimits),
                                         [&](const auto& l) { return name == l.name; });
        if (known == std::end(kLimits)) fail("unknown key \"PLAYERS.RATE_LIMITS." + name + "\"");
        auto n = AsInt64(count);
        if (!n || *n < 0 || *n > kMaxCount)
          fail("\"PLAYERS.RATE_LIMITS." + name + "\" must be a count (0 = no limit)");
        config.rateLimits.*(known->limit) = RateLimit{*n, known->windowMs};
      }
    } else if (key == "WELCOME_MAIL") {
      // The mail reader's own reason is kept and prefixed with the key, so the operator sees which
      // part of the file it concerns.
      try {
        config.welcomeMail = ReadMailContent(value, nullptr);
      } catch (const std::runtime_error& e) {
        fail(std::string("\"PLAYERS.WELCOME_MAIL\": ") + e.what());
      }
    } else {
      fail("unknown key \"PLAYERS." + key + "\"");
    }
  }
}

}  // namespace

// For a bare file name parent_path() is empty, and relative paths in the config then stay relative
// to the working directory.
ServerConfig ServerConfig::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read server config " + path);
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, std::filesystem::path(path).parent_path().string());
}

ServerConfig ServerConfig::Parse(const std::string& text, const std::string& name,
                                 const std::string& baseDir) {
  // With exceptions turned off, bad JSON comes back as a discarded value, so it is reported
  // through fail with the file's name like the other problems.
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
        // With baseDir "/srv/game", "data/../tables" becomes "/srv/game/tables"; an absolute
        // folder is only normalized.
        if (dir.is_relative()) dir = std::filesystem::path(baseDir) / dir;
        config.tablesDir = dir.lexically_normal().string();
      } else if (key == "DATABASE") {
        // The type test must come first, because get_ref throws its own error on a value that is
        // not text; the secrets and the key below depend on the same order.
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
          fail("\"BACKEND.DATABASE\" must be a SQLite file or a postgresql:// address");
        config.database = value.get<std::string>();
        // An address must skip the path handling, which would join it to baseDir and fold its "//"
        // into one slash.
        if (!Store::IsPostgresAddress(config.database)) {
          std::filesystem::path file = config.database;
          if (file.is_relative()) file = std::filesystem::path(baseDir) / file;
          config.database = file.lexically_normal().string();
        }
      } else if (key == "SANDBOX_PROVIDER_SECRET") {
        if (!value.is_string() || value.get_ref<const std::string&>().size() < 16) {
          fail("\"BACKEND.SANDBOX_PROVIDER_SECRET\" must be text of at least 16 characters");
        }
        config.providerSecret = value.get<std::string>();
      } else if (key == "OFFERWALL_SECRET") {
        if (!value.is_string() || value.get_ref<const std::string&>().size() < 16)
          fail("\"BACKEND.OFFERWALL_SECRET\" must be text of at least 16 characters");
        config.offerwallSecret = value.get<std::string>();
      } else if (key == "STORE_PUBLIC_KEY") {
        if (!value.is_string() || value.get_ref<const std::string&>().find(
                                      "-----BEGIN PUBLIC KEY-----") == std::string::npos) {
          fail("\"BACKEND.STORE_PUBLIC_KEY\" must be a public key in PEM text");
        }
        config.storePublicKey = value.get<std::string>();
      } else if (key == "SESSION_TTL_SECONDS") {
        auto seconds = AsInt64(value);
        if (!seconds || *seconds < 60 || *seconds > 365LL * 24 * 3600) {
          fail("\"BACKEND.SESSION_TTL_SECONDS\" must be an integer from 60 to 31536000");
        }
        // The upper bound gives 31536000000 ms, too large for 32 bits but far inside int64_t.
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
    // Erased to keep the section out of publicConfig, and only after the loop, because section
    // refers into root.
    root.erase("BACKEND");
  }
  if (auto it = root.find("PLAYERS"); it != root.end()) {
    ParsePlayers(*it, config, fail);
    root.erase("PLAYERS");
  }
  // This section and the two below stay in the public part; only their shape is checked here.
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

// Works on a copy, so the config stays unchanged between calls; the assignment replaces whatever
// value Parse left under "DT".
std::string ServerConfig::ServerDataText(int64_t nowUtcMs) const {
  Json out = publicConfig;
  out["DT"] = nowUtcMs;
  return out.dump();
}

}  // namespace backend
