#include "screens/game_boot.h"

#include "client/client.h"
#include "client/game_module.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/reflect/reflect.h"
#include "engine/scene/scene_manager.h"
#include "game/client_link.h"
#include "game/fx/effect_manager.h"
#include "game/game_manager.h"
#include "game/game_seams.h"
#include "screens/audio/audio_link.h"

namespace Screens {

namespace {
Engine::Ref<Engine::SceneObject> g_root;
Engine::Ref<LevelKeys> g_keys;
}  // namespace

// --- GameBoot ----------------------------------------------------------------------------------

Engine::SceneObject* GameBoot::CreatePersistent() {
    if (Engine::SceneObject* root = g_root.Get()) return root;

    GameClient::Client* client = GameClient::Client::Create();
    if (client == nullptr) return nullptr;
    client->Init([] {});

    Engine::SceneObject* root = Engine::SceneObject::Create("UIRoot");
    Engine::DontDestroyOnLoad(*root);
    GameClient::Client::DestroyOnRestart(*root);
    Engine::SceneObject::Create("EffectManager", root->transform())
        ->AddComponent<FX::EffectManager>();
    Screens::CreateAudioManager(&root->transform());
    root->AddComponent<LevelKeys>();

    Game::LinkClient();
    Screens::LinkAudio();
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
    while (scenes.CanLoad(SceneName(n + 1)))
        ++n;
    return n;
}

int GameBoot::StartLevel(int requested) {
    int level = requested;
    if (level <= 0) {
        GameClient::Client* client = GameClient::Client::Ins();
        level = client != nullptr && client->Game != nullptr ? client->Game->Level() : 1;
    }
    return level >= 1 && level <= ShippedLevels() ? level : 1;
}

int GameBoot::NextLevel(int level) {
    return level >= 1 && level < ShippedLevels() ? level + 1 : 1;
}

bool GameBoot::LoadLevel(int level) {
    auto op = Engine::SceneManager::Get().LoadScene(SceneName(level));
    if (!op->error().empty()) return false;  // the scene manager has logged it
    if (LevelKeys* keys = LevelKeys::Ins()) {
        keys->level = level;
        keys->won = false;
    }
    return true;
}

// --- LevelKeys ---------------------------------------------------------------------------------

LevelKeys* LevelKeys::Ins() {
    return g_keys.Get();
}

void LevelKeys::Awake() {
    Behaviour::Awake();
    g_keys = this;
    Engine::SceneManager::Get().sceneLoaded.Add(this, &LevelKeys::OnSceneLoaded);
}

void LevelKeys::OnDestroy() {
    Behaviour::OnDestroy();
    Engine::SceneManager::Get().sceneLoaded.Remove(this, &LevelKeys::OnSceneLoaded);
    if (g_keys.id() == GetInstanceID()) g_keys = nullptr;
}

void LevelKeys::OnSceneLoaded(Engine::Scene& /*scene*/) {
    GameClient::Client* client = GameClient::Client::Ins();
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
    if (won) {
        if (Engine::Input::GetKeyDown(KeyCode::Return) || Engine::Input::GetKeyDown(KeyCode::N))
            Continue();
        return;
    }
    if (Engine::Input::GetKeyDown(KeyCode::U)) {
        if (Game::GameManager* gm = Game::GameManager::Ins()) gm->Undo();
    }
}

ENGINE_REFLECT(GameBootTypes) {
    Engine::Class<LevelKeys, Engine::Behaviour>("Screens.LevelKeys");
}

}  // namespace Screens
