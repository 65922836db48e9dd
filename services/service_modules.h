// Joins the platform modules to the client host: the factories of the slots Native, Ads, Login,
// IAP and Notification, and the seams that their operations fill. Called at start-up before
// Client::Create(), and by tests; calling it again replaces the earlier joins.
#pragma once

#include <memory>

#include "client/client.h"

namespace Services {

void LinkPlatformModules();

/// A slot factory making a module of type M and storing it in the client's field.
template <class M>
GameClient::Client::ModuleFactory FactoryOf(M* GameClient::Client::*field) {
    return [field](GameClient::Client& client) -> std::unique_ptr<GameClient::BaseModule> {
        auto module = std::make_unique<M>();
        client.*field = module.get();
        return module;
    };
}

}  // namespace Services
