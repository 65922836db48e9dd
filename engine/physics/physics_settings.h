// The physics settings of the project: which layers meet (the collision matrix), the fixed step,
// gravity and the named body presets, read from the "physics" section of
// assets/ProjectSettings.json.
//
// Layers meet in one of three ways. Solid: solid colliders collide, report contacts and respond;
// trigger colliders on those layers report trigger events too. Trigger: only trigger colliders
// report (enter and exit); solid colliders pass through each other silently. None: nothing.
// Ray casts do not consult the matrix: they take a layer mask of their own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/vector3.h"

namespace ZPlugin::Data::Json {
class JToken;
}

namespace Engine {

/// How colliders on two layers meet.
enum class LayerInteraction : std::uint8_t { None = 0, Trigger = 1, Solid = 2 };

/// A symmetric 32 x 32 table of layer interactions; everything starts at None.
class CollisionMatrix {
public:
    static constexpr int kLayerCount = 32;

    /// Sets the pair both ways; a layer outside 0-31 raises std::out_of_range.
    void Set(int a, int b, LayerInteraction interaction);
    /// The interaction of a pair; layers outside 0-31 meet nothing.
    LayerInteraction Get(int a, int b) const;
    /// Whether solid colliders on the two layers collide.
    bool IsSolid(int a, int b) const { return Get(a, b) == LayerInteraction::Solid; }
    /// Whether a pair reports trigger events (Solid or Trigger).
    bool ReportsTriggers(int a, int b) const { return Get(a, b) != LayerInteraction::None; }
    /// Bits of the layers that layer `a` meets at all.
    std::uint32_t MetLayers(int a) const;

private:
    std::array<std::uint32_t, kLayerCount> solid_{};
    std::array<std::uint32_t, kLayerCount> trigger_{};
};

/// Per-axis locks of a body: a locked axis neither moves nor turns under forces and impulses.
struct AxisLocks {
    bool positionX = false, positionY = false, positionZ = false;
    bool rotationX = false, rotationY = false, rotationZ = false;
    bool operator==(const AxisLocks&) const = default;
};

/// Physical values of one kind of body, kept as data so that tuning never touches code.
struct BodyPreset {
    std::string name;
    float mass = 1.0f;
    /// Velocity loss per second: each step multiplies the velocity by 1 / (1 + dt * damping).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float friction = 0.6f;
    bool useGravity = true;
    AxisLocks locks;
};

struct PhysicsSettings {
    /// Length of one physics step in seconds (the frame's fixed step; `Physics::Install` hands
    /// it to the frame clock).
    float fixedTimestep = 1.0f / 60.0f;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    /// Friction of colliders that set none.
    float defaultFriction = 0.6f;
    CollisionMatrix matrix;
    std::vector<BodyPreset> bodyPresets;

    /// The preset with the name, or null.
    const BodyPreset* FindPreset(std::string_view name) const;

    /// Maps a layer name to its number (-1 when unknown).
    using LayerLookup = std::function<int(std::string_view)>;

    /// Reads the "physics" member of a project settings document. Layer names in the matrix are
    /// resolved with `lookup`, or, when it is empty, with the document's own "layers" array (32
    /// names, by index). Missing values keep their defaults; a malformed section (an unknown
    /// layer, a pair that is not two names, a step outside (0, 1]) raises std::invalid_argument
    /// naming the fault.
    static PhysicsSettings FromJson(const ZPlugin::Data::Json::JToken& root,
                                    const LayerLookup& lookup = {});
    /// The same from JSON text.
    static PhysicsSettings Parse(std::string_view json, const LayerLookup& lookup = {});
};

}  // namespace Engine
