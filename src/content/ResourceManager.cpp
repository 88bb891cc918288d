/*
 * Serves built-in files, bundle entries, sprite atlases and raw text files. Bundle reads made by
 * the class go through ReadEntry, which prefixes nothing itself: callers build the full entry name
 * first. Bundle pictures, including those of atlases, pass through the picture cache, where a
 * prefetch can have started the decode. A loaded atlas is also registered with the scene's assets,
 * which read bundle entries back through ReadAssetsPath. Raw files are read on workers, and Update
 * delivers their texts on a later call, so the callback does not run inside the request.
 */
#include "content/ResourceManager.h"

#include <chrono>
#include <string_view>
#include <utility>

#include "content/AssetBundleConstants.h"
#include "content/BundleSource.h"
#include "frame/Engine.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/Assets.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Scene.h"

namespace Tirvex {

namespace {

// Scene assets read bundle entries under "bundles/<bundle name>/<entry name>", so that an
// atlas registered with such a descriptor path finds its picture beside it.
constexpr std::string_view kAssetsPrefix = "bundles/";

// A dot counts only after the last slash: "a.b/c" has no extension, "a/b.c" has one.
bool HasExtension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The path itself, then (when it names no extension) the path with each usual extension.
std::optional<std::vector<uint8_t>> ReadBuiltin(const std::string& path,
                                                std::initializer_list<const char*> extensions) {
  auto& resources = platform::Resources::Instance();
  if (auto bytes = resources.ReadBuiltin(path)) return bytes;
  // A path that names an extension gets one try. For a text, "ui/a" is tried as it stands, then as
  // "ui/a.json", then as "ui/a.txt"; the first that reads wins.
  if (path.empty() || HasExtension(path)) return std::nullopt;
  for (const char* extension : extensions)
    if (auto bytes = resources.ReadBuiltin(path + extension)) return bytes;
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadBundleEntry(const std::string& bundleName,
                                                    const std::string& entryName) {
  const BundleSource* bundles = BundleSource::Installed();
  if (!bundles) return std::nullopt;
  return bundles->LoadEntry(bundleName, entryName);
}

// Splits at the first slash after the prefix: "bundles/atlas/Atlas/Main.prefab" gives bundle
// "atlas" and entry "Atlas/Main.prefab". Slashes further on belong to the entry name. Paths
// without the prefix, or without an entry part, answer none.
std::optional<std::vector<uint8_t>> ReadAssetsPath(const std::string& path) {
  if (path.compare(0, kAssetsPrefix.size(), kAssetsPrefix) != 0) return std::nullopt;
  size_t slash = path.find('/', kAssetsPrefix.size());
  if (slash == std::string::npos) return std::nullopt;
  return ReadBundleEntry(path.substr(kAssetsPrefix.size(), slash - kAssetsPrefix.size()),
                         path.substr(slash + 1));
}

// Drops the UTF-8 mark EF BB BF, so that a parser sees the text's own first character. The casts
// matter where char is signed: there 0xEF would be negative and never match.
std::string StripByteOrderMark(std::string text) {
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.erase(0, 3);
  return text;
}

}  // namespace

ResourceManager::~ResourceManager() = default;

bool ResourceManager::HasBundle(const std::string& bundleName) const {
  if (!m_bBundle) return true;
  const BundleSource* bundles = BundleSource::Installed();
  return bundles && bundles->HasBundle(bundleName);
}

// --- built-in resources

std::optional<ResourceManager::Bytes> ResourceManager::LoadResourceBytes(const std::string& path) {
  return ReadBuiltin(path, {".bytes"});
}

std::optional<std::string> ResourceManager::LoadResourceText(const std::string& path) {
  auto bytes = ReadBuiltin(path, {".json", ".txt"});
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

ResourceManager::ImagePtr ResourceManager::LoadResourceImage(const std::string& path) {
  auto bytes = ReadBuiltin(path, {".png"});
  if (!bytes) return nullptr;
  return DecodeImage(*bytes, path);
}

ResourceManager::ImagePtr ResourceManager::DecodeImage(const Bytes& bytes,
                                                       const std::string& label) {
  auto image = ui::Image::Decode(bytes);
  if (!image) platform::LogWarning(label + ": not a picture that can be decoded");
  return image;
}

// --- content bundles

std::optional<ResourceManager::Bytes> ResourceManager::ReadEntry(
    kBUNDLE_NAME bundle, const std::string& entryName) const {
  // Counted before the read, so entries that are not found count too. Reads the scene makes
  // through ReadAssetsPath are not counted.
  ++m_BundleReads;
  return ReadBundleEntry(BundleName(bundle), entryName);
}

std::optional<ResourceManager::Bytes> ResourceManager::LoadBundleResourceBytes(
    kBUNDLE_NAME bundle, const std::string& pathAndExtension) const {
  if (!m_bBundle) return std::nullopt;
  return ReadEntry(bundle, m_sBundleTargetDirectory + pathAndExtension);
}

std::optional<ResourceManager::Bytes> ResourceManager::LoadBundleBytes(
    kBUNDLE_NAME bundle, const std::string& path, const std::string& extension) const {
  return ReadEntry(bundle,
                   AssetBundleConstants::Instance().BundleTargetDirectory + path + extension);
}

// The bundle's name is part of the key, so equal entry names in two bundles stay apart. Loads and
// prefetches must both build keys here, or a prefetched picture would not be found.
std::string ResourceManager::PictureKey(kBUNDLE_NAME bundle, const std::string& entryName) {
  return BundleName(bundle) + "/" + entryName;
}

ResourceManager::ImagePtr ResourceManager::LoadBundlePicture(kBUNDLE_NAME bundle,
                                                             const std::string& pathAndExtension) {
  if (!m_bBundle) return nullptr;
  const std::string entry = m_sBundleTargetDirectory + pathAndExtension;
  // Tells a missing entry, which stays silent, from one that was read but does not decode, which
  // is logged. On a cache hit the reader does not run and this stays false.
  bool found = false;
  ImagePtr image = m_Pictures.Get(PictureKey(bundle, entry), [&] {
    auto bytes = ReadEntry(bundle, entry);
    found = bytes.has_value();
    return bytes;
  });
  if (!image && found) platform::LogWarning(entry + ": not a picture that can be decoded");
  return image;
}

void ResourceManager::PrefetchBundlePicture(kBUNDLE_NAME bundle,
                                            const std::string& pathAndExtension) {
  if (!m_bBundle) return;
  const std::string entry = m_sBundleTargetDirectory + pathAndExtension;
  const std::string key = PictureKey(bundle, entry);
  // Tested before reading, since the cache would refuse the bytes only after the bundle had been
  // read for nothing.
  if (m_Pictures.Has(key)) return;
  if (auto bytes = ReadEntry(bundle, entry)) m_Pictures.Prefetch(key, std::move(*bytes));
}

// Reads the descriptor just to learn the picture's name, then starts that picture's decode. The
// descriptor is not kept: LoadUIAtlas reads it again, and only the decode is saved. A missing
// descriptor or picture is passed over silently here.
void ResourceManager::PrefetchUIAtlas(kBUNDLE_NAME bundle, const std::string& atlasName) {
  if (!m_bBundle || m_DicUIAtlas.count(atlasName)) return;
  const std::string entry =
      m_sBundleTargetDirectory + m_sAtlasDirectory + "/" + atlasName + ".prefab";
  auto descriptor = ReadEntry(bundle, entry);
  if (!descriptor) return;
  auto picture = ui::Atlas::PicturePath(entry, *descriptor);
  if (!picture || m_Pictures.Has(PictureKey(bundle, *picture))) return;
  if (auto bytes = ReadEntry(bundle, *picture))
    m_Pictures.Prefetch(PictureKey(bundle, *picture), std::move(*bytes));
}

std::optional<std::string> ResourceManager::LoadBundleJson(kBUNDLE_NAME bundle,
                                                           const std::string& path) const {
  return LoadBundle<std::string>(bundle, path, ".json");
}

// --- sprite atlases

ResourceManager::AtlasPtr ResourceManager::LoadUIAtlas(kBUNDLE_NAME bundle,
                                                       const std::string& atlasName) {
  // The key is the atlas name alone, so a hit answers whatever bundle is asked for.
  if (auto it = m_DicUIAtlas.find(atlasName); it != m_DicUIAtlas.end()) return it->second;
  AtlasPtr atlas =
      LoadAtlasEntry(bundle, atlasName, m_sAtlasDirectory + "/" + atlasName + ".prefab");
  if (atlas) m_DicUIAtlas[atlasName] = atlas;
  return atlas;
}

void ResourceManager::LoadUIAtlases(kBUNDLE_NAME bundle,
                                    std::initializer_list<const char*> atlasNames) {
  // Two passes on purpose: the first starts every decode, the second collects them. In a single
  // loop each load would wait for its own decode before the next one began.
  for (const char* name : atlasNames) PrefetchUIAtlas(bundle, name);
  for (const char* name : atlasNames) LoadUIAtlas(bundle, name);
}

ResourceManager::AtlasPtr ResourceManager::LoadNewUIAtlas(kBUNDLE_NAME bundle,
                                                          const std::string& atlasName) {
  return LoadAtlasEntry(bundle, atlasName, m_sAtlasDirectory + "/" + atlasName + ".asset");
}

// Shared by the cached and the uncached load: reads the descriptor, builds the atlas with its
// picture from the cache, then registers it with the scene under its name. Caching the atlas is
// left to the caller.
ResourceManager::AtlasPtr ResourceManager::LoadAtlasEntry(kBUNDLE_NAME bundle,
                                                          const std::string& atlasName,
                                                          const std::string& descriptorPath) {
  if (!m_bBundle) return nullptr;
  // The descriptor is read by its full entry name; its picture is named relative to it.
  const std::string entry = m_sBundleTargetDirectory + descriptorPath;
  std::optional<Bytes> descriptor = ReadEntry(bundle, entry);
  if (!descriptor) return nullptr;  // no such atlas: the caller tests for none
  auto read = [&](const std::string& name) -> std::optional<Bytes> {
    // Hands over the descriptor already read instead of reading the bundle twice. It is moved out,
    // so a second request for the same name reads the entry again.
    if (name == entry && descriptor) return std::exchange(descriptor, std::nullopt);
    return ReadEntry(bundle, name);
  };
  std::vector<std::string> problems;
  // The atlas's picture through the picture cache: decoded ahead, or once for everyone.
  auto picture = [&](const std::string& name) {
    return m_Pictures.Get(PictureKey(bundle, name), [&] { return ReadEntry(bundle, name); });
  };
  std::unique_ptr<ui::Atlas> atlas = ui::Atlas::Load(atlasName, entry, read, problems, picture);
  for (const std::string& problem : problems)
    platform::LogWarning(BundleName(bundle) + ": " + problem);
  if (!atlas) return nullptr;

  // Sprites of the scene draw the atlas by its name, from this very picture.
  AtlasPtr shared(std::move(atlas));
  // Without a host there is no scene to register with; the atlas is still returned.
  if (HasHost()) {
    ui::Assets& assets = Scene().GetAssets();
    // The source is added once for an assets object, however many atlases are loaded; it is added
    // again when the scene has a different one.
    if (m_AssetsWithSource != &assets) {
      assets.AddSource(&ReadAssetsPath);
      m_AssetsWithSource = &assets;
    }
    // The registered path carries the prefix and the bundle name, which is the form ReadAssetsPath
    // takes apart.
    assets.RegisterAtlas(atlasName, std::string(kAssetsPrefix) + BundleName(bundle) + "/" + entry,
                         shared);
  }
  return shared;
}

// --- the raw-file folder

void ResourceManager::LoadStreamingAssetsToString(const std::string& path, TextCallback callback) {
  if (!callback) return;
  // The slot is replaced before the path is checked, so even a refused path redirects the texts
  // still pending to the new callback.
  m_ResultLoadToString = std::move(callback);
  if (!platform::Resources::IsSafeRelativePath(path)) {
    platform::LogWarning("raw files: refused the path \"" + path + "\", it leaves the folder");
    return;
  }
  std::filesystem::path folder = platform::Resources::Instance().RawFolder();
  if (folder.empty()) {
    platform::LogWarning("raw files: no raw-file folder; \"" + path + "\" cannot be read");
    return;
  }
  std::filesystem::path file = folder / path;
  // The worker captures its own copy of the file path and touches nothing of this object.
  m_PendingReads.push_back(
      {path, std::async(std::launch::async, [file] { return platform::ReadTextFile(file); })});
}

void ResourceManager::Update(const platform::FrameTime&) {
  // Runs before the early return below, so decodes are taken in and uploaded even when no raw file
  // is pending.
  m_Pictures.Update(HasHost() ? &Host().Renderer() : nullptr);
  if (m_PendingReads.empty()) return;
  // Take the finished reads out first: a callback may start another read or dispose us.
  std::vector<std::pair<std::string, std::optional<std::string>>> done;
  for (auto it = m_PendingReads.begin(); it != m_PendingReads.end();) {
    // A zero wait only asks whether the read has ended, so a slow file does not hold up the frame.
    if (it->text.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      done.emplace_back(it->path, it->text.get());
      it = m_PendingReads.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [path, text] : done) {
    // Checked for each text, because the callback before it may have disposed this object; the
    // remaining texts are then dropped.
    if (m_bDisposed) return;
    if (!text) {
      platform::LogWarning("raw files: \"" + path + "\" cannot be read");
      continue;
    }
    if (!m_ResultLoadToString) continue;
    TextCallback callback = m_ResultLoadToString;  // it may replace itself
    callback(StripByteOrderMark(std::move(*text)));
  }
}

void ResourceManager::DisposeObject() {
  // Set first, so that an Update loop whose callback led here stops before its next text.
  m_bDisposed = true;
  // A read in flight finishes its file read; its text is dropped.
  m_PendingReads.clear();
  DisposeUIAtlas();
  m_Pictures.Clear();
  m_ResultLoadToString = nullptr;
  SingletonSceneObject<ResourceManager>::DisposeObject();
}

}  // namespace Tirvex
