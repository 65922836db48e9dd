// One purchasable product of the game-centre service, and the three order operations built on
// it: the product list (from the service, or from the offline catalogue shipped with the game),
// starting a payment, and collecting the goods of payments the service has confirmed. The payment
// itself is the native pay function the caller hands in; this builds what it receives.
//
// Every callback runs exactly once on every path. A malformed product record or pay-result
// element is skipped with an error line (the rest still arrive); a malformed "Order.CreateOrder"
// result pays nothing and answers null; a pay result that would expand past MAX_RESULT_ITEMS
// items is refused. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "json/jtoken.h"

namespace ZPlugin::OrbitCenter {

class OrbitPayOrder {
public:
    using JObjectPtr = Data::Json::JObjectPtr;
    using JArrayPtr = Data::Json::JArrayPtr;
    /// The native pay call: it gets the pay data and calls back once with the payment's answer,
    /// or null when nothing was paid.
    using NativePayFunc = std::function<void(JObjectPtr data, std::function<void(JObjectPtr)> cb)>;

    /// The most goods one pay result may expand to.
    static constexpr std::int64_t MAX_RESULT_ITEMS = 10'000;

    std::int32_t ID = 0;
    std::string Name;
    JArrayPtr Payload;
    JObjectPtr Info;
    float UsPrice = 0;
    float CnPrice = 0;
    std::int32_t OrderIndex = 0;
    std::string StoreID;
    bool isOffine = false;

    /// From a product record; a missing or mistyped member throws the JSON type error.
    explicit OrbitPayOrder(const JObjectPtr& data);

    /// {"id", "name", "storeID", "uid", "usPrice", "cnPrice"}.
    JObjectPtr ToJson() const;

    /// The product list: from the service when `offineIAP` is empty, else from that catalogue
    /// text (at once).
    static void GetOrderList(std::function<void(std::vector<OrbitPayOrder>)> cb,
                             const std::string& offineIAP);
    /// Pays for `count` units; `otherInfo` carries "desc", "productType" and "payType".
    void StartPay(std::int32_t count, const JObjectPtr& otherInfo, NativePayFunc nativePayFunc,
                  std::function<void(JObjectPtr)> cb) const;
    /// The goods of confirmed payments not yet handed out; null on any failure.
    static void GetPayResult(std::function<void(JArrayPtr)> cb);

    /// The products of a list of records, skipping malformed ones with an error line.
    static std::vector<OrbitPayOrder> FromRecords(const JArrayPtr& records, const char* origin);
};

}  // namespace ZPlugin::OrbitCenter
