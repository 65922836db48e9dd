/*
 * Puts tinted, shifted copies of a graphic's vertices ahead of the originals. Both effects save
 * the incoming stream in `original_`, empty it, have AppendCopy refill it, then append the saved
 * vertices.
 */
#include "engine/ui/shadow.h"

#include "engine/reflect/reflect.h"

namespace Engine::UI {

ENGINE_REFLECT(ShadowTypes) {
    Class<Shadow, BaseMeshEffect>("Engine.UI.Shadow")
        .Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
    Class<Outline, Shadow>("Engine.UI.Outline");
}

void Shadow::AppendCopy(std::vector<UIVertex>& out, const std::vector<UIVertex>& source, float x,
                        float y) const {
    for (UIVertex v : source) {
        v.position.x += x;
        v.position.y += y;
        // Only the vertex's alpha survives: effect alpha 0.5 over vertex alpha 0.4 gives 0.2.
        const float alpha = useGraphicAlpha ? effectColor.a * v.color.a : effectColor.a;
        v.color = Color(effectColor.r, effectColor.g, effectColor.b, alpha);
        out.push_back(v);
    }
}

void Shadow::ModifyStream(std::vector<UIVertex>& stream) {
    // AppendCopy grows one vector while reading another, so the source must be saved before the
    // clear.
    original_.assign(stream.begin(), stream.end());
    stream.clear();
    AppendCopy(stream, original_, effectDistance.x, effectDistance.y);
    stream.insert(stream.end(), original_.begin(), original_.end());
}

// Six vertices in give thirty out: four copies, then the original.
void Outline::ModifyStream(std::vector<UIVertex>& stream) {
    original_.assign(stream.begin(), stream.end());
    stream.clear();
    const float x = effectDistance.x, y = effectDistance.y;
    for (const auto& [dx, dy] : {std::pair{x, y}, {x, -y}, {-x, y}, {-x, -y}})
        AppendCopy(stream, original_, dx, dy);
    stream.insert(stream.end(), original_.begin(), original_.end());
}

}  // namespace Engine::UI
