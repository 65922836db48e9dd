/*
 * Puts a page on the mod menu's stack and opens the localization test from its button; without a
 * menu instance neither of them does anything.
 */
#include "screens/test_screens/main_board.h"

#include "engine/reflect/reflect.h"
#include "screens/boot/mod_menu.h"
#include "screens/test_screens/localization_board.h"

void MainBoard::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->Cover(std::vector<std::string>{ITEM_NAME}, false);
}

void MainBoard::OnLocalizationTestClick() {
    LocalizationBoard::Show();
}

ENGINE_REFLECT(MainBoard) {
    Engine::Class<MainBoard, ZUI::UIBehaviour>("MainBoard")
        .Method("OnLocalizationTestClick", &MainBoard::OnLocalizationTestClick);
}
