/*
 * Turns a source folder into bundle archives, a manifest archive and a bundle list. Build checks
 * the options and the top-level folders, then runs a BundleCollector over each bundle folder that
 * exists; it walks the tree, checks JSON, packs atlas folders and hands the results to that
 * bundle's writer. The finished archives are hashed into the manifest, and the manifest archive is
 * hashed into the list. The steps share one error list, and Build stops between phases when it is
 * not empty, so one run can report many problems.
 */
#include "lib/ContentBuilder.h"

#include <algorithm>
#include <set>

#include "platform/Json.h"
#include "platform/Md5.h"
#include "platform/Resources.h"
#include "lib/AtlasPacker.h"
#include "platform/bundles/BundleArchive.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAtlasFolder = "Atlas";
constexpr const char* kBordersSuffix = ".borders.json";
constexpr const char* kNewAtlasSuffix = ".asset";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsJsonName(const std::string& name) {
  return EndsWith(name, ".json") || EndsWith(name, ".prefab") || EndsWith(name, ".asset");
}

bool IsHidden(const fs::path& path) {
  std::string name = path.filename().string();
  return !name.empty() && name.front() == '.';
}

// The children of a folder sorted by name, hidden ones left out, so that walks and the problems
// they report come in one order.
std::vector<fs::directory_entry> SortedChildren(const fs::path& dir,
                                                std::vector<std::string>& errors) {
  std::vector<fs::directory_entry> children;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsHidden(it->path())) children.push_back(*it);
  }
  // When listing breaks off, the children read so far are still returned; the problem added here
  // is what keeps Build from going on with a partial folder.
  if (ec) errors.push_back(dir.string() + ": cannot list: " + ec.message());
  std::sort(children.begin(), children.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return children;
}

// Parses `text` as JSON; on failure, the problem with its line and column.
std::optional<platform::Json> ParseJson(const std::string& file, const std::string& text,
                                        std::vector<std::string>& errors) {
  try {
    return platform::Json::parse(text);
  } catch (const platform::Json::parse_error& e) {
    size_t end = std::min(text.size(), e.byte > 0 ? static_cast<size_t>(e.byte - 1) : size_t{0});
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // The parser's own message carries a position too. It is cut after the ": " that follows
    // "column ", leaving the reason; a message without that shape is kept whole.
    size_t at = what.find("column ");
    at = at == std::string::npos ? std::string::npos : what.find(": ", at);
    std::string reason = at == std::string::npos ? what : what.substr(at + 2);
    errors.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(column) +
                     ": malformed JSON: " + reason);
    return std::nullopt;
  }
}

// One bundle's source folder turned into archive entries.
class BundleCollector {
 public:
  BundleCollector(const fs::path& root, const std::string& targetDirectory,
                  platform::BundleArchiveWriter& writer, std::vector<std::string>& errors)
      : m_Root(root), m_Target(targetDirectory), m_Writer(writer), m_Errors(errors) {}

  // The walk must be over before any atlas is packed, since it gathers the borders files that
  // PackAtlas looks up, and a folder Cards sorts ahead of Cards.borders.json. Packing marks the
  // borders it uses, so the ones left over can be reported only at the end.
  void Run() {
    Walk(m_Root, "");
    for (const fs::path& dir : m_AtlasFolders) PackAtlas(dir);
    for (const auto& [rel, path] : m_Borders) {
      if (!m_UsedBorders.count(rel)) {
        m_Errors.push_back(path.string() + ": no atlas folder " +
                           rel.substr(0, rel.size() - std::string(kBordersSuffix).size()) +
                           "/ beside it");
      }
    }
  }

 private:
  void Walk(const fs::path& dir, const std::string& rel) {
    for (const fs::directory_entry& child : SortedChildren(dir, m_Errors)) {
      std::string name = child.path().filename().string();
      std::string childRel = rel.empty() ? name : rel + "/" + name;
      std::error_code ec;
      if (child.is_directory(ec)) {
        // rel is the path from the bundle folder, so just an Atlas at its top level counts:
        // Atlas/Cards is packed, while UI/Atlas/Cards is walked like any other folder and its
        // pictures are added as they are.
        if (rel == kAtlasFolder) {
          m_AtlasFolders.push_back(child.path());
        } else {
          Walk(child.path(), childRel);
        }
      } else if (child.is_regular_file(ec)) {
        if (rel == kAtlasFolder && EndsWith(name, kBordersSuffix)) {
          m_Borders[childRel] = child.path();
        } else {
          AddFile(child.path(), childRel);
        }
      } else {
        m_Errors.push_back(child.path().string() + ": not a file or a folder");
      }
    }
  }

  void AddFile(const fs::path& path, const std::string& rel) {
    auto bytes = platform::ReadFile(path);
    if (!bytes) {
      m_Errors.push_back(path.string() + ": cannot be read");
      return;
    }
    if (IsJsonName(rel)) {
      std::string text(bytes->begin(), bytes->end());
      // Parsing is only a check: the parsed value is dropped and the file's own bytes go to the
      // writer.
      if (!ParseJson(path.string(), text, m_Errors)) return;
    }
    Add(path, rel, std::move(*bytes));
  }

  void Add(const fs::path& from, const std::string& rel, std::vector<uint8_t> bytes) {
    std::string error;
    // Joined without a separator, which is why Build insists that a non-empty target ends with
    // "/".
    if (!m_Writer.Add(m_Target + rel, std::move(bytes), error)) {
      m_Errors.push_back(from.string() + ": " + error);
    }
  }

  // Packs one folder into a descriptor and a sheet. Nothing of the folder is added unless its
  // pictures and borders all pass, but the other folders still get their turn, so their problems
  // show in the same run.
  void PackAtlas(const fs::path& dir) {
    std::string folder = dir.filename().string();
    bool isNew = EndsWith(folder, kNewAtlasSuffix);
    // Cards and Cards.asset both give the name Cards, so either finds its borders under
    // Atlas/Cards.borders.json, the key Walk stored; the suffix decides just the descriptor's
    // extension.
    std::string name =
        isNew ? folder.substr(0, folder.size() - std::string(kNewAtlasSuffix).size()) : folder;
    std::string base = std::string(kAtlasFolder) + "/" + name;
    size_t before = m_Errors.size();

    std::vector<platform::AtlasPacker::Sprite> sprites;
    for (const fs::directory_entry& child : SortedChildren(dir, m_Errors)) {
      std::string file = child.path().filename().string();
      std::error_code ec;
      if (!child.is_regular_file(ec) || !EndsWith(file, ".png")) {
        m_Errors.push_back(child.path().string() + ": an atlas folder holds PNG pictures only");
        continue;
      }
      auto bytes = platform::ReadFile(child.path());
      if (!bytes) {
        m_Errors.push_back(child.path().string() + ": cannot be read");
        continue;
      }
      // Cuts off ".png", so button.png becomes the sprite "button". The name cannot be empty,
      // because a file called just .png counts as hidden and was left out.
      sprites.push_back({file.substr(0, file.size() - 4), std::move(*bytes), {}});
    }
    if (sprites.empty() && m_Errors.size() == before) {
      m_Errors.push_back(dir.string() + ": an atlas folder without pictures");
    }

    std::string bordersRel = base + kBordersSuffix;
    if (auto found = m_Borders.find(bordersRel); found != m_Borders.end()) {
      // Marked before reading, so a borders file with mistakes is not also reported as having no
      // folder.
      m_UsedBorders.insert(bordersRel);
      ReadBorders(found->second, sprites);
    }
    if (m_Errors.size() != before) return;

    std::vector<std::string> problems;
    auto packed = platform::AtlasPacker::Pack(name + ".png", sprites, problems);
    for (const std::string& problem : problems) m_Errors.push_back(dir.string() + ": " + problem);
    if (!packed) return;
    std::string descriptor = packed->descriptor;
    Add(dir, base + (isNew ? kNewAtlasSuffix : ".prefab"),
        std::vector<uint8_t>(descriptor.begin(), descriptor.end()));
    Add(dir, base + ".png", std::move(packed->png));
  }

  // Fills in the borders of the sprites that the file names; the others keep zeros. Whether a
  // border fits its picture is left to Pack, which knows the sizes.
  void ReadBorders(const fs::path& path, std::vector<platform::AtlasPacker::Sprite>& sprites) {
    auto text = platform::ReadTextFile(path);
    if (!text) {
      m_Errors.push_back(path.string() + ": cannot be read");
      return;
    }
    auto json = ParseJson(path.string(), *text, m_Errors);
    if (!json) return;
    if (!json->is_object()) {
      m_Errors.push_back(path.string() +
                         ": borders must be an object of sprite name -> "
                         "[left, bottom, right, top]");
      return;
    }
    for (const auto& [sprite, value] : json->items()) {
      auto target = std::find_if(sprites.begin(), sprites.end(),
                                 [&](const auto& s) { return s.name == sprite; });
      if (target == sprites.end()) {
        m_Errors.push_back(path.string() + ": \"" + sprite + "\" is not a picture of the atlas");
        continue;
      }
      bool ok = value.is_array() && value.size() == 4;
      // Stops at the first bad value. The range is checked on 64 bits before the cast, and the
      // limit also keeps sums such as left + right in Pack small, at most 8192. Values stored
      // before a later one fails do not reach the packer, because the problem reported below stops
      // PackAtlas first.
      for (size_t i = 0; ok && i < 4; ++i) {
        ok = value[i].is_number_integer() && value[i].get<int64_t>() >= 0 &&
             value[i].get<int64_t>() <= platform::AtlasPacker::kMaxSheetSize;
        if (ok) target->border[i] = static_cast<int>(value[i].get<int64_t>());
      }
      if (!ok) {
        m_Errors.push_back(path.string() + ": \"" + sprite +
                           "\" needs [left, bottom, right, top] as whole pixels");
      }
    }
  }

  fs::path m_Root;
  std::string m_Target;
  platform::BundleArchiveWriter& m_Writer;
  std::vector<std::string>& m_Errors;
  std::vector<fs::path> m_AtlasFolders;
  std::map<std::string, fs::path> m_Borders;
  std::set<std::string> m_UsedBorders;
};

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes,
                std::vector<std::string>& errors) {
  if (!platform::WriteFileAtomic(path, bytes.data(), bytes.size())) {
    errors.push_back(path.string() + ": cannot be written");
    return false;
  }
  return true;
}

}  // namespace

const std::vector<std::string>& ContentBuilder::BundleNames() {
  // The order counts: Build's writers, files and manifest entries all follow it by index.
  static const std::vector<std::string> names = {"scripts",  "atlas", "shop", "sound",
                                                 "textures", "event", "dlc"};
  return names;
}

BuildResult ContentBuilder::Build(const BuildOptions& options) {
  BuildResult result;
  auto& errors = result.errors;
  std::error_code ec;
  if (!fs::is_directory(options.source, ec)) {
    errors.push_back(options.source.string() + ": not a content source folder");
    return result;
  }
  if (options.version < 0) {
    errors.push_back("the content version must be 0 or more, not " +
                     std::to_string(options.version));
  }
  const std::string& target = options.targetDirectory;
  if (!target.empty() &&
      (target.back() != '/' || !platform::Resources::IsSafeRelativePath(target))) {
    errors.push_back("the bundle target directory \"" + target +
                     "\" must be a relative path ending with \"/\"");
  }
  const auto& names = BundleNames();
  for (const fs::directory_entry& child : SortedChildren(options.source, errors)) {
    std::string name = child.path().filename().string();
    // Catches misspelt bundle folders, which would otherwise be left out without a word. The
    // message spells out the names, so it has to change along with BundleNames.
    if (child.is_directory(ec) && std::find(names.begin(), names.end(), name) == names.end()) {
      errors.push_back(child.path().string() +
                       ": not a bundle folder (the bundles are scripts, "
                       "atlas, shop, sound, textures, event, dlc)");
    }
  }
  if (!errors.empty()) return result;

  std::vector<platform::BundleArchiveWriter> writers(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    // An absent folder leaves its writer without entries, and the loop below still finishes it
    // into a bundle.
    fs::path dir = options.source / names[i];
    if (fs::is_directory(dir, ec)) BundleCollector(dir, target, writers[i], errors).Run();
  }
  if (!errors.empty()) return result;

  // Everything is in memory and checked; only now is anything written, the bundle list last so
  // that it never names a file that is not there yet.
  std::vector<std::vector<uint8_t>> files(names.size());
  std::vector<platform::BundleManifest::Bundle> listed;
  for (size_t i = 0; i < names.size(); ++i) {
    std::string error;
    auto bytes = writers[i].Finish(error);
    if (!bytes) {
      errors.push_back("bundle " + names[i] + ": " + error);
      continue;
    }
    // The hash, size and count are taken before the bytes move into files[i], since the move
    // empties them here.
    listed.push_back({names[i], platform::Md5Hex(bytes->data(), bytes->size())});
    result.sizes[names[i]] = bytes->size();
    result.entryCounts[names[i]] = writers[i].Count();
    files[i] = std::move(*bytes);
  }
  if (!errors.empty()) return result;
  result.manifest = platform::BundleManifest(listed);

  platform::BundleArchiveWriter manifestWriter;
  std::string manifestText = result.manifest.ToJson();
  std::string error;
  auto manifestBytes =
      manifestWriter.Add(std::string(platform::BundleManifest::kEntryName),
                         std::vector<uint8_t>(manifestText.begin(), manifestText.end()),
                         platform::BundleArchiveWriter::Compression::Deflate, error)
          ? manifestWriter.Finish(error)
          : std::nullopt;
  if (!manifestBytes) {
    errors.push_back("manifest: " + error);
    return result;
  }
  // The hash covers the whole archive, not the JSON text inside it.
  result.manifestHash = platform::Md5Hex(manifestBytes->data(), manifestBytes->size());

  platform::Json sizes = platform::Json::object();
  uint64_t total = 0;
  for (const std::string& name : names) {
    sizes[name] = result.sizes[name];
    // The manifest archive is not part of the total.
    total += result.sizes[name];
  }
  platform::Json list = platform::Json::object();
  list["MANIFEST_NAME"] = kManifestName;
  list["HASH"] = result.manifestHash;
  list["BUNDLE_SIZE"] = std::move(sizes);
  list["TOTAL_SIZE"] = total;
  std::string listText = list.dump(2) + "\n";

  result.folder = options.output / "AOS" / std::to_string(options.version);
  fs::create_directories(result.folder, ec);
  if (ec) {
    errors.push_back(result.folder.string() + ": cannot be created: " + ec.message());
    return result;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    // A failed write ends the build at once; files written before it stay, but the bundle list is
    // not reached.
    if (!WriteBytes(result.folder / names[i], files[i], errors)) return result;
  }
  if (!WriteBytes(result.folder / kManifestName, *manifestBytes, errors)) return result;
  if (!WriteBytes(result.folder / kBundleListName,
                  std::vector<uint8_t>(listText.begin(), listText.end()), errors)) {
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace content
