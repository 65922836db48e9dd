// What a run must never do: request or write outside the download folder, follow a planted
// link, install bytes that do not match, take more than an entry's size, trust a plain-http
// check, open a non-https package page; how failures and crashes leave the folder; and the
// run-state rules (ignored re-checks, one run, the re-check cap, no version code).
#include <gtest/gtest.h>

#include <cerrno>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "framework/resources/patch_install.h"
#include "tests/framework/update/updater_fixture.h"

namespace FrameworkTest {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

class UpdateSafetyTest : public ::testing::Test {
protected:
    // Built here and not in the member list, so the world starts on a fresh temporary directory,
    // and as the last member it is destroyed before the peer and the keys.
    void SetUp() override { world_ = std::make_unique<UpdaterWorld>(temp_.Path()); }
    // The updater holds a plain pointer to the replaced file operations. Resetting it here covers
    // a test that stops early and would otherwise leave the pointer aimed at a destroyed local
    // object.
    void TearDown() override { UpdateManager::UseFileOps(nullptr); }

    // As the boot does: Init once per start, then check.
    void Check(RecordingListener& listener) {
        // A version code of zero or less means Init has not run since this updater was created. A
        // second Check in the same test therefore goes on without another Init, while one after
        // Restart needs it again.
        if (world_->Updater().VersionCode <= 0) world_->Updater().Init(UpdaterWorld::kVersion);
        world_->Updater().CheckUpdate(peer_.CheckUrl(), JObject::New(), &listener);
        // A failed ASSERT leaves just this helper, not the test that called it, so the caller's
        // own expectations still run.
        ASSERT_TRUE(world_->Settle());
    }
    // Places the file beside the data folder, out of reach of anything that stays within the
    // download folder.
    fs::path Outside(const std::string& name, const std::string& bytes) {
        const fs::path path = temp_.Path() / name;
        Engine::FileSystem::WriteAllText(path, bytes);
        return path;
    }

    TempDir temp_;
    TestKeys keys_;
    UpdatePeer peer_;
    std::unique_ptr<UpdaterWorld> world_;
};

TEST_F(UpdateSafetyTest, UnsafeNamesAreNeverRequestedOrWritten) {
    const Offer ok = Offer::File("ok", 1, "fine");
    // Three unsafe names and one good one in the same answer: the bad entries are dropped one by
    // one, and the run still installs "ok".
    peer_.Answer({peer_.Body(2, 1,
                             {Offer::File("../x", 1, "evil"), Offer::File("/etc/x", 1, "e"),
                              Offer::File(".patchIndex", 1, "e"), ok}),
                  peer_.Body(0, 1, {})});
    peer_.ServeAll({ok});
    RecordingListener listener;
    listener.autoGo = true;
    Check(listener);
    EXPECT_EQ(peer_.Gets(), Strings{"ok-1"});
    EXPECT_EQ(world_->Files(), (std::map<std::string, std::string>{{"ok", Md5(ok.bytes)}}));
    // This is where "../x" would land, one level above the download folder.
    EXPECT_FALSE(fs::exists(temp_.Path() / "data" / "x"));
    // Had the entry named ".patchIndex" been installed, its body would have replaced the index
    // file, which would then fail to parse.
    EXPECT_NO_THROW(world_->IndexOnDisk());
}

TEST_F(UpdateSafetyTest, PlantedLinksAreReplacedOrRemovedAndTheirTargetsKept) {
    const fs::path target = Outside("precious", "keep me");
    // A run installs over a link.
    world_->Install({});
    // The link sits at the exact path the run is about to install to. Writing through it would
    // change the target; replacing the path leaves the target alone.
    fs::create_symlink(target, world_->Folder() / "UI_!_Shop");
    const Offer shop = Offer::File("UI_!_Shop", 1, "shop");
    peer_.Answer({peer_.Body(2, 1, {shop}), peer_.Body(0, 1, {})});
    peer_.ServeAll({shop});
    RecordingListener listener;
    listener.autoGo = true;
    Check(listener);
    EXPECT_EQ(listener.events.back(), "Pass");
    // Needed beside the checksum below, since reading through a link would give the right bytes as
    // well.
    EXPECT_FALSE(fs::is_symlink(world_->Folder() / "UI_!_Shop"));
    EXPECT_EQ(world_->Files()["UI_!_Shop"], Md5(shop.bytes));
    EXPECT_EQ(Engine::FileSystem::ReadAllText(target), "keep me");

    // The wipe for a new version removes a link, not what it points to.
    fs::create_symlink(target, world_->Folder() / "language");
    // The index on disk carries kVersion, so the higher number counts as a new application version
    // and sets off the wipe.
    world_->Updater().Init(UpdaterWorld::kVersion + 1);
    // symlink_status looks at the link itself. A plain exists() follows it, and would report a
    // leftover link as missing if its target had been deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(world_->Folder() / "language")));
    // The index file must be gone too, not just the listed files.
    EXPECT_TRUE(fs::is_empty(world_->Folder()));
    EXPECT_EQ(Engine::FileSystem::ReadAllText(target), "keep me");
}

// Each case fails at a different point: on the checksum of a complete body, on the size limit
// taken from the entry, and on the HTTP status. The outcome must be the same for the three, with
// the old file and the old index still in place.
TEST_F(UpdateSafetyTest, BadBodiesFailTheRunAndChangeNothing) {
    struct Case {
        UpdatePeer::Mode mode;
        std::string failure;
    };
    const Offer old = Offer::File("UI_!_Shop", 1, "old shop");
    const Offer shop = Offer::File("UI_!_Shop", 2, "new shop");
    for (const Case& c : {Case{UpdatePeer::Mode::WrongBytes, "MD5 mismatch: UI_!_Shop"},
                          Case{UpdatePeer::Mode::Oversize, "Response too large"},
                          Case{UpdatePeer::Mode::NotFound, "HTTP 404"}}) {
        SCOPED_TRACE(c.failure);
        // Reinstalled for each case, so one failure cannot affect the next.
        world_->Install({old});
        // The enciphered text is kept as it is and compared byte for byte later, which also
        // catches a rewrite that would keep the entries but change the file.
        const std::string indexBefore =
            Engine::FileSystem::ReadAllText(UpdateManager::Full_Index_File_Path());
        peer_.Answer({peer_.Body(2, 2, {shop})});
        peer_.Serve(shop, c.mode);
        RecordingListener listener;
        listener.autoGo = true;
        Check(listener);
        EXPECT_EQ(listener.events.back(), "Fail:" + c.failure);
        EXPECT_EQ(world_->Files(),
                  (std::map<std::string, std::string>{{"UI_!_Shop", Md5(old.bytes)}}));
        EXPECT_EQ(Engine::FileSystem::ReadAllText(UpdateManager::Full_Index_File_Path()),
                  indexBefore);
        // The run is over but the answer is still held, so the state is not left at Downloading.
        EXPECT_EQ(world_->Updater().State(), UpdateManager::RunState::Answered);
    }
}

TEST_F(UpdateSafetyTest, FailureOnTheSecondFileKeepsTheFirstAndTheNextRunCarriesOn) {
    const Offer oldB = Offer::File("b", 1, "old b");
    const Offer a = Offer::File("a", 2, "new a");
    const Offer b = Offer::File("b", 2, "new b");
    const Offer c = Offer::File("c", 2, "new c");
    world_->Install({oldB});
    peer_.Answer({peer_.Body(2, 2, {a, b, c})});
    peer_.ServeAll({a, c});  // b answers 404
    RecordingListener listener;
    listener.autoGo = true;
    Check(listener);
    EXPECT_EQ(listener.events.back(), "Fail:HTTP 404");
    // "c" is missing here because the run stops at the first failure and does not go on to later
    // entries.
    EXPECT_EQ(peer_.Gets(), (Strings{"a-2", "b-2"}));
    EXPECT_EQ(world_->Files(),
              (std::map<std::string, std::string>{{"a", Md5(a.bytes)}, {"b", Md5(oldB.bytes)}}));
    const PatchIndex disk = world_->IndexOnDisk();
    // "b" keeps its place from the old index, and "a" is added behind it. The index is brought up
    // to date after each finished entry, so "a" is recorded at version 2 while "b" still has its
    // old values.
    EXPECT_EQ(disk.Patches.Names(), (Strings{"b", "a"}));
    EXPECT_EQ(*disk.Patches.Find("a"), a.AsPatch());
    EXPECT_EQ(*disk.Patches.Find("b"), oldB.AsPatch());

    peer_.ClearRecords();
    peer_.Serve(b);
    peer_.Answer({peer_.Body(2, 2, {a, b, c}), peer_.Body(0, 2, {})});
    Check(listener);
    // The server offers the same three entries again, but "a" is already at version 2 in the local
    // index and is filtered out.
    EXPECT_EQ(peer_.Gets(), (Strings{"b-2", "c-2"}));
    EXPECT_EQ(listener.events.back(), "Pass");
}

TEST_F(UpdateSafetyTest, AnUnreadableIndexIsWipedWithAWarning) {
    const Offer a = Offer::File("a", 1, "a");
    // Three stages at which reading can fail: text that cannot be decoded, valid JSON that is an
    // array and not an object, and deciphered text that is not valid JSON.
    for (const std::string& content :
         {std::string("not base64 at all!"), ZPlugin::Security::DESUtil::DefaultEncrypt("[1, 2]"),
          ZPlugin::Security::DESUtil::DefaultEncrypt("{broken")}) {
        SCOPED_TRACE(content);
        world_->Install({a});
        Engine::FileSystem::WriteAllText(UpdateManager::Full_Index_File_Path(), content);
        Engine::Log::Capture log;
        // The version is the same as in the installed index, so the wipe that follows comes from
        // the unreadable file and not from a version change.
        EXPECT_NO_THROW(world_->Updater().Init(UpdaterWorld::kVersion));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "The patch index cannot be read"));
        // After a wipe the level is 0, in contrast to the -1 reported when Init got no usable
        // version code.
        EXPECT_EQ(world_->Updater().PatchVersionCode(), 0);
        EXPECT_TRUE(fs::is_empty(world_->Folder()));
    }
}

TEST_F(UpdateSafetyTest, AfterAFailedRunTheLoaderListsWhatIsOnDisk) {
    const Offer shop = Offer::File("UI_!_Shop", 1, "old shop");
    const Offer x = Offer::File("x", 2, "new x");
    world_->Install({shop});
    // Makes sure the loader knows the file beforehand; without this, the last expectation could
    // hold for the wrong reason.
    ASSERT_TRUE(ResManager::Ins().ReqFile("UI_!_Shop"));
    // The deletion comes first and is carried out before x fails, so the folder has changed
    // although the run as a whole did not succeed.
    peer_.Answer({peer_.Body(2, 2, {Offer::Deletion("UI_!_Shop", 2), x})});  // x answers 404
    RecordingListener listener;
    listener.autoGo = true;
    Check(listener);
    EXPECT_EQ(listener.events.back(), "Fail:HTTP 404");
    // A listed file that is gone would load as nothing instead of the built-in asset.
    EXPECT_FALSE(ResManager::Ins().ReqFile("UI_!_Shop"));
}

// Every file operation from the Nth on fails, as if the process had died there.
class CrashingOps : public ZPlugin::Update::PatchFileOps {
public:
    // Counting starts at 1: crashAt 1 fails the first operation, and a number above the total
    // fails none.
    explicit CrashingOps(int crashAt) : crashAt_(crashAt) {}
    // Step comes before the real operation, so the one that fails leaves the disk exactly as it
    // was.
    void Replace(const fs::path& target, std::string_view bytes) override {
        Step(target);
        Real().Replace(target, bytes);
    }
    bool Delete(const fs::path& target) override {
        Step(target);
        return Real().Delete(target);
    }
    int Count() const { return count_; }

private:
    void Step(const fs::path& target) {
        // With >= later operations keep failing too, so no cleanup or retry after the first error
        // can reach the disk.
        if (++count_ >= crashAt_) throw Engine::FileError("crashed before", target, EIO);
    }
    int crashAt_;
    int count_ = 0;
};

TEST_F(UpdateSafetyTest, ACrashAtAnyStepLeavesWholeFilesAndTheNextRunCompletes) {
    const Offer oldA = Offer::File("a", 1, "old a");
    const Offer oldB = Offer::File("b", 1, "old b");
    const Offer oldC = Offer::File("c", 1, "old c");
    const Offer a = Offer::File("a", 2, "new a");
    const Offer b = Offer::File("b", 2, "new b");
    const Offer delC = Offer::Deletion("c", 2);
    peer_.ServeAll({a, b});
    // Per entry one change and one index write, then the final index write: 7 operations.
    for (int crashAt = 1; crashAt <= 8; ++crashAt) {
        SCOPED_TRACE("crash at operation " + std::to_string(crashAt));
        // Each round starts from nothing: the data folder goes, the updater is new, and the three
        // old files are installed again.
        fs::remove_all(temp_.Path() / "data");
        world_->Restart();
        world_->Install({oldA, oldB, oldC});
        CrashingOps ops(crashAt);
        // Set after Install, so that the operations counted are those of the run and not of the
        // preparation.
        UpdateManager::UseFileOps(&ops);
        peer_.Answer({peer_.Body(2, 2, {a, b, delC}), peer_.Body(0, 2, {})});
        RecordingListener listener;
        listener.autoGo = true;
        Check(listener);
        // Has to happen before ops goes out of scope, and it lets the second run below work with
        // the real operations.
        UpdateManager::UseFileOps(nullptr);
        // Round 8 is the control: the run has 7 operations, so nothing fails and the run
        // completes.
        if (crashAt <= 7) {
            EXPECT_EQ(listener.events.back().rfind("Fail:", 0), 0u);
        }

        // What the next start finds, before it touches anything.
        world_->Restart();
        const auto files = world_->Files();
        // A crash at N means operations 1 to N-1 were done. The order is change a, index, change
        // b, index, delete c, index, final index, so "a" is new from round 2, "b" from round 4,
        // and "c" is gone from round 6.
        EXPECT_EQ(files.at("a"), Md5(crashAt > 1 ? a.bytes : oldA.bytes));
        EXPECT_EQ(files.at("b"), Md5(crashAt > 3 ? b.bytes : oldB.bytes));
        EXPECT_EQ(files.count("c"), crashAt > 5 ? 0u : 1u);
        PatchIndex disk;
        ASSERT_NO_THROW(disk = world_->IndexOnDisk());
        // The index follows one operation behind the file. In round 2 the new "a" is already on
        // disk while the index still lists the old one; from round 3 both agree. The next run can
        // cope with this, because an entry that looks old is simply fetched again.
        EXPECT_EQ(*disk.Patches.Find("a"), (crashAt > 2 ? a : oldA).AsPatch());
        EXPECT_EQ(*disk.Patches.Find("b"), (crashAt > 4 ? b : oldB).AsPatch());
        EXPECT_EQ(*disk.Patches.Find("c"), (crashAt > 6 ? delC : oldC).AsPatch());

        world_->Updater().Init(UpdaterWorld::kVersion);
        // Queued anew, because the crashed run may have stopped before using both answers.
        peer_.Answer({peer_.Body(2, 2, {a, b, delC}), peer_.Body(0, 2, {})});
        RecordingListener next;
        next.autoGo = true;
        Check(next);
        EXPECT_EQ(next.events.back(), "Pass");
        // The expectation is built from the index itself, so this checks that folder and index
        // agree, with no file left for the deletion entry.
        std::map<std::string, std::string> expected;
        for (const auto& [name, patch] : world_->IndexOnDisk().Patches) {
            if (!patch.NeedDelete()) expected[name] = patch.MD5;
        }
        EXPECT_EQ(world_->Files(), expected);
        // Guards against a match between two empty sides; the two files are "a" and "b".
        EXPECT_EQ(expected.size(), 2u);
    }
}

TEST_F(UpdateSafetyTest, ChecksDuringARunAreIgnoredAndOneRunAtATime) {
    const Offer old = Offer::File("a", 1, "old a");
    const Offer a = Offer::File("a", 2, "new a");
    world_->Install({old});
    peer_.Answer({peer_.Body(2, 2, {a}), peer_.Body(0, 2, {})});
    // The peer holds this body back until Held().Open() is called, which keeps the run open for
    // the calls below.
    peer_.Serve(a, UpdatePeer::Mode::Held);
    RecordingListener listener;
    world_->Updater().Init(UpdaterWorld::kVersion);
    world_->Updater().CheckUpdate(peer_.CheckUrl(), JObject::New(), &listener);
    ASSERT_TRUE(world_->Settle());
    world_->Updater().GotoPatchUpdate();
    // The second call arrives while the first run is downloading and must not request the file
    // twice.
    world_->Updater().GotoPatchUpdate();
    EXPECT_EQ(world_->Updater().State(), UpdateManager::RunState::Downloading);
    // Waits until the download request has reached the peer, so that the checks that follow really
    // fall within the run.
    ASSERT_TRUE(world_->Frames().FramesUntil([&] { return peer_.Gets().size() == 1; }));
    world_->Updater().CheckUpdate();
    world_->Updater().CheckUpdate(peer_.CheckUrl(), JObject::New(), &listener);
    // The old file remains in use for as long as the new body is incomplete.
    EXPECT_EQ(world_->Files(), (std::map<std::string, std::string>{{"a", Md5(old.bytes)}}));
    EXPECT_EQ(peer_.Checks().size(), 1u);

    peer_.Held().Open();
    ASSERT_TRUE(world_->Settle());
    EXPECT_EQ(peer_.Gets(), Strings{"a-2"});
    EXPECT_EQ(listener.events,
              (Strings{"FindPatch:notice:" + std::to_string(a.bytes.size()), "Progress:a 1/1",
                       "Finish", "VerifyStart", "VerifySuccess", "Pass"}));
}

TEST_F(UpdateSafetyTest, PatchRunAfterAPackageAnswerIsIgnored) {
    peer_.Answer({R"({"P":{"Type":1,"URL":"https://store.test/app","Info":"new app"}})"});
    RecordingListener listener;
    Check(listener);
    // Starts after the check, so the count covers just the warning from GotoPatchUpdate.
    Engine::Log::Capture log;
    world_->Updater().GotoPatchUpdate();
    EXPECT_EQ(listener.events, Strings{"FindMain:new app"});
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(peer_.Gets().empty());
}

TEST_F(UpdateSafetyTest, AServerThatAlwaysOffersMoreGetsThreeAutomaticChecks) {
    // A single queued answer is repeated for every check, so each finished run is offered the same
    // work again.
    peer_.Answer({peer_.Body(2, 1, {Offer::Deletion("gone")})});
    RecordingListener listener;
    listener.autoGo = true;
    Engine::Log::Capture log;
    Check(listener);
    // One check by the caller plus three automatic ones. The fourth run also finishes, but then a
    // warning takes the place of a fifth check.
    EXPECT_EQ(peer_.Checks().size(), 4u);
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "Finish"), 4);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No new update check"));
}

TEST_F(UpdateSafetyTest, NoVersionCodeDeletesNothing) {
    const Offer a = Offer::File("a", 1, "a");
    // The index is one version behind, so a valid Init would wipe this folder. That makes the
    // surviving file proof that an unusable code deletes nothing.
    world_->Install({a}, UpdaterWorld::kVersion - 1);
    for (int code : {0, -3}) {
        Engine::Log::Capture log;
        world_->Updater().Init(code);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
        EXPECT_EQ(world_->Updater().PatchVersionCode(), -1);
        EXPECT_EQ(world_->Files().size(), 1u);
        RecordingListener listener;
        // Called directly because the Check helper would see a code of zero or less and run Init
        // with a valid one.
        world_->Updater().CheckUpdate(peer_.CheckUrl(), JObject::New(), &listener);
        // No frames are run in between, so the error has to reach the listener within the call
        // itself.
        EXPECT_EQ(listener.events, Strings{"Error:No version code"});
        EXPECT_EQ(world_->Files().size(), 1u);
    }
    EXPECT_TRUE(peer_.Checks().empty());
}

// Over the fake transport: what each request carries, and the addresses refused or opened.
TEST(UpdateAddresses, LimitsAndSchemes) {
    TempDir temp;
    TestKeys keys;
    UpdaterWorld world(temp.Path(), WebFrames::Transport::Fake);
    auto& fake = world.Frames().Fake();
    std::vector<std::uint64_t> checkLimits;
    // Checks are POST requests and get their answer here. Returning nullopt for the rest leaves
    // downloads pending, so their address and limit can be inspected.
    fake.SetResponder([&](const Engine::WebRequest& r) -> std::optional<Engine::WebResponse> {
        if (r.Method() != Engine::WebMethod::Post) return std::nullopt;
        checkLimits.push_back(r.MaxResponseBytes());
        const std::string body =
            R"({"P":{"Type":2,"URL":"https://cdn.test/{0}/{0}-{1}{2}","Patches":)"
            R"({"sized":{"Version":3,"Size":1000,"MD5":"ab"},"unsized":{"Version":1,"MD5":"ab"}}}})";
        return Engine::WebResponse{"", 200, {body.begin(), body.end()}};
    });
    RecordingListener listener;
    listener.autoGo = true;
    world.Updater().Init(UpdaterWorld::kVersion);
    world.Updater().CheckUpdate("https://update.test/check", JObject::New(), &listener);
    ASSERT_TRUE(world.Frames().FramesUntil([&] { return !fake.Pending().empty(); }, 10));
    ASSERT_EQ(fake.Pending().size(), 1u);
    // Each {0} becomes the name and {1} the version. A placeholder without a value, here {2},
    // stays in the address unchanged.
    EXPECT_EQ(fake.Pending()[0]->Url(), "https://cdn.test/sized/sized-3{2}");
    EXPECT_EQ(fake.Pending()[0]->MaxResponseBytes(), 1000u);
    // An empty body does not have the MD5 "ab", so this ends the run with a mismatch.
    fake.Respond(*fake.Pending()[0], 200, "");
    const auto failed = [&] {
        return !listener.events.empty() && listener.events.back().rfind("Fail:", 0) == 0;
    };
    ASSERT_TRUE(world.Frames().FramesUntil(failed, 10));
    EXPECT_EQ(listener.events.back(), "Fail:MD5 mismatch: sized");

    // Past the failed entry a new run starts with it again; the unsized one carries 1 GiB.
    PatchIndex local;
    local.Version = UpdaterWorld::kVersion;
    // Records "sized" at version 3 as if it had been installed. The next check then filters it
    // out, and "unsized" is the first download.
    local.UpdatePatch("sized", Patch(3, 1000, "ab"));
    local.WriteToFile();
    listener.events.clear();
    // Without arguments, the check repeats the earlier address, form and listener.
    world.Updater().CheckUpdate();
    ASSERT_TRUE(world.Frames().FramesUntil([&] { return !fake.Pending().empty(); }, 10));
    EXPECT_EQ(fake.Pending()[0]->Url(), "https://cdn.test/unsized/unsized-1{2}");
    EXPECT_EQ(fake.Pending()[0]->MaxResponseBytes(), std::uint64_t{1} << 30);
    // Ends this run; while it was still downloading, the checks below would be ignored and report
    // nothing.
    fake.Pending()[0]->Abort();
    ASSERT_TRUE(world.Frames().FramesUntil(failed, 10));

    const std::size_t sent = fake.Begun().size();
    // The second address has "localhost" as its user part, and its host is evil.test, so a test on
    // how the text begins would be fooled. The third shows that loopback does not excuse another
    // scheme, and the last has no scheme.
    for (const char* url : {"http://update.test/check", "http://localhost@evil.test/check",
                            "ftp://127.0.0.1/check", "update.test/check"}) {
        listener.events.clear();
        world.Updater().CheckUpdate(url, JObject::New(), &listener);
        EXPECT_EQ(listener.events, Strings{"Error:Update check address must be https"}) << url;
    }
    // The refusals must come before a request is begun, not after it fails.
    EXPECT_EQ(fake.Begun().size(), sent);
    world.Updater().CheckUpdate("http://127.0.0.1:9/check", JObject::New(), &listener);
    world.Updater().CheckUpdate("http://[::1]:9/check", JObject::New(), &listener);
    EXPECT_EQ(fake.Begun().size(), sent + 1) << "loopback http is sent; the second waits";
    EXPECT_EQ(fake.Begun().back().url, "http://127.0.0.1:9/check");
    // The three entries are the first check, its repeat and the loopback one, each limited to 2^20
    // bytes.
    EXPECT_EQ(checkLimits, (std::vector<std::uint64_t>(3, std::uint64_t{1} << 20)));
}

// A listener that is an engine object; it counts its calls in a place that outlives it.
class ScreenListener : public Engine::Behaviour, public RecordingListener {};

TEST(UpdateListenerHandle, DestroyedListenersAndUpdatersHearNothingMore) {
    TempDir temp;
    TestKeys keys;
    UpdaterWorld world(temp.Path(), WebFrames::Transport::Fake);
    auto& fake = world.Frames().Fake();
    world.Updater().Init(UpdaterWorld::kVersion);

    auto* screen = Engine::SceneObject::Create("screen")->AddComponent<ScreenListener>();
    world.Updater().CheckUpdate("https://update.test/check", JObject::New(), screen);
    EXPECT_EQ(world.Updater().Listener(), screen);
    // Destroys the scene object that owns the listener while the check is still unanswered, as
    // closing a screen would.
    Engine::Destroy(&screen->sceneObject());
    // The updater has to notice the destruction and give null, not an address that no longer holds
    // a listener.
    EXPECT_EQ(world.Updater().Listener(), nullptr);
    ASSERT_EQ(fake.Pending().size(), 1u);
    fake.Respond(*fake.Pending()[0], 200, R"({"E":"late"})");
    world.Frames().Frame();
    world.Frames().Frame();  // a call now would reach freed memory (the sanitizer build sees it)
    // The late answer still ends the check, although nobody hears it, so the next one is accepted.
    EXPECT_EQ(world.Updater().State(), UpdateManager::RunState::Idle);

    // The updater itself destroyed while its check is in flight.
    RecordingListener plain;
    world.Updater().CheckUpdate("https://update.test/check", JObject::New(), &plain);
    ASSERT_EQ(fake.Pending().size(), 1u);
    // From here on the updater is gone, and the test must not call world.Updater() again.
    Engine::Destroy(&world.Updater().sceneObject());
    fake.Respond(*fake.Pending()[0], 200, R"({"E":"late"})");
    world.Frames().Frame();
    world.Frames().Frame();
    // This listener is still alive, so a late call would show up in its events.
    EXPECT_TRUE(plain.events.empty());
}

TEST(UpdateAddresses, OnlyAnHttpsPackagePageIsOpened) {
    TempDir temp;
    TestKeys keys;
    UpdaterWorld world(temp.Path(), WebFrames::Transport::Fake);
    std::vector<std::vector<std::string>> launched;
    Engine::Device::SetUrlLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // Captured by reference in the responder below, so the loop can change the address offered
    // without installing a new responder.
    std::string answerUrl;
    world.Frames().Fake().SetResponder([&](const Engine::WebRequest&) {
        const std::string body = R"({"P":{"Type":1,"URL":")" + answerUrl + R"("}})";
        return std::optional<Engine::WebResponse>(
            Engine::WebResponse{"", 200, {body.begin(), body.end()}});
    });
    world.Updater().Init(UpdaterWorld::kVersion);
    for (const std::string url : {"http://store.test/app", "https://store.test/app"}) {
        answerUrl = url;
        RecordingListener listener;
        world.Updater().CheckUpdate("https://update.test/check", JObject::New(), &listener);
        ASSERT_TRUE(world.Frames().FramesUntil([&] { return !listener.events.empty(); }, 10));
        // Called for both addresses; the refusal is expected at this step, since the first one
        // must not reach the launcher.
        world.Updater().GoToMainUpdate();
    }
    // The launcher refers to the local list, so it has to be removed before the test returns.
    Engine::Device::SetUrlLauncher({});
    ASSERT_EQ(launched.size(), 1u);
    // The address is expected as the last launch argument, whatever comes before it.
    EXPECT_EQ(launched[0].back(), "https://store.test/app");
}

}  // namespace
}  // namespace FrameworkTest
