#pragma once
// Where every asset comes from, behind one front: the built-in resources shipped with the
// application, the downloaded content bundles, and the packaged raw-file folder.
//
// Built-in resources are found by path; a path without an extension also finds the file with
// the usual extension of what is asked (".json" or ".txt" for texts, ".png" for pictures).
//
// Bundle entries are named by build path: the bundle target directory, the resource path and
// its extension ("Assets/Editor Default Resources/BundleResources/" + "Scripts/ITEM" + ".json"
// in bundle "scripts"). Until start-up switches to bundle mode (SetResourceLoadType(true)),
// LoadBundleResource and LoadUIAtlas answer none and HasBundle answers true; LoadBundle reads
// whatever the mode. A bundle is named by its kBUNDLE_NAME member in lower case.
//
// Sprite atlases are cached by name until DisposeUIAtlas or a restart, and registered with the
// scene's assets so sprites can draw them by that name.
//
// Loading is typed: LoadResource<T>, LoadBundleResource<T> and LoadBundle<T> take T =
// std::string (text), Bytes, or ImagePtr (a decoded picture). Texts and bytes come back as an
// optional; pictures as a pointer that is null for none.
//
// A scene-object singleton: a restart disposes it and the next access creates a fresh one, in
// built-in mode again.
#include <cstdint>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "content/Enums.h"
#include "content/PictureCache.h"
#include "frame/SingletonSceneObject.h"

namespace ui {
class Assets;
class Atlas;
class Image;
}  // namespace ui

namespace Tirvex {

class ResourceManager : public SingletonSceneObject<ResourceManager> {
 public:
  using Bytes = std::vector<uint8_t>;
  using ImagePtr = std::shared_ptr<ui::Image>;
  using AtlasPtr = std::shared_ptr<const ui::Atlas>;
  using TextCallback = std::function<void(const std::string&)>;
  // What a typed load answers: null for none with pictures, an optional otherwise.
  template <typename T>
  using Result = std::conditional_t<std::is_same_v<T, ImagePtr>, ImagePtr, std::optional<T>>;

  // --- state
  // Atlases loaded so far, by atlas name.
  std::map<std::string, AtlasPtr> m_DicUIAtlas;
  // Receives the text of every raw-file read that completes (one slot, shared by all reads).
  TextCallback m_ResultLoadToString;
  bool m_bBundle = false;
  // Prefix of every entry name inside a bundle.
  std::string m_sBundleTargetDirectory;
  // Folder of the sprite atlases inside their bundle.
  std::string m_sAtlasDirectory = "Atlas";

  ~ResourceManager() override;

  // --- settings
  void SetResourceLoadType(bool bundle) { m_bBundle = bundle; }
  void SetBundleTargetDirectory(const std::string& path) { m_sBundleTargetDirectory = path; }
  void SetBundleAtlasDirectory(const std::string& path) { m_sAtlasDirectory = path; }

  // True when not in bundle mode; otherwise whether the bundle manager holds the bundle.
  bool HasBundle(kBUNDLE_NAME bundle) const { return HasBundle(BundleName(bundle)); }
  bool HasBundle(const std::string& bundleName) const;

  // --- built-in resources
  static std::optional<Bytes> LoadResourceBytes(const std::string& path);
  static std::optional<std::string> LoadResourceText(const std::string& path);
  static ImagePtr LoadResourceImage(const std::string& path);
  template <typename T>
  static Result<T> LoadResource(const std::string& path);

  // --- content bundles
  // None when not in bundle mode; else the entry m_sBundleTargetDirectory + pathAndExtension
  // of the bundle, none when the bundle is not loaded or lacks the entry.
  std::optional<Bytes> LoadBundleResourceBytes(kBUNDLE_NAME bundle,
                                               const std::string& pathAndExtension) const;
  template <typename T>
  Result<T> LoadBundleResource(kBUNDLE_NAME bundle, const std::string& pathAndExtension) {
    if constexpr (std::is_same_v<T, ImagePtr>)
      return LoadBundlePicture(bundle, pathAndExtension);
    else
      return Convert<T>(LoadBundleResourceBytes(bundle, pathAndExtension),
                        m_sBundleTargetDirectory + pathAndExtension);
  }
  // A picture entry as LoadBundleResource<ImagePtr> names it, through the picture cache: decoded
  // once while anyone holds it (or within the cache's budget).
  ImagePtr LoadBundlePicture(kBUNDLE_NAME bundle, const std::string& pathAndExtension);
  // The entry AssetBundleConstants.BundleTargetDirectory + path + extension, whatever the mode.
  std::optional<Bytes> LoadBundleBytes(kBUNDLE_NAME bundle, const std::string& path,
                                       const std::string& extension) const;
  template <typename T>
  Result<T> LoadBundle(kBUNDLE_NAME bundle, const std::string& path,
                       const std::string& extension) const {
    return Convert<T>(LoadBundleBytes(bundle, path, extension), path + extension);
  }
  // The text of LoadBundle with extension ".json".
  std::optional<std::string> LoadBundleJson(kBUNDLE_NAME bundle, const std::string& path) const;

  // --- sprite atlases
  // From the cache, else the descriptor m_sAtlasDirectory + "/" + atlasName + ".prefab" (with
  // its picture) through LoadBundleResource; a found atlas is cached, a missing one is not.
  AtlasPtr LoadUIAtlas(kBUNDLE_NAME bundle, const std::string& atlasName);
  // LoadUIAtlas for each, their pictures decoded side by side on workers rather than one after
  // another (a screen that needs several at once).
  void LoadUIAtlases(kBUNDLE_NAME bundle, std::initializer_list<const char*> atlasNames);
  // The descriptor m_sAtlasDirectory + "/" + atlasName + ".asset"; never cached.
  AtlasPtr LoadNewUIAtlas(kBUNDLE_NAME bundle, const std::string& atlasName);
  void DisposeUIAtlas() { m_DicUIAtlas.clear(); }

  // --- pictures ahead of use
  // Start decoding a bundle picture, or an atlas's picture, on a worker, so that loading it
  // later does not wait for the decode (nothing happens for one already loaded or on its way).
  void PrefetchBundlePicture(kBUNDLE_NAME bundle, const std::string& pathAndExtension);
  void PrefetchUIAtlas(kBUNDLE_NAME bundle, const std::string& atlasName);
  const PictureCache& Pictures() const { return m_Pictures; }

  // --- the raw-file folder
  // Reads the raw-file folder's file `path` in the background and, once it is read (checked
  // every frame), hands its UTF-8 text to m_ResultLoadToString, which `callback` replaces: a
  // second read started before the first ends delivers both texts to the second callback.
  // Nothing happens without a callback. A path leaving the folder, or a file that cannot be
  // read, is reported and delivers nothing.
  void LoadStreamingAssetsToString(const std::string& path, TextCallback callback);
  // Reads still running.
  size_t PendingReads() const { return m_PendingReads.size(); }

  // --- life cycle
  void Update(const platform::FrameTime& time) override;
  // Stops pending reads, empties the atlas cache, forgets the raw-file callback, then disposes
  // the singleton.
  void DisposeObject() override;

  // Counts bundle entries read through this manager (for tests: what was loaded, not cached).
  uint64_t BundleReads() const { return m_BundleReads; }

 private:
  struct PendingRead {
    std::string path;
    std::future<std::optional<std::string>> text;
  };

  std::optional<Bytes> ReadEntry(kBUNDLE_NAME bundle, const std::string& entryName) const;
  AtlasPtr LoadAtlasEntry(kBUNDLE_NAME bundle, const std::string& atlasName,
                          const std::string& descriptorPath);
  static ImagePtr DecodeImage(const Bytes& bytes, const std::string& label);

  template <typename T>
  static Result<T> Convert(std::optional<Bytes> bytes, const std::string& label) {
    if constexpr (std::is_same_v<T, Bytes>) {
      return bytes;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!bytes) return std::nullopt;
      return std::string(bytes->begin(), bytes->end());
    } else if constexpr (std::is_same_v<T, ImagePtr>) {
      if (!bytes) return nullptr;
      return DecodeImage(*bytes, label);
    } else {
      static_assert(sizeof(T) == 0, "load a std::string, Bytes or ImagePtr");
    }
  }

  // The key of a bundle entry in the picture cache.
  static std::string PictureKey(kBUNDLE_NAME bundle, const std::string& entryName);

  std::vector<PendingRead> m_PendingReads;
  PictureCache m_Pictures;
  // The scene assets that already read bundle entries for atlases.
  ui::Assets* m_AssetsWithSource = nullptr;
  bool m_bDisposed = false;
  mutable uint64_t m_BundleReads = 0;
};

template <typename T>
ResourceManager::Result<T> ResourceManager::LoadResource(const std::string& path) {
  if constexpr (std::is_same_v<T, Bytes>) {
    return LoadResourceBytes(path);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return LoadResourceText(path);
  } else if constexpr (std::is_same_v<T, ImagePtr>) {
    return LoadResourceImage(path);
  } else {
    static_assert(sizeof(T) == 0, "load a std::string, Bytes or ImagePtr");
  }
}

}  // namespace Tirvex
