// Canvases: the roots of UI drawing. A root canvas sizes its rect to the screen (divided by its
// scale factor) and places itself: in screen space overlay at the screen's centre with x, y in
// pixels; in screen space camera at `planeDistance` in front of its camera, facing it and scaled
// so that its rect covers the camera's view; in world space where its transform says. Without a
// camera a camera-mode canvas behaves as an overlay.
//
// Drawing: overlay canvases (and camera canvases without a camera) are screen overlays, drawn by
// no camera in the render front end's last pass, whose units are the pixels their root is placed
// in; camera and world canvases are drawn by the cameras that see them.
//
// Sorting: a root canvas draws at its sorting layer and order; a nested canvas inherits them
// unless it overrides sorting. Overlay canvases lie above every camera canvas. Within one sort,
// later graphics in the hierarchy lie above earlier ones.
//
// The canvas scaler fixes the scale factor. With a reference resolution (1080 x 1920 by default)
// the match rule is Expand: factor = min(screen width / reference width, screen height /
// reference height), so the canvas always holds at least the reference rect in its units (the
// screen fitting relies on it); MatchWidthOrHeight blends log2 of the two ratios by its match
// value, Shrink takes the larger ratio. Each time it sizes a camera-mode canvas it also sets an
// orthographic camera's size to half the canvas height: the UI's world has one unit per canvas
// unit (960 at the 1080 x 1920 reference, 1260 on a 1080 x 2520 screen).
//
// The UI rebuild (`UISystem::Rebuild`, slot UIRebuild) places the root canvases, runs the layout
// groups top down, applies every rect's layout, raises dimension notices for rects whose size
// changed, and rebuilds the meshes of dirty graphics.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/rect.h"
#include "engine/core/math/vector2.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class Graphic;
class CanvasGroup;
class ILayoutController;
class RectMask2D;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Renderer {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    bool overrideSorting = false;

    bool isRootCanvas() const;
    /// The nearest enabled canvas above this one, or null.
    Canvas* parentCanvas() const;
    Canvas* rootCanvas();
    /// The root canvas's scale factor (from its scaler; 1 without one).
    float scaleFactor() const;
    /// The camera hit tests use: the world camera in camera and world modes, null in overlay.
    const Camera* eventCamera() const;
    bool isOverlay() const;

    /// The sort this canvas draws and hit-tests at (inherited unless overriding).
    int sortingLayerEffective() const;
    int sortingOrderEffective() const;

    /// The graphics this canvas draws, in drawing order, as of the last rebuild.
    /// Held by handle: one destroyed since reads null.
    const std::vector<Ref<Graphic>>& graphics() const { return graphics_; }

    /// Every enabled canvas, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();
    /// Comparison for hit order and drawing: true when `a` lies below `b`.
    static bool DrawsBelow(const Canvas& a, const Canvas& b);

    // --- renderer --------------------------------------------------------------------------------
    bool HasContent() const override;
    bool IsScreenOverlay() const override;
    Bounds worldBounds() const override;
    void Collect(DrawSink& sink) override;

    std::string TypeName() const override { return "Canvas"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    const char* DefaultShaderName() const override { return "UI/Default"; }

private:
    friend class UISystem;
    std::vector<Ref<Graphic>> graphics_;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { Expand, MatchWidthOrHeight, Shrink };

class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    /// 0: match width, 1: match height (MatchWidthOrHeight only).
    float matchWidthOrHeight = 0.0f;
    /// The factor of ConstantPixelSize.
    float scaleFactor = 1.0f;

    /// The factor for a screen of the given size.
    float ComputeScaleFactor(Vector2 screen) const;

    std::string TypeName() const override { return "CanvasScaler"; }
};

/// The per-frame UI rebuild and its helpers.
class UISystem {
public:
    /// Places every root canvas, lays out and rebuilds what changed.
    static void Rebuild();
    /// Lays out and rebuilds one root canvas's tree.
    static void RebuildCanvas(Canvas& root);
    /// Number of graphics whose mesh was rebuilt by the last Rebuild (for tests and benches).
    static int lastRebuiltGraphics();
    /// Forgets the recorded rect sizes (tests).
    static void ResetState();

    /// Components were added, removed, enabled or disabled: look them up again. UI components
    /// call it from their enable and disable steps.
    static void MarkStructureChanged();

    /// What the rebuild remembers of an object.
    struct Node {
        std::uint64_t epoch = 0;
        std::size_t componentCount = 0;
        std::uint32_t seen = 0;
        // Handles: a component destroyed between two walks reads null, never freed memory.
        RectTransform* rect = nullptr;  // lives as long as its object
        Ref<Canvas> canvas;
        Ref<CanvasGroup> group;
        Ref<Graphic> graphic;
        Ref<Component> layoutComponent;
        ILayoutController* layout = nullptr;  // valid while layoutComponent is
        Ref<RectMask2D> mask;
        bool hasSize = false;
        Vector2 size;
    };

private:
    struct Clip {
        bool on = false;
        Rect rect;  // in the root canvas's space
    };
    struct WalkContext {
        Matrix4x4 rootToWorld, worldToRoot, viewProjection;
        const Camera* camera = nullptr;
        Rect pixels;
    };
    static Node& NodeFor(SceneObject& o);
    static void Walk(Transform& t, const Matrix4x4& parentToWorld, const Rect* parentRect,
                     WalkContext& cx, Canvas* canvas, float alpha, Clip clip);
};

}  // namespace Engine::UI
