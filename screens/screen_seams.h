// Where the game's screens reach boards that are joined later: the shop, the double-coin board
// and the new-car-park board. Each seam does nothing until the board's own code fills it at
// start-up; tests fill them with fakes. Main thread only.
#pragma once

#include <functional>
#include <utility>

namespace Screens {

struct ScreenSeams {
    /// The shop (PersonalBoard.Show), opened by the HUD's shop button.
    static inline std::function<void()> ShowPersonalBoard;
    /// The double-coin board (DoubleCoinBoard.Show) with the coins of the run just won.
    static inline std::function<void(int coins)> ShowDoubleCoinBoard;
    /// The new-car-park board (NewParkBoard.Show).
    static inline std::function<void()> ShowNewParkBoard;

    /// Empties every seam (tests).
    static void Reset() {
        ShowPersonalBoard = {};
        ShowDoubleCoinBoard = {};
        ShowNewParkBoard = {};
    }

    /// Calls a seam when it is filled.
    template <class Fn, class... Args>
    static void Call(const Fn& seam, Args&&... args) {
        if (seam) seam(std::forward<Args>(args)...);
    }
};

}  // namespace Screens
