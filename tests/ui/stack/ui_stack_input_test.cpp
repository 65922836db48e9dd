// Input through the stack's per-item canvases, driven by the real event system: when an opened
// screen starts to block the page below, and when a page takes clicks again.
#include <gtest/gtest.h>

#include <functional>

#include "engine/reflect/reflect.h"
#include "engine/ui/event_system.h"
#include "tests/ui/stack/stack_fixture.h"

namespace StackTests {
namespace {

int gClicks = 0;

class Clicks : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
public:
    std::string tag;
    void OnPointerClick(Engine::UI::PointerEventData&) override {
        if (gTrace) gTrace->lines.push_back(tag + ".click");
    }
};

// Runs a one-shot action from its Update or its GUI pass.
class Opener : public Engine::Behaviour {
public:
    static inline std::function<void()> inUpdate, inGui;

protected:
    void Update() override { Run(inUpdate); }
    void OnGUI() override { Run(inGui); }

private:
    static void Run(std::function<void()>& f) {
        if (!f) return;
        auto run = std::move(f);
        f = nullptr;
        run();
    }
};

ENGINE_REFLECT(InputTypes) {
    Engine::Class<Clicks, Engine::Behaviour>("StackTests.Clicks").Field("tag", &Clicks::tag);
    Engine::Class<Opener, Engine::Behaviour>("StackTests.Opener");
}

struct InputFixture : StackFixture {
    const Engine::Vector2 kPageButton{540, 960}, kDialogButton{540, 400};

    InputFixture() {
        // The page: a button in the middle; the backdrop: the whole screen, no handler; the
        // dialog: a button low on the screen.
        WithButton(Make("Page", {"Page"}, false, {10, 10}), "page", {0, 0});
        Make("Backdrop", {"Backdrop"}, false);
        WithButton(Make("Pop", {"Pop"}, false, {10, 10}), "pop", {0, -560});
        Make("Small", {"Small"}, false, {10, 10});
        Engine::SceneObject::Create("Opener")->AddComponent<Opener>();
    }
    ~InputFixture() { Opener::inUpdate = Opener::inGui = nullptr; }

    void WithButton(const ZUI::UITemplate& t, const std::string& tag, Engine::Vector2 at) {
        Engine::UI::Image* img = MakeImage(tag, t->root().transform(), at, {200, 200});
        img->sceneObject().AddComponent<Clicks>()->tag = tag;
    }
};

// Taps in the next frame; what was clicked.
std::string Clicked(InputFixture& f, Engine::Vector2 at) {
    f.trace.lines.clear();
    f.input->Tap(at);
    f.Step();
    std::string got = "none";
    for (const std::string& line : f.trace.lines)
        if (line.ends_with(".click")) got = line;
    return got;
}

TEST(UIStackInput, BackdropBlocksFromTheNextFrameThroughTheItemCanvases) {
    InputFixture f;
    f.stack->Cover(f.T({"Page"}), false);
    f.Step();
    EXPECT_EQ(Clicked(f, f.kPageButton), "page.click");

    // Opened in Update (before the frame's rebuild): blocks from the next frame on.
    Opener::inUpdate = [&f] { f.stack->Overlay(f.T({"Backdrop", "Pop"})); };
    f.Step();
    EXPECT_EQ(Clicked(f, f.kPageButton), "none");
    // The dialog's own button is live at once.
    EXPECT_EQ(Clicked(f, f.kDialogButton), "pop.click");

    f.stack->Back();
    EXPECT_EQ(Clicked(f, f.kPageButton), "page.click");

    // Opened in the GUI pass (after the rebuild): the next frame still hits the page.
    Opener::inGui = [&f] { f.stack->Overlay(f.T({"Backdrop"})); };
    f.Step();
    EXPECT_EQ(Clicked(f, f.kPageButton), "page.click");
    EXPECT_EQ(Clicked(f, f.kPageButton), "none");
    f.stack->Back();
    f.Step();

    // A covered page gets nothing, even where the new page has nothing.
    f.stack->Cover(f.T({"Small"}), false);
    f.Step();
    EXPECT_EQ(Clicked(f, f.kPageButton), "none");
    f.stack->Back();
    f.Step();
    EXPECT_EQ(Clicked(f, f.kPageButton), "page.click");
}

}  // namespace
}  // namespace StackTests
