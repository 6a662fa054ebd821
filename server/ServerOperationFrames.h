#pragma once
// The frame of every server operation that waits for its reply, as data: how it waits, whether
// it sets the busy flag and locks the buttons, what a failed exchange shows, and which error
// field inside a code-200 reply it tests. ServerManager::RunFramed / RunFramedAwaited run an
// operation by its row, so an operation only supplies its request and its success step. The
// saves have rows too, with neither flag nor lock, so that every reply is waited for one way.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

enum class FrameStyle {
  Callback,  // a routine that tests the completion record once per frame
  Awaited,   // a task that awaits the response
};

// What a dialog's message takes from the reply: nothing, {0} of the text, or a line of its own
// after the text. A failed exchange gives the reply's message, an error field its text.
enum class DialogValue { None, Placeholder, NextLine };

struct FrameDialog {
  std::string_view titleId;
  std::string_view messageId;
  DialogValue value = DialogValue::None;
  bool okCentred = true;  // the street shop's sale and failed-purchase dialogs are not
};

enum class ErrorTest {
  NonBlank,  // missing, empty and white space pass
  NonEmpty,  // white space fails too
};

enum class ErrorEffect {
  Dialog,           // the dialog is shown and nothing is applied
  SkipLocalEffect,  // the success step still runs, told to leave out its local effect
};

struct ErrorFieldRule {
  std::string_view key;
  ErrorTest test = ErrorTest::NonBlank;
  ErrorEffect effect = ErrorEffect::Dialog;
  std::optional<FrameDialog> dialog;  // with ErrorEffect::Dialog only

  // The field's text when it makes the reply fail.
  std::optional<std::string> FailingText(const nlohmann::json& data) const;
};

struct OperationFrame {
  std::string_view operation;
  std::string (*endpoint)();
  FrameStyle style = FrameStyle::Callback;
  bool busy = true;
  bool lock = true;
  std::optional<FrameDialog> failedExchange;  // none: nothing is shown
  std::optional<ErrorFieldRule> errorField;   // none: only code and data count
};

struct ServerOperationFrames {
  static const OperationFrame PurchaseCash;
  // The store's receipt handed to the store route (not one of the game's paths, so not in All).
  static const OperationFrame PurchaseReceipt;
  static const OperationFrame BuyGacha;
  static const OperationFrame BUY_ITEM;
  static const OperationFrame SALE_ITEM;
  static const OperationFrame BuyBuff;
  static const OperationFrame AdsFreeRubyTime;
  static const OperationFrame USE_FOOD;
  static const OperationFrame SpecialItemUpgrade;
  static const OperationFrame MAIL_RECEIVED;
  static const OperationFrame GetPlayerMailBox;
  static const OperationFrame USE_COUPON;
  static const OperationFrame TutorialCompleteCheck;
  static const OperationFrame setFirstTalkComplete;
  static const OperationFrame savePlayerName;
  static const OperationFrame setGender;
  static const OperationFrame SavePlayerData;
  static const OperationFrame SavePlayerEquipmentData;
  // Reports sent in the background: no flag, no lock, nothing shown.
  static const OperationFrame getItemCoroutine;
  static const OperationFrame SavePlayerSocial;
  static const OperationFrame SavePlayerTalk;
  static const OperationFrame SERVER_ENDING_LOGGING;
  static const OperationFrame Recommender;
  static const OperationFrame SetPlayerLanguage;
  // The invitation screen's own requests: lock only.
  static const OperationFrame GetServerInviteInfo;
  static const OperationFrame ReceivedReward;

  // Every row, in the order above.
  static std::span<const OperationFrame* const> All();
};
