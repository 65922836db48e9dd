#include "services/ads/ads_module.h"

#include <array>

#include "client/client.h"
#include "client/client_config.h"
#include "client/client_seams.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_layout.h"
#include "screens/common/wait_tip.h"
#include "screens/dialogs/quill_ad_dialog.h"
#include "services/ads/quill_ad_info.h"
#include "services/ads/quill_ads.h"
#include "services/native/native_module.h"

namespace GameClient {

void AdsModule::Init(Action cb) {
    cb();
    NativeModule::Current().InitAds();
}

void AdsModule::Ready() {
    const Client* client = Client::Ins();
    if (client == nullptr || !client->Config || !client->Config->TVMode) return;
    QuillAds = std::make_shared<GameClient::QuillAds>();
    QuillAds->Init();
}

void AdsModule::Destroy() {
    videoShowing_ = false;
    QuillAds.reset();
}

std::shared_ptr<QuillAdInfo> AdsModule::QuillAdInfo() const {
    return QuillAds ? QuillAds->AdInfo : nullptr;
}

bool AdsModule::IsQuillAdReady() const {
    return QuillAds && QuillAds->IsShow();
}

void AdsModule::ShowQuillAd(std::function<void(bool)> onReward) {
    if (!QuillAds) return;
    if (QuillAds->AdInfo && !QuillAds->AdInfo->IsRewarded) {
        QuillAdDialog::Show(std::move(onReward));
        return;
    }
    WaitTip::Show();
    QuillAds->GetAd([onReward = std::move(onReward)](
                        bool ok, std::shared_ptr<GameClient::QuillAdInfo>, std::string error) {
        WaitTip::Hide();
        if (ok) {
            QuillAdDialog::Show(onReward);
            return;
        }
        Seams::Call(Seams::ShowTip, error);
        if (onReward) onReward(false);
    });
}

void AdsModule::CloseQuillAd() {
    if (QuillAds) QuillAds->GetAd(nullptr);
}

bool AdsModule::IsVideoReady(const std::string& placement) {
    return NativeModule::Current().IsVideoAdsReady(placement);
}

bool AdsModule::VideoShowing() {
    if (videoShowing_ && Engine::Time::unscaledTime() - videoSentAt_ >= VIDEO_ANSWER_SECONDS) {
        videoShowing_ = false;
        Engine::Log::Info("[AdModule] no finish answer of the rewarded video after 120 s");
    }
    return videoShowing_;
}

void AdsModule::ShowVideo(const std::string& placement, NativeCallback start,
                          NativeCallback finish) {
    if (VideoShowing()) {
        Engine::Log::Warning("[AdModule] a rewarded video is already showing");
        return;
    }
    const int serial = ++videoSerial_;
    NativeModule::Current().ShowVideoAds(
        placement, std::move(start),
        [this, serial, finish = std::move(finish)](ZPlugin::Data::Json::JObjectPtr answer) {
            if (serial == videoSerial_) videoShowing_ = false;
            if (finish) finish(std::move(answer));
        });
    videoShowing_ = true;
    videoSentAt_ = Engine::Time::unscaledTime();
}

void AdsModule::ShowInter(const std::string& placement, NativeCallback start,
                          NativeCallback finish) {
    NativeModule::Current().ShowInterAds(placement, std::move(start), std::move(finish));
}

void AdsModule::ShowBanner(const std::string& placement) {
    NativeModule::Current().ShowBannerAds(placement);
}

void AdsModule::HideBanner() {
    NativeModule::Current().HideBannerAds();
}

void AdsModule::ShowNative(Engine::RectTransform* rect, const Engine::Camera* mainCamera,
                           const std::string& placement) {
    if (rect == nullptr) {
        Engine::Log::Error("[AdModule]:ShowNative Rect is NULL");
        return;
    }
    NativeModule::Current().ShowNativeAds(placement, GetCornerInfo(*rect, mainCamera));
}

void AdsModule::HideNative() {
    NativeModule::Current().HideNativeAds();
}

void AdsModule::ShowFloat(Engine::RectTransform* rect, const Engine::Camera* mainCamera,
                          const std::string& placement) {
    if (rect == nullptr) {
        Engine::Log::Error("[AdModule]:ShowFloat Rect is NULL");
        return;
    }
    NativeModule::Current().ShowFloatAds(placement, GetCornerInfo(*rect, mainCamera));
}

void AdsModule::HideFloat() {
    NativeModule::Current().HideFloatAds();
}

void AdsModule::ShowBox(Engine::RectTransform* rect, const Engine::Camera* mainCamera,
                        const std::string& placement) {
    if (rect == nullptr) {
        Engine::Log::Error("[AdModule]:ShowBox Rect is NULL");
        return;
    }
    NativeModule::Current().ShowBoxAds(placement, GetCornerInfo(*rect, mainCamera));
}

void AdsModule::HideBox() {
    NativeModule::Current().HideBoxAds();
}

std::string AdsModule::GetCornerInfo(Engine::RectTransform& rect,
                                     const Engine::Camera* mainCamera) {
    const std::array<Engine::Vector3, 4> corners = Engine::UI::RectLayout::WorldCorners(rect);
    auto fraction = [mainCamera](Engine::Vector3 world) {
        const Engine::Vector2 screen =
            Engine::UI::RectLayout::WorldToScreenPoint(mainCamera, world);
        if (mainCamera != nullptr) {
            const Engine::Vector3 view =
                mainCamera->ScreenToViewportPoint(Engine::Vector3(screen.x, screen.y, 0));
            return Engine::Vector2(view.x, view.y);
        }
        return Engine::Vector2(screen.x / static_cast<float>(Engine::Screen::Width()),
                               screen.y / static_cast<float>(Engine::Screen::Height()));
    };
    const Engine::Vector2 topLeft = fraction(corners[1]);
    const Engine::Vector2 bottomRight = fraction(corners[3]);
    return NativeModule::GeneralText(topLeft.x) + "|" + NativeModule::GeneralText(1 - topLeft.y) +
           "|" + NativeModule::GeneralText(bottomRight.x - topLeft.x) + "|" +
           NativeModule::GeneralText(topLeft.y - bottomRight.y);
}

}  // namespace GameClient
