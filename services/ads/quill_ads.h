// The client of the maker's own ad service (TV edition), made by the ads module in TV mode. The
// service lives at the account service's base address; its replies are {"code", "data", "msg"}
// with code 1 for success. One ad is current at a time, and a failed fetch keeps it.
//
// "Logged once": each failed request writes one error line naming the request and why it
// failed; the form (the device id among it), the body and any query stay out of the log. No
// request carries a time-out of its own, so every post gets one here. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "json/jtoken.h"
#include "services/ads/ad_show_time.h"

namespace Engine {
class WebForm;
}

namespace GameClient {

class QuillAdInfo;

class QuillAds {
public:
    using AdCallback = std::function<void(bool, std::shared_ptr<QuillAdInfo>, std::string)>;
    using ReplyCallback = std::function<void(bool, ZPlugin::Data::Json::JTokenPtr, std::string)>;

    static constexpr std::string_view AD_PATH = "/api/Adv/get_adv";
    static constexpr std::string_view REWARD_PATH = "/api/Adv/get_adv_reward";
    /// Seconds of the engine's unscaled clock each post may take.
    static constexpr double REQUEST_SECONDS = 20;
    /// The text of a reply that is no JSON object.
    static constexpr const char* EMPTY_REPLY = "返回值为空";
    /// The text of a request made with no service address.
    static constexpr const char* NO_SERVICE = "No house-ad service";

    QuillAds();
    ~QuillAds();

    /// The current ad; null until a fetch succeeded.
    std::shared_ptr<QuillAdInfo> AdInfo;
    /// The hide window last built by IsShow.
    std::optional<AdShowTime> ShowTime;

    /// Fetches the first ad; with no service address, one warning and nothing requested.
    void Init();
    /// Fetches the current ad; `onDone` may be empty. A malformed record fails the fetch.
    void GetAd(AdCallback onDone);
    /// True without an "AdHideTime" setting; else the window's answer.
    bool IsShow();

    /// Posts the form and reads the reply: (true, "data", "") on code 1, else (false, null,
    /// the error text), with one error line. Never answers in the call itself.
    static void RequestAPI(const Engine::WebForm& form, const std::string& url,
                           ReplyCallback onDone);
    /// The service's address for `path`; empty when no service address is set.
    static std::string ServiceUrl(std::string_view path);
    /// "app_id" and "udid".
    static void AddCommonFields(Engine::WebForm& form);

private:
    // Completions that arrive after this client is gone (a restart) do nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace GameClient
