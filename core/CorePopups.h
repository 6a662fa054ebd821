#pragma once
// The windows every scene can show: the common dialog in its two looks, the two toasts and the
// two loading screens, as resources by path. Each window's class holds its path and builder.
// Boot code calls RegisterCoreResources (core/CoreResources.h); this registers the windows alone.
#include <string_view>

#include "core/AutoHideItemPopUp.h"
#include "core/AutoHidePopUp.h"
#include "core/CommonPopupScript.h"
#include "core/LoadingScript.h"
#include "platform/Resources.h"

namespace CorePopupPaths {
inline constexpr std::string_view AndroidCommonPopup = CommonPopupScript::kPath;
inline constexpr std::string_view PMCallbackPopUp = CommonPopupScript::kPMCallbackPath;
inline constexpr std::string_view AndroidAutoHidePopup = AutoHidePopUp::kPath;
inline constexpr std::string_view AndroidAutoHideItemPopup = AutoHideItemPopUp::kPath;
inline constexpr std::string_view AndroidLoading = LoadingScript::kPath;
inline constexpr std::string_view mapLoadingObject = LoadingScript::kMapPath;
}  // namespace CorePopupPaths

void RegisterCorePopups(pf::Resources& resources);
