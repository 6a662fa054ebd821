/*
 * Unwraps the optional lookup result, so callers can use the text without a check.
 */
#include "core/ScreenKit.h"

#include "core/ExtensionMethods.h"

std::string Localized(std::string_view id) { return ExtensionMethods::GetLocalizingText(id).value_or(""); }
