// Greys UI graphics out with one shared material ("UI/Default-Grey"). The in-level screen greys a
// disabled button with it, and focus navigation treats a grey graphic as not focusable.
//
// The material is made once, after the first scene has loaded. Before that, or when the shader
// is missing, greying sets no material (the graphic keeps its default look) and `IsGrey` answers
// false. Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/math/color.h"

namespace Engine {
class Material;
}
namespace Engine::UI {
class Button;
class Graphic;
}  // namespace Engine::UI

class GuiGrey {
public:
    static constexpr const char* kShaderName = "UI/Default-Grey";

    /// The shared grey material; null until `Init` made it.
    static inline std::shared_ptr<const Engine::Material> UI_Default_Grey_Mat;

    /// Makes the grey material from its shader (logs an error and makes none when the shader is
    /// missing). Runs by itself once, after the first scene has loaded.
    static void Init();

    /// The grey material when `grey`, else `originMaterial` (null: the graphic's default).
    static void SetGreyMaterail(Engine::UI::Graphic& image, bool grey,
                                std::shared_ptr<const Engine::Material> originMaterial);
    /// Whether the graphic draws with the grey material itself (a copy of it does not count).
    static bool IsGrey(const Engine::UI::Graphic& image);
    /// Makes the button interactable exactly when `enable`, and greys (or restores to their
    /// default material) every active image of the button's object and its children.
    /// `labelColor` is accepted for callers that pass one; it changes nothing.
    static void SetBtnDisableGrey(Engine::UI::Button& btn, bool enable,
                                  std::optional<Engine::Color> labelColor = std::nullopt);
};
