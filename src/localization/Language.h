#pragma once
// The languages the game knows, in the numbering the device reports them in. Member names
// are data: the chosen language is stored by name ("Japanese"), story scripts and content
// records are keyed by it, and the text tables name their columns by it in upper case
// ("CHINESESIMPLIFIED"). Only the numbers are private to the program.
//
// Italian and Unknown never appear in the game's own lists; a device may still report them,
// and then they simply match nothing.
#include <string>
#include <string_view>

#include "frame/EnumName.h"

enum class Language : int {
  English = 10,
  French = 14,
  German = 15,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Portuguese = 28,
  Russian = 30,
  Spanish = 34,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 43,
};
TX_ENUM_NAMES(Language, English, French, German, Italian, Japanese, Korean, Portuguese, Russian,
              Spanish, ChineseSimplified, ChineseTraditional, Unknown)

namespace localization {

// "English", "ChineseSimplified", ...; a number that is no member gives its digits.
std::string LanguageName(Language language);
// The column key of the text tables: the member name in upper case, by ASCII rules whatever
// the process locale ("ChineseSimplified" -> "CHINESESIMPLIFIED").
std::string ColumnKey(Language language);
// The member of exactly that name; false for anything else, "Unknown" included, since that
// is no language a player can have chosen.
bool LanguageFromName(std::string_view name, Language& out);
// A POSIX locale name ("ko_KR.UTF-8", "zh_TW", "pt_BR@euro", "C") as a language: Traditional
// Chinese for zh_TW, zh_HK, zh_MO and zh_Hant, Simplified for other Chinese; Unknown for a
// language the game has no member for, and for "C" and "POSIX".
Language LanguageFromLocale(std::string_view locale);

}  // namespace localization
