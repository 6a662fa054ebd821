// The texts personalised by the player-data load: the placeholders of the names and of the
// relation word, the particles, the guard that keeps a name with braces or markup from breaking a
// later format or opening a tag, and the table texts resolved from the personalised dictionary.
#include <gtest/gtest.h>

#include <string>

#include "core/CompositeFormat.h"
#include "platform/Ui.h"
#include "server/LocalizingTexts.h"
#include "server/support/PlayerDataFixture.h"

namespace {

using nlohmann::json;

// The fields run gender, sister, player, while the rewrite takes sister, player, gender; a new
// case has to keep the two orders apart. The name labels the case in the output and becomes part
// of the test's name.
struct RewriteCase {
  const char* name;
  std::string gender, sister, player;
  std::string text, expected;
};

// gtest finds this overload through the type's namespace and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

class TextRewrite : public ::testing::TestWithParam<RewriteCase> {};

// Rewrites a dictionary of one text under test, the two relation words and an id without text. In
// the texts 43236 stands for the sister's name, 43237 for the player's and 65182 for the relation
// word.
TEST_P(TextRewrite, NamesRelationWordAndParticles) {
  const auto& c = GetParam();
  gamedata::LocalizingDictionary dictionary{
      {"text", c.text}, {"Sister", "sister"}, {"Brother", "brother"}, {"none", std::nullopt}};
  // Reads the very dictionary that is being rewritten. An unknown id and an id without text both
  // give nullopt.
  auto lookup = [&](const std::string& id) -> std::optional<std::string> {
    auto it = dictionary.find(id);
    return it == dictionary.end() ? std::nullopt : it->second;
  };
  gamedata::RewriteLocalizingTexts(dictionary, {c.sister, c.player, c.gender}, lookup);
  EXPECT_EQ(dictionary["text"], c.expected);
  EXPECT_FALSE(dictionary["none"].has_value()) << "an id without text keeps none";
}

// The particle follows the last syllable: "43236이(가)" gives "민수가" after a vowel and "민준이" after a
// consonant. A "{0}" makes the text a format: braces of a name are doubled there, so "{Jun}" goes
// in as "{{Jun}}", and a particle marker after the player's name stays while one after the
// sister's is resolved. Gender is compared exactly, so "woman" still takes the brother's word.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextRewrite,
    ::testing::Values(
        RewriteCase{"both names", "MAN", "Mina", "Jun", "43236 and 43237", "Mina and Jun"},
        RewriteCase{"woman takes sister", "WOMAN", "Mina", "Jun", "my 65182", "my sister"},
        RewriteCase{"other case takes brother", "woman", "Mina", "Jun", "my 65182", "my brother"},
        RewriteCase{"man takes brother", "MAN", "Mina", "Jun", "my 65182", "my brother"},
        RewriteCase{"blank gender takes brother", "", "Mina", "Jun", "my 65182", "my brother"},
        RewriteCase{"particle after a vowel", "MAN", "민수", "준", "43236이(가) 왔다", "민수가 왔다"},
        RewriteCase{"particle after a consonant", "MAN", "민준", "준", "43236이(가) 왔다", "민준이 왔다"},
        RewriteCase{"player name without braces", "MAN", "미나", "영민", "43237와(과) 놀았다", "영민과 놀았다"},
        RewriteCase{"player name in a format text keeps its marker", "MAN", "미나", "영민", "43237와(과) {0}",
                    "영민와(과) {0}"},
        RewriteCase{"sister name in a format text is fixed", "MAN", "영민", "준", "43236와(과) {0}", "영민과 {0}"},
        RewriteCase{"every placeholder of a text", "WOMAN", "A", "B", "43236 43236 43237 65182 65182",
                    "A A B sister sister"},
        RewriteCase{"a name with braces in a format text", "MAN", "Mina", "{Jun}", "{0} for 43237", "{0} for {{Jun}}"},
        RewriteCase{"a name with braces in a plain text", "MAN", "Mina", "{Jun}", "hello 43237", "hello {Jun}"},
        RewriteCase{"a name with markup", "MAN", "<b>Mina</b>", "Jun", "43236 smiles",
                    "\xEF\xBC\x9C"
                    "b>Mina\xEF\xBC\x9C/b> smiles"}),
    [](const auto& info) {
      // gtest allows only letters, digits and underscores in a test name. Spaces are replaced
      // here; other punctuation in a case name, or two equal names, would not be accepted.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// What the guard is for: the composite format of a text that holds the name still fills its
// value and gives the name back as typed; markup in a name stays visible text.
TEST(NameGuard, AFormatTextWithTheNameStillFormatsAndMarkupStaysText) {
  // "gold" holds a format item and will be formatted later; "greet" holds none but has markup of
  // its own.
  gamedata::LocalizingDictionary dictionary{{"gold", "{0:N0} gold for 43237"},
                                            {"greet", "<color=yellow>43236</color> waves"}};
  // No lookup is passed: neither text has 65182, so no relation word is needed.
  gamedata::RewriteLocalizingTexts(dictionary, {"<color=red>Mina", "{Jun}}", "MAN"}, nullptr);

  // The name "{Jun}}" has its braces doubled in the stored text, and formatting halves them again,
  // so the name comes back as typed beside the filled-in 1,500.
  const auto formatted = CompositeFormat::TryFormat(*dictionary["gold"], std::vector<CompositeFormat::Arg>{1500});
  ASSERT_TRUE(formatted.has_value()) << *dictionary["gold"];
  EXPECT_EQ(*formatted, "1,500 gold for {Jun}}");
  // The game's own colour stays a tag; the name's does not become one.
  EXPECT_EQ(pf::Text::StripTags(*dictionary["greet"]),
            "\xEF\xBC\x9C"
            "color=red>Mina waves");
}

// ---- the texts of three tables ----

class TableTexts : public playerdata::PlayerDataTest {};

// The tables start with text ids in their text fields. One ApplyExistingPlayerData has to
// personalise the dictionary first and then put the texts in place of the ids; the other way round
// the fields would keep their placeholders.
TEST_F(TableTexts, TakeThePersonalisedTextsOfTheirIds) {
  dm->LocalizingDictionary = {{"s1", "43236 says hi"}, {"s2", "hi, 43237 65182"},    {"s3", "bye"},
                              {"npc", "Old 43237"},    {"e1", "43236이(가) 웃었다"}, {"p1", "Start with 43236"},
                              {"nt", std::nullopt},    {"Sister", "sister"},         {"Brother", "brother"}};
  // The test and dm share these records, so the checks below read them through the local pointers
  // and also prove that the load changes the records in place.
  auto visit = std::make_shared<DataManager::MonthlyNPCData>();
  auto npc = std::make_shared<DataManager::NPCData>();
  auto line = std::make_shared<DataManager::Conversation>();
  line->BeforeContext = "s1";
  line->MiddleContext = "s2";
  // "missing" has no entry at all, while "nt" below has an entry without text; both must end as an
  // empty string.
  line->AfterContext = "missing";
  npc->conversations.push_back(line);
  visit->NpcData.push_back(npc);
  dm->SocialDataClasses.push_back(visit);
  auto event = std::make_shared<EventClass>();
  event->npcName = "npc";
  // The first value is the kind of line and stays as it is; only the second is a text id.
  event->EventConversations.push_back({"동생", "e1"});
  event->EventConversations.push_back({"시스템", "nt"});
  dm->EventClasses.push_back(event);
  auto schedule = std::make_shared<DataManager::balanceScheduleData>();
  schedule->NpcName = "npc";
  schedule->StartContext = "p1";
  schedule->SuccessContext = "s3";
  // "s1" also serves the conversation above: an id may be used by several records, and each gets
  // the same text.
  schedule->FailContext = "s1";
  schedule->SuccessAfterContext = "s2";
  schedule->FailAfterContext = "e1";
  schedule->NotGoldContext = "missing";
  schedule->ScheduleName = "s1";  // not a text id field: stays
  dm->BalanceScheduleDatas.push_back(schedule);

  // A complete reply of which only the names and the gender matter here.
  json data = playerdata::FullPlayerData();
  // Ends in a vowel, so "43236이(가)" in e1 becomes "하나가".
  data["SISTER_NAME"] = "하나";
  data["PLAYER_NAME"] = "Jun";
  // Chooses the text of "Sister" for 65182, which turns s2 into "hi, Jun sister".
  data["PLAYER_GENDER"] = "WOMAN";
  server->ApplyExistingPlayerData(data);

  EXPECT_EQ(line->BeforeContext, "하나 says hi");
  EXPECT_EQ(line->MiddleContext, "hi, Jun sister");
  EXPECT_EQ(line->AfterContext, "") << "an id without a text gives none";
  EXPECT_EQ(event->npcName, "Old Jun");
  EXPECT_EQ(event->EventConversations[0].context, "하나가 웃었다");
  EXPECT_EQ(event->EventConversations[0].contextType, "동생");
  EXPECT_EQ(event->EventConversations[1].context, "");
  EXPECT_EQ(schedule->NpcName, "Old Jun");
  EXPECT_EQ(schedule->StartContext, "Start with 하나");
  EXPECT_EQ(schedule->SuccessContext, "bye");
  EXPECT_EQ(schedule->FailContext, "하나 says hi");
  EXPECT_EQ(schedule->SuccessAfterContext, "hi, Jun sister");
  EXPECT_EQ(schedule->FailAfterContext, "하나가 웃었다");
  EXPECT_EQ(schedule->NotGoldContext, "");
  EXPECT_EQ(schedule->ScheduleName, "s1");
  // The dictionary itself holds the personalised text, not just the records filled from it.
  EXPECT_EQ(dm->LocalizingDictionary["s1"], "하나 says hi");
}

}  // namespace
