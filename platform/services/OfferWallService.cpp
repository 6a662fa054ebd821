/*
 * Answers each offer-wall request with one debug-log line and raises no signal, so a caller that
 * waits for a placement or currency report gets none from here.
 */
#include "platform/services/OfferWallService.h"

#include "platform/Log.h"

namespace pf {

namespace {
void Note(const std::string& what) { debuglog::Write(LogLevel::Info, "offer wall (none on this platform): " + what); }
}  // namespace

// Only the call is logged; the id itself stays out of the line.
void DesktopOfferWallService::SetUserId(const std::string&) { Note("user id"); }
void DesktopOfferWallService::RequestCurrencyBalance() { Note("currency balance"); }
void DesktopOfferWallService::CreatePlacement(const std::string& placement) { Note("placement " + placement); }
void DesktopOfferWallService::RequestContent(const std::string& placement) { Note("content of " + placement); }
void DesktopOfferWallService::ShowContent(const std::string& placement) { Note("show " + placement); }
void DesktopOfferWallService::CompleteActionRequest(const std::string& placement) {
  Note("action request of " + placement);
}

}  // namespace pf
