// DataManager: the questions the features ask about the player record.
#include <algorithm>

#include "content/TableManager.h"
#include "content/UtilManager.h"
#include "frame/FrameTexts.h"
#include "frame/GameManager.h"
#include "localization/LocalizationSettings.h"
#include "platform/Log.h"
#include "server/DataManager.h"
#include "server/NetworkManager.h"
#include "server/ServerClock.h"

namespace {

// Bundle texts of the mail titles and messages by type.
constexpr int kTEXT_TITLE_IN_APP = 911010;
constexpr int kTEXT_TITLE_PUZZLE = 800035;
constexpr int kTEXT_TITLE_COUPON = 900026;
constexpr int kTEXT_TITLE_UNPAID = 911017;
constexpr int kTEXT_MESSAGE_PUZZLE = 800036;
constexpr int kTEXT_MESSAGE_IN_APP = 911011;

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

int64_t Now() {
  return ServerClock::Instance().Now();
}

std::string BundleText(int code) {
  return Tirvex::FrameTexts::Get(code, true);
}

// The first entry in the current language wins, and null means the mail has none. The pointer
// points into the mail that was passed in, so it must not outlive that mail or a change to its
// LOCALIZATION list.
const MailLocalizationData* LocalizationFor(const MAIL_DATA& mail) {
  std::string language = LocalizationSettings::Instance().GetCurrentLanguageToString();
  for (const auto& entry : mail.LOCALIZATION)
    if (entry.LANGUAGE == language) return &entry;
  return nullptr;
}

// A bound of 0 leaves that side open, and both bounds are inclusive. With start 0 and end 500, a
// time of 500 is inside and 501 is outside.
bool InWindow(int64_t start, int64_t t, int64_t end) {
  return (start == 0 || start <= t) && (end == 0 || t <= end);
}

}  // namespace

// ==== story progress, costumes and sharing

bool DataManager::HasAnEnding(int32_t index) const {
  return Contains(m_GameData.ENDING_LIST, index);
}

bool DataManager::HasAnCritical(int32_t index) const {
  return Contains(m_GameData.CRITICAL_LIST, index);
}

bool DataManager::HasAnSpinOff(int32_t index) const {
  return Contains(m_GameData.SPINOFF, index);
}

bool DataManager::HasClearDLC(int32_t index) const {
  return Contains(m_GameData.DLC, index);
}

int32_t DataManager::GetFinishedEpisodeCount() const {
  return static_cast<int32_t>(m_GameData.ENDING_LIST.size());
}

int32_t DataManager::GetFinishedCriticalCount() const {
  return static_cast<int32_t>(m_GameData.CRITICAL_LIST.size());
}

// Index 0 and endings already held are ignored, so a repeated call does not raise
// GetFinishedEpisodeCount, which is just the size of the list.
void DataManager::AddFinishedEpisode(int32_t endingIndex) {
  if (endingIndex == 0 || HasAnEnding(endingIndex)) return;
  m_GameData.ENDING_LIST.push_back(endingIndex);
}

void DataManager::AddCriticalEpisode(int32_t index) {
  m_GameData.CRITICAL_LIST.push_back(index);
}

void DataManager::AddSpinOff(int32_t index) {
  m_GameData.SPINOFF.push_back(index);
}

// Asks m_EndingIndex for the ending of each character from 101 to 105 and counts those the player
// holds. An answer of 0 means there is no ending to count for that character, and without the
// lookup function the result is false.
bool DataManager::CheckTrueEnding() const {
  if (!m_EndingIndex) return false;
  int count = 0;
  for (int32_t character = 101; character <= 105; ++character) {
    int32_t ending = m_EndingIndex(character);
    if (ending != 0 && HasAnEnding(ending)) ++count;
  }
  return count >= kTRUE_ENDING_CONDITION;
}

// The first row of the character decides, and either of its two flags is enough.
bool DataManager::IsEnableMemory(int32_t charCode) const {
  for (const auto& row : m_ListOfMemory)
    if (row.CHAR_CODE == charCode) return row.ENABLE_1 != 0 || row.ENABLE_2 != 0;
  return false;
}

// Slot numbers start at 1. An index other than 1 or 2 gives false, as does a character without a
// row.
bool DataManager::IsEnableMemory(int32_t charCode, int32_t index) const {
  for (const auto& row : m_ListOfMemory) {
    if (row.CHAR_CODE != charCode) continue;
    if (index == 1) return row.ENABLE_1 != 0;
    if (index == 2) return row.ENABLE_2 != 0;
    return false;
  }
  return false;
}

// Twitter and Instagram shares are kept in separate sets, for clothes and for illustrations alike,
// so a share on one network does not answer for the other.
bool DataManager::HasSharedTwitterClothes(int32_t code) const {
  return m_GameData.SHARED_CLOTHES.count(code) != 0;
}

bool DataManager::HasSharedInstagramClothes(int32_t code) const {
  return m_GameData.SHARED_INSTAGRAM_CLOTHES.count(code) != 0;
}

bool DataManager::HasSharedTwitterIllu(int32_t code) const {
  return m_GameData.SHARED_ILLU.count(code) != 0;
}

bool DataManager::HasSharedInstagramIllu(int32_t code) const {
  return m_GameData.SHARED_INSTAGRAM_ILLU.count(code) != 0;
}

// Languages other than Japanese share the English textures.
std::string DataManager::GetShareIllustLanguagePath() const {
  return LocalizationSettings::Instance().IsCurrentLanguage(Language::Japanese)
             ? "Textures/Share/Japanese/"
             : "Textures/Share/English/";
}

// Looks the character up with find, so asking about one who has received nothing adds no empty
// entry to GIFTS.
bool DataManager::HasSendGift(int32_t characterIndex, int32_t itemCode) const {
  auto it = m_GameData.GIFTS.find(characterIndex);
  return it != m_GameData.GIFTS.end() && Contains(it->second, itemCode);
}

// ==== mail

void DataManager::AddMail(const MAIL_DATA& mail) {
  // MAIL_ID is the identity of a mail. One that is already held returns here, before the callback,
  // so m_MailAdded hears of real additions only.
  for (const auto& held : m_GameData.MAIL)
    if (held.MAIL_ID == mail.MAIL_ID) return;
  m_GameData.MAIL.push_back(mail);
  if (m_MailAdded) m_MailAdded();
}

void DataManager::RemoveMail(const MAIL_DATA& mail) {
  std::erase_if(m_GameData.MAIL, [&](const MAIL_DATA& m) { return m.MAIL_ID == mail.MAIL_ID; });
}

// Strictly after EDDT, so a mail is still alive at the very moment EDDT names, which agrees with
// the inclusive end in InWindow. An EDDT of 0 never ends.
bool DataManager::IsMailEnded(const MAIL_DATA& mail, int64_t now) {
  return mail.EDDT != 0 && mail.EDDT < now;
}

bool DataManager::IsMailShown(const MAIL_DATA& mail, int64_t now) {
  return InWindow(mail.STDT, now, mail.EDDT);
}

void DataManager::CleanMail() {
  int64_t now = Now();
  auto& box = m_GameData.MAIL;
  // Walks from the back, because erasing shifts the later entries, which have been checked by
  // then. With three mails the indexes run 2, 1, 0, and an empty box skips the loop without the
  // unsigned index wrapping into it.
  for (size_t i = box.size(); i-- > 0;) {
    if (IsMailEnded(box[i], now)) box.erase(box.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool DataManager::IsNewMail() const {
  int64_t now = Now();
  for (const auto& m : m_GameData.MAIL) {
    if (m.OPEN_DT != 0) continue;
    // A mail that has not begun is not in the mailbox yet.
    bool outOfWindow = (m.STDT != 0 && m.EDDT != 0 && !InWindow(m.STDT, now, m.EDDT)) ||
                       (m.STDT != 0 && now < m.STDT);
    if (!outOfWindow) return true;
  }
  return false;
}

// The pointer refers to an element of the mailbox vector. AddMail, RemoveMail and CleanMail can
// all move or destroy that element, so use the result before calling them.
const MAIL_DATA* DataManager::GetIAPMailData(const std::string& transactionId) const {
  for (const auto& m : m_GameData.MAIL)
    if (m.TRANSACTION_ID == transactionId) return &m;
  return nullptr;
}

// Tries the current language, then the first localization, then the mail's own title, and last a
// bundle text chosen by type. A localization that is found is returned as it is, even if its TITLE
// is empty.
std::string DataManager::GetMailTitle(const MAIL_DATA& mail) const {
  if (const auto* local = LocalizationFor(mail)) return local->TITLE;
  if (!mail.LOCALIZATION.empty()) return mail.LOCALIZATION.front().TITLE;
  if (!mail.TITLE.empty()) return mail.TITLE;
  switch (static_cast<kMAIL_TYPE>(mail.TYPE)) {
    case kMAIL_TYPE::InApp:
      return BundleText(kTEXT_TITLE_IN_APP);
    case kMAIL_TYPE::Puzzle:
      return BundleText(kTEXT_TITLE_PUZZLE);
    case kMAIL_TYPE::Coupon:
      return BundleText(kTEXT_TITLE_COUPON);
    case kMAIL_TYPE::Unpaid:
      return BundleText(kTEXT_TITLE_UNPAID);
    default:
      // TITLE is known to be empty here, so a mail of another type gets an empty title.
      return mail.TITLE;
  }
}

// Picks one source first and tests for emptiness afterwards, unlike GetMailTitle. A localization
// with an empty MESSAGE therefore leads to the bundle text of its type, not to mail.MESSAGE, and
// types other than Puzzle and InApp stay empty.
std::string DataManager::GetMailMessage(const MAIL_DATA& mail) const {
  std::string message;
  if (const auto* local = LocalizationFor(mail)) {
    message = local->MESSAGE;
  } else if (!mail.LOCALIZATION.empty()) {
    message = mail.LOCALIZATION.front().MESSAGE;
  } else {
    message = mail.MESSAGE;
  }
  if (!message.empty()) return message;
  if (mail.TYPE == static_cast<int>(kMAIL_TYPE::Puzzle)) return BundleText(kTEXT_MESSAGE_PUZZLE);
  if (mail.TYPE == static_cast<int>(kMAIL_TYPE::InApp)) return BundleText(kTEXT_MESSAGE_IN_APP);
  return message;
}

// Does not fall back to the first localization: without an entry for the current language the
// mail's own OpenURL is used.
std::string DataManager::GetMailOpenURL(const MAIL_DATA& mail) const {
  if (const auto* local = LocalizationFor(mail)) return local->OPEN_URL;
  return mail.OpenURL;
}

// ==== attendance, quest and daily reward

bool DataManager::IsNewAttendance() const {
  if (m_GameData.ATTENDANCE_DT == 0) return true;
  return Tirvex::UtilManager::Instance().GetDifferentDays(Now(), m_GameData.ATTENDANCE_DT) > 0;
}

// False means that no quest end is stored. After the end has passed the result is still true with
// a remaining time of zero or less, so callers must check the value too.
bool DataManager::TryGetQuestRemainTime(float& remaining) const {
  if (m_GameData.QUEST.EDDT == 0) {
    remaining = 0;
    return false;
  }
  // The division is done on integers and drops the fraction before the conversion: a difference of
  // 2999 gives 2.
  remaining = static_cast<float>((m_GameData.QUEST.EDDT - Now()) / 1000);
  return true;
}

bool DataManager::IsAvailableTodayDailyReward() const {
  if (m_GameData.DAILY_REWARD.OBTAIN_DT == 0) return true;
  return Tirvex::UtilManager::Instance().GetDifferentDays(Now(),
                                                          m_GameData.DAILY_REWARD.OBTAIN_DT) > 0;
}

int32_t DataManager::GetRemainDailyRewardDays(int32_t pid) const {
  auto times = Receipts().PurchaseTimes(std::to_string(pid));
  if (times.empty()) return 0;
  // With several purchases of the same product the latest one counts.
  int64_t latest = *std::max_element(times.begin(), times.end());
  int64_t now = Now();
  auto& util = Tirvex::UtilManager::Instance();
  // Purchase times are on the client clock like now: bought today (same calendar date on that
  // scale) leaves nothing to count yet.
  if (Tirvex::DateTime::FromReading(latest).Date() == Tirvex::DateTime::FromReading(now).Date())
    return 0;
  return util.GetDifferentDays(m_GameData.DAILY_REWARD.EDDT, now);
}

// Compares calendar dates, not times of day. Bought on the 3rd with an end on the 10th, it is true
// from the 4th through the 10th. The stored reward must also belong to this pid.
bool DataManager::IsDailyRewardDay(int32_t pid) const {
  auto times = Receipts().PurchaseTimes(std::to_string(pid));
  if (times.empty() || m_GameData.DAILY_REWARD.PID != pid) return false;
  const auto today = Tirvex::DateTime::FromReading(Now()).Date();
  const auto bought =
      Tirvex::DateTime::FromReading(*std::max_element(times.begin(), times.end())).Date();
  const auto end = Tirvex::DateTime::FromReading(m_GameData.DAILY_REWARD.EDDT).Date();
  return bought < today && today <= end;
}

// ==== direct messages

UserDMCharacterData* DataManager::GetUserDMCharacter(int32_t charCode) {
  // Returns a pointer into the player record, so the caller can edit the entry in place. It is
  // valid only until the CHARACTER list changes.
  for (auto& entry : m_GameData.DM.CHARACTER)
    if (entry.CHAR_CODE == charCode) return &entry;
  return nullptr;
}

int32_t DataManager::GetUserDMAffection(int32_t charCode) const {
  for (const auto& e : m_GameData.DM.CHARACTER)
    if (e.CHAR_CODE == charCode) return e.QTY;
  return 0;
}

// A character without an entry counts as being in group 1, and GetUserDMOrder likewise answers 1.
// GetIsUserLockDM relies on this: SUB 1 passes its group check for a new character while SUB 2 is
// locked.
int32_t DataManager::GetUserDMGroup(int32_t charCode) const {
  for (const auto& e : m_GameData.DM.CHARACTER)
    if (e.CHAR_CODE == charCode) return e.GROUP;
  return 1;
}

int32_t DataManager::GetUserDMOrder(int32_t charCode) const {
  for (const auto& e : m_GameData.DM.CHARACTER)
    if (e.CHAR_CODE == charCode) return e.ORDER;
  return 1;
}

bool DataManager::GetIsUserDMSelected(int32_t charCode, int32_t selectIndex) const {
  for (const auto& e : m_GameData.DM.CHARACTER) {
    if (e.CHAR_CODE != charCode) continue;
    for (const auto& s : e.SELECT)
      if (s.SELECT_INDEX == selectIndex) return true;
    return false;
  }
  return false;
}

bool DataManager::GetIsUserDMStory(int32_t index) const {
  for (const auto& s : m_GameData.DM.STORY)
    if (s.INDEX == index) return true;
  return false;
}

bool DataManager::GetIsUserDMPurchase(int32_t index) const {
  for (const auto& p : m_GameData.DM.PURCHASE)
    if (p.INDEX == index) return true;
  return false;
}

// A sequence is locked while the player's group is below its SUB. An Ending also needs the exact
// order: with the player at order 5, an Ending of ORDER 4 is locked, while another type in the
// same group is open.
bool DataManager::GetIsUserLockDM(const DMStorySeqData& seq) const {
  if (GetUserDMGroup(seq.GROUP.MAIN) < seq.GROUP.SUB) return true;
  if (seq.TYPE == DMStorySeqData::kTYPE::Ending) return GetUserDMOrder(seq.GROUP.MAIN) != seq.ORDER;
  return false;
}

// An installed m_IsOpenTimeDM replaces the table's rule entirely. Without it and without a host
// the answer is false, before the table or the clock is asked.
bool DataManager::IsOpenTimeDM(const DMStorySeqData& seq) const {
  if (m_IsOpenTimeDM) return m_IsOpenTimeDM(seq);
  if (!Tirvex::HasHost()) return false;
  return TableManager::Instance().GetIsOpenTimeDM(seq, Now());
}

bool DataManager::GetIsUserNewDM(int32_t charCode) const {
  const TableManager& tables = TableManager::Instance();
  std::vector<int32_t> characters;
  if (charCode == 0) {
    const auto& list = tables.ListOfDMCharacterData();
    // Character code 0 asks about the first five table rows. Locked rows use up places: if two of
    // the five are locked, three characters are checked.
    for (size_t i = 0; i < list.size() && i < 5; ++i)
      if (!list[i].LOCK) characters.push_back(list[i].CHAR_CODE);
  } else {
    for (const auto& c : tables.ListOfDMCharacterData()) {
      if (c.CHAR_CODE != charCode) continue;
      if (!c.LOCK) characters.push_back(charCode);
      break;
    }
  }
  for (int32_t character : characters) {
    int32_t order = GetUserDMOrder(character);
    for (const auto& seq : tables.ListOfDMStorySeqData()) {
      if (seq.GROUP.MAIN != character || GetIsUserLockDM(seq)) continue;
      // New means not purchased, not behind the player's current order and open by time. One such
      // sequence is enough.
      if (!GetIsUserDMPurchase(seq.INDEX) && seq.ORDER >= order && IsOpenTimeDM(seq)) return true;
    }
  }
  return false;
}

// ==== cards

std::vector<UserCardInfoData> DataManager::GetCharCodeUserCardList(int32_t charCode) const {
  const auto& cards = TableManager::Instance().ListOfCardInfoData();
  std::vector<UserCardInfoData> out;
  for (const auto& owned : m_GameData.CARD.CARD_INFO) {
    for (const auto& row : cards) {
      if (row.ITEM_CODE != owned.INDEX) continue;
      if (row.CHARACTER == charCode) out.push_back(owned);
      // The first table row with the owned card's code settles its character, so an owned card is
      // added at most once. The list holds copies; GetUserCardData gives access to the record
      // itself.
      break;
    }
  }
  return out;
}

UserCardInfoData* DataManager::GetUserCardData(int32_t index) {
  for (auto& card : m_GameData.CARD.CARD_INFO)
    if (card.INDEX == index) return &card;
  return nullptr;
}

bool DataManager::GetIsUserFinishedCardStory(int32_t storyIndex) const {
  for (const auto& s : m_GameData.CARD.STORY)
    if (s.INDEX == storyIndex) return true;
  return false;
}

bool DataManager::GetIsUserFinishedCard(int32_t cardIndex) const {
  bool any = false;
  for (const auto& story : TableManager::Instance().ListOfCardStorySeqData()) {
    if (story.GROUP.MAIN != cardIndex) continue;
    any = true;
    if (!GetIsUserFinishedCardStory(story.INDEX)) return false;
  }
  // A card without any story rows is not finished, although no unfinished story was found.
  return any;
}

// ==== coupons

bool DataManager::HasUsedCoupon(const std::string& code, const COUPON_DATA* data) const {
  for (const auto& used : m_GameData.USED_COUPON_DATA)
    if (used.CODE == code) return true;
  // Coupons of the same non-zero TYPE exclude each other: after one of TYPE 3 is used, another
  // code of TYPE 3 counts as used too. TYPE 0 is matched by code alone, as is a call without data.
  if (!data || data->TYPE == 0) return false;
  for (const auto& used : m_GameData.USED_COUPON_DATA)
    if (used.TYPE == data->TYPE) return true;
  return false;
}

// Keeps the checked data for GetCouponData and does not mark the coupon as used. On a repeated
// code emplace leaves the first data in place.
void DataManager::AddCouponData(const std::string& code, const COUPON_DATA& data) {
  if (!m_DicOfTempCouponData.emplace(code, data).second)
    platform::LogError("DataManager: the coupon " + code + " was checked twice");
}

const COUPON_DATA* DataManager::GetCouponData(const std::string& code) const {
  auto it = m_DicOfTempCouponData.find(code);
  return it == m_DicOfTempCouponData.end() ? nullptr : &it->second;
}
