// The elements Back, Menu and Home click (the one enabled last of each kind), a shield that
// limits Back to the owning screen, two switches that show or hide objects by whether
// navigation is on, and the scroll-view pieces that keep a focused button of a scroll view in
// sight: `FocusScrollViewButton` (its own search), `FocusScrollViewItem` (glides the content so
// the item shows) and `FocusScrollViewFix` (an offset container inside the content).
#pragma once

#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "ui/focus/focus_item.h"

namespace Engine::UI {
class ScrollRect;
}

namespace ZPlugin::Focus {

class FocusCancelItem : public Engine::Behaviour {
public:
    Engine::Ref<FocusRoot> Root;

    /// Clicks the object when the manager's `ClickEnable` is on (nothing when the element is
    /// hidden by a zero scale or a clipping mask).
    virtual void OnBackUp();
    virtual void OnBackDown() {}
    std::string TypeName() const override { return "ZPlugin.Focus.FocusCancelItem"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void FindRoot();

private:
    Engine::Routine LateFindRoot();
};

class FocusShieldCancelItem : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "ZPlugin.Focus.FocusShieldCancelItem"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class FocusMenuItem : public Engine::Behaviour {
public:
    virtual void OnMenu();
    std::string TypeName() const override { return "ZPlugin.Focus.FocusMenuItem"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class FocusHomeItem : public Engine::Behaviour {
public:
    virtual void OnHome();
    std::string TypeName() const override { return "ZPlugin.Focus.FocusHomeItem"; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Shows its object only while navigation is on.
class EnableOnFocusable : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "ZPlugin.Focus.EnableOnFocusable"; }

protected:
    void OnEnable() override;
};

/// Shows its object only while navigation is off.
class DisableOnFocusable : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "ZPlugin.Focus.DisableOnFocusable"; }

protected:
    void OnEnable() override;
};

/// An intermediate container inside a scroll view's content whose left and top edges offset
/// the edges of the items in it.
class FocusScrollViewFix : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RectTransform> mRect;
    std::string TypeName() const override { return "ZPlugin.Focus.FocusScrollViewFix"; }

protected:
    void Awake() override;
};

/// Edges of a rect in its parent's local units (size delta and pivot).
struct FocusEdges {
    static float LeftX(const Engine::RectTransform& rt);
    static float RightX(const Engine::RectTransform& rt);
    static float BottomY(const Engine::RectTransform& rt);
    static float TopY(const Engine::RectTransform& rt);
};

class FocusScrollViewItem : public Engine::Behaviour {
public:
    Engine::Ref<Engine::RectTransform> mRect;
    Engine::Ref<Engine::RectTransform> mViewRect;
    Engine::Ref<Engine::UI::ScrollRect> mView;
    Engine::Ref<FocusScrollViewFix> mViewFix;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    Engine::Vector3 targetPos;

    bool IsCanMove() const { return isCanMove_; }
    void SetIsCanMove(bool on) { isCanMove_ = on; }

    /// The content position that brings the item into the viewport; starts the glide.
    void UpdatePos();

    float LeftX() const;
    float RightX() const;
    float BottomY() const;
    float TopY() const;

    std::string TypeName() const override { return "ZPlugin.Focus.FocusScrollViewItem"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// Finds the view and the fix among the parents (once).
    void Resolve();
    bool isCanMove_ = false;
    bool resolved_ = false;
};

class FocusScrollViewButton : public FocusItem {
public:
    Engine::Ref<FocusScrollViewItem> mItem;

    void OnFocused() override;
    void OnLostFocuse() override;
    std::string TypeName() const override { return "ZPlugin.Focus.FocusScrollViewButton"; }

protected:
    void Start() override;
    FocusItem* Search(Engine::Vector3 direction, const FocusItemList& candidates) override;
};

}  // namespace ZPlugin::Focus
