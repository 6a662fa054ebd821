#pragma once
// The game-data load: unpacks the downloaded archive when asked, checks that every table file
// is there, then reads, deciphers and parses the tables one after another on a worker thread,
// coming back to the main thread between tables to write the progress line. The tables are
// built aside and put into the game state in one step once every table has been read, so a
// broken file leaves the state as it was and ends in the same re-download dialog as a missing
// one. The stored data version is written only after such a complete load.
//
// The server client owns one loader for the run and forwards its two operations to it. The
// screens, the re-download and the next step of the start-up chain are handed in as hooks, all
// called on the main thread.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Task.h"

class BalanceDataSetting {
 public:
  // The common dialog shown when table files are missing or unreadable.
  struct MissingFileDialog {
    std::string title;
    std::string message;
    std::string okText;
    std::string cancelText;
    std::function<void()> okAction;      // download again
    std::function<void()> cancelAction;  // quits the application
    bool okCentred = false;
  };

  struct Hooks {
    // The title screen's widgets; an empty hook stands for a widget that is not there.
    std::function<void(const std::string& text)> setProgressText;  // the progress line
    std::function<void(float amount)> setProgressFill;             // the progress bar
    std::function<void(const std::string& text)> setVersionText;   // the version line
    std::function<void()> resumeTitleAnimation;                    // back to normal speed
    // The loading screen of the reload after an ending, with its text.
    std::function<void(const std::string& text)> showLoadingScreen;
    std::function<void(const MissingFileDialog& dialog)> showDialog;
    // The dialog's OK, after the stored version was cleared: mark the archive as not downloaded
    // and run the data-version step again with this version, which downloads anew.
    std::function<void(const std::string& balanceVersion)> downloadAgain;
    // The download has ended, or none is needed; the load waits for it, testing once per frame.
    // Empty: nothing to wait for.
    std::function<bool()> isBalanceFileDownloaded;
    // The text language: "kr", "us", "jp", "ch" (any other code reads as "us").
    std::function<std::string()> localizingLanguage;
    // The player-data load that follows a complete load; started once per load.
    std::function<void()> gameStart;
  };

  static constexpr const char* VersionKey = "balance_Version";

  BalanceDataSetting() = default;
  explicit BalanceDataSetting(Hooks hooks) : hooks_(std::move(hooks)) {}
  // The loader must outlive its loads: a load in flight holds on to it.
  BalanceDataSetting(const BalanceDataSetting&) = delete;
  BalanceDataSetting& operator=(const BalanceDataSetting&) = delete;

  Hooks& hooks() { return hooks_; }

  // The data folder ("TavixData" under the persistent data path) and the archive in it.
  static std::filesystem::path DataFolder();
  static std::filesystem::path ArchivePath();

  // Loads the tables of the title screen's start-up chain. balanceVersion is the version being
  // loaded; it is stored once the load is complete. A call while a load runs is refused.
  pf::Task<> Load(std::filesystem::path zipDirectory, std::filesystem::path unZipDirectory, bool isRequiredUpdate,
                  std::string balanceVersion);
  // The reload when a new life begins: empties the equipment lists, shows the loading screen and
  // loads the tables on the device again, without touching the title screen.
  void Reload();

  bool IsLoading() const { return loading_; }

 private:
  pf::Task<> Run(std::filesystem::path zipDirectory, std::filesystem::path unZipDirectory, bool isRequiredUpdate,
                 std::string balanceVersion, bool titleScreen);
  void ShowMissingFileDialog(const std::string& balanceVersion);

  Hooks hooks_;
  bool loading_ = false;
};
