/*
 * Fills the client host's slots with factories and its seams with forwarding functions. Each
 * factory, when run, hands ownership of the new module to its caller and leaves a plain pointer in
 * the matching client field. The seams themselves capture nothing and act on the module passed to
 * them, so they can be assigned before a module exists.
 */
#include "services/service_modules.h"

#include <string>

#include "client/client_seams.h"
#include "client/notification_module.h"
#include "services/account/login_module.h"
#include "services/ads/ads_module.h"
#include "services/native/native_module.h"
#include "services/purchase/iap_module.h"

namespace Services {

void LinkPlatformModules() {
    using GameClient::Client;
    using Slot = Client::ModuleSlot;
    // The module type comes from the field, not from the slot, so the two must be paired by hand:
    // the compiler accepts a mismatched pair.
    Client::SetModuleFactory(Slot::Native, FactoryOf(&Client::Native));
    Client::SetModuleFactory(Slot::Ads, FactoryOf(&Client::Ads));
    Client::SetModuleFactory(Slot::Login, FactoryOf(&Client::Login));
    Client::SetModuleFactory(Slot::IAP, FactoryOf(&Client::IAP));
    Client::SetModuleFactory(Slot::Notification, FactoryOf(&Client::Notification));
    GameClient::Seams::NotificationRegister = [](GameClient::NotificationModule& m) {
        m.Register();
    };
    GameClient::Seams::NotificationClean = [](GameClient::NotificationModule& m) { m.Clean(); };

    using GameClient::AdsModule;
    using ZPlugin::Data::Json::JObjectPtr;
    GameClient::Seams::AdsResume = [](AdsModule& ads) { ads.OnApplicationResume(); };
    GameClient::Seams::AdsShowBanner = [](AdsModule& ads, const std::string& placement) {
        ads.ShowBanner(placement);
    };
    GameClient::Seams::AdsHideBanner = [](AdsModule& ads) { ads.HideBanner(); };
    GameClient::Seams::AdsIsVideoReady = [](AdsModule& ads, const std::string& placement) {
        return ads.IsVideoReady(placement);
    };
    GameClient::Seams::AdsShowVideo = [](AdsModule& ads, const std::string& placement,
                                         GameClient::Action start,
                                         std::function<void(JObjectPtr)> finish) {
        // `start` takes no argument, so its wrapper drops the object it is given; `finish` takes
        // that object and goes through unwrapped, empty or not.
        ads.ShowVideo(
            placement,
            [start = std::move(start)](JObjectPtr) {
                if (start) start();
            },
            std::move(finish));
    };
    GameClient::Seams::AdsShowInter = [](AdsModule& ads, const std::string& placement,
                                         GameClient::Action start, GameClient::Action finish) {
        // Both callbacks are wrapped, so ShowInter receives callable functions even when the
        // caller passed empty ones.
        ads.ShowInter(
            placement,
            [start = std::move(start)](JObjectPtr) {
                if (start) start();
            },
            [finish = std::move(finish)](JObjectPtr) {
                if (finish) finish();
            });
    };
}

}  // namespace Services
