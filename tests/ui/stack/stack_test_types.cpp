/*
 * Registers the stack tests' behaviours with the reflection system, including the named arguments
 * that ArgRecorder's typed show handler takes.
 */
#include "engine/reflect/reflect.h"
#include "tests/ui/stack/stack_fixture.h"

namespace StackTests {

ENGINE_REFLECT(StackTestTypes) {
    Engine::Class<Recorder, ZUI::UIBehaviour>("StackTests.Recorder").Field("tag", &Recorder::tag);
    Engine::Class<ArgRecorder, Recorder>("StackTests.ArgRecorder")
        .ShowArgs(&ArgRecorder::OnUIShowArgs, {"score", "text"});
    Engine::Class<TestMod, ZUI::UIMod>("StackTests.TestMod");
}

}  // namespace StackTests
