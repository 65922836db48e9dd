// In-app purchase: the product table, built from the game-centre service's pay orders or from
// the offline list "OfflineIAP" when the build ships one; the product kinds told to the app side,
// the localized prices it sends back ("IAP.Update" into the configuration key "IAPPrice"), and
// the pay results. The game itself sells nothing: the buying operations have no caller yet.
// Payment is judged on the app side's answer (any object is paid).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/base_module.h"
#include "json/jtoken.h"
#include "services/analytics/orbit_pay_order.h"

namespace GameClient {

enum class IAPProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

class IAPProduct : public std::enable_shared_from_this<IAPProduct> {
public:
    using JArrayPtr = ZPlugin::Data::Json::JArrayPtr;
    using JObjectPtr = ZPlugin::Data::Json::JObjectPtr;

    std::shared_ptr<ZPlugin::OrbitCenter::OrbitPayOrder> PayOrder;
    std::int32_t ID = 0;
    std::string Name;
    std::string Desc;
    std::string ImgName;
    IAPProductType Type = IAPProductType::Consumable;
    JArrayPtr Goods;
    float CNPrice = 0;
    float USPrice = 0;
    std::int32_t OrderIndex = 0;
    std::string StoreID;
    bool IsAvailable = false;
    JObjectPtr OtherInfo;

    /// From a pay order; null leaves every field at its default.
    explicit IAPProduct(std::shared_ptr<ZPlugin::OrbitCenter::OrbitPayOrder> info);

    /// The store's price text from "IAPPrice" when it has one for StoreID, else "$" USPrice
    /// ("￥" CNPrice in Simplified Chinese), in the invariant general form.
    std::string LocalPrice() const;
    /// Buys one unit: the goods, an empty array online (the service delivers), or null.
    void Consumable(std::function<void(JArrayPtr)> callback, bool isOnline = false);
    /// Restores an earlier purchase: the goods, or null (a consumable asks nothing).
    void Restore(std::function<void(JArrayPtr)> callback);
    /// Whether an answer came (IsAvailable holds the state); a non-subscription asks nothing.
    void CheckSubscription(std::function<void(bool)> callback);
};

class IAPModule : public BaseModule {
public:
    /// The products by id, rebuilt whole by UpdateProducts.
    std::map<std::int32_t, std::shared_ptr<IAPProduct>> Products;

    /// Listens to "IAP.Update" and "IAP.Result", then `cb`.
    void Init(Action cb) override;
    /// Queries the pay results, builds the products and tells the app side their kinds.
    void Ready() override;
    void Destroy() override {}

    void UpdateProducts(Action cb);
    void QueryResults(std::function<void(ZPlugin::Data::Json::JArrayPtr)> callback);
    /// The products by display order.
    std::vector<std::shared_ptr<IAPProduct>> GetProductList() const;
    /// What a purchase's results grant: nothing, the game sells nothing.
    void UpdateResults(const ZPlugin::Data::Json::JArrayPtr& result, bool isRestore = false);

private:
    void OnPriceUpdate(const ZPlugin::Data::Json::JObjectPtr& prices);
};

}  // namespace GameClient
