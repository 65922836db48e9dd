// A developer aid for authoring levels: the roads drawn on a won board, in the order they were
// drawn, written as the "solution" of the level's source file (levels/<N>.json). Each road is
// given to the source car it starts on, so the text can replace the source's "solution" as it
// stands. The desktop build prints it on every win when started with --record-solution.
#pragma once

#include <string>
#include <string_view>

namespace Game {
class GameManager;
}

namespace Screens {

/// The "solution" entry for the roads of `gm` in draw order, with the car ids of the level
/// source `sourceText` (JSON). A road that starts on no source car (within 0.6 units) is named
/// by its car object instead, and an unreadable source names every road so.
std::string SolutionJson(const Game::GameManager& gm, std::string_view sourceText);

}  // namespace Screens
