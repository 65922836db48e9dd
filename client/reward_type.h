// The kinds of rewards and cosmetics, and the two records that describe them.
#pragma once

#include <string>

namespace GameClient {

enum class RewardType { Coin = 0, Skin = 1, Car = 2, Park = 3, Line = 4 };

/// One catalogue entry: its 1-based index within its kind, its sprite name in
/// the atlas "UI" (for skins also the texture name under "BG/"), and the key of
/// its stored ownership flag.
struct PersonalItemData {
    PersonalItemData(int index, RewardType type, std::string path, std::string name)
        : index(index), type(type), path(std::move(path)), name(std::move(name)) {}
    int index;
    RewardType type;
    std::string path;
    std::string name;
};

/// One key-chest prize.
struct RewardItemData {
    RewardItemData(RewardType type, int count) : type(type), Count(count) {}
    RewardType type;
    int Count;
};

}  // namespace GameClient
