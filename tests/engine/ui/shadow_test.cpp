// Shadows and outlines: copies of a graphic's triangles beneath it, moved and recoloured, read from
// data the way label styles write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/instantiate.h"
#include "engine/scene/scene_template.h"
#include "engine/ui/shadow.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::UI {
namespace {

TEST(MeshEffects, ShadowAndOutlineDrawMovedCopiesInTheirColourBeneathTheGraphic) {
    struct Case {
        const char* type;
        std::vector<Vector2> offsets;  // of the copies, in stream order
    };
    const Case cases[] = {
        {"Engine.UI.Shadow", {{3, -2}}},
        {"Engine.UI.Outline", {{3, -2}, {3, 2}, {-3, -2}, {-3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        UIFrame f;
        // A 100 x 50 image at half alpha: the copies take the effect's alpha times the image's.
        auto t = SceneTemplate::FromText(std::string(R"({"schema": 1, "root": {"name": "Label",
            "rectTransform": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [100, 50]},
            "components": [{"type": "Engine.UI.Image", "fields": {"color": [1, 1, 1, 0.5]}},
              {"type": ")") + c.type + R"(", "fields": {"effectColor": [0.2, 0.1, 0, 0.8],
                "effectDistance": [3, -2]}}]}})",
                                         "UI/Label");
        SceneObject* o = Instantiate(*t, &f.canvas->transform());
        f.Step();
        std::vector<UIVertex> stream;
        o->GetComponent<Image>()->lastVertices().GetUIVertexStream(stream);
        ASSERT_EQ(stream.size(), 6 * (c.offsets.size() + 1));
        const size_t original = 6 * c.offsets.size();
        for (size_t k = 0; k < c.offsets.size(); ++k) {
            for (size_t i = 0; i < 6; ++i) {
                const UIVertex& copy = stream[6 * k + i];
                const UIVertex& own = stream[original + i];
                ExpectNear2(Vector2(copy.position), Vector2(own.position) + c.offsets[k]);
                EXPECT_EQ(copy.uv0, own.uv0);
                EXPECT_NEAR(copy.color.r, 0.2f, 1e-6f);
                EXPECT_NEAR(copy.color.g, 0.1f, 1e-6f);
                EXPECT_NEAR(copy.color.a, 0.4f, 1e-6f);
            }
        }
        EXPECT_NEAR(stream[original].color.a, 0.5f, 1e-6f) << "the graphic keeps its own colour";
        EXPECT_EQ(stream[original].color.r, 1.0f);

        // Switched off, the graphic is itself again.
        o->GetComponent<Shadow>()->SetEnabled(false);
        f.Step();
        EXPECT_EQ(o->GetComponent<Image>()->lastVertices().currentVertCount(), 4);
    }
}

}  // namespace
}  // namespace Engine::UI
