// The story player: tables, catalogue queries, loading and the start procedures.
#include "story/StoryManager.h"
#include "story/StoryPrefetch.h"

#include "content/Constants.h"
#include "content/TableManager.h"
#include "content/UtilManager.h"
#include "localization/Language.h"
#include "localization/LocalizationSettings.h"
#include "platform/ui/Scene.h"
#include "server/DataManager.h"
#include "services/AppEventManager.h"
#include "story/StoryPresenters.h"

using Tirvex::DIRECTION_SEQ_DATA;
using Tirvex::EPISODE_DATA;
using Tirvex::SCRIPT_DATA;
using Tirvex::SELECT_CRITICAL_DATA;
using Tirvex::SELECT_DATA;

namespace {

// The three table loaders and ReadStoryFiles read through this helper, so the bundle and the
// extension are fixed in one place. Callers pass the path with its "Scripts/" prefix and without
// ".json".
template <Tirvex::BoundRecord T>
std::vector<T> ReadScripts(const std::string& path) {
  return Tirvex::UtilManager::Instance().ParseToBundleData<T>(kBUNDLE_NAME::Scripts, path,
                                                               ".json");
}

// Whether a chapter is offered in a language.
bool Supports(const LanguageBoolData& flags, Language language) {
  // A language without a case here counts as not offered, which makes ChapterScriptFolder fall
  // back to English for it.
  switch (language) {
    case Language::Korean: return flags.KOREAN;
    case Language::English: return flags.ENGLISH;
    case Language::Japanese: return flags.JAPANESE;
    case Language::ChineseTraditional: return flags.CHINESETRADITIONAL;
    case Language::ChineseSimplified: return flags.CHINESESIMPLIFIED;
    case Language::Spanish: return flags.SPANISH;
    case Language::Russian: return flags.RUSSIAN;
    case Language::German: return flags.GERMAN;
    case Language::French: return flags.FRENCH;
    default: return false;
  }
}

}  // namespace

// --- life cycle

void StoryManager::Initialization() {
  // Without a host there is no scene to search, so the camera stays null while the tables still
  // load.
  m_StoryCamera = Tirvex::HasHost()
                      ? Tirvex::Scene().FindWithTag(Tirvex::EnumToName(kTAG::MainCamera))
                      : nullptr;
  LoadDirectionSeq();
  LoadSelect();
  LoadSelectCritical();
  // The reward of a story is offered only while the player does not have it yet; the tables
  // learn what the player has from the record.
  TableManager::Instance().SetOwnedItemQuery([](int32_t itemCode) {
    // The query captures nothing and fetches DataManager on each call, so it does not depend on
    // the lifetime of this manager and answers from the record as it is at that moment.
    const DataManager& data = DataManager::Instance();
    return data.HasRndbox(itemCode) || data.HasItem(itemCode, 1);
  });
}

void StoryManager::DisposeObject() {
  m_DicDirectionSeq.Clear();
  m_DicEpisode.Clear();
  m_DicScript.Clear();
  m_ListSelect.clear();
  m_DicOfPreferenceDegree.clear();
  m_DicSelectCritical.Clear();
  m_State = kSTATE::None;
  // This goes last because it disposes the singleton; no member may be touched after it.
  Tirvex::SingletonSceneObject<StoryManager>::DisposeObject();
}

// --- loading

void StoryManager::LoadDirectionSeq() {
  // File order matters: several queries below return the first matching row. A repeated INDEX
  // keeps the position of its first row but the contents of its last.
  for (auto& row : ReadScripts<DIRECTION_SEQ_DATA>("Scripts/DIRECTION_SEQ"))
    m_DicDirectionSeq.Add(row.INDEX, row);
}

void StoryManager::LoadSelect() {
  // A plain list rather than a keyed table, because the head row and the options of one choice
  // share a SELECT_CODE. Rows are appended, so the list must be empty before a load.
  for (auto& row : ReadScripts<SELECT_DATA>("Scripts/SELECT")) m_ListSelect.push_back(row);
}

void StoryManager::LoadSelectCritical() {
  m_DicSelectCritical.Clear();
  for (auto& row : ReadScripts<SELECT_CRITICAL_DATA>("Scripts/SELECT_CRITICAL"))
    m_DicSelectCritical.Add(row.CRITICAL_CODE, row);
}

std::string StoryManager::ScriptFolder(kEPISODE_TYPE type, const std::string& languageName) {
  // Memory_02 in Japanese or either Chinese reads the English folder, while in German it keeps
  // "German". A Card story knows two folders only, so German gives "English" there.
  if (type == kEPISODE_TYPE::Memory_02 &&
      (languageName == "ChineseTraditional" || languageName == "ChineseSimplified" ||
       languageName == "Japanese"))
    return "English";
  if (type == kEPISODE_TYPE::Card) return languageName == "Korean" ? "Korean" : "English";
  return languageName;
}

bool StoryManager::IsChapterLanguage(const LanguageBoolData& offered, Language language) {
  return Supports(offered, language);
}

std::string StoryManager::ChapterScriptFolder(const LanguageBoolData& offered, Language language) {
  return Supports(offered, language) ? localization::LanguageName(language)
                                     : std::string("English");
}

bool StoryManager::ReadStoryFiles(const std::string& directionFile,
                                  const std::string& scriptFolder,
                                  const std::string& scriptFile) {
  // The tables hold one story at a time, so lines of the previous one must go first. The result is
  // true even when the files yield no rows; a false from LoadEpisode therefore means a missing
  // catalogue row and nothing else.
  m_DicEpisode.Clear();
  m_EventDirectionName = directionFile;
  for (auto& line : ReadScripts<EPISODE_DATA>("Scripts/" + directionFile))
    m_DicEpisode.Add(line.INDEX, line);
  // The first lines' pictures decode while the title card plays.
  int ahead = 0;
  for (const EPISODE_DATA& line : m_DicEpisode) {
    // The count is compared before it grows: with kPREFETCH_LINES at 3, the lines seen at 0, 1 and
    // 2 are prefetched and the fourth ends the loop. These are the first lines in file order,
    // whatever their branch tag.
    if (ahead++ == kPREFETCH_LINES) break;
    story::PrefetchLinePictures(line);
  }
  // Text is matched to direction lines by INDEX alone, so a leftover row of the previous story
  // would be spoken on any line for which the new file has no text.
  m_DicScript.Clear();
  for (auto& line : ReadScripts<SCRIPT_DATA>("Scripts/" + scriptFolder + "/" + scriptFile))
    m_DicScript.Add(line.INDEX, line);
  return true;
}

bool StoryManager::LoadEpisode() {
  const DIRECTION_SEQ_DATA* row = nullptr;
  switch (m_PreparedEpisodeType) {
    case kEPISODE_TYPE::Patrol:
    case kEPISODE_TYPE::NightWatch:
    case kEPISODE_TYPE::Ending:
    case kEPISODE_TYPE::Memory_01:
    case kEPISODE_TYPE::Memory_02:
    case kEPISODE_TYPE::Gift: {
      // These stories are found by character and type. The index found is written back so that
      // later lookups of the current row, such as the one in Skip, hit the same story. 0 means no
      // such row, and the index prepared earlier stands.
      const int32_t index = GetCurrentSpinOffIndex();
      if (index != 0) m_EpisodeIndex = index;
      row = GetDirectionSeqData(m_EpisodeIndex);
      break;
    }
    // The character plays no part here: the first TrueEnding row of the catalogue is taken.
    // PrepareTrueEnding sets no index, so it is filled in now; without such a row the load fails.
    case kEPISODE_TYPE::TrueEnding:
      for (const auto& r : m_DicDirectionSeq)
        if (r.EP_TYPE == static_cast<int32_t>(kEPISODE_TYPE::TrueEnding)) {
          row = &r;
          m_EpisodeIndex = r.INDEX;
          break;
        }
      break;
    default:
      row = GetDirectionSeqData(m_EpisodeIndex);
      break;
  }
  // Leaving before ReadStoryFiles keeps the line tables as they were.
  if (!row) return false;
  const std::string language = LocalizationSettings::Instance().GetCurrentLanguageToString();
  return ReadStoryFiles(row->DIRECTION_FILE, ScriptFolder(m_PreparedEpisodeType, language),
                        row->SCRIPT_FILE);
}

// --- preparing and starting

kEPISODE_TYPE StoryManager::PrepareEpisode(int32_t episodeIndex) {
  m_EpisodeIndex = episodeIndex;
  m_PreparedEpisodeType = GetEpisodeType(episodeIndex);
  return m_PreparedEpisodeType;
}

void StoryManager::PrepareEnding(int32_t charCode) {
  // No index is set: LoadEpisode finds it from this type and character when the story starts.
  m_PreparedEpisodeType = kEPISODE_TYPE::Ending;
  m_SpinOffCharCode = charCode;
}

void StoryManager::PrepareTrueEnding() {
  m_PreparedEpisodeType = kEPISODE_TYPE::TrueEnding;
  m_IsReplay = false;
}

void StoryManager::PrepareType(kEPISODE_TYPE type) { m_PreparedEpisodeType = type; }

void StoryManager::ResetPrepared() {
  // A running story still needs its type and index, since Skip picks the server request by them.
  if (IsPlay()) return;
  m_PreparedEpisodeType = kEPISODE_TYPE::None;
  m_EpisodeIndex = 0;
}

void StoryManager::ResetRun() {
  // The prepared type, the index and the replay flag are left alone because they are set before a
  // start. The reward fields are not touched either; DisposeScript clears those.
  m_Index = 0;
  m_ScriptType = 0;
  DisableEffectProgress();
  m_EventDirectionName.clear();
  m_DicOfPreferenceDegree.clear();
  m_Auto = kAUTO::None;
  m_IsSuccessCritical = true;
}

void StoryManager::StartEpisode() {
  if (!DataManager::Instance().IsRemoveAd()) story::ShowBanner();
  story::StopMusic();
  story::HideLobby();
  story::NotifyAsset(Tirvex::UIAssetNotify::ShowExit);

  m_DicOfPreferenceDegree.clear();
  m_Auto = kAUTO::None;
  m_IsSuccessCritical = true;
  m_Index = 0;
  m_ScriptType = 0;
  DisableEffectProgress();
  // m_State is raised only after a successful load, so a missing row does not make IsPlay() true.
  if (!LoadEpisode()) return;

  // The row must be looked up after LoadEpisode, which can change m_EpisodeIndex for spin-offs and
  // endings.
  const DIRECTION_SEQ_DATA* row = GetCurrentDirectionSeqData();
  m_State = kSTATE::Episode;
  AppEventManager::Instance().BeginEpisode(static_cast<int32_t>(m_PreparedEpisodeType));
  // The last three arguments are the episode number, the chapter title and the card index; each
  // start fills its own and passes 0 for the others.
  story::OpenStoryStart(*this, row ? row->EPISODE_NO : 0, 0, 0);
}

// The prepared type is not set here. The caller must have prepared DLC beforehand, or Skip would
// take another branch and never send the chapter's completion.
void StoryManager::StartDLC(const DLCTableData& data) {
  story::ShowBanner();
  story::StopMusic();
  story::HideChapterScreens();
  story::NotifyAsset(Tirvex::UIAssetNotify::ShowExit);

  ResetRun();
  // The title's string number doubles as the chapter's identity: Skip sends it with
  // ReqFinishedDLC.
  m_DLCIndex = data.STRING_TITLE;
  const Language language = LocalizationSettings::Instance().GetCurrentLanguage();
  ReadStoryFiles(data.DIRECTION_FILE, ChapterScriptFolder(data.LANGUAGE, language),
                 data.SCRIPT_FILE);
  m_EventDirectionName = data.DIRECTION_FILE;
  m_State = kSTATE::Episode;
  AppEventManager::Instance().BeginEpisode(static_cast<int32_t>(m_PreparedEpisodeType));
  story::OpenStoryStart(*this, 0, data.STRING_TITLE, 0);
}

// As with StartDLC, the type must already be prepared as Card for Skip to report the right story.
void StoryManager::StartCard(const CardStorySeqData& data) {
  story::ShowBanner();
  story::StopMusic();
  story::HideCardScreens();
  story::NotifyAsset(Tirvex::UIAssetNotify::ShowExit);

  ResetRun();
  // Skip uses this index both to ask whether the card story was finished before and to report it.
  m_CardStoryIndex = data.INDEX;
  const std::string language = LocalizationSettings::Instance().GetCurrentLanguageToString();
  ReadStoryFiles(data.STORY_NAME, ScriptFolder(kEPISODE_TYPE::Card, language), data.SCRIPT_NAME);
  // ReadStoryFiles has just stored the direction file's name; for cards NameOfEvent() gives the
  // script's name instead, so this line must follow the read.
  m_EventDirectionName = data.SCRIPT_NAME;
  m_State = kSTATE::Episode;
  AppEventManager::Instance().BeginEpisode(static_cast<int32_t>(m_PreparedEpisodeType));
  story::OpenStoryStart(*this, 0, 0, data.INDEX);
}

// --- catalogue queries

kEPISODE_TYPE StoryManager::GetEpisodeType(int32_t index) const {
  if (index == 0) return kEPISODE_TYPE::None;
  if (const auto* row = GetDirectionSeqData(index))
    return static_cast<kEPISODE_TYPE>(row->EP_TYPE);
  // An index without a row counts as an ending. After PrepareEpisode with such an index,
  // LoadEpisode searches by the spin-off character instead.
  return kEPISODE_TYPE::Ending;
}

const DIRECTION_SEQ_DATA* StoryManager::GetDirectionSeqData(int32_t index) const {
  // The pointer leads into the table and holds only until the table is changed or cleared; null
  // when the index is unknown.
  return m_DicDirectionSeq.Find(index);
}

const DIRECTION_SEQ_DATA* StoryManager::GetCurrentDirectionSeqData() const {
  return GetDirectionSeqData(m_EpisodeIndex);
}

std::string StoryManager::GetCurrentEpisodeName() const {
  const auto* row = GetCurrentDirectionSeqData();
  return row ? row->DIRECTION_FILE : std::string();
}

int32_t StoryManager::GetNextEpisodeIndex(int32_t index) const {
  for (const auto& row : m_DicDirectionSeq) {
    const auto type = static_cast<kEPISODE_TYPE>(row.EP_TYPE);
    // The first match in file order wins, not the smallest index: after 12, rows ordered 10, 14,
    // 13 give 14. Prologue, endings, memories, gifts, chapters and cards are passed over.
    if ((type == kEPISODE_TYPE::Episode || type == kEPISODE_TYPE::Critical ||
         type == kEPISODE_TYPE::Patrol || type == kEPISODE_TYPE::NightWatch) &&
        row.INDEX > index)
      return row.INDEX;
  }
  // Past the last playable story the answer is 1 rather than a "none" value.
  return 1;
}

int32_t StoryManager::GetEndingIndex(int32_t charCode, kEPISODE_TYPE type) const {
  // The first row in file order wins when a character has several of the type; 0 means none.
  for (const auto& row : m_DicDirectionSeq)
    if (row.CHAR_CODE == charCode && row.EP_TYPE == static_cast<int32_t>(type)) return row.INDEX;
  return 0;
}

bool StoryManager::IsEndingCondition(int32_t charCode, int32_t degree) const {
  // One ending within reach is enough. A row with ENDING_VALUE 50 passes at degree 50 and fails at
  // 49.
  for (const auto& row : m_DicDirectionSeq)
    if (row.CHAR_CODE == charCode && row.EP_TYPE == static_cast<int32_t>(kEPISODE_TYPE::Ending) &&
        row.ENDING_VALUE <= degree)
      return true;
  return false;
}

int32_t StoryManager::GetCriticalIndex(int32_t n) const {
  int32_t count = 0;
  for (const auto& row : m_DicDirectionSeq)
    if (row.EP_TYPE == static_cast<int32_t>(kEPISODE_TYPE::Critical) && ++count == n)
      return row.INDEX;
  return 0;
}

int32_t StoryManager::GetCurrentSpinOffIndex() const {
  return GetCurrentSpinOffIndex(m_PreparedEpisodeType);
}

int32_t StoryManager::GetCurrentSpinOffIndex(kEPISODE_TYPE type) const {
  // Main-line types are not looked up by character, so they give 0 even if a row carries the
  // character's code.
  if (type == kEPISODE_TYPE::None || type == kEPISODE_TYPE::Prologue ||
      type == kEPISODE_TYPE::Episode || type == kEPISODE_TYPE::Critical)
    return 0;
  for (const auto& row : m_DicDirectionSeq)
    if (row.CHAR_CODE == m_SpinOffCharCode && row.EP_TYPE == static_cast<int32_t>(type))
      return row.INDEX;
  return 0;
}

bool StoryManager::GetIsSelectItem(int32_t itemCode) const {
  for (const auto& row : m_ListSelect)
    if (row.SELECT_CODE == itemCode) return true;
  return false;
}

const EPISODE_DATA* StoryManager::GetEpisodeData(int32_t index) const {
  return m_DicEpisode.Find(index);
}

std::string StoryManager::GetScript(int32_t index) const {
  const auto* line = m_DicScript.Find(index);
  return line ? line->SCRIPT : std::string();
}

const SELECT_CRITICAL_DATA* StoryManager::GetCriticalSelectData() const {
  // Works on the line being played, so it gives null before the first line or when that line names
  // no known situation.
  const auto* line = GetEpisodeData(m_Index);
  return line ? m_DicSelectCritical.Find(line->SELECT_CRITICAL_TYPE) : nullptr;
}
