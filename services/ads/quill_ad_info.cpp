/*
 * Turns a JSON ad record into a checked object, then fetches its picture, draws its QR code and
 * claims its reward on request. The constructor throws at the first bad member, so no half-read ad
 * exists. Both picture loaders end in SetPic, which checks and decodes the bytes, has MergeQRCode
 * draw the code and then updates the file cache. Answers that arrive after the owner has expired
 * are dropped without calling back.
 */
#include "services/ads/quill_ad_info.h"

#include <exception>
#include <stdexcept>

#include "client/client_seams.h"
#include "engine/core/log.h"
#include "engine/core/text/text_util.h"
#include "engine/net/loggable_url.h"
#include "engine/net/web_request.h"
#include "engine/platform/data_paths.h"
#include "engine/render/texture.h"
#include "framework/resources/u_resources.h"
#include "services/ads/quill_ads.h"
#include "ui/qr/qr_generator.h"

namespace GameClient {

namespace Json = ZPlugin::Data::Json;
using ZPlugin::Update::UResources;

namespace {

constexpr const char* kPictureFail = "Download Texture Fail! Error:";

[[noreturn]] void Malformed(const std::string& why) {
    throw std::invalid_argument("malformed house-ad record: " + why);
}

// The caller supplies slot so that the token outlives this call; the returned reference points to
// it. A JSON null passes here and is refused by the callers' type checks.
const Json::JTokenPtr& Member(const Json::JObjectPtr& json, const char* name,
                              Json::JTokenPtr& slot) {
    slot = (*json)[name];
    if (!slot || slot->Type() == Json::JType::None) Malformed(std::string("no \"") + name + "\"");
    return slot;
}

std::int32_t IntMember(const Json::JObjectPtr& json, const char* name) {
    Json::JTokenPtr slot;
    const Json::JTokenPtr& t = Member(json, name, slot);
    // The number is read both ways and the results must agree, so 7.5 is refused whether or not
    // GetLong gives a value for it. 3000000000 is whole but fails the range test.
    const std::optional<std::int64_t> v =
        t->Type() == Json::JType::Number ? t->GetLong() : std::nullopt;
    const std::optional<double> d =
        t->Type() == Json::JType::Number ? t->GetDouble() : std::nullopt;
    if (!v || !d || static_cast<double>(*v) != *d || *v < INT32_MIN || *v > INT32_MAX)
        Malformed(std::string("\"") + name + "\" is no 32-bit integer");
    return static_cast<std::int32_t>(*v);
}

std::string TextMember(const Json::JObjectPtr& json, const char* name) {
    Json::JTokenPtr slot;
    const Json::JTokenPtr& t = Member(json, name, slot);
    if (t->Type() != Json::JType::String) Malformed(std::string("\"") + name + "\" is no text");
    return t->AsString();
}

void PictureFailed(const std::string& why, const std::string& url) {
    Engine::Log::Error(std::string(kPictureFail) + why + " (" + Engine::LoggableUrl(url) + ")");
}

}  // namespace

bool QuillAdInfo::IsFetchableUrl(std::string_view url) {
    if (url.size() > MAX_FETCH_URL_BYTES || !Engine::Text::IsValidUtf8(url)) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    // Set by the lambda when a prefix matches, so it holds 7 or 8 once the scheme test has passed.
    // The prefixes must be in lower case, as only the address is folded.
    std::size_t schemeEnd = 0;
    auto startsNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        schemeEnd = prefix.size();
        return true;
    };
    if (!startsNoCase("http://") && !startsNoCase("https://")) return false;
    std::string_view authority = url.substr(schemeEnd);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // A bracketed address holds colons of its own, so the port cut below must not touch it.
    // "[::1]:8080" gives "[::1]", length 5, and passes; "[]" has length 2 and fails, as does a
    // missing bracket, which gives an empty host.
    if (host.starts_with('[')) {
        host = host.substr(0, host.find(']') == std::string_view::npos ? 0 : host.find(']') + 1);
        return host.size() > 2;
    }
    host = host.substr(0, host.find(':'));
    return !host.empty();
}

QuillAdInfo::QuillAdInfo(const Json::JObjectPtr& json) {
    if (!json) Malformed("no object");
    ID = IntMember(json, "id");
    const std::int32_t type = IntMember(json, "type");
    // Tested before the cast, so that ADType holds one of the two named values.
    if (type != 1 && type != 2) Malformed("\"type\" is neither 1 nor 2");
    ADType = static_cast<QuillAdType>(type);
    ADUrl = TextMember(json, "url");
    if (ADUrl.size() > MAX_QR_TEXT_BYTES)
        Malformed("\"url\" of " + std::to_string(ADUrl.size()) + " bytes, over 1024");
    ImageUrl = TextMember(json, "img");
    if (!ImageUrl.empty() && !IsFetchableUrl(ImageUrl))
        Malformed("\"img\" is no fetchable address (" + Engine::LoggableUrl(ImageUrl) + ")");
    const Json::JTokenPtr rewarded = (*json)["rewarded"];
    if (rewarded && rewarded->Type() != Json::JType::None &&
        rewarded->Type() != Json::JType::Null) {
        if (rewarded->Type() != Json::JType::Bool) Malformed("\"rewarded\" is no bool");
        IsRewarded = rewarded->AsBool();
    }
    // Needs ID to be read first. As ID is an integer, the folder name, such as "42", cannot
    // contain a path separator.
    texturePath =
        (Engine::DataPaths::PersistentDataPath() / "ADImages" / std::to_string(ID)).string();
}

Json::JObjectPtr QuillAdInfo::ToJson() const {
    Json::JObjectPtr o = Json::JObject::New();
    o->Add("id", Json::JToken::Create(ID));
    o->Add("type", Json::JToken::Create(static_cast<std::int32_t>(ADType)));
    o->Add("url", Json::JToken::Create(ADUrl));
    o->Add("img", Json::JToken::Create(ImageUrl));
    o->Add("rewarded", Json::JToken::Create(IsRewarded));
    return o;
}

void QuillAdInfo::GetReward(std::function<void(bool)> onDone) {
    Engine::WebForm form;
    QuillAds::AddCommonFields(form);
    form.AddField("adv_id", std::to_string(ID));
    // Keeps the ad alive until the answer comes. The ad must already be held by a shared_ptr, or
    // shared_from_this throws std::bad_weak_ptr.
    auto self = shared_from_this();
    QuillAds::RequestAPI(
        form, QuillAds::ServiceUrl(QuillAds::REWARD_PATH),
        [self, onDone = std::move(onDone)](bool ok, Json::JTokenPtr data, std::string error) {
            if (self->OwnerGone()) return;
            if (!ok) {
                Seams::Call(Seams::ShowTip, error);
                if (onDone) onDone(false);
                return;
            }
            // Marks the claim as made whenever the request succeeds, even if the answer holds no
            // true "reward" and onDone gets false.
            self->IsRewarded = true;
            bool reward = false;
            if (data && data->Type() == Json::JType::Object) {
                const Json::JTokenPtr r = (*data)["reward"];
                reward = r && r->Type() == Json::JType::Bool && r->AsBool();
            }
            if (onDone) onDone(reward);
        });
}

void QuillAdInfo::LoadADTextureAysnc(std::function<void()> onDone) {
    if (ADTexture || ImageUrl.empty()) {
        if (onDone) onDone();
        return;
    }
    // Weak, unlike in GetReward: a pending download does not keep the ad alive. onDone also runs
    // after a failed picture, so callers must look at ADTexture to know whether there is one.
    std::weak_ptr<QuillAdInfo> weak = weak_from_this();
    UResources::LoadAssetAsync(
        CacheDir(), ImageUrl,
        [weak,
         onDone = std::move(onDone)](std::shared_ptr<ZPlugin::Update::CachedUrlRequest> request) {
            const std::shared_ptr<QuillAdInfo> self = weak.lock();
            if (!self || self->OwnerGone() || !request) return;
            self->SetPic(*request);
            if (onDone) onDone();
        },
        PICTURE_SECONDS, MAX_PICTURE_BYTES);
}

void QuillAdInfo::LoadADTexture() {
    if (ADTexture || ImageUrl.empty()) return;
    const auto request = UResources::LoadAsset(CacheDir(), ImageUrl);
    if (request) SetPic(*request);
}

void QuillAdInfo::SetPic(const ZPlugin::Update::CachedUrlRequest& request) {
    std::string error = request.Error();
    std::shared_ptr<Engine::Texture2D> texture;
    std::vector<std::uint8_t> bytes;
    // The error text steers the rest: empty means go on. The cheap checks come first, and the size
    // is peeked before decoding, so a picture 2049 pixels wide is refused without being unpacked.
    if (error.empty()) {
        bytes = request.Bytes();
        const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        int width = 0;
        int height = 0;
        if (bytes.size() > MAX_PICTURE_BYTES) {
            error = Engine::WebRequest::kTooLargeError;
        } else if (!Engine::PeekImageSize(view, width, height)) {
            error = "not a PNG or JPEG picture";
        } else if (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) {
            error = "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                    " px, over 2048 px a side";
        } else {
            try {
                texture = Engine::Texture2D::Decode(view, MAX_PICTURE_SIDE);
            } catch (const std::exception& e) {
                error = e.what();
            }
            // Catches a decoder that returns null without throwing, and an exception whose text is
            // empty.
            if (!texture && error.empty()) error = "no picture";
        }
    }
    if (!error.empty()) {
        PictureFailed(error, ImageUrl);
        // Only pictures that decoded are kept: a damaged cache file is fetched again next time.
        UResources::RemoveAsset(CacheDir(), ImageUrl);
        return;
    }
    // Must come before MergeQRCode, which returns at once while ADTexture is null.
    ADTexture = std::move(texture);
    MergeQRCode();
    if (!request.FromCache()) UResources::SaveAsset(CacheDir(), ImageUrl, request);
}

// A text that cannot be encoded costs only the code: the exception is logged, QRCodeTexture
// becomes null and the picture stays. An empty ADUrl is valid and gives no code.
void QuillAdInfo::MergeQRCode() {
    if (ADUrl.empty() || !ADTexture) return;
    try {
        QRCodeTexture = ZPlugin::QR::QRGenerator::EncodeString(ADUrl, Engine::Color::Black(),
                                                               Engine::Color::White());
        // Point filtering keeps the edges of the squares sharp when the small texture is scaled
        // up.
        QRCodeTexture->filterMode = Engine::FilterMode::Point;
    } catch (const ZPlugin::QR::QRCodeException& e) {
        QRCodeTexture = nullptr;
        Engine::Log::Error(std::string("[QuillAds] no QR code for ad ") + std::to_string(ID) +
                           ": " + e.what());
    }
}

}  // namespace GameClient
