/*
 * Leads a click and the Android back key into one helper, so that both close the top of the mod
 * menu's stack with the same `destroy` flag.
 */
#include "screens/widgets/menu_back_btn.h"

#include "engine/input/input.h"
#include "engine/input/runtime_platform.h"
#include "engine/reflect/reflect.h"
#include "screens/boot/mod_menu.h"

void MenuBackBtn::Update() {
    if (Engine::IsAndroid() && Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) Back();
}

void MenuBackBtn::OnPointerClick(Engine::UI::PointerEventData& /*e*/) {
    Back();
}

void MenuBackBtn::Back() const {
    // Without a menu instance the press is dropped.
    if (ModMenu* menu = ModMenu::Ins()) menu->Back(destroy);
}

ENGINE_REFLECT(MenuBackBtn) {
    Engine::Class<MenuBackBtn, Engine::Behaviour>("MenuBackBtn")
        .Field("destroy", &MenuBackBtn::destroy);
}
