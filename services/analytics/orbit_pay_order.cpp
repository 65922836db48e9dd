/*
 * Turns product records into OrbitPayOrder objects and carries them through payment. GetOrderList
 * marks catalogue products with isOffine, and StartPay reads that flag to choose between calling
 * the native pay function directly and first creating an order through RequestAPI. GetPayResult
 * expands confirmed payments into a flat list of goods. The request callbacks ignore both error
 * arguments and judge by the shape of ret, so network errors, application errors and unexpected
 * results end alike.
 */
#include "services/analytics/orbit_pay_order.h"

#include <exception>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "services/analytics/orbit_center.h"

namespace ZPlugin::OrbitCenter {

namespace Json = Data::Json;
using Json::JArray;
using Json::JArrayPtr;
using Json::JObjectPtr;
using Json::JObject;
using Json::JToken;
using Json::JTokenPtr;

namespace {

JTokenPtr Uid() {
    const std::optional<std::string>& uid = OrbitCenter::CurUid();
    return uid ? JToken::Create(*uid) : JToken::Create(nullptr);
}

// {"appId", "pkgType", "udid", "uid"}: the identity every order request carries.
JObjectPtr Identity() {
    JObjectPtr p = JObject::New();
    // Read afresh on each call; without a config the identifiers become empty strings and the
    // request still goes out.
    const auto& config = OrbitCenter::AppConfig();
    p->Set("appId", JToken::Create(config ? config->AppID() : std::string()));
    p->Set("pkgType", JToken::Create(config ? config->PkgType() : std::string()));
    p->Set("udid", JToken::Create(config ? config->UDID() : std::string()));
    p->Set("uid", Uid());
    return p;
}

std::string Desc(const JObjectPtr& otherInfo) {
    return otherInfo ? (*otherInfo)["desc"]->OptString("") : std::string();
}

std::int32_t ProductType(const JObjectPtr& otherInfo) {
    return otherInfo ? (*otherInfo)["productType"]->OptInt(0) : 0;
}

}  // namespace

// Throws on a bad record, so code that builds one directly needs a handler; FromRecords supplies
// one for lists. googlePlayID alone is read with OptString, which lets a record without a store id
// through.
OrbitPayOrder::OrbitPayOrder(const JObjectPtr& data)
    : ID((*data)["id"]->AsInt()),
      Name((*data)["name"]->AsString()),
      Payload((*data)["payload"]->AsArray()),
      Info((*data)["info"]->AsObject()),
      UsPrice((*data)["usPrice"]->AsFloat()),
      CnPrice((*data)["cnPrice"]->AsFloat()),
      OrderIndex((*data)["order"]->AsInt()),
      StoreID((*data)["googlePlayID"]->OptString("")) {
    // A null pointer from AsArray or AsObject is refused here, so a constructed product starts out
    // with both.
    if (!Payload || !Info) throw Json::JsonException("payload or info is null");
}

JObjectPtr OrbitPayOrder::ToJson() const {
    JObjectPtr o = JObject::New();
    o->Set("id", JToken::Create(ID));
    o->Set("name", JToken::Create(Name));
    o->Set("storeID", JToken::Create(StoreID));
    o->Set("uid", Uid());
    o->Set("usPrice", JToken::Create(UsPrice));
    o->Set("cnPrice", JToken::Create(CnPrice));
    return o;
}

std::vector<OrbitPayOrder> OrbitPayOrder::FromRecords(const JArrayPtr& records,
                                                      const char* origin) {
    std::vector<OrbitPayOrder> list;
    if (!records) return list;
    for (std::int32_t i = 0; i < records->Count(); ++i) {
        try {
            JTokenPtr record = (*records)[i];
            if (!record || !record->IsObject()) throw Json::JsonException("not a JSON object");
            // The constructor may throw here, and emplace_back then leaves the list as it was.
            // Records [good, 5, good] yield two products and an error line for record 1.
            list.emplace_back(record->AsObject());
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[OrbitCenter] ") + origin + ": product record " +
                               std::to_string(i) + " skipped: " + e.what());
        }
    }
    return list;
}

void OrbitPayOrder::GetOrderList(std::function<void(std::vector<OrbitPayOrder>)> cb,
                                 const std::string& offineIAP) {
    if (offineIAP.empty()) {
        OrbitCenter::RequestAPI(
            "Order.GetList", Identity(),
            [cb = std::move(cb)](const std::optional<std::string>&,
                                 const std::optional<std::string>&, JTokenPtr ret) {
                // Errors and non-array results become a null pointer, which FromRecords turns into
                // an empty list, so the caller cannot tell a failed request from an empty
                // catalogue.
                JArrayPtr records = ret && ret->IsArray() ? ret->AsArray() : Json::JArrayPtr();
                cb(FromRecords(records, "Order.GetList"));
            });
        return;
    }
    std::vector<OrbitPayOrder> list =
        FromRecords(JArray::OptParse(offineIAP, JArray::New()), "OfflineIAP");
    // Set before the hand-over, since StartPay would otherwise ask the service to create an order.
    for (OrbitPayOrder& order : list)
        order.isOffine = true;
    cb(std::move(list));
}

void OrbitPayOrder::StartPay(std::int32_t count, const JObjectPtr& otherInfo,
                             NativePayFunc nativePayFunc,
                             std::function<void(JObjectPtr)> cb) const {
    // No order is created on this path, so the pay data carries the catalogue prices and has no
    // orderId or ext.
    if (isOffine) {
        // The record's own members and prices, as ToJson has them, then the purchase's.
        JObjectPtr data = ToJson();
        data->Set("count", JToken::Create(count));
        data->Set("desc", JToken::Create(Desc(otherInfo)));
        data->Set("type", JToken::Create(ProductType(otherInfo)));
        nativePayFunc(data, std::move(cb));
        return;
    }
    JObjectPtr p = Identity();
    p->Set("id", JToken::Create(ID));
    p->Set("count", JToken::Create(count));
    p->Set("payType",
           JToken::Create(otherInfo ? (*otherInfo)["payType"]->OptString("") : std::string()));
    // The reply comes after StartPay has returned, when this object may be gone, so the callback
    // keeps its own copy.
    auto self = std::make_shared<OrbitPayOrder>(*this);
    OrbitCenter::RequestAPI(
        "Order.CreateOrder", p,
        [self, count, otherInfo, pay = std::move(nativePayFunc), cb = std::move(cb)](
            const std::optional<std::string>&, const std::optional<std::string>&, JTokenPtr ret) {
            if (!ret || !ret->IsObject()) {
                cb(nullptr);
                return;
            }
            JObjectPtr reply = ret->AsObject();
            JObjectPtr data;
            try {
                data = JObject::New();
                data->Set("id", JToken::Create(self->ID));
                data->Set("name", JToken::Create(self->Name));
                data->Set("storeID", JToken::Create(self->StoreID));
                data->Set("uid", Uid());
                // Prices come from the reply, not from the product. A missing or mistyped price or
                // orderId throws and ends in cb(nullptr) before payment starts.
                data->Set("usPrice", JToken::Create((*reply)["usPrice"]->AsFloat()));
                data->Set("cnPrice", JToken::Create((*reply)["cnPrice"]->AsFloat()));
                data->Set("orderId", JToken::Create((*reply)["orderId"]->AsString()));
                data->Set("count", JToken::Create(count));
                data->Set("desc", JToken::Create(Desc(otherInfo)));
                data->Set("type", JToken::Create(ProductType(otherInfo)));
                JTokenPtr ext = reply->Find("ext");
                // A missing or non-object ext becomes an empty object instead of failing the
                // order.
                data->Set("ext", ext && ext->IsObject() ? ext : JObject::New());
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("[OrbitCenter] Order.CreateOrder: malformed "
                                               "result: ") +
                                   e.what());
                cb(nullptr);
                return;
            }
            // Kept outside the try, so an exception from the pay function is not taken for a
            // malformed reply, which could run cb a second time.
            pay(data, cb);
        });
}

void OrbitPayOrder::GetPayResult(std::function<void(JArrayPtr)> cb) {
    OrbitCenter::RequestAPI(
        "Order.GetPayResult", Identity(),
        [cb = std::move(cb)](const std::optional<std::string>&, const std::optional<std::string>&,
                             JTokenPtr ret) {
            if (!ret || !ret->IsArray()) {
                cb(nullptr);
                return;
            }
            JArrayPtr list = ret->AsArray();
            JArrayPtr result = JArray::New();
            std::int64_t total = 0;
            for (std::int32_t i = 0; i < list->Count(); ++i) {
                JArrayPtr payload;
                std::int32_t count = 0;
                try {
                    JTokenPtr element = (*list)[i];
                    if (!element || !element->IsObject())
                        throw Json::JsonException("not a JSON object");
                    payload = (*element)["payload"]->AsArray();
                    count = (*element)["count"]->AsInt();
                    if (!payload) throw Json::JsonException("payload is null");
                } catch (const std::exception& e) {
                    Engine::Log::Error("[OrbitCenter] Order.GetPayResult: element " +
                                       std::to_string(i) + " skipped: " + e.what());
                    continue;
                }
                if (count < 1) continue;
                // Multiplied in 64 bits, as the product of two 32-bit factors can exceed 32 bits.
                // A payload of 3 items with count 4 adds 12.
                total += std::int64_t{payload->Count()} * count;
                // Checked before copying, so an oversized element is refused before it is
                // expanded. Exactly 10000 items pass; one more discards the whole result, earlier
                // elements included.
                if (total > MAX_RESULT_ITEMS) {
                    Engine::Log::Error(
                        "[OrbitCenter] Order.GetPayResult: more than 10000 "
                        "items, refused");
                    cb(nullptr);
                    return;
                }
                // Whole payloads repeat in order: [a, b] with count 2 gives a, b, a, b. Copy gives
                // every entry its own token.
                for (std::int32_t k = 0; k < count; ++k) {
                    for (std::int32_t j = 0; j < payload->Count(); ++j)
                        result->Add((*payload)[j]->Copy());
                }
            }
            cb(result);
        });
}

}  // namespace ZPlugin::OrbitCenter
