/*
 * Runs the scene helpers on real objects in a headless engine: transform shorthands, child search,
 * layers, text helpers, timed math, self-acting scripts, prefab loading and camera culling. Tests
 * build their objects directly and step frames only where a script or a timer needs time to pass;
 * the frame counts rest on a default step of 1/60 second. Screen settings, the resource store and
 * the cull bias are reached through statics, so a test sets the ones it depends on before the
 * calls it checks, and captures the log around the errors it counts.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/screen.h"
#include "engine/reflect/reflect.h"
#include "engine/render/camera.h"
#include "framework/resources/res_manager.h"
#include "framework/util/camera_layer_cull.h"
#include "framework/util/gui_tools.h"
#include "framework/util/layer_utility.h"
#include "framework/util/math_utility.h"
#include "framework/util/scene_scripts.h"
#include "framework/util/stop_watch_util.h"
#include "framework/util/transform_extension_methods.h"
#include "tests/framework/support/temp_dir.h"

using namespace BraeUtility;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Vector3;
using T = TransformExtensionMethods;

namespace {

// GoogleTest builds a new fixture for each test, so every test gets its own runner and frame
// timing starts anew.
struct SceneUtilTest : ::testing::Test {
    Engine::HeadlessRunner runner;
};

// Scripts whose registered names hold a "/": behind it when it is not the first character,
// whole when it is; and one that nobody registered.
struct EditorScript : Engine::Behaviour {};
struct RootScript : Engine::Behaviour {};
struct PlainScript : Engine::Behaviour {};

// Only the registered name matters to the text helper, not the C++ name: the first entry must come
// out as "Tools.EditorScript", the second keeps its leading slash.
ENGINE_REFLECT(SceneUtilTestTypes) {
    Engine::Class<EditorScript, Engine::Behaviour>("SceneUtilTest.Editor/Tools.EditorScript");
    Engine::Class<RootScript, Engine::Behaviour>("/SceneUtilTest.RootScript");
}

}  // namespace

TEST_F(SceneUtilTest, PlacementShorthands) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetPosition(Vector3(10, 0, 0));
    SceneObject* o = SceneObject::Create("o", parent->transform());
    // World and local setters are mixed on purpose. The parent stands at x = 10, so world x 3
    // becomes local x 3 - 10 = -7, while y is set locally and stays 4. Each shorthand must leave
    // the other axes as they were.
    T::SetPositionX(o->transform(), 3);
    T::SetLocalPositionY(o->transform(), 4);
    T::SetLocalScaleZ(o->transform(), 2);
    T::SetLocalEulerAngleY(o->transform(), 90);
    EXPECT_EQ(o->transform().position().x, 3);
    EXPECT_EQ(o->transform().localPosition(), Vector3(-7, 4, 0));
    EXPECT_EQ(o->transform().localScale(), Vector3(1, 1, 2));
    EXPECT_NEAR(o->transform().localEulerAngles().y, 90, 1e-3);
    T::SetUniformLocalScale(o->transform(), 3);
    EXPECT_EQ(o->transform().localScale(), Vector3(3, 3, 3));
    T::ResetLocal(o->transform());
    EXPECT_EQ(o->transform().localPosition(), Vector3::Zero());
    EXPECT_EQ(o->transform().localScale(), Vector3::One());
}

TEST_F(SceneUtilTest, CounteractLocalScaleKeepsAWorldScaleOfOne) {
    SceneObject* grand = SceneObject::Create("grand");
    grand->transform().SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    SceneObject* parent = SceneObject::Create("parent", grand->transform());
    parent->transform().SetLocalScale(Vector3(2, 4, 8));
    SceneObject* o = SceneObject::Create("o", parent->transform());
    // The result is the local scale that cancels all ancestors: per axis 1 / (0.5 * 2) = 1, 1 /
    // (0.5 * 4) = 0.5 and 1 / (0.5 * 8) = 0.25.
    EXPECT_EQ(T::CounteractLocalScale(o->transform()), Vector3(1, 0.5f, 0.25f));
    // The walk starts above the transform it is given, so parent's own (2, 4, 8) does not count:
    // only grand's 0.5 is divided out of (1, 1, 1), which gives 2 on each axis.
    EXPECT_EQ(T::CounteractLocalScaleRecursion(parent->transform(), Vector3(1, 1, 1)),
              Vector3(2, 2, 2));
}

TEST_F(SceneUtilTest, FindsAndCreatesChildren) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = SceneObject::Create("Arm", root->transform());
    SceneObject* hidden = SceneObject::Create("Hand", a->transform());
    // This Hand lies deeper but under the first child, so a depth-first search that ignored
    // activity would return it in place of the active one.
    hidden->SetActive(false);
    SceneObject* hand = SceneObject::Create("Hand", root->transform());
    SceneObject* finger = SceneObject::Create("LeftFinger", hand->transform());
    // An inactive root with an active-self child, and an inactive parent inside an active root
    // whose active-self child is searched from the parent and from itself.
    SceneObject* off = SceneObject::Create("OffRoot");
    SceneObject::Create("OffHand", off->transform());
    off->SetActive(false);
    SceneObject* shelf = SceneObject::Create("Shelf", root->transform());
    SceneObject* box = SceneObject::Create("Box", shelf->transform());
    shelf->SetActive(false);

    struct Case {
        SceneObject* from;
        const char* name;
        bool fuzzy;
        SceneObject* found;  // null: nothing
    };
    // The search includes the starting object itself, as Root shows, and skips whatever is
    // inactive in the hierarchy, even when the object's own flag is on, as with Box. An exact
    // search needs the whole name; a fuzzy one accepts a part of it, so "Finger" finds LeftFinger.
    const Case cases[] = {
        {root, "Hand", false, hand},  // the inactive Hand under Arm comes first but is skipped
        {root, "Root", false, root},      {root, "Finger", false, nullptr},
        {root, "Finger", true, finger},   {off, "OffRoot", false, nullptr},
        {off, "OffHand", false, nullptr}, {off, "Off", true, nullptr},
        {root, "Box", false, nullptr},    {shelf, "Box", false, nullptr},
        {box, "Box", false, nullptr},     {box, "Bo", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->name() + (c.fuzzy ? " ~ " : " = ") + c.name);
        Engine::Transform* got = c.fuzzy ? T::FindInAllChildFuzzy(c.from->transform(), c.name)
                                         : T::FindInAllChild(c.from->transform(), c.name);
        EXPECT_EQ(got, c.found ? &c.found->transform() : nullptr);
    }

    // The first call for a missing name adds one child with an identity placement; the second must
    // return that same child and leave the count alone.
    const int before = root->transform().childCount();
    Engine::Transform& made = T::FindOrCreate(root->transform(), "Slot");
    EXPECT_EQ(root->transform().childCount(), before + 1);
    EXPECT_EQ(made.localPosition(), Vector3::Zero());
    EXPECT_EQ(made.localScale(), Vector3::One());
    EXPECT_EQ(&T::FindOrCreate(root->transform(), "Slot"), &made);
    EXPECT_EQ(root->transform().childCount(), before + 1);

    T::DestroyAllChildren(root->transform());
    EXPECT_EQ(root->transform().childCount(), 0);
    // A Ref turns false once its object is destroyed, so this proves that root itself outlives the
    // removal of its children.
    EXPECT_TRUE(Ref<SceneObject>(root));
}

TEST_F(SceneUtilTest, LayersByMaskAndIndex) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* child = SceneObject::Create("child", root->transform());
    // SetLayerRecursion and SetLayer take a mask with the layer's bit set, so 1 << 9 means layer
    // 9. SetLayerRecursionByIndex below takes the plain number 11. Mixing the two up would select
    // another layer.
    LayerUtility::SetLayerRecursion(*root, 1 << 9);
    EXPECT_EQ(child->layer(), 9);
    LayerUtility::SetLayer(*root, 1 << 10);
    EXPECT_EQ(root->layer(), 10);
    EXPECT_EQ(child->layer(), 9);
    Engine::Log::Capture log;
    LayerUtility::SetLayer(*root, 0);  // no index: logged, layer kept
    EXPECT_EQ(root->layer(), 10);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    LayerUtility::SetLayerRecursionByIndex(*root, 11);
    EXPECT_EQ(child->layer(), 11);
}

TEST_F(SceneUtilTest, GuiToolsTexts) {
    SceneObject* o = SceneObject::Create("o");
    struct Case {
        const Engine::Object* obj;
        const char* method;
        const char* text;
    };
    // A null object gives "<null>" and drops the method, and an empty method adds no slash.
    // PlainScript has no registered name, so its bare C++ type name is expected, without the
    // namespace.
    const Case cases[] = {
        {nullptr, "Run", "<null>"},
        {o, "", "Engine.SceneObject"},
        {o, "Run", "Engine.SceneObject/Run"},
        {o->AddComponent<AutoDestroy>(), "Go", "BraeUtility.AutoDestroy/Go"},
        {o->AddComponent<EditorScript>(), "Run", "Tools.EditorScript/Run"},
        {o->AddComponent<RootScript>(), "", "/SceneUtilTest.RootScript"},
        {o->AddComponent<PlainScript>(), "Run", "PlainScript/Run"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuiTools::GetFuncName(c.obj, c.method), c.text) << c.text;
    EXPECT_EQ(GuiTools::RemoveSpaceInString(" a b  c "), "abc");
    // The table above already gave o an AutoDestroy. Both helpers must return an existing
    // component; if each added its own, the two pointers would differ.
    EXPECT_EQ(SceneObjectExtension::GetOrAddComponent<AutoDestroy>(*o),
              GuiTools::AddMissingComponent<AutoDestroy>(*o));
}

TEST_F(SceneUtilTest, MathAndStopwatches) {
    float timer = 0;
    float value = 0;
    // UniformLerp moves the caller's timer on by the frame time at each call. Thirty frames of
    // 1/60 second make 0.5 of the 1 second duration, so the value is halfway from 0 to 10.
    for (int i = 0; i < 30; ++i) {
        runner.Step();
        value = MathUtility::UniformLerp(0.0f, 10.0f, timer, 1.0f);
    }
    EXPECT_NEAR(value, 5.0f, 1e-3);
    // No step is needed here: the timer grows per call by the last frame's time. With 90 calls it
    // has passed 1.5 seconds, beyond the duration.
    for (int i = 0; i < 60; ++i)
        value = MathUtility::UniformLerp(0.0f, 10.0f, timer, 1.0f);
    EXPECT_EQ(value, 10.0f);  // clamped
    // Each axis moves by at most 5 degrees along the shorter way: from 350 to 10 that is upwards
    // through 360, hence 355, and from 90 to 0 it is down to 85.
    EXPECT_EQ(MathUtility::MoveTowardsAngle(Vector3(350, 0, 90), Vector3(10, 0, 0), 5),
              Vector3(355, 0, 85));

    Engine::Log::Capture log;
    // A name can run only once at a time. The refused second start leaves the first watch running,
    // so the stop still logs; stopping also forgets the name, which is why a second stop throws.
    StopWatchUtil::Start("load");
    EXPECT_THROW(StopWatchUtil::Start("load"), std::invalid_argument);
    StopWatchUtil::Stop("load");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "load : "));
    EXPECT_THROW(StopWatchUtil::Stop("load"), std::out_of_range);
}

TEST_F(SceneUtilTest, SceneScripts) {
    SceneObject* timedObject = SceneObject::Create("timed");
    const Ref<SceneObject> timed(timedObject);
    timedObject->AddComponent<AutoDestroy>()->delay = 0.5f;
    // The delay of 0.5 seconds equals 30 frames. After 29 the object must still live, and after 32
    // it must be gone; the gap leaves room for rounding in the summed frame times.
    runner.StepFrames(29);
    EXPECT_TRUE(timed);
    runner.StepFrames(3);
    EXPECT_FALSE(timed);

    SceneObject* onceObject = SceneObject::Create("once");
    const Ref<SceneObject> once(onceObject);
    // The object is destroyed while the component is being added, with no frame stepped, so the
    // returned pointer is ignored and only the Ref is looked at.
    onceObject->AddComponent<DestroyOnCreate>();
    EXPECT_FALSE(once);

    // Starts from the opposite value, so that the true read below can only come from the
    // component.
    Engine::Screen::SetNeverSleep(false);
    SceneObject::Create("settings")->AddComponent<CommonPlayerSetting>()->targetFrameRate = 60;
    EXPECT_EQ(Engine::Screen::TargetFrameRate(), 60);
    EXPECT_TRUE(Engine::Screen::NeverSleep());
}

TEST_F(SceneUtilTest, LoadPrefabOnCreateInstantiatesInListOrder) {
    FrameworkTest::TempDir temp;
    Engine::DataPaths::SetPersistentDataPath(temp / "data");
    Engine::FileSystem::CreateDirectories(temp / "res" / "Prefabs");
    for (std::string name : {"A", "B"}) {
        Engine::FileSystem::WriteAllText(temp / "res" / "Prefabs" / (name + ".json"),
                                         R"({"schema": 1, "root": {"id": 1, "name": ")" + name +
                                             R"(", "transform": {"position": [1, 2, 3]}}})");
    }
    // Asset paths are relative to this root and carry no extension: "Prefabs/B" stands for the
    // file res/Prefabs/B.json written above.
    Engine::AssetStore store(temp / "res");
    ZPlugin::Update::ResManager::UseBuiltInStore(&store);
    SceneObject* holder = SceneObject::Create("holder");
    holder->transform().SetPosition(Vector3(10, 0, 0));
    // The holder is inactive while the component is added, which keeps the loader from running
    // before its list and parent flag are filled in. SetActive(true) then triggers the load.
    holder->SetActive(false);
    auto* loader = holder->AddComponent<LoadPrefabOnCreate>();
    // The order is not alphabetical, so the child order proves that the list decides. The missing
    // entry in the middle costs a warning and must not stop the one after it.
    loader->PrefabsInRes = {"Prefabs/B", "Prefabs/Missing", "Prefabs/A"};
    loader->_asParent = true;
    Engine::Log::Capture log;
    holder->SetActive(true);
    ASSERT_EQ(holder->transform().childCount(), 2);
    EXPECT_EQ(holder->transform().GetChild(0).sceneObject().name(), "B");
    EXPECT_EQ(holder->transform().GetChild(1).sceneObject().name(), "A");
    // The prefab's position is kept as a local one under the holder, not converted from world
    // space, which would have given x = 1 - 10 = -9.
    EXPECT_EQ(holder->transform().GetChild(1).localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Prefabs/Missing"));
    ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
}

TEST_F(SceneUtilTest, CameraLayerCullAndScreenPositions) {
    Engine::Screen::SetSize(1080, 1920);
    SceneObject* eye = SceneObject::Create("eye");
    eye->SetTag("MainCamera");
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    auto* cull = eye->AddComponent<CameraLayerCull>();
    // Layers 40 and -1 lie outside 0 to 31 and are logged as errors without stopping the rest.
    // Layer 9 is listed twice.
    cull->LayerCull = {{9, 100}, {40, 5}, {-1, 5}, {9, 50}, {10, 7}};
    CameraLayerCull::Bias = 2.0f;
    Engine::Log::Capture log;
    runner.Step();
    EXPECT_EQ(CameraLayerCull::Ins(), cull);
    // Distances are multiplied by the bias: 50 * 2 = 100 here, where the first item would have
    // left 200, and 7 * 2 = 14 for layer 10. Unlisted layers stay at 0.
    EXPECT_EQ(camera->layerCullDistances[9], 100.0f);  // the later item wins
    EXPECT_EQ(camera->layerCullDistances[10], 14.0f);
    EXPECT_EQ(camera->layerCullDistances[8], 0.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "layer 40"));
    // The bias is static and outlives this test's objects, so it is put back to 1.
    CameraLayerCull::Bias = 1.0f;

    SceneObject* ahead = SceneObject::Create("ahead");
    ahead->transform().SetPosition(eye->transform().position() + Vector3(0, 0, 10));
    // The object lies straight ahead of the camera, so it lands on the screen's centre, half of
    // 1080 by 1920. The rate is the same point divided by the screen size.
    const Engine::Vector2 p = T::ScreenPos(ahead->transform());
    EXPECT_NEAR(p.x, 540, 1e-3);
    EXPECT_NEAR(p.y, 960, 1e-3);
    const Engine::Vector2 rate = T::ScreenPosRate(ahead->transform());
    EXPECT_NEAR(rate.x, 0.5f, 1e-5);
    EXPECT_NEAR(rate.y, 0.5f, 1e-5);
}
