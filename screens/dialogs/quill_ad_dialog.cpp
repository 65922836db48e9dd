/*
 * Shows the current house ad with its QR code and lets the player claim its reward. `Show` opens
 * the dialog only when there is an ad; `OnUIShowArgs` then resets the widgets, starts loading the
 * textures and starts the timer that reveals the close button. Loading and claiming answer through
 * callbacks, which hold a weak copy of the `open_` token and leave the dialog alone once it has
 * expired. `OnUIClose` drops that token, cancels the timer and tells the ads module.
 */
#include "screens/dialogs/quill_ad_dialog.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/client.h"
#include "client/client_seams.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/any_args.h"
#include "engine/reflect/reflect.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "framework/localization/localized_util.h"
#include "screens/boot/mod_menu.h"
#include "services/ads/ads_module.h"
#include "services/ads/quill_ad_info.h"

namespace {

// Null without a client as well as without an ads module, so callers need to test only one
// pointer. It is looked up on each use, not kept.
GameClient::AdsModule* Ads() {
    GameClient::Client* client = GameClient::Client::Ins();
    return client != nullptr ? client->Ads : nullptr;
}

}  // namespace

void QuillAdDialog::Show(std::function<void(bool)> onReward) {
    GameClient::AdsModule* ads = Ads();
    if (ads == nullptr || !ads->QuillAdInfo()) return;
    ModMenu* menu = ModMenu::Ins();
    if (menu == nullptr) {
        Engine::Log::Error("QuillAdDialog.Show: no ModMenu to open the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{"UI/AlphaBGBlock", std::string(ITEM_NAME)},
                  Engine::PackArgs(std::move(onReward)));
}

void QuillAdDialog::OnUIShowArgs(std::function<void(bool)> reward) {
    onReward = std::move(reward);
    GameClient::AdsModule* ads = Ads();
    info = ads != nullptr ? ads->QuillAdInfo() : nullptr;
    // Each opening gets a new token. An answer to an earlier opening finds its own token expired,
    // even when this same object is on screen again.
    open_ = std::make_shared<bool>(true);
    claiming_ = false;
    SetRewardInteractable(true);
    if (Engine::UI::RawImage* picture = img.Get()) {
        // Measured once only, because `ShowPicture` overwrites `sizeDelta`. Measuring again on a
        // later opening would take the previous ad's fitted size for the box.
        if (!boxKnown_) {
            auto* box = dynamic_cast<Engine::RectTransform*>(&picture->sceneObject().transform());
            if (box != nullptr) {
                boxWidth_ = box->sizeDelta.x;
                boxHeight_ = box->sizeDelta.y;
                boxKnown_ = true;
            }
        }
        // Clears the previous ad's picture, which would otherwise show until the new one has
        // loaded.
        picture->SetTexture(nullptr);
    }
    if (Engine::UI::RawImage* code = QRCode.Get()) code->SetTexture(nullptr);
    if (info) {
        // The callback holds a raw `this`, so it must test the token before touching any member.
        // The token goes at closing, and with the object at the latest.
        std::weak_ptr<bool> open = open_;
        info->LoadADTextureAysnc([this, open] {
            if (!open.expired()) ShowPicture();
        });
    }
    const bool install = info && info->ADType == GameClient::QuillAdType::Install;
    if (Engine::RectTransform* t = goInstall.Get()) t->sceneObject().SetActive(install);
    if (Engine::RectTransform* t = goView.Get())
        t->sceneObject().SetActive(info && info->ADType == GameClient::QuillAdType::View);
    if (Engine::UI::Button* back = btnBack.Get()) back->sceneObject().SetActive(false);
    // A timer left from an earlier opening would reveal the close button before this opening's
    // time is up.
    if (backInvoke_ != 0) CancelInvoke(backInvoke_);
    backInvoke_ = Invoke([this] { ShowBackBtn(); }, BACK_BUTTON_SECONDS);
}

void QuillAdDialog::ShowPicture() {
    if (!info) return;
    if (Engine::UI::RawImage* picture = img.Get()) {
        picture->SetTexture(info->ADTexture);
        auto* box = dynamic_cast<Engine::RectTransform*>(&picture->sceneObject().transform());
        const auto& texture = info->ADTexture;
        // Without a measured box or a texture with a real size, the element keeps its size; this
        // also keeps the divisions below from dividing by zero.
        if (box != nullptr && boxKnown_ && texture && texture->width() > 0 &&
            texture->height() > 0) {
            // The whole picture, its aspect kept, as large as the box allows.
            const float scale = std::min(boxWidth_ / static_cast<float>(texture->width()),
                                         boxHeight_ / static_cast<float>(texture->height()));
            // For example, a 1200 x 600 picture in a 600 x 400 box has the ratios 0.5 and 0.67;
            // the smaller one wins and gives 600 x 300.
            box->sizeDelta = {static_cast<float>(texture->width()) * scale,
                              static_cast<float>(texture->height()) * scale};
        }
    }
    if (Engine::UI::RawImage* code = QRCode.Get()) code->SetTexture(info->QRCodeTexture);
}

void QuillAdDialog::ShowBackBtn() {
    // The timer has fired, so its id is spent; zero keeps later code from cancelling it.
    backInvoke_ = 0;
    if (Engine::UI::Button* back = btnBack.Get()) back->sceneObject().SetActive(true);
}

void QuillAdDialog::SetRewardInteractable(bool on) {
    if (Engine::UI::Button* button = btnReward.Get()) button->SetInteractable(on);
}

void QuillAdDialog::GetReward() {
    if (!info || claiming_) return;
    // An ad already rewarded gets only the tip: no claim is sent and `onReward` is not called.
    if (info->IsRewarded) {
        GameClient::Seams::Call(GameClient::Seams::ShowTip,
                                ZPlugin::Localization::LocalizedUtil::T(REWARDED_TIP));
        return;
    }
    // Set before the request goes out, so that an answer arriving inside the call can clear it
    // again and is not overwritten afterwards.
    claiming_ = true;
    SetRewardInteractable(false);
    std::weak_ptr<bool> open = open_;
    // The opener hears the answer even when the dialog has closed meanwhile.
    info->GetReward([this, open, reward = onReward](bool granted) {
        if (!open.expired()) {
            claiming_ = false;
            SetRewardInteractable(true);
            // A refused claim leaves the dialog open with its button live again, so the player can
            // retry. `reward` belongs to the lambda, so it can still be called after `Back` has
            // closed the dialog.
            if (granted) {
                if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
            }
        }
        if (reward) reward(granted);
    });
}

void QuillAdDialog::OnCloseClick() {
    if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

void QuillAdDialog::OnUIClose() {
    UIBehaviour::OnUIClose();
    // From here on, late load and claim answers see an expired token and leave the widgets alone.
    open_.reset();
    claiming_ = false;
    if (backInvoke_ != 0) CancelInvoke(backInvoke_);
    backInvoke_ = 0;
    if (GameClient::AdsModule* ads = Ads()) ads->CloseQuillAd();
}

ENGINE_REFLECT(QuillAdDialog) {
    Engine::Class<QuillAdDialog, ZUI::UIBehaviour>("QuillAdDialog")
        .Field("img", &QuillAdDialog::img)
        .Field("QRCode", &QuillAdDialog::QRCode)
        .Field("btnBack", &QuillAdDialog::btnBack)
        .Field("goInstall", &QuillAdDialog::goInstall)
        .Field("goView", &QuillAdDialog::goView)
        .Field("btnReward", &QuillAdDialog::btnReward)
        .ShowArgs(&QuillAdDialog::OnUIShowArgs, {"reward"})
        .Method("ShowBackBtn", &QuillAdDialog::ShowBackBtn)
        .Method("GetReward", &QuillAdDialog::GetReward)
        .Method("OnCloseClick", &QuillAdDialog::OnCloseClick);
}
