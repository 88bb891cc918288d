#pragma once
// Reading the JSON tables of the content bundles into records (frame/JsonBinding.h): the
// bundle side of the table readers of UtilManager and DataManager.
#include <optional>
#include <string>

#include "content/Enums.h"
#include "frame/JsonBinding.h"

namespace Tirvex::tables {

// ResourceManager::LoadBundleJson: the table path + ".json", whatever the bundle mode.
std::optional<std::string> ReadBundleJson(kBUNDLE_NAME bundle, const std::string& path);
// ResourceManager::LoadBundleResource as text: nothing outside bundle mode.
std::optional<std::string> ReadBundleResource(kBUNDLE_NAME bundle,
                                              const std::string& pathAndExtension);
// Reports a table or story file that the bundle lacks; it then reads as empty.
void ReportMissing(kBUNDLE_NAME bundle, const std::string& pathAndExtension);

}  // namespace Tirvex::tables
