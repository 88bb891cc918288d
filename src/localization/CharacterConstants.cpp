/*
 * Loads the character layout from a JSON resource and answers lookups by a linear search through
 * its lists. Instance shares one constant object, while FromJson builds separate settings from
 * whatever text it is given. GetItemDesc alone leaves the lists and asks TextManager.
 */
#include "localization/CharacterConstants.h"

#include <cstdint>
#include <random>

#include "content/ResourceManager.h"
#include "localization/TextManager.h"
#include "platform/Log.h"

namespace {

// The (0, 0) for a missing code cannot be told from an entry that really sits there.
platform::Vec2 FindPos(const std::vector<POS_DATA>& list, int32_t code) {
  for (const POS_DATA& entry : list)
    if (entry.CODE == code) return {entry.POS[0], entry.POS[1]};
  return {0, 0};
}

}  // namespace

const CharacterConstants& CharacterConstants::Instance() {
  // The initializer runs once, on the first call, so an empty result after a failed load also
  // stays for the rest of the run.
  static const CharacterConstants settings = [] {
    auto text = Tirvex::ResourceManager::LoadResourceText(kRESOURCE_PATH);
    if (!text) {
      platform::LogWarning(std::string(kRESOURCE_PATH) +
                           ": built-in character layout not found; every position is (0, 0)");
      return CharacterConstants{};
    }
    return FromJson(*text, kRESOURCE_PATH);
  }();
  return settings;
}

CharacterConstants CharacterConstants::FromJson(const std::string& json, const std::string& file) {
  CharacterConstants settings;
  Tirvex::BindContext context(file);
  platform::Json root = Tirvex::ParseJsonText(json, context, "using the defaults");
  if (!root.is_discarded()) Tirvex::Bind(root, settings, context);
  return settings;
}

platform::Vec2 CharacterConstants::GetMyClothesPos(int32_t code) const {
  return FindPos(m_ClothesPosition, code);
}

platform::Vec2 CharacterConstants::GetMainAccPos(int32_t code) const {
  return FindPos(m_MainAccPosition, code);
}

platform::Vec2 CharacterConstants::GetSubAccPos(int32_t code) const {
  return FindPos(m_SubAccPosition, code);
}

platform::Vec2 CharacterConstants::GetFacePos(int32_t code) const {
  return FindPos(m_ListOfFacePos, code);
}

// The pointer leads into the list itself and is valid only as long as these settings live and the
// list is unchanged.
const UPPER_BODY_DATA* CharacterConstants::GetUpperData(int32_t charCode) const {
  for (const UPPER_BODY_DATA& entry : m_ListOfBodyUpper)
    if (entry.CODE == charCode) return &entry;
  return nullptr;
}

const UPPER_BODY_DATA* CharacterConstants::GetRndUpperData() const {
  if (m_ListOfBodyUpper.empty()) return nullptr;
  static std::mt19937 engine{std::random_device{}()};
  // Both bounds are inclusive, so 5 entries give 0 to 4; for an empty list size() - 1 would wrap
  // around, hence the early return.
  std::uniform_int_distribution<size_t> pick(0, m_ListOfBodyUpper.size() - 1);
  return &m_ListOfBodyUpper[pick(engine)];
}

std::string CharacterConstants::GetItemDesc(int32_t code) const {
  // Computed in 64 bits so that the range check sees the true value: 1234 gives 123402, while
  // 30000000 gives 3000000002, which exceeds INT32_MAX and returns an empty text.
  int64_t textCode = int64_t{code} * 100 + 2;
  if (!TextManager::Exists() || textCode > INT32_MAX || textCode < INT32_MIN) return {};
  return TextManager::Instance().GetBundleText(static_cast<int32_t>(textCode));
}
