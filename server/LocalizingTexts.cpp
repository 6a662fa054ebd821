/*
 * Builds and personalises the dictionary from text id to text in one language.
 * DefaultLocalizingTexts fills it from a small built-in set, MergeLocalizingTexts adds the rows
 * that ParseLocalizingData accepted, and both choose the language through ColumnOf.
 * RewriteLocalizingTexts then puts names in place of numeric markers, directly in the dictionary
 * it is given. Since it touches just the texts present at that moment, table texts have to be
 * merged before it runs.
 */
#include "server/LocalizingTexts.h"

#include <utility>

#include "core/Korean.h"

namespace gamedata {
namespace {

enum class Column { kr, jp, ch, us };

Column ColumnOf(std::string_view language) {
  if (language == "kr") return Column::kr;
  if (language == "jp") return Column::jp;
  if (language == "ch") return Column::ch;
  // Any other code, the empty string included, reads as English.
  return Column::us;
}

// Returns a reference into texts, so the row has to outlive the result. A column without a text
// comes back as an empty optional.
const std::optional<std::string>& TextOf(const TableRecordTypes::LocalizingLanguage& texts, Column column) {
  switch (column) {
    case Column::kr:
      return texts.kr;
    case Column::jp:
      return texts.jp;
    case Column::ch:
      return texts.ch;
    case Column::us:
      break;
  }
  return texts.us;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty pattern matches at every position, and the loop would never end.
  if (from.empty()) return;
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Continues behind the inserted text, so a replacement that itself contains the pattern is not
    // replaced again and the loop ends.
    at += to.size();
  }
}

}  // namespace

const std::vector<BuiltInText>& BuiltInTexts() {
  // These ids can be shown before any table is loaded, such as the texts of the re-download
  // dialog. A text with {0} keeps that placeholder in every language, as a later format fills it.
  static const std::vector<BuiltInText> texts{
      // id, kr, jp, ch, us
      {"30114", "확인", "確認", "確認", "Confirm"},
      {"30115", "취소", "キャンセル", "取消", "Cancel"},
      {"167", "안내", "ご案内", "介紹", "Attention"},
      {"65313", "인터넷 연결을 확인해주세요.", "インターネット接続を確認してください。",
       "請確認網絡連接狀態後重新嘗試。", "Please try again after checking your internet connection."},
      {"65320", "게임을 정말 종료 하시겠습니까?", "本当にゲームを終了しますか？", "確定要結束遊戲嗎？",
       "Are you sure you want to exit the game?"},
      {"65337", "시스템 점검으로 인하여 게임을 종료합니다", "メンテナンスのためにゲームを終了します。",
       "因系統維護，將終止遊戲。", "Shutting down game for system maintenance."},
      {"65340", "은빛 나날 앱에 대한 업데이트가 필요합니다.\n최신 버전을 다운로드 받아 주시기 바랍니다.",
       "アプリのアップデートが必要です。\n最新バージョンをダウンロードしてください。",
       "需要更新應用程式。\n請下載最新版本。", "App update required.\nPlease download the latest version."},
      {"65335", "일부 파일이 손상되었습니다.\n다시 다운로드를 시도하시겠습니까?",
       "データの一部が破損しました。\n再度ダウンロードしますか？", "部分檔案受損。\n是否重新下載？",
       "Some files were damaged.\nWould you like to try downloading again?"},
      {"65328", "은빛 나날", "銀色の日々", "银色岁月", "Velmor Days"},
      {"65336", "파일 업데이트를 진행합니다.", "データをアップデートします。", "進行檔案更新。", "Updating files."},
      {"65338",
       "업데이트가 필요합니다.\n<color=yellow>업데이트 필요 용량 : {0} </color>\nWIFI 환경에서의 다운로드를 추천 "
       "드립니다.",
       "アップデートが必要です。\n必要がデータ容量: "
       "{0}MB以上\nダウンロードする準備ができたら、確認ボタンをタップしてください。",
       "遊戲需要更新。\n<color=yellow>更新檔大小：{0}左右</color>\n若您確定下載，請點擊確認。",
       "Update required.\n<color=yellow>Required space : About {0}</color>\nWhen you’re ready to download, please "
       "press the Confirm button."},
      {"65339", "버전 정보를 확인 중 입니다..", "バージョン情報を確認しています…", "正在確認版本資訊……",
       "Confirming version information..."},
      {"65341", "초기화 중입니다..", "アプリを初期化しています…", "初始化中……", "Initializing..."},
      {"65346", "인증에 실패하였습니다.\n디바이스 인증으로 재 시도하시겠습니까?",
       "認証に失敗しました。\n再度、端末認証を行いますか？", "認證失敗。\n要重新進行設備認證嗎？",
       "Failed authentication.\nWould you like to try again through device authentication?"},
      {"SPECIAL_MSG_1", "데이터를 불러오는 중 입니다..", "データを読み込んでいます…", "數據載入中…",
       "I'm bringing in data."},
  };
  return texts;
}

LocalizingDictionary DefaultLocalizingTexts(std::string_view language) {
  const Column column = ColumnOf(language);
  LocalizingDictionary dictionary;
  for (const auto& text : BuiltInTexts()) {
    std::string_view chosen = column == Column::kr   ? text.kr
                              : column == Column::jp ? text.jp
                              : column == Column::ch ? text.ch
                                                     : text.us;
    dictionary.emplace(std::string(text.id), std::string(chosen));
  }
  return dictionary;
}

ParseResult<Rows<TableRecordTypes::LocalizingTextClass>> ParseLocalizingData(std::string_view json) {
  auto result = ParseRecordRows<TableRecordTypes::LocalizingTextClass>(json, "LOCALIZING_DATA");
  if (!result.ok()) return result;
  auto& rows = *result;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows without an Id are dropped by moving the later ones forward: of three rows with the
    // second lacking an Id, the third moves to index 1 and the list is cut to two. The order of
    // the kept rows does not change.
    if (!rows[i]->Id) {
      detail::LogSkippedRow("LOCALIZING_DATA", i, "no Id");
      continue;
    }
    rows[kept++] = std::move(rows[i]);
  }
  rows.resize(kept);
  return result;
}

LocalizingDictionary MergeLocalizingTexts(LocalizingDictionary dictionary,
                                          const Rows<TableRecordTypes::LocalizingTextClass>& rows,
                                          std::string_view language) {
  const Column column = ColumnOf(language);
  dictionary.reserve(dictionary.size() + rows.size());
  for (const auto& row : rows) {
    if (!row->Id) continue;
    // An id already in the dictionary keeps its text, so built-in or earlier loaded texts win over
    // the table, and the first of two rows with the same Id wins. A row without a text in this
    // language still adds its id, with an empty optional.
    dictionary.try_emplace(*row->Id, TextOf(row->LocalizingLanguages, column));
  }
  return dictionary;
}

namespace {

}  // namespace

// A name as it enters a text. Names are the player's own, so a "<" of theirs cannot open a
// rich-text tag, and in a text with composite-format braces their braces are doubled, so a later
// format gives them back as typed instead of failing on them.
std::string GuardedName(std::string_view name, bool formatText) {
  std::string out;
  out.reserve(name.size());
  // Going byte by byte is sound in UTF-8, because the bytes of "<", "{" and "}" never occur inside
  // a multi-byte character.
  for (char c : name) {
    if (c == '<') {
      out += "\xEF\xBC\x9C";  // U+FF1C FULLWIDTH LESS-THAN SIGN
    } else {
      out += c;
      if (formatText && (c == '{' || c == '}')) out += c;
    }
  }
  return out;
}

void RewriteLocalizingTexts(LocalizingDictionary& dictionary, const PersonalNames& names, const TextLookup& lookup,
                            const JosaFixer& replaceJosa) {
  const std::string relationId = names.gender == "WOMAN" ? "Sister" : "Brother";
  // Asked for only when a text holds the marker 65182. Without a lookup or a result the marker is
  // replaced by nothing.
  auto relationWord = [&] {
    auto word = lookup ? lookup(relationId) : std::nullopt;
    return word.value_or("");
  };
  // Index 0: plain texts; 1: texts with composite-format braces.
  const std::string sister[2] = {GuardedName(names.sisterName, false), GuardedName(names.sisterName, true)};
  const std::string player[2] = {GuardedName(names.playerName, false), GuardedName(names.playerName, true)};

  // Each pass walks a snapshot of the keys, so its own writes never change what it visits.
  std::vector<std::string> keys;
  keys.reserve(dictionary.size());
  for (const auto& [key, text] : dictionary) keys.push_back(key);
  // Whether the text held braces before any name went in: the names' own do not count.
  std::vector<char> formatText(keys.size(), 0);

  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto& text = dictionary[keys[i]];
    if (!text) continue;
    std::string rewritten = *text;
    // One brace of either sort is enough. With the sister's name "A{B", the text "{0}, 43236"
    // becomes "{0}, A{{B", and a later format shows the name as "A{B" again.
    const int kind = rewritten.find_first_of("{}") != std::string::npos ? 1 : 0;
    formatText[i] = static_cast<char>(kind);
    ReplaceAll(rewritten, "43236", sister[kind]);
    ReplaceAll(rewritten, "43237", player[kind]);
    if (rewritten.find("65182") != std::string::npos) ReplaceAll(rewritten, "65182", relationWord());
    dictionary[keys[i]] = std::move(rewritten);
  }

  // Without a fixer from the caller, Korean::ReplaceJosa is used.
  const JosaFixer fixJosa =
      replaceJosa ? replaceJosa : [](const std::string& text) { return Korean::ReplaceJosa(text); };
  auto holds = [](const std::string& text, const std::string& name) {
    // An empty name would be found in every text, so it counts as not held.
    return !name.empty() && text.find(name) != std::string::npos;
  };
  // Runs after the names are in, because the form of a Korean particle depends on the sound that
  // ends the word before it.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto& text = dictionary[keys[i]];
    if (!text) continue;
    // The kind noted in the first pass selects the same guarded spelling that was inserted; with
    // doubled braces, the plain spelling would not be found.
    const int kind = formatText[i];
    if (holds(*text, sister[kind]) || (kind == 0 && holds(*text, player[kind]))) text = fixJosa(*text);
  }
}

}  // namespace gamedata
