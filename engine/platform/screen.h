// The screen: drawable size in pixels, the safe area, resize notices, the target frame rate and
// the no-sleep switch.
//
// The window back end reports the drawable size (headless runs keep the size a test sets). The
// safe area is the whole screen on the desktop unless a test (or a device profile) overrides it.
// Callers that fit layouts to the screen skip a width or height of 0 or less.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/math/rect.h"

namespace Engine::Screen {

/// Drawable width and height in pixels.
int Width();
int Height();
/// Sets the drawable size (the window back end, tests); raises the resize notice when it changed.
void SetSize(int width, int height);

/// The safe area in pixels, origin at the bottom left: the override when set, else the whole
/// screen.
Rect SafeArea();
void SetSafeAreaOverride(std::optional<Rect> area);

/// Registers a resize listener (width, height); returns a token for RemoveResizeListener.
int AddResizeListener(std::function<void(int width, int height)> listener);
void RemoveResizeListener(int token);

/// The frame rate the loop aims at; -1: the platform's default.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

/// Whether the screen may dim and sleep while the game runs (the game keeps it awake).
bool NeverSleep();
void SetNeverSleep(bool neverSleep);

}  // namespace Engine::Screen
