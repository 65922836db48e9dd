#include "engine/reflect/reflect.h"
#include "tests/ui/stack/stack_fixture.h"

namespace UIStackTest {

ENGINE_REFLECT(StackTestTypes) {
    Engine::Class<Recorder, ZUI::UIBehaviour>("UIStackTest.Recorder").Field("tag", &Recorder::tag);
    Engine::Class<ArgRecorder, Recorder>("UIStackTest.ArgRecorder")
        .ShowArgs(&ArgRecorder::OnUIShowArgs, {"score", "text"});
    Engine::Class<TestMod, ZUI::UIMod>("UIStackTest.TestMod");
}

}  // namespace UIStackTest
