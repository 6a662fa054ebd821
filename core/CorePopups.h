#pragma once
// The windows every scene can show: the common dialog in its two looks, the two toasts and the
// two loading screens, as resources by path. A scene (or the boot) registers them once per
// engine; the windows of the feature screens are registered by their own folders.
#include <string_view>

#include "platform/Resources.h"

namespace CorePopupPaths {
inline constexpr std::string_view AndroidCommonPopup = "Prefabs/AndroidCommonPopup";
inline constexpr std::string_view PMCallbackPopUp = "Prefabs/PMCallbackPopUp";
inline constexpr std::string_view AndroidAutoHidePopup = "Prefabs/AndroidAutoHidePopup";
inline constexpr std::string_view AndroidAutoHideItemPopup = "Prefabs/AndroidAutoHideItemPopup";
inline constexpr std::string_view AndroidLoading = "Prefabs/AndroidLoading";
inline constexpr std::string_view mapLoadingObject = "Prefabs/mapLoadingObject";
}  // namespace CorePopupPaths

void RegisterCorePopups(pf::Resources& resources);
