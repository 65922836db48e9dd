// Render textures in data: a ".rendertexture" file is one texture shared by every field that names
// it (the camera drawing into it and the raw image showing it), and the camera's pass comes before
// the UI camera's.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/screen.h"
#include "engine/reflect/field_codec.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/image.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Draws one frame of a small scene with the headless runner and reads back its draw list, then
// feeds malformed text straight to the render texture parser. The fixture writes a 256 by 128
// texture file into a temporary folder, which the scene test reaches through its own asset store.
// The asset resolver is shared state: the scene test points it at a store on its own stack, so
// TearDown must point it back at the main store, since that local one is gone by then.
struct RenderTextureTest : ::testing::Test {
    HeadlessRunner runner;
    // The process id keeps two runs of the test program out of each other's folder; tests within
    // one process reuse the path in turn.
    fs::path root = fs::temp_directory_path() / ("rendertexture_" + std::to_string(::getpid()));

    void SetUp() override {
        Screen::SetSize(540, 960);
        Graphics::SetBackend(nullptr);
        Graphics::Install(runner.app());
        fs::create_directories(root / "Textures");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test can load it.
        std::ofstream(root / "Textures" / "Preview.rendertexture")
            << R"({"width": 256, "height": 128, "depth": 24})";
    }
    void TearDown() override {
        SetAssetResolver([](const std::string& path, const AssetType& type) {
            return AssetStore::Main().Load(path, type);
        });
        fs::remove_all(root);
    }
};

TEST_F(RenderTextureTest, OneAssetIsSharedByACameraAndARawImageAndItsCameraDrawsBeforeTheUI) {
    AssetStore store(root);
    SetAssetResolver([&store](const std::string& path, const AssetType& type) {
        return store.Load(path, type);
    });
    // The preview camera is deeper than the UI camera and still draws first.
    BuiltTrees built = SceneLoader::BuildText(R"({"schema": 1, "objects": [
        {"name": "UICamera", "components": [{"type": "Engine.Camera", "fields": {
            "orthographic": true, "depth": 10, "clearFlags": "Depth"}}]},
        {"name": "PreviewCamera", "components": [{"type": "Engine.Camera", "fields": {
            "depth": 20, "targetTexture": "Textures/Preview"}}]},
        {"name": "Shown", "rectTransform": {}, "components": [
            {"type": "Engine.UI.RawImage", "fields": {"texture": "Textures/Preview"}}]}]})",
                                              DataSource::Shipped, "shop");
    for (SceneObject* r : built.roots)
        Scene::Active().AddRoot(*r);
    // The roots are indexed in the order of the "objects" list above.
    Camera* ui = built.roots[0]->GetComponent<Camera>();
    Camera* preview = built.roots[1]->GetComponent<Camera>();
    auto* shown = built.roots[2]->GetComponent<UI::RawImage>();
    ASSERT_NE(preview->targetTexture(), nullptr);
    EXPECT_EQ(preview->targetTexture(), shown->texture()) << "one texture for the path";
    EXPECT_EQ(preview->targetTexture(), store.Load<RenderTexture>("Textures/Preview"));
    EXPECT_TRUE(preview->targetTexture()->hasDepth());
    // The size comes from the target texture, not from the 540 x 960 screen of SetUp.
    EXPECT_EQ(preview->pixelWidth(), 256);
    EXPECT_EQ(preview->pixelHeight(), 128);

    runner.Step();
    const DrawList& list = Graphics::nullBackend()->lastList();
    ASSERT_GE(list.passes.size(), 2u);
    // By depth alone the UI camera (10) would come before this one (20). The texture has to be
    // drawn first for the raw image to show this frame's picture.
    EXPECT_EQ(list.passes[0].camera.Get(), preview);
    EXPECT_EQ(list.passes[0].target, preview->targetTexture());
    EXPECT_EQ(list.passes[1].camera.Get(), ui);
    EXPECT_EQ(list.passes[1].target, nullptr);
}

TEST_F(RenderTextureTest, BadFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The "T" in the reasons is the name handed to FromJson. 25.5 lies within 1 to 4096 and fails
    // only for its fraction, while 8 is a whole number but not one of the four depths.
    const Case cases[] = {
        {"[256, 128]", "render texture T: not an object"},
        {R"({"width": 256})", "render texture T: no \"height\""},
        {R"({"width": 25.5, "height": 128})", "render texture T: \"width\" must be a whole number"},
        {R"({"width": 0, "height": 128})",
         "render texture T: 0 x 128 is not from 1 to 4096 a side"},
        {R"({"width": 256, "height": 9000})",
         "render texture T: 256 x 9000 is not from 1 to 4096 a side"},
        {R"({"width": 256, "height": 128, "depth": 8})",
         "render texture T: \"depth\" is 0, 16, 24 or 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            RenderTexture::FromJson(c.text, "T");
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.reason);
        }
    }
    // Depth 0 is a valid value that means no depth buffer, unlike the 24 in the fixture's file.
    auto plain = RenderTexture::FromJson(R"({"width": 64, "height": 32, "depth": 0})", "T");
    EXPECT_EQ(plain->width(), 64);
    EXPECT_FALSE(plain->hasDepth());
}

}  // namespace
}  // namespace Engine
