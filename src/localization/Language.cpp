/*
 * Translates between Language members and their outside spellings: member names, text table column
 * keys and device locale names. The conversions keep no state, and the two that read text report
 * failure through their result, as false or Unknown.
 */
#include "localization/Language.h"

namespace localization {

namespace {

// Plain ASCII arithmetic, since the standard case functions depend on the process locale. 'k'
// becomes 107 - 97 + 65 = 75, 'K'; characters outside a to z pass unchanged.
char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

}  // namespace

std::string LanguageName(Language language) {
  return Tirvex::EnumToString(language);
}

std::string ColumnKey(Language language) {
  std::string key = LanguageName(language);
  for (char& c : key) c = AsciiUpper(c);
  return key;
}

// `out` is written only on success, so a caller may use it only after a true result.
bool LanguageFromName(std::string_view name, Language& out) {
  auto found = Tirvex::EnumFromName<Language>(name);
  if (!found || *found == Language::Unknown) return false;
  out = *found;
  return true;
}

Language LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 style "zh-Hant-TW" is read the same way.
  std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  // "ko_KR.UTF-8" is cut to "ko_KR" and gives "ko" and "kr". Without a separator the whole base is
  // the language and the rest is empty.
  size_t split = base.find_first_of("_-");
  std::string language = Lower(base.substr(0, split));
  std::string rest =
      split == std::string_view::npos ? std::string() : Lower(base.substr(split + 1));

  if (language == "zh") {
    // "zh-Hant-TW" leaves "hant-tw", which matches by prefix, while "zh_Hans_TW" leaves "hans_tw"
    // and counts as Simplified, as does a bare "zh".
    bool traditional = rest == "tw" || rest == "hk" || rest == "mo" || rest.starts_with("hant");
    return traditional ? Language::ChineseTraditional : Language::ChineseSimplified;
  }
  static constexpr struct {
    const char* code;
    Language language;
  } kCodes[] = {
      {"en", Language::English},    {"fr", Language::French},   {"de", Language::German},
      {"it", Language::Italian},    {"ja", Language::Japanese}, {"ko", Language::Korean},
      {"pt", Language::Portuguese}, {"ru", Language::Russian},  {"es", Language::Spanish},
  };
  for (const auto& entry : kCodes)
    if (language == entry.code) return entry.language;
  return Language::Unknown;
}

}  // namespace localization
