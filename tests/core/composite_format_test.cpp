/*
 * Runs the composite formatter over a table of formats, arguments and expected texts, then checks
 * that the logger fills formats the same way from its own kinds of argument list. Each row goes
 * through TryFormat, which yields no value for a format it cannot fill, and through Format, which
 * hands such a format back unchanged.
 */
#include "core/CompositeFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Logger.h"

namespace {

using Arg = CompositeFormat::Arg;

// The format is a borrowed pointer; the rows use literals, which live as long as the program.
struct FormatCase {
  const char* format;
  std::vector<Arg> args;
  std::optional<std::string> filled;  // none: the format cannot be filled
};

// Labels a row by its format, in quotes so that blanks at the ends stay visible.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class Composite : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Composite, FillsAsThePhonesRuntimeDoes) {
  const FormatCase& c = GetParam();
  // Optionals are compared, so a row without a result demands no value at all; an empty text would
  // not pass.
  EXPECT_EQ(CompositeFormat::TryFormat(c.format, c.args), c.filled);
  // A format that cannot be filled comes back as it is.
  EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.filled.value_or(c.format));
}

// Padding fills up to the width: {0,5} with 42 gets three blanks. The emoji is two UTF-16 units,
// so width 3 adds one blank. Halves round away from zero: 2.5 gives 3, -2.5 gives -3, 0.125 gives
// 0.13. A negative that rounds to zero drops its sign, as -0.04 does. In "{0}}" the item ends at
// the first brace, and the second is left without a partner.
INSTANTIATE_TEST_SUITE_P(
    Items, Composite,
    ::testing::Values(FormatCase{"DATA {0}/{1} Loading...", {3, 27}, "DATA 3/27 Loading..."},
                      FormatCase{"{1}{0}{1}", {"a", std::string("b")}, "bab"}, FormatCase{"no items", {}, "no items"},
                      FormatCase{"{{0}} is {0}", {1}, "{0} is 1"}, FormatCase{"}}{{", {}, "}{"},
                      // Alignment: right with a width, left with a negative one, in UTF-16 units, never cut.
                      FormatCase{"[{0,5}]", {42}, "[   42]"}, FormatCase{"[{0,-5}]", {42}, "[42   ]"},
                      FormatCase{"[{0,4}]", {"한글"}, "[  한글]"},
                      FormatCase{"[{0,3}]", {"\U0001F600"}, "[ \U0001F600]"}, FormatCase{"[{0,2}]", {12345}, "[12345]"},
                      FormatCase{"[{0 , -3}]", {7}, "[7  ]"},
                      // Thousands separators.
                      FormatCase{"{0:N0}", {1234567}, "1,234,567"}, FormatCase{"{0:N0}", {-1234}, "-1,234"},
                      FormatCase{"{0:N0}", {999}, "999"}, FormatCase{"{0:n0}", {2147483647}, "2,147,483,647"},
                      FormatCase{"{0:N0}", {2.5}, "3"}, FormatCase{"{0:N0}", {-2.5}, "-3"},
                      FormatCase{"{0:N2}", {1234.5}, "1,234.50"}, FormatCase{"{0:N}", {1}, "1.00"},
                      FormatCase{"{0,9:N0}", {12345}, "   12,345"},
                      // Digit patterns.
                      FormatCase{"{0:00}:{1:00}", {9, 5}, "09:05"},
                      FormatCase{"{0:0.0} ms ({1:0.} fps)", {16.666f, 59.6f}, "16.7 ms (60 fps)"},
                      FormatCase{"{0:0.0}", {-0.04}, "0.0"}, FormatCase{"{0:0.##}", {1.5}, "1.5"},
                      FormatCase{"{0:0.00}", {0.125}, "0.13"},
                      // Plain values: 15 digits of a double, 7 of a float, whole numbers exactly.
                      FormatCase{"{0} {1} {2} {3}", {2.5, 0.1f, 1.0 / 3, -7}, "2.5 0.1 0.333333333333333 -7"},
                      FormatCase{"{0} {1}", {1e20, 0.00001}, "1E+20 1E-05"}, FormatCase{"{0}", {0.0001}, "0.0001"},
                      FormatCase{"{0}", {123456789012345678LL}, "123456789012345678"},
                      FormatCase{"{0}", {std::numeric_limits<double>::quiet_NaN()}, "NaN"},
                      FormatCase{"{0}{1}{2}", {true, false, 'x'}, "TrueFalsex"}, FormatCase{"{0:N0}", {"text"}, "text"},
                      FormatCase{"[{0}]", {std::optional<std::string>()}, "[]"},
                      // Malformed or unfillable.
                      FormatCase{"{}", {1}, std::nullopt}, FormatCase{"a {} b", {}, std::nullopt},
                      FormatCase{"{0", {1}, std::nullopt}, FormatCase{"{0}}", {1}, std::nullopt},
                      FormatCase{"close }", {1}, std::nullopt}, FormatCase{"open {", {1}, std::nullopt},
                      FormatCase{"{1}", {1}, std::nullopt}, FormatCase{"{0}", {}, std::nullopt},
                      FormatCase{"{ 0}", {1}, std::nullopt}, FormatCase{"{-1}", {1}, std::nullopt},
                      FormatCase{"{x}", {1}, std::nullopt}, FormatCase{"{0,}", {1}, std::nullopt},
                      FormatCase{"{0,-}", {1}, std::nullopt}, FormatCase{"{0:N0", {1}, std::nullopt},
                      FormatCase{"{0:{}", {1}, std::nullopt}, FormatCase{"{0:X}", {1}, std::nullopt},
                      FormatCase{"{99999999999999}", {1}, std::nullopt}, FormatCase{"{0,1000000}", {1}, std::nullopt}));

// The log's front and the dialogs use the same formatter.
TEST(CompositeFormat, LoggerFillsTheSameWay) {
  // Arguments passed singly keep their types, so 1234567 is still a number and gets its
  // separators.
  EXPECT_EQ(Logger::GetFormatString("[{0,5}] {1:N0}", 42, 1234567), "[   42] 1,234,567");
  EXPECT_EQ(Logger::GetFormatString("{} and {0}", 1), "{} and {0}") << "\"{}\" is no placeholder";
  // The vector is spread over the items, one element per index, instead of counting as a single
  // argument.
  EXPECT_EQ(Logger::GetFormatString("{0,-4}|{1}", std::vector<std::string>{"ab", "c"}), "ab  |c");
  // Nothing is filled without arguments, so the doubled braces stay doubled; in the table, "{{0}}
  // is {0}" with one argument turns them into single ones.
  EXPECT_EQ(Logger::GetFormatString("{{0}}"), "{{0}}") << "no arguments: the format as it is";
}

}  // namespace
