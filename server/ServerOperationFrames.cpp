/*
 * Describes server operations as constant rows of data: which endpoint one uses, how it is run,
 * whether it sets the busy flag and takes the lock, and what a failure shows or skips. Small
 * constexpr builders fill in the parts that many rows share. Nothing is sent from here; code that
 * runs an operation reads its row, and can pass reply data to the row's error rule, whose
 * FailingText returns the text that counts as a refusal. All gives the listed rows as pointers to
 * the same objects, so a row is not copied.
 */
#include "server/ServerOperationFrames.h"

#include <array>

#include "server/ServerAPIController.h"
#include "server/ServerErrorField.h"

namespace {

using enum FrameStyle;

// Names neither a value nor a button position, so both keep FrameDialog's defaults.
constexpr FrameDialog Plain(std::string_view title, std::string_view message) { return {title, message}; }
// For a message with a place for a value. okCentred comes last with a default, so only rows that
// want the button off centre name it.
constexpr FrameDialog WithValue(std::string_view title, std::string_view message, bool okCentred = true) {
  return {title, message, DialogValue::Placeholder, okCentred};
}

// The effect is fixed to Dialog here, so rows that skip the local effect instead build their
// ErrorFieldRule by hand. SpecialItemUpgrade is the one row that passes a test other than the
// default.
constexpr ErrorFieldRule ErrorDialog(std::string_view key, FrameDialog dialog, ErrorTest test = ErrorTest::NonBlank) {
  return {key, test, ErrorEffect::Dialog, dialog};
}

}  // namespace

// Looks up this rule's key in the reply data and gives back the text if it counts as a failure, or
// nothing if it does not. Any test other than NonEmpty is treated as NonBlank, so a new ErrorTest
// value needs its own branch here.
std::optional<std::string> ErrorFieldRule::FailingText(const nlohmann::json& data) const {
  return test == ErrorTest::NonEmpty ? ServerErrorField::NonEmpty(data, key) : ServerErrorField::NonBlank(data, key);
}

// Each row: operation, endpoint, style, busy flag, lock, failed-exchange dialog, error field.

const OperationFrame ServerOperationFrames::PurchaseCash{
    "PurchaseCash",
    &ServerAPIController::PurchaseEvent,
    Callback,
    true,
    true,
    Plain("167", "65314"),
    ErrorDialog(ServerErrorField::Error, WithValue("167", "65318"))};

// Differs from PurchaseCash only in its name and endpoint; the two purchase steps block and report
// failures in the same way.
const OperationFrame ServerOperationFrames::PurchaseReceipt{
    "PurchaseReceipt",
    &ServerAPIController::StoreReceipt,
    Callback,
    true,
    true,
    Plain("167", "65314"),
    ErrorDialog(ServerErrorField::Error, WithValue("167", "65318"))};

// The one row whose failed-exchange dialog uses NextLine for its value. A refusal in the reply
// uses another message, with a placeholder. Awaited sets it apart from most rows, which use
// Callback.
const OperationFrame ServerOperationFrames::BuyGacha{"BuyGacha",
                                                     &ServerAPIController::GET_GACHA_EVENT,
                                                     Awaited,
                                                     true,
                                                     true,
                                                     FrameDialog{"167", "65314", DialogValue::NextLine},
                                                     ErrorDialog(ServerErrorField::Error, WithValue("167", "65318"))};

// Both failures show the same message here, but the button is off centre after a failed exchange
// and centred after a refusal.
const OperationFrame ServerOperationFrames::BUY_ITEM{"BUY_ITEM",
                                                     &ServerAPIController::SHOP_ITEM_PURCHASE_EVENT,
                                                     Awaited,
                                                     true,
                                                     true,
                                                     WithValue("167", "65318", /*okCentred=*/false),
                                                     ErrorDialog(ServerErrorField::Error, WithValue("167", "65318"))};

// Uses the same endpoint as BUY_ITEM, so an endpoint does not identify a row; the operation name
// does. It is also Callback where BUY_ITEM is Awaited, and both of its dialogs have the button off
// centre.
const OperationFrame ServerOperationFrames::SALE_ITEM{
    "SALE_ITEM",
    &ServerAPIController::SHOP_ITEM_PURCHASE_EVENT,
    Callback,
    true,
    true,
    WithValue("167", "65378", /*okCentred=*/false),
    ErrorDialog(ServerErrorField::Error, WithValue("167", "65378", /*okCentred=*/false))};

// Both dialogs are Plain, so unlike the other purchase rows a refusal is shown without a
// placeholder for the server's text.
const OperationFrame ServerOperationFrames::BuyBuff{"BuyBuff",
                                                    &ServerAPIController::BUFF,
                                                    Callback,
                                                    true,
                                                    true,
                                                    Plain("167", "65314"),
                                                    ErrorDialog(ServerErrorField::Error, Plain("167", "65779"))};

// Sets the busy flag and takes the lock, yet has no dialog and no error rule: a failure shows
// nothing through this row.
const OperationFrame ServerOperationFrames::AdsFreeRubyTime{
    "AdsFreeRubyTime", &ServerAPIController::FREE_RUBY_ADS, Callback, true, true, std::nullopt, std::nullopt};

// A text in the result field does not open a dialog but makes the step leave out its local effect.
// That is why the rule has no dialog, and why it is written out instead of made by ErrorDialog.
const OperationFrame ServerOperationFrames::USE_FOOD{
    "USE_FOOD",
    &ServerAPIController::USE_ITEM_EVENT,
    Callback,
    true,
    true,
    std::nullopt,
    ErrorFieldRule{ServerErrorField::result, ErrorTest::NonBlank, ErrorEffect::SkipLocalEffect, std::nullopt}};

// Looks at the result field, not Error, and with NonEmpty instead of the usual NonBlank. A failed
// exchange and a refusal show the same message, each with its value.
const OperationFrame ServerOperationFrames::SpecialItemUpgrade{
    "SpecialItemUpgrade",
    &ServerAPIController::SPECIAL_ITEM_REINFORCE,
    Callback,
    true,
    true,
    WithValue("167", "65333"),
    ErrorDialog(ServerErrorField::result, WithValue("167", "65333"), ErrorTest::NonEmpty)};

// Only a failed exchange is reported. Without an error rule, the row names no field of the reply
// as a refusal.
const OperationFrame ServerOperationFrames::MAIL_RECEIVED{
    "MAIL_RECEIVED", &ServerAPIController::GET_MAIL_ITEM, Callback, true, true, Plain("167", "65314"), std::nullopt};

// The endpoint is GET_TIME_EVENT although the operation is about the mailbox; GET_MAIL_ITEM
// belongs to MAIL_RECEIVED.
const OperationFrame ServerOperationFrames::GetPlayerMailBox{
    "GetPlayerMailBox", &ServerAPIController::GET_TIME_EVENT, Callback, true, true, Plain("167", "65311"),
    std::nullopt};

// A failed exchange and a refused coupon show the same plain dialog, so the player sees no
// difference between them.
const OperationFrame ServerOperationFrames::USE_COUPON{"USE_COUPON",
                                                       &ServerAPIController::USE_COUPON,
                                                       Awaited,
                                                       true,
                                                       true,
                                                       Plain("65328", "65231"),
                                                       ErrorDialog(ServerErrorField::Error, Plain("65328", "65231"))};

// Takes the lock but leaves the busy flag alone: the first bool is the flag, the second the lock.
// The two stand side by side with the same type, so swapping them would compile and silently
// change how the operation blocks.
const OperationFrame ServerOperationFrames::TutorialCompleteCheck{"TutorialCompleteCheck",
                                                                  &ServerAPIController::TUTORIAL_COMPLETE_CHECK,
                                                                  Callback,
                                                                  false,
                                                                  true,
                                                                  std::nullopt,
                                                                  std::nullopt};

const OperationFrame ServerOperationFrames::setFirstTalkComplete{"setFirstTalkComplete",
                                                                 &ServerAPIController::SAVE_PLAYER_EVENT_COMPLETE,
                                                                 Callback,
                                                                 false,
                                                                 true,
                                                                 std::nullopt,
                                                                 std::nullopt};

// The settings screen's two changes: lock only; each shows its own dialog on success.
const OperationFrame ServerOperationFrames::savePlayerName{
    "savePlayerName", &ServerAPIController::SAVE_PLAYER_NAME, Callback, false, true, Plain("167", "65314"),
    std::nullopt};

// DialogValue::None is written out only to reach okCentred after it, since a value in the middle
// of a positional list cannot be left out.
const OperationFrame ServerOperationFrames::setGender{
    "setGender", &ServerAPIController::SAVE_PLAYER_GENDER,
    Callback,    false,
    true,        FrameDialog{"167", "65317", DialogValue::None, /*okCentred=*/false},
    std::nullopt};

// The two saves: no flag, no lock, nothing shown; a failed save is not repeated.
const OperationFrame ServerOperationFrames::SavePlayerData{
    "SavePlayerData", &ServerAPIController::SAVE_PLAYER_DATA, Callback, false, false, std::nullopt, std::nullopt};

const OperationFrame ServerOperationFrames::SavePlayerEquipmentData{"SavePlayerEquipmentData",
                                                                    &ServerAPIController::SAVE_PLAYER_EQUIPMENT_DATA,
                                                                    Callback,
                                                                    false,
                                                                    false,
                                                                    std::nullopt,
                                                                    std::nullopt};

namespace {
// Builds a row for work that neither blocks nor reports: no flag, no lock, no dialog and no error
// rule. The endpoint is kept as a function pointer and not called here, so its text is made only
// when the operation asks for it.
constexpr OperationFrame Background(std::string_view operation, std::string (*endpoint)()) {
  return {operation, endpoint, Callback, false, false, std::nullopt, std::nullopt};
}
}  // namespace

// Shares USE_ITEM_EVENT with USE_FOOD, but without that row's flag, lock and error rule, so this
// row does not look for a refusal in the reply.
const OperationFrame ServerOperationFrames::getItemCoroutine =
    Background("getItemCoroutine", &ServerAPIController::USE_ITEM_EVENT);
const OperationFrame ServerOperationFrames::SavePlayerSocial =
    Background("SavePlayerSocial", &ServerAPIController::SAVE_PLAYER_SOCIAL);
const OperationFrame ServerOperationFrames::SavePlayerTalk =
    Background("SavePlayerTalk", &ServerAPIController::SAVE_PLAYER_TALK);
const OperationFrame ServerOperationFrames::SERVER_ENDING_LOGGING =
    Background("SERVER_ENDING_LOGGING", &ServerAPIController::SERVER_ENDING_LOG_SEND);
// An invitation the server refuses ends silently: its step leaves out the whole effect.
const OperationFrame ServerOperationFrames::Recommender{
    "Recommender",
    &ServerAPIController::GAME_INVITE,
    Callback,
    false,
    false,
    std::nullopt,
    ErrorFieldRule{ServerErrorField::error_result, ErrorTest::NonBlank, ErrorEffect::SkipLocalEffect, std::nullopt}};
const OperationFrame ServerOperationFrames::SetPlayerLanguage =
    Background("SetPlayerLanguage", &ServerAPIController::SET_PLAYER_LANGUAGE);

// A failed load says nothing; a failed claim names its reason, the server's or the reply's.
const OperationFrame ServerOperationFrames::GetServerInviteInfo{
    "GetServerInviteInfo", &ServerAPIController::GET_USER_INVITE_INFO, Callback, false, true, std::nullopt,
    std::nullopt};
// The player waits for this one, so it takes the lock, though it sets no busy flag. It reads the
// same error_result field as Recommender, but shows the refusal in a dialog where that row only
// skips the effect.
const OperationFrame ServerOperationFrames::ReceivedReward{
    "ReceivedReward",
    &ServerAPIController::GET_USER_INVITE_REWARD,
    Awaited,
    false,
    true,
    WithValue("167", "65343"),
    ErrorDialog(ServerErrorField::error_result, WithValue("167", "65343"))};

// The array is static, so the returned span stays valid for the rest of the program. Its size is
// written by hand and must match the list: a number too small does not compile, while one too
// large leaves null pointers at the end for callers to run into.
std::span<const OperationFrame* const> ServerOperationFrames::All() {
  static const std::array<const OperationFrame*, 25> rows = {&PurchaseCash,
                                                             &BuyGacha,
                                                             &BUY_ITEM,
                                                             &SALE_ITEM,
                                                             &BuyBuff,
                                                             &AdsFreeRubyTime,
                                                             &USE_FOOD,
                                                             &SpecialItemUpgrade,
                                                             &MAIL_RECEIVED,
                                                             &GetPlayerMailBox,
                                                             &USE_COUPON,
                                                             &TutorialCompleteCheck,
                                                             &setFirstTalkComplete,
                                                             &savePlayerName,
                                                             &setGender,
                                                             &SavePlayerData,
                                                             &SavePlayerEquipmentData,
                                                             &getItemCoroutine,
                                                             &SavePlayerSocial,
                                                             &SavePlayerTalk,
                                                             &SERVER_ENDING_LOGGING,
                                                             &Recommender,
                                                             &SetPlayerLanguage,
                                                             &GetServerInviteInfo,
                                                             &ReceivedReward};
  return rows;
}
