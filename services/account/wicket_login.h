// The account service's client: user-name and visitor logins, registration, the identity-card
// binding and the service's two pages, all through static members. Requests are form posts with
// the default time-out; the base addresses are the built-in service settings.
//
// What never leaves memory: the token, the open id, the card fields. The password is stored
// sealed for this installation (DeviceSecret). No log line carries a request's fields, a reply's
// data, or the user centre's query; a service message that echoes a secret of its request is
// shown and logged with that secret masked. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/jtoken.h"

namespace Engine {
class WebRequest;
}

namespace GameClient {

class WicketLogin {
public:
    using LoginCallback = std::function<void(ZPlugin::Data::Json::JObjectPtr)>;

    static inline std::string AppID;
    static inline std::string OpenID;
    static inline std::string Token;
    static inline bool isBindCard = false;

    static constexpr std::string_view LoginTip =
        "本游戏适合年满6周岁以上的用户使用，请合理控制游戏时间";
    static constexpr std::string_view WICKET_NAME = "quill";
    static constexpr std::string_view WICKET_VERSION = "1000000";
    static constexpr std::string_view WICKET_USERNAME = "Wicket_Username";
    static constexpr std::string_view WICKET_PASSWORD = "Wicket_Password";
    static constexpr std::string_view WICKET_USERAGREE = "Wicket_UserAgree";

    static constexpr std::string_view LOGIN_PATH = "/ucenter/user/login_with_username";
    static constexpr std::string_view VISITOR_PATH = "/ucenter/user/login_with_visitor";
    static constexpr std::string_view REGISTER_PATH = "/ucenter/user/register_with_username";
    static constexpr std::string_view BIND_CARD_PATH = "/ucenter/user/bind_card";
    static constexpr std::string_view FIND_PASSWORD_PAGE = "/ucenter/user/reset_password.html";
    static constexpr std::string_view AGREEMENT_PAGE = "/ucenter/user/license.html";
    static constexpr std::string_view USER_CENTER_PAGE = "/user/my.html";

    // Stored properties.
    static std::string Username();
    static void SetUsername(std::string_view value);
    /// The stored password, opened; "" when none is stored or it cannot be opened (one warning
    /// naming the preference). A value stored by a build without sealing is sealed again here.
    static std::string Password();
    static void SetPassword(std::string_view value);
    static bool UserAgree();
    static void SetUserAgree(bool value);

    static void SetAppID(std::string appID);
    /// `cb(null)` at once when no name or password is stored; else `Login` with them.
    static void AutoLogin(LoginCallback cb);
    static void Login(const std::string& username, const std::string& password, LoginCallback cb);
    static void QuickLogin(LoginCallback cb);
    static void Register(const std::string& username, const std::string& password,
                         LoginCallback cb);
    static void BindCard(const std::string& cardName, const std::string& cardID,
                         std::function<void(bool)> cb);

    /// The shared reply handling of the three logins: the login result, or null (with a tip).
    /// `secrets` are the request's own values, masked wherever the service's text is shown.
    static ZPlugin::Data::Json::JObjectPtr RequestCallback(
        const std::optional<std::string>& error, Engine::WebRequest& request,
        const std::vector<std::string>& secrets = {});

    /// The user centre: a QR code on a television, the browser elsewhere.
    static void OpenUserCenter();
    /// The user centre's address, its data a form-encoded JSON text; "" without a page address.
    static std::string UserCenterUrl();
    /// The two pages of the account service; "" without a service address.
    static std::string FindPassword();
    static std::string UserAgreement();

    /// `text` with every non-empty secret (as it is, and form-encoded) replaced by "***".
    static std::string Masked(std::string text, const std::vector<std::string>& secrets);

    /// The run's state as a new process finds it (tests).
    static void ResetForTests();
};

}  // namespace GameClient
