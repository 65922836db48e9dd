/*
 * Connects OrbitCenter and the updater to the client layer by filling its hooks with small
 * functions that look up their values when called, so linking can come before either has started.
 */
#include "services/analytics/link_analytics.h"

#include "client/client_seams.h"
#include "framework/update/update_manager.h"
#include "services/analytics/analytcs_module.h"
#include "services/analytics/orbit_center.h"
#include "services/service_modules.h"

namespace Services {

void LinkAnalytics() {
    using ZPlugin::Data::Json::JObjectPtr;
    using ZPlugin::OrbitCenter::OrbitCenter;
    GameClient::Seams::CheckUpdateURL = [] { return OrbitCenter::CheckUpdateURL(); };
    GameClient::Seams::FeedbackURL = [] { return OrbitCenter::FeedBackURL(); };
    // The analytics events carry the installed patch level; -1 until the updater has started.
    GameClient::Seams::PatchVersionCode = [] {
        const auto* updater = ZPlugin::Update::UpdateManager::Existing();
        return updater ? updater->PatchVersionCode() : -1;
    };
    GameClient::Client::SetModuleFactory(GameClient::Client::ModuleSlot::Analytcs,
                                         FactoryOf(&GameClient::Client::Analytcs));
    // The handler's id outlives the call, so a repeated call takes the earlier handler off before
    // adding a new one; otherwise each configuration would be forwarded twice.
    static std::uint64_t forward = 0;
    OrbitCenter::OnConfigInited.Remove(forward);
    forward = OrbitCenter::OnConfigInited.Add(
        [](JObjectPtr config) { GameClient::Seams::ServerConfigInited.Invoke(config); });
}

}  // namespace Services
