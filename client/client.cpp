/*
 * Builds the client object, runs its modules through their life and tears the game down for a
 * restart. Create publishes a client only once its configuration has loaded. Init fills modList
 * from fixed members and installed factories, then chains the modules' Init calls; the same list
 * later drives Ready and Destroy. Factories must therefore be installed before Init, and they
 * outlive each client because they sit in static storage.
 */
#include "client/client.h"

#include <exception>
#include <typeindex>

#include "client/async_ext.h"
#include "client/client_seams.h"
#include "client/event_module.h"
#include "client/game_module.h"
#include "client/rewards_module.h"
#include "client/word_filter_module.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_manager.h"
#include "framework/pool/pool.h"

namespace GameClient {

namespace {

// Roots that survive scene loads but belong to one start of the game.
std::vector<Engine::Ref<Engine::SceneObject>>& RestartRoots() {
    static std::vector<Engine::Ref<Engine::SceneObject>> roots;
    return roots;
}

// typeid on the dereferenced pointer yields the dynamic class, so the name is the concrete
// module's, not BaseModule.
std::string ModuleName(BaseModule* const& module) {
    return "module " + Engine::TypeDisplayName(std::type_index(typeid(*module)));
}

}  // namespace

std::array<Client::ModuleFactory, static_cast<std::size_t>(Client::ModuleSlot::Count)>&
Client::Factories() {
    // Built on first call, so a factory can be installed even during another source's static
    // initialization.
    static std::array<ModuleFactory, static_cast<std::size_t>(ModuleSlot::Count)> factories;
    return factories;
}

Client::ModuleFactory Client::SetModuleFactory(ModuleSlot slot, ModuleFactory factory) {
    auto& entry = Factories().at(static_cast<std::size_t>(slot));
    ModuleFactory previous = std::move(entry);
    entry = std::move(factory);
    return previous;
}

bool Client::IsInited() {
    Client* c = Ins();
    return c != nullptr && c->Inited;
}

Client* Client::Create() {
    Engine::SceneObject* object = Engine::SceneObject::Create("Client");
    Engine::DontDestroyOnLoad(*object);
    Client* client = object->AddComponent<Client>();
    // Awake reports a failed load only by leaving Config null. ins_ is still untouched here, so
    // Ins() never yields the rejected client.
    if (!client->Config) {
        Engine::Destroy(object);
        return nullptr;
    }
    ins_ = client;
    return client;
}

void Client::Awake() {
    Behaviour::Awake();
    try {
        Config = ClientConfig::Load();
    } catch (const ClientConfigError& e) {
        Engine::Log::Error(e.what());
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("The build configuration asset \"ClientConfig\" cannot be "
                                       "loaded (") +
                           e.what() + "); the game cannot start");
    }
}

void Client::Init(Action cb) {
    Engine::Log::Info("客户端开始初始化");
    AddModules();
    // A module may call its continuation after the client is gone; the Ref then reads null, where
    // a captured `this` would dangle.
    Engine::Ref<Client> self(this);
    AsyncExt::ForEachAsync<BaseModule*>(
        modList, [](BaseModule* const& module, Action next) { module->Init(std::move(next)); },
        [self, cb = std::move(cb)]() {
            Client* client = self.Get();
            if (client == nullptr) return;
            for (BaseModule* module : client->modList)
                module->Ready();
            Engine::Log::Info("客户端初始化结束");
            if (cb) cb();
            client->Inited = true;
        },
        [self]() { return self.alive(); }, ModuleName);
}

// Call order is start order. With no factories installed, modList becomes Event, WordFilter, Game,
// Rewards.
void Client::AddModules() {
    AddFromSlot(ModuleSlot::Native);
    AddModule(Event);
    AddFromSlot(ModuleSlot::Ads);
    AddFromSlot(ModuleSlot::Analytcs);
    AddFromSlot(ModuleSlot::Login);
    AddFromSlot(ModuleSlot::IAP);
    AddFromSlot(ModuleSlot::Notification);
    AddModule(WordFilter);
    AddModule(Game);
    AddModule(Rewards);
}

void Client::AddFromSlot(ModuleSlot slot) {
    const ModuleFactory& factory = Factories().at(static_cast<std::size_t>(slot));
    if (!factory) return;
    if (auto module = factory(*this)) AddPlain(std::move(module));
}

void Client::AddPlain(std::unique_ptr<BaseModule> module) {
    // The raw pointer is taken first because the move below empties `module`. Modules that are
    // components skip owned_, since the scene object holds them.
    modList.push_back(module.get());
    owned_.push_back(std::move(module));
}

void Client::OnDestroy() {
    Behaviour::OnDestroy();
    // One failing module must not keep the others from letting go of what they hold.
    for (BaseModule* module : modList) {
        try {
            module->Destroy();
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    }
    // The subscription in the static seam captures the configuration's address, so it ends here.
    if (Config) Config->Detach();
    // By now Create may have stored a newer client, which must stay current; only this client's
    // own entry is cleared.
    if (ins_.id() == GetInstanceID()) ins_ = nullptr;
}

void Client::OnApplicationPause(bool paused) {
    if (!IsInited()) return;
    // Ads and Notification are tested separately, as either slot may be empty.
    if (!paused && Ads != nullptr) Seams::Call(Seams::AdsResume, *Ads);
    if (Notification == nullptr) return;
    if (paused)
        Seams::Call(Seams::NotificationRegister, *Notification);
    else
        Seams::Call(Seams::NotificationClean, *Notification);
}

void Client::Destroy() {
    Engine::Destroy(&sceneObject());
}

void Client::DestroyOnRestart(Engine::SceneObject& root) {
    RestartRoots().emplace_back(&root);
}

void Client::RestartGame() {
    for (Engine::Scene* scene : Engine::Scene::Loaded()) {
        // Held in a local list, so destroying roots cannot disturb the loop.
        const std::vector<Engine::SceneObject*> roots = scene->GetRootObjects();
        for (Engine::SceneObject* root : roots)
            Engine::Destroy(root);
    }
    for (const auto& root : RestartRoots())
        Engine::Destroy(root);
    RestartRoots().clear();
    if (Client* client = Ins()) {
        // The pool is reached through the client, so it goes before the client does.
        if (client->Game && client->Game->carPool)
            Engine::Destroy(&client->Game->carPool->sceneObject());
        client->Destroy();
    }
    Engine::SceneManager::Get().LoadScene(std::string(START_SCENE));
}

}  // namespace GameClient
