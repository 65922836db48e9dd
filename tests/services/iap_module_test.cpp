// In-app purchase over the recording Java side, with an offline product list of the test's own:
// the table, the kinds told to the app side, the prices, and buying, restoring and checking.
#include "services/purchase/iap_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/file_system.h"
#include "framework/localization/localization.h"
#include "framework/resources/res_manager.h"
#include "tests/services/support/native_fixture.h"

namespace {

using namespace NativeTest;
using GameClient::IAPProduct;
using ZPlugin::Localization::LanguageEnum;
using ZPlugin::Localization::Localization;

// Three products: a consumable, a subscription and a non-consumable, listed out of order and
// with a repeated id.
constexpr const char* kOffline = R"([
 {"id":1,"name":"Coins","payload":[10],"info":{"name":"Coins","type":0},"usPrice":0.99,
  "cnPrice":6,"order":3,"googlePlayID":"coins"},
 {"id":2,"name":"VIP","payload":["vip"],"info":{"name":"VIP","type":2},"usPrice":6,
  "cnPrice":45,"order":1,"googlePlayID":"vip"},
 {"id":3,"name":"NoAds","payload":["noads"],"info":{"type":1},"usPrice":2.5,"cnPrice":18,
  "order":2,"googlePlayID":"noads"},
 {"id":1,"name":"Again","payload":[],"info":{},"usPrice":1,"cnPrice":1,"order":0}
])";

// Gives every test a store of its own with two files in it. The constructor does not boot the
// client, so a test can still change the list before it calls Boot.
class IAPModuleTest : public NativeTest::NativeFixture {
protected:
    IAPModuleTest() {
        const std::filesystem::path store = dir_ / "store";
        std::filesystem::create_directories(store);
        // The client starts from this store instead of the shipped one, so its config has to be in
        // it too. The source path is relative, so the tests must run from the directory that holds
        // assets.
        std::filesystem::copy_file("assets/Resources/ClientConfig.txt", store / "ClientConfig.txt");
        Engine::FileSystem::WriteAllText(store / "OfflineIAP.json", kOffline);
        store_ = std::make_unique<Engine::AssetStore>(store.string());
        // The manager is handed a plain pointer, so store_ has to live for as long as the manager
        // may read from it.
        ZPlugin::Update::ResManager::UseBuiltInStore(store_.get());
    }
    ~IAPModuleTest() override {
        // The order matters: the runner goes first, then the manager lets go of the store, and
        // store_ itself is freed after this body. The language is global, so it is put back for
        // the next test.
        runner_.reset();
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
        Localization::Init(LanguageEnum::en);
    }
    GameClient::IAPModule& IAP() { return *Client::Ins()->IAP; }
    // at() throws on an unknown id, so a product that was not loaded fails the test at once.
    std::shared_ptr<IAPProduct> Product(int id) { return IAP().Products.at(id); }

    std::unique_ptr<Engine::AssetStore> store_;
};

TEST_F(IAPModuleTest, ReadyBuildsTheTableAndTellsTheKinds) {
    // Started before Boot, because the table is built and the repeated id reported during the
    // boot.
    Engine::Log::Capture log;
    Boot();
    ASSERT_EQ(IAP().Products.size(), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "product id 1 is listed twice"));
    EXPECT_EQ(Product(1)->Name, "Coins");  // the first one kept
    std::vector<int> order;
    for (const auto& p : IAP().GetProductList())
        order.push_back(p->ID);
    // Sorted by "order": vip 1, noads 2, coins 3. Had the repeated entry with order 0 replaced the
    // first, id 1 would lead the list.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
    auto sent = fake->CallsOf("jupdatePrice");
    ASSERT_EQ(sent.size(), 1u);
    // The kinds are keyed by store id and follow the order of the file, not the sorted one.
    EXPECT_EQ(std::get<std::string>(sent[0].args.at(0)), R"({"coins":0,"vip":2,"noads":1})");
    // This product's info holds nothing but a type, so the empty desc is a default.
    EXPECT_EQ(Product(3)->OtherInfo->ToString(), R"({"productType":1,"desc":"","payType":"test"})");
}

TEST_F(IAPModuleTest, PricesFromTheStoreOrTheDefaults) {
    Boot();
    struct Case {
        LanguageEnum lang;
        const char* coins;
        const char* vip;
    };
    // Simplified Chinese takes cnPrice, the other two usPrice, and a whole price gets no decimals.
    // The literals are split after the sign because a hex escape would swallow the digits that
    // follow it.
    for (const Case& c :
         {Case{LanguageEnum::zh,
               "\xEF\xBF\xA5"
               "6",
               "\xEF\xBF\xA5"
               "45"},
          Case{LanguageEnum::zht, "$0.99", "$6"}, Case{LanguageEnum::en, "$0.99", "$6"}}) {
        Localization::Init(c.lang);
        EXPECT_EQ(Product(1)->LocalPrice(), c.coins);
        EXPECT_EQ(Product(2)->LocalPrice(), c.vip);
    }
    // Two updates merge; a member wins in every language; a non-object changes nothing.
    fake->Event("IAP.Update", R"({"coins":"HK$8"})");
    fake->Event("IAP.Update", R"({"vip":"HK$48"})");
    Engine::Log::Capture log;
    // The capture is open before the Step that delivers all three events, so a count of one means
    // the two objects passed without a warning.
    fake->Event("IAP.Update", "[1]");
    Step(3);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    for (LanguageEnum lang : {LanguageEnum::zh, LanguageEnum::en}) {
        Localization::Init(lang);
        EXPECT_EQ(Product(1)->LocalPrice(), "HK$8");
        EXPECT_EQ(Product(2)->LocalPrice(), "HK$48");
        // Neither update named noads, so its price still follows the language while the other two
        // no longer do.
        EXPECT_EQ(Product(3)->LocalPrice(), lang == LanguageEnum::zh ? "\xEF\xBF\xA5"
                                                                       "18"
                                                                     : "$2.5");
    }
}

TEST_F(IAPModuleTest, BuyingRestoringAndChecking) {
    Boot();
    std::vector<std::string> got;
    auto into = [&](JArrayPtr a) { got.push_back(a ? a->ToString() : "null"); };

    // Without an order: null, nothing asked.
    IAPProduct none(nullptr);
    // The results below are read without a Step, so these refusals call back at once, inside the
    // call.
    none.Consumable(into);
    none.Restore(into);
    // Starts true, so the false checked below has to come from the callback.
    bool checked = true;
    none.CheckSubscription([&](bool b) { checked = b; });
    EXPECT_EQ(got, (std::vector<std::string>{"null", "null"}));
    EXPECT_FALSE(checked);

    // Offline, paid: the goods at once, no request to the service.
    Product(1)->Consumable(into);
    auto order = fake->CallsOf("jorder");
    ASSERT_EQ(order.size(), 1u);
    // The prices are sent as floating-point numbers, so the 6 of the list becomes 6.0.
    EXPECT_EQ(std::get<std::string>(order[0].args.at(0)),
              R"({"id":1,"name":"Coins","storeID":"coins","uid":null,"usPrice":0.99,)"
              R"("cnPrice":6.0,"count":1,"desc":"","type":0})");
    // The second argument of the call is the callback id, and the answer finds its callback by it.
    // An object counts as paid even with an empty orderId, and the callback gets the payload [10].
    fake->Answer(std::get<std::int32_t>(order[0].args.at(1)), R"({"orderId":""})");
    Step(3);
    EXPECT_EQ(got.back(), "[10]");
    // Not paid: null.
    Product(1)->Consumable(into);
    // Takes the id from the latest order, since the paid one is still in the recorded calls.
    fake->Answer(std::get<std::int32_t>(fake->CallsOf("jorder").back().args.at(1)), "null");
    Step(3);
    EXPECT_EQ(got.back(), "null");

    // A consumable cannot be restored; a non-consumable is not a subscription.
    Engine::Log::Capture log;
    Product(1)->Restore(into);
    EXPECT_EQ(got.back(), "null");
    // The null before this one came from the unpaid order, so the log line is what tells the
    // refusal apart.
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Info, "This Product is Consumable, can not restore!"));
    Product(3)->CheckSubscription([&](bool b) { checked = b; });
    EXPECT_FALSE(checked);
    // Both refusals are decided on this side, before the app side is asked anything.
    EXPECT_TRUE(fake->CallsOf("jrestore").empty());
    EXPECT_TRUE(fake->CallsOf("jcheckSubscription").empty());

    // Restore and check through the app side.
    Product(3)->Restore(into);
    // An empty object is enough for a restore to succeed. The goods come from the product's own
    // payload, not from the answer.
    fake->Answer(std::get<std::int32_t>(fake->CallsOf("jrestore").back().args.at(1)), "{}");
    Product(2)->CheckSubscription([&](bool b) { checked = b; });
    fake->Answer(std::get<std::int32_t>(fake->CallsOf("jcheckSubscription").back().args.at(1)),
                 R"({"IsAvailable":true})");
    Step(3);
    EXPECT_EQ(got.back(), R"(["noads"])");
    EXPECT_TRUE(checked);
    // The product keeps the result as well as passing it to the callback.
    EXPECT_TRUE(Product(2)->IsAvailable);
}

TEST_F(IAPModuleTest, AnOfflineListThatIsNotAnArrayGivesNoProducts) {
    // Overwrites the constructor's list, which has to happen before Boot reads it. The text is
    // valid JSON, so what is refused is its shape.
    Engine::FileSystem::WriteAllText(dir_ / "store" / "OfflineIAP.json", "{\"a\":1}");
    Engine::Log::Capture log;
    Boot();
    EXPECT_TRUE(IAP().Products.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"OfflineIAP\""));
}

}  // namespace
