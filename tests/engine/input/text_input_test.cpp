// The text-input switch: passed to the source only on a change, handed over when the source
// is replaced, and forgotten on reset.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

namespace Engine {
namespace {

std::vector<std::pair<bool, Rect>> Calls(const ScriptedInput& s) {
    std::vector<std::pair<bool, Rect>> out;
    for (const auto& c : s.textInputCalls())
        out.emplace_back(c.active, c.rect);
    return out;
}

TEST(TextInput, SwitchReachesTheSourceOnChangesAndFollowsSourceSwaps) {
    Input::Reset();
    ScriptedInput* first = Input::SetScripted();
    const Rect field(10, 20, 300, 40), moved(10, 60, 300, 40);
    Input::SetTextInputActive(true, field);
    Input::SetTextInputActive(true, field);
    Input::SetTextInputActive(true, moved);
    Input::SetTextInputActive(false, moved);  // off carries no rect
    Input::SetTextInputActive(false);
    using V = std::vector<std::pair<bool, Rect>>;
    EXPECT_EQ(Calls(*first), (V{{true, field}, {true, moved}, {false, Rect()}}));
    EXPECT_FALSE(Input::textInputActive());

    // A source installed mid-edit starts taking text; the one it replaces stops.
    Input::SetTextInputActive(true, field);
    auto owned = std::make_unique<ScriptedInput>();
    ScriptedInput* second = owned.get();
    std::unique_ptr<InputSource> old = Input::SetSource(std::move(owned));
    EXPECT_EQ(old.get(), first);
    EXPECT_EQ(Calls(*first).back(), (std::pair<bool, Rect>{false, Rect()}));
    EXPECT_EQ(Calls(*second), (V{{true, field}}));

    Input::Reset();
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(Input::textInputRect(), Rect());
}

}  // namespace
}  // namespace Engine
