// The texts built into the game: the fifteen ids in each of the four languages, every one of the
// sixty as the game shows it; any other language code takes the English ones.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "server/LocalizingTexts.h"

namespace {

// One expected text. The members point at string literals, which last for the whole run, so rows
// can be copied into the test parameters.
struct BuiltIn {
  const char* id;
  const char* language;
  const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BuiltIn. Without it a failing case would be shown as raw bytes instead of, say, "65313 jp".
void PrintTo(const BuiltIn& c, std::ostream* os) { *os << c.id << " " << c.language; }

// "\n" is a line break of the text.
const BuiltIn kBuiltIn[] = {
    {"30114", "kr", "확인"},
    {"30114", "jp", "確認"},
    {"30114", "ch", "確認"},
    {"30114", "us", "Confirm"},
    {"30115", "kr", "취소"},
    {"30115", "jp", "キャンセル"},
    {"30115", "ch", "取消"},
    {"30115", "us", "Cancel"},
    {"167", "kr", "안내"},
    {"167", "jp", "ご案内"},
    {"167", "ch", "介紹"},
    {"167", "us", "Attention"},
    {"65313", "kr", "인터넷 연결을 확인해주세요."},
    {"65313", "jp", "インターネット接続を確認してください。"},
    {"65313", "ch", "請確認網絡連接狀態後重新嘗試。"},
    {"65313", "us", "Please try again after checking your internet connection."},
    {"65320", "kr", "게임을 정말 종료 하시겠습니까?"},
    {"65320", "jp", "本当にゲームを終了しますか？"},
    {"65320", "ch", "確定要結束遊戲嗎？"},
    {"65320", "us", "Are you sure you want to exit the game?"},
    {"65337", "kr", "시스템 점검으로 인하여 게임을 종료합니다"},
    {"65337", "jp", "メンテナンスのためにゲームを終了します。"},
    {"65337", "ch", "因系統維護，將終止遊戲。"},
    {"65337", "us", "Shutting down game for system maintenance."},
    {"65340", "kr", "은빛 나날 앱에 대한 업데이트가 필요합니다.\n최신 버전을 다운로드 받아 주시기 바랍니다."},
    {"65340", "jp", "アプリのアップデートが必要です。\n最新バージョンをダウンロードしてください。"},
    {"65340", "ch", "需要更新應用程式。\n請下載最新版本。"},
    {"65340", "us", "App update required.\nPlease download the latest version."},
    {"65335", "kr", "일부 파일이 손상되었습니다.\n다시 다운로드를 시도하시겠습니까?"},
    {"65335", "jp", "データの一部が破損しました。\n再度ダウンロードしますか？"},
    {"65335", "ch", "部分檔案受損。\n是否重新下載？"},
    {"65335", "us", "Some files were damaged.\nWould you like to try downloading again?"},
    {"65328", "kr", "은빛 나날"},
    {"65328", "jp", "銀色の日々"},
    {"65328", "ch", "银色岁月"},
    {"65328", "us", "Velmor Days"},
    {"65336", "kr", "파일 업데이트를 진행합니다."},
    {"65336", "jp", "データをアップデートします。"},
    {"65336", "ch", "進行檔案更新。"},
    {"65336", "us", "Updating files."},
    {"65338", "kr",
     "업데이트가 필요합니다.\n<color=yellow>업데이트 필요 용량 : {0} </color>\nWIFI 환경에서의 다운로드를 추천 "
     "드립니다."},
    {"65338", "jp",
     "アップデートが必要です。\n必要がデータ容量: "
     "{0}MB以上\nダウンロードする準備ができたら、確認ボタンをタップしてください。"},
    {"65338", "ch", "遊戲需要更新。\n<color=yellow>更新檔大小：{0}左右</color>\n若您確定下載，請點擊確認。"},
    {"65338", "us",
     "Update required.\n<color=yellow>Required space : About {0}</color>\nWhen you’re ready to download, please press "
     "the Confirm button."},
    {"65339", "kr", "버전 정보를 확인 중 입니다.."},
    {"65339", "jp", "バージョン情報を確認しています…"},
    {"65339", "ch", "正在確認版本資訊……"},
    {"65339", "us", "Confirming version information..."},
    {"65341", "kr", "초기화 중입니다.."},
    {"65341", "jp", "アプリを初期化しています…"},
    {"65341", "ch", "初始化中……"},
    {"65341", "us", "Initializing..."},
    {"65346", "kr", "인증에 실패하였습니다.\n디바이스 인증으로 재 시도하시겠습니까?"},
    {"65346", "jp", "認証に失敗しました。\n再度、端末認証を行いますか？"},
    {"65346", "ch", "認證失敗。\n要重新進行設備認證嗎？"},
    {"65346", "us", "Failed authentication.\nWould you like to try again through device authentication?"},
    {"SPECIAL_MSG_1", "kr", "데이터를 불러오는 중 입니다.."},
    {"SPECIAL_MSG_1", "jp", "データを読み込んでいます…"},
    {"SPECIAL_MSG_1", "ch", "數據載入中…"},
    {"SPECIAL_MSG_1", "us", "I'm bringing in data."},
};

// Carries one row per test; the dictionary is built anew inside the test, so no case depends on
// another.
class BuiltInText : public ::testing::TestWithParam<BuiltIn> {};

TEST_P(BuiltInText, IsTheGamesText) {
  const auto dictionary = gamedata::DefaultLocalizingTexts(GetParam().language);
  auto it = dictionary.find(GetParam().id);
  // Stops the test when the id is missing, since the next line would otherwise dereference the end
  // iterator.
  ASSERT_NE(it, dictionary.end());
  // The dictionary holds optional texts. Comparing with an optional string compares characters
  // rather than pointers, and an id that is present without a text fails too.
  EXPECT_EQ(it->second, std::optional<std::string>(GetParam().text));
}

// Test names must be unique and made of letters, digits and underscores. Id and language together
// identify a row, as in "30114_kr", so a second row for the same pair would clash.
INSTANTIATE_TEST_SUITE_P(All, BuiltInText, ::testing::ValuesIn(kBuiltIn), [](const auto& info) {
  std::string name = std::string(info.param.id) + "_" + info.param.language;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
});

TEST(BuiltInTexts, FifteenIdsPerLanguageAndOtherCodesTakeTheEnglishOnes) {
  EXPECT_EQ(std::size(kBuiltIn), 60u);
  // The four rows of an id collapse into one entry. Together the two checks in the loop below pin
  // the exact set: a missing id fails the count, an extra one fails the size.
  std::set<std::string> ids;
  for (const auto& text : kBuiltIn) ids.insert(text.id);
  // "fr" and the empty code have no rows of their own and must still give a full dictionary.
  for (const char* language : {"kr", "jp", "ch", "us", "fr", ""}) {
    const auto dictionary = gamedata::DefaultLocalizingTexts(language);
    EXPECT_EQ(dictionary.size(), 15u) << language;
    for (const auto& id : ids) EXPECT_EQ(dictionary.count(id), 1u) << language << " " << id;
  }
  const auto other = gamedata::DefaultLocalizingTexts("fr");
  for (const auto& text : kBuiltIn) {
    // Wrapped in a string because == on two const char* would compare addresses.
    if (std::string(text.language) == "us") {
      EXPECT_EQ(other.at(text.id), std::optional<std::string>(text.text));
    }
  }
}

}  // namespace
