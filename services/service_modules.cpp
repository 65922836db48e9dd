#include "services/service_modules.h"

#include "services/account/login_module.h"
#include "services/native/native_module.h"

namespace Services {

void LinkPlatformModules() {
    using GameClient::Client;
    using Slot = Client::ModuleSlot;
    Client::SetModuleFactory(Slot::Native, FactoryOf(&Client::Native));
    Client::SetModuleFactory(Slot::Login, FactoryOf(&Client::Login));
}

}  // namespace Services
