// The version check, the server status and data-version step, and the archive download, which
// all end in the game-data loader.
#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/CommonPopupScript.h"
#include "core/Crypto.h"
#include "core/DataManager.h"
#include "core/ExtensionMethods.h"
#include "core/Logger.h"
#include "core/PopupManagerScript.h"
#include "core/UnicodeSpace.h"
#include "platform/Analytics.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "server/GoogleServiceManager.h"
#include "server/ServerManager.h"

#include "server/ArchiveUnpacker.h"

namespace fs = std::filesystem;

namespace {

// The application's page in the platform's store.
constexpr const char* kStoreLink = "market://details?id=com.tavix.velmordays";
// FileUpdate holds its opening text on the screen for at least this long, in real time, before it
// asks the storage for the file.
constexpr double kFileUpdatePauseSeconds = 1;

void LogWarning(const std::string& text) { pf::debuglog::Write(pf::LogLevel::Warning, "ServerManager: " + text); }

std::optional<std::string> TextOf(const std::string& id) { return ExtensionMethods::GetLocalizingText(id); }

// A dialog button may call this at a time when no engine is current, so that is tested first.
void Quit() {
  if (pf::Engine::HasCurrent()) pf::Engine::Current().app().Quit();
}

// What the cloud storage's own threads hand over: only values and flags, read once per frame.
struct MetadataWatch {
  // The storage callback sets this last and the task tests it first, so a task that sees it true
  // also sees the final ok flag and size.
  std::atomic<bool> done{false};
  std::atomic<bool> ok{false};
  std::atomic<std::int64_t> sizeBytes{0};
};

struct DownloadWatch {
  std::atomic<bool> done{false};
  std::atomic<bool> ok{false};
  std::atomic<std::int64_t> transferred{0};
  // Stays at -1 until the first progress report, and showProgress draws nothing while the total is
  // zero or less.
  std::atomic<std::int64_t> total{-1};
  // A string cannot be atomic like the other fields, so both the callback and the task take this
  // lock around the error text.
  std::mutex errorMutex;
  std::string error;
};

// Waits `seconds` of real time inside a task.
struct RealtimeWait {
  pf::Engine& engine;
  // A point in time, not a length: a one-second wait begun at 10.0 has passed from 11.0 on.
  double until;
  bool Passed() const { return engine.time().realtimeSinceStartup >= until; }
};

// Empties the data folder, read-only files too, and makes it again.
bool RecreateFolder(const fs::path& folder, std::string& error) {
  std::error_code ec;
  if (fs::exists(folder, ec)) {
    // Read-only files go too.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code ignored;
      // Setting permissions follows a symbolic link and would change the file it points to,
      // perhaps outside the folder, so links are left out. A failure here is ignored, since
      // remove_all decides whether the folder could be emptied.
      if (!it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, ec);
    if (ec) {
      error = "cannot empty " + folder.string() + ": " + ec.message();
      return false;
    }
  }
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create " + folder.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Puts the unpacked folder in the data folder's place; the old one goes only once the new one
// is there. An empty text on success.
std::string SwapInFolder(const fs::path& unpacked, const fs::path& folder) {
  std::error_code ec;
  // The spare name lies beside the folder, such as "Data.old" for "Data", so both moves are plain
  // renames under one parent and no file is copied.
  const fs::path old = folder.parent_path() / (folder.filename().string() + ".old");
  std::string error;
  // A spare folder left by an earlier run is emptied and removed first, because a rename onto a
  // folder that still has files fails.
  if (fs::exists(old, ec) && !RecreateFolder(old, error)) return error;
  fs::remove(old, ec);
  const bool hadFolder = fs::exists(folder, ec);
  if (hadFolder) {
    fs::rename(folder, old, ec);
    if (ec) return "cannot move " + folder.string() + " aside: " + ec.message();
  }
  fs::rename(unpacked, folder, ec);
  if (ec) {
    std::error_code ignored;
    // The old folder goes back to its place when the new one cannot be moved in, so the caller can
    // go on with the old tables.
    if (hadFolder) fs::rename(old, folder, ignored);
    return "cannot put the new tables in " + folder.string() + ": " + ec.message();
  }
  // The new tables are already in place here, so a failure to clear the old ones is not reported.
  // RecreateFolder is used for its handling of read-only files; it leaves an empty folder, which
  // remove then takes away.
  if (hadFolder && RecreateFolder(old, error)) fs::remove(old, ec);
  return {};
}

}  // namespace

void ServerManager::ShowStartupDialog(ServerDialog dialog, std::function<void()> okAction,
                                      std::function<void()> cancelAction) {
  // A set showDialog gets the dialog alone: the two actions are neither passed to it nor run here,
  // so the start-up does not go on from a button in that case.
  if (showDialog) {
    showDialog(dialog);
    return;
  }
  auto message = TextOf(dialog.messageId);
  if (message && !dialog.messageArgs.empty()) message = Logger::GetFormatString(*message, dialog.messageArgs);
  auto* popup = PopupManagerScript::Show<CommonPopupScript>(true, dialog.stretched);
  if (!popup) return;
  // Worked out before the call, because cancelAction is moved in the same argument list and the
  // order in which arguments are evaluated is not fixed.
  const bool hasCancel = static_cast<bool>(cancelAction);
  popup->SetPopup(TextOf(dialog.titleId), message, TextOf(dialog.okId), std::move(okAction),
                  hasCancel ? TextOf("30115") : std::nullopt, std::move(cancelAction), true, dialog.okCentred);
}

// OK runs GetServerData again from its beginning, with the status request and the network test,
// not just the download. The version is copied into the action because the dialog outlives this
// call.
void ServerManager::ShowDownloadFailedDialog(const std::string& balanceVersion) {
  pf::Ref<ServerManager> self(this);
  ServerDialog dialog{"65328", "65335", {}};
  dialog.okCentred = false;
  ShowStartupDialog(
      dialog,
      [self, balanceVersion] {
        if (self) self->GetServerData(balanceVersion);
      },
      [] { Quit(); });
}

// ---- version check ----

void ServerManager::GetServerVersion() {
  pf::Ref<ServerManager> self(this);
  Send(VersionDataRequest(), [self](ServerCommonRsp reply) {
    if (self) self->ApplyVersionReply(reply);
  });
}

// One turn of the retry loop: GetServerVersion sends the request, ApplyVersionReply judges the
// reply, and a bad one starts this routine again with the next pause. StopWhen::Destroyed ties the
// wait to the manager's life.
pf::Routine ServerManager::RetryServerVersion(double seconds) {
  co_await pf::WaitForSecondsRealtime(seconds);
  GetServerVersion();
}

// A failed reply and a reply without a readable programVersion both end in a retry. Otherwise a
// newer program version leads to the store, and any other result goes on to GetServerData.
void ServerManager::ApplyVersionReply(const ServerCommonRsp& reply) {
  // The game cannot go on without the versions: asked again, with a growing pause.
  auto retry = [this](const std::string& why) {
    const double pause = versionRetry_.Next();
    LogWarning("version check failed (" + why + "); asking again in " + fmt::format("{}", pause) + " s");
    StartCoroutine(RetryServerVersion(pause), pf::StopWhen::Destroyed);
  };
  if (!isRspOK(reply)) return retry(std::to_string(reply.code) + " " + reply.message);
  DataManager* dm = DataManager::instance();
  pf::Analytics::Current().SetUserId(dm ? dm->PlayerId : std::string());
  auto text = [&reply](std::string_view key) { return ExtensionMethods::GetString(*reply.data, key).value_or(""); };
  const std::string balanceVersion = text("balanceVersion");
  const auto programVersion = ProgramVersion::Parse(text("programVersion"));
  // Only noted in the log: the decision below rests on programVersion alone.
  if (!ProgramVersion::Parse(text("programVersion_IOS"))) {
    LogWarning("the version reply's programVersion_IOS is not a version");
  }
  // Without a comparable version the update question cannot be answered.
  if (!programVersion) return retry("the reply's programVersion is not a version");
  // Reset only after the version has been read, so replies that arrive but cannot be used keep
  // lengthening the pause as failed ones do.
  versionRetry_.Reset();
  // An equal or older server version lets the game go on. For a newer one the dialog has no cancel
  // action, and its OK opens the store page and quits.
  if (programVersion->IsNewerThan(gameVersion)) {
    ExtensionMethods::_isAction = true;
    ShowStartupDialog(
        ServerDialog{"167", "65340", {}},
        [] {
          if (pf::Engine::HasCurrent()) pf::Engine::Current().app().OpenURL(kStoreLink);
          Quit();
        },
        nullptr);
    return;
  }
  GetServerData(balanceVersion);
}

// ---- status and data version ----

pf::Task<> ServerManager::GetServerData(std::string balanceVersion) {
  pf::Ref<ServerManager> self(this);
  pf::Engine& engine = pf::Engine::Current();
  co_await pf::ToMain{&engine};
  if (!self) co_return;
  AllButtonInteractableControl(false);
  if (downloadPercentText) downloadPercentText->SetText(TextOf("65339").value_or(""));
  auto status = GET_SERVER_STATUS();
  auto [isError, statusReply] = co_await status;
  if (!self) co_return;
  AllButtonInteractableControl(true);
  // Unlike the version check, a failed status request is not repeated: the only button quits.
  if (!isRspOK(statusReply)) {
    ShowStartupDialog(
        ServerDialog{"65328", "65337", {}},
        [] {
          Logger::ServerLogger(" 오류 발생으로, 서버의 버전 정보를 가져오지 못했습니다.");
          Quit();
        },
        nullptr);
    co_return;
  }
  // Only the exact text "FALSE" closes the game; a reply without this field goes on as open.
  if (ExtensionMethods::GetString(*statusReply.data, "SERVER_AVAILABLE_CHECK") == "FALSE") {
    ServerDialog closed{"65328", "65337", {}};
    closed.stretched = true;
    ShowStartupDialog(
        closed, [] { Quit(); }, nullptr);
    co_return;
  }

  folderDirectory = ::BalanceDataSetting::DataFolder().string();
  downloadDirectory = ::BalanceDataSetting::ArchivePath().string();
  std::error_code ec;
  fs::create_directories(folderDirectory, ec);
  std::string stored = Crypto::GetString(::BalanceDataSetting::VersionKey, "");
  // Forgetting the stored version makes the comparison below fail, which forces a new download in
  // this development mode.
  if (ExtensionMethods::IsDev && _isRequireUpdateMode) stored.clear();
  // A blank stored version never counts as a match, even if the reply's version is just as blank.
  // On a match the loader starts at once with the tables on the device.
  if (!unicode::IsBlank(stored) && stored == balanceVersion) {
    _isBalanceFileDownloaded = true;
    BalanceDataSetting(downloadDirectory, folderDirectory, false, balanceVersion);
    co_return;
  }
  ExtensionMethods::_isAction = true;
  if (!cloud.storage) {
    LogWarning("no cloud storage: the archive cannot be had");
    ShowDownloadFailedDialog(balanceVersion);
    co_return;
  }
  pf::StorageReference reference = cloud.storage->GetReference(ArchiveObjectName());
  switch (engine.app().InternetReachability()) {
    case pf::NetworkReachability::NotReachable: {
      ServerDialog offline{"167", "65346", {}};
      offline.okCentred = false;
      ShowStartupDialog(
          offline,
          [self] {
            if (!self) return;
            // Set before the sign-in starts, so it is already up however soon the sign-in ends.
            self->resumeChainOnLogin_ = true;
            if (GoogleServiceManager* google = GoogleServiceManager::instance()) google->SignIn();
          },
          // Nothing else would carry the start-up on: Cancel quits, as at the mobile-data question.
          [] { Quit(); });
      co_return;
    }
    case pf::NetworkReachability::ReachableViaCarrierDataNetwork: {
      auto metadata = std::make_shared<MetadataWatch>();
      // The callback holds only the shared watch, so it can still run after this task has given up
      // or the manager is gone.
      reference.GetMetadata([metadata](pf::StorageMetadataResult result) {
        if (result.ok) metadata->sizeBytes = result.metadata.sizeBytes;
        metadata->ok = result.ok;
        metadata->done = true;
      });
      // The size is asked for once; without it after a while the download counts as failed.
      const RealtimeWait giveUp{engine, engine.time().realtimeSinceStartup + kStartupWaitSeconds};
      while (!metadata->done && !giveUp.Passed()) {
        co_await pf::NextFrameTask{&engine};
        if (!self) co_return;
      }
      // Covers both a wait that ran out and a request that failed; a result that comes later is
      // not looked at.
      if (!metadata->done || !metadata->ok) {
        LogWarning("the archive's size is not available");
        ShowDownloadFailedDialog(balanceVersion);
        co_return;
      }
      ServerDialog ask{"65328", "65338", {BytesToString(metadata->sizeBytes)}};
      ask.okCentred = false;
      ShowStartupDialog(
          ask,
          [self, balanceVersion, reference] {
            // The download starts from the button, and the folders are read from the manager at
            // that moment.
            if (self) self->FileUpdate(self->downloadDirectory, self->folderDirectory, balanceVersion, reference);
          },
          [] { Quit(); });
      co_return;
    }
    case pf::NetworkReachability::ReachableViaLocalAreaNetwork:
      // No question about the size on this kind of network: the download starts directly.
      FileUpdate(downloadDirectory, folderDirectory, balanceVersion, reference);
      co_return;
  }
}

// Picks the largest unit that fits and keeps one decimal: 1536 gives power 1, 1536 / 1024 = 1.5,
// so "1.5KB", and -1536 gives "-1.5KB". A tie goes to the even digit: 1280 bytes are 1.25, scaled
// to 12.5, rounded to 12, so "1.2KB".
std::string ServerManager::BytesToString(std::int64_t byteCount) {
  static constexpr const char* kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB"};
  if (byteCount == 0) return "0B";
  // |INT64_MIN| does not fit: the magnitude is taken as unsigned.
  const std::uint64_t magnitude =
      byteCount < 0 ? ~static_cast<std::uint64_t>(byteCount) + 1 : static_cast<std::uint64_t>(byteCount);
  // Six is the last index in kUnits, and the limit also keeps the shift at 60 bits or less; the
  // next step, 70, would not fit a 64-bit value.
  int power = 0;
  while (power < 6 && magnitude >= (std::uint64_t{1} << (10 * (power + 1)))) ++power;
  const double scaled = static_cast<double>(magnitude) / static_cast<double>(std::uint64_t{1} << (10 * power));
  // The default rounding mode rounds a tie to the even neighbour.
  const double value = std::nearbyint(scaled * 10) / 10;
  return fmt::format("{}{}", byteCount < 0 ? -value : value, kUnits[power]);
}

// ---- download ----

pf::Task<> ServerManager::FileUpdate(std::string downloadDirectory, std::string folderDirectory,
                                     std::string balanceVersion, pf::StorageReference storageReference) {
  pf::Ref<ServerManager> self(this);
  pf::Engine& engine = pf::Engine::Current();
  downloadContext = TextOf("65336");
  if (downloadPercentText) downloadPercentText->SetText(downloadContext.value_or(""));
  _isBalanceFileDownloaded = false;
  const RealtimeWait pause{engine, engine.time().realtimeSinceStartup + kFileUpdatePauseSeconds};
  while (!pause.Passed()) {
    co_await pf::NextFrameTask{&engine};
    if (!self) co_return;
  }

  // The archive comes in beside the folder, so the tables on the device stay until it is whole.
  const fs::path folder(folderDirectory);
  const fs::path archive(downloadDirectory);
  // An archive named "a.zip" arrives as "a.zip.download", so a broken transfer never overwrites
  // the archive kept from before.
  const fs::path incoming = folder.parent_path() / (archive.filename().string() + ".download");
  std::error_code ec;
  fs::remove(incoming, ec);
  auto watch = std::make_shared<DownloadWatch>();
  storageReference.GetFile(
      incoming,
      [watch](pf::StorageProgress progress) {
        watch->total = progress.totalByteCount;
        watch->transferred = progress.bytesTransferred;
      },
      [watch](pf::StorageDownloadResult result) {
        {
          std::lock_guard lock(watch->errorMutex);
          watch->error = result.error;
        }
        watch->ok = result.ok;
        watch->done = true;
      });

  // Starts below any real count, so a first report of zero bytes is drawn too.
  std::int64_t shown = -1;
  auto showProgress = [&] {
    const std::int64_t total = watch->total, transferred = watch->transferred;
    if (total <= 0 || transferred == shown) return;
    shown = transferred;
    // With 50 of 200 bytes the bar is filled to 0.25 and the text shows 25 percent.
    const float share = static_cast<float>(transferred) / static_cast<float>(total);
    if (downloadProgressbar) downloadProgressbar->fillAmount = share;
    if (downloadPercentText)
      downloadPercentText->SetText(fmt::format("{} : {}%", downloadContext.value_or(""), share * 100.0f));
  };
  while (!watch->done) {
    co_await pf::NextFrameTask{&engine};
    if (!self) co_return;
    showProgress();
  }
  // Reports that came in after the last frame's drawing, such as the final one, are drawn here.
  showProgress();

  std::string error;
  if (!watch->ok) {
    std::lock_guard lock(watch->errorMutex);
    error = "the archive download failed: " + watch->error;
  }
  if (!error.empty()) {
    LogWarning(error);
    fs::remove(incoming, ec);
    ShowDownloadFailedDialog(balanceVersion);
    co_return;
  }

  // The archive is unpacked beside the data folder and swapped in only when all its tables are
  // there: a whole archive that is broken must not cost the tables the device has.
  const fs::path unpacked = folder.parent_path() / (folder.filename().string() + ".new");
  std::string unpackError;
  // From here to ToMain the work is on files and uses only this task's own parameters and locals,
  // not the manager, which may go away meanwhile.
  co_await pf::ToWorker{&engine};
  if (RecreateFolder(unpacked, unpackError)) {
    const auto result = ArchiveUnpacker().Unpack(incoming, unpacked);
    if (!result.Ok())
      unpackError = "the new archive does not unpack (" + std::string(ArchiveUnpacker::StatusName(result.status)) +
                    " " + result.entry + ")";
    else
      unpackError = SwapInFolder(unpacked, folder);
  }
  if (unpackError.empty()) {
    // Kept under its lasting name only after the swap worked. If this rename fails the new tables
    // are still in use, so it is logged and not treated as a failed update.
    fs::rename(incoming, archive, ec);
    if (ec) LogWarning("cannot keep the archive in " + archive.string() + ": " + ec.message());
  } else {
    fs::remove_all(unpacked, ec);
  }
  // Does nothing after a successful rename; in the other cases it clears the downloaded file away.
  fs::remove(incoming, ec);
  co_await pf::ToMain{&engine};
  if (!self) co_return;
  // Without it the old tables stay in use under their own version, so the next start asks again.
  std::string version = balanceVersion;
  if (!unpackError.empty()) {
    LogWarning(unpackError + "; the tables on the device stay in use");
    version = Crypto::GetString(::BalanceDataSetting::VersionKey, "");
  }
  // Set after a failed unpacking too, since the loader then goes on with the old tables.
  _isBalanceFileDownloaded = true;
  // The loader notices the flag a frame later, as when it waits for it, so the last progress
  // line is seen.
  co_await pf::NextFrameTask{&engine};
  if (!self) co_return;
  BalanceDataSetting(downloadDirectory, folderDirectory, false, version);
}
