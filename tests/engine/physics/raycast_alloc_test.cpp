// The level's touch ray (a camera's screen ray into a 10-slot buffer) allocates nothing once the
// world is warm. Counted with replaced global allocation functions and Bullet's allocation hooks.
#include <gtest/gtest.h>

// The replaced functions below pair malloc with free; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <cstdlib>
#include <new>

#include "engine/core/application.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

// Sanitizer builds keep their own allocator (replacing it there mixes allocators); they skip.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PARKING_COUNT_ALLOCATIONS 0
#else
#define PARKING_COUNT_ALLOCATIONS 1
#endif

#if PARKING_COUNT_ALLOCATIONS
namespace {
bool gCounting = false;
long gAllocations = 0;

void* Counted(std::size_t n) {
    if (gCounting) ++gAllocations;
    return std::malloc(n == 0 ? 1 : n);
}
}  // namespace

void* operator new(std::size_t n) {
    void* p = Counted(n);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t n) {
    void* p = Counted(n);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

// Bullet's allocation hooks (declared here: its headers are private to the engine library).
typedef void*(btAllocFunc)(std::size_t size);
typedef void(btFreeFunc)(void* memblock);
void btAlignedAllocSetCustom(btAllocFunc* allocFunc, btFreeFunc* freeFunc);

namespace {
void* BulletAlloc(std::size_t n) {
    return Counted(n);
}
void BulletFree(void* p) {
    std::free(p);
}
// Before anything of Bullet's exists.
const bool gHooked = (btAlignedAllocSetCustom(BulletAlloc, BulletFree), true);
}  // namespace
#endif

namespace Engine {
namespace {

TEST(RaycastAllocation, TouchRayIntoTenSlotsAllocatesNothing) {
#if !PARKING_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in builds without sanitizers";
#else
    ASSERT_TRUE(gHooked);
    HeadlessRunner runner;
    Physics::Install(runner.app());
    Screen::SetSize(1080, 1920);
    SceneObject* cam = SceneObject::Create("camera");
    cam->transform().SetPosition({0, 20, 0});
    cam->transform().SetEulerAngles({90, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 14;

    auto box = [](const char* layer, Vector3 at, bool trigger, bool body) {
        SceneObject* o = SceneObject::Create(layer);
        o->SetLayer(LayerMask::NameToLayer(layer));
        o->transform().SetPosition(at);
        if (body) o->AddComponent<Rigidbody>()->isKinematic = true;
        o->AddComponent<BoxCollider>()->isTrigger = trigger;
    };
    SceneObject* ground = SceneObject::Create("ground");
    ground->SetLayer(LayerMask::NameToLayer("Plane"));
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    for (int i = 0; i < 12; ++i)
        box("Car", {static_cast<float>(i % 4) * 2 - 3, 1, static_cast<float>(i / 4) * 2 - 2}, false,
            true);
    for (int i = 0; i < 10; ++i)
        box("End", {static_cast<float>(i % 5) * 2 - 4, 0.6f, 5}, true, false);
    runner.StepFrames(2);

    RaycastHit hits[10];
    const std::uint32_t mask = 0xE00;
    const Vector3 screen = camera->WorldToScreenPoint({-3, 1, -2});
    // Warm: the first cast may size Bullet's traversal stack.
    for (auto& h : hits)
        h.Clear();
    ASSERT_GE(Physics::RaycastNonAlloc(camera->ScreenPointToRay(screen), hits, 100.0f, mask), 2);

    gAllocations = 0;
    gCounting = true;
    int total = 0;
    for (int i = 0; i < 100; ++i) {
        for (auto& h : hits)
            h.Clear();
        total += Physics::RaycastNonAlloc(camera->ScreenPointToRay(screen), hits, 100.0f, mask);
    }
    gCounting = false;
    EXPECT_EQ(gAllocations, 0);
    EXPECT_EQ(total, 200);  // the car and the ground each time
#endif
}

}  // namespace
}  // namespace Engine
