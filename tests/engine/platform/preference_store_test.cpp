/*
 * Checks the store that keeps the player's settings in one JSON file: typed values, saving only on
 * change, and what happens when the file is damaged, unreadable or cannot be written. Most tests
 * change a store, save it and open a second store on the same file, because only that shows what
 * reached the disk. Saves go through the staging folder, which the fixture sets for the process.
 * Tests that need another user, a resource limit or a second copy of the game run in a child
 * process, and each step of the child returns its own exit status.
 */
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "engine/core/log.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"
#include "json/jtoken.h"
#include "tests/engine/platform/child_process.h"
#include "tests/engine/platform/temp_folder.h"

namespace fs = std::filesystem;
using Engine::PreferenceStore;
namespace FileSystem = Engine::FileSystem;

namespace {

struct PreferenceStoreTest : ::testing::Test {
    PlatformTest::TempFolder tmp;
    // Built from tmp, which therefore has to be declared first. The data folder is not created
    // here, so saving must be able to make it.
    fs::path file = tmp / "data" / "prefs.json";
    void SetUp() override { FileSystem::SetStagingDirectory(tmp / "staging"); }
    void TearDown() override { FileSystem::SetStagingDirectory({}); }
};

TEST_F(PreferenceStoreTest, ValuesSurviveASaveAndReopen) {
    // These values are hard to keep in decimal text: 0.1 and a third have no exact binary form,
    // 1e-38 is below the smallest normal float, and 3.4028235e38 is the largest one.
    const float floats[] = {0.1f, 1.0f / 3.0f, -0.0f, 16777216.0f, 1e-38f, 3.4028235e38f, 2.5f};
    {
        PreferenceStore prefs(file);
        prefs.SetString("name", "玩家 \"one\"\n");
        prefs.SetString("empty", "");
        prefs.SetInt("level", 42);
        prefs.SetInt("min", std::numeric_limits<std::int32_t>::min());
        for (std::size_t i = 0; i < std::size(floats); ++i)
            prefs.SetFloat("f" + std::to_string(i), floats[i]);
        prefs.SetFloat("one", 1.0f);  // must stay a float, not become an int
        EXPECT_TRUE(prefs.IsDirty());
        EXPECT_TRUE(prefs.SaveIfDirty());
        EXPECT_FALSE(prefs.IsDirty());
    }
    // A new store has nothing but the file to go by, so every value below has been written and
    // parsed.
    PreferenceStore again(file);
    EXPECT_EQ(again.GetString("name"), "玩家 \"one\"\n");
    EXPECT_TRUE(again.HasKey("empty"));
    // A stored empty string is a value, so the default must not take its place.
    EXPECT_EQ(again.GetString("empty", "opt"), "");
    EXPECT_EQ(again.GetInt("level"), 42);
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The default of 99 is not among the saved values, so a lost key cannot pass unnoticed.
        const float back = again.GetFloat("f" + std::to_string(i), 99.0f);
        EXPECT_EQ(back, floats[i]) << i;
        // Negative zero compares equal to zero, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
    }
    EXPECT_EQ(again.GetFloat("one", 7.0f), 1.0f);
    // The key holds a float, so asking for an int gives the default 7 and not a converted 1.
    EXPECT_EQ(again.GetInt("one", 7), 7);

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PreferenceStoreTest, AbsentOrOtherTypedKeysGiveTheDefault) {
    PreferenceStore prefs(file);
    prefs.SetString("s", "12");
    prefs.SetInt("i", 3);
    EXPECT_EQ(prefs.GetString("missing", "opt"), "opt");
    EXPECT_EQ(prefs.GetInt("missing", -1), -1);
    EXPECT_EQ(prefs.GetFloat("missing", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetInt("s", -1), -1);  // no parsing of text
    EXPECT_EQ(prefs.GetFloat("i", 0.5f), 0.5f);
    EXPECT_EQ(prefs.GetString("i", "opt"), "opt");

    prefs.SetFloat("s", 2.0f);  // a key holds one value: the new type replaces the old
    EXPECT_EQ(prefs.GetString("s", "opt"), "opt");
    // The value is now reachable as a float only; had the old string been kept beside it, the line
    // above would have returned "12".
    EXPECT_EQ(prefs.GetFloat("s"), 2.0f);

    prefs.DeleteKey("s");
    EXPECT_FALSE(prefs.HasKey("s"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("i"));
    prefs.Save();
    // A temporary store reads the file again, which shows that the deletion was saved and not just
    // made in memory.
    EXPECT_FALSE(PreferenceStore(file).HasKey("i"));
}

TEST_F(PreferenceStoreTest, OnlyChangesMakeTheStoreDirty) {
    PreferenceStore prefs(file);
    EXPECT_FALSE(prefs.IsDirty());
    // True here means that nothing is left to save, not that a file was written.
    EXPECT_TRUE(prefs.SaveIfDirty());
    EXPECT_FALSE(FileSystem::Exists(file));  // nothing changed, nothing written
    prefs.SetInt("a", 1);
    prefs.Save();
    // Setting the value a key already has, like deleting a key that is not there, is no change and
    // must not cause another write.
    prefs.SetInt("a", 1);
    prefs.DeleteKey("never-there");
    EXPECT_FALSE(prefs.IsDirty());
    prefs.SetInt("a", 2);
    EXPECT_TRUE(prefs.IsDirty());
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndAnEmptyStoreStarts) {
    // The last entry is four zero bytes, given with a length because the literal would otherwise
    // end at the first one. A version the store does not know is handled like broken text.
    const std::string damaged[] = {
        "{\"version\":1,\"strings\":{\"a\":",  // torn
        "not json at all",
        "[1,2,3]",
        "{\"version\":99,\"strings\":{}}",
        std::string("\0\0\0\0", 4),
    };
    FileSystem::CreateDirectories(file.parent_path());
    int n = 0;
    for (const std::string& content : damaged) {
        ++n;
        // Overwrites the good file that the previous round saved, so each round starts from
        // damaged content.
        FileSystem::WriteAllText(file, content);
        Engine::Log::Capture log;
        PreferenceStore prefs(file);
        EXPECT_FALSE(prefs.HasKey("a")) << n;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u) << n;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "damaged")) << n;
        // The bad bytes are kept for a person to look at, never overwritten by the next one.
        const fs::path aside =
            file.string() + (n == 1 ? ".corrupt" : ".corrupt-" + std::to_string(n));
        EXPECT_EQ(FileSystem::ReadAllText(aside), content) << n;
        // The file was moved and not copied, which leaves the name free for the save below.
        EXPECT_FALSE(FileSystem::Exists(file)) << n;
        prefs.SetInt("a", n);
        prefs.Save();
        EXPECT_EQ(PreferenceStore(file).GetInt("a"), n);
    }
}

TEST_F(PreferenceStoreTest, EntriesOfTheWrongTypeAreDroppedAndTheRestKept) {
    FileSystem::CreateDirectories(file.parent_path());
    FileSystem::WriteAllText(file, R"({"version":1,"strings":{"ok":"yes","bad":5},)"
                                   R"("ints":{"n":7,"half":1.5,"text":"8"},"floats":{"f":2}})");
    Engine::Log::Capture log;
    PreferenceStore prefs(file);
    EXPECT_EQ(prefs.GetString("ok"), "yes");
    EXPECT_EQ(prefs.GetInt("n"), 7);
    EXPECT_EQ(prefs.GetFloat("f"), 2.0f);  // an integer text is a fine float
    EXPECT_FALSE(prefs.HasKey("bad"));
    EXPECT_FALSE(prefs.HasKey("half"));
    EXPECT_FALSE(prefs.HasKey("text"));
    // Three entries are dropped but a single warning covers them, so a badly mixed file does not
    // flood the log.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheChangesAndLogsOnce) {
    PreferenceStore prefs(file);
    prefs.SetInt("coins", 10);
    // A file in place of the folder makes staging fail for every user, root included, which taking
    // away permissions would not do.
    FileSystem::WriteAllText(tmp / "staging", "a file where the staging folder should be");
    Engine::Log::Capture log;
    EXPECT_FALSE(prefs.SaveIfDirty());
    // Saving is tried every frame, so a repeated failure must not log again; the two calls leave
    // one error.
    EXPECT_FALSE(prefs.SaveIfDirty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(prefs.IsDirty());
    FileSystem::DeleteFile(tmp / "staging");
    // The change was still pending, so it is saved as soon as the obstacle is gone, without being
    // set again.
    EXPECT_TRUE(prefs.SaveIfDirty());
    EXPECT_EQ(PreferenceStore(file).GetInt("coins"), 10);
}

// What the file system shows at a path, to prove that nothing touched it.
std::string Snapshot(const fs::path& path) {
    struct stat st {};
    // Looks at the entry itself, because following a link would describe its target, and a link
    // loop could not be described at all.
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(path).string();
    if (S_ISDIR(st.st_mode)) return "folder of " + std::to_string(fs::hard_link_count(path));
    std::string bytes;
    {
        // If the file may not be read, the stream stays empty and the snapshot holds just the
        // mode, such as "file 0 ".
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The mode is printed in decimal, so 0600 shows as 384; the text is only ever compared with
    // another snapshot.
    return "file " + std::to_string(st.st_mode & 0777) + " " + bytes;
}

TEST_F(PreferenceStoreTest, AFileThatExistsButCannotBeReadIsNeverWrittenOver) {
    // Each case puts an obstacle at the store's path, and reason is the system's error text that
    // the log must show. The link loop is a link to its own file name, which resolves back to
    // itself.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"a folder in its place",
         [](const fs::path& f) {
             FileSystem::CreateDirectories(f);
             FileSystem::WriteAllText(f / "keep", "x");
         },
         "Is a directory"},
        {"a link loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
         "Too many levels of symbolic links"},
        {"no permission to read it (a file left by a run under another user)",
         [](const fs::path& f) {
             FileSystem::WriteAllText(f, R"({"version":1,"ints":{"coins":3003}})");
             fs::permissions(f, fs::perms::none);
         },
         "Permission denied"},
    };
    FileSystem::CreateDirectories(file.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Root can read a file whatever its mode, so the obstacle would not be one.
        if (std::string(c.reason) == "Permission denied" && ::geteuid() == 0) continue;  // below
        c.make(file);
        // Taken before the store opens, so a change made while opening would show up as well as
        // one made by a save.
        const std::string before = Snapshot(file);
        Engine::Log::Capture log;
        {
            PreferenceStore prefs(file);
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, file.string()));
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.reason));
            prefs.SetInt("level", 12);
            prefs.SetString("name", "new");
            // Every frame's attempt is refused, as the store does not know what the file holds and
            // would replace it with this run's values alone.
            for (int frame = 0; frame < 3; ++frame)
                EXPECT_FALSE(prefs.SaveIfDirty());
            // Save reports the failure by throwing, where SaveIfDirty returns false.
            EXPECT_THROW(prefs.Save(), Engine::FileError);
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);  // the read, then the saves once
            EXPECT_EQ(Snapshot(file), before);
            EXPECT_EQ(prefs.GetInt("level"), 12);  // the run goes on in memory

            // Once the file can be read again, this run's changes are laid over what it holds.
            if (fs::is_regular_file(fs::symlink_status(file)))
                fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            // Removes whichever obstacle is there, including a folder with a file in it, to make
            // room for a readable file.
            fs::remove_all(file);
            FileSystem::WriteAllText(
                file, R"({"version":1,"strings":{"name":"old"},"ints":{"coins":7}})");
            // The store reads the file now and merges: coins 7 comes from the file, level 12 from
            // this run, and name is "new" because a change of this run wins over the stored "old".
            EXPECT_TRUE(prefs.SaveIfDirty());
        }
        PreferenceStore again(file);
        EXPECT_EQ(again.GetInt("coins"), 7);
        EXPECT_EQ(again.GetInt("level"), 12);
        EXPECT_EQ(again.GetString("name"), "new");
        // Frees the path for the next case, whose obstacle could not be created over an existing
        // file.
        FileSystem::DeleteFile(file);
    }
}

// Permission denied for real when the tests run as root: the store is opened by a process of
// another user, in a folder that user may write to, over a file it may not read.
TEST_F(PreferenceStoreTest, AFileOfAnotherUserIsNeverWrittenOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "covered in process by the table above";
    constexpr uid_t kNobody = 65534;
    FileSystem::CreateDirectories(file.parent_path());
    FileSystem::WriteAllText(file, R"({"version":1,"ints":{"coins":3003}})");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // The other user may pass through this folder to reach the paths below it, but may not list it
    // or write to it.
    fs::permissions(tmp.Path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Replacing a file by renaming needs write permission on the folder, not on the file. Owning
    // the folder, the child could replace the file, so nothing but the store's own refusal
    // protects it.
    ASSERT_EQ(::chown(file.parent_path().c_str(), kNobody, kNobody), 0);
    FileSystem::CreateDirectories(tmp / "staging");
    // Staging must be writable for the child too, or the save would fail for that reason and prove
    // nothing about the unreadable file.
    ASSERT_EQ(::chown((tmp / "staging").c_str(), kNobody, kNobody), 0);
    const std::string before = Snapshot(file);
    // The change of user cannot be undone, so it happens in a child. Status 2 means the switch
    // failed, 3 that a save claimed success and 4 that the value was lost from memory.
    const int status = PlatformTest::InChild([&] {
        // The group has to go first, because after setuid the process no longer has the right to
        // change it.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 2;
        PreferenceStore prefs(file);
        prefs.SetInt("coins", 1);
        if (prefs.SaveIfDirty() || prefs.SaveIfDirty()) return 3;
        return prefs.GetInt("coins") == 1 ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
    // The parent is still root and can read the content, so this compares the bytes and not just
    // the mode.
    EXPECT_EQ(Snapshot(file), before);
}

TEST_F(PreferenceStoreTest, NonFiniteFloatsNeverReachTheFile) {
    const float infinity = std::numeric_limits<float>::infinity();
    // Through the setter: refused with an error, the old value kept.
    const struct {
        const char* what;
        float value;
    } set[] = {
        {"1e300 as a float", static_cast<float>(std::stod("1e300"))},
        {"NaN", std::numeric_limits<float>::quiet_NaN()},
        {"infinity", infinity},
        {"-infinity", -infinity},
    };
    {
        PreferenceStore prefs(file);
        prefs.SetFloat("volume", 0.5f);
        prefs.Save();
        for (const auto& c : set) {
            Engine::Log::Capture log;
            prefs.SetFloat("volume", c.value);
            // This key has never been set, so a refused value must not create it, while the
            // refused value above must leave 0.5 in place.
            prefs.SetFloat("fresh", c.value);
            EXPECT_EQ(prefs.GetFloat("volume"), 0.5f) << c.what;
            EXPECT_FALSE(prefs.HasKey("fresh")) << c.what;
            // One error for each of the two refused calls; the capture is made anew for every
            // value.
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u) << c.what;
            EXPECT_FALSE(prefs.IsDirty()) << c.what;
        }
    }
    // As stored text: the key's default with a warning, the text kept until the key is set.
    FileSystem::WriteAllText(file, R"({"version":1,"floats":{"big":1e300,"low":-1e39,"ok":2.5}})");
    {
        Engine::Log::Capture log;
        PreferenceStore prefs(file);
        EXPECT_EQ(prefs.GetFloat("big", 7.0f), 7.0f);
        EXPECT_EQ(prefs.GetFloat("low", 7.0f), 7.0f);
        EXPECT_FALSE(prefs.HasKey("big"));
        EXPECT_EQ(prefs.GetFloat("ok"), 2.5f);
        // One warning for each of the two keys, and reading them several times adds none.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"big\""));
        // An unrelated change makes the store write the whole file again, which is where the two
        // texts it could not use might get lost.
        prefs.SetInt("other", 1);
        prefs.Save();
    }
    // Reads the file as JSON with double precision, because the store itself would only answer
    // with the default for these keys.
    auto stored = [&](const char* key) {
        return (*ZPlugin::Data::Json::JToken::Parse(FileSystem::ReadAllText(file)))["floats"][key];
    };
    EXPECT_EQ(stored("big")->AsDouble(), 1e300);
    EXPECT_EQ(stored("low")->AsDouble(), -1e39);
    {
        PreferenceStore prefs(file);
        prefs.SetFloat("big", 1.5f);
        // Deleting has to remove the kept text as well, although the store has no usable value for
        // this key.
        prefs.DeleteKey("low");
        prefs.Save();
    }
    EXPECT_EQ(stored("big")->AsDouble(), 1.5);
    EXPECT_TRUE(stored("low")->IsNone());
    EXPECT_EQ(PreferenceStore(file).GetFloat("big"), 1.5f);
}

// With a file-size limit the system would kill the process mid-save; ignored, the signal turns
// into a write error: logged once, the old file kept, the changes pending for the next try.
TEST_F(PreferenceStoreTest, ASaveUnderAFileSizeLimitFailsAsAWriteError) {
    {
        PreferenceStore prefs(file);
        prefs.SetString("name", "kept");
        prefs.Save();
    }
    // The good file from the first save, which must come through the failed one unchanged.
    const std::string before = Snapshot(file);
    const int status = PlatformTest::InChild([&] {
        // Has to come before the first write over the limit, since by default the signal ends the
        // process.
        Engine::Platform::IgnoreWriteSignals();
        // Both the soft and the hard limit are 4096 bytes, and the limit lasts as long as the
        // process, so it is set in a child.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        Engine::Log::Capture log;
        PreferenceStore prefs(file);
        // The text has 65536 bytes, far more than the limit allows, so the staged file cannot be
        // completed.
        prefs.SetString("big", std::string(64 * 1024, 'x'));
        if (prefs.SaveIfDirty() || prefs.SaveIfDirty()) return 3;
        // Two failed saves must leave one error in the log and the change still pending.
        if (log.Count(Engine::LogLevel::Error) != 1 || !prefs.IsDirty()) return 4;
        return 0;
    });
    EXPECT_EQ(status, 0) << "128 + " << SIGXFSZ << " is death by SIGXFSZ";
    EXPECT_EQ(Snapshot(file), before);
    // The partly written staging file must be removed when the save fails, or every further try
    // could leave another.
    EXPECT_TRUE(FileSystem::ListFiles(tmp / "staging").empty());
}

}  // namespace

namespace {

// The first copy holds the data folder; a second process on it runs with saving off.
TEST(PlatformStart, ASecondCopyOnALockedDataFolderSavesNothing) {
    // A forked child inherits the parent's memory, so a main store opened earlier would come along
    // with the data of another folder.
    if (PreferenceStore::MainIfOpen())
        GTEST_SKIP() << "needs a process whose main store is not open yet (ctest runs each alone)";
    PlatformTest::TempFolder tmp;
    const fs::path data = tmp / "data";
    FileSystem::CreateDirectories(data);
    FileSystem::WriteAllText(data / "prefs.json", R"({"version":1,"ints":{"coins":3003}})");
    const std::string before = Snapshot(data / "prefs.json");
    {
        // Held until the end of this block, so the child runs while the folder is locked and the
        // later one does not.
        const auto first = Engine::DataFolderLock::TryAcquire(data);
        ASSERT_NE(first, nullptr);
        // The status tells which step went wrong: 2 if the start claimed success, 3 if the error
        // was not logged, 4 if the stored value was not read, 5 if a save claimed to have worked.
        const int status = PlatformTest::InChild([&] {
            Engine::DataPaths::SetPersistentDataPath(data);
            Engine::Log::Capture log;
            // Start returns false for the locked folder, but the run can go on: the main store
            // below still opens and reads.
            if (Engine::Platform::Start()) return 2;
            if (!log.Contains(Engine::LogLevel::Error,
                              "another copy of the game is using " + data.string()))
                return 3;
            auto& prefs = PreferenceStore::Main();
            if (prefs.GetInt("coins") != 3003) return 4;  // it reads, it never writes
            prefs.SetInt("coins", 1);
            Engine::Platform::SaveIfDirty();
            // The changed value is still unsaved here, so the explicit save must say that it
            // failed.
            if (Engine::Platform::SaveNow()) return 5;
            return 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Snapshot(data / "prefs.json"), before);
    }
    // Once the first copy is gone, the next one saves.
    const int status = PlatformTest::InChild([&] {
        // This child is a new fork of a parent that never opened the main store, so nothing of the
        // first child's refusal carries over.
        Engine::DataPaths::SetPersistentDataPath(data);
        if (!Engine::Platform::Start()) return 2;
        PreferenceStore::Main().SetInt("coins", 3004);
        return Engine::Platform::SaveNow() ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    // Read in the parent through a separate store, so the value can only have come from the file.
    EXPECT_EQ(PreferenceStore(data / "prefs.json").GetInt("coins"), 3004);
}

TEST(PlatformHooks, EndOfFrameSavesTheMainStoreOnlyWhenChanged) {
    PlatformTest::TempFolder tmp;
    Engine::DataPaths::SetPersistentDataPath(tmp / "data");
    Engine::Platform::SaveIfDirty();  // nothing opened the store: no file appears
    EXPECT_FALSE(FileSystem::Exists(tmp / "data" / "prefs.json"));

    Engine::PreferenceStore::Main().SetString("lang", "zh");
    Engine::Platform::SaveIfDirty();
    // A second store on the same path shows what is on disk, while the main store would answer
    // from memory even if nothing had been saved.
    EXPECT_EQ(PreferenceStore(tmp / "data" / "prefs.json").GetString("lang"), "zh");
    Engine::PreferenceStore::Main().SetString("lang", "en");
    // Unlike the end-of-frame call, this one returns whether the save worked.
    EXPECT_TRUE(Engine::Platform::SaveNow());
    EXPECT_EQ(PreferenceStore(tmp / "data" / "prefs.json").GetString("lang"), "en");
    // The staging folder is the data folder's, not the folder served beside it.
    EXPECT_TRUE(FileSystem::IsDirectory(tmp / "data" / ".staging"));
    // The data path set above also redirected staging for the process, so it is put back to the
    // default.
    FileSystem::SetStagingDirectory({});
}

}  // namespace
