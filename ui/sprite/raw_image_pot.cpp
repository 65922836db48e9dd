/*
 * Resets the graphic's rect on request, also through the reflected method.
 */
#include "ui/sprite/raw_image_pot.h"

#include "engine/core/transform.h"
#include "engine/reflect/reflect.h"

void RawImagePot::SetOriginSize() {
    Engine::RectTransform& rt = rectTransform();
    // The anchors must meet first: between separate anchors, sizeDelta is added to their span.
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = OriginSize;
    SetVerticesDirty();
}

ENGINE_REFLECT(RawImagePot) {
    Engine::Class<RawImagePot, Engine::UI::RawImage>("RawImagePot")
        .Field("OriginSize", &RawImagePot::OriginSize)
        .Method("SetOriginSize", &RawImagePot::SetOriginSize);
}
