#pragma once
// What a screen's file starts from: the widget kit, the stand-in colours the game's windows
// share, and the text lookup by id.
//
//   #include "core/ScreenKit.h"
//   title->SetText(Localized("167"));
#include <string>
#include <string_view>

#include "core/WindowLook.h"
#include "platform/UiBuild.h"

namespace ui = pf::ui;

// The text of that id in the player's language; "" for an id the tables do not have.
std::string Localized(std::string_view id);
