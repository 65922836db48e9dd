/*
 * Checks the geometry that images hand to the canvas, and when it is rebuilt. Each test places
 * graphics on a fresh UIFrame, changes them through their setters and steps the frame, since the
 * vertices are filled during a step and not by the setter. It then reads lastVertices, which holds
 * the result after the mesh effects have run. Area sums the triangles, so the sliced and filled
 * cases can be judged by coverage instead of vertex by vertex.
 */
#include "engine/ui/graphic.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::UI {
namespace {

// Moves the top-right corner of a simple image's stream (indices 2 and 3).
struct StretchTopRight : BaseMeshEffect {
    // A stream holds three vertices per triangle with none shared, so the top-right corner occurs
    // once in each triangle. Both copies must move together or the quad splits along its diagonal.
    // Streams of another length are left as they are.
    void ModifyStream(std::vector<UIVertex>& s) override {
        if (s.size() != 6) return;
        s[2].position += Vector3(10, 10, 0);
        s[3].position += Vector3(10, 10, 0);
    }
};
// Records the vertex count it saw, to check the chain's order.
struct CountSeen : BaseMeshEffect {
    // Stays -1 until the effect runs, which tells a skipped effect from an empty mesh.
    int seen = -1;
    void ModifyMesh(VertexHelper& vh) override { seen = vh.currentVertCount(); }
};

// Half the absolute cross product of each triangle, in x and y only. Winding does not matter, and
// overlapping triangles count twice, so an overlap raises the sum just as a gap lowers it. An
// empty mesh gives 0.
float Area(const VertexHelper& vh) {
    float a = 0;
    const auto& v = vh.vertices();
    const auto& idx = vh.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vector3 p = v[idx[i]].position, q = v[idx[i + 1]].position,
                      r = v[idx[i + 2]].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// The border is 16 pixels at the sides and 8 at top and bottom. At 100 pixels per unit, equal to
// the canvas reference, one border pixel is one canvas unit.
std::shared_ptr<const Sprite> BorderSprite() {
    auto tex = std::make_shared<Texture2D>(64, 64);
    return Sprite::Create(tex, Engine::Rect(0, 0, 64, 64), {0.5f, 0.5f}, 100.0f,
                          Vector4(16, 8, 16, 8));
}

TEST(Image, SimpleQuadAndItsVertexStream) {
    UIFrame f;
    Image* img = UIFrame::MakeImage("Img", *f.canvas, {0, 0}, {100, 50});
    // The counter is added before the stretcher and so sees the four shared vertices of the fill;
    // after the stretcher it would see six.
    auto* counter = img->sceneObject().AddComponent<CountSeen>();
    img->sceneObject().AddComponent<StretchTopRight>();
    f.Step();
    EXPECT_EQ(counter->seen, 4) << "modifiers run in component order, after the fill";
    // After the stream edit: six vertices, top right moved.
    const VertexHelper& vh = img->lastVertices();
    ASSERT_EQ(vh.currentVertCount(), 6);
    // The corner (50, 25) moved by (10, 10) gives (60, 35), at both of its places in the stream.
    const Vector3 expected[6] = {{-50, -25, 0}, {-50, 25, 0}, {60, 35, 0},
                                 {60, 35, 0},   {50, -25, 0}, {-50, -25, 0}};
    for (int i = 0; i < 6; ++i)
        ExpectNear3(vh.vertices()[std::size_t(i)].position, expected[i]);

    // Without modifiers: 4 vertices, 2 triangles, stream order BL TL TR TR BR BL.
    Image* plain = UIFrame::MakeImage("Plain", *f.canvas, {0, 0}, {100, 50});
    f.Step();
    ASSERT_EQ(plain->lastVertices().currentVertCount(), 4);
    EXPECT_EQ(plain->lastVertices().currentIndexCount(), 6);
    std::vector<UIVertex> stream;
    plain->lastVertices().GetUIVertexStream(stream);
    const Vector2 order[6] = {{-50, -25}, {-50, 25}, {50, 25}, {50, 25}, {50, -25}, {-50, -25}};
    for (int i = 0; i < 6; ++i)
        ExpectNear2(Vector2(stream[std::size_t(i)].position), order[i]);
    EXPECT_EQ(plain->mesh()->vertexCount(), 4);
}

TEST(Image, SlicedKeepsCornersAndShrinksBordersThatDoNotFit) {
    UIFrame f;
    Image* img = UIFrame::MakeImage("Sliced", *f.canvas, {0, 0}, {200, 100});
    img->SetSprite(BorderSprite());
    img->SetType(ImageType::Sliced);
    f.Step();
    const VertexHelper& vh = img->lastVertices();
    // Three by three patches with four vertices of their own each; without the centre, eight
    // remain.
    EXPECT_EQ(vh.currentVertCount(), 9 * 4);
    EXPECT_NEAR(Area(vh), 200 * 100, 0.1f);
    // The bottom-left patch is the border's size; its texture coordinates are the border's.
    ExpectNear3(vh.vertices()[2].position, {-100 + 16, -50 + 8, 0});
    // Vertex 2 is the first patch's top-right corner, at (-84, -42), with texture coordinates
    // (0.25, 0.125).
    ExpectNear2(vh.vertices()[2].uv0, {16.0f / 64, 8.0f / 64});

    img->SetFillCenter(false);
    f.Step();
    EXPECT_EQ(img->lastVertices().currentVertCount(), 8 * 4);

    // A rect narrower than both side borders: they shrink in proportion.
    img->SetFillCenter(true);
    // The side borders need 16 + 16 = 32 units and get 20, so each shrinks to 10 and the middle
    // column has no width.
    img->rectTransform().sizeDelta = {20, 100};
    f.Step();
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : img->lastVertices().vertices())
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR(maxX - minX, 20, 1e-3f);
    // The extent alone would not show borders that failed to shrink: they would cross inside the
    // rect, still 20 wide, but the areas would add up to 16 + 12 + 16 = 44 wide.
    EXPECT_NEAR(Area(img->lastVertices()), 20 * 100, 0.1f);
}

TEST(Image, FilledAreaFollowsTheAmount) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;  // of a 100 x 100 rect
    };
    // The radial amounts end on an axis or a diagonal of the square, where area is proportional to
    // amount: 0.125 of a full turn is 45 degrees, half a quadrant, 1250. Between those angles it
    // is not: a sixteenth covers about 518, not 625. Keep this in mind when adding cases.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, 3000},
        {FillMethod::Horizontal, 1, true, 0.3f, 3000},
        {FillMethod::Vertical, 0, true, 0.75f, 7500},
        {FillMethod::Radial360, 0, true, 0.25f, 2500},
        {FillMethod::Radial360, 2, false, 0.5f, 5000},
        {FillMethod::Radial360, 1, true, 1.0f, 10000},
        {FillMethod::Radial360, 0, true, 0.125f, 1250},
        {FillMethod::Radial180, 0, true, 0.5f, 5000},
        {FillMethod::Radial90, 0, true, 0.5f, 5000},
        {FillMethod::Radial90, 3, false, 1.0f, 10000},
        {FillMethod::Radial360, 0, true, 0.0f, 0},
    };
    UIFrame f;
    Image* img = UIFrame::MakeImage("Fill", *f.canvas, {0, 0}, {100, 100});
    img->SetType(ImageType::Filled);
    // One image serves all cases, so each sets all four properties and inherits nothing from the
    // case before.
    for (const Case& c : cases) {
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        f.Step();
        EXPECT_NEAR(Area(img->lastVertices()), c.area, 0.5f)
            << int(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
    // Horizontal from the right keeps the right edge.
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillOrigin(1);
    img->SetFillAmount(0.25f);
    f.Step();
    // The rect spans -50 to 50, so a quarter from the right starts at 25. The texture coordinate
    // starts at 0.75: the picture is cropped, not squeezed.
    EXPECT_NEAR(img->lastVertices().vertices()[0].position.x, 25, 1e-3f);
    EXPECT_NEAR(img->lastVertices().vertices()[0].uv0.x, 0.75f, 1e-4f);
    // The amount is clamped to 1, and this is visible without a step.
    img->SetFillAmount(7);
    EXPECT_EQ(img->fillAmount(), 1.0f);
}

TEST(Image, NativeSizeAndRawImageUVs) {
    UIFrame f;
    Image* img = UIFrame::MakeImage("Img", *f.canvas, {0, 0}, {10, 10});
    auto tex = std::make_shared<Texture2D>(128, 64);
    img->SetSprite(Sprite::Create(tex, Engine::Rect(0, 0, 64, 32), {0.5f, 0.5f}, 50.0f));
    img->SetNativeSize();
    // 50 pixels per unit against the reference 100: twice the pixel size.
    ExpectNear2(img->rectTransform().sizeDelta, {128, 64});
    f.Step();
    // The sprite is the lower left 64 x 32 of a 128 x 64 texture, so its top-right corner is at
    // half of each side.
    ExpectNear2(img->lastVertices().vertices()[2].uv0, {0.5f, 0.5f});
    EXPECT_EQ(img->mainTexture(), tex);

    auto* raw =
        UIFrame::Rect("Raw", *f.canvas, {0, 0}, {10, 10}).sceneObject().AddComponent<RawImage>();
    raw->SetTexture(tex);
    raw->SetUVRect(Engine::Rect(0.25f, 0, 0.5f, 1));
    raw->SetNativeSize();
    // Native size counts only the part shown: 0.5 x 128 wide and 1 x 64 high.
    ExpectNear2(raw->rectTransform().sizeDelta, {64, 64});
    f.Step();
    ExpectNear2(raw->lastVertices().vertices()[0].uv0, {0.25f, 0});
    ExpectNear2(raw->lastVertices().vertices()[2].uv0, {0.75f, 1});
}

TEST(Graphic, MaterialIdentityAndRebuildOnlyWhenDirty) {
    UIFrame f;
    Image* img = UIFrame::MakeImage("Img", *f.canvas, {0, 0}, {10, 10});
    EXPECT_EQ(img->material(), Graphic::defaultGraphicMaterial());
    EXPECT_FALSE(img->hasCustomMaterial());
    auto grey = std::make_shared<Material>(Shader::Find("UI/Default-Grey"));
    img->SetMaterial(grey);
    EXPECT_EQ(img->material(), grey);
    auto copy = std::make_shared<Material>(*grey);
    // The copy has the same contents, but the pointers are compared.
    EXPECT_NE(img->material(), std::shared_ptr<const Material>(copy)) << "identity, not look";
    img->SetMaterial(nullptr);
    EXPECT_EQ(img->material(), Graphic::defaultGraphicMaterial());

    // The first step uses up the pending rebuild, so the second must find nothing to do.
    f.Step();
    f.Step();
    EXPECT_EQ(UISystem::lastRebuiltGraphics(), 0);
    img->SetColor(Color::Red());
    f.Step();
    EXPECT_EQ(UISystem::lastRebuiltGraphics(), 1);
    EXPECT_EQ(img->lastVertices().vertices()[0].color, Color::Red());
    img->SetEnabled(false);
    f.Step();
    EXPECT_TRUE(f.canvas->graphics().empty()) << "a disabled graphic is not drawn";
    EXPECT_FALSE(img->Raycast({540, 960}, nullptr)) << "nor hit";
}

}  // namespace
}  // namespace Engine::UI
