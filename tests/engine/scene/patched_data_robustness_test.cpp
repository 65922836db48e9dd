// Patched data may be anything: values of the wrong kind anywhere in a scene file are reported,
// never a crash or an unexpected exception. A fixed seed keeps the run the same every time.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "json/jtoken.h"
#include "tests/engine/scene/scene_test_types.h"

namespace {

using namespace Engine;
using namespace ZPlugin::Data::Json;

// A valid document with many field kinds, nested containers and both reference forms, so a
// replaced slot can hit many different readers. Ids 1 and 3 are objects, 2 and 4 are probes.
const char* const kBase = R"({"schema": 1, "objects": [
  {"id": 1, "name": "A", "layer": 9, "transform": {"position": [1, 2, 3], "rotation": [0, 0, 0, 1]},
   "components": [{"id": 2, "type": "SceneTest.Probe", "fields": {"label": "a", "count": 2,
       "mood": "Angry", "tint": [1, 1, 1], "numbers": [1, 2], "table": {"k": 1}, "maybe": 1.5,
       "cull": {"Layer": 1}, "target": {"ref": 3}, "buddy": {"ref": 4}, "place": {"path": "B"},
       "others": [{"ref": 4}, null]}}],
   "children": [{"id": 3, "name": "B", "rectTransform": {"pivot": [0, 0]},
      "components": [{"id": 4, "type": "SceneTest.Probe", "enabled": false}]}]}]})";

TEST(PatchedData, WrongKindsAnywhereAreReportedNotFatal) {
    SceneTest::SceneFixture fixture;
    // Each entry is JSON text. Id 2 exists in the base document while 999 does not, and 9999999999
    // does not fit in 32 bits.
    const char* const pool[] = {"null",
                                "-1",
                                "1e30",
                                "\"x\"",
                                "[]",
                                "{}",
                                "{\"ref\": 999}",
                                "{\"path\": \"../../..\"}",
                                "true",
                                "[1, \"a\", null]",
                                "{\"ref\": 2}",
                                "9999999999"};
    // The standard fixes the sequence of mt19937, and the code takes plain remainders of it
    // instead of a distribution, whose results may differ between standard libraries.
    std::mt19937 rng(12345);
    Log::Capture quiet;
    int loaded = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        // Parsed afresh each round, so damage from one round does not carry over into the next.
        JObjectPtr doc = JObject::Parse(kBase);
        // Every container slot of the document, then one of them replaced.
        std::vector<std::pair<JTokenPtr, std::string>> slots;
        // A std::function because the lambda has to call itself by name.
        std::function<void(const JTokenPtr&)> walk = [&](const JTokenPtr& t) {
            if (t->IsObject()) {
                for (const auto& key : t->AsObject()->Keys()) {
                    // The slot is stored before its value is walked, so whole containers can be
                    // replaced as well as the values inside them.
                    slots.emplace_back(t, key);
                    walk((*t)[std::string_view(key)]);
                }
            } else if (t->IsArray()) {
                for (int32_t i = 0; i < t->Count(); ++i) {
                    // Array positions are stored as text, so one pair type serves objects and
                    // arrays alike.
                    slots.emplace_back(t, std::to_string(i));
                    walk((*t)[i]);
                }
            }
        };
        walk(doc);
        // The slots were collected before the first replacement. A later pick may therefore lie
        // inside a part that was already cut out, or hit the same slot again, so a round can show
        // fewer than three changes.
        for (int n = 0; n < 3; ++n) {
            auto& [container, key] = slots[rng() % slots.size()];
            // The entry is wrapped in brackets, parsed as an array and its first element taken, so
            // bare values go the same way as containers: -1 is parsed as [-1] and yields -1.
            container->Set(std::string_view(key),
                           JToken::Parse(std::string("[") + pool[rng() % std::size(pool)] + "]")
                               ->AsArray()
                               ->First());
        }
        const std::string text = doc->ToString();
        SCOPED_TRACE(text);
        // Just SceneFormatError is an accepted refusal. An exception of an unrelated type leaves
        // the test body and fails the test, with the document text in the trace.
        try {
            BuiltTrees built = SceneLoader::BuildText(text, DataSource::Patched, "patched");
            for (SceneObject* r : built.roots)
                DestroyImmediate(r);
            ++loaded;
        } catch (const SceneFormatError&) {
            ++refused;  // the file's shape is gone: refused as a whole, with a clear error
        }
    }
    // Keeps the test meaningful: if nearly all rounds were refused, the field readers would hardly
    // run, and if none were, the refusal path would go untested.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(refused, 0);
}

}  // namespace
