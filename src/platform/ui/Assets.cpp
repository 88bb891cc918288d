/*
 * Loads pictures and atlases by name through the list of byte sources and remembers both successes
 * and failures. A lookup checks its cache first, then goes through Read(), and logs a failure once
 * under a key made of its kind and name. Changing the sources discards the remembered failures,
 * while Clear() discards the loaded items too. Both raise the generation, which tells holders of
 * raw atlas or sprite pointers to look them up again.
 */
#include "platform/ui/Assets.h"

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Renderer.h"

namespace ui {

Assets::Assets() : m_Fonts(std::make_unique<Fonts>()) {
  // The built-in resources come first in the list, so they win over sources added later unless
  // ClearSources() removes them.
  AddSource(
      [](const std::string& path) { return platform::Resources::Instance().ReadBuiltin(path); });
}

Assets::~Assets() = default;

void Assets::AddSource(Source source) {
  // Calling an empty std::function throws, so one must never reach the list that Read() walks.
  if (!source) return;
  m_Sources.push_back(std::move(source));
  DropFailures();
}

void Assets::ClearSources() {
  m_Sources.clear();
  DropFailures();
}

std::optional<std::vector<uint8_t>> Assets::Read(const std::string& path) const {
  // Names come from content; no source is ever asked for a path that leaves its folder.
  if (!platform::Resources::IsSafeRelativePath(path)) return std::nullopt;
  // A source that returns an empty byte vector still counts as having the file and ends the
  // search.
  for (auto& source : m_Sources)
    if (auto bytes = source(path)) return bytes;
  return std::nullopt;
}

std::shared_ptr<Image> Assets::GetImage(const std::string& path) {
  if (path.empty() || m_MissingImages.count(path)) return nullptr;
  // An expired entry falls through and the picture is decoded again.
  if (auto it = m_Images.find(path); it != m_Images.end())
    if (auto image = it->second.lock()) return image;
  std::shared_ptr<Image> image;
  std::string found;
  bool hasExtension = path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
  // "icons/a" is tried as it stands and then as "icons/a.png"; "icons/a.png" is tried only once.
  for (const std::string& candidate : {path, hasExtension ? std::string() : path + ".png"}) {
    if (candidate.empty()) continue;
    if (auto bytes = Read(candidate)) {
      found = candidate;
      image = Image::Decode(*bytes);
      // The first candidate that exists decides: if it does not decode, the ".png" name is not
      // tried.
      break;
    }
  }
  if (!image) {
    ReportOnce("image:" + path, !platform::Resources::IsSafeRelativePath(path)
                                    ? path + ": refused, the path leaves the resource folders"
                                : found.empty() ? path + ": picture not found"
                                                : found + ": not a picture that can be decoded");
    m_MissingImages.insert(path);
    return nullptr;
  }
  // Forget pictures nobody holds any more now and then.
  if (m_Images.size() >= 64 && m_Images.size() % 64 == 0)
    std::erase_if(m_Images, [](auto& entry) { return entry.second.expired(); });
  // The key is the path as requested, so "a" and "a.png" are cached separately even when they lead
  // to the same file.
  m_Images[path] = image;
  return image;
}

void Assets::RegisterAtlas(const std::string& name, const std::string& descriptorPath,
                           std::shared_ptr<const Atlas> loaded) {
  // Handing over the same atlas again changes nothing, which keeps the generation steady and
  // spares widgets a new lookup.
  if (loaded) {
    auto found = m_Atlases.find(name);
    if (found != m_Atlases.end() && found->second.atlas == loaded &&
        m_AtlasPaths[name] == descriptorPath)
      return;
  }
  m_AtlasPaths[name] = descriptorPath;
  // A new descriptor replaces whatever was loaded (or failed) under that name.
  if (m_Atlases.erase(name)) ++m_Generation;
  // The new descriptor may report its own failure, even if the old one already did.
  m_Reported.erase("atlas:" + name);
  if (loaded) m_Atlases[name] = {std::move(loaded), {}};
}

const Atlas* Assets::GetAtlas(const std::string& name, std::string* problem) {
  if (name.empty()) return nullptr;
  auto it = m_Atlases.find(name);
  if (it == m_Atlases.end()) {
    auto path = m_AtlasPaths.find(name);
    std::string descriptor = path != m_AtlasPaths.end() ? path->second : "Atlas/" + name + ".json";
    std::vector<std::string> problems;
    if (!platform::Resources::IsSafeRelativePath(descriptor))
      problems.push_back(descriptor + ": refused, the path leaves the resource folders");
    AtlasEntry entry;
    if (problems.empty())
      entry.atlas = Atlas::Load(
          name, descriptor, [this](const std::string& p) { return Read(p); }, problems);
    if (!entry.atlas) {
      // Atlas::Load adds the fatal reason last, so the back of the list becomes the stored failure
      // and is not logged with the rest below.
      entry.failure = problems.empty() ? descriptor + ": atlas '" + name + "' cannot be loaded"
                                       : problems.back();
      if (!problems.empty()) problems.pop_back();
    }
    // Bad sprite entries of a usable atlas are logged whoever asked.
    for (auto& p : problems) platform::LogError(p);
    // Failures are stored too, so a broken descriptor is not read again on every call.
    it = m_Atlases.emplace(name, std::move(entry)).first;
  }
  // The raw pointer is borrowed from the cache entry; Clear() or registering another atlas under
  // this name drops that entry.
  if (it->second.atlas) return it->second.atlas.get();
  if (problem)
    *problem = it->second.failure;
  else
    ReportOnce("atlas:" + name, it->second.failure);
  return nullptr;
}

const AtlasSprite* Assets::GetSprite(const std::string& atlasName, const std::string& sprite) {
  const Atlas* atlas = GetAtlas(atlasName);
  if (!atlas) return nullptr;
  const AtlasSprite* s = atlas->Find(sprite);
  // The line break in the key keeps atlas "a" with sprite "bc" apart from atlas "ab" with sprite
  // "c".
  if (!s)
    ReportOnce(
        "sprite:" + atlasName + "\n" + sprite,
        atlas->DescriptorPath() + ": no sprite '" + sprite + "' in atlas '" + atlasName + "'");
  return s;
}

Fonts& Assets::GetFonts() {
  return *m_Fonts;
}

// Sources and registered descriptor paths survive, so the next lookup can load everything again.
void Assets::Clear() {
  m_Images.clear();
  m_MissingImages.clear();
  m_Atlases.clear();
  m_Reported.clear();
  m_Fonts->Reload();
  ++m_Generation;
}

void Assets::ReportOnce(const std::string& key, const std::string& message) {
  if (m_Reported.insert(key).second) platform::LogError(message);
}

// Loaded atlases and live pictures stay cached. The reported keys stay too, so a retry that fails
// again is not logged a second time.
void Assets::DropFailures() {
  // Widgets that found nothing before look again.
  ++m_Generation;
  m_MissingImages.clear();
  for (auto it = m_Atlases.begin(); it != m_Atlases.end();)
    it = it->second.atlas ? std::next(it) : m_Atlases.erase(it);
}

}  // namespace ui
