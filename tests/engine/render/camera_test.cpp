// Camera conversions: known points of an orthographic board camera, round trips between world,
// viewport and screen for several cameras, rays through screen points, the main camera, culling.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen.h"

namespace Engine {
namespace {

// Checks a camera's conversions against points worked out by hand and against each other. The
// fixture holds the headless runner and gives every test the same portrait screen. Make puts a
// camera on a new scene object, and each test sets the fields it needs through the returned
// pointer before asking for points, rays or pixel sizes. No frame is stepped or drawn: the answers
// come straight from the camera's calls.
struct CameraTest : ::testing::Test {
    HeadlessRunner runner;
    // One test leaves the screen at 0 x 0, so the size is set again before each test.
    void SetUp() override { Screen::SetSize(1080, 1920); }

    Camera* Make(const char* name, Vector3 at, Vector3 euler, bool ortho) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles(euler);
        auto* c = o->AddComponent<Camera>();
        c->orthographic = ortho;
        return c;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST_F(CameraTest, OrthographicBoardCameraLooksDownWithSize14) {
    Camera* c = Make("cam", {0, 20, 0}, {90, 0, 0}, true);
    c->orthographicSize = 14;
    ExpectNear(c->transform().forward(), {0, -1, 0}, 1e-5f, "looks down");
    // Screen centre, top middle and right middle on the ground (20 below the camera).
    ExpectNear(c->ScreenToWorldPoint({540, 960, 20}), {0, 0, 0}, 1e-4f, "centre");
    // orthographicSize is half the height of the view: the 960 pixels from the centre to the top
    // edge span 14 units. Pitched down by 90 degrees, the camera has its up along +Z.
    ExpectNear(c->ScreenToWorldPoint({540, 1920, 20}), {0, 0, 14}, 1e-4f, "top");
    ExpectNear(c->ScreenToWorldPoint({1080, 960, 20}), {14.0f * 1080 / 1920, 0, 0}, 1e-4f, "right");
    // The z of a screen point is the depth along the view: 20 - 0.5 = 19.5. World z = -7 is
    // halfway down the lower 14 units, so y = 960 - 480 = 480.
    ExpectNear(c->WorldToScreenPoint({0, 0.5f, -7}), {540, 480, 19.5f}, 1e-3f, "car");
    const Ray r = c->ScreenPointToRay({540, 1920, 0});
    ExpectNear(r.direction, {0, -1, 0}, 1e-5f, "ray down");
    ExpectNear(r.origin, {0, 20 - c->nearClipPlane, 14}, 1e-4f, "ray from the near plane");
    EXPECT_EQ(c->pixelWidth(), 1080);
    EXPECT_NEAR(c->aspect(), 1080.0f / 1920.0f, 1e-6f);
}

TEST_F(CameraTest, ConversionsRoundTripAndRaysPassThroughThePoint) {
    struct Case {
        const char* name;
        Vector3 at, euler;
        bool ortho;
        Rect viewport;
    };
    const Case cases[] = {
        {"orthographic, turned", {2, 15, -3}, {80, 30, 0}, true, {0, 0, 1, 1}},
        {"perspective", {3, 4, -10}, {10, 20, 0}, false, {0, 0, 1, 1}},
        {"perspective, rolled, right half of the screen",
         {-1, 2, -6},
         {-5, -15, 12},
         false,
         {0.5f, 0, 0.5f, 1}},
    };
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 0.5f, 2}, {-4, 1, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Camera* c = Make(k.name, k.at, k.euler, k.ortho);
        c->orthographicSize = 8;
        c->rect = k.viewport;
        for (Vector3 p : points) {
            const Vector3 screen = c->WorldToScreenPoint(p);
            ExpectNear(c->ScreenToWorldPoint(screen), p, 2e-3f, "screen round trip");
            ExpectNear(c->ViewportToWorldPoint(c->WorldToViewportPoint(p)), p, 2e-3f, "viewport");
            ExpectNear(c->ViewportToScreenPoint(c->ScreenToViewportPoint(screen)), screen, 1e-2f,
                       "screen-viewport");
            // The ray through the point's screen position passes through the point, ahead.
            const Ray ray = c->ScreenPointToRay(screen);
            const Vector3 to = p - ray.origin;
            // Splits the offset into a part along the ray and a rest across it, which works only
            // for a direction of unit length. The rest is the point's distance from the ray.
            const float along = Vector3::Dot(to, ray.direction);
            EXPECT_GT(along, 0.0f);
            EXPECT_LT((to - ray.direction * along).Magnitude(), 2e-3f);
        }
    }
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedSoAndCullDistancesDefaultToFar) {
    Camera* ui = Make("ui", {}, {}, true);
    Camera* a = Make("a", {}, {}, false);
    Camera* b = Make("b", {}, {}, false);
    EXPECT_EQ(Camera::main(), nullptr);
    b->sceneObject().SetTag("MainCamera");
    // b is tagged before a, yet a is expected to win: the order is that of creation, not of
    // tagging.
    a->sceneObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{ui, b}));

    b->farClipPlane = 50;
    b->layerCullDistances[9] = 20;
    b->layerCullDistances[10] = 80;
    EXPECT_EQ(b->CullDistance(0), 50.0f);
    EXPECT_EQ(b->CullDistance(9), 20.0f);
    EXPECT_EQ(b->CullDistance(10), 50.0f);  // never past the far plane
    b->cullingMask = 1 << 9;
    EXPECT_TRUE(b->DrawsLayer(9));
    EXPECT_FALSE(b->DrawsLayer(5));
    EXPECT_FALSE(b->DrawsLayer(40));
}

TEST_F(CameraTest, ARenderTargetReplacesTheScreen) {
    Camera* c = Make("rt", {}, {}, false);
    c->SetTargetSize(256, 128);
    EXPECT_EQ(c->pixelWidth(), 256);
    EXPECT_NEAR(c->aspect(), 2.0f, 1e-6f);
    // A size of 0 x 0 takes the target away, and the pixel size is the screen's again.
    c->SetTargetSize(0, 0);
    EXPECT_EQ(c->pixelHeight(), 1920);
    // No window yet: still finite.
    Screen::SetSize(0, 0);
    // Dividing by a width or height of 0 would give infinity or NaN, so an empty screen has to be
    // a case of its own.
    EXPECT_TRUE(std::isfinite(c->ScreenToWorldPoint({10, 10, 5}).x));
}

}  // namespace
}  // namespace Engine
