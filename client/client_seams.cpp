/*
 * Returns the static seams to their unfilled state, so one test's fakes do not reach the next; a
 * seam added to the struct needs its own line here.
 */
#include "client/client_seams.h"

namespace GameClient {

void Seams::Reset() {
    ShowTip = {};
    ShowBigRewardBoard = {};
    ShowRewardBoard = {};
    RefreshShopImages = {};
    ShowQRCodeDialog = {};
    LoadSprite = {};
    SetImageSprite = {};
    SetImageColor = {};
    SetText = {};
    SetInteractable = {};
    RefreshCarModels = {};
    SetBackgroundTexture = {};
    SetRendererSprite = {};
    PlayEffect = {};
    PlaySound = {};
    PatchVersionCode = {};
    CheckUpdateURL = {};
    FeedbackURL = {};
    // A delegate, not a function: clearing drops the listeners, including live configurations.
    ServerConfigInited.Clear();
    NotificationRegister = {};
    NotificationClean = {};
    AdsResume = {};
    AdsShowBanner = {};
    AdsHideBanner = {};
    AdsIsVideoReady = {};
    AdsShowVideo = {};
    AdsShowInter = {};
}

}  // namespace GameClient
