// One house ad of the maker's own ad service (TV edition): its record, its picture with the QR
// code of its address, and the claim of its reward, which the service grants once per ad.
//
// Records are checked on arrival: a record that breaks a rule below raises
// std::invalid_argument and the fetch that brought it fails. The picture comes through the URL
// file cache, one folder per ad; only a picture that decoded is stored there, and a cached file
// that no longer decodes is deleted so that the next show downloads it again. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "json/jtoken.h"

namespace Engine {
class Texture2D;
}

namespace ZPlugin::Update {
class CachedUrlRequest;
}

namespace GameClient {

enum class QuillAdType { Install = 1, View = 2 };

class QuillAdInfo : public ZPlugin::Data::Json::IToJson,
                    public std::enable_shared_from_this<QuillAdInfo> {
public:
    /// A QR target is only shown, never opened: its one limit is what a code can hold.
    static constexpr std::size_t MAX_QR_TEXT_BYTES = 1024;
    /// Addresses the game fetches (the picture's).
    static constexpr std::size_t MAX_FETCH_URL_BYTES = 2048;
    /// Picture limits: bytes on the wire or on disk, and pixels a side.
    static constexpr std::uint64_t MAX_PICTURE_BYTES = 4u << 20;
    static constexpr int MAX_PICTURE_SIDE = 2048;
    /// Seconds of the engine's unscaled clock a picture download may take.
    static constexpr double PICTURE_SECONDS = 20;

    std::int32_t ID = 0;
    QuillAdType ADType = QuillAdType::Install;
    std::string ADUrl;
    std::string ImageUrl;
    bool IsRewarded = false;
    std::shared_ptr<Engine::Texture2D> ADTexture;
    std::shared_ptr<Engine::Texture2D> QRCodeTexture;
    /// "<data>/ADImages/<ID>".
    std::string texturePath;

    /// Reads an ad record: "id" a 32-bit integer, "type" 1 or 2, "url" a text of at most
    /// 1024 bytes, "img" a fetchable address or empty, "rewarded" a bool when present.
    explicit QuillAdInfo(const ZPlugin::Data::Json::JObjectPtr& json);

    /// {"id", "type", "url", "img", "rewarded"}.
    ZPlugin::Data::Json::JObjectPtr ToJson() const override;

    /// Claims the reward: `onDone(granted)`. A failure shows its text as a tip and answers false.
    void GetReward(std::function<void(bool)> onDone);
    /// Loads the picture (cache, else network), then calls `onDone`; at once when it is loaded
    /// already or the ad has none. Nothing is called once the ad is gone.
    void LoadADTextureAysnc(std::function<void()> onDone);
    /// The same, blocking.
    void LoadADTexture();
    /// Takes a finished picture read: the texture and its QR code, or one error line.
    void SetPic(const ZPlugin::Update::CachedUrlRequest& request);
    /// The QR code of `ADUrl`, once the picture is loaded.
    void MergeQRCode();

    /// The folder given to the URL cache: `texturePath` + "/".
    std::string CacheDir() const { return texturePath + "/"; }
    /// The owner's life: requests answered after it ended do nothing (a client restart).
    void SetOwner(std::weak_ptr<void> owner) {
        owner_ = std::move(owner);
        ownerSet_ = true;
    }

    /// An address the game may fetch: http:// or https:// (any case), a host, valid UTF-8, no
    /// spaces or control characters, at most 2048 bytes.
    static bool IsFetchableUrl(std::string_view url);

private:
    bool OwnerGone() const { return ownerSet_ && owner_.expired(); }

    std::weak_ptr<void> owner_;
    bool ownerSet_ = false;
};

}  // namespace GameClient
