#include "server/BalanceDataSetting.h"

#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "platform/Log.h"
#include "server/ArchiveUnpacker.h"
#include "server/LocalizingTexts.h"
#include "server/TableKeys.h"
#include "server/TableLoad.h"
#include "server/TableParsers.h"

namespace fs = std::filesystem;

namespace {

// What one load builds aside, on the worker, before anything reaches the game state.
struct LoadWork {
  gamedata::GameTables tables;
  gamedata::LocalizingDictionary dictionary;
  gamedata::TableContext context;
};

void LogError(const std::string& message) {
  pf::debuglog::Write(pf::LogLevel::Error, "BalanceDataSetting: " + message);
}

std::string TextOf(const std::string& id) { return ExtensionMethods::GetLocalizingText(id).value_or(""); }

fs::path TablePath(const fs::path& folder, const TableKey& table) { return folder / (std::string(table.key) + ".TXT"); }

// The file's first line: its whole table. Line breaks and a UTF-8 byte-order mark as a text
// reader sees them.
std::optional<std::string> ReadFirstLine(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  std::getline(in, line);
  if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  if (in.bad()) return std::nullopt;
  if (auto cr = line.find('\r'); cr != std::string::npos) line.erase(cr);
  return line;
}

// Opens, reads, deciphers and maps one table into `work`; the error, or none.
std::optional<std::string> LoadOne(const TableKey& table, const fs::path& folder, LoadWork& work) {
  try {
    auto line = ReadFirstLine(TablePath(folder, table));
    if (!line) return "the file cannot be read";
    if (line->empty()) return "the first line is empty";
    auto json = Crypto::Decrypt(*line);
    if (!json) return "the text does not decipher";
    if (table.handling == TableHandling::Dropped) return std::nullopt;
    return gamedata::LoadTable(table.id, *json, work.tables, work.dictionary, work.context);
  } catch (const std::exception& e) {
    return std::string("failed: ") + e.what();
  }
}

// One swap per destination: the game state takes the new tables, `tables` the old ones.
void SwapTables(DataManager& dm, gamedata::GameTables& tables) {
  using std::swap;
  swap(dm.serverBaseItemClasses, tables.serverBaseItemClasses);
  swap(dm.serverSpecialItems, tables.serverSpecialItems);
  swap(dm.ServerSpecialItemUpgrades, tables.ServerSpecialItemUpgrades);
  swap(dm.ServerBuffAllItemClasses, tables.ServerBuffAllItemClasses);
  swap(dm.EventClasses, tables.EventClasses);
  swap(dm.NpcClasses, tables.NpcClasses);
  swap(dm.monsterClass, tables.monsterClass);
  swap(dm.monsterIndun, tables.monsterIndun);
  swap(dm.WorkEndingClasses, tables.WorkEndingClasses);
  swap(dm.MarriageEndingClasses, tables.MarriageEndingClasses);
  swap(dm.TotalResultEndingClasses, tables.TotalResultEndingClasses);
  swap(dm.SkeletonAndTextIDClasses, tables.SkeletonAndTextIDClasses);
  swap(dm.CombineMetadatas, tables.CombineMetadatas);
  swap(dm.SocialDataClasses, tables.SocialDataClasses);
  swap(dm.BalanceScheduleDatas, tables.BalanceScheduleDatas);
  swap(dm.talkDatas, tables.talkDatas);
  swap(dm.Peddlings, tables.Peddlings);
  swap(dm.NormalShop, tables.NormalShop);
  swap(dm.VornalList, tables.VornalList);
  swap(dm.CashShopList, tables.CashShopList);
  swap(dm.EndingIllDatas, tables.EndingIllDatas);
  swap(dm.TravelIllDatas, tables.TravelIllDatas);
  swap(dm.relicDatas, tables.relicDatas);
  swap(dm.FurnitureList, tables.FurnitureList);
  swap(dm.TodayItemList, tables.TodayItemList);
}

}  // namespace

fs::path BalanceDataSetting::DataFolder() { return pf::Engine::Current().app().PersistentDataPath() / "TavixData"; }

fs::path BalanceDataSetting::ArchivePath() { return DataFolder() / "Tavix.zip"; }

pf::Task<> BalanceDataSetting::Load(fs::path zipDirectory, fs::path unZipDirectory, bool isRequiredUpdate,
                                    std::string balanceVersion) {
  return Run(std::move(zipDirectory), std::move(unZipDirectory), isRequiredUpdate, std::move(balanceVersion), true);
}

void BalanceDataSetting::Reload() {
  if (DataManager* dm = DataManager::instance()) {
    dm->ListPlayerEquipmentServerData->PlayerEquipmentServerDatas.clear();
    dm->PlayerEquipment.clear();
  }
  if (hooks_.showLoadingScreen) hooks_.showLoadingScreen(TextOf("65341"));
  Run(ArchivePath(), DataFolder(), false, Crypto::GetString(VersionKey, ""), false);
}

void BalanceDataSetting::ShowMissingFileDialog(const std::string& balanceVersion) {
  if (!hooks_.showDialog) return;
  MissingFileDialog dialog;
  dialog.title = TextOf("65328");
  dialog.message = TextOf("65335");
  dialog.okText = TextOf("30114");
  dialog.cancelText = TextOf("30115");
  dialog.okAction = [this, balanceVersion] {
    // Cleared so that the data-version step finds no version on the device and downloads.
    Crypto::SetString(VersionKey, "");
    if (hooks_.downloadAgain) hooks_.downloadAgain(balanceVersion);
  };
  dialog.cancelAction = [] {
    if (pf::Engine::HasCurrent() && pf::Engine::Current().services().app) pf::Engine::Current().app().Quit();
  };
  hooks_.showDialog(dialog);
}

pf::Task<> BalanceDataSetting::Run(fs::path zipDirectory, fs::path unZipDirectory, bool isRequiredUpdate,
                                   std::string balanceVersion, bool titleScreen) {
  if (loading_) {
    LogError("a load is already running; this one is refused");
    co_return;
  }
  // Taken here, on the main thread: the hops below must not read the engine's current pointer
  // from a worker.
  pf::Engine& engine = pf::Engine::Current();
  loading_ = true;

  while (hooks_.isBalanceFileDownloaded && !hooks_.isBalanceFileDownloaded()) co_await pf::NextFrameTask{&engine};

  DataManager* dm = DataManager::instance();
  if (!dm) {
    LogError("no game state to load into");
    loading_ = false;
    co_return;
  }
  // The title screen's line is written only while its bar is there (not on the reload).
  const bool titleBar = titleScreen && hooks_.setProgressFill;
  auto setLine = [this, titleBar](const std::string& text) {
    if (titleBar && hooks_.setProgressText) hooks_.setProgressText(text);
  };
  if (titleBar && hooks_.setProgressText) {
    hooks_.setProgressFill(1.0f);
    hooks_.setProgressText(TextOf("SPECIAL_MSG_1"));
    if (hooks_.setVersionText) {
      hooks_.setVersionText("USER ID : " + dm->PlayerId + " | Localizing Version : " + balanceVersion);
    }
  }
  // The key material is derived on the main thread before any worker deciphers.
  if (!Crypto::IsReady()) LogError("the data cipher has no key material");

  auto work = std::make_unique<LoadWork>();
  work->context.language = hooks_.localizingLanguage ? hooks_.localizingLanguage() : std::string();
  // Built aside from the texts in use, copied here: the game state is the main thread's.
  work->dictionary = dm->LocalizingDictionary;
  work->context.lookup = [dictionary = &work->dictionary](const std::string& id) {
    return ExtensionMethods::GetLocalizingText(*dictionary, id);
  };

  // Unpacking and the file test touch the disk: off the main thread too.
  co_await pf::ToWorker{&engine};
  bool filesReady = true;
  if (isRequiredUpdate) {
    const auto result = ArchiveUnpacker().Unpack(zipDirectory, unZipDirectory);
    if (!result.Ok()) {
      // Tables of an earlier archive may still lie in the folder; they are not this version.
      LogError("the archive was not unpacked: " + std::string(ArchiveUnpacker::StatusName(result.status)) + " " +
               result.entry);
      filesReady = false;
    }
  }
  for (const auto& table : TableKeys) {
    if (!filesReady) break;
    std::error_code error;
    if (!fs::exists(TablePath(unZipDirectory, table), error)) {
      LogError("the table file " + std::string(table.key) + ".TXT is missing");
      filesReady = false;
    }
  }
  co_await pf::ToMain{&engine};

  if (!filesReady) {
    loading_ = false;
    ShowMissingFileDialog(balanceVersion);
    co_return;
  }

  for (std::size_t i = 0; i < TableCount; ++i) {
    const TableKey& table = TableKeys[i];
    if (table.id != TableId::LOCALIZING_DATA) {
      setLine("DATA " + std::to_string(i + 1) + "/" + std::to_string(TableCount) + " Loading...");
    }
    co_await pf::ToWorker{&engine};
    auto error = LoadOne(table, unZipDirectory, *work);
    co_await pf::ToMain{&engine};
    if (error) {
      LogError(std::string(table.key) + ": " + *error);
      loading_ = false;
      ShowMissingFileDialog(balanceVersion);
      co_return;
    }
  }

  dm = DataManager::instance();
  if (!dm) {
    LogError("the game state went away during the load");
    loading_ = false;
    co_return;
  }
  SwapTables(*dm, work->tables);
  std::swap(dm->LocalizingDictionary, work->dictionary);
  // The former tables are freed on a worker; a reload's can be large.
  engine.RunOnWorker([old = std::shared_ptr<LoadWork>(std::move(work))]() mutable { old.reset(); });

  if (titleBar) {
    setLine(TextOf("65334"));
    if (hooks_.resumeTitleAnimation) hooks_.resumeTitleAnimation();
  }
  dm->MaxAbilityCount = 2000;
  Crypto::SetString(VersionKey, balanceVersion);
  loading_ = false;
  if (hooks_.gameStart) hooks_.gameStart();
}
