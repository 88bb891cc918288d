/*
 * Turns manifest text into a checked list of bundles and back. Parse works through the array in
 * order and stops at the first bad item, so a caller gets a complete list or none at all.
 * FromArchive feeds it the text of a bundle's entry, and the lookups then scan the list in its
 * original order. Name and hash checks happen in Parse; the constructor takes its list as given.
 */
#include "platform/bundles/BundleManifest.h"

#include "platform/Json.h"
#include "platform/bundles/BundleArchive.h"

namespace platform {

// Compares against plain ASCII ranges, so the locale has no say and each byte of a multi-byte
// character is refused. With no dot or slash allowed, a name such as "../a" fails on its first
// character.
bool IsSafeBundleName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> NormalizeBundleHash(std::string_view hash) {
  // Going through the binary digest and back gives each hash a single spelling, so "AB..." and
  // "ab..." compare equal as text afterwards.
  auto digest = Md5::FromHex(hash);
  if (!digest) return std::nullopt;
  return Md5::ToHex(*digest);
}

std::optional<BundleManifest> BundleManifest::Parse(std::string_view text, std::string& error) {
  Json root = ParseJsonBounded(text, &error);
  if (root.is_discarded()) return std::nullopt;
  if (!root.is_object()) {
    error = "the manifest is not a JSON object";
    return std::nullopt;
  }
  auto list = root.find("bundles");
  if (list == root.end() || !list->is_array()) {
    error = "the manifest needs a \"bundles\" array";
    return std::nullopt;
  }
  std::vector<Bundle> bundles;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& item = (*list)[i];
    // Positions in messages count from zero: the second item is "bundles[1]".
    std::string where = "bundles[" + std::to_string(i) + "]";
    if (!item.is_object()) {
      error = where + " is not an object";
      return std::nullopt;
    }
    auto name = item.find("name");
    auto hash = item.find("hash");
    if (name == item.end() || !name->is_string()) {
      error = where + " needs a \"name\" text";
      return std::nullopt;
    }
    if (hash == item.end() || !hash->is_string()) {
      error = where + " needs a \"hash\" text";
      return std::nullopt;
    }
    Bundle bundle;
    bundle.name = name->get<std::string>();
    if (!IsSafeBundleName(bundle.name)) {
      error = where + ": \"" + bundle.name + "\" is not a valid bundle name";
      return std::nullopt;
    }
    auto normalized = NormalizeBundleHash(hash->get<std::string>());
    if (!normalized) {
      error = where + " (" + bundle.name + "): the hash is not 32 hexadecimal digits";
      return std::nullopt;
    }
    // Stores the lower-case form rather than the text received.
    bundle.hash = *normalized;
    // Compares with the items accepted so far, so the later of two equal names is the one
    // reported. HashOf relies on this: it returns the first match and would hide a second. The
    // scan grows with the square of the list's length.
    for (const Bundle& seen : bundles) {
      if (seen.name == bundle.name) {
        error = where + ": bundle \"" + bundle.name + "\" is listed twice";
        return std::nullopt;
      }
    }
    bundles.push_back(std::move(bundle));
  }
  return BundleManifest(std::move(bundles));
}

std::optional<BundleManifest> BundleManifest::FromArchive(const BundleArchive& archive,
                                                          std::string& error) {
  auto text = archive.ReadText(kEntryName);
  if (!text) {
    error = archive.Label() + ": no readable \"" + std::string(kEntryName) + "\" entry";
    return std::nullopt;
  }
  auto manifest = Parse(*text, error);
  // Puts the archive's label before Parse's message, so the error tells which bundle held the bad
  // text.
  if (!manifest) error = archive.Label() + ": " + error;
  return manifest;
}

std::vector<std::string> BundleManifest::Names() const {
  std::vector<std::string> names;
  names.reserve(m_Bundles.size());
  for (const Bundle& bundle : m_Bundles) names.push_back(bundle.name);
  return names;
}

std::optional<std::string> BundleManifest::HashOf(std::string_view name) const {
  // The match is exact and case-sensitive; a name not in the list gives nothing rather than an
  // empty hash.
  for (const Bundle& bundle : m_Bundles) {
    if (bundle.name == name) return bundle.hash;
  }
  return std::nullopt;
}

std::string BundleManifest::ToJson() const {
  Json list = Json::array();
  // Each inner pair of a text key and a value becomes a member, so the item is a JSON object, the
  // shape Parse expects.
  for (const Bundle& bundle : m_Bundles)
    list.push_back({{"name", bundle.name}, {"hash", bundle.hash}});
  Json root = Json::object();
  root["bundles"] = std::move(list);
  return root.dump(2) + "\n";
}

}  // namespace platform
