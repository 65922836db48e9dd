// What the four boards and the shop share: opening on the menu stack, closing only the group they
// were opened in, the pulse-and-grow animation of their two buttons, and small widget writes that
// tolerate a widget missing from a patched template.
//
// A board closes itself through `CloseBoard`: while its group is on the menu stack, what lies
// above it closes first and then the group; once the group has left the stack (closed by a key,
// a restart) nothing is closed, so a late video answer never closes the screen that happens to be
// on top. Video answers hold a handle to their board and pay their reward whether or not the
// board still exists. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace Engine {
class Component;
class SceneObject;
class Transform;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine

namespace GameClient {
class GameModule;
class RewardsModule;
}  // namespace GameClient

namespace Boards {

/// Opens a template as a new page over the current one on the menu stack. False, with the
/// stack's error logged, when the template is missing or there is no menu stack.
bool CoverOnMenu(const std::string& path);

/// Closes the group that holds `board` on the menu stack, with what lies above it. Nothing when
/// the group is no longer on the stack.
void CloseBoard(const Engine::Component& board);

/// The two buttons' entrance: after `delay`, `get` scales to `firstScale` in `firstSeconds`
/// (`firstEase`), then pulses endlessly to (1.1, 1.1, 0.5) in `pulseSeconds` per half-cycle;
/// 2 s later `notNow` grows to 1 in `notNowSeconds` (out-quint). Bound to `owner`.
struct ButtonAnimation {
    float delay = 0;
    float firstScale = 0.9f;
    float firstSeconds = 0.5f;
    Engine::Ease firstEase = Engine::Ease::Default;
    float pulseSeconds = 2;
    float notNowSeconds = 4;
};
void AnimateButtons(const Engine::Object& owner, Engine::Transform* get, Engine::Transform* notNow,
                    const ButtonAnimation& a);

/// The client's modules; null while no client exists.
GameClient::GameModule* Game();
GameClient::RewardsModule* Rewards();

/// Moves the remote's focus to the focus item on a widget's object, when navigation is on and the
/// widget's screen owns it (a dialog above keeps its focus); nothing otherwise.
void FocusOn(const Engine::Component* widget);
/// Lets the remote reach a widget or not (its focus item's own switch); nothing without one.
void SetFocusable(const Engine::Component* widget, bool on);

/// Writes a label; nothing when it is missing.
void SetText(Engine::UI::Text* label, const std::string& text);
/// Adds a click handler; nothing when the button is missing.
void OnClick(Engine::UI::Button* button, std::function<void()> f);
void SetInteractable(Engine::UI::Button* button, bool on);

}  // namespace Boards
