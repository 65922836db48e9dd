/*
 * Checks how pointer input turns into enter, exit, down, up, click and drag events, and how
 * canvases, groups and buttons change who receives them. Input is queued on the frame's input
 * object and takes effect at the next Step, so each test queues, steps and then compares. In the
 * routing tests small handler components append "object:event" strings to one log, and the order
 * of those strings is the main thing checked. The last test calls ExecuteEvents directly, without
 * any input.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "tests/engine/ui/ui_fixture.h"

namespace Engine::UI {
namespace {

// Points at the log of the live Scene, which sets it when built and resets it when destroyed. The
// handlers use it without a check, so they may only run while a Scene exists, and only one Scene
// can be recorded at a time.
std::vector<std::string>* gLog = nullptr;

// Logs every pointer event it gets as "<object>:<event>".
struct Recorder : Behaviour,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler {
    void Log(const char* what) { gLog->push_back(name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData&) override { Log("down"); }
    void OnPointerUp(PointerEventData&) override { Log("up"); }
    void OnPointerClick(PointerEventData&) override { Log("click"); }
};
// Has no down handler on purpose: a press on its object must look for one further up the
// hierarchy.
struct ClickOnly : Behaviour, IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override { gLog->push_back(name() + ":click"); }
};
// Handles only the drag events, so it can sit next to a Recorder on the same object without
// changing who receives the press.
struct Dragger : Behaviour, IBeginDragHandler, IDragHandler, IEndDragHandler {
    Vector2 total;
    void OnBeginDrag(PointerEventData&) override { gLog->push_back(name() + ":begin"); }
    void OnDrag(PointerEventData& e) override {
        // Sums only the movement delivered through OnDrag; what the pointer covered before the
        // drag began is not included.
        total += e.delta;
        gLog->push_back(name() + ":drag");
    }
    void OnEndDrag(PointerEventData&) override { gLog->push_back(name() + ":end"); }
};

// A frame with nested recorders and an empty log, ready for input. Screen and canvas units match
// here, so the offsets below can be added straight to the screen centre.
struct Scene : UIFrame {
    std::vector<std::string> log;
    // Panel (recorder) holds A (recorder) and B (recorder with a click-only child C).
    Image *panel, *a, *b, *c;
    Scene() {
        gLog = &log;
        panel = MakeImage("Panel", *canvas, {0, 0}, {600, 600});
        a = MakeImage("A", *panel, {-150, 0}, {200, 200});
        b = MakeImage("B", *panel, {150, 0}, {200, 200});
        c = MakeImage("C", *b, {0, 0}, {50, 50});
        for (Image* i : {panel, a, b})
            i->sceneObject().AddComponent<Recorder>();
        c->sceneObject().AddComponent<ClickOnly>();
        // The images must be laid out before they can be hit. Clearing afterwards means a test
        // sees only the events it causes itself.
        Step();
        log.clear();
    }
    // Runs before the member log is destroyed, so the pointer does not outlive the vector.
    ~Scene() { gLog = nullptr; }
};

// kA is (390, 960) and kB is (690, 960), the centres of A and B. C covers 25 units around kB, so a
// press at kB hits C, while kB + (60, 60) misses C and is still within the 100 units of B. The
// panel spans x 240 to 840, which leaves kOut outside.
const Vector2 kA(540 - 150, 960), kB(540 + 150, 960), kOut(40, 40), kPanel(540, 960 + 250);

TEST(EventSystem, RoutingTable) {
    // One action and the exact events it must cause, in order. The type hides nothing in the loop
    // below, where s.Step() is still the frame's method.
    struct Step {
        enum Kind { Move, Down, Up, Tap } kind;
        Vector2 at;
        std::vector<std::string> expect;
    };
    struct Case {
        const char* name;
        bool touch;
        std::vector<Step> steps;
    };
    // Moving from A to B sends no exit to Panel, because it is an ancestor of both. In the case
    // without a down handler on the child, the press at kB hits C and climbs to B. On release the
    // nearest click handler is C, which is not the pressed object B, so neither is clicked.
    const Case cases[] = {
        {"hover enters the hierarchy, moving exits up to the common ancestor",
         false,
         {{Step::Move, kA, {"Panel:enter", "A:enter"}},
          {Step::Move, kB, {"A:exit", "B:enter"}},
          {Step::Move, kOut, {"B:exit", "Panel:exit"}}}},
        {"down and up go to the pressed object, click when released over it",
         false,
         {{Step::Down, kA, {"Panel:enter", "A:enter", "A:down"}},
          {Step::Up, kA, {"A:up", "A:click"}}}},
        {"release elsewhere: up to the pressed object, no click",
         false,
         {{Step::Down, kA, {"Panel:enter", "A:enter", "A:down"}},
          {Step::Move, kB, {"A:exit", "B:enter"}},
          {Step::Up, kB, {"A:up"}}}},
        {"down goes to the first ancestor that handles it",
         false,
         {{Step::Down, kB + Vector2(60, 60), {"Panel:enter", "B:enter", "B:down"}},
          {Step::Up, kB + Vector2(60, 60), {"B:up", "B:click"}}}},
        {"down on a child without a down handler: pressed is the parent, release over the child's "
         "own click handler gives no click",
         false,
         {{Step::Down, kB, {"Panel:enter", "B:enter", "B:down"}}, {Step::Up, kB, {"B:up"}}}},
        {"touch: the press enters and the release exits",
         true,
         {{Step::Move, kA, {}},
          {Step::Tap,
           kA,
           {"Panel:enter", "A:enter", "A:down", "A:up", "A:click", "A:exit", "Panel:exit"}}}},
        {"a press on nothing reaches nobody", false, {{Step::Tap, kOut, {}}}},
    };
    for (const Case& c : cases) {
        Scene s;
        // Set before any input, so the whole case runs in one mode. In touch mode a mere move must
        // cause no events, as the empty list of its first step shows.
        s.events->touchMode = c.touch;
        for (const Step& st : c.steps) {
            switch (st.kind) {
                case Step::Move:
                    s.input->PointerMove(st.at);
                    break;
                case Step::Down:
                    s.input->PointerDown(st.at);
                    break;
                case Step::Up:
                    // Moves first, so that the release happens at the position given by the step;
                    // both are handled in the same Step.
                    s.input->PointerMove(st.at).PointerUp();
                    break;
                case Step::Tap:
                    // Press and release go into a single Step, so the expected list holds every
                    // event from enter to exit.
                    s.input->Tap(st.at);
                    break;
            }
            s.Step();
            EXPECT_EQ(s.log, st.expect) << c.name;
            // Each list of expected events covers its own step only.
            s.log.clear();
        }
    }
}

TEST(EventSystem, ClickGoesToTheClickHandlerWhenNobodyTakesTheDown) {
    Scene s;
    s.c->sceneObject().transform().SetParent(&s.canvas->transform(), false);  // out of B
    // Puts C at screen y 460, below the panel, whose lower edge is at 660. Nothing else lies under
    // the tap and no ancestor of C handles a down.
    s.c->rectTransform().anchoredPosition = {0, -500};
    s.Step();
    s.log.clear();
    s.input->Tap({540, 960 - 500});
    s.Step();
    EXPECT_EQ(s.log, (std::vector<std::string>{"C:click"}));
}

TEST(EventSystem, DragStartsPastTheThresholdAndCancelsTheClick) {
    Scene s;
    // The drag handler sits on Panel while the press lands on A, so the drag has to find its
    // receiver further up the hierarchy.
    auto* drag = s.panel->sceneObject().AddComponent<Dragger>();
    s.Step();
    s.input->PointerDown(kA);
    s.Step();
    s.input->PointerMove(kA + Vector2(6, 0));  // under 10 pixels
    s.Step();
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "Panel:begin"), 0);
    // 12 pixels from the press is past the threshold. Panel begins to drag, and A gets its up
    // right away because the pressed object is not the one being dragged. The later release
    // therefore adds only "Panel:end".
    s.input->PointerMove(kA + Vector2(12, 0));
    s.Step();
    s.input->PointerMove(kA + Vector2(30, 5));
    s.Step();
    s.input->PointerUp();
    s.Step();
    EXPECT_EQ(s.log, (std::vector<std::string>{"Panel:enter", "A:enter", "A:down", "Panel:begin",
                                               "A:up", "Panel:drag", "Panel:drag", "Panel:end"}));
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "A:click"), 0);
    // The first OnDrag brings the step from 6 to 12, the second from 12 to 30: 6 + 18 = 24 across
    // and 5 up. The first 6 pixels are left out.
    ExpectNear2(drag->total, {24, 5});  // the moves after the threshold
}

TEST(EventSystem, UpperCanvasBlocksLowerAndGroupsCanLetThrough) {
    UIFrame f;
    int clicks = 0;
    auto* button = UIFrame::MakeImage("Button", *f.canvas, {0, 0}, {200, 100})
                       ->sceneObject()
                       .AddComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
    Canvas* dialog = UIFrame::MakeCanvas("Dialog", 10);
    // As large as the canvas, so it covers the button and also the corner used at the end of the
    // test.
    Image* shade = UIFrame::MakeImage("Shade", *dialog, {0, 0}, {1080, 1920});
    f.Step();
    f.input->Tap({540, 960});
    f.Step();
    EXPECT_EQ(clicks, 0) << "the dialog's shade takes the hit";
    EXPECT_TRUE(Input::IsPointerOverBlockingUI());

    auto* group = shade->sceneObject().AddComponent<CanvasGroup>();
    // The group lets the hit through the shade, so the button below receives the tap.
    group->blocksRaycasts = false;
    f.Step();
    f.input->Tap({540, 960});
    f.Step();
    EXPECT_EQ(clicks, 1);

    // The group blocks again, so only the image's own raycastTarget flag can explain the click
    // that follows.
    group->blocksRaycasts = true;
    shade->raycastTarget = false;
    f.input->Tap({540, 960});
    f.Step();
    EXPECT_EQ(clicks, 2) << "a graphic that is no raycast target does not block";

    // A lower sort order puts the dialog under the button.
    shade->raycastTarget = true;
    // The shade is a raycast target again, which leaves the sort order as the only reason the
    // button is reached.
    dialog->sortingOrder = -1;
    f.input->Tap({540, 960});
    f.Step();
    EXPECT_EQ(clicks, 3);
    // In this corner only the shade is under the pointer. Once the dialog is inactive nothing is
    // left there, and the blocking state must clear although the pointer has not moved.
    f.input->PointerMove({5, 5});
    f.Step();
    dialog->sceneObject().SetActive(false);
    f.Step();
    EXPECT_FALSE(Input::IsPointerOverBlockingUI());
}

TEST(EventSystem, DestroyedGraphicsAreNeitherHitNorKept) {
    UIFrame f;
    int clicks = 0;
    Image* img = UIFrame::MakeImage("Button", *f.canvas, {0, 0}, {200, 100});
    img->sceneObject().AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    f.Step();
    // Destroyed after the rebuild listed it: the next frame's hit test must skip it.
    Destroy(&img->sceneObject());
    // Destroy takes effect later, so the tap is queued while the canvas may still list the image.
    // The first Step handles the tap, and the second gives the list a further frame to be
    // refreshed before it is checked.
    f.input->Tap({540, 960});
    f.Step();
    f.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(f.canvas->graphics().empty());
}

TEST(Button, InteractableListenersAndSelection) {
    UIFrame f;
    Image* img = UIFrame::MakeImage("Button", *f.canvas, {0, 0}, {200, 100});
    auto* button = img->sceneObject().AddComponent<Button>();
    std::vector<int> heard;
    // The returned handle is kept because RemoveListener needs it to pick out this one listener.
    auto first = button->onClick.AddListener([&] { heard.push_back(1); });
    button->onClick.AddListener([&] { heard.push_back(2); });
    f.Step();
    f.input->Tap({540, 960});
    f.Step();
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.events->currentSelectedGameObject(), &img->sceneObject());

    EXPECT_TRUE(button->onClick.RemoveListener(first));
    // Clearing the selection and changing the tint both happen inside this call, since the checks
    // follow without a Step.
    button->SetInteractable(false);
    EXPECT_EQ(f.events->currentSelectedGameObject(), nullptr) << "a disabled selection is cleared";
    EXPECT_EQ(img->tint(), button->colors.disabledColor);
    f.input->Tap({540, 960});
    f.Step();
    EXPECT_EQ(heard.size(), 2u);

    button->SetInteractable(true);
    auto* group = img->sceneObject().AddComponent<CanvasGroup>();
    // The button itself stays interactable; only the group refuses the tap.
    group->interactable = false;
    f.input->Tap({540, 960});
    f.Step();
    EXPECT_EQ(heard.size(), 2u) << "a canvas group can switch interaction off";
    group->interactable = true;
    f.input->Tap({540, 960});
    f.Step();
    // The first listener was removed earlier, so this tap adds a single 2.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 2}));

    // A press on empty space clears the selection; so does clearing it in code.
    f.input->Tap({10, 10});
    f.Step();
    EXPECT_EQ(f.events->currentSelectedGameObject(), nullptr);
    f.events->SetSelectedGameObject(&img->sceneObject());
    EXPECT_TRUE(button->hasSelection());
    f.events->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(button->hasSelection());
}

TEST(EventSystem, EventsBuiltInCode) {
    Scene s;
    // Built by hand with just a position, to show that events can be sent without the event
    // system's own pointer data.
    PointerEventData e;
    e.position = kA;
    // C handles the click itself, so the search ends where it starts and C is returned as the
    // handler.
    SceneObject* handled = ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(
        &s.c->sceneObject(), &IPointerClickHandler::OnPointerClick, e);
    EXPECT_EQ(handled, &s.c->sceneObject());
    // Only looks up the receiver: C has no down handler, so the answer is its parent B, and no
    // event is sent.
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerDownHandler>(&s.c->sceneObject()),
              &s.b->sceneObject());
    // A has no drag handler, so Execute reports false.
    EXPECT_FALSE(
        ExecuteEvents::Execute<IDragHandler>(&s.a->sceneObject(), &IDragHandler::OnDrag, e));
    // One entry proves that neither the lookup nor the refused Execute called a handler.
    EXPECT_EQ(s.log, (std::vector<std::string>{"C:click"}));
}

}  // namespace
}  // namespace Engine::UI
