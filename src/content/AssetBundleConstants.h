#pragma once
// The content build settings, read once from the built-in resource "AssetBundleConstants":
// the prefix of every entry name inside a bundle (BundleTargetDirectory: the table
// "Scripts/ITEM" is the entry BundleTargetDirectory + "Scripts/ITEM" + ".json" of bundle
// "scripts"), and what only the bundle-building tools read: the switch UseBundle, the build's
// output folder and the list of what goes into which bundle.
//
// A missing or unreadable resource is reported and gives the defaults below.
#include <string>
#include <vector>

#include "content/Enums.h"
#include "frame/JsonBinding.h"

namespace Tirvex {

// One source folder or object of the content and the bundle it is packed into.
struct CREATE_BUNDLE_DATA {
  std::string m_Object;
  kBUNDLE_NAME m_BundleNameType = kBUNDLE_NAME::Scripts;
};
TX_RECORD(CREATE_BUNDLE_DATA, m_Object, m_BundleNameType)

struct AssetBundleConstants {
  static constexpr const char* kRESOURCE_PATH = "AssetBundleConstants";

  bool UseBundle = false;
  std::string BundleTargetDirectory = "Assets/Editor Default Resources/BundleResources/";
  std::string BundleDirectory = "Assets/AssetBundles/";
  std::vector<CREATE_BUNDLE_DATA> m_List;

  // The settings of the built-in resource, read on first use.
  static const AssetBundleConstants& Instance();
  // The settings in `json`; fields it lacks or gets wrong keep their defaults (reported).
  static AssetBundleConstants FromJson(const std::string& json, const std::string& file);
};
TX_RECORD(AssetBundleConstants, UseBundle, BundleTargetDirectory, BundleDirectory, m_List)

}  // namespace Tirvex
