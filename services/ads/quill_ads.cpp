/*
 * Fetches house ads from the account service and keeps the latest good one. GetAd fills a form
 * with the identity fields and hands it to RequestAPI, which posts it, unwraps the reply and
 * passes a flag, the data and an error text to GetAd's completion; that builds the ad record and
 * puts it in AdInfo. A missing service address travels as an empty URL, so Init and RequestAPI
 * both test for it. IsShow stands apart from the requests and reads the client's configuration.
 */
#include "services/ads/quill_ads.h"

#include <exception>

#include "client/client.h"
#include "client/client_config.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/net/loggable_url.h"
#include "engine/net/web_request.h"
#include "engine/net/web_request_manager.h"
#include "services/ads/quill_ad_info.h"
#include "services/native/native_module.h"
#include "services/service_settings.h"

namespace GameClient {

namespace Json = ZPlugin::Data::Json;

namespace {

// The address as a log may hold it: scheme, host and port, then the path without any query.
std::string LogName(const std::string& url) {
    std::string name = Engine::LoggableUrl(url);
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return name;
    // The search starts after "://", so the slashes of the scheme are not taken for the start of
    // the path.
    const std::size_t path = url.find('/', scheme + 3);
    if (path == std::string::npos) return name;
    return name + url.substr(path, url.find_first_of("?#", path) - path);
}

}  // namespace

QuillAds::QuillAds() = default;
QuillAds::~QuillAds() = default;

std::string QuillAds::ServiceUrl(std::string_view path) {
    const std::string& base = Services::ServiceSettings::Get().ACCOUNT_BASE_URL;
    // The base is tested before joining, so a missing one gives an empty string and not a bare
    // path; RequestAPI answers NO_SERVICE on that empty string.
    return base.empty() ? std::string() : base + std::string(path);
}

void QuillAds::AddCommonFields(Engine::WebForm& form) {
    const Client* client = Client::Ins();
    form.AddField("app_id",
                  client != nullptr && client->Config ? client->Config->QuillAppID : std::string());
    form.AddField("udid", client != nullptr && client->Native != nullptr
                              ? client->Native->GetDeviceID()
                              : std::string());
}

void QuillAds::Init() {
    if (ServiceUrl(AD_PATH).empty()) {
        Engine::Log::Warning(
            "[QuillAds] no house-ad service address (ACCOUNT_BASE_URL): no house ads are fetched");
        return;
    }
    GetAd(nullptr);
}

void QuillAds::RequestAPI(const Engine::WebForm& form, const std::string& url,
                          ReplyCallback onDone) {
    if (url.empty()) {
        // Answered later, as a request would be.
        Engine::MainThreadQueue::Get().Post([onDone = std::move(onDone)] {
            if (onDone) onDone(false, nullptr, NO_SERVICE);
        });
        return;
    }
    Engine::WebRequestManager::Current().PostForm(
        url, form, REQUEST_SECONDS, [url, onDone = std::move(onDone)](Engine::WebRequest& www) {
            bool ok = false;
            Json::JTokenPtr data;
            std::string error = www.Error();
            if (error.empty()) {
                const Json::JObjectPtr reply = Json::JObject::OptParse(www.Text(), nullptr);
                if (!reply) {
                    error = EMPTY_REPLY;
                } else {
                    // An exception thrown while the members are read becomes the error text, so a
                    // malformed reply reaches the caller as an ordinary failure.
                    try {
                        if ((*reply)["code"]->AsInt() == 1) {
                            ok = true;
                            data = (*reply)["data"];
                        } else {
                            error = (*reply)["msg"]->AsString();
                        }
                    } catch (const std::exception& e) {
                        error = e.what();
                    }
                }
            }
            if (!ok) Engine::Log::Error("[QuillAds] " + LogName(url) + " failed: " + error);
            if (onDone) onDone(ok, ok ? data : nullptr, ok ? std::string() : error);
        });
}

void QuillAds::GetAd(AdCallback onDone) {
    Engine::WebForm form;
    AddCommonFields(form);
    std::weak_ptr<int> life = life_;
    RequestAPI(
        form, ServiceUrl(AD_PATH),
        [this, life, onDone = std::move(onDone)](bool ok, Json::JTokenPtr data, std::string error) {
            // The weak reference expires with life_ when this object is destroyed, so it is tested
            // before any member is touched through the captured pointer.
            if (life.expired()) return;
            std::shared_ptr<QuillAdInfo> info;
            if (ok) {
                try {
                    if (!data || data->Type() != Json::JType::Object)
                        throw std::invalid_argument("malformed house-ad record: no object");
                    info = std::make_shared<QuillAdInfo>(data->AsObject());
                    info->SetOwner(life);
                } catch (const std::exception& e) {
                    error = e.what();
                    Engine::Log::Error(std::string("[QuillAds] ") + error);
                }
            }
            if (!info) {
                if (onDone) onDone(false, nullptr, error);
                return;
            }
            // Stored before the callback runs, so the callback already finds the new ad in AdInfo.
            AdInfo = info;
            if (onDone) onDone(true, info, "");
        });
}

bool QuillAds::IsShow() {
    const Client* client = Client::Ins();
    const Json::JArrayPtr window =
        client != nullptr && client->Config ? client->Config->AdHideTime : nullptr;
    if (!window) return true;
    // Built anew from the configuration at each call, so a changed setting counts from the next
    // call on.
    ShowTime.emplace(window);
    return ShowTime->IsShow();
}

}  // namespace GameClient
