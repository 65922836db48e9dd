/*
 * Switches the graphic beside it between grey and its default material, from an on-screen button
 * or the reflected method.
 */
#include "ui/sprite/test_gui_grey.h"

#include "engine/core/math/rect.h"
#include "engine/gui/gui.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/graphic.h"
#include "ui/sprite/gui_grey.h"

void TestGuiGrey::Toggle() {
    auto* graphic = GetComponent<Engine::UI::Graphic>();
    if (graphic == nullptr) return;
    // The state is read from the graphic itself, so no separate flag can disagree.
    GuiGrey::SetGreyMaterail(*graphic, !GuiGrey::IsGrey(*graphic), nullptr);
}

void TestGuiGrey::OnGUI() {
    if (Engine::GuiLayout::Button("Toggle")) Toggle();
}

ENGINE_REFLECT(TestGuiGrey) {
    Engine::Class<TestGuiGrey, Engine::Behaviour>("TestGuiGrey")
        .Method("Toggle", &TestGuiGrey::Toggle);
}
