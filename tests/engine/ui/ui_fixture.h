// A headless UI frame: a 1080 x 1920 screen, an overlay canvas with the reference scaler and a
// raycaster, an event system, scripted input, and helpers that make rects and images.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_module.h"

namespace Engine::UI {

struct UIFrame {
    HeadlessRunner runner{1.0 / 60.0, ApplicationOptions{""}};
    ScriptedInput* input = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;

    explicit UIFrame(int width = 1080, int height = 1920) {
        Screen::SetSize(width, height);
        UISystem::ResetState();
        Input::Reset();
        input = Input::SetScripted();
        Input::Install(runner.app());
        Install(runner.app());
        canvas = MakeCanvas("Canvas", 0);
        events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    ~UIFrame() { Input::Reset(); }

    static Canvas* MakeCanvas(const std::string& name, int order, Transform* parent = nullptr) {
        SceneObject* o =
            parent ? SceneObject::Create(name, *parent, true) : SceneObject::Create(name, true);
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = order;
        if (!parent) o->AddComponent<CanvasScaler>();
        o->AddComponent<GraphicRaycaster>();
        return c;
    }

    /// A rect of `size` centred on its parent's centre plus `at`.
    static RectTransform& Rect(const std::string& name, Component& parent, Vector2 at,
                               Vector2 size) {
        SceneObject* o = SceneObject::Create(name, parent.transform(), true);
        RectTransform& rt = *o->rectTransform();
        rt.anchorMin = rt.anchorMax = Vector2(0.5f, 0.5f);
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return rt;
    }
    static Image* MakeImage(const std::string& name, Component& parent, Vector2 at, Vector2 size) {
        return Rect(name, parent, at, size).sceneObject().AddComponent<Image>();
    }

    void Step(int frames = 1) { runner.StepFrames(frames); }
    /// Screen point of a canvas point (overlay canvas at the reference size: the same).
    static Vector2 Screen(Vector2 canvasPoint) { return canvasPoint; }
};

inline void ExpectNear2(Vector2 a, Vector2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}
inline void ExpectNear3(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace Engine::UI
