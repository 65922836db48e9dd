/*
 * Loads the enciphered build settings and derives the game's plain fields from three JSON layers.
 * Load picks the downloaded or built-in asset, FromAsset and Decipher turn it into an object, and
 * Set copies the build settings and subscribes to server configuration. Later layer updates pass
 * through UpdateLayer, which merges, re-derives and then notifies. Load itself never calls Update,
 * so the layered fields keep their initial values until the first layer arrives.
 */
#include "client/client_config.h"

#include <exception>

#include "client/client_seams.h"
#include "client/defines.h"
#include "engine/core/log.h"
#include "engine/platform/asset_store.h"
#include "framework/crypto/crypto_error.h"
#include "framework/crypto/des_util.h"
#include "framework/resources/res_manager.h"
#include "framework/resources/u_resources.h"
#include "json/json_exception.h"

namespace GameClient {

using namespace ZPlugin::Data::Json;

namespace {

const std::string kAsset(ClientConfig::ASSET_NAME);

// The configuration object of a loaded asset, or a ClientConfigError.
JObjectPtr FromAsset(const std::shared_ptr<const Engine::Asset>& asset) {
    // Error texts here and in Decipher are predicates that callers append to the asset's name, as
    // in: asset "ClientConfig" is missing.
    if (!asset) throw ClientConfigError("is missing");
    std::shared_ptr<const Engine::TextAsset> text;
    try {
        text = Engine::AssetCast<Engine::TextAsset>(asset);
    } catch (const Engine::InvalidCastError&) {
        throw ClientConfigError("is not a text asset");
    }
    return ClientConfig::Decipher(text->Text());
}

}  // namespace

// The layers start as empty objects, so lookups and the first merge have something to work on.
ClientConfig::ClientConfig()
    : NativeConfig(JObject::New()), ServerConfig(JObject::New()), ThirdConfig(JObject::New()) {}

ClientConfig::~ClientConfig() {
    Detach();
}

JObjectPtr ClientConfig::Decipher(std::string_view enciphered) {
    std::string plain;
    try {
        plain = ZPlugin::Security::DESUtil::DefaultDecrypt(enciphered);
    } catch (const ZPlugin::Security::CryptoError& e) {
        throw ClientConfigError(std::string("cannot be deciphered (") + e.what() + ")");
    }
    JObjectPtr object;
    try {
        object = JObject::Parse(plain);
    } catch (const JsonException&) {
        // A parse failure and a null result share the one error below.
        object = nullptr;
    }
    if (!object) throw ClientConfigError("is not a JSON object");
    return object;
}

std::unique_ptr<ClientConfig> ClientConfig::Load() {
    auto config = std::make_unique<ClientConfig>();
    auto& resources = ZPlugin::Update::ResManager::Ins();
    const bool downloaded =
        resources.ReqFile(ZPlugin::Update::ResManager::DownloadName(kAsset)).has_value();
    JObjectPtr data;
    if (downloaded) {
        try {
            // A failure here leaves `data` null, which is what sends control to the built-in
            // asset. Only ClientConfigError is caught; other exceptions leave Load.
            data = FromAsset(ZPlugin::Update::UResources::Load(kAsset));
        } catch (const ClientConfigError& e) {
            Engine::Log::Error("The downloaded build configuration \"" + kAsset + "\" " + e.what() +
                               "; the built-in one is used instead");
        }
    }
    if (!data) {
        try {
            data = FromAsset(Engine::AssetStore::Main().Load(kAsset));
        } catch (const ClientConfigError& e) {
            throw ClientConfigError("The built-in build configuration asset \"" + kAsset + "\" " +
                                    e.what() + "; the game cannot start");
        }
    }
    // Set registers a callback holding this object's address; returning the unique_ptr moves
    // ownership but not the object, so the address stays valid.
    config->Set(data);
    return config;
}

std::int32_t ClientConfig::BuiltInVersionCode() {
    try {
        // Reads the asset store directly, bypassing the patch overlay. A missing key also gives 0.
        return FromAsset(Engine::AssetStore::Main().Load(kAsset))["VersionCode"]->OptInt(0);
    } catch (const ClientConfigError& e) {
        Engine::Log::Error("The built-in build configuration asset \"" + kAsset + "\" " + e.what());
        return 0;
    }
}

void ClientConfig::Set(JObjectPtr data) {
    if (!data) data = JObject::New();
    Version = data["Version"]->OptString("");
    VersionCode = data["VersionCode"]->OptInt(0);
    TVMode = data["TVMode"]->OptBool(false) || developerTVMode;
    Log = data["Log"]->OptBool(false);
    ShowFPS = data["ShowFPS"]->OptBool(false);
    // Dropping the old subscription first means a repeated Set still leaves one callback, not two.
    Detach();
    serverToken_ = Seams::ServerConfigInited.Add(
        [this](JObjectPtr server) { UpdateServerConfig(std::move(server)); });
}

void ClientConfig::Detach() {
    if (serverToken_ != 0) Seams::ServerConfigInited.Remove(serverToken_);
    // Zero marks "not subscribed", so the destructor can call Detach again after the client
    // already has.
    serverToken_ = 0;
}

JObjectPtr ClientConfig::ToJson() const {
    auto o = JObject::New();
    o->Set("TVMode", TVMode);
    o->Set("Log", Log);
    o->Set("ShowFPS", ShowFPS);
    return o;
}

JTokenPtr ClientConfig::operator[](std::string_view name) const {
    // With InterShow 4 in the server layer and 6 in the third, the result is 6; if the third holds
    // null, it is 4.
    if (JTokenPtr t = (*ThirdConfig)[name]; t->IsValid()) return t;
    if (JTokenPtr t = (*ServerConfig)[name]; t->IsValid()) return t;
    return (*NativeConfig)[name];
}

void ClientConfig::UpdateLayer(JObjectPtr& layer, const JObjectPtr& data) {
    if (data) {
        // Merging keeps keys from earlier updates that the new data does not mention. Update runs
        // before OnChange, so listeners read the new fields.
        layer->Merge(data);
        Update();
    }
    OnChange.Invoke();
}

void ClientConfig::UpdateNativeConfig(JObjectPtr data) {
    UpdateLayer(NativeConfig, data);
}
void ClientConfig::UpdateServerConfig(JObjectPtr data) {
    UpdateLayer(ServerConfig, data);
}
void ClientConfig::UpdateThirdConfig(JObjectPtr data) {
    UpdateLayer(ThirdConfig, data);
}

void ClientConfig::Update() {
    const ClientConfig& c = *this;
    // Passing the current value as the default keeps it when no layer has the key.
    TypeName = c["TypeName"]->OptString(TypeName);

    // Reset to false whenever no layer holds the key.
    CanAutoLogin = c["CanAutoLogin"]->OptBool(false);
    SupportPay = c["SupportPay"]->OptBool(false);
    SupportQuit = c["SupportQuit"]->OptBool(false);
    SupportReview = c["SupportReview"]->OptBool(false);
    UseQuill = c["UseQuill"]->OptBool(false);
    QuillAppID = c["QuillAppID"]->OptString("");
    IsVerdan = c["IsVerdan"]->OptBool(false);

    // Keep what an earlier update (or the initial value) gave.
    SupportIAP = c["SupportIAP"]->OptBool(SupportIAP);
    // SupportUserCenter, for example, starts true and stays so until a layer supplies false.
    SupportFeedback = c["SupportFeedback"]->OptBool(SupportFeedback);
    SupportUserCenter = c["SupportUserCenter"]->OptBool(SupportUserCenter);
    SupportCDKey = c["SupportCDKey"]->OptBool(SupportCDKey);
    SupportQRCode = c["SupportQRCode"]->OptBool(SupportQRCode);
    SupportShare = c["SupportShare"]->OptBool(SupportShare);
    SupportLeaderboard = c["SupportLeaderboard"]->OptBool(SupportLeaderboard);
    SupportSNS = c["SupportSNS"]->OptBool(SupportSNS);
    SupportMoreGame = c["SupportMoreGame"]->OptBool(SupportMoreGame);

    // Calling an empty std::function throws, hence the test. Both addresses come from seams, not
    // layers, and are fetched again on each update, so a seam filled later shows only after the
    // next one.
    CheckUpdateURL = Seams::CheckUpdateURL ? Seams::CheckUpdateURL() : std::nullopt;
    FeedbackURL = Seams::FeedbackURL ? Seams::FeedbackURL() : std::nullopt;

    // Falls back to the built-in address, not to the previous value.
    ShareURL = c["share_url"]->OptString(Defines::ORBIT_SHARE_URL);

    // BigRewardShow starts at 5; a layer value of 8 replaces it and becomes the next default.
    BigRewardShow = c["BigRewardShow"]->OptInt(BigRewardShow);
    InterShow = c["InterShow"]->OptInt(InterShow);

    // Null when no layer holds the key, so readers must test it.
    AdHideTime = c["AdHideTime"]->OptArray(nullptr);
}

}  // namespace GameClient
