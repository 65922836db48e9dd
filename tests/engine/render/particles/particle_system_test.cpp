// Particle systems headless: emission by rate and bursts over cycles, the cap, space and shape,
// over-lifetime modules and their quads, the alive test with children, scaled time, the cosmetic
// random stream, and effects authored as template data.
#include "engine/render/particles/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"

namespace {

using namespace Engine;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class ParticleTest : public ::testing::Test {
protected:
    // 1/16 s frames: exact in binary, so cycle boundaries fall exactly on frames.
    static constexpr double kFrame = 1.0 / 16.0;

    ParticleTest() { Random::SeedAll(11); }
    ~ParticleTest() override { Time::SetTimeScale(1); }

    // A system that emits only what a test asks for, with long-lived, motionless particles.
    static ParticleSystem* Make(const std::string& name, Transform* parent = nullptr) {
        SceneObject* o = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->startLifetime = {10, 10};
        ps->startSpeed = {0, 0};
        ps->looping = false;
        ps->duration = 1;
        return ps;
    }
    static void Start(ParticleSystem* ps) { ps->sceneObject().SetActive(true); }

    HeadlessRunner runner{kFrame, ApplicationOptions{""}};
};

TEST_F(ParticleTest, RateAndBurstsFollowTheCycle) {
    ParticleSystem* once = Make("Once");
    once->rateOverTime = 8;  // half a particle a frame
    once->bursts = {{0, 5}, {0.5f, 3}, {1.0f, 2}, {1.5f, 50}};
    ParticleSystem* loop = Make("Loop");
    loop->looping = true;
    loop->duration = 0.5f;
    loop->bursts = {{0, 4}};
    Start(once);
    Start(loop);

    const struct {
        int frame, once, loop;
    } checkpoints[] = {
        {1, 5, 4},     // bursts at 0 fire in the first frame
        {8, 9, 4},     // 0.5 s: four from the rate; the second cycle of the loop starts next
        {9, 12, 8},    // the burst at 0.5 and the loop's burst at its new cycle's 0
        {16, 18, 8},   // the end of a cycle that does not loop is inside it; the rest of the rate
        {17, 18, 12},  // nothing after the duration; bursts past it never fire
        {40, 18, 20},  // bursts in frames 1, 9, 17, 25 and 33
    };
    int frame = 0;
    for (const auto& c : checkpoints) {
        SCOPED_TRACE(c.frame);
        for (; frame < c.frame; ++frame)
            runner.Step();
        EXPECT_EQ(once->particleCount(), c.once);
        EXPECT_EQ(loop->particleCount(), c.loop);
    }
    EXPECT_FALSE(once->isEmitting());
    EXPECT_TRUE(once->isPlaying());  // until its particles die
    EXPECT_TRUE(loop->isEmitting());
    runner.StepFrames(16 * 10);
    EXPECT_EQ(once->particleCount(), 0);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FALSE(once->IsAlive());
}

TEST_F(ParticleTest, TheCapHoldsAndDeadParticlesMakeRoom) {
    ParticleSystem* ps = Make("Capped");
    ps->maxParticles = 3;
    ps->startLifetime = {0.25f, 0.25f};
    ps->bursts = {{0, 10}, {0.5f, 10}};
    Start(ps);
    runner.Step();
    EXPECT_EQ(ps->particleCount(), 3);
    runner.StepFrames(4);  // 0.25 s later they are gone
    EXPECT_EQ(ps->particleCount(), 0);
    runner.StepFrames(4);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleTest, LocalParticlesFollowTheEmitterWorldParticlesStayBehind) {
    ParticleSystem* local = Make("Local");
    ParticleSystem* world = Make("World");
    world->simulationSpace = ParticleSpace::World;
    for (ParticleSystem* ps : {local, world}) {
        ps->shape = ParticleShape::Cone;
        ps->radius = 0;
        ps->angle = 0;  // straight along the emitter's forward axis
        ps->startSpeed = {2, 2};
        ps->bursts = {{0, 1}};
        ps->transform().SetPosition({10, 0, 0});
        ps->transform().SetEulerAngles({0, 90, 0});  // forward is +X
        Start(ps);
    }
    runner.StepFrames(1);
    ExpectNear(local->WorldPosition(local->particles()[0]), {10, 0, 0});
    ExpectNear(world->particles()[0].velocity, {2, 0, 0});

    runner.StepFrames(4);  // a quarter of a second at 2 units a second
    ExpectNear(local->WorldPosition(local->particles()[0]), {10.5f, 0, 0});
    ExpectNear(world->WorldPosition(world->particles()[0]), {10.5f, 0, 0});

    local->transform().SetPosition({0, 5, 0});
    world->transform().SetPosition({0, 5, 0});
    ExpectNear(local->WorldPosition(local->particles()[0]), {0.5f, 5, 0});
    ExpectNear(world->WorldPosition(world->particles()[0]), {10.5f, 0, 0});
}

TEST_F(ParticleTest, ShapesPlaceAndAimParticles) {
    ParticleSystem* sphere = Make("Sphere");
    sphere->shape = ParticleShape::Sphere;
    sphere->radius = 2;
    ParticleSystem* cone = Make("Cone");
    cone->shape = ParticleShape::Cone;
    cone->radius = 1;
    cone->angle = 30;
    ParticleSystem* point = Make("Point");
    point->shape = ParticleShape::Point;
    for (ParticleSystem* ps : {sphere, cone, point}) {
        ps->startSpeed = {1, 1};
        ps->bursts = {{0, 200}};
        Start(ps);
    }
    runner.Step();
    for (const Particle& p : sphere->particles()) {
        EXPECT_LE(p.position.Magnitude(), 2.0f + 1e-4f);
        EXPECT_NEAR(Vector3::Angle(p.position, p.velocity), 0.0f, 0.05f);  // outwards
    }
    for (const Particle& p : cone->particles()) {
        EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);  // on the base disc
        const float out = Vector3(p.position.x, p.position.y, 0).Magnitude();
        EXPECT_LE(out, 1.0f + 1e-4f);
        // Leaning out by the rim fraction of the half-angle.
        EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), p.velocity), 30.0f * out, 0.05f);
    }
    Vector3 sum;
    for (const Particle& p : point->particles()) {
        EXPECT_EQ(p.position, Vector3::Zero());
        EXPECT_NEAR(p.velocity.Magnitude(), 1.0f, 1e-4f);
        sum += p.velocity;
    }
    EXPECT_LT(sum.Magnitude() / 200.0f, 0.2f);  // every way, not one
}

TEST_F(ParticleTest, GravityColourAndSizeOverLifeShapeTheQuads) {
    ParticleSystem* ps = Make("Fade");
    ps->startLifetime = {1, 1};
    ps->startSize = {2, 2};
    ps->startColor = {Color(1, 0.5f, 0, 1), Color(1, 0.5f, 0, 1)};
    ps->colorOverLifetime = {{1, Color(1, 1, 1, 0)}, {0, Color::White()}};  // any key order
    ps->sizeOverLifetime = ResponseCurve({{0, 1, -1, -1}, {1, 0, -1, -1}});
    ps->gravityModifier = 1;
    ps->bursts = {{0, 1}};
    Start(ps);
    runner.StepFrames(9);  // born in frame 1, half its life later
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_FLOAT_EQ(p.age, 0.5f);
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    const Color c = ps->CurrentColor(p);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(ps->CurrentSize(p), 1.0f);

    ParticleMesh mesh;
    ps->BuildMesh(Vector3::Right(), Vector3::Up(), mesh);
    ASSERT_EQ(mesh.positions.size(), 4u);
    const Vector3 centre = ps->WorldPosition(p);
    ExpectNear(mesh.positions[0], centre + Vector3(-0.5f, -0.5f, 0));
    ExpectNear(mesh.positions[2], centre + Vector3(0.5f, 0.5f, 0));
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.colors[3], c);
    EXPECT_EQ(mesh.uvs[2], Vector2(1, 1));
}

TEST_F(ParticleTest, AnEffectIsAliveWhileAnyActiveChildIsAndStopsWithItsChildren) {
    ParticleSystem* root = Make("Effect");
    root->duration = 0.25f;
    ParticleSystem* sparks = Make("Sparks", &root->transform());
    sparks->startLifetime = {1, 1};
    sparks->bursts = {{0, 3}};
    ParticleSystem* idle = Make("Idle", &root->transform());  // never activated
    idle->Emit(5);
    sparks->sceneObject().SetActive(true);
    Start(root);

    runner.StepFrames(8);  // the root's cycle is over, the sparks still live
    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_TRUE(root->IsAlive(true));
    runner.StepFrames(9);
    EXPECT_FALSE(sparks->IsAlive());
    EXPECT_FALSE(root->IsAlive(true));  // the inactive child's particles do not count

    // Play and Stop reach the children.
    sparks->looping = true;
    root->Play();
    EXPECT_TRUE(sparks->isEmitting());
    runner.Step();
    EXPECT_EQ(sparks->particleCount(), 3);
    root->Stop();
    EXPECT_FALSE(sparks->isEmitting());
    EXPECT_TRUE(root->IsAlive());
    root->Stop(true, true);
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleTest, EffectsRunOnScaledTimeAndTheCosmeticStreamOnly) {
    const auto run = [this](bool withEffect) {
        Random::SeedAll(3);
        std::vector<Vector3> positions;
        if (withEffect) {
            ParticleSystem* ps = Make("Smoke");
            ps->looping = true;
            ps->rateOverTime = 40;
            ps->startSpeed = {1, 3};
            ps->startLifetime = {0.5f, 1.5f};
            ps->shape = ParticleShape::Sphere;
            Start(ps);
            runner.StepFrames(20);
            for (const Particle& p : ps->particles())
                positions.push_back(p.position);
            Destroy(&ps->sceneObject());
        }
        positions.push_back({Random::Gameplay().Value(), 0, 0});
        return positions;
    };
    const auto first = run(true);
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(first, run(true));                 // a seed replays the effect exactly
    EXPECT_EQ(first.back(), run(false).back());  // and the game's draws never notice it

    ParticleSystem* ps = Make("Frozen");
    ps->bursts = {{0, 1}};
    Start(ps);
    runner.Step();
    Time::SetTimeScale(0);
    runner.StepFrames(5);
    EXPECT_FLOAT_EQ(ps->particles()[0].age, 0.0f);
    Time::SetTimeScale(0.5f);
    runner.StepFrames(2);
    EXPECT_FLOAT_EQ(ps->particles()[0].age, static_cast<float>(kFrame));
}

TEST_F(ParticleTest, EffectsAreAuthoredAsDataAndReplayWhenReEnabled) {
    const char* const kEffect = R"({"schema": 1, "root": {"id": 1, "name": "Effect_Park",
      "components": [{"id": 2, "type": "Engine.ParticleSystem", "fields": {
        "duration": 0.5, "looping": false, "rateOverTime": 0, "maxParticles": 50,
        "startLifetime": {"min": 0.2, "max": 0.4}, "startSpeed": {"min": 1, "max": 2},
        "startSize": {"min": 0.5, "max": 0.5},
        "startColor": {"min": [1, 0, 0], "max": [1, 1, 0, 0.5]},
        "gravityModifier": 0.5, "simulationSpace": "World", "shape": "Sphere", "radius": 0.3,
        "bursts": [{"time": 0, "count": 12}],
        "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}],
        "sizeOverLifetime": [[0, 1, 0, 0], [1, 0.2, 0, 0]],
        "sortingLayerName": "UI", "sortingOrder": 5}}]}})";
    auto effect = SceneTemplate::FromText(kEffect, "Effect_Park");
    auto* data = effect->root().GetComponent<ParticleSystem>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->shape, ParticleShape::Sphere);
    EXPECT_EQ(data->simulationSpace, ParticleSpace::World);
    EXPECT_FLOAT_EQ(data->startColor.max.a, 0.5f);
    EXPECT_EQ(data->sizeOverLifetime.length(), 2u);
    EXPECT_EQ(data->sortingLayerName, "UI");
    EXPECT_FALSE(data->IsAlive());  // a dormant template plays nothing

    SceneObject* copy = Instantiate(*effect);
    auto* ps = copy->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());  // played on enable
    runner.Step();
    EXPECT_EQ(ps->particleCount(), 12);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 0.2f);
        EXPECT_LE(p.lifetime, 0.4f);
        EXPECT_GE(p.startColor.g, 0.0f);
        EXPECT_LE(p.startColor.g, 1.0f);
    }
    runner.StepFrames(16);
    EXPECT_FALSE(ps->IsAlive());

    // A pooled effect comes back: each enable replays it from the start.
    copy->SetActive(false);
    copy->SetActive(true);
    runner.Step();
    EXPECT_EQ(ps->particleCount(), 12);
}

}  // namespace
