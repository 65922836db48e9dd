#include "services/service_modules.h"

#include "client/client_seams.h"
#include "client/notification_module.h"
#include "services/account/login_module.h"
#include "services/native/native_module.h"

namespace Services {

void LinkPlatformModules() {
    using GameClient::Client;
    using Slot = Client::ModuleSlot;
    Client::SetModuleFactory(Slot::Native, FactoryOf(&Client::Native));
    Client::SetModuleFactory(Slot::Login, FactoryOf(&Client::Login));
    Client::SetModuleFactory(Slot::Notification, FactoryOf(&Client::Notification));
    GameClient::Seams::NotificationRegister = [](GameClient::NotificationModule& m) {
        m.Register();
    };
    GameClient::Seams::NotificationClean = [](GameClient::NotificationModule& m) { m.Clean(); };
}

}  // namespace Services
