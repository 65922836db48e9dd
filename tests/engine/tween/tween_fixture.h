// A headless frame at 1/60 s with a few objects, for the tween tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/application.h"
#include "engine/core/random/random_stream.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace Engine {

// Declare one per case: the runner is a member, so the application exists before the constructor
// body seeds the random streams.
struct TweenFrame {
    HeadlessRunner runner{1.0 / 60.0, ApplicationOptions{""}};

    // A fixed seed makes shakes repeat exactly from one frame object to the next.
    TweenFrame() { Random::SeedAll(7); }

    // The reference points into the scene object, so it must not be used after that object is
    // destroyed.
    static Transform& Make(const std::string& name, Vector3 at = Vector3::Zero()) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        return o->transform();
    }
    /// Frames of 1/60 s covering `seconds`.
    void Run(double seconds) { runner.StepFrames(static_cast<int>(std::lround(seconds * 60.0))); }
};

// The tolerance applies to each axis separately, not to the distance.
inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace Engine
