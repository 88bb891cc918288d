#pragma once
// The content manifest: the list of every content bundle, in a fixed order, with the 128-bit
// hash of each bundle file (its MD5). It travels as a bundle of its own holding one entry,
// "AssetBundleManifest", whose text is
//
//   {"bundles": [{"name": "scripts", "hash": "<32 hexadecimal digits>"}, ...]}
//
// Names are bundle file names (IsSafeBundleName) and appear once each; hashes are kept in lower
// case. The order is the file's.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Md5.h"

namespace platform {

class BundleArchive;

// Whether `name` may name a bundle file: 1 to 64 of lower-case letters, digits, "_" and "-".
// Names come from servers, so nothing else may ever reach a path.
bool IsSafeBundleName(std::string_view name);
// `hash` as 32 lower-case hexadecimal digits; nothing when it is not 32 hexadecimal digits.
std::optional<std::string> NormalizeBundleHash(std::string_view hash);

class BundleManifest {
 public:
  static constexpr std::string_view kEntryName = "AssetBundleManifest";

  struct Bundle {
    std::string name;
    std::string hash;  // 32 lower-case hexadecimal digits
  };

  BundleManifest() = default;
  explicit BundleManifest(std::vector<Bundle> bundles) : m_Bundles(std::move(bundles)) {}

  // Parses the manifest text; nothing, with `error` saying what and where, when it is not valid
  // JSON or a field is missing, of the wrong type, unsafe or repeated.
  static std::optional<BundleManifest> Parse(std::string_view text, std::string& error);
  // The manifest entry of a manifest bundle.
  static std::optional<BundleManifest> FromArchive(const BundleArchive& archive,
                                                   std::string& error);

  const std::vector<Bundle>& Bundles() const { return m_Bundles; }
  // Bundle names in manifest order.
  std::vector<std::string> Names() const;
  // The hash listed for `name`, or nothing.
  std::optional<std::string> HashOf(std::string_view name) const;
  bool Contains(std::string_view name) const { return HashOf(name).has_value(); }

  // The manifest text (two-space indented JSON, ending with a newline).
  std::string ToJson() const;

 private:
  std::vector<Bundle> m_Bundles;
};

}  // namespace platform
