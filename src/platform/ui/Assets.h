#pragma once
// What the widgets of a scene draw with: pictures, sprite atlases and fonts, loaded on first
// use and cached.
//
// Bytes come from a list of sources tried in order (by default only the built-in resources;
// the game adds its content bundles). A picture path may leave out ".png". An atlas is found
// by name at "Atlas/<name>.json" unless a descriptor path was registered for that name.
//
// A picture stays cached while something holds it; atlases stay until Clear(). An atlas loaded
// by someone else (the game's resource access) can be handed over, so its picture is decoded
// once.
//
// Every failure (a missing file, a descriptor that does not parse, a missing sprite) is
// reported once per name with the file, and the lookup answers null; a failed lookup is
// retried only after the sources change or Clear().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

class Image;
class Atlas;
class Fonts;
struct AtlasSprite;

class Assets {
 public:
  using Source = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

  Assets();
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  // --- byte sources
  void AddSource(Source source);
  void ClearSources();
  // The bytes of `path` from the first source that has it.
  std::optional<std::vector<uint8_t>> Read(const std::string& path) const;

  // --- pictures
  std::shared_ptr<Image> GetImage(const std::string& path);

  // --- atlases
  // `loaded`: the atlas as already loaded from that descriptor elsewhere, taken as it is (its
  // picture is shared, not decoded again); after Clear() the descriptor is read again.
  void RegisterAtlas(const std::string& name, const std::string& descriptorPath,
                     std::shared_ptr<const Atlas> loaded = nullptr);
  // The atlas, or null. With `problem` given, a failure is handed back in it instead of
  // being logged (the caller reports it in its own context).
  const Atlas* GetAtlas(const std::string& name, std::string* problem = nullptr);
  // A sprite of an atlas, or null after reporting the missing atlas or sprite once.
  const AtlasSprite* GetSprite(const std::string& atlas, const std::string& sprite);

  // --- fonts
  Fonts& GetFonts();

  // Drops every cached picture, atlas and rendered text (and re-reads the font settings).
  void Clear();
  // Changes whenever cached atlases or pictures may have gone; widgets holding pointers into
  // the caches look them up again.
  uint64_t Generation() const { return m_Generation; }

 private:
  void ReportOnce(const std::string& key, const std::string& message);
  void DropFailures();

  std::vector<Source> m_Sources;
  // Pictures are kept while some widget holds them; atlases until Clear().
  std::map<std::string, std::weak_ptr<Image>> m_Images;
  std::set<std::string> m_MissingImages;
  std::map<std::string, std::string> m_AtlasPaths;
  struct AtlasEntry {
    std::shared_ptr<const Atlas> atlas;  // null: failed, for `failure`
    std::string failure;
  };
  std::map<std::string, AtlasEntry> m_Atlases;
  std::set<std::string> m_Reported;
  std::unique_ptr<Fonts> m_Fonts;
  uint64_t m_Generation = 1;
};

}  // namespace ui
