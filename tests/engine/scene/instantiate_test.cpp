// Templates stay dormant; Instantiate copies any tree with its references moved into the copy,
// places it by local or world pose, and has run the copy's create steps when it returns.
#include "engine/scene/instantiate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/asset_store.h"
#include "engine/reflect/field_codec.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "tests/engine/scene/scene_test_types.h"

namespace {

using namespace Engine;
using SceneTest::Journal;
using SceneTest::Probe;

// A car with a wheel; the car's probe points at the wheel and at itself, the wheel's probe at
// the car; "outside" is filled in by the tests to point out of the tree.
const char* const kCar = R"({"schema": 1, "root": {"id": 1, "name": "Car",
  "transform": {"position": [1, 0, 0], "scale": [2, 2, 2]},
  "components": [{"id": 2, "type": "SceneTest.Probe", "fields": {"label": "car", "count": 3,
      "target": {"ref": 3}, "buddy": {"ref": 2}, "others": [{"ref": 4}]}}],
  "children": [{"id": 3, "name": "Wheel", "active": false, "transform": {"position": [0, 1, 0]},
      "components": [{"id": 4, "type": "SceneTest.Probe", "enabled": false,
                      "fields": {"label": "wheel", "buddy": {"ref": 2}}}]}]}})";

class InstantiateTest : public ::testing::Test {
protected:
    SceneTest::SceneFixture fixture;
    std::shared_ptr<SceneTemplate> car = SceneTemplate::FromText(kCar, "Prefabs/Car");
};

TEST_F(InstantiateTest, TemplatesStayDormantAndCopiesRemapInternalReferences) {
    EXPECT_TRUE(car->root().isDormant());
    EXPECT_TRUE(Journal().empty());

    SceneObject* copy = Instantiate(*car);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isDormant());
    EXPECT_EQ(copy->scene(), &Scene::Active());
    // Create steps ran before Instantiate returned; the inactive wheel waits for activation.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake car", "OnEnable car"}));

    Probe* carProbe = copy->GetComponent<Probe>();
    SceneObject& wheel = copy->transform().GetChild(0).sceneObject();
    Probe* wheelProbe = wheel.GetComponent<Probe>();
    ASSERT_TRUE(carProbe && wheelProbe);
    EXPECT_EQ(carProbe->count, 3);
    EXPECT_FALSE(wheel.activeSelf());
    EXPECT_FALSE(wheelProbe->enabled());
    EXPECT_EQ(carProbe->target.Get(), &wheel);
    EXPECT_EQ(carProbe->buddy.Get(), carProbe);
    EXPECT_EQ(carProbe->others.at(0).Get(), wheelProbe);
    EXPECT_EQ(wheelProbe->buddy.Get(), carProbe);

    // The template itself is untouched and still points into itself.
    Probe* original = car->root().GetComponent<Probe>();
    EXPECT_EQ(original->buddy.Get(), original);
    EXPECT_TRUE(car->root().isDormant());
}

TEST_F(InstantiateTest, CloningALiveObjectKeepsOutsideReferencesAndMovesInsideOnes) {
    SceneObject* anchor = SceneObject::Create("Anchor");
    SceneObject* first = Instantiate(*car);
    Probe* firstProbe = first->GetComponent<Probe>();
    firstProbe->place = &anchor->transform();  // outside the tree
    firstProbe->count = 9;                     // changed at run time

    SceneObject* second = Instantiate(*first);
    Probe* secondProbe = second->GetComponent<Probe>();
    EXPECT_EQ(secondProbe->count, 9);
    EXPECT_EQ(secondProbe->place.Get(), &anchor->transform());
    EXPECT_EQ(secondProbe->buddy.Get(), secondProbe);
    EXPECT_EQ(secondProbe->target.Get(), &second->transform().GetChild(0).sceneObject());
    EXPECT_NE(secondProbe->target.Get(), firstProbe->target.Get());

    // A component that the registry does not know cannot be copied: logged, left out.
    first->AddComponent<SceneTest::Unregistered>();
    Log::Capture log;
    SceneObject* third = Instantiate(*first);
    EXPECT_EQ(third->GetComponent<SceneTest::Unregistered>(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(InstantiateTest, PlacementKeepsLocalValuesOrTheWorldPose) {
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});

    struct Case {
        const char* what;
        bool worldPositionStays;
        Vector3 position;  // world
        float scale;       // world
    };
    const Case cases[] = {
        {"local values kept", false, {12, 0, 0}, 4},  // (1,0,0) * 2 + (10,0,0); scale 2 * 2
        {"world pose kept", true, {1, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* copy = Instantiate(*car, &parent->transform(), c.worldPositionStays);
        EXPECT_EQ(copy->transform().parent(), &parent->transform());
        EXPECT_NEAR(copy->transform().position().x, c.position.x, 1e-4);
        EXPECT_NEAR(copy->transform().lossyScale().x, c.scale, 1e-4);
    }

    SceneObject* posed =
        Instantiate(*car, Vector3{0, 5, 0}, Quaternion::Euler({0, 90, 0}), &parent->transform());
    EXPECT_NEAR(posed->transform().position().y, 5, 1e-4);
    EXPECT_NEAR(posed->transform().eulerAngles().y, 90, 1e-3);

    // Under a dormant parent the copy stays dormant too.
    SceneObject* dormant = SceneObject::CreateDormant("Shelf");
    Journal().clear();
    SceneObject* shelved = Instantiate(*car, &dormant->transform());
    EXPECT_TRUE(shelved->isDormant());
    EXPECT_TRUE(Journal().empty());
    DestroyImmediate(dormant);
}

}  // namespace

namespace {

using namespace Engine;

// Templates named by resource path in data come through the asset store's template loader.
TEST(TemplateAssets, FieldsNameTemplatesByResourcePath) {
    SceneTest::SceneFixture fixture;
    const auto root = std::filesystem::temp_directory_path() / "scene_template_assets";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Prefabs");
    {
        std::ofstream(root / "Prefabs" / "Car.json") << kCar;
        std::ofstream(root / "Prefabs" / "Config.json") << R"({"speed": 5})";
    }
    AssetStore store(root);
    SetAssetResolver([&store](const std::string& path, const AssetType& type) {
        return store.Load(path, type);
    });

    BuiltTrees built = SceneLoader::BuildText(
        R"({"schema": 1, "objects": [{"name": "Spawner", "components": [
            {"type": "SceneTest.Probe", "fields": {"prefab": "prefabs/car"}}]}]})",
        DataSource::Shipped, "spawner");
    SceneTest::Probe* spawner = built.roots[0]->GetComponent<SceneTest::Probe>();
    ASSERT_NE(spawner->prefab, nullptr);
    EXPECT_EQ(spawner->prefab->root().name(), "Car");
    EXPECT_EQ(store.Load<SceneTemplate>("Prefabs/Car"), spawner->prefab);  // shared
    SceneObject* copy = Instantiate(*spawner->prefab);
    EXPECT_EQ(copy->GetComponent<SceneTest::Probe>()->label, "car");

    // A JSON file that is no template is refused by the loader, and the field reports it.
    EXPECT_THROW(store.Load<SceneTemplate>("Prefabs/Config"), SceneFormatError);
    BuiltTrees patched = SceneLoader::BuildText(
        R"({"schema": 1, "objects": [{"name": "S", "components": [
            {"type": "SceneTest.Probe", "fields": {"prefab": "Prefabs/Config", "count": 4}}]}]})",
        DataSource::Patched, "patched");
    ASSERT_EQ(patched.problems.size(), 1u);
    EXPECT_NE(patched.problems[0].find("no \"schema\""), std::string::npos) << patched.problems[0];
    EXPECT_EQ(patched.roots[0]->GetComponent<SceneTest::Probe>()->count, 4);
    for (SceneObject* r : patched.roots)
        DestroyImmediate(r);
    EXPECT_THROW(SceneLoader::BuildText(
                     R"({"schema": 1, "objects": [{"name": "S", "components": [
                        {"type": "SceneTest.Probe", "fields": {"prefab": "Prefabs/None"}}]}]})",
                     DataSource::Shipped, "spawner"),
                 SceneLoadError);

    SetAssetResolver([](const std::string& path, const AssetType& type) {
        return AssetStore::Main().Load(path, type);
    });
    for (SceneObject* r : built.roots)
        DestroyImmediate(r);
    std::filesystem::remove_all(root);
}

}  // namespace
