// Templates: every label of the game's screen templates (the built-in "Prefabs/" folder) shows
// a text of a text table in every offered language, or says that its screen fills it
// ("source": "code").
#include <algorithm>
#include <filesystem>

#include "ContentChecker.h"
#include "platform/Resources.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// Joined to each resource folder to find the templates. It also stays in the keys of the template
// map, because those are relative to the resource folder and not to this one.
constexpr const char* kTemplateFolder = "Prefabs";

// The node's behaviours that give its label a text of their own table.
bool TakesCrossPromotionText(const platform::Json& node) {
  // The string check comes before the get because get throws on a value of another type. A node
  // without the key, or with something else in it, counts as an ordinary label.
  auto behaviour = node.find("behaviour");
  return behaviour != node.end() && behaviour->is_string() &&
         behaviour->get<std::string>() == "PombleTextInitializer";
}

}  // namespace

// Gathers the template files, loads the cross-promotion codes, then walks each template's node
// tree and checks every label object on the way. m_BundleTexts, m_LocalTexts and m_LanguageColumns
// must be filled before the call: with empty tables each code would be reported as absent, and
// with no columns no missing language would be noticed.
void ContentChecker::CheckTemplates() {
  // The templates as the game finds them: the first resource folder holding a path wins.
  std::map<std::string, fs::path> templates;
  for (const fs::path& dir : platform::Resources::Instance().ResourceDirs()) {
    std::error_code ec;
    fs::path root = dir / kTemplateFolder;
    if (!fs::is_directory(root, ec)) continue;
    // The error_code forms keep a folder that cannot be read from throwing. A failed start or
    // increment ends the walk of this folder, and the next resource folder is still tried.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
      // emplace leaves an existing key alone, which is what lets the first folder win:
      // "Prefabs/A.json" from a later folder is dropped. The map also puts the reports in order of
      // that relative path.
      templates.emplace(fs::relative(it->path(), dir, ec).generic_string(), it->path());
    }
  }

  // The cross-promotion table, whose texts fall back to English.
  std::set<int64_t> crossPromotion;
  // If the file is absent the set stays empty, so each non-zero code on a cross-promotion label is
  // reported below.
  if (auto text = platform::Resources::Instance().ReadBuiltinText("PombleText.json")) {
    platform::Json rows = platform::ParseJsonBounded(*text);
    if (rows.is_array())
      for (const platform::Json& row : rows)
        if (row.is_object() && row.contains("INDEX") && row["INDEX"].is_number_integer() &&
            row.contains("ENGLISH") && row["ENGLISH"].is_string())
          crossPromotion.insert(row["INDEX"].get<int64_t>());
  }

  // A label with neither a code nor the "code" source is counted in labels alone, so labels can
  // exceed the sum of the other two.
  size_t labels = 0, coded = 0, byScreen = 0;
  for (const auto& [name, path] : templates) {
    const std::string file = path.string();
    auto problem = [&](const std::string& node, const std::string& message) {
      m_Report.problems.push_back({file, 0, "label \"" + node + "\": " + message});
    };
    std::optional<std::string> text = platform::ReadTextFile(path);
    // An unreadable file leaves json null, so the object test below reports it like a file that
    // holds something else.
    platform::Json json = text ? platform::ParseJsonBounded(*text) : platform::Json();
    if (!json.is_object()) {
      m_Report.problems.push_back({file, 0, "is not a template (a JSON object)"});
      continue;
    }
    // A screen template's nodes hang under "root"; a slot's template is its node.
    const platform::Json& root = json.contains("root") ? json["root"] : json;
    // A lambda cannot name itself, so it receives itself as self. The written return type is
    // needed because the recursive call comes before one could be deduced. Names build a path such
    // as "Panel/Title", and a nameless node passes on its parent's path.
    auto walk = [&](auto&& self, const platform::Json& node, const std::string& parent) -> void {
      if (!node.is_object()) return;
      std::string at = parent;
      if (auto n = node.find("name"); n != node.end() && n->is_string())
        at += (at.empty() ? "" : "/") + n->get<std::string>();
      if (auto label = node.find("label"); label != node.end() && label->is_object()) {
        ++labels;
        std::string source = "bundle";
        if (auto s = label->find("source"); s != label->end() && s->is_string())
          source = s->get<std::string>();
        // Zero stands for no code. A textCode written as a string, such as "600037", is not an
        // integer and so also ends up as 0.
        int64_t code = 0;
        if (auto c = label->find("textCode"); c != label->end() && c->is_number_integer())
          code = c->get<int64_t>();
        std::string shown;
        if (auto t = label->find("text"); t != label->end() && t->is_string())
          shown = t->get<std::string>();
        // Tested before the code is looked at, since a label filled by its screen is right to have
        // none.
        if (source == "code") {
          ++byScreen;
          if (code != 0)
            problem(at, "is filled by its screen (\"source\": \"code\") but also names text " +
                            std::to_string(code));
        } else if (code == 0) {
          problem(at, "has no text code" + (shown.empty() ? std::string() : ": \"" + shown + "\"") +
                          " would read the same in every language (give it a \"textCode\", or "
                          "\"source\": \"code\" when its screen sets the text)");
        } else if (TakesCrossPromotionText(node)) {
          // Only the presence of the code is checked here, not each language column, because these
          // texts fall back to English.
          ++coded;
          if (!crossPromotion.count(code))
            problem(at, "text " + std::to_string(code) +
                            " is not in the cross-promotion table PombleText.json");
        } else {
          ++coded;
          // Only "local" picks the local table; any other source value, also an unknown one, is
          // looked up in the bundle table.
          const TextTable& table = source == "local" ? m_LocalTexts : m_BundleTexts;
          // The range is checked before narrowing, as 4294967297 would otherwise become 1 and
          // could match an unrelated text.
          auto found = code >= INT32_MIN && code <= INT32_MAX
                           ? table.texts.find(static_cast<int32_t>(code))
                           : table.texts.end();
          if (found == table.texts.end()) {
            problem(at, "text " + std::to_string(code) + " is not in " + table.name);
          } else {
            // An absent column and an empty text count alike, and all columns lacking a text go
            // into one problem per label.
            std::string missing;
            for (const std::string& column : m_LanguageColumns) {
              auto it = found->second.find(column);
              if (it == found->second.end() || it->second.empty())
                missing += (missing.empty() ? "" : ", ") + column;
            }
            if (!missing.empty())
              problem(at, "text " + std::to_string(code) + " has no " + missing + " text in " +
                              table.name);
          }
        }
      }
      // Children are visited whether or not this node has a label, so labels nested under labels
      // are found too.
      if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const platform::Json& child : *children) self(self, child, at);
    };
    walk(walk, root, "");
  }
  m_Report.summary.push_back("templates: " + std::to_string(templates.size()) + " with " +
                             std::to_string(labels) + " labels, " + std::to_string(coded) +
                             " from the text tables and " + std::to_string(byScreen) +
                             " set by their screens");
}

}  // namespace content
