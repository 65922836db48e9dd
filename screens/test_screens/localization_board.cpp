/*
 * Opens a page on the mod menu's stack and, when it is shown, writes seven texts in a row into one
 * label. This runs the formatter once and the text lookup for six keys; without the label the test
 * does nothing.
 */
#include "screens/test_screens/localization_board.h"

#include <string>

#include "engine/core/format/composite_format.h"
#include "engine/reflect/reflect.h"
#include "framework/localization/localized_util.h"
#include "screens/boot/mod_menu.h"

void LocalizationBoard::Show() {
    if (ModMenu* menu = ModMenu::Ins()) menu->Cover(std::vector<std::string>{ITEM_NAME}, false);
}

void LocalizationBoard::OnUIShow(const ZUI::UIArgs& args) {
    UIBehaviour::OnUIShow(args);
    if (!dynamicText) return;
    dynamicText->SetText(Engine::Format("当前在线：{0} 人", 5));
    // The number is part of the key, so the texts need keys ending in 1 to 6.
    for (int i = 1; i <= 6; ++i) {
        dynamicText->SetText(ZPlugin::Localization::LocalizedUtil::ToLocalized(
            "UI_LOCALIZATIONBOARD_ONUISHOW_" + std::to_string(i)));
    }
}

ENGINE_REFLECT(LocalizationBoard) {
    Engine::Class<LocalizationBoard, ZUI::UIBehaviour>("LocalizationBoard")
        .Field("dynamicText", &LocalizationBoard::dynamicText);
}
