// A raw-image graphic that can put its rect back to a fixed size.
#pragma once

#include "engine/core/math/vector2.h"
#include "engine/ui/image.h"

class RawImagePot : public Engine::UI::RawImage {
public:
    /// The size `SetOriginSize` puts the rect back to.
    Engine::Vector2 OriginSize{100, 100};

    /// Stops the rect stretching (its maximum anchor joins its minimum) and sizes it to
    /// `OriginSize`.
    void SetOriginSize();
};
