// Shows or hides objects by language when its object is created: the
// targets (or, with none, its own object) are active exactly when "the
// current language is in `langs`" equals `show`.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "framework/localization/language_enum.h"

namespace ZPlugin::Localization {

class ShowByLang : public Engine::Behaviour {
public:
    std::vector<LanguageEnum> langs;
    bool show = false;
    std::vector<Engine::Ref<Engine::SceneObject>> Targets;

protected:
    void Awake() override;
};

}  // namespace ZPlugin::Localization
