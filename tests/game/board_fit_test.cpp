// The board on every portrait screen from 4:3 to 21:9: the background quad takes the screen's
// aspect and, with the camera's size for that ratio, covers the whole view; the background skin
// reaches the quad through the client's seam.
#include <gtest/gtest.h>

#include "client/client_seams.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/board/pot_screen_fit.h"
#include "game/client_link.h"
#include "tests/game/game_fixture.h"
#include "ui/sprite/pot_sprite.h"

namespace Game::Testing {
namespace {

using ZPlugin::PotSprite;

// A background as the level scenes carry it: flat under the camera, facing it.
PotSprite* Background(Engine::Vector2 pixels, bool fit = true) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Plane");
    o->SetActive(false);
    o->transform().SetPosition({0, -0.5f, 0});
    o->transform().SetEulerAngles({90, 0, 0});
    auto* sprite = o->AddComponent<PotSprite>();
    sprite->_size = pixels;
    if (fit) o->AddComponent<PotScreenFit>();
    o->SetActive(true);
    return sprite;
}

struct Ratio {
    const char* name;
    int width, height;
    float orthographicSize;
};

TEST(BoardFit, BackgroundTakesTheScreenAspectAndCoversTheViewOnEveryPortraitRatio) {
    const Ratio ratios[] = {
        {"4:3", 1440, 1920, 14},  {"3:2", 1280, 1920, 12}, {"16:10", 1200, 1920, 12},
        {"16:9", 1080, 1920, 12}, {"18:9", 960, 1920, 14}, {"19.5:9", 886, 1920, 14},
        {"20:9", 864, 1920, 14},  {"21:9", 822, 1920, 14}, {"16:9 small", 720, 1280, 12},
    };
    for (const Ratio& r : ratios) {
        SCOPED_TRACE(r.name);
        Board b(r.width, r.height);
        PotSprite* bg = Background({1600, 2800});
        b.Frames(1);
        EXPECT_FLOAT_EQ(b.camera->orthographicSize, r.orthographicSize);
        const float aspect = static_cast<float>(r.width) / static_cast<float>(r.height);
        EXPECT_FLOAT_EQ(bg->Size().x, aspect * 2800.0f);
        EXPECT_FLOAT_EQ(bg->Size().y, 2800.0f);

        // Every corner of the quad lies on or beyond the screen's matching corner.
        const Engine::Mesh& quad = *bg->mesh;
        ASSERT_EQ(quad.vertexCount(), 4);
        for (const Engine::Vector3& v : quad.vertices()) {
            const Engine::Vector2 s = b.Screen(bg->transform().TransformPoint(v));
            const float tol = 0.5f;
            EXPECT_LE(v.x < 0 ? s.x : r.width - s.x, tol);
            EXPECT_LE(v.y < 0 ? s.y : r.height - s.y, tol);
        }
    }
}

TEST(BoardFit, ScreenWithoutADrawableKeepsTheAuthoredSize) {
    Board b(1080, 1920);
    Engine::Screen::SetSize(1080, 0);
    PotSprite* bg = Background({1600, 2800});
    b.Frames(1);
    EXPECT_EQ(bg->Size(), Engine::Vector2(1600, 2800));
    EXPECT_TRUE(b.rec.errors.empty());
}

TEST(BoardFit, BackgroundSkinReachesTheQuadThroughTheClientSeam) {
    Board b;
    LinkClient();
    PotSprite* bg = Background({1600, 2800}, false);
    b.Frames(1);
    auto skin = std::make_shared<Engine::Texture2D>(8, 8);
    GameClient::Seams::SetBackgroundTexture(bg->sceneObject(), skin);
    b.Frames(1);
    EXPECT_EQ(bg->Texture(), skin);
    EXPECT_EQ(bg->_material->mainTexture(), skin);

    // A missing skin draws no texture; an asset of another kind, or an object without the
    // quad, is refused with an error and changes nothing.
    GameClient::Seams::SetBackgroundTexture(bg->sceneObject(), nullptr);
    EXPECT_EQ(bg->Texture(), nullptr);
    GameClient::Seams::SetBackgroundTexture(bg->sceneObject(), skin);
    GameClient::Seams::SetBackgroundTexture(bg->sceneObject(),
                                            std::make_shared<Engine::TextAsset>("not a picture"));
    EXPECT_EQ(bg->Texture(), skin);
    GameClient::Seams::SetBackgroundTexture(*Engine::SceneObject::Create("Bare"), skin);
    EXPECT_EQ(b.rec.errors.size(), 2u);
    GameClient::Seams::Reset();
}

}  // namespace
}  // namespace Game::Testing
