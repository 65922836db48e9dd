// Where the client layer reaches subsystems that are joined later: the boards,
// tips, the level controller, the quad sprite, the audio and effect managers,
// the analytics client and the platform modules. Each seam is a named function
// that does nothing (or answers its stated empty value) until the subsystem
// that owns the real operation fills it at start-up; tests fill them with fakes.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/base_module.h"
#include "engine/core/delegate.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "json/jtoken.h"

namespace Engine {
class Asset;
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameClient {

class AdsModule;
class NotificationModule;

struct Seams {
    // --- screens -------------------------------------------------------------------------
    /// The toast (CommonTip.Show) with a display text.
    static inline std::function<void(const std::string& text)> ShowTip;
    /// The gift-box board (BigRewardBoard.Show).
    static inline std::function<void()> ShowBigRewardBoard;
    /// The key-chest board (RewardBoard.Show).
    static inline std::function<void()> ShowRewardBoard;

    /// The shop redraws its chosen-item images (the shop's RefreshImg).
    static inline std::function<void()> RefreshShopImages;

    // --- UI toolkit ----------------------------------------------------------------------
    /// Shows an address as a QR code (QRCodeDialog.Show), where a television cannot open it.
    static inline std::function<void(const std::string& url)> ShowQRCodeDialog;

    /// The sprite named `spriteName` of the atlas at `atlasPath` (Atlas.GetSprite); null when none.
    static inline std::function<std::shared_ptr<const Engine::Asset>(const std::string& atlasPath,
                                                                     const std::string& spriteName)>
        LoadSprite;
    /// Shows a sprite on the image of `image`, at the sprite's native size when asked.
    static inline std::function<void(Engine::SceneObject& image,
                                     std::shared_ptr<const Engine::Asset> sprite, bool nativeSize)>
        SetImageSprite;
    /// Tints the image of `image`.
    static inline std::function<void(Engine::SceneObject& image, Engine::Color tint)>
        SetImageColor;
    /// Sets the text of the text component of `label`.
    static inline std::function<void(Engine::SceneObject& label, const std::string& text)> SetText;
    /// Makes the button of `button` interactable or not.
    static inline std::function<void(Engine::SceneObject& button, bool interactable)>
        SetInteractable;

    // --- gameplay ------------------------------------------------------------------------
    /// Every car of the level reloads its model (GameManager.RefreshMod).
    static inline std::function<void()> RefreshCarModels;
    /// Puts a background texture on the quad sprite of the background object
    /// (PotSprite.Texture); the texture may be null when it is missing.
    static inline std::function<void(Engine::SceneObject& background,
                                     std::shared_ptr<const Engine::Asset> texture)>
        SetBackgroundTexture;
    /// Shows the atlas sprite `spriteName` on the sprite renderer of `target`.
    static inline std::function<void(Engine::SceneObject& target,
                                     std::shared_ptr<const Engine::Asset> atlas,
                                     const std::string& spriteName)>
        SetRendererSprite;
    /// Plays a pooled effect by name at a position, optionally parented (EffectManager.PlayEffect).
    static inline std::function<void(const std::string& name, Engine::Vector3 position,
                                     Engine::Transform* parent)>
        PlayEffect;

    // --- audio ---------------------------------------------------------------------------
    /// A one-shot on the sound-effect player ("Audio/EatCoin").
    static inline std::function<void(const std::string& path)> PlaySound;

    // --- analytics client ----------------------------------------------------------------
    /// The patch version code of the updater (UpdateManager.PatchVersionCode); empty: -1, no patch.
    static inline std::function<std::int32_t()> PatchVersionCode;
    /// The update-check address (OrbitCenter.CheckUpdateURL); empty: none yet.
    static inline std::function<std::optional<std::string>()> CheckUpdateURL;
    /// The feedback address (OrbitCenter.FeedBackURL); empty: none yet.
    static inline std::function<std::optional<std::string>()> FeedbackURL;
    /// Raised by the analytics client with the server's configuration
    /// (OrbitCenter.OnConfigInited); the configuration's server layer listens.
    static inline Engine::Delegate<ZPlugin::Data::Json::JObjectPtr> ServerConfigInited;

    // --- platform modules ----------------------------------------------------------------
    /// Schedules the repeating local notifications (NotificationModule.Register).
    static inline std::function<void(NotificationModule&)> NotificationRegister;
    /// Clears the scheduled local notifications (NotificationModule.Clean).
    static inline std::function<void(NotificationModule&)> NotificationClean;
    /// The application resumed (AdsModule.OnApplicationResume).
    static inline std::function<void(AdsModule&)> AdsResume;
    static inline std::function<void(AdsModule&, const std::string& placement)> AdsShowBanner;
    static inline std::function<void(AdsModule&)> AdsHideBanner;
    /// Whether a rewarded video is ready; empty: none is.
    static inline std::function<bool(AdsModule&, const std::string& placement)> AdsIsVideoReady;
    /// Shows a rewarded video; the finish answer carries "Status" (null: not watched).
    static inline std::function<void(AdsModule&, const std::string& placement, Action start,
                                     std::function<void(ZPlugin::Data::Json::JObjectPtr)> finish)>
        AdsShowVideo;
    static inline std::function<void(AdsModule&, const std::string& placement, Action start,
                                     Action finish)>
        AdsShowInter;

    /// Empties every seam (tests).
    static void Reset();

    /// Calls a seam when it is filled.
    template <class Fn, class... Args>
    static void Call(const Fn& seam, Args&&... args) {
        if (seam) seam(std::forward<Args>(args)...);
    }
};

}  // namespace GameClient
