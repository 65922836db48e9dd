// The level-complete dialog, opened by the level controller when the last car has parked. While
// its win animation plays it banks the won level: the stored level advances, the new-car-park
// progress grows, the run's coins and keys go into the purses; then it loads the next level
// behind itself, closes itself and opens at most one follow-up board. It has no buttons. Its
// close is where passes are counted for the gift box and the interstitial. Main thread only.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "ui/stack/ui_behaviour.h"

namespace Engine {
class RectTransform;
class SceneLoadOperation;
}  // namespace Engine
namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

class GamePassDialog : public ZUI::UIBehaviour {
public:
    /// Overlays the boot stack's top page with "UI/AlphaBG" and "UI/GamePassDialog", no
    /// arguments.
    static void Show();

    /// The coins picked up in the run just won, kept after the run counters are cleared.
    static inline int tempCoin = 0;

    // --- widgets -------------------------------------------------------------------------
    Engine::Ref<Engine::RectTransform> transEffPot1;
    Engine::Ref<Engine::RectTransform> transEffPot2;
    Engine::Ref<Engine::UI::Image> imgWinFlag;
    Engine::Ref<Engine::UI::Image> imgMainIcon;
    Engine::Ref<Engine::UI::Image> imgCarIconback;
    Engine::Ref<Engine::UI::Text> txtNum;
    Engine::Ref<Engine::UI::Image> imgWinIcon;
    Engine::Ref<Engine::UI::Image> imgCarIcon;

    void OnUIShow(const ZUI::UIArgs& args) override;
    void OnUIClose() override;

protected:
    void Awake() override;

private:
    /// Started when the main icon has slid in: loads the next level behind the dialog, closes
    /// the dialog and opens at most one follow-up board.
    Engine::Routine NextLevel();
    static std::shared_ptr<Engine::SceneLoadOperation> LoadLevel(int level);
};
