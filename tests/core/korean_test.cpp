#include "core/Korean.h"

#include <gtest/gtest.h>

namespace {

TEST(Korean, EachMarkerTakesTheFormThatFitsTheCharacterBeforeIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"민수이(가)", "민수가"},
      {"민준이(가)", "민준이"},
      {"서울으(로)", "서울로"},  // ㄹ final: the plain form
      {"부산으(로)", "부산으로"},
      {"철수와(과)", "철수와"},
      {"영민와(과)", "영민과"},
      {"철수을(를) 만났다", "철수를 만났다"},
      {"민준을(를)", "민준을"},
      {"하늘은(는)", "하늘은"},
      {"나무은(는)", "나무는"},
      {"민준아(야)", "민준아"},
      {"민수아(야)", "민수야"},
      {"용사이(여)", "용사여"},
      {"영웅이(여)", "영웅이여"},
      {"학생이(라)", "학생이"},
      {"아이이(라)", "아이라"},
      {"Tom이(가)", "Tom가"},  // a Latin letter has no final consonant
      {"3이(가)", "3가"},
      {"(철수)이(가)", "(철수)가"},
      {"이(가) 왔다", "이 왔다"},        // a marker at the start takes the first form
      {"민준이(가)을(를)", "민준이를"},  // the second marker looks at ")" of the first in the input
      {"😀이(가)", "😀가"},                // a 4-byte character before the marker
      {"가😀은(는) 😀", "가😀는 😀"},
      {"민준 와(과) 서연", "민준 와 서연"},
      {"마커 없는 text (괄호) 그대로", "마커 없는 text (괄호) 그대로"},
      {"", ""},
      {"이(", "이("},
      {"민준이(가", "민준이(가"},
  };
  for (auto [src, expected] : cases) EXPECT_EQ(Korean::ReplaceJosa(src), expected) << src;
}

TEST(Korean, FinalConsonantTests) {
  using J = Korean::Josa;
  EXPECT_FALSE(J::HasJong(U'가'));
  EXPECT_TRUE(J::HasJong(U'각'));
  EXPECT_TRUE(J::HasJong(U'힣'));
  EXPECT_TRUE(J::HasJong(U'울'));
  EXPECT_FALSE(J::HasJongExceptRieul(U'울'));
  EXPECT_TRUE(J::HasJongExceptRieul(U'산'));
  EXPECT_FALSE(J::HasJong(U'A'));
  EXPECT_FALSE(J::HasJong(0xABFF));  // one before the syllables: the formula alone would say yes
  EXPECT_FALSE(J::HasJong(0xD7A4));
}

}  // namespace
