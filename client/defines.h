// Fixed names of the client: preference keys, Android-side event names, share
// argument names and the analytics application identifier.
#pragma once

#include <string_view>

namespace GameClient {

struct Defines {
    static constexpr std::string_view SettingUDID = "UDID";
    static constexpr std::string_view LogoutEvent = "User.Logout";
    static constexpr std::string_view IAPUpdateEvent = "IAP.Update";
    static constexpr std::string_view IAPResultEvent = "IAP.Result";
    static constexpr std::string_view ConfigUpdateEvent = "Config.Update";
    static constexpr std::string_view ShareAssetsImage = "AssetImage";
    static constexpr std::string_view ShareMacketUrl = "MarketURL";
    static constexpr std::string_view ORBIT_CENTER_APPID = "5B0F7C19E3A84D6F92C1B7E0A4D35F8C";
    static constexpr std::string_view ORBIT_SHARE_URL = "";
};

}  // namespace GameClient
