// Tweens the height (TweenHeight) or width (TweenWidth) of a layout rectangle, as whole units of
// its size delta: read truncated towards zero, written as the nearest integer, ties to even.
#pragma once

#include "engine/core/transform.h"
#include "ui/tween/tweener_base.h"

/// The shared body of the two size tweens; `Axis` 1 is the height, 0 the width.
template <int Axis>
class TweenRectSize : public TweenerBase {
public:
    int from = 100;
    int to = 100;
    bool updateTable = false;

    int value();
    void SetValue(int v);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
    template <class T>
    static T* BeginSize(Engine::RectTransform& rect, float duration, int size);
};

class TweenHeight : public TweenRectSize<1> {
public:
    static TweenHeight* Begin(Engine::RectTransform& rect, float duration, int height);
};

class TweenWidth : public TweenRectSize<0> {
public:
    static TweenWidth* Begin(Engine::RectTransform& rect, float duration, int width);
};
