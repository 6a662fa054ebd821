/*
 * Checks the text dictionary through its three stages: the built-in texts of a language, the rows
 * merged in from the text table, and the rewrite that puts the players' names into the texts. An
 * id already present keeps its text during the merge, so the order of the stages decides which
 * text wins. A value is optional, which keeps an id without a text apart from an unknown id. The
 * merge tests go through one helper that parses and merges, while the rewrite tests use a small
 * dictionary and a marker in place of the Korean particle fixer.
 */
#include <gtest/gtest.h>

#include "server/LocalizingTexts.h"
#include "server/TableLoad.h"
#include "server/support/TableTestSupport.h"

namespace {

using gamedata::LocalizingDictionary;

struct LanguageCase {
  const char* language;
  const char* ok;      // "30114"
  const char* cancel;  // "30115"
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << '"' << c.language << '"'; }

class BuiltInTexts : public ::testing::TestWithParam<LanguageCase> {};

// Any code but the three Asian ones takes the English column.
TEST_P(BuiltInTexts, OkAndCancelInTheChosenLanguage) {
  auto dictionary = gamedata::DefaultLocalizingTexts(GetParam().language);
  EXPECT_EQ(dictionary.size(), 15u);
  EXPECT_EQ(dictionary.at("30114"), GetParam().ok);
  EXPECT_EQ(dictionary.at("30115"), GetParam().cancel);
}

// The last three rows have no column of their own. "KR" is among them because the codes are
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(Languages, BuiltInTexts,
                         ::testing::Values(LanguageCase{"kr", "확인", "취소"}, LanguageCase{"jp", "確認", "キャンセル"},
                                           LanguageCase{"ch", "確認", "取消"}, LanguageCase{"us", "Confirm", "Cancel"},
                                           LanguageCase{"fr", "Confirm", "Cancel"},
                                           LanguageCase{"", "Confirm", "Cancel"},
                                           LanguageCase{"KR", "Confirm", "Cancel"}));

TEST(BuiltInTexts, OnlyTheFifteenIdsBeforeTheFirstLoad) {
  auto dictionary = gamedata::DefaultLocalizingTexts("us");
  for (const char* id : {"30114", "30115", "167", "65313", "65320", "65337", "65340", "65335", "65328", "65336",
                         "65338", "65339", "65341", "65346", "SPECIAL_MSG_1"})
    EXPECT_TRUE(dictionary.count(id)) << id;
  // An id outside the list must be absent, not present with an empty text.
  EXPECT_FALSE(dictionary.count("65334"));
  EXPECT_EQ(dictionary.at("65335"), "Some files were damaged.\nWould you like to try downloading again?");
  EXPECT_EQ(dictionary.at("65338"),
            "Update required.\n<color=yellow>Required space : About {0}</color>\nWhen you’re ready to download, "
            "please press the Confirm button.");
  EXPECT_EQ(gamedata::DefaultLocalizingTexts("kr").at("SPECIAL_MSG_1"), "데이터를 불러오는 중 입니다..");
}

// Starts from the built-in texts, so results hold those fifteen entries besides the rows. A parse
// error is reported with EXPECT because ASSERT works only in functions returning void.
LocalizingDictionary Merge(const std::string& json, const std::string& language) {
  auto rows = gamedata::ParseLocalizingData(json);
  EXPECT_TRUE(rows.ok()) << rows.error;
  return gamedata::MergeLocalizingTexts(gamedata::DefaultLocalizingTexts(language), *rows, language);
}

// The first text for an id stays: a table row cannot change the built-in "Confirm", and of the two
// rows for "900" the earlier one counts.
TEST(TextTable, BuiltInTextsAndEarlierRowsWin) {
  auto dictionary = Merge(R"([
    {"Id":"30114","LocalizingLanguages":{"us":"OK!"}},
    {"Id":"900","LocalizingLanguages":{"us":"first"}},
    {"Id":"900","LocalizingLanguages":{"us":"second"}}
  ])",
                          "us");
  EXPECT_EQ(dictionary.at("30114"), "Confirm");
  EXPECT_EQ(dictionary.at("900"), "first");
}

TEST(TextTable, TakesTheColumnOfTheLanguageAndEnglishForOtherCodes) {
  const std::string json = R"([{"Id":"1","LocalizingLanguages":{"kr":"가","us":"a","jp":"あ","ch":"甲"}}])";
  EXPECT_EQ(Merge(json, "kr").at("1"), "가");
  EXPECT_EQ(Merge(json, "jp").at("1"), "あ");
  EXPECT_EQ(Merge(json, "ch").at("1"), "甲");
  EXPECT_EQ(Merge(json, "us").at("1"), "a");
  EXPECT_EQ(Merge(json, "de").at("1"), "a");
}

// Row 7 has a text in another language and row 8 has no texts at all. Both ids are added without a
// text, and no other language steps in.
TEST(TextTable, AnIdWithoutTextOfTheLanguageIsAddedWithNoText) {
  auto dictionary = Merge(R"([{"Id":"7","LocalizingLanguages":{"kr":"가"}},{"Id":"8"}])", "us");
  ASSERT_TRUE(dictionary.count("7"));
  EXPECT_FALSE(dictionary.at("7").has_value());
  ASSERT_TRUE(dictionary.count("8"));
  EXPECT_FALSE(dictionary.at("8").has_value());
}

TEST(TextTable, RowsWithoutIdOrOfTheWrongKindAreSkippedAndTheRestLoads) {
  // Has to exist before the merge to collect the lines logged for skipped rows.
  tabletest::LogCapture log;
  auto dictionary = Merge(R"([
    {"shortCode":"a","LocalizingLanguages":{"us":"no id"}},
    {"Id":12,"LocalizingLanguages":{"us":"numeric id"}},
    "not a row",
    {"Id":"13","LocalizingLanguages":{"us":"kept"}}
  ])",
                          "us");
  EXPECT_EQ(dictionary.at("13"), "kept");
  EXPECT_FALSE(dictionary.count("12"));
  // Fifteen built-in texts and the one good row; the three skipped rows log a line each.
  EXPECT_EQ(dictionary.size(), 16u);
  EXPECT_EQ(log.lines.size(), 3u);
}

TEST(TextTable, ATextThatIsNoArrayIsAnErrorAndTheDictionaryStays) {
  gamedata::GameTables tables;
  auto dictionary = gamedata::DefaultLocalizingTexts("us");
  // An object, an empty text, a cut-off array and a JSON null. The dictionary is shared by the
  // rounds, so an entry slipped in by one would also show in the next.
  for (const char* json : {R"({"Id":"1"})", "", "[{\"Id\":", "null"}) {
    auto error = gamedata::LoadTable(TableId::LOCALIZING_DATA, json, tables, dictionary, {"us", nullptr});
    EXPECT_TRUE(error) << json;
    EXPECT_EQ(dictionary.size(), 15u);
  }
}

// ---- personalisation ------------------------------------------------------------------------

class TextRewrite : public ::testing::Test {
 protected:
  // Runs the rewrite on the fixture's dictionary; the gender is the one input that varies.
  void Rewrite(const std::string& gender) {
    gamedata::PersonalNames names{"Mina", "Joon", gender};
    // Looks in the same dictionary that is being rewritten. An unknown id and an id without a text
    // both come back as no value.
    auto lookup = [this](const std::string& id) -> std::optional<std::string> {
      auto it = dictionary.find(id);
      return it == dictionary.end() ? std::nullopt : it->second;
    };
    // Marks the texts it was given, so the test sees which ones were fixed.
    auto josa = [](const std::string& text) { return "[" + text + "]"; };
    gamedata::RewriteLocalizingTexts(dictionary, names, lookup, josa);
  }
  // The two relation words that can take the place of 65182.
  LocalizingDictionary dictionary{{"Sister", "sis"}, {"Brother", "bro"}};
};

TEST_F(TextRewrite, PlaceholdersTakeTheNamesAndTheRelationWord) {
  dictionary["1"] = "43236 and 43237 and 43236";
  dictionary["2"] = "my 65182";
  dictionary["3"] = std::nullopt;
  Rewrite("WOMAN");
  EXPECT_EQ(dictionary["1"], "[Mina and Joon and Mina]");
  // No brackets: a relation word alone does not call the particle fixer, a name does.
  EXPECT_EQ(dictionary["2"], "my sis");
  EXPECT_FALSE(dictionary["3"].has_value());
}

TEST_F(TextRewrite, OnlyExactlyWomanTakesTheSisterWord) {
  for (const char* gender : {"woman", "MAN", ""}) {
    // Put back in each round, because the previous rewrite has already replaced the placeholder.
    dictionary["2"] = "my 65182";
    Rewrite(gender);
    EXPECT_EQ(dictionary["2"], "my bro") << gender;
  }
}

// No fixer is passed, so the default one runs. 민아 ends in a vowel and takes 가, 준석 ends in a
// consonant and takes 은. Neither text holds a relation word, so no lookup is given.
TEST(TextRewriteKorean, TheGameParticleFixerIsUsedByDefault) {
  LocalizingDictionary dictionary{{"1", "43236이(가) 웃는다"}, {"2", "43237은(는) 간다"}};
  gamedata::RewriteLocalizingTexts(dictionary, {"민아", "준석", "MAN"}, nullptr);
  EXPECT_EQ(dictionary["1"], "민아가 웃는다");
  EXPECT_EQ(dictionary["2"], "준석은 간다");
}

struct JosaCase {
  const char* text;
  bool fixed;
};

void PrintTo(const JosaCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Adds the text parameter to the fixture, which keeps its dictionary and the bracket marker.
class TextRewriteJosa : public TextRewrite, public ::testing::WithParamInterface<JosaCase> {};

// Braces mark composite-format texts, whose particles follow a value filled in later.
TEST_P(TextRewriteJosa, ParticlesAreFixedWhereANameStands) {
  dictionary["t"] = GetParam().text;
  Rewrite("MAN");
  std::string expected = GetParam().text;
  // Builds the expected text independently of the rewrite. Both placeholders are five characters
  // long, and the search may restart from the beginning because the names contain no placeholder.
  for (auto [from, to] : {std::pair{"43236", "Mina"}, std::pair{"43237", "Joon"}}) {
    for (auto at = expected.find(from); at != std::string::npos; at = expected.find(from)) expected.replace(at, 5, to);
  }
  if (GetParam().fixed) expected = "[" + expected + "]";
  EXPECT_EQ(dictionary["t"], expected);
}

// Braces hold the fixer back for 43237 but not for 43236: "43236 {0}" is fixed and "43237 got {0}"
// is not. A lone closing brace is enough.
INSTANTIATE_TEST_SUITE_P(Cases, TextRewriteJosa,
                         ::testing::Values(JosaCase{"43236이(가) 웃는다", true}, JosaCase{"43236 {0}", true},
                                           JosaCase{"43237은(는) 간다", true}, JosaCase{"43237 got {0}", false},
                                           JosaCase{"43237 }", false}, JosaCase{"nobody here", false}));

}  // namespace
