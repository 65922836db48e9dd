// A shop cell: shows an item of the catalogue, chooses it when it is owned and
// clicked, and turns it over when the shop has just bought it.
#pragma once

#include <memory>
#include <string>

#include "client/reward_type.h"
#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/object.h"

namespace Engine {
class Asset;
class SceneObject;
}  // namespace Engine

namespace GameClient {

/// Park markings are white, for a level's ends to tint them; on the shop's light cells and
/// preview they show in asphalt grey.
inline constexpr Engine::Color kParkMarkingTint{0.27f, 0.29f, 0.33f, 1.0f};
/// A park marking at its native size is a bay for a car (144 x 192), taller than a shop cell
/// (184): in the cell it shows at three quarters.
inline constexpr float kParkCellScale = 0.75f;

class PersonalItem : public Engine::Behaviour {
public:
    int index = 0;
    RewardType type = RewardType::Car;
    std::string path;
    std::string name;
    /// The cell's image (set in the cell template).
    Engine::Ref<Engine::SceneObject> Icon;
    /// The effect anchor (set in the cell template).
    Engine::Ref<Engine::SceneObject> EffPot;
    /// The item's sprite, from the atlas "UI".
    std::shared_ptr<const Engine::Asset> Img;

    /// Whether the item is owned (a missing flag: owned for index 1 only).
    bool isUnlock() const;
    /// Stores the flag and refreshes the cell.
    void SetIsUnlock(bool value);

    /// Takes the entry's values, loads its sprite and refreshes the cell.
    void Init(int index, RewardType type, const std::string& path, const std::string& name);
    /// An owned item shows its sprite; a skin stretched to twice its height.
    void Refresh();
    /// The pointer click: chooses an owned item.
    void OnPointerClick();
    /// The shop has just bought the item: store it and show it.
    void Filp();

private:
    void ShowImg();
};

}  // namespace GameClient
