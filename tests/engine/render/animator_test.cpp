/*
 * Steps a headless application at a fixed rate to check how animator states advance, and checks
 * when renderers share a material or own a copy. Animator time is counted in state lengths: a
 * looping state goes past 1, while a one-shot stays at 1. The material test changes one renderer's
 * material and reads the result through the other.
 */
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

namespace Engine {
namespace {

TEST(Animator, StatesRunTheirNormalizedTime) {
    HeadlessRunner runner(0.1, ApplicationOptions{""});
    SceneObject* o = SceneObject::Create("Animated");
    // Kept inactive while states and defaultState are set, so that activation can start in "Idle".
    o->SetActive(false);
    auto* a = o->AddComponent<Animator>();
    Log::Capture log;
    // A state of length 0 is refused, and the logged error names it.
    EXPECT_FALSE(a->AddState({"Broken", 0, false, ""}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Broken\""));
    a->AddState({"Idle", 2, true, "idle"});
    a->AddState({"Once", 1, false, ""});
    a->defaultState = "Idle";
    o->SetActive(true);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Idle");
    runner.StepFrames(25);  // 2.5 s of a 2 s loop
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-4f);
    ASSERT_EQ(a->GetCurrentAnimatorClipInfo(0).size(), 1u);
    EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0)[0].clipName, "idle");
    // Layer 1 holds no state: queries give empty results instead of failing.
    EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(1).empty());
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "");

    EXPECT_TRUE(a->Play("Once"));
    a->speed = 2;
    runner.StepFrames(3);
    // Three steps of 0.1 s at speed 2 cover 0.6 s of a 1 s state.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
    // Unclamped, five more steps would reach 1.6.
    runner.StepFrames(5);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);  // a one-shot stops at 1
    // "Once" was added with an empty clip name, so it reports no clip.
    EXPECT_TRUE(a->GetCurrentAnimatorClipInfo(0).empty());
    EXPECT_FALSE(a->Play("Nope"));
}

TEST(EditSharedMaterial, ChangesTheSharedMaterialForEveryUser) {
    HeadlessRunner runner(1.0 / 60.0, ApplicationOptions{""});
    auto shared = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    auto* a = SceneObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    a->EditSharedMaterial()->SetMainTextureOffset({0.5f, 0});
    EXPECT_EQ(b->sharedMaterial()->mainTextureOffset().x, 0.5f);
    // material() separates b from the shared one, which therefore keeps 0.5.
    b->material()->SetMainTextureOffset({0.25f, 0});  // b's own copy from now on
    EXPECT_EQ(shared->mainTextureOffset().x, 0.5f);
    auto* none = SceneObject::Create("C")->AddComponent<MeshRenderer>();
    EXPECT_EQ(none->EditSharedMaterial(), nullptr);
}

}  // namespace
}  // namespace Engine
