// Pointer and key edges frame by frame from a scripted source, axes, text, and the input step
// running in the frame's Input slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/runtime_platform.h"
#include "engine/input/scripted_input.h"

namespace Engine {
namespace {

/// "D" went down, "H" is held, "U" went up, "-" none, per frame.
std::string PointerEdges() {
    // The letters add up in this order: the first frame of a press reads "DH", a press and release
    // within one frame "DU".
    std::string s;
    if (Input::GetPointerDown()) s += "D";
    if (Input::GetPointer()) s += "H";
    if (Input::GetPointerUp()) s += "U";
    return s.empty() ? "-" : s;
}

// The same letters for one key code; the signature fits Run, so it can be passed there directly.
std::string KeyEdges(int code) {
    std::string s;
    if (Input::GetKeyDown(code)) s += "D";
    if (Input::GetKey(code)) s += "H";
    if (Input::GetKeyUp(code)) s += "U";
    return s.empty() ? "-" : s;
}

// Starts each test from a fresh scripted source and clears the static Input state afterwards. Run
// takes a plain function pointer, so a lambda given to it can't capture anything.
struct InputTest : ::testing::Test {
    ScriptedInput* in = nullptr;
    void SetUp() override {
        Input::Reset();
        in = Input::SetScripted();
    }
    void TearDown() override { Input::Reset(); }
    std::vector<std::string> Run(int frames, std::string (*read)(int), int code) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            // One Pump is one frame: edges have to be read after it and before the next one
            // replaces them.
            Input::Pump();
            out.push_back(read(code));
        }
        return out;
    }
};

TEST_F(InputTest, PointerEdgesFrameByFrame) {
    struct Case {
        const char* name;
        void (*script)(ScriptedInput&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"press, hold, release",
         [](ScriptedInput& s) {
             // Idle(3) moves on three frames, so the release comes in frame 4, after "DH", "H",
             // "H".
             s.PointerDown({1, 2}).Idle(3).PointerUp();
         },
         {"DH", "H", "H", "U", "-"}},
        {"tap inside one frame gives both edges and no hold",
         [](ScriptedInput& s) {
             s.Tap({5, 5});
         },
         {"DU", "-", "-", "-", "-"}},
        {"a second press while held is no new edge",
         [](ScriptedInput& s) {
             // Only a change from up to down is an edge, so frame 2 reads "H"; with no release it
             // stays so to the end.
             s.PointerDown({0, 0}).NextFrame().PointerDown({1, 1});
         },
         {"DH", "H", "H", "H", "H"}},
        {"release without a press is no edge",
         [](ScriptedInput& s) { s.PointerUp(); },
         {"-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        // A new source for each case, so neither a held pointer nor an unread script carries over.
        ScriptedInput* s = Input::SetScripted();
        c.script(*s);
        EXPECT_EQ(Run(
                      5, [](int) { return PointerEdges(); }, 0),
                  c.expected);
    }
}

TEST_F(InputTest, PositionFollowsMovesWithTheOriginBottomLeft) {
    in->PointerDown({10, 20}).NextFrame().PointerMove({30, 40}).NextFrame().PointerUp();
    Input::Pump();
    EXPECT_EQ(Input::pointerPosition(), Vector2(10, 20));
    Input::Pump();
    EXPECT_EQ(Input::pointerPosition(), Vector2(30, 40));
    Input::Pump();
    EXPECT_EQ(Input::pointerPosition(), Vector2(30, 40));  // kept after the release
}

TEST_F(InputTest, KeyEdgesByCodeAndByNumber) {
    in->KeyDown(KeyCode::Return)
        .KeyDown(10)
        .NextFrame()
        .KeyUp(KeyCode::Return)
        .NextFrame()
        .KeyPress(KeyCode::Escape);
    // Return and the raw code 10 go down together but are tracked apart: releasing Return in frame
    // 2 leaves 10 held.
    const auto ret = Run(3, KeyEdges, static_cast<int>(KeyCode::Return));
    EXPECT_EQ(ret, (std::vector<std::string>{"DH", "U", "-"}));
    EXPECT_TRUE(Input::GetKey(10));  // the line-feed OK code stays held
    // Escape: down and up within the third frame.
    Input::Reset();
    in = Input::SetScripted();
    in->Idle(2).KeyPress(KeyCode::Escape);
    EXPECT_EQ(Run(4, KeyEdges, static_cast<int>(KeyCode::Escape)),
              (std::vector<std::string>{"-", "-", "DU", "-"}));
    // Codes outside the table are ignored, not a crash.
    in->KeyDown(9999).KeyDown(-4);
    Input::Pump();
    EXPECT_FALSE(Input::GetKey(9999));
}

TEST_F(InputTest, AxesFromArrowsAndLetters) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{KeyCode::RightArrow}, 1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::LeftArrow, KeyCode::D}, 0, 0},
        {{KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow}, 0, 0},
        {{KeyCode::W}, 0, 1},
    };
    for (const Case& c : cases) {
        Input::Reset();
        ScriptedInput* s = Input::SetScripted();
        // Opposite keys cancel: LeftArrow and D give -1 + 1 = 0. Two keys for one direction count
        // once, so UpArrow against S and DownArrow gives 1 - 1 = 0, not -1.
        for (KeyCode k : c.held)
            s->KeyDown(k);
        Input::Pump();
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
    }
    EXPECT_THROW(Input::GetAxis("Jump"), std::invalid_argument);
}

TEST_F(InputTest, TextLastsOneFrameAndCompositionUntilReplaced) {
    // Frame 1 shows the composition "ni"; frame 2 commits the text and ends the composition with
    // an empty one; frame 3 has no events, so the text is gone.
    in->Composition("ni").NextFrame().Text("你").Composition("").NextFrame();
    Input::Pump();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::compositionString(), "ni");
    Input::Pump();
    EXPECT_EQ(Input::inputString(), "你");
    EXPECT_EQ(Input::compositionString(), "");
    Input::Pump();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, BlockingUIQueryAndPlatform) {
    EXPECT_FALSE(Input::IsPointerOverBlockingUI());
    Input::SetBlockingUIQuery([] { return true; });
    EXPECT_TRUE(Input::IsPointerOverBlockingUI());
    EXPECT_FALSE(IsAndroid());
    SetPlatformOverride(RuntimePlatform::Android);
    EXPECT_TRUE(IsAndroid());
    // Without an override the host platform counts again, so this also keeps Android out of later
    // tests.
    SetPlatformOverride(std::nullopt);
    EXPECT_FALSE(IsAndroid());
}

TEST_F(InputTest, TheFramePumpsBeforeUpdate) {
    HeadlessRunner runner;
    Input::Install(runner.app());
    class Reader : public Behaviour {
    public:
        std::vector<std::string> seen;

    protected:
        void Update() override { seen.push_back(PointerEdges()); }
    };
    auto* reader = SceneObject::Create("reader")->AddComponent<Reader>();
    in->Idle(1).PointerDown({3, 4}).NextFrame().PointerUp();
    // Nothing here calls Pump; the step does it before Update. Pumping after Update would show
    // each edge a frame late: "-", "-", "DH", "U".
    runner.StepFrames(4);
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"-", "DH", "U", "-"}));
}

}  // namespace
}  // namespace Engine
