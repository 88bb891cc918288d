// Assets: every picture, atlas sprite and sound that content names exists, under the name and
// in the bundle the game loads it from. Pictures and sounds are looked for in the source folder
// and in the asset folders (the generator's output, laid out like the source).
#include "ContentChecker.h"
#include "frame/EnumName.h"
#include "story/CharacterExpressions.h"

namespace content {

namespace {

struct Named {
  const ContentChecker::SourceFile* file;
  size_t element;
  std::string key;
};

}  // namespace

void ContentChecker::CheckAssets() {
  if (m_Options.assetDirs.empty()) {
    m_Report.summary.push_back("assets: not checked (no --assets folder given)");
    return;
  }
  // Each missing name once, where it is first named.
  std::map<std::pair<std::string, std::string>, Named> files;    // (bundle, path)
  std::map<std::pair<std::string, std::string>, Named> sprites;  // (atlas, sprite)
  auto file = [&](const std::string& bundle, const std::string& path, Named where) {
    files.emplace(std::pair{bundle, path}, where);
  };
  auto sprite = [&](const std::string& atlas, const std::string& name, Named where) {
    sprites.emplace(std::pair{atlas, name}, where);
  };
  auto fileOf = [&](const char* path) { return Open("scripts", path, false); };

  // Story lines: background, illustration, music, sound, character, face and mark.
  for (const auto& [name, story] : m_Stories) {
    if (!story || !story->file || !story->file->ok) continue;
    for (const auto& [index, line] : story->lines) {
      Named at{story->file, story->elementOf.at(index), ""};
      auto with = [&](const char* key) { return Named{at.file, at.element, key}; };
      if (!line.BG.empty() && line.BG != "0")
        file("textures", "Textures/BG/" + line.BG + ".png", with("BG"));
      if (!line.ANI_EFFECT.empty())
        file("textures", "Textures/Illustration/" + line.ANI_EFFECT + ".png", with("ANI_EFFECT"));
      if (!line.BGM.empty() && line.BGM != "1")
        file("sound", "Sound/BGM/" + line.BGM + ".ogg", with("BGM"));
      if (!line.SOUND.empty()) file("sound", "Sound/Effect/" + line.SOUND + ".wav", with("SOUND"));
      if (line.CHA_CODE != 0) {
        const std::string atlas = "Cha_" + std::to_string(line.CHA_CODE);
        if (line.CHA_BODY != 0) sprite(atlas, std::to_string(line.CHA_BODY), with("CHA_BODY"));
        auto face = Tirvex::EnumToName(static_cast<CharacterExpressions::kFACE>(line.CHA_FACE));
        if (line.CHA_FACE != 0 && !face.empty()) sprite(atlas, std::string(face), with("CHA_FACE"));
      }
      auto mark = Tirvex::EnumToName(static_cast<CharacterExpressions::kEMOTION>(line.CHA_MARK));
      if (line.CHA_MARK != 0 && !mark.empty())
        sprite(CharacterExpressions::kEMOTION_ATLAS, std::string(mark), with("CHA_MARK"));
    }
  }
  // A choice shows its emblem while it is open.
  const SourceFile* selects = fileOf("Scripts/SELECT.json");
  for (size_t i = 0; i < m_Selects.size(); ++i)
    if (m_Selects[i].INDEX == 0)
      sprite("Item", "ITEM_" + std::to_string(m_Selects[i].SELECT_CODE),
             {selects, i, "SELECT_CODE"});
  // Item and costume icons; puzzle pieces live in their own atlas; the lobby character wears
  // costumes by their code.
  const SourceFile* items = fileOf("Scripts/ITEM.json");
  for (size_t i = 0; i < m_Items.size(); ++i) {
    bool piece = m_Items[i].TYPE == ItemTableData::kTYPE::Puzzle;
    sprite(piece ? "Puzzle" : "Item", "ITEM_" + std::to_string(m_Items[i].ITEM_CODE),
           {items, i, "ITEM_CODE"});
  }
  const SourceFile* costumes = fileOf("Scripts/COSTUME.json");
  for (size_t i = 0; i < m_Costumes.size(); ++i) {
    sprite("Item", "ITEM_" + std::to_string(m_Costumes[i].ITEM_CODE), {costumes, i, "ITEM_CODE"});
    sprite("Lobby", std::to_string(m_Costumes[i].ITEM_CODE), {costumes, i, "ITEM_CODE"});
  }
  // Endings and the diary: the character's pictures by story type; the finished-ending screen
  // shows body "1" of the character (of the headmistress for the normal ending).
  const SourceFile* catalogue = fileOf("Scripts/DIRECTION_SEQ.json");
  using Tirvex::kEPISODE_TYPE;
  for (size_t i = 0; i < m_Catalogue.size(); ++i) {
    const auto& row = m_Catalogue[i];
    auto type = static_cast<kEPISODE_TYPE>(row.EP_TYPE);
    Named at{catalogue, i, "EP_TYPE"};
    if (row.CHAR_CODE >= 101 && row.CHAR_CODE <= 105 &&
        (type == kEPISODE_TYPE::Ending || type == kEPISODE_TYPE::Patrol ||
         type == kEPISODE_TYPE::NightWatch)) {
      file("textures",
           "Textures/Illustration/cha_" + std::to_string(row.CHAR_CODE % 10) + "_" +
               Tirvex::EnumToString(type) + ".png",
           at);
    }
    if (type == kEPISODE_TYPE::Ending)
      sprite(row.CHAR_CODE == 0 ? "Cha_112" : "Cha_" + std::to_string(row.CHAR_CODE), "1", at);
  }
  // The critical situation shows the prefect, surprised.
  if (!m_Criticals.empty()) {
    const SourceFile* criticals = fileOf("Scripts/SELECT_CRITICAL.json");
    sprite("Cha_102", "1", {criticals, 0, "CRITICAL_CODE"});
    sprite("Cha_102", "Surprise", {criticals, 0, "CRITICAL_CODE"});
  }
  // Cards: list, detail and full pictures.
  const SourceFile* cards = fileOf("Scripts/Card/CARD_INFO.json");
  for (size_t i = 0; i < m_CardInfo.size(); ++i) {
    std::string code = std::to_string(m_CardInfo[i].ITEM_CODE);
    for (const char* suffix : {"_s", "_l", ""})
      file("textures", "Textures/Card/" + code + suffix + ".png", {cards, i, "ITEM_CODE"});
  }
  // Pictures read with a language folder: "Korean" for Korean, "English" for every other.
  std::set<std::string> koreanOrEnglish;
  for (const std::string& language : m_LanguageNames)
    koreanOrEnglish.insert(language == "Korean" ? "Korean" : "English");
  const SourceFile* banners = fileOf("Scripts/LOBBY_BANNER.json");
  for (size_t i = 0; i < m_Banners.size(); ++i)
    for (const std::string& folder : koreanOrEnglish)
      file("textures", "Textures/Lobby/Banner/" + folder + "/" + m_Banners[i].IMAGE_NAME + ".png",
           {banners, i, "IMAGE_NAME"});
  const SourceFile* events = fileOf("Scripts/EVENT.json");
  for (size_t i = 0; i < m_Events.size(); ++i) {
    if (m_Events[i].IMAGE_NAME.empty()) continue;
    for (const std::string& folder : koreanOrEnglish)
      file("event", "Event/" + folder + "/" + m_Events[i].IMAGE_NAME + ".png",
           {events, i, "IMAGE_NAME"});
  }
  const SourceFile* dmTutorial = fileOf("Scripts/DM/DM_TUTORIAL.json");
  for (size_t i = 0; i < m_DMTutorial.size(); ++i)
    if (!m_DMTutorial[i].ILLUST.empty())
      file("textures", "Textures/DM/" + m_DMTutorial[i].ILLUST + ".png", {dmTutorial, i, "ILLUST"});
  const SourceFile* cardTutorial = fileOf("Scripts/Card/CARD_TUTORIAL.json");
  for (size_t i = 0; i < m_CardTutorial.size(); ++i)
    if (!m_CardTutorial[i].ILLUST.empty())
      file("textures", "Textures/DM/" + m_CardTutorial[i].ILLUST + ".png",
           {cardTutorial, i, "ILLUST"});

  for (const auto& [what, where] : files) {
    if (HasAsset(what.first, what.second)) continue;
    std::string message = "picture or sound " + what.first + "/" + what.second + " is missing";
    // Music: the game reads Ogg Vorbis; say so when only a WAVE file is there.
    if (what.second.size() > 4 && what.second.compare(what.second.size() - 4, 4, ".ogg") == 0 &&
        HasAsset(what.first, what.second.substr(0, what.second.size() - 4) + ".wav"))
      message += " (there is a .wav, which the game does not read for music)";
    ErrorAt(where.file, where.element, where.key, message);
  }
  for (const auto& [what, where] : sprites) {
    const std::set<std::string>* names = AtlasSprites(what.first);
    if (!names)
      ErrorAt(where.file, where.element, where.key,
              "atlas " + what.first + " (for sprite \"" + what.second + "\") is missing");
    else if (!names->count(what.second))
      ErrorAt(where.file, where.element, where.key,
              "atlas " + what.first + " has no sprite \"" + what.second + "\"");
  }
  m_Report.summary.push_back("assets: " + std::to_string(files.size()) + " pictures and sounds, " +
                             std::to_string(sprites.size()) + " atlas sprites");
}

}  // namespace content
