// The one persistent host of the client layer: an engine script on the object
// "Client", which survives scene loads. It owns the configuration and the ten
// modules, starts the modules strictly one after another through continuations,
// then readies them all, and destroys them with itself. Everything else reaches
// the modules through Client::Ins() (Client::Ins()->Game, ->Rewards, ->Config).
//
// The platform modules (native bridge, ads, analytics, login, purchases) and the
// notification module are made by factories that their own code installs with
// SetModuleFactory; until then their fields stay null and the chain runs with
// the modules that exist, in the fixed order. Every caller tests the field.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/base_module.h"
#include "client/client_config.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class SceneObject;
}

namespace GameClient {

class NativeModule;
class EventModule;
class AdsModule;
class AnalytcsModule;
class LoginModule;
class IAPModule;
class NotificationModule;
class WordFilterModule;
class GameModule;
class RewardsModule;

class Client : public Engine::Behaviour {
public:
    /// The scene that the restart loads.
    static constexpr std::string_view START_SCENE = "Menu";

    /// The current client, or null (none made yet, or destroyed).
    static Client* Ins() { return ins_.Get(); }
    /// True when a client exists and its start-up chain has completed.
    static bool IsInited();

    /// Makes the object "Client" (kept across scene loads) with a client on it,
    /// which loads its configuration at once. Null, with one error line naming
    /// the asset, when the build configuration cannot be used.
    static Client* Create();

    /// Creates the modules and runs their Init one after another; then Ready on
    /// each in the same order, then `cb`; only after `cb` does IsInited() hold.
    void Init(Action cb);

    /// Tears the game down and loads the start scene again: the roots of every
    /// loaded scene, the roots registered with DestroyOnRestart, the car pool
    /// and the client object are destroyed (their destroy steps run at the end
    /// of this frame, before the start scene's objects are made).
    static void RestartGame();
    /// Registers a root that survives scene loads but belongs to one start of
    /// the game (the start scene's UI root), to be destroyed by RestartGame.
    static void DestroyOnRestart(Engine::SceneObject& root);

    /// Destroys the client's scene object.
    void Destroy();

    bool Inited = false;
    std::vector<BaseModule*> modList;
    std::unique_ptr<ClientConfig> Config;

    NativeModule* Native = nullptr;
    EventModule* Event = nullptr;
    AdsModule* Ads = nullptr;
    AnalytcsModule* Analytcs = nullptr;
    LoginModule* Login = nullptr;
    IAPModule* IAP = nullptr;
    NotificationModule* Notification = nullptr;
    WordFilterModule* WordFilter = nullptr;
    GameModule* Game = nullptr;
    RewardsModule* Rewards = nullptr;

    /// Creates one module of type M, stores it in `field` and appends it to
    /// modList. An engine-script module becomes a component of the client's object.
    template <class M>
    M* AddModule(M*& field);

    // --- modules made by other subsystems ---------------------------------------------
    /// The slots of the modules that their own subsystems provide.
    enum class ModuleSlot { Native, Ads, Analytcs, Login, IAP, Notification, Count };
    /// Makes the module of a slot and stores it in its field of the given client.
    using ModuleFactory = std::function<std::unique_ptr<BaseModule>(Client&)>;
    /// Installs the factory of a slot (empty: the slot stays null); returns the previous one.
    static ModuleFactory SetModuleFactory(ModuleSlot slot, ModuleFactory factory);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void AddModules();
    void AddFromSlot(ModuleSlot slot);
    void AddPlain(std::unique_ptr<BaseModule> module);

    static std::array<ModuleFactory, static_cast<std::size_t>(ModuleSlot::Count)>& Factories();
    static inline Engine::Ref<Client> ins_;

    std::vector<std::unique_ptr<BaseModule>> owned_;
};

template <class M>
M* Client::AddModule(M*& field) {
    if constexpr (std::is_base_of_v<Engine::Component, M>) {
        field = sceneObject().template AddComponent<M>();
        modList.push_back(field);
    } else {
        auto module = std::make_unique<M>();
        field = module.get();
        AddPlain(std::move(module));
    }
    return field;
}

}  // namespace GameClient
