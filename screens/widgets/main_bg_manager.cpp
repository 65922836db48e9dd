/*
 * Switches the menu's background between two looks through one helper, so that covering and
 * resuming touch the same images and objects and each undoes the other.
 */
#include "screens/widgets/main_bg_manager.h"

#include "engine/reflect/reflect.h"

namespace {

// The colour is white, so only the alpha dims the pictures; a tint set in the template is
// overwritten. References left empty are skipped.
void Look(MainBGManager& m, float alpha, bool extras) {
    const Engine::Color c(1.0f, 1.0f, 1.0f, alpha);
    if (m.flower) m.flower->SetColor(c);
    if (m.word) m.word->SetColor(c);
    for (const auto& o : m.hide)
        if (o) o->SetActive(extras);
}

}  // namespace

void MainBGManager::onMainBoardCover() {
    Look(*this, 0.58f, false);
}

void MainBGManager::onMainBoardResume() {
    Look(*this, 1.0f, true);
}

ENGINE_REFLECT(MainBGManager) {
    Engine::Class<MainBGManager, Engine::Behaviour>("MainBGManager")
        .Field("flower", &MainBGManager::flower)
        .Field("word", &MainBGManager::word)
        .Field("hide", &MainBGManager::hide)
        .Method("onMainBoardCover", &MainBGManager::onMainBoardCover)
        .Method("onMainBoardResume", &MainBGManager::onMainBoardResume);
}
