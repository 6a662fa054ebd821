#pragma once
// The text dictionary: the fifteen texts built into the game (so the boot, update and error
// dialogs can speak before any game data is on the device), the merge of the text table, and
// the rewrite of the placeholders with the players' names. Pure functions: the caller builds the
// new dictionary aside and puts it in place in one step.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/TableRecords.h"
#include "server/TableParsers.h"

namespace gamedata {

using LocalizingDictionary = TableRecordTypes::LocalizingDictionaryType;

// One built-in text in the four languages.
struct BuiltInText {
  std::string_view id;
  std::string_view kr;
  std::string_view jp;
  std::string_view ch;
  std::string_view us;  // also every other language code
};
const std::vector<BuiltInText>& BuiltInTexts();

// A new dictionary of the fifteen built-in texts of `language`: "kr", "jp" or "ch"; any other
// code, "us" included, takes the English texts.
LocalizingDictionary DefaultLocalizingTexts(std::string_view language);

// "LOCALIZING_DATA" rows; a row without an Id is skipped.
ParseResult<Rows<TableRecordTypes::LocalizingTextClass>> ParseLocalizingData(std::string_view json);

// `dictionary` with every row's text of `language` added under its Id, only where the Id is
// absent (so built-in texts and earlier rows win); a row without a text of that language adds
// its Id with no text.
LocalizingDictionary MergeLocalizingTexts(LocalizingDictionary dictionary,
                                          const Rows<TableRecordTypes::LocalizingTextClass>& rows,
                                          std::string_view language);

struct PersonalNames {
  std::string sisterName;
  std::string playerName;
  std::string gender;  // "WOMAN" takes the word of "Sister", anything else that of "Brother"
};

// Fixes the particles of a Korean text after substituted names; none means Korean::ReplaceJosa.
using JosaFixer = std::function<std::string(const std::string&)>;

// A name as it goes into a text: its "<" as a full-width sign (no rich-text tag) and, for a text
// with composite-format braces (`formatText`), its braces doubled.
std::string GuardedName(std::string_view name, bool formatText);

// Fills the placeholders "43236" (sister), "43237" (player) and "65182" (the relation word, looked
// up afresh through `lookup` for each entry), then fixes the particles of texts that hold the
// sister's name, or the player's name without composite-format braces. Ids without a text keep
// none. A name goes in with its "<" as a full-width sign (no rich-text tag) and, in a text that
// holds braces, with its braces doubled, so a later composite format keeps it as typed.
void RewriteLocalizingTexts(LocalizingDictionary& dictionary, const PersonalNames& names, const TextLookup& lookup,
                            const JosaFixer& replaceJosa = {});

}  // namespace gamedata
