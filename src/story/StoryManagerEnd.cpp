// The story player: choices and critical situations as the lines open them, collected
// preference, the reward item, the interstitial test, the end of a story by type, leaving and
// giving up.
#include "content/Constants.h"
#include "content/Enums.h"
#include "content/TableManager.h"
#include "localization/RestartHook.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "services/AchievementManager.h"
#include "story/StoryManager.h"
#include "story/StoryPresenters.h"

using Tirvex::ITEM_DATA;
using Tirvex::SELECT_DATA;

namespace {

// Item code under which FinishWithRubyPopup shows its amount.
constexpr int32_t kRUBY = 5001;
constexpr int32_t kRANDOM_PUZZLE_BOX = 9110;

int32_t Value(int32_t index) {
  return TableManager::Instance().GetValue(index);
}

}  // namespace

// --- choices and critical situations

void StoryManager::UpdateDistractor(int32_t selectType) {
  if (selectType == 0) return;
  std::vector<SELECT_DATA> rows;
  for (const auto& row : m_ListSelect)
    if (row.SELECT_CODE == selectType) rows.push_back(row);
  if (rows.empty()) return;

  // Only the first head row counts, and the loop ends with it. For rows with INDEX 0, 120 and 180,
  // a player who owns the item jumps to 120 and is never asked. A choice without a head row skips
  // the ownership test and goes straight to the screen.
  for (const auto& row : rows) {
    if (row.INDEX != 0) continue;
    if (DataManager::Instance().HasItem(selectType, 1)) {
      // Bought earlier: straight into the first option's branch.
      for (const auto& option : rows)
        if (option.INDEX != 0) {
          MoveToNext(option.INDEX);
          return;
        }
      return;
    }
    story::UpdateAnimationItem(selectType);
    break;
  }
  // The state changes only when the screen took the rows; otherwise the story stays in its current
  // state instead of waiting for an answer nobody can give.
  if (story::UpdateDistractor(rows)) m_State = kSTATE::SelectDistractor;
}

void StoryManager::UpdateCriticalState(int32_t selectType) {
  const auto* data = m_DicSelectCritical.Find(selectType);
  if (!data) return;
  if (story::UpdateCriticalSituation(*data)) m_State = kSTATE::SelectDistractor;
}

void StoryManager::AddPreferenceDegree(int32_t charCode, int32_t value) {
  if (value == 0) return;
  if (charCode == 0) {
    // Code 0 stands for every character and is spread over the single codes. kALL_CHAR_CODES must
    // not contain 0, or this call would recurse without end.
    for (kCHAR_CODE code : kALL_CHAR_CODES) AddPreferenceDegree(static_cast<int32_t>(code), value);
    return;
  }
  // A character's first change starts from 0 and later ones add up: +2 and then -1 leave 1.
  m_DicOfPreferenceDegree[charCode] += value;
}

// --- reward and advertisement

bool StoryManager::UpdateRewardItem() {
  const ItemTableData* item = TableManager::Instance().GetCanBeObtainItemData(m_RewardCode);
  if (!item) return false;
  // One piece of the item itself, unless it is a puzzle box, whose drawn content replaces it.
  // m_RewardCode keeps the original code, and the requests that report a reward carry both.
  ITEM_DATA reward{item->ITEM_CODE, 1};
  if (item->TYPE == ItemTableData::kTYPE::RandomPuzzleBox) {
    // One weighted draw from the puzzle box; a box without rows (or weights) grants nothing.
    auto row = TableManager::Instance().PickGachaRewardData(kRANDOM_PUZZLE_BOX, m_Random);
    if (!row) return false;
    reward = {row->ITEM_CODE, row->QTY};
  }
  // The draw is kept, so the popup and the later server request name the same item. It is stored
  // only after both failure exits, which leave an earlier value untouched.
  m_RewardItemData = reward;
  story::OpenRewardPopup(reward, false, {});
  return true;
}

bool StoryManager::CheckAdContition() {
  if (m_IsRewardAdView) return false;
  if (m_PreparedEpisodeType == kEPISODE_TYPE::Ending ||
      m_PreparedEpisodeType == kEPISODE_TYPE::TrueEnding)
    return false;
  if (DataManager::Instance().IsRemoveAd()) return false;
  // The index has to lie beyond the start value: with 10, story 10 shows no advertisement and
  // story 11 may.
  if (Value(Constants::kIVALUE_START_INTERSTITIAL_AD) >= m_EpisodeIndex) return false;
  const int rate = Value(Constants::kIVALUE_RATE_INTERSTITIAL_AD);
  // The draw runs from 1 to 99, so a rate of 0 never passes, 30 passes in 30 of 99 cases and 99 or
  // more always passes. It comes last, so the generator advances only when no other test has
  // decided.
  return std::uniform_int_distribution<int>(1, 99)(m_Random) <= rate;
}

void StoryManager::FinishTrueEnding() {
  // The story finishes in the request's callback, not when the request is sent.
  NetworkManager::Instance().ReqEnableTrueEnding(m_RewardItemData,
                                                 [this] { Notify(kNOTIFY::FinishedEpisode); });
}

// --- the end of a story

void StoryManager::Finish() {
  Notify(kNOTIFY::FinishedEpisode);
}

void StoryManager::FinishWithRubyPopup(int32_t ruby, bool adButton) {
  story::OpenRewardPopup(ITEM_DATA{kRUBY, ruby}, adButton, [this] { Finish(); });
}

void StoryManager::ReportCriticalAchievement() {
  static constexpr kACHIEVEMENT kCRITICAL[] = {kACHIEVEMENT::FinishedCritical1,
                                               kACHIEVEMENT::FinishedCritical2,
                                               kACHIEVEMENT::FinishedCritical3};
  // GetCriticalIndex counts from 1 and the array from 0, so the second critical story reports
  // kCRITICAL[1]. A critical story after the third matches nothing and reports nothing.
  for (int n = 1; n <= 3; ++n)
    if (GetCriticalIndex(n) == m_EpisodeIndex) {
      AchievementManager::Instance().ReportProgress(kCRITICAL[n - 1]);
      return;
    }
}

void StoryManager::Skip() {
  auto& network = NetworkManager::Instance();
  switch (m_PreparedEpisodeType) {
    case kEPISODE_TYPE::Memory_01:
    case kEPISODE_TYPE::Memory_02:
    case kEPISODE_TYPE::Gift:
      // Without a prepared reward there is nothing to tell the server, so the story finishes at
      // once.
      if (m_RewardItemData)
        network.ReqObtainItem(m_RewardCode, *m_RewardItemData, [this] { Finish(); });
      else
        Finish();
      return;
    case kEPISODE_TYPE::DLC:
      network.ReqFinishedDLC(m_DLCIndex, [this] { Finish(); });
      return;
    case kEPISODE_TYPE::Card:
      // The ruby reward is given for the first completion only; a card story already finished
      // sends no request and shows no popup.
      if (!DataManager::Instance().GetIsUserFinishedCardStory(m_CardStoryIndex))
        network.ReqFinishedCard(m_CardStoryIndex, [this] {
          FinishWithRubyPopup(Value(Constants::kIVALUE_CARD_REWARD_RUBY), false);
        });
      else
        Finish();
      return;
    default:
      break;
  }

  const auto* row = GetCurrentDirectionSeqData();
  if (!row) return;
  const Tirvex::DIRECTION_SEQ_DATA seq = *row;

  // The appeal of a visit goes into the request only: a failed request sent again on the next
  // tap must not add it twice.
  std::map<int32_t, int32_t> changes = m_DicOfPreferenceDegree;
  // With 2 collected for the spin-off character and an appeal of 5, the request carries 7 while
  // m_DicOfPreferenceDegree stays at 2. Without a spin-off character nothing is added.
  auto addAppeal = [&](int32_t value) {
    if (value == 0 || m_SpinOffCharCode == 0) return;
    changes[m_SpinOffCharCode] += value;
  };
  if (m_PreparedEpisodeType == kEPISODE_TYPE::NightWatch)
    addAppeal(Value(Constants::kIVALUE_PRECAUTION_APPEAL));
  if (m_PreparedEpisodeType == kEPISODE_TYPE::Patrol)
    addAppeal(Value(Constants::kIVALUE_PATROL_APPEAL));
  // Built after both appeals, since it is a copy and would miss anything added later.
  NetworkManager::PreferenceChanges sent(changes.begin(), changes.end());

  // A failed critical situation does not enter here: it falls through to ReqFinishedEpisode below,
  // with its own EP_TYPE.
  if (m_PreparedEpisodeType == kEPISODE_TYPE::Critical && m_IsSuccessCritical) {
    // Captured by value, so the callback records the story that was reported even if
    // m_EpisodeIndex has changed by then.
    const int32_t index = m_EpisodeIndex;
    network.ReqFinishedCritical(index, sent, m_RewardCode, m_RewardItemData, [this, index] {
      DataManager::Instance().AddCriticalEpisode(index);
      Finish();
    });
    ReportCriticalAchievement();
    return;
  }
  if (m_PreparedEpisodeType == kEPISODE_TYPE::Ending) {
    const int32_t charCode = m_SpinOffCharCode;
    // An ending sends no preference changes. Its callback moves the local record to the next
    // round, empties the gifts and opens the ending's own screen instead of calling Finish().
    network.ReqFinishedEnding(m_EpisodeIndex, m_RewardCode, m_RewardItemData, [charCode] {
      auto& data = DataManager::Instance();
      data.ROUND_OF_EPISODE(data.ROUND_OF_EPISODE() + 1);
      data.m_GameData.GIFTS.clear();
      story::HideAsset();
      story::HideTalkBox();
      story::HideCharacter();
      story::OpenFinishedEnding(charCode);
    });
    return;
  }
  // Main-line rows are reported with index 0 and others with their own: story 42 sends 0 when MAIN
  // is 1 and 42 otherwise.
  const int32_t index = seq.MAIN == 1 ? 0 : m_EpisodeIndex;
  const bool isEpisode = seq.EP_TYPE == static_cast<int32_t>(kEPISODE_TYPE::Episode);
  network.ReqFinishedEpisode(seq.EP_TYPE, index, sent, m_RewardCode, m_RewardItemData,
                             [this, isEpisode] {
                               const int32_t ruby = Value(Constants::kIVALUE_EPISODE_REWARD);
                               // Only Episode rows earn the ruby popup, and a table value of 0
                               // turns it off; the other types that get here finish directly.
                               if (ruby != 0 && isEpisode)
                                 FinishWithRubyPopup(ruby, true);
                               else
                                 Finish();
                             });
}

// --- leaving and giving up

void StoryManager::DisposeUI() {
  story::HideTalkBox();
  story::HideBackground();
  story::HideCharacter();
  story::HideDistractor();
  story::HideAnimationEffect();
  story::HideScreenEffect();
}

void StoryManager::DisposeScript() {
  // The start procedures do not reset these four fields, so they are cleared on leaving; otherwise
  // the next story could send this one's reward or inherit its replay flag.
  m_RewardItemData.reset();
  m_RewardCode = 0;
  m_IsReplay = false;
  m_IsRewardAdView = false;
  story::ClearTalkLog();
  DisposeUI();
  if (!DataManager::Instance().IsRemoveAd()) story::HideBanner();
  // Set before the lobby screens return, so IsPlay() is already false for whatever they ask while
  // they open.
  m_State = kSTATE::None;
  story::ShowScreensAfterStory();
  story::HideCriticalSituation();
  story::CloseOptions();
}

void StoryManager::AskGiveUp(std::function<void()> afterConfirm) {
  story::AskGiveUp([this, afterConfirm = std::move(afterConfirm)] {
    const auto& data = DataManager::Instance();
    // While the next story is still the prologue and no ending has been reached, giving up
    // restarts the program instead of raising GiveUp.
    if (data.GetNextEpisodeIndex() == Constants::kPROL_INDEX && data.m_GameData.ENDING_LIST.empty())
      Tirvex::RestartHook::Request();
    else
      Notify(kNOTIFY::GiveUp);
    // Runs after either outcome. The test is needed because the default argument is an empty
    // function, and calling one throws.
    if (afterConfirm) afterConfirm();
  });
}
