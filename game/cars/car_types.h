// What a car is doing, what kind it is and which colour of parking end it belongs to.
#pragma once

#include <string>

namespace Game::Car {

enum class CarState { Init = 0, Ready = 1, Moving = 2, Stopped = 3, Crash = 4, End = 5 };
enum class CarType { Normal = 0, Forklift = 1 };
/// "Bule" is the name the level data uses.
enum class CarColor { Red = 1, Bule = 2, Green = 3, Yellow = 4, Fork = 5 };

/// The colour letter of model and effect names ("R", "B", "G", "Y"); empty for Fork and for
/// values outside the enumeration.
inline std::string ColorLetter(CarColor c) {
    switch (c) {
        case CarColor::Red:
            return "R";
        case CarColor::Bule:
            return "B";
        case CarColor::Green:
            return "G";
        case CarColor::Yellow:
            return "Y";
        default:
            return {};
    }
}

}  // namespace Game::Car
