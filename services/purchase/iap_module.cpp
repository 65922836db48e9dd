/*
 * Holds the table of in-app products and carries purchases between the order service and the app
 * side. UpdateProducts turns pay orders into IAPProduct objects, and Ready then reports their
 * kinds so that prices can be sent back. Those prices arrive through OnPriceUpdate, are stored in
 * the client configuration and are read from there by LocalPrice. Buying, restoring and
 * subscription checks start on a product and end in a callback, which may run after the table has
 * been rebuilt.
 */
#include "services/purchase/iap_module.h"

#include <algorithm>

#include "client/client.h"
#include "client/defines.h"
#include "engine/core/log.h"
#include "engine/platform/asset.h"
#include "framework/localization/localization.h"
#include "framework/resources/u_resources.h"
#include "services/native/native_module.h"

namespace GameClient {

namespace Json = ZPlugin::Data::Json;
using Json::JArray;
using Json::JArrayPtr;
using Json::JObject;
using Json::JObjectPtr;
using Json::JToken;
using ZPlugin::OrbitCenter::OrbitPayOrder;

namespace {

constexpr std::string_view kOfflineAsset = "OfflineIAP";

}  // namespace

// --- IAPProduct --------------------------------------------------------------------------------

IAPProduct::IAPProduct(std::shared_ptr<OrbitPayOrder> info) : PayOrder(std::move(info)) {
    if (!PayOrder) return;
    ID = PayOrder->ID;
    const JObjectPtr& data = PayOrder->Info;
    Name = (*data)["name"]->OptString("");
    Desc = (*data)["desc"]->OptString("");
    ImgName = (*data)["img"]->OptString("");
    Type = static_cast<IAPProductType>((*data)["type"]->OptInt(0));
    Goods = PayOrder->Payload;
    CNPrice = PayOrder->CnPrice;
    USPrice = PayOrder->UsPrice;
    OrderIndex = PayOrder->OrderIndex;
    StoreID = PayOrder->StoreID;
    OtherInfo = JObject::New();
    OtherInfo->Set("productType", JToken::Create(static_cast<std::int32_t>(Type)));
    OtherInfo->Set("desc", JToken::Create(Desc));
    Client* client = Client::Ins();
    // The pay type is read once, when the product is built; a later configuration change reaches
    // it only when UpdateProducts builds the table again.
    OtherInfo->Set("payType",
                   JToken::Create(client != nullptr && client->Config ? client->Config->TypeName
                                                                      : std::string()));
}

std::string IAPProduct::LocalPrice() const {
    Client* client = Client::Ins();
    if (client != nullptr && client->Config) {
        // Looked up on each call rather than kept in the product, so prices merged by
        // OnPriceUpdate show at the next call without a rebuild.
        Json::JTokenPtr prices = (*client->Config)["IAPPrice"];
        if (prices && prices->IsObject()) {
            Json::JTokenPtr price = prices->AsObject()->Find(StoreID);
            if (price && price->IsValid() && !price->IsNull()) return price->ToString();
        }
    }
    if (ZPlugin::Localization::Localization::Language() == ZPlugin::Localization::LanguageEnum::zh)
        return "\xEF\xBF\xA5" +
               NativeModule::GeneralText(CNPrice);  // U+FFE5, the full-width yen sign
    return "$" + NativeModule::GeneralText(USPrice);
}

// The checks in the answer run in a fixed order: no answer gives null, an offline order gives its
// own goods, an online purchase gives an empty array, and the rest asks the service for the pay
// results. Callers must therefore tell null (not paid or no results) from an empty array (paid,
// nothing to grant here).
void IAPProduct::Consumable(std::function<void(JArrayPtr)> callback, bool isOnline) {
    if (!PayOrder) {
        callback(nullptr);
        return;
    }
    // The table may be rebuilt while the app side pays: keep what the answer needs.
    std::shared_ptr<OrbitPayOrder> order = PayOrder;
    JArrayPtr goods = Goods;
    PayOrder->StartPay(
        1, OtherInfo,
        [](JObjectPtr data, std::function<void(JObjectPtr)> cb) {
            NativeModule::Current().Order(std::move(data), std::move(cb));
        },
        [order, goods, isOnline, callback = std::move(callback)](JObjectPtr answer) {
            if (!answer) {
                callback(nullptr);
                return;
            }
            // Tested before isOnline, so an offline order yields its goods even when the caller
            // passed isOnline as true.
            if (order->isOffine) {
                callback(goods);
                return;
            }
            if (isOnline) {
                callback(JArray::New());
                return;
            }
            OrbitPayOrder::GetPayResult([callback](JArrayPtr results) {
                if (!results) {
                    callback(nullptr);
                    return;
                }
                Client* client = Client::Ins();
                if (client == nullptr || client->IAP == nullptr) {
                    callback(results);
                    return;
                }
                // The table is rebuilt before the callback runs, so the callback sees the new
                // Products. This product may no longer be in it, which is why the lambdas capture
                // no this.
                client->IAP->UpdateProducts([callback, results] { callback(results); });
            });
        });
}

void IAPProduct::Restore(std::function<void(JArrayPtr)> callback) {
    if (!PayOrder) {
        callback(nullptr);
        return;
    }
    // A consumable is turned away before the app side is asked; the callback still runs, with
    // null, so the caller is not left waiting.
    if (Type == IAPProductType::Consumable) {
        callback(nullptr);
        Engine::Log::Info("This Product is Consumable, can not restore!");
        return;
    }
    JArrayPtr goods = Goods;
    // Only the presence of an answer counts here: its content is not read, and the goods passed on
    // are those known when the restore began.
    NativeModule::Current().Restore(PayOrder->ToJson(),
                                    [goods, callback = std::move(callback)](JObjectPtr a) {
                                        callback(a ? goods : JArrayPtr());
                                    });
}

void IAPProduct::CheckSubscription(std::function<void(bool)> callback) {
    if (!PayOrder || Type != IAPProductType::Subscription) {
        callback(false);
        return;
    }
    // A weak handle, because a rebuild may drop this product before the answer comes. In that case
    // IsAvailable is not written, but the callback still gets true for an answer. It works only
    // for a product owned by a shared_ptr, as UpdateProducts creates them.
    std::weak_ptr<IAPProduct> self = weak_from_this();
    NativeModule::Current().CheckSubscription(
        PayOrder->ToJson(), [self, callback = std::move(callback)](JObjectPtr a) {
            auto product = self.lock();
            if (a && product) product->IsAvailable = (*a)["IsAvailable"]->OptBool(false);
            callback(a != nullptr);
        });
}

// --- IAPModule ---------------------------------------------------------------------------------

void IAPModule::Init(Action cb) {
    NativeModule& native = NativeModule::Current();
    native.RegisterEvent(std::string(Defines::IAPUpdateEvent),
                         [this](JObjectPtr prices) { OnPriceUpdate(prices); });
    // The event's own object is ignored: it serves as a signal to fetch the pay results again.
    native.RegisterEvent(std::string(Defines::IAPResultEvent),
                         [this](JObjectPtr) { QueryResults([](JArrayPtr) {}); });
    cb();
}

void IAPModule::OnPriceUpdate(const JObjectPtr& prices) {
    if (!prices) {
        Engine::Log::Warning("IAP.Update without a JSON object, ignored");
        return;
    }
    Client* client = Client::Ins();
    if (client == nullptr || !client->Config) return;
    Json::JTokenPtr current = (*client->Config)["IAPPrice"];
    // Starts from the prices already held, so a partial update keeps the others: with {"a":"$1"}
    // stored, an update of {"b":"$2"} leaves both. A missing or non-object value starts from an
    // empty object.
    JObjectPtr merged = current && current->IsObject() ? current->AsObject() : JObject::New();
    merged->Merge(prices);
    JObjectPtr layer = JObject::New();
    layer->Set("IAPPrice", merged);
    client->Config->UpdateNativeConfig(layer);
}

void IAPModule::Ready() {
    QueryResults([](JArrayPtr) {});
    // The kinds are collected inside the callback because Products is filled only when the order
    // list has been delivered. The map sent is StoreID to type number, such as 2 for a
    // subscription.
    UpdateProducts([this] {
        JObjectPtr kinds = JObject::New();
        for (const auto& [id, product] : Products)
            kinds->Set(product->StoreID, JToken::Create(static_cast<std::int32_t>(product->Type)));
        NativeModule::Current().UpdatePrice(kinds);
    });
}

void IAPModule::UpdateProducts(Action cb) {
    std::string offline;
    if (auto asset = ZPlugin::Update::UResources::Load<Engine::TextAsset>(kOfflineAsset)) {
        offline = asset->Text();
        // This check only logs. The text is still handed to GetOrderList as it was read, and a
        // missing asset leaves it empty.
        if (!offline.empty() && !JArray::OptParse(offline, nullptr))
            Engine::Log::Error("The asset \"OfflineIAP\" is not a JSON array; no products");
    }
    OrbitPayOrder::GetOrderList(
        [this, cb = std::move(cb)](std::vector<OrbitPayOrder> list) {
            // Cleared only when the new list is here, so the old table stays readable while the
            // order list is being fetched. Products held elsewhere live on through their
            // shared_ptr.
            Products.clear();
            for (OrbitPayOrder& order : list) {
                // Copied first, since the order is moved from below.
                const std::int32_t id = order.ID;
                if (Products.contains(id)) {
                    Engine::Log::Error("in-app purchase: product id " + std::to_string(id) +
                                       " is listed twice; the first is kept");
                    continue;
                }
                Products[id] =
                    std::make_shared<IAPProduct>(std::make_shared<OrbitPayOrder>(std::move(order)));
            }
            if (cb) cb();
        },
        offline);
}

void IAPModule::QueryResults(std::function<void(JArrayPtr)> callback) {
    OrbitPayOrder::GetPayResult(std::move(callback));
}

std::vector<std::shared_ptr<IAPProduct>> IAPModule::GetProductList() const {
    std::vector<std::shared_ptr<IAPProduct>> list;
    for (const auto& [id, product] : Products)
        list.push_back(product);
    // The map yields products by id and the sort is stable, so equal OrderIndex values stay in id
    // order: ids 1, 2, 3 with indexes 5, 0, 5 come out as 2, 1, 3.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->OrderIndex < b->OrderIndex; });
    return list;
}

void IAPModule::UpdateResults(const JArrayPtr&, bool) {}

}  // namespace GameClient
