/*
 * Reads the content build settings from a built-in JSON resource, binding them over a record that
 * already holds the defaults.
 */
#include "content/AssetBundleConstants.h"

#include "content/ResourceManager.h"
#include "platform/Log.h"

namespace Tirvex {

const AssetBundleConstants& AssetBundleConstants::Instance() {
  // Initialized once, even when threads race for the first call. The defaults given after a failed
  // read are kept too, so the resource is not tried again.
  static const AssetBundleConstants settings = [] {
    auto text = ResourceManager::LoadResourceText(kRESOURCE_PATH);
    if (!text) {
      platform::LogWarning(std::string(kRESOURCE_PATH) +
                           ": built-in content settings not found; using the defaults");
      return AssetBundleConstants{};
    }
    return FromJson(*text, kRESOURCE_PATH);
  }();
  return settings;
}

AssetBundleConstants AssetBundleConstants::FromJson(const std::string& json,
                                                    const std::string& file) {
  AssetBundleConstants settings;
  BindContext context(file);
  platform::Json root = ParseJsonText(json, context, "using the defaults");
  if (!root.is_discarded()) Bind(root, settings, context);
  return settings;
}

}  // namespace Tirvex
