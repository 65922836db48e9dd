// Focus items: the UI elements the remote's arrows move between, and the highlight.
//
// A `FocusItem` registers with the manager under its `FocusRoot` two frames after it is enabled
// (and again after a scene load), leaves at once when disabled, says whether it can take the
// focus now (`IsActive`), finds its neighbour in a direction (explicit neighbours, else a scored
// search among the candidates) and turns OK into a click on its object. The variants change one
// step each: neighbour lists (`FocusItemMulti`), excluded elements (`FocusItemWithExcept`),
// press-and-hold repeat (`FocusItemPress`), a focus callback that ignores the click switch
// (`FocusGuideItem`), text-field protection (`FocusInputItem`). `FocusFinger` is the highlight.
//
// Positions are in focus space (focus_manager.h): the rect's centre in the root canvas's space,
// divided by 100, plus `OffsetPos`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"
#include "ui/focus/focus_manager.h"

namespace Engine {
class Scene;
}
namespace Engine::UI {
class InputField;
}

namespace ZPlugin::Focus {

class FocusItem : public Engine::Behaviour {
public:
    FocusItem();

    bool ForceFirstFocus = false;
    bool FirstFocus = false;
    bool TraceFirstFocus = false;
    Engine::Ref<FocusRoot> Root;
    Engine::Ref<Engine::RectTransform> Target;
    Engine::Vector2 OffsetPos;
    Engine::Ref<Engine::RectTransform> ForceFocusPos;
    bool IsShowEffect = true;
    bool UseLerpEffect = true;
    bool IgnoreAlpha = false;
    float DisWeight = 1.0f;
    float AngleWeight = 1.0f;
    float RootWeight = 0.0f;
    float Dot = 0.2f;
    bool DisableLeft = false;
    Engine::Ref<FocusItem> Left;
    bool DisableRight = false;
    Engine::Ref<FocusItem> Right;
    bool DisableUp = false;
    Engine::Ref<FocusItem> Up;
    bool DisableDown = false;
    Engine::Ref<FocusItem> Down;
    Engine::Delegate<> OnLoseFocus, OnGetFocus;

    /// Whether the element can take the focus now: its image hit-testable, not grey and (unless
    /// `IgnoreAlpha`) visible, its own canvas group visible, not under a zero scale, not wholly
    /// outside a clipping mask (the viewport of a scroll view it sits in excepted), active and
    /// enabled, and its own switch on.
    virtual bool IsActive() const;
    virtual void SetIsActive(bool on) { isActive = on; }
    /// The rect the focus is at: `ForceFocusPos` (when set, active and not `ignorePos`) or the
    /// element's own (null without one).
    Engine::RectTransform* FocusRect(bool ignorePos) const;
    /// The focus position: the centre of `FocusRect`, in focus space, plus `OffsetPos`.
    virtual Engine::Vector3 GetFocusPos(bool ignorePos) const;
    /// The element's path: root, grandparent, parent and own names.
    std::string EncodeString() const;
    /// The element to focus next in a direction (itself when nothing qualifies).
    virtual FocusItem* Get(FocusDirType dir, const FocusItemList* candidates);
    virtual void OnFocused();
    virtual void OnLostFocuse();
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() { DoPointerClick(); }
    virtual void DoPointerClick();
    void HoldFirst();
    void ReleaseFirst();

    /// The unit vector of a direction.
    static Engine::Vector3 DirVector(FocusDirType dir);

    std::string TypeName() const override { return "ZPlugin.Focus.FocusItem"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void FindRoot();
    virtual FocusItem* Search(Engine::Vector3 direction, const FocusItemList& candidates);
    /// The scored search: candidates within `threshold` cosine of the direction, scored by
    /// closeness and alignment plus `bonus(candidate, d, w)` and `RootWeight`; the strictly best
    /// above 0 wins (equal scores keep the earlier candidate).
    template <class Bonus>
    FocusItem* ScoreSearch(Engine::Vector3 direction, const FocusItemList& candidates,
                           float threshold, Bonus bonus);
    /// Steps 4 and 5 of `Get`: the search along the direction over `candidates`.
    FocusItem* SearchStep(FocusDirType dir, const FocusItemList& candidates);
    /// Whether the candidate shares this element's parent or is its child.
    bool Sibling(const FocusItem& candidate) const;
    float WeightByDot(float dot) const { return dot > 0.9f ? 1000.0f : dot * 1000.0f; }
    /// Sends "OnPointerClick" to every script on the element's object.
    void SendClick();

    /// The explicit neighbour and block flag of a direction.
    FocusItem* Neighbour(FocusDirType dir) const;
    bool Blocked(FocusDirType dir) const;

private:
    void OnSceneLoaded(Engine::Scene& scene);
    Engine::Routine Registration();
    void StartRegistration();
    void EndRegistration();

    bool isActive = true;
    bool registering_ = false;
    Engine::RoutineHandle registration_;
    std::uint64_t sceneLoaded_ = 0;
};

class FocusItemMulti : public FocusItem {
public:
    FocusItemList Lefts, Rights, Ups, Downs;
    FocusItem* Get(FocusDirType dir, const FocusItemList* candidates) override;
    static FocusItem* FindTheItem(const FocusItemList& list);
    std::string TypeName() const override { return "ZPlugin.Focus.FocusItemMulti"; }
};

class FocusItemWithExcept : public FocusItem {
public:
    FocusItemList LeftExcept, RightExcept, UpExcept, DownExcept;
    FocusItem* Get(FocusDirType dir, const FocusItemList* candidates) override;
    static FocusItemList Except(const FocusItemList& l, const FocusItemList* r);
    std::string TypeName() const override { return "ZPlugin.Focus.FocusItemWithExcept"; }
};

class FocusItemPress : public FocusItem {
public:
    float needWaitforSec = 0.3f;
    std::int32_t perSec = 15;
    bool isDown = false;
    bool isInvoking = false;
    bool isLoseFocus = false;

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnLostFocuse() override;
    std::string TypeName() const override { return "ZPlugin.Focus.FocusItemPress"; }

private:
    void OnDown();
    std::uint64_t invoke_ = 0;
};

class FocusGuideItem : public FocusItem {
public:
    void OnFocused() override;
    std::string TypeName() const override { return "ZPlugin.Focus.FocusGuideItem"; }
};

class FocusInputItem : public FocusItem {
public:
    Engine::Ref<Engine::UI::InputField> inputItem;
    std::string strInput;
    bool isFoucsed = false;

    void OnFocused() override;
    void OnLostFocuse() override;
    std::string TypeName() const override { return "ZPlugin.Focus.FocusInputItem"; }

protected:
    void Awake() override;
    void Update() override;
};

void LogCoincident(const FocusItem& candidate);

template <class Bonus>
FocusItem* FocusItem::ScoreSearch(Engine::Vector3 direction, const FocusItemList& candidates,
                                  float threshold, Bonus bonus) {
    const Engine::Vector3 p = GetFocusPos(true);
    FocusItem* best = nullptr;
    float bestScore = 0.0f;
    for (const Engine::Ref<FocusItem>& ref : candidates) {
        FocusItem* c = ref.Get();
        if (!c || c == this || !c->IsActive()) continue;
        const Engine::Vector3 v = c->GetFocusPos(true) - p;
        const float d = Engine::Vector3::Dot(direction, v.Normalized());
        if (d <= threshold) continue;
        const float len = v.Magnitude();
        if (len == 0.0f) {
            LogCoincident(*c);
            continue;
        }
        const float w = DisWeight / len;
        float score = w + AngleWeight * d + bonus(*c, d, w);
        if (c->Root == Root) score += RootWeight;
        if (score > bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

/// Focus space of an element: its root canvas's transform (null when it has no canvas).
Engine::Transform* FocusSpace(const Engine::Component& c);
/// Whether an element is hidden by a zero scale in its parent chain or lies wholly outside a
/// clipping mask (the viewport of a scroll view it sits in does not count: focusing brings the
/// element into it).
bool FocusHidden(const Engine::Component& c);

}  // namespace ZPlugin::Focus

/// The highlight that follows the focused element.
class FocusFinger : public BraeUtility::Singleton<FocusFinger> {
public:
    Engine::Ref<Engine::RectTransform> traContent;

    /// The frame's glow around the element it rings, in its own units (both sides together).
    static constexpr float kFrameMargin = 38.0f;

    /// Shows the highlight (activating its object) and follows `item` from now on: the frame
    /// moves to it and takes its size, plus the margin.
    void SetData(ZPlugin::Focus::FocusItem* item);
    /// Puts the highlight at a focus-space point.
    void SetPositionDir(Engine::Vector2 pos);

    std::string TypeName() const override { return "FocusFinger"; }

protected:
    void Update() override;

private:
    /// A focus-space point in `traContent`'s parent space (depth 0).
    Engine::Vector3 ToContent(Engine::Vector3 focus) const;
    /// The size the frame takes around `item`: its `FocusRect`, plus the margin.
    Engine::Vector2 FramedSize(const ZPlugin::Focus::FocusItem& item) const;
    Engine::Ref<ZPlugin::Focus::FocusItem> _item;
};
