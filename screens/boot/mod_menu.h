// The start scene's main screen stack and the boot. Every screen is opened on `ModMenu::Ins()`.
// Once the scene runs it chooses the language, loads the text tables, creates and initialises the
// client host, then loads the player's current level and covers the stack with the HUD. It is
// also the patch updater's listener: it asks for a check after start-up and again on resume at
// most every three hours, and restarts the game once a downloaded patch has been verified.
//
// The stack lives under the scene's UI root, which survives level loads (`Game::DontDestroyThis`
// in the scene data) and belongs to one start of the game: `Client::RestartGame` destroys it
// before "Menu" is built again. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/update/update_listener.h"
#include "ui/stack/ui_mod.h"

namespace Engine {
class SceneObject;
}

class ModMenu : public ZUI::UIModOf<ModMenu>, public ZPlugin::Update::IUpdateListener {
public:
    /// Seconds between update checks.
    static constexpr std::int64_t kUpdateInterval = 10800;
    /// Unix seconds of the last update check that passed in this process; 0 until one has.
    static inline std::int64_t passUpdateTime = 0;

    /// 0: no patch pending; 1: a patch was found and its download started; 2: the downloaded
    /// patch passed and the game must restart.
    int hasPatch = 0;
    /// The boot background, shown while the first level loads (set in the scene).
    Engine::Ref<Engine::SceneObject> BG;

    /// Developer start (`parking --level N`): when positive, the boot stores it as the current
    /// level before loading one (coins and keys stay), once; 0 plays the stored level.
    static inline int developerLevel = 0;

    /// The level-load routine: loads `sceneName` (a level that cannot be loaded logs an error and
    /// "Level_1" loads instead), plays the arrival effect, waits 1.5 s of game time, then hides
    /// the background and covers the stack with the HUD.
    Engine::Routine LoadScene(std::string sceneName);

    // --- IUpdateListener -----------------------------------------------------------------
    void OnPassUpdate() override;
    void OnFindMainUpdate(const std::string& info) override;
    void OnFindPatchUpdate(const std::string& info, float size) override;
    void OnPatchDownloadProgress(const std::string& patchName, float currentProgress,
                                 int currentPatch, int totalPatch) override;
    void OnPatchDownloadFail(const std::string& error) override;
    void OnPatchDownloadFinish() override;
    void OnVerifyStart() override;
    void OnVerifyFail() override;
    void OnVerifySuccess() override;
    void OnError(const std::string& error) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnClientReady();
    /// Starts an update check when the last one that passed is older than `kUpdateInterval`.
    void CheckUpdateIfNeed();
    void RestartIfUpdate();
};
