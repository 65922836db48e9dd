/*
 * Runs small scene scripts in headless frames of a fixed length and compares what they did with
 * hand-computed values. The cases cover end-of-cycle reports from an animator, motion while the
 * time scale is zero, texture scrolling on shared or own materials, and a UI stack that survives a
 * level load. Time scale and scene folder are global, so the tests that change them put them back
 * at the end.
 */
#include "ui/scripts/scene_scripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_manager.h"
#include "tests/ui/stack/stack_fixture.h"

namespace {

using Engine::SceneObject;

TEST(AnimatorCheckEnd, ReportsOncePerCycle) {
    struct Row {
        const char* name;
        std::vector<float> times;  // the state's normalized time, frame by frame
        std::vector<int> reports;  // frames that report
    };
    // A cycle is due for a report at its first frame at or past 0.9, even if that frame is already
    // in the next cycle. In the first row 0.85 jumps to 1.05, so frame 2 reports for the first
    // cycle and 1.2 stays silent.
    const Row rows[] = {
        {"0.85 to 1.05 in one frame", {0.5f, 0.85f, 1.05f, 1.2f}, {2}},
        {"the first frame at or over 0.9", {0.5f, 0.89f, 0.9f, 0.95f, 0.99f}, {2}},
        {"several cycles", {0.3f, 0.92f, 1.1f, 1.5f, 1.91f, 2.2f, 2.5f, 2.95f}, {1, 4, 7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::HeadlessRunner runner(0.1, Engine::ApplicationOptions{""});
        SceneObject* o = SceneObject::Create("Animated");
        auto* animator = o->AddComponent<Engine::Animator>();
        animator->AddState({"Loop", 1, true, ""});
        auto* check = o->AddComponent<AnimatorCheckEnd>();
        std::vector<int> reports;
        int frame = 0;
        // Starts true so that the final check passes only if the callback ran and received no
        // clip.
        bool hadClip = true;
        check->OnAnimatorStateEnd = [&](const Engine::AnimatorStateInfo&,
                                        const std::optional<Engine::AnimatorClipInfo>& clip) {
            reports.push_back(frame);
            hadClip = clip.has_value();
        };
        runner.Step();
        animator->speed = 0;  // the rows set the time by hand
        // The loop uses the variable captured by the callback, so each report records the index of
        // its row entry.
        for (frame = 0; frame < static_cast<int>(row.times.size()); ++frame) {
            animator->Play("Loop");
            // Play starts the state over, and one 0.1 second step then covers the whole wanted
            // time: 0.85 needs speed 8.5, since 8.5 * 0.1 = 0.85.
            animator->speed = row.times[frame] / 0.1f;
            runner.Step();  // the animator steps first, then the check reads
            animator->speed = 0;
        }
        EXPECT_EQ(reports, row.reports);
        EXPECT_FALSE(hadClip);  // no clip: none passed
    }
}

TEST(SceneScripts, TimeScaleZero) {
    Engine::HeadlessRunner runner(0.1, Engine::ApplicationOptions{""});
    Engine::Time::SetTimeScale(0);
    auto* unscaled = SceneObject::Create("Unscaled")->AddComponent<Rotate>();
    unscaled->eulerAngle = {0, 0, 10};
    // With the flag off the script turns by real time: 10 degrees a second over 10 frames of 0.1 s
    // gives the 10 degrees expected below, while its scaled twin stays at 0.
    unscaled->timeScale = false;
    auto* scaled = SceneObject::Create("Scaled")->AddComponent<Rotate>();
    scaled->eulerAngle = {0, 0, 10};
    auto* move = SceneObject::Create("Mover")->AddComponent<Move>();
    auto* uv = SceneObject::Create("Belt")->AddComponent<UVMove>();
    uv->Speed = {1, 0};
    SceneObject::Create("Wind")->AddComponent<Game::VegetationWind>();
    runner.StepFrames(10);
    EXPECT_NEAR(unscaled->transform().localEulerAngles().z, 10, 1e-3f);
    EXPECT_NEAR(scaled->transform().localEulerAngles().z, 0, 1e-3f);
    EXPECT_EQ(move->transform().localPosition(), Engine::Vector3(0, 0, 0));
    EXPECT_EQ(uv->_offset.x, 0);
    const Engine::Color w1 = Engine::Shader::GetGlobalColor("_Wind");
    runner.StepFrames(5);
    const Engine::Color w2 = Engine::Shader::GetGlobalColor("_Wind");
    EXPECT_NE(w1.b, w2.b);  // real time moves the wind
    EXPECT_EQ(w2.a, 0.5f);
    // Left at zero, the scale would freeze scaled motion in tests that run later.
    Engine::Time::SetTimeScale(1);
}

TEST(SceneScripts, UVMoveScrollsTheSharedMaterialOrItsOwn) {
    Engine::HeadlessRunner runner(0.1, Engine::ApplicationOptions{""});
    auto shared = std::make_shared<Engine::Material>(Engine::Shader::Find("Unlit/Texture"));
    auto* a = SceneObject::Create("A")->AddComponent<Engine::MeshRenderer>();
    auto* b = SceneObject::Create("B")->AddComponent<Engine::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    auto* scroll = a->sceneObject().AddComponent<UVMove>();
    scroll->Speed = {2.5f, 0};
    runner.Step();
    // Speed 2.5 * 0.1 s = 0.25. It is read through the other renderer to show that the shared
    // material itself moved.
    EXPECT_NEAR(b->sharedMaterial()->mainTextureOffset().x, 0.25f, 1e-6f);  // all users scroll
    scroll->SharedMaterial = false;
    runner.Step();
    // The renderer's own material carries on from 0.25 to 0.5, while the shared one stays where
    // the first frame left it.
    EXPECT_NEAR(a->material()->mainTextureOffset().x, 0.5f, 1e-6f);
    EXPECT_NEAR(shared->mainTextureOffset().x, 0.25f, 1e-6f);
}

// The stack's row 19: a single-mode level load leaves the root carrying DontDestroyThis, its
// pages and instances as they were.
TEST(SceneScripts, DontDestroyThisKeepsTheStackAcrossALevelLoad) {
    const auto dir = std::filesystem::temp_directory_path() / "ui_scripts_scenes";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Level_2.json") << R"({"schema": 1, "objects": [{"name": "Board"}]})";
    StackTests::StackFixture f;
    Engine::SceneManager::Get().SetSceneFolder(dir);
    // Only the canvas object gets the script; the pages survive as part of its hierarchy.
    f.canvas->sceneObject().AddComponent<Game::DontDestroyThis>();
    f.stack->Cover(f.T({"HUD"}), false);
    f.stack->Overlay(f.T({"Dialog"}));
    // A Ref can be asked whether its object still lives, where a raw pointer would dangle. This
    // unprotected object proves that the load does destroy things.
    const Engine::Ref<SceneObject> level = SceneObject::Create("LevelThing");
    const std::string before = f.Shape();
    // Building the stack writes trace lines too, so they are cleared to leave only what the load
    // causes.
    f.trace.lines.clear();
    Engine::SceneManager::Get().LoadScene("Level_2");
    f.Step(2);
    EXPECT_FALSE(level.alive());
    // Finding the new scene's object rules out a stack that looks unchanged because nothing was
    // loaded.
    EXPECT_NE(SceneObject::Find("Board"), nullptr);
    EXPECT_EQ(f.Shape(), before);
    EXPECT_TRUE(f.trace.lines.empty());  // no callback, no disable
    // The manager lets go of the folder before it is deleted.
    Engine::SceneManager::Get().SetSceneFolder({});
    std::filesystem::remove_all(dir);
}

}  // namespace
