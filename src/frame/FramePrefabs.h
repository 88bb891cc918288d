#pragma once
// Template paths of the shared screens of the frame, opened before any content bundle exists.
namespace Tirvex {

inline constexpr const char* kPREFAB_UI_POPUP = "Prefabs/UI/Popup/UIPopup";
inline constexpr const char* kPREFAB_UI_TOAST = "Prefabs/UI/Common/UIToast";
inline constexpr const char* kPREFAB_UI_NETWORK_PROGRESS = "Prefabs/UI/UINetworkProgress";
inline constexpr const char* kPREFAB_UI_FADE = "Prefabs/UI/Common/UIFade";

}  // namespace Tirvex
