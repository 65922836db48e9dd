/*
 * Runs particle effects: enabled systems sit in one shared list, and a callback in the
 * application's Particles slot steps them by the frame's time. A step first ages, moves and drops
 * the live particles, then walks the emission cycle, which spawns new ones by rate and by burst
 * through SpawnOne. Play, Stop and Clear change the flags, clock and particles that the next step
 * reads. For drawing, BuildMesh turns those particles into quads, working out colour and size from
 * each one's age instead of storing them.
 */
#include "engine/render/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/dispatch.h"
#include "engine/core/math/mathf.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

namespace Engine {

// The quoted names are the ones scene data uses, so renaming one here cuts off data written with
// the old name.
ENGINE_REFLECT(ParticleSystem) {
    Class<ParticleRange>("Engine.ParticleRange")
        .Field("min", &ParticleRange::min)
        .Field("max", &ParticleRange::max);
    Class<ParticleColorRange>("Engine.ParticleColorRange")
        .Field("min", &ParticleColorRange::min)
        .Field("max", &ParticleColorRange::max);
    Class<ParticleBurst>("Engine.ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    Class<ParticleColorKey>("Engine.ParticleColorKey")
        .Field("time", &ParticleColorKey::time)
        .Field("color", &ParticleColorKey::color);
    Enum<ParticleShape>("Engine.ParticleShape")
        .Value("Point", ParticleShape::Point)
        .Value("Sphere", ParticleShape::Sphere)
        .Value("Cone", ParticleShape::Cone);
    Enum<ParticleSpace>("Engine.ParticleSpace")
        .Value("Local", ParticleSpace::Local)
        .Value("World", ParticleSpace::World);
    // Authored settings are registered, playback state is not: clock, carry, flags and live
    // particles start from their defaults.
    Class<ParticleSystem, Component>("Engine.ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("radius", &ParticleSystem::radius)
        .Field("angle", &ParticleSystem::angle)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("material", &ParticleSystem::material)
        .Field("sortingLayerName", &ParticleSystem::sortingLayerName)
        .Field("sortingOrder", &ParticleSystem::sortingOrder)
        .Method("Play", &ParticleSystem::Play, {"withChildren"})
        .Method("Stop", &ParticleSystem::Stop, {"withChildren", "clear"})
        .Method("IsAlive", &ParticleSystem::IsAlive, {"withChildren"});
}

namespace {

// Install looks for this name in the slot to tell whether the callback is already there.
constexpr const char* kSlotName = "Particles";
constexpr float kGravity = 9.81f;
// Keeps a cycle's length above zero, so each wrap in Step uses up time. At 0.05 s, a 0.1 s frame
// wraps twice at most.
constexpr double kMinDuration = 0.05;
// A frame's delta is clamped at 0.1 s, so this bounds the cycles one step may wrap through.
constexpr int kMaxCyclesPerStep = 8;

// OnEnable keeps this list sorted by creation order; stepping and Enabled() both rely on that
// order.
std::vector<ParticleSystem*>& EnabledList() {
    // Never freed: systems torn down at exit may still leave the list.
    static auto* list = new std::vector<ParticleSystem*>();
    return *list;
}

// Equal ends take nothing from the random stream, so a constant setting does not shift the values
// later draws get.
float Draw(const ParticleRange& r) {
    return r.min == r.max ? r.min : Random::Cosmetic().Range(r.min, r.max);
}

// The centre of the sphere has no direction, so that draw falls back to forward.
Vector3 RandomDirection() {
    const Vector3 v = Random::Cosmetic().InsideUnitSphere().Normalized();
    return v == Vector3::Zero() ? Vector3::Forward() : v;
}

// Needs at least one key, sorted by time. Before the first key and after the last, the end colour
// holds.
Color Evaluate(const std::vector<ParticleColorKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const ParticleColorKey& a = keys[i - 1];
        const ParticleColorKey& b = keys[i];
        // With keys at 0 and 0.5, t = 0.25 blends halfway. Two keys at the same time make a hard
        // step: the first applies up to that time, the second just after it.
        if (t <= b.time) {
            const float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

}  // namespace

void ParticleMesh::Clear() {
    positions.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
}

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() {
    return EnabledList();
}

void ParticleSystem::Install(Application& app) {
    const auto names = app.SlotNames(FrameSlot::Particles);
    // Each OnEnable calls Install, so without this check a system would be stepped several times a
    // frame.
    if (std::find(names.begin(), names.end(), kSlotName) != names.end()) return;
    app.AddToSlot(FrameSlot::Particles, kSlotName, [] {
        const double seconds = TicksToSeconds(Time::deltaTicks());
        // Nothing here enables or disables systems, but the list is copied all the same: cheap.
        static std::vector<ParticleSystem*> snapshot;
        snapshot = EnabledList();
        for (ParticleSystem* s : snapshot) {
            if (s->alive() && s->isActiveAndEnabled()) Guarded([&] { s->Step(seconds); }, s);
        }
    });
}

void ParticleSystem::OnEnable() {
    auto& list = EnabledList();
    // Inserting at the upper bound keeps the list sorted without sorting it again.
    list.insert(std::upper_bound(list.begin(), list.end(), this,
                                 [](const ParticleSystem* a, const ParticleSystem* b) {
                                     return a->creationOrder() < b->creationOrder();
                                 }),
                this);
    if (Application* app = Application::Current()) Install(*app);
    if (playOnAwake) {
        // Each enable replays from the start (pooled effects come back this way); children get
        // their own enable.
        particles_.clear();
        // Play does nothing while both flags are set, so they are dropped first to force a restart
        // at time 0.
        playing_ = emitting_ = false;
        Play(false);
    }
}

// Particles, clock and flags stay as they are. With playOnAwake off, enabling again therefore
// resumes where the system stood.
void ParticleSystem::OnDisable() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<ParticleSystem*> ParticleSystem::Children() const {
    std::vector<ParticleSystem*> all = sceneObject().GetComponentsInChildren<ParticleSystem>();
    // Callers handle this system themselves, so it is taken out to avoid treating it twice.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    return all;
}

void ParticleSystem::Play(bool withChildren) {
    // A stopped system whose particles still live starts a new cycle here and keeps those
    // particles.
    if (!(playing_ && emitting_)) {
        time_ = 0;
        rateCarry_ = 0;
        playing_ = emitting_ = true;
        // The clamp limits only the memory reserved up front: a negative cap reserves nothing, and
        // a cap above 100000 lets the vector grow as needed.
        particles_.reserve(static_cast<std::size_t>(std::clamp(maxParticles, 0, 100000)));
    }
    if (withChildren) {
        for (ParticleSystem* c : Children())
            c->Play(false);
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    // While particles remain, playing_ stays true; Step clears it once the last one dies.
    if (particles_.empty()) playing_ = false;
    if (withChildren) {
        for (ParticleSystem* c : Children())
            c->Stop(false, clear);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    // A system that is still emitting goes on playing and refills from its current cycle time.
    if (!emitting_) playing_ = false;
    if (withChildren) {
        for (ParticleSystem* c : Children())
            c->Clear(false);
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // Particles from a direct Emit count too, even when the system was never played.
    if (emitting_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* c : Children()) {
        if (c->IsAlive(false)) return true;
    }
    return false;
}

// Leaves the playback flags alone. A zero or negative count spawns nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        SpawnOne();
}

void ParticleSystem::Simulate(float seconds) {
    Step(seconds);
}

Vector3 ParticleSystem::Gravity() const {
    const Vector3 g(0, -kGravity * gravityModifier, 0);
    // Local particles are stored in the object's axes, so world down is turned into them;
    // otherwise a tilted emitter would make its particles fall sideways.
    return simulationSpace == ParticleSpace::Local ? transform().InverseTransformDirection(g) : g;
}

void ParticleSystem::Step(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;  // a time scale of 0 freezes the effect
    const float dt = static_cast<float>(seconds);
    const Vector3 dv = Gravity() * dt;
    // Stable removal keeps particles in birth order, so drawing and replays are deterministic.
    std::size_t kept = 0;
    // Runs whether or not the system is playing, so particles left after Stop play out. Spawning
    // comes later in the step, so a new particle stays at age 0 until the next one.
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity changes before position, so the move already includes this step's gravity.
        p.velocity += dv;
        p.position += p.velocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    const double length = std::max<double>(duration, kMinDuration);
    double remaining = seconds;
    // With a looping duration of 1, time_ at 0.95 and a 0.1 s step, the first pass emits for
    // [0.95, 1), the second for [0, 0.05), and time_ ends at 0.05.
    for (int cycles = 0; emitting_ && remaining > 0 && cycles < kMaxCyclesPerStep; ++cycles) {
        const double from = time_;
        const double to = from + remaining;
        // Landing exactly on the end counts as finishing the cycle. A looping system then stands
        // at 0, and its time 0 bursts fire in the next step.
        if (to < length) {
            EmitRate(from, to);
            EmitBursts(from, to, false);
            time_ = to;
            break;
        }
        EmitRate(from, length);
        EmitBursts(from, length, !looping);
        remaining = to - length;
        if (looping) {
            time_ = 0;
        } else {
            time_ = length;
            emitting_ = false;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::EmitRate(double from, double to) {
    if (!(rateOverTime > 0)) return;
    // The fraction carries over between steps. At rate 10 and 0.016 s a step adds 0.16, so the
    // seventh reaches 1.12, spawns one particle and keeps 0.12.
    rateCarry_ += rateOverTime * (to - from);
    const double whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    Emit(static_cast<int>(whole));
}

// Each instant of a cycle belongs to one step: [from, to), the cycle's end included only when
// it does not loop.
void ParticleSystem::EmitBursts(double from, double to, bool includeEnd) {
    for (const ParticleBurst& b : bursts) {
        const double t = b.time;
        if (t >= from && (t < to || (includeEnd && t <= to)) && b.count > 0) Emit(b.count);
    }
}

void ParticleSystem::SpawnOne() {
    // At the cap the particle is dropped, not postponed. A cap of zero or less admits none.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    RandomStream& rng = Random::Cosmetic();
    Vector3 position, direction;
    switch (shape) {
        case ParticleShape::Point:
            direction = RandomDirection();
            break;
        case ParticleShape::Sphere:
            position = rng.InsideUnitSphere() * radius;
            direction = position.Normalized();
            // A radius of 0, or a draw at the very centre, gives no outward direction.
            if (direction == Vector3::Zero()) direction = RandomDirection();
            break;
        case ParticleShape::Cone: {
            // A point on the base disc; the further out, the more the particle leans outwards.
            const float u = std::sqrt(rng.Value());
            // The square root above spreads points evenly over the disc's area; a plain draw would
            // crowd them at the centre.
            const float phi = rng.Range(0.0f, 360.0f) * Mathf::Deg2Rad;
            // With an angle of 25, a particle halfway out (u = 0.5) leans 12.5 degrees and one at
            // the rim 25. The clamp stops any from heading backwards.
            const float tilt = Mathf::Clamp(angle, 0.0f, 90.0f) * u * Mathf::Deg2Rad;
            const float c = std::cos(phi), s = std::sin(phi);
            position = Vector3(c, s, 0) * (radius * u);
            direction = Vector3(std::sin(tilt) * c, std::sin(tilt) * s, std::cos(tilt));
            break;
        }
    }
    // The draws below come in a fixed order: lifetime, speed, size, colour. Reordering them
    // changes what a seeded run replays.
    Particle p;
    // The floor keeps age / lifetime from dividing by zero in CurrentColor and CurrentSize.
    p.lifetime = std::max(Draw(startLifetime), 1e-4f);
    const float speed = Draw(startSpeed);
    p.startSize = std::max(Draw(startSize), 0.0f);
    // One random value blends the whole colour, so results lie between the two ends rather than
    // mixing channels independently.
    p.startColor = startColor.min == startColor.max
                       ? startColor.min
                       : Color::Lerp(startColor.min, startColor.max, rng.Value());
    // World particles take the object's transform once, at birth, and stay behind when it moves.
    // Local ones are transformed when drawn, so they follow it.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform().TransformPoint(position);
        p.velocity = transform().TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    particles_.push_back(p);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (colorOverLifetime.empty()) return p.startColor;
    // Keys may be authored out of order, and Evaluate needs them sorted. This method is const, so
    // a copy is sorted, on every call.
    if (!std::is_sorted(colorOverLifetime.begin(), colorOverLifetime.end(),
                        [](const auto& a, const auto& b) { return a.time < b.time; })) {
        auto keys = colorOverLifetime;
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        return p.startColor * Evaluate(keys, p.age / p.lifetime);
    }
    return p.startColor * Evaluate(colorOverLifetime, p.age / p.lifetime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (sizeOverLifetime.length() == 0) return p.startSize;
    // A curve that dips below zero gives size 0 instead of a mirrored quad.
    return p.startSize * std::max(sizeOverLifetime.Evaluate(p.age / p.lifetime), 0.0f);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::Local ? transform().TransformPoint(p.position)
                                                   : p.position;
}

void ParticleSystem::BuildMesh(Vector3 cameraRight, Vector3 cameraUp, ParticleMesh& out) const {
    const std::size_t n = particles_.size();
    // Every element is overwritten below, so a reused mesh needs no Clear first.
    out.positions.resize(n * 4);
    out.uvs.resize(n * 4);
    out.colors.resize(n * 4);
    out.indices.resize(n * 6);
    // Fetched once for the whole mesh instead of once per particle through WorldPosition.
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    const bool local = simulationSpace == ParticleSpace::Local;
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        const Vector3 c = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        const float half = CurrentSize(p) * 0.5f;
        const Vector3 r = cameraRight * half, u = cameraUp * half;
        const std::size_t v = i * 4;
        // Corners go bottom left, bottom right, top right, top left; the texture coordinates below
        // follow the same order.
        out.positions[v] = c - r - u;
        out.positions[v + 1] = c + r - u;
        out.positions[v + 2] = c + r + u;
        out.positions[v + 3] = c - r + u;
        out.uvs[v] = {0, 0};
        out.uvs[v + 1] = {1, 0};
        out.uvs[v + 2] = {1, 1};
        out.uvs[v + 3] = {0, 1};
        const Color color = CurrentColor(p);
        for (std::size_t k = 0; k < 4; ++k)
            out.colors[v + k] = color;
        // Two triangles share the diagonal from the first corner to the third. The second particle
        // starts at vertex 4 and gets 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(v);
        std::uint32_t* t = &out.indices[i * 6];
        t[0] = base;
        t[1] = base + 1;
        t[2] = base + 2;
        t[3] = base;
        t[4] = base + 2;
        t[5] = base + 3;
    }
}

}  // namespace Engine
