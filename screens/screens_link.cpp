/*
 * Fills the function slots through which the client and the level controller reach the user
 * interface, so those layers can show tips, dialogs and sprites without including any screen code.
 * Each slot receives a small lambda that looks up the needed component on the object it is given
 * and does nothing when that component is absent.
 */
#include "screens/screens_link.h"

#include "client/client_seams.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "framework/resources/atlas.h"
#include "framework/resources/u_resources.h"
#include "game/game_seams.h"
#include "screens/boards/boards_link.h"
#include "screens/common/common_tip.h"
#include "screens/dialogs/game_pass_dialog.h"
#include "screens/dialogs/qr_code_dialog.h"

namespace Screens {

void LinkScreens() {
    using GameClient::Seams;
    Seams::ShowTip = [](const std::string& text) { CommonTip::Show(text); };
    Seams::ShowQRCodeDialog = [](const std::string& url) { QRCodeDialog::Show(url); };
    Seams::LoadSprite = [](const std::string& atlasPath,
                           const std::string& spriteName) -> std::shared_ptr<const Engine::Asset> {
        auto atlas = ZPlugin::Update::UResources::Load<ZPlugin::Update::Atlas>(atlasPath);
        // A missing atlas yields a null sprite, which the caller has to expect.
        if (!atlas) return nullptr;
        return atlas->GetSprite(spriteName);
    };
    Seams::SetImageSprite = [](Engine::SceneObject& image,
                               std::shared_ptr<const Engine::Asset> sprite, bool nativeSize) {
        Engine::UI::Image* img = image.GetComponent<Engine::UI::Image>();
        if (img == nullptr) return;
        // The client passes a plain Asset; one that is not a Sprite becomes null in this cast and
        // is handed on as null.
        img->SetSprite(std::dynamic_pointer_cast<const Engine::Sprite>(sprite));
        // Comes after SetSprite because the native size is that of the sprite just set.
        if (nativeSize) img->SetNativeSize();
    };
    Seams::SetImageColor = [](Engine::SceneObject& image, Engine::Color tint) {
        if (auto* img = image.GetComponent<Engine::UI::Image>()) img->SetColor(tint);
    };
    Seams::SetText = [](Engine::SceneObject& label, const std::string& text) {
        if (auto* t = label.GetComponent<Engine::UI::Text>()) t->SetText(text);
    };
    Seams::SetInteractable = [](Engine::SceneObject& button, bool interactable) {
        if (auto* s = button.GetComponent<Engine::UI::Selectable>())
            s->SetInteractable(interactable);
    };
    // The level controller's win opens the level-complete dialog.
    Game::GameSeams::ShowGamePassDialog = [] { GamePassDialog::Show(); };
    // The boards fill their own slots through this call, so one call to LinkScreens covers them
    // too.
    Boards::LinkBoards();
}

}  // namespace Screens
