#pragma once
// The names of the host's commands, shared by the wrappers that issue them and the hosts that
// serve them.
namespace HostCommand {

inline constexpr const char* API_INIT = "TALLOMIR_API_INIT";

inline constexpr const char* PLATFORM_ID = "TALLOMIR_PLATFORM_ID";
inline constexpr const char* IS_AMAZON = "TALLOMIR_IS_AMAZON";
inline constexpr const char* IS_TV = "TALLOMIR_IS_TV";
inline constexpr const char* MORE_GAME = "TALLOMIR_MORE_GAME";
inline constexpr const char* RATE_ME = "TALLOMIR_RATE_ME";
inline constexpr const char* SHOW_INFO = "TALLOMIR_SHOW_INFO";
inline constexpr const char* GOOGLE_ANALYTICS = "TALLOMIR_GOOGLE_ANALYTICS";
inline constexpr const char* SHOW_APP_DETAIL = "TALLOMIR_SHOW_APP_DETAIL";
inline constexpr const char* BASE_VIBRATE = "TALLOMIR_BASE_VIBRATE";
inline constexpr const char* BASE_ALERT = "TALLOMIR_BASE_ALERT";
inline constexpr const char* BASE_ADD_LN = "TALLOMIR_BASE_ADD_LN";
inline constexpr const char* BASE_GET_LN_DATA = "TALLOMIR_BASE_GET_LN_DATA";
inline constexpr const char* BASE_CANCEL_LN = "TALLOMIR_BASE_CANCEL_LN";
inline constexpr const char* TV_MESSAGE_CB = "TALLOMIR_TV_MESSAGE_CB";
inline constexpr const char* REMOTE_CONFIG_COMPLETE_CB = "TALLOMIR_REMOTE_CONFIG_COMPLETE_CB";
inline constexpr const char* UTIL_CREATE_SHORTCUT = "TALLOMIR_UTIL_CREATE_SHORTCUT";

inline constexpr const char* NO_MORE_ADS = "TALLOMIR_NO_MORE_ADS";
inline constexpr const char* SHOW_SCENE_CHANGE_AD = "TALLOMIR_SHOW_SCENE_CHANGE_AD";
inline constexpr const char* SHOW_EMBED_UI_AD = "TALLOMIR_SHOW_EMBED_UI_AD";
inline constexpr const char* SET_BANNER_AD_VISIBLE = "TALLOMIR_SET_BANNER_AD_VISIBLE";
inline constexpr const char* VIDEO_AD_IS_SET = "TALLOMIR_VIDEO_AD_IS_SET";
inline constexpr const char* VIDEO_AD_IS_READY = "TALLOMIR_VIDEO_AD_IS_READY";
inline constexpr const char* SHOW_VIDEO_AD = "TALLOMIR_SHOW_VIDEO_AD";

inline constexpr const char* SHOW_APP_STORE_LOGO = "TALLOMIR_SHOW_APP_STORE_LOGO";
inline constexpr const char* HIDE_APP_STORE_LOGO = "TALLOMIR_HIDE_APP_STORE_LOGO";
inline constexpr const char* OPEN_APP_STORE = "TALLOMIR_OPEN_APP_STORE";
inline constexpr const char* GET_APP_STORE_DATA = "TALLOMIR_GET_APP_STORE_DATA";

}  // namespace HostCommand
