/*
 * Builds the objects that outlive scene loads, picks a level and loads its scene, and lets the
 * keyboard drive play. `CreatePersistent` must come first, since it makes the `LevelKeys` instance
 * that the win seam and `LoadLevel` look up. A win then runs from the seam to `OnWin`, which sets
 * `won`; `Update` waits for the key and calls `Continue`, and `LoadLevel` records the new level
 * and clears the flag.
 */
#include "screens/game_boot.h"

#include <algorithm>

#include "client/client.h"
#include "client/game_module.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/scene_manager.h"
#include "game/client_link.h"
#include "game/fx/effect_manager.h"
#include "game/game_manager.h"
#include "game/game_seams.h"
#include "screens/audio/audio_link.h"
#include "services/analytics/link_analytics.h"
#include "services/service_modules.h"

namespace Screens {

namespace {
Engine::Ref<Engine::SceneObject> g_root;
}  // namespace

// --- GameBoot ----------------------------------------------------------------------------------

Engine::SceneObject* GameBoot::CreatePersistent(std::function<void()> onReady) {
    // A repeated call returns here without running or keeping its `onReady`.
    if (Engine::SceneObject* root = g_root.Get()) return root;

    Services::LinkPlatformModules();
    Services::LinkAnalytics();
    GameClient::Client* client = GameClient::Client::Create();
    if (client == nullptr) return nullptr;
    client->Init([onReady = std::move(onReady)] {
        // The default argument is an empty function, and calling that would throw.
        if (onReady) onReady();
    });

    Engine::SceneObject* root = Engine::SceneObject::Create("UIRoot");
    Engine::DontDestroyOnLoad(*root);
    GameClient::Client::DestroyOnRestart(*root);
    // A child of the root, so it stays through scene loads along with it.
    Engine::SceneObject::Create("EffectManager", root->transform())
        ->AddComponent<FX::EffectManager>();
    Screens::CreateAudioManager(&root->transform());
    root->AddComponent<LevelKeys>();

    Game::LinkClient();
    Screens::LinkAudio();
    // Looks the instance up at the moment of the win instead of capturing it, so the seam does
    // nothing when there is none.
    Game::GameSeams::ShowGamePassDialog = [] {
        if (LevelKeys* keys = LevelKeys::Ins()) keys->OnWin();
    };
    g_root = root;
    return root;
}

std::string GameBoot::SceneName(int level) {
    return "Level_" + std::to_string(level);
}

int GameBoot::ShippedLevels() {
    const auto& scenes = Engine::SceneManager::Get();
    int n = 0;
    // Counting stops at the first gap: with levels 1, 2 and 4 loadable the result is 2. Nothing is
    // cached, so each call probes the scenes again.
    while (scenes.CanLoad(SceneName(n + 1)))
        ++n;
    return n;
}

int GameBoot::StartLevel(int requested) {
    int level = requested;
    if (level <= 0) {
        GameClient::Client* client = GameClient::Client::Ins();
        // Without a client or its game module there is no stored level to read, so play starts at
        // 1.
        level = client != nullptr && client->Game != nullptr ? client->Game->Level() : 1;
    }
    // With 5 levels shipped, a request for 9 gives 1, while a request for 0 with a stored level of
    // 3 gives 3. The range test covers the stored level as well.
    return level >= 1 && level <= ShippedLevels() ? level : 1;
}

int GameBoot::NextLevel(int level) {
    // With 5 levels shipped, 3 leads to 4 and 5 wraps to 1; a number outside the range, such as 0,
    // also gives 1.
    return level >= 1 && level < ShippedLevels() ? level + 1 : 1;
}

bool GameBoot::LoadLevel(int level) {
    auto op = Engine::SceneManager::Get().LoadScene(SceneName(level));
    if (!op->error().empty()) return false;  // the scene manager has logged it
    // Updated only once the load has been accepted. After a failure `won` stays set, so the
    // continue key can try again.
    if (LevelKeys* keys = LevelKeys::Ins()) {
        keys->level = level;
        keys->won = false;
    }
    return true;
}

// --- LevelKeys ---------------------------------------------------------------------------------

void LevelKeys::Awake() {
    Singleton::Awake();
    Engine::SceneManager::Get().sceneLoaded.Add(this, &LevelKeys::OnSceneLoaded);
}

void LevelKeys::OnDestroy() {
    Singleton::OnDestroy();
    // Must mirror the `Add` in `Awake`, or the scene manager would go on calling a destroyed
    // object.
    Engine::SceneManager::Get().sceneLoaded.Remove(this, &LevelKeys::OnSceneLoaded);
}

void LevelKeys::OnSceneLoaded(Engine::Scene& /*scene*/) {
    GameClient::Client* client = GameClient::Client::Ins();
    // A scene without a `GameManager` has no board to refresh, so it is passed over.
    if (client != nullptr && client->Game != nullptr && Game::GameManager::Ins() != nullptr)
        client->Game->RefreshVariableObj();
}

void LevelKeys::OnWin() {
    won = true;
    Engine::Log::Info("Level " + std::to_string(level) +
                      " complete: press Enter for the next level");
}

bool LevelKeys::Continue() {
    if (!won) return false;
    return GameBoot::LoadLevel(GameBoot::NextLevel(level));
}

void LevelKeys::Update() {
    using Engine::KeyCode;
    // While a win is pending this branch always returns, so U cannot undo moves on a finished
    // board.
    if (won) {
        if (Engine::Input::GetKeyDown(KeyCode::Return) || Engine::Input::GetKeyDown(KeyCode::N))
            Continue();
        return;
    }
    if (Engine::Input::GetKeyDown(KeyCode::U)) {
        // The manager belongs to the level and can be missing, in which case the key does nothing.
        if (Game::GameManager* gm = Game::GameManager::Ins()) gm->Undo();
    }
}

void LevelKeys::OnGUI() {
    // Headless runs without the GUI have no pass to draw into.
    if (!Engine::Gui::InPass() || Game::GameManager::Ins() == nullptr) return;
    // Sizes follow the screen, inside the top band the HUD will use.
    const float h = static_cast<float>(Engine::Screen::Height());
    const float w = static_cast<float>(Engine::Screen::Width());
    Engine::GuiStyle small;
    // Text scales with the screen height but keeps a readable minimum: a height of 1080 gives 22,
    // while 480 would give 10 and is raised to 12.
    small.fontSize = std::max(12, static_cast<int>(h / 48));
    small.textColor = Engine::Color(1, 1, 1, 0.8f);
    const float pad = h / 60;
    Engine::Gui::Label({pad, pad, w - 2 * pad, h / 20},
                       "Level " + std::to_string(level) + "    U: undo", small);
    if (!won) return;
    Engine::GuiStyle big;
    big.fontSize = std::max(16, static_cast<int>(h / 30));
    big.textColor = Engine::Color(1.0f, 0.85f, 0.2f, 1.0f);
    Engine::Gui::Label({pad, pad + h / 24, w - 2 * pad, h / 16},
                       "Level complete!  Enter: next level", big);
}

ENGINE_REFLECT(GameBootTypes) {
    Engine::Class<LevelKeys, Engine::Behaviour>("Screens.LevelKeys");
}

}  // namespace Screens
