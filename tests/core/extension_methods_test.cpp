/*
 * Checks the ExtensionMethods helpers that need no game world: typed JSON readers, text-to-integer
 * conversion, list joining and the build flags. The readers share one rule: a missing key or a
 * value of the wrong kind or range gives a neutral result (0, false, nullopt, nullptr or an empty
 * array) instead of an exception. The tables therefore hold mostly refusals, with the accepted
 * values beside them.
 */
#include "core/ExtensionMethods.h"

#include <list>
#include <vector>

#include <gtest/gtest.h>

#include "core/support/BuildSettings.h"

namespace {

using nlohmann::json;
using EM = ExtensionMethods;

TEST(ExtensionMethods, JsonReadersKeepEachKindApart) {
  // The parser keeps number kinds apart: 5 is stored as an integer, 5.0 as a float, and
  // 18446744073709551615 as an unsigned value that no signed 64-bit integer can hold.
  const json data = json::parse(R"({
    "int": 5, "float": 5.5, "wholeFloat": 5.0, "text": "5", "big": 3000000000, "neg": -7,
    "huge": 18446744073709551615, "flag": true, "list": [1, 2], "obj": {"a": 1}, "null": null,
    "tiny": 1e-50, "vast": 1e300
  })");
  // Each row gives the answer of all five readers for one key, so a reader that accepts a foreign
  // kind fails here. For "big", 3000000000 is above the int limit of 2147483647, so GetInt gives 0
  // while GetLong returns it.
  struct Case {
    const char* key;
    int asInt;
    std::int64_t asLong;
    float asFloat;
    std::optional<std::string> asString;
    bool asBool;
  };
  const Case cases[] = {
      {"int", 5, 5, 0, std::nullopt, false},  // an integer is no float
      {"float", 0, 0, 5.5f, std::nullopt, false},
      {"wholeFloat", 0, 5, 5.0f, std::nullopt, false},  // GetLong takes a whole float
      {"text", 0, 0, 0, "5", false},                    // a numeric text is no number
      {"big", 0, 3000000000LL, 0, std::nullopt, false},
      {"neg", -7, -7, 0, std::nullopt, false},
      {"huge", 0, 0, 0, std::nullopt, false},  // beyond 64 bits: 0, no crash
      {"flag", 0, 0, 0, std::nullopt, true},
      {"list", 0, 0, 0, std::nullopt, false},
      {"null", 0, 0, 0, std::nullopt, false},
      {"tiny", 0, 0, 0, std::nullopt, false},
      {"vast", 0, 0, 0, std::nullopt, false},  // beyond float range
      {"missing", 0, 0, 0, std::nullopt, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EM::GetInt(data, c.key), c.asInt) << c.key;
    EXPECT_EQ(EM::GetLong(data, c.key), c.asLong) << c.key;
    EXPECT_EQ(EM::GetFloat(data, c.key), c.asFloat) << c.key;
    EXPECT_EQ(EM::GetString(data, c.key), c.asString) << c.key;
    EXPECT_EQ(EM::GetBoolean(data, c.key), c.asBool) << c.key;
  }
  // A float counts as a long only when it is whole and in range: 4.5 has a fraction, and 1e19 lies
  // above the 64-bit limit of about 9.22e18. The smallest 64-bit value is still accepted.
  EXPECT_EQ(EM::GetLong(json::parse(R"({"v": 4.5})"), "v"), 0);
  EXPECT_EQ(EM::GetLong(json::parse(R"({"v": 1e19})"), "v"), 0);
  EXPECT_EQ(EM::GetLong(json::parse(R"({"v": -9223372036854775808})"), "v"), INT64_MIN);
}

TEST(ExtensionMethods, ValuesListsAndNoneData) {
  const json data = json::parse(R"({"list": [1, 2], "obj": {"a": 1}, "null": null})");
  ASSERT_NE(EM::GetGSData(data, "obj"), nullptr);
  EXPECT_EQ(*EM::GetGSData(data, "obj"), json::parse(R"({"a": 1})"));
  // The pointer separates two cases: nullptr means that the key is missing, while a stored null
  // gives a pointer to a JSON null.
  ASSERT_NE(EM::GetGSData(data, "null"), nullptr) << "a present null is a value";
  EXPECT_EQ(EM::GetGSData(data, "missing"), nullptr);

  EXPECT_EQ(EM::GetGSDataList(data, "list"), json::parse("[1, 2]"));
  for (const char* key : {"missing", "obj", "null"}) {
    const json list = EM::GetGSDataList(data, key);
    // Both checks are needed, because a JSON null also reports itself as empty without being an
    // array.
    EXPECT_TRUE(list.is_array() && list.empty()) << key;
  }

  // Data that is none or no object reads like a missing key.
  for (const json& none : {json(), json::parse("[1]"), json("text")}) {
    // Looking up a key with at() throws on a JSON value that is no object, so the readers must
    // deal with that kind first.
    EXPECT_EQ(EM::GetGSData(none, "a"), nullptr);
    EXPECT_EQ(EM::GetString(none, "a"), std::nullopt);
    EXPECT_EQ(EM::GetInt(none, "a"), 0);
    EXPECT_TRUE(EM::GetGSDataList(none, "a").empty());
  }
}

// Whitespace around the number and one leading sign are allowed; anything else left over, or a
// value outside 32 bits, gives 0. Callers cannot tell a refused text from a real "0". The "+-1"
// row guards against dropping the plus and then reading -1.
TEST(ExtensionMethods, ConvertToIntReadsOneDecimal32BitInteger) {
  const std::pair<const char*, int> cases[] = {
      {" 42 ", 42},
      {"+7", 7},
      {"-7", -7},
      {"4.5", 0},
      {"2147483648", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648},
      {"", 0},
      {"  ", 0},
      {"+", 0},
      {"+-1", 0},
      {"12a", 0},
      {"\t\n9\r", 9},
      {"0x1A", 0},
      {"1 2", 0},
  };
  for (auto [text, value] : cases) EXPECT_EQ(EM::ConvertToInt(std::string_view(text)), value) << text;
  EXPECT_EQ(EM::ConvertToInt(std::string("13")), 13);
  // A JSON string goes through the same text rules and a JSON integer is taken as it is, but a
  // float is refused even when whole, as in GetInt.
  EXPECT_EQ(EM::ConvertToInt(json(" 8")), 8);
  EXPECT_EQ(EM::ConvertToInt(json(8)), 8);
  EXPECT_EQ(EM::ConvertToInt(json(8.0)), 0);
  EXPECT_EQ(EM::ConvertToInt(json()), 0);
}

TEST(ExtensionMethods, MkStringPutsTheSeparatorOnlyBetween) {
  EXPECT_EQ(EM::MkString(std::vector<std::string>{"a", "b", "c"}, ", "), "a, b, c");
  EXPECT_EQ(EM::MkString(std::list<std::string_view>{"only"}, ","), "only");
  EXPECT_EQ(EM::MkString(std::vector<std::string>{}, ","), "");
  // Two empty items still need one separator, so it must depend on the item's position and not on
  // whether the result so far is empty.
  EXPECT_EQ(EM::MkString(std::vector<std::string>{"", ""}, "|"), "|");
}

TEST(ExtensionMethods, TheDevelopmentFlagFollowsTheBuildOption) {
  // The expectation comes from the build option itself, so the test holds in both kinds of build.
  // IsDev must give the same answer when read as a value and when called.
  const bool configured = BuildSwitch("TAVIX_DEV");
  EXPECT_EQ(static_cast<bool>(EM::IsDev), configured) << "TAVIX_DEV=" << BuildSetting("TAVIX_DEV").value_or("(unset)");
  EXPECT_EQ(EM::IsDev(), configured);
}

TEST(ExtensionMethods, BuildFlagsAndTheBusyFlag) {
  // Checked at compile time, so a build with one of these flags set stops here.
  static_assert(!EM::IsEditor && !EM::IsAndroid && !EM::IsIOS);
  EXPECT_FALSE(EM::_isAction);
  EM::isAction = true;
  EXPECT_TRUE(EM::_isAction) << "one flag under both names";
  // The flag outlives the test, so it is put back to false through the other name, which also
  // proves the link in that direction.
  EM::_isAction = false;
  EXPECT_FALSE(EM::isAction);
}

}  // namespace
