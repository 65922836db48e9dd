// The main menu's background: dimmed, with its extras hidden, while a page covers the main
// board, and back to full colour when it is on top again.
#pragma once

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "framework/pool/singleton.h"

class MainBGManager : public BraeUtility::Singleton<MainBGManager> {
public:
    Engine::Ref<Engine::UI::Image> flower;
    Engine::Ref<Engine::UI::Image> word;
    /// Hidden while covered.
    std::vector<Engine::Ref<Engine::SceneObject>> hide;

    void onMainBoardCover();
    void onMainBoardResume();

    std::string TypeName() const override { return "MainBGManager"; }
};
