// How a game starts until the start scene and its screens exist. The start scene will own the
// persistent objects (the client, and the effect and audio managers under its UI root); for now
// the app and the tests make them here, join the level code to them through the seams, and
// load the level to play. `LevelKeys` stands in for the HUD's undo button and the level-complete
// dialog's continue button.
#pragma once

#include <functional>
#include <string>

#include "framework/pool/singleton.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Screens {

class GameBoot {
public:
    /// The persistent root "UIRoot" with the effect and audio managers under it (the music
    /// starts), the client with its modules started, the level keys, and the seams between them
    /// and the level code. The platform modules and the analytics client are joined first; the
    /// chain waits for the app side's "init" answer, so `onReady` (loading the level) runs once
    /// the client has started. Null when the client cannot start (its error is logged). Calling
    /// it again returns the root already made.
    static Engine::SceneObject* CreatePersistent(std::function<void()> onReady = {});

    /// The scene name of a level: "Level_" and the number.
    static std::string SceneName(int level);
    /// How many levels ship: Level_1, Level_2, ... as far as the scene manager can load them.
    static int ShippedLevels();
    /// The level to start: `requested` when it is positive, else the stored level; a level the
    /// build does not ship (yet) plays level 1.
    static int StartLevel(int requested = 0);
    /// The level after `level` among the shipped ones (after the last, level 1).
    static int NextLevel(int level);

    /// Loads a level scene (at the end of this frame). False, with the error logged, when it
    /// cannot be loaded.
    static bool LoadLevel(int level);
};

/// Stands in for the screens around the board while they do not exist: U undoes (as the HUD's
/// undo button); after a win Enter (or N) loads the next shipped level without storing anything
/// (the level-complete dialog will bank and store the progress); and each loaded level shows the
/// chosen background and park skins (as the HUD does when it is made). It says so on the screen:
/// a line for the undo key, and after a win the line for the next level. Lives on the
/// persistent root.
class LevelKeys : public BraeUtility::Singleton<LevelKeys> {
public:
    /// The level on the board (0 before the first load).
    int level = 0;
    /// Set by the win seam; cleared when the next level is asked for.
    bool won = false;

    /// What happens on the win: the seam that the level-complete dialog will fill.
    void OnWin();
    /// The next shipped level, as the continue key does. False when no level is won.
    bool Continue();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnGUI() override;

private:
    void OnSceneLoaded(Engine::Scene& scene);
};

}  // namespace Screens
