// The layout hooks the UI rebuild calls. A layout controller (a layout group) places its
// children before the rebuild walks into them; a layout element reports the sizes a layout
// group asks for (a negative value means "no opinion").
#pragma once

namespace Engine::UI {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    /// Sets the children's anchors, positions and sizes from this rect.
    virtual void SetLayout() = 0;
};

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() { return -1.0f; }
    virtual float minHeight() { return -1.0f; }
    virtual float preferredWidth() { return -1.0f; }
    virtual float preferredHeight() { return -1.0f; }
    virtual float flexibleWidth() { return -1.0f; }
    virtual float flexibleHeight() { return -1.0f; }
};

}  // namespace Engine::UI
