/*
 * Checks how a record that lists its members with TAVIX_FIELDS is filled from JSON, written back
 * and searched by name. Row mixes scalars, an optional, vectors and shared Inner blocks, so one
 * read or write also passes through nested records. The tests start from a default Row or Inner,
 * which makes the member initialisers the expected values for whatever the JSON leaves out.
 */
#include "core/Reflect.h"

#include <gtest/gtest.h>

namespace {

struct Inner {
  using Self = Inner;
  int MAX_VALUE = 0;
  int MIN_VALUE = 0;
  TAVIX_FIELDS(TAVIX_FIELD(MAX_VALUE), TAVIX_FIELD(MIN_VALUE))
};

struct Row {
  using Self = Row;
  // Not zero, so a kept default can be told from a field that was cleared.
  int Id = 7;
  std::string name;
  bool flag = false;
  float rate = 0;
  // Starts engaged with 0: a missing key leaves 0, while an explicit null empties it.
  std::optional<int> count = 0;
  std::vector<std::string> tags;
  std::shared_ptr<Inner> block = std::make_shared<Inner>();
  std::vector<std::shared_ptr<Inner>> blocks;
  TAVIX_FIELDS(TAVIX_FIELD(Id), TAVIX_FIELD(name), TAVIX_FIELD(flag), TAVIX_FIELD(rate), TAVIX_FIELD(count),
               TAVIX_FIELD(tags), TAVIX_FIELD(block), TAVIX_FIELD(blocks))
};

TEST(Reflect, MissingKeysKeepDefaultsAndExtraKeysAreIgnored) {
  Row row;
  std::string error;
  ASSERT_TRUE(
      reflect::FromJson(nlohmann::json::parse(R"({"name":"a","unknown":[1,2],"block":{"MAX_VALUE":3}})"), row, error));
  EXPECT_EQ(row.Id, 7);
  EXPECT_EQ(row.name, "a");
  EXPECT_EQ(row.block->MAX_VALUE, 3);
  EXPECT_EQ(row.count, 0);
}

TEST(Reflect, WrongKindsFailTheRecord) {
  // Each text has one misfit: 5.5 is not whole, 3000000000 is above the 32-bit limit of
  // 2147483647, and a bad value inside blocks fails the outer Row too.
  const char* cases[] = {
      R"({"Id":"5"})", R"({"Id":5.5})",   R"({"Id":3000000000})", R"({"flag":1})",
      R"({"name":5})", R"({"tags":"x"})", R"({"block":[1]})",     R"({"blocks":[{"MAX_VALUE":true}]})",
      R"([1])",
  };
  for (const char* text : cases) {
    Row row;
    std::string error;
    EXPECT_FALSE(reflect::FromJson(nlohmann::json::parse(text), row, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(Reflect, NullIsAbsentExceptForOptionalFields) {
  Row row;
  std::string error;
  ASSERT_TRUE(reflect::FromJson(nlohmann::json::parse(R"({"Id":null,"count":null,"rate":2})"), row, error));
  // Null leaves a plain int at its default of 7, yet clears the optional below. The whole number 2
  // is accepted for a float.
  EXPECT_EQ(row.Id, 7);
  EXPECT_FALSE(row.count.has_value());
  EXPECT_FLOAT_EQ(row.rate, 2);
}

TEST(Reflect, WritesFieldsInDeclarationOrder) {
  Row row;
  row.count.reset();
  row.blocks.push_back(std::make_shared<Inner>());
  // The comparison is on text, so key order counts: name comes before flag, which alphabetical
  // sorting would reverse.
  EXPECT_EQ(reflect::Write(row).dump(),
            R"({"Id":7,"name":"","flag":false,"rate":0.0,"count":null,"tags":[],"block":{"MAX_VALUE":0,"MIN_VALUE":0},)"
            R"("blocks":[{"MAX_VALUE":0,"MIN_VALUE":0}]})");
}

TEST(Reflect, IntFieldsByExactName) {
  Inner inner;
  inner.*reflect::MemberByName<Inner>("MIN_VALUE") = 4;
  EXPECT_EQ(inner.MIN_VALUE, 4);
  EXPECT_EQ(reflect::MemberByName<Inner>("min_value"), nullptr);
  // The field exists but is a string, which a pointer to an int member cannot express, so the
  // lookup gives null.
  EXPECT_EQ(reflect::MemberByName<Row>("name"), nullptr);
  EXPECT_EQ(reflect::FieldNames<Inner>().size(), 2u);
}

}  // namespace
