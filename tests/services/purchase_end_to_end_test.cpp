// One purchase as the game makes it, end to end: the client started over the desktop stand-in
// (its test store), the product list from the service's peer, the order created there, paid by
// the test store, and the pay results asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/client.h"
#include "engine/core/clock/wall_clock.h"
#include "engine/native/desktop_native_side.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/preference_store.h"
#include "framework/prefs/user_prefs_aes.h"
#include "framework/resources/res_manager.h"
#include "services/native/native_module.h"
#include "services/purchase/iap_module.h"
#include "services/service_modules.h"
#include "tests/services/orbit_fixture.h"
#include "tests/services/orbit_peer_fixture.h"

namespace OrbitTest {
namespace {

using GameClient::Client;

// One product the service sells online.
constexpr const char* kList =
    R"({"P":[{"id":7,"name":"Coins","payload":[100],"info":{"desc":"d","productType":0,)"
    R"("payType":"wx"},"usPrice":0.99,"cnPrice":6,"order":1,"googlePlayID":"coins_7"}]})";

class PurchaseEndToEnd : public OrbitPeerFixture {
protected:
    void Start(bool testMode) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Engine::DataPaths::SetPersistentDataPath(dir_ / "data");
        prefs_ = std::make_unique<Engine::PreferenceStore>(dir_ / "prefs.json");
        ZPlugin::Security::UserPrefsAES::UseStore(prefs_.get());
        ZPlugin::Update::ResManager::UseBuiltInStore(&shipped_);
        clock_.Set(OrbitFixture::kStart * 1000);
        Engine::WallClock::SetCurrent(&clock_);
        OrbitCenter::Init(config_);
        OrbitCenter::SetAccount(std::string("u1"), "none");
        GameClient::NativeModule::ResetForTests();
        Engine::DesktopNativeSettings settings;
        settings.testMode = testMode;
        side_ = std::make_shared<Engine::DesktopNativeSide>(
            std::string(Engine::DataPaths::kApplicationId), std::move(settings));
        Engine::NativeSide::Install(side_);
        runner_.app().AddToSlot(Engine::FrameSlot::Poll, "NativeSide", [this] { side_->Tick(); });
        Services::LinkPlatformModules();
        Client* client = Client::Create();
        ASSERT_NE(client, nullptr);
        client->Init({});
        ASSERT_TRUE(RunUntil([] { return Client::IsInited(); }));
        // The list the game starts with comes from the service.
        Mode("body", kList);
        bool listed = false;
        client->IAP->UpdateProducts([&listed] { listed = true; });
        ASSERT_TRUE(RunUntil([&listed] { return listed; }));
        Mode("normal");
    }
    ~PurchaseEndToEnd() override {
        if (Client* c = Client::Ins()) c->Destroy();
        runner_.Step(1.0 / 60);
        Engine::NativeSide::Install(nullptr);
        GameClient::NativeModule::ResetForTests();
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        ZPlugin::Security::UserPrefsAES::UseStore(nullptr);
        Engine::WallClock::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    /// The paths the peer was asked, in order, from the `from`-th request on.
    std::vector<std::string> Paths(std::size_t from) {
        std::vector<std::string> paths;
        const auto& lines = peer_.Lines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            JObjectPtr o = JObject::OptParse(lines[i], nullptr);
            const std::string path = o ? (*o)["path"]->OptString("") : "";
            if (path.rfind("/api/order/", 0) == 0) paths.push_back(path);
        }
        return paths;
    }
    /// Buys the product; the goods the callback got (null: not paid), checking it ran once.
    JArrayPtr Buy(bool isOnline = false) {
        std::shared_ptr<GameClient::IAPProduct> product = Client::Ins()->IAP->Products.at(7);
        int calls = 0;
        JArrayPtr got;
        product->Consumable(
            [&](JArrayPtr goods) {
                ++calls;
                got = goods;
            },
            isOnline);
        EXPECT_TRUE(RunUntil([&calls] { return calls > 0; }));
        for (int i = 0; i < 5; ++i)
            runner_.Step(1.0 / 60);
        EXPECT_EQ(calls, 1);
        return got;
    }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("purchase_e2e_" + std::to_string(::getpid()));
    Engine::AssetStore shipped_{"assets/Resources"};
    std::unique_ptr<Engine::PreferenceStore> prefs_;
    Engine::ManualWallClock clock_;
    std::shared_ptr<TestConfig> config_ = std::make_shared<TestConfig>();
    std::shared_ptr<Engine::DesktopNativeSide> side_;
};

TEST_F(PurchaseEndToEnd, TheTestStorePaysAnOrderOfTheService) {
    ASSERT_NE(peer_.Port(), 0);
    Start(true);
    std::shared_ptr<GameClient::IAPProduct> product = Client::Ins()->IAP->Products.at(7);
    EXPECT_EQ(product->StoreID, "coins_7");
    EXPECT_EQ(product->LocalPrice(), "$0.99");

    const std::size_t before = peer_.Lines().size();
    JArrayPtr goods = Buy();
    ASSERT_NE(goods, nullptr) << "paid";
    // The service's pay results (none in its answer), then the list again.
    EXPECT_EQ(goods->Count(), 0);
    EXPECT_EQ(Paths(before),
              (std::vector<std::string>{"/api/order/createorder", "/api/order/getpayresult",
                                        "/api/order/getlist"}));
    // The order went to the service for this product and player.
    JObjectPtr created;
    for (std::size_t i = before; i < peer_.Lines().size() && !created; ++i) {
        JObjectPtr o = JObject::OptParse(peer_.Lines()[i], nullptr);
        if (o && (*o)["path"]->OptString("") == "/api/order/createorder") created = o;
    }
    ASSERT_NE(created, nullptr);
    EXPECT_EQ((*created)["P"]["id"]->OptInt(0), 7);
    EXPECT_EQ((*created)["P"]["uid"]->OptString(""), "u1");

    // Bought again for an online product: paid, and the service delivers (no results asked).
    Mode("body", kList);
    bool listed = false;
    Client::Ins()->IAP->UpdateProducts([&listed] { listed = true; });
    ASSERT_TRUE(RunUntil([&listed] { return listed; }));
    Mode("normal");
    const std::size_t again = peer_.Lines().size();
    goods = Buy(true);
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->Count(), 0);
    EXPECT_EQ(Paths(again), std::vector<std::string>{"/api/order/createorder"});
}

TEST_F(PurchaseEndToEnd, WithoutTestModeNothingIsPaid) {
    ASSERT_NE(peer_.Port(), 0);
    Start(false);
    const std::size_t before = peer_.Lines().size();
    EXPECT_EQ(Buy(), nullptr);
    EXPECT_EQ(Paths(before), std::vector<std::string>{"/api/order/createorder"});
}

}  // namespace
}  // namespace OrbitTest
