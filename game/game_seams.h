// Where the level code reaches subsystems that are joined later: the run counters and the chosen
// car of the client's modules, the sound-effect player, the device's vibration and the
// level-complete dialog. Each seam is a named function that does nothing (or answers its stated
// empty value) until its owner fills it at start-up; tests fill them with fakes. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace Game {

struct GameSeams {
    // --- game-progress module (run counters) ----------------------------------------------
    /// Whether a client host exists (coins and keys count only then).
    static inline std::function<bool()> HasClient;
    /// +2 coins to the run, with its sound (GameModule.GetTempCoin).
    static inline std::function<void()> GetTempCoin;
    /// +1 key to the run (GameModule.GetTempKey).
    static inline std::function<void()> GetTempKey;
    /// The run counters restart at zero (GameModule.ResetTempCoin / ResetTempKey).
    static inline std::function<void()> ResetTempCoin;
    static inline std::function<void()> ResetTempKey;

    // --- rewards module ------------------------------------------------------------------
    /// The chosen car index, 1 to 12 (RewardsModule.nowCarIndex); empty: 1.
    static inline std::function<int()> NowCarIndex;

    // --- audio and device ----------------------------------------------------------------
    /// A one-shot on the sound-effect player ("Audio/getPoint").
    static inline std::function<void(const std::string& path)> PlaySound;
    /// One vibration of the device.
    static inline std::function<void()> Vibrate;

    // --- screens -------------------------------------------------------------------------
    /// The level-complete dialog (GamePassDialog.Show), opened by the win.
    static inline std::function<void()> ShowGamePassDialog;

    /// Empties every seam (tests).
    static void Reset();

    /// Calls a seam when it is filled.
    template <class Fn, class... Args>
    static void Call(const Fn& seam, Args&&... args) {
        if (seam) seam(std::forward<Args>(args)...);
    }
    static bool ClientExists() { return HasClient && HasClient(); }
    static int CarIndex() { return NowCarIndex ? NowCarIndex() : 1; }
};

}  // namespace Game
