#pragma once
// Builds the content a content server publishes for one content version, from a source folder:
//
//   SRC/<bundle>/<resource path>      e.g. SRC/scripts/Scripts/ITEM.json
//
// becomes, in OUT/AOS/<version>/,
//   scripts atlas shop sound textures event dlc   one bundle file each (absent folders give empty
//                                                  bundles)
//   manifest                                       the manifest bundle
//   BundleData.json                                the bundle list: "MANIFEST_NAME", "HASH" (the
//                                                  manifest bundle's MD5), "BUNDLE_SIZE" (bytes
//                                                  per bundle), "TOTAL_SIZE"
//
// Each file becomes the entry target directory + its path inside the bundle folder. JSON files
// (.json, and the atlas descriptors .prefab and .asset) must parse; they are stored deflated,
// everything else as it is. A folder <bundle>/Atlas/<Name>/ of PNG pictures is packed into the
// atlas "Atlas/<Name>.prefab" with its sheet "Atlas/<Name>.png" (a folder <Name>.asset/ gives
// "Atlas/<Name>.asset"); a sibling <Name>.borders.json ({"sprite": [left, bottom, right, top]})
// gives sprite borders. Hidden files and folders (".name") are skipped; top-level files are
// ignored; any other top-level folder is an error.
//
// All problems are collected, one line each (file and, for JSON, line and column), and nothing is
// written unless there are none. The same source gives the same bytes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/bundles/BundleManifest.h"

namespace content {

struct BuildOptions {
  std::filesystem::path source;
  std::filesystem::path output;  // the folder that receives AOS/<version>/
  int version = 1;
  std::string targetDirectory = "Assets/Editor Default Resources/BundleResources/";
};

struct BuildResult {
  bool ok = false;
  std::vector<std::string> errors;
  std::filesystem::path folder;  // OUT/AOS/<version>
  platform::BundleManifest manifest;
  std::string manifestHash;
  std::map<std::string, uint64_t> sizes;      // bundle name -> file size
  std::map<std::string, size_t> entryCounts;  // bundle name -> entries
};

class ContentBuilder {
 public:
  static constexpr const char* kManifestName = "manifest";
  static constexpr const char* kBundleListName = "BundleData.json";

  // The content bundles in manifest order.
  static const std::vector<std::string>& BundleNames();

  static BuildResult Build(const BuildOptions& options);
};

}  // namespace content
