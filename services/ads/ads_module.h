// The client module through which the game shows ads: every kind is shown by the app side; the
// module forwards the requests and turns a widget's rectangle into the text the app side reads
// for ads placed over the game. One rewarded video is outstanding at a time, so that two presses
// before the first answer cannot start two videos and pay twice for one watch.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/base_module.h"
#include "services/native/native_delegate.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

namespace GameClient {

class QuillAds;
class QuillAdInfo;

class AdsModule : public BaseModule {
public:
    /// Unscaled seconds after which a rewarded video without a finish answer no longer counts
    /// as showing (the app side may never answer).
    static constexpr float VIDEO_ANSWER_SECONDS = 120;

    /// Calls `cb` first, then asks the app side to initialise its ads.
    void Init(Action cb) override;
    /// In TV mode makes the house-ad client, which fetches the first house ad.
    void Ready() override;
    /// Forgets an outstanding video and the house-ad client (a restart).
    void Destroy() override;

    // --- house ads (TV edition; outside it there is no client and these do nothing) -----------
    /// The house-ad client; null outside TV mode.
    std::shared_ptr<GameClient::QuillAds> QuillAds;
    /// The current house ad; null outside TV mode and until a fetch succeeded.
    std::shared_ptr<GameClient::QuillAdInfo> QuillAdInfo() const;
    /// False outside TV mode and inside the hide window.
    bool IsQuillAdReady() const;
    /// Opens the house-ad dialog, fetching an ad first (under the busy indicator) when there is
    /// none or the current one was rewarded; a failed fetch shows its text as a tip and answers
    /// `onReward(false)`.
    void ShowQuillAd(std::function<void(bool)> onReward);
    /// The house-ad dialog closed: fetches the next ad.
    void CloseQuillAd();

    bool IsVideoReady(const std::string& placement = "");
    /// Sends nothing while another rewarded video is outstanding (one warning).
    void ShowVideo(const std::string& placement, NativeCallback start, NativeCallback finish);
    void ShowInter(const std::string& placement, NativeCallback start, NativeCallback finish);
    void ShowBanner(const std::string& placement = "");
    void HideBanner();
    /// Placed ads: `rect` is the widget's rectangle, `mainCamera` its canvas's camera or null for
    /// a screen-space canvas. Without a rect: an error line, nothing sent.
    void ShowNative(Engine::RectTransform* rect, const Engine::Camera* mainCamera,
                    const std::string& placement = "");
    void HideNative();
    void ShowFloat(Engine::RectTransform* rect, const Engine::Camera* mainCamera,
                   const std::string& placement = "");
    void HideFloat();
    void ShowBox(Engine::RectTransform* rect, const Engine::Camera* mainCamera,
                 const std::string& placement = "");
    void HideBox();

    /// The application came back: an outstanding video no longer counts.
    void OnApplicationResume() { videoShowing_ = false; }
    /// Whether a rewarded video is outstanding.
    bool VideoShowing();

    /// "left|top|width|height" as fractions of the view from its top-left corner, each in the
    /// invariant general form of a single-precision value.
    static std::string GetCornerInfo(Engine::RectTransform& rect, const Engine::Camera* mainCamera);

private:
    bool videoShowing_ = false;
    float videoSentAt_ = 0;
    /// Counts the videos sent, so that a late finish answer of an abandoned one clears nothing.
    int videoSerial_ = 0;
};

}  // namespace GameClient
