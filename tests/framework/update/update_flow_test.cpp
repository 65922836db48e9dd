// The updater against the HTTPS peer: the check form, each answer type, verification and
// repair, download runs with their progress, and the wipe for a new application version.
#include <gtest/gtest.h>

#include "tests/framework/update/updater_fixture.h"

namespace FrameworkTest {
namespace {

using Strings = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// The table below uses designated initializers, which must follow the declaration order of these
// fields; moving a field means reordering the cases. The defaults let a case name just what
// matters to it.
struct FlowCase {
    std::string name;
    std::vector<Offer> onDisk{};   // files before the check
    std::vector<Offer> indexed{};  // the local index before the check (none: no index)
    int indexVersion = UpdaterWorld::kVersion;
    Strings answers{};
    // With false, the updater stops after reporting what it found, and the test goes on to start
    // the repair run by hand.
    bool autoGo = true;
    Strings events{};
    Strings gets{};
    std::size_t checks = 1;
    // The patch level expected in the first check form. It stays 0 when no index was installed or
    // when the index was wiped for a new application version.
    int sentLevel = 0;
    Files files{};         // name -> MD5 afterwards
    int levelOnDisk = -1;  // -1: no index expected
};

TEST(UpdateFlow, AnswerTypesVerificationAndRuns) {
    const Offer a = Offer::File("UI_!_Shop", 1, "new shop");
    const Offer b = Offer::File("language", 1, "new texts");
    const Offer oldC = Offer::File("Effects_!_Boom", 1, "old boom");
    const Offer delC = Offer::Deletion("Effects_!_Boom", 2);
    const Offer x = Offer::File("x", 2, "x bytes");
    const Offer y = Offer::File("y", 1, "y bytes");
    // Shares its name with x but carries other bytes. The damaged case writes these to disk while
    // the index still lists the checksum of the real x.
    const Offer damagedX{"x", 2, "damaged", true};
    // The deletion adds nothing to the announced size: "new shop" is 8 bytes and "new texts" is 9,
    // so the notice carries 17.
    const std::string ab = std::to_string(a.bytes.size() + b.bytes.size());
    const Strings pass{"VerifyStart", "VerifySuccess", "Pass"};

    TempDir temp;
    TestKeys keys;
    UpdatePeer peer;
    // Includes x and y, although no answer offers them, because the repair run has to fetch x from
    // here.
    peer.ServeAll({a, b, x, y});
    // In the first case the run is followed by a second check, whose type 0 answer leads to
    // verification. In the new-version case the index is one version behind, so files and index go
    // before the form is sent, and level 0 is reported. Type 3 and the error answers bring no
    // verification, and type 3 leaves files and index as they were.
    const std::vector<FlowCase> cases = {
        {.name = "type 2 with a deletion",
         .onDisk = {oldC},
         .indexed = {oldC},
         .answers = {peer.Body(2, 7, {a, b, delC}), peer.Body(0, 7, {a, b, delC})},
         .events = {"FindPatch:notice:" + ab, "Progress:UI_!_Shop 1/3", "Progress:language 2/3",
                    "Progress:Effects_!_Boom 3/3", "Finish", "VerifyStart", "VerifySuccess",
                    "Pass"},
         .gets = {"UI_!_Shop-1", "language-1"},
         .checks = 2,
         .sentLevel = 1,
         .files = {{a.name, Md5(a.bytes)}, {b.name, Md5(b.bytes)}},
         .levelOnDisk = 7},
        {.name = "type 0 intact",
         .onDisk = {x, y},
         .indexed = {x, y},
         .answers = {peer.Body(0, 1, {})},
         .events = pass,
         .sentLevel = 1,
         .files = {{"x", Md5(x.bytes)}, {"y", Md5(y.bytes)}},
         .levelOnDisk = 1},
        {.name = "type 0 with a damaged file",
         .onDisk = {damagedX, y},
         .indexed = {x, y},
         .answers = {peer.Body(0, 1, {})},
         .autoGo = false,
         .events = {"VerifyStart", "FindPatch:notice:" + std::to_string(x.bytes.size()),
                    "VerifyFail"},
         .sentLevel = 1,
         .files = {{"x", Md5(damagedX.bytes)}, {"y", Md5(y.bytes)}},
         .levelOnDisk = 1},
        {.name = "new application version",
         .onDisk = {x, y},
         .indexed = {x, y},
         .indexVersion = UpdaterWorld::kVersion - 1,
         .answers = {peer.Body(0, 0, {})},
         .events = pass},
        {.name = "type 3",
         .onDisk = {x},
         .indexed = {x},
         .answers = {R"({"P":{"Type":3}})"},
         .sentLevel = 1,
         .files = {{"x", Md5(x.bytes)}},
         .levelOnDisk = 1},
        {.name = "service error", .answers = {R"({"E":"x"})"}, .events = {"Error:x"}},
        {.name = "not JSON", .answers = {"<html>"}, .events = {"Error:Invalid update answer"}},
        {.name = "empty answer", .answers = {"{}"}, .events = pass},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Peer and temporary directory are shared by the cases, so files and recorded requests are
        // cleared before each one.
        std::filesystem::remove_all(temp.Path());
        peer.ClearRecords();
        UpdaterWorld world(temp.Path());
        if (!c.indexed.empty()) world.Install(c.indexed, c.indexVersion);
        // Written after Install, so that these bytes replace what it put there; this is how the
        // damaged x ends up beside an index that lists the good one.
        for (const Offer& file : c.onDisk)
            Engine::FileSystem::WriteAllText(world.Folder() / file.name, file.bytes);
        ResManager::Ins().ReadDownloadDir();
        peer.Answer(c.answers);
        RecordingListener listener;
        listener.autoGo = c.autoGo;
        world.Updater().Init(UpdaterWorld::kVersion);
        // The custom fields are expected after version and patchVersion in the form, in the order
        // they are set here.
        JObjectPtr custom = JObject::New();
        custom->Set("appId", "app");
        custom->Set("udid", "device");
        world.Updater().CheckUpdate(peer.CheckUrl(), custom, &listener);
        ASSERT_TRUE(world.Settle());

        EXPECT_EQ(listener.events, c.events);
        EXPECT_EQ(peer.Gets(), c.gets);
        const Strings checks = peer.Checks();
        // Has to stop the test on a mismatch, because the next line reads the first element.
        ASSERT_EQ(checks.size(), c.checks);
        EXPECT_EQ(checks[0], R"({"version":5,"patchVersion":)" + std::to_string(c.sentLevel) +
                                 R"(,"appId":"app","udid":"device"})");
        EXPECT_EQ(world.Files(), c.files);
        if (c.levelOnDisk >= 0) {
            const PatchIndex disk = world.IndexOnDisk();
            EXPECT_EQ(disk.Version, UpdaterWorld::kVersion);
            EXPECT_EQ(disk.PatchVersion, c.levelOnDisk);
            EXPECT_EQ(world.Updater().PatchVersionCode(), c.levelOnDisk);
        }
        // Just the damaged-file case gets past this line.
        if (c.autoGo) continue;

        // The repair run fetches only the damaged file, at its local version.
        listener.events.clear();
        peer.ClearRecords();
        world.Updater().GotoPatchUpdate();
        ASSERT_TRUE(world.Settle());
        // The type 0 answer listed no patches, so name and version 2 come from the local index.
        // The intact y is not requested again.
        EXPECT_EQ(peer.Gets(), Strings{"x-2"});
        // The listener still has autoGo off, yet the list runs through to "Pass": once the file is
        // repaired, verification finds nothing that would need another go-ahead.
        EXPECT_EQ(listener.events,
                  (Strings{"Progress:x 1/1", "Finish", "VerifyStart", "VerifySuccess", "Pass"}));
        EXPECT_EQ(world.Files()["x"], Md5(x.bytes));
    }
}

}  // namespace
}  // namespace FrameworkTest
