#include "core/JsonFast.h"

#include <gtest/gtest.h>

namespace {

// The fast reader must give exactly what nlohmann gives: the same kinds (signed, unsigned and
// float numbers stay apart), the same values, and a rejection where nlohmann rejects.
TEST(JsonFast, ReadsEveryTextExactlyAsTheReferenceParser) {
  const char* cases[] = {
      R"({"a":1,"b":-1,"c":1.5,"d":"x","e":true,"f":null,"g":[1,[2,{}]],"h":{}})",
      R"({"big":18446744073709551615,"neg":-9223372036854775808,"zero":-0,"exp":1e308,"tiny":5e-324})",
      R"({"dup":1,"dup":2})",
      R"({"z":1,"a":2,"m":3})",
      R"("\u00e9\ud83d\ude00 한글")",
      R"([])",
      R"(0)",
      R"(-0.0)",
      "\xEF\xBB\xBF{}",
      // rejected by both
      R"({"a":1,})",
      R"({"a":01})",
      R"({"a":1e999})",
      R"({"a":18446744073709551616})",
      "{\"a\":\"\xff\"}",
      R"("\ud800")",
      R"({)",
      "",
      "   ",
      R"({"a":1} x)",
  };
  for (const char* text : cases) {
    const auto reference = nlohmann::json::parse(text, nullptr, false);
    const auto fast = ParseJsonFast(text);
    ASSERT_EQ(fast.is_discarded(), reference.is_discarded()) << text;
    if (reference.is_discarded()) continue;
    EXPECT_EQ(fast, reference) << text;
    EXPECT_EQ(fast.dump(), reference.dump()) << text << " (kinds and order)";
  }
}

}  // namespace
