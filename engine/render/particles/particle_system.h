// Particle systems: the small, data-driven effect model behind every smoke puff, spark and
// firework of the game.
//
// An effect is authored as scene or template data on `Engine.ParticleSystem`: a duration that may
// loop, emission by rate and by bursts (bursts repeat every cycle), start lifetime, speed, size
// and colour drawn from ranges, gravity, colour and size over each particle's life, an emitter
// shape (point, sphere or cone along the object's forward axis), local or world simulation
// space, a particle cap, and the material, sorting layer and order the renderer draws with.
//
// Simulation runs in the frame's Particles slot (step 8) on scaled time, so a time scale of 0
// freezes effects, and draws only from the cosmetic random stream, so effects never change the
// game and a seeded run replays them exactly. Headless runs simulate too: game code asks
// `IsAlive` to know when an effect has finished (children included) and returns it to its pool.
//
// Drawing: `BuildMesh` turns the live particles into camera-facing quads for the render front end.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/curve/response_curve.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/render/material.h"

namespace Engine {

class Application;

/// A value drawn uniformly between `min` and `max` for each particle (equal ends: a constant).
struct ParticleRange {
    float min = 0;
    float max = 0;
};
/// A colour drawn between two colours for each particle.
struct ParticleColorRange {
    Color min = Color::White();
    Color max = Color::White();
};
/// `count` particles at once when a cycle reaches `time` seconds.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};
/// One key of the colour over a particle's life (`time` 0 at birth, 1 at death).
struct ParticleColorKey {
    float time = 0;
    Color color = Color::White();
};

enum class ParticleShape { Point, Sphere, Cone };
enum class ParticleSpace { Local, World };

/// One live particle. Position and velocity are in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color startColor;
    float startSize = 1;
    float age = 0;
    float lifetime = 1;
};

/// Quads of the live particles, four vertices each, in world space.
struct ParticleMesh {
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    void Clear();
};

class ParticleSystem : public Component {
public:
    ParticleSystem() { SetDrawable(); }
    // --- main -------------------------------------------------------------------------------
    /// Seconds of one emission cycle (at least 0.05).
    float duration = 5;
    bool looping = true;
    /// Starts playing (from the beginning) whenever the system becomes enabled.
    bool playOnAwake = true;
    ParticleRange startLifetime{5, 5};
    ParticleRange startSpeed{5, 5};
    ParticleRange startSize{1, 1};
    ParticleColorRange startColor;
    /// Multiplies the world's gravity (9.81 units/s² downwards).
    float gravityModifier = 0;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    /// No more particles live at once.
    int maxParticles = 1000;

    // --- emission ---------------------------------------------------------------------------
    /// Particles a second, spread over the cycle.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    // --- shape ------------------------------------------------------------------------------
    ParticleShape shape = ParticleShape::Cone;
    /// Sphere radius, or the radius of the cone's base.
    float radius = 1;
    /// The cone's half-angle in degrees: particles at the rim lean out by it.
    float angle = 25;

    // --- over lifetime ----------------------------------------------------------------------
    /// Multiplies the start colour; no keys: unchanged.
    std::vector<ParticleColorKey> colorOverLifetime;
    /// Multiplies the start size; no keys: unchanged.
    ResponseCurve sizeOverLifetime;

    // --- renderer ---------------------------------------------------------------------------
    /// The material the quads draw with; none: the front end's default particle material.
    std::shared_ptr<const Material> material;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // --- playback ---------------------------------------------------------------------------
    /// Starts emitting from the beginning of the cycle (a playing system goes on); with
    /// `withChildren` the systems below it too.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles play out unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (within the cap), playing or not.
    void Emit(int count);
    /// Runs the simulation `seconds` on, as a frame would.
    void Simulate(float seconds);

    /// Playing: emitting, or a stopped-by-itself cycle whose particles still live.
    bool isPlaying() const { return playing_; }
    /// Still within an emission cycle.
    bool isEmitting() const { return emitting_; }
    /// Emitting or holding live particles; with `withChildren`, any active system below it too.
    bool IsAlive(bool withChildren = true) const;
    /// Seconds into the current cycle.
    float time() const { return static_cast<float>(time_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    /// A particle's colour and size now, after the over-lifetime modules.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    /// A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;

    /// Camera-facing quads of the live particles, in world space, in particle order.
    void BuildMesh(Vector3 cameraRight, Vector3 cameraUp, ParticleMesh& out) const;

    /// The enabled systems in creation order (what the front end draws).
    static const std::vector<ParticleSystem*>& Enabled();
    /// Runs the simulation of every enabled system in the application's Particles slot (done on
    /// first enable as well).
    static void Install(Application& app);

    std::string TypeName() const override { return "ParticleSystem"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Step(double seconds);
    void EmitRate(double from, double to);
    void EmitBursts(double from, double to, bool includeFrom);
    void SpawnOne();
    Vector3 Gravity() const;
    std::vector<ParticleSystem*> Children() const;

    std::vector<Particle> particles_;
    double time_ = 0;
    double rateCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace Engine
