#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"
#include "tests/engine/platform/temp_folder.h"

namespace fs = std::filesystem;
using Engine::PreferenceStore;
namespace FileSystem = Engine::FileSystem;

namespace {

struct PreferenceStoreTest : ::testing::Test {
    PlatformTest::TempFolder tmp;
    fs::path file = tmp / "data" / "prefs.json";
    void SetUp() override { FileSystem::SetStagingDirectory(tmp / "staging"); }
    void TearDown() override { FileSystem::SetStagingDirectory({}); }
};

TEST_F(PreferenceStoreTest, ValuesSurviveASaveAndReopen) {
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
    PreferenceStore again(file);
    EXPECT_EQ(again.GetString("name"), "玩家 \"one\"\n");
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "opt"), "");
    EXPECT_EQ(again.GetInt("level"), 42);
    EXPECT_EQ(again.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float back = again.GetFloat("f" + std::to_string(i), 99.0f);
        EXPECT_EQ(back, floats[i]) << i;
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
    }
    EXPECT_EQ(again.GetFloat("one", 7.0f), 1.0f);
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
    EXPECT_EQ(prefs.GetFloat("s"), 2.0f);

    prefs.DeleteKey("s");
    EXPECT_FALSE(prefs.HasKey("s"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("i"));
    prefs.Save();
    EXPECT_FALSE(PreferenceStore(file).HasKey("i"));
}

TEST_F(PreferenceStoreTest, OnlyChangesMakeTheStoreDirty) {
    PreferenceStore prefs(file);
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_TRUE(prefs.SaveIfDirty());
    EXPECT_FALSE(FileSystem::Exists(file));  // nothing changed, nothing written
    prefs.SetInt("a", 1);
    prefs.Save();
    prefs.SetInt("a", 1);
    prefs.DeleteKey("never-there");
    EXPECT_FALSE(prefs.IsDirty());
    prefs.SetInt("a", 2);
    EXPECT_TRUE(prefs.IsDirty());
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndAnEmptyStoreStarts) {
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
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheChangesAndLogsOnce) {
    PreferenceStore prefs(file);
    prefs.SetInt("coins", 10);
    FileSystem::WriteAllText(tmp / "staging", "a file where the staging folder should be");
    Engine::Log::Capture log;
    EXPECT_FALSE(prefs.SaveIfDirty());
    EXPECT_FALSE(prefs.SaveIfDirty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(prefs.IsDirty());
    FileSystem::DeleteFile(tmp / "staging");
    EXPECT_TRUE(prefs.SaveIfDirty());
    EXPECT_EQ(PreferenceStore(file).GetInt("coins"), 10);
}

}  // namespace

namespace {

TEST(PlatformHooks, EndOfFrameSavesTheMainStoreOnlyWhenChanged) {
    PlatformTest::TempFolder tmp;
    Engine::DataPaths::SetPersistentDataPath(tmp / "data");
    Engine::Platform::SaveIfDirty();  // nothing opened the store: no file appears
    EXPECT_FALSE(FileSystem::Exists(tmp / "data" / "prefs.json"));

    Engine::PreferenceStore::Main().SetString("lang", "zh");
    Engine::Platform::SaveIfDirty();
    EXPECT_EQ(PreferenceStore(tmp / "data" / "prefs.json").GetString("lang"), "zh");
    Engine::PreferenceStore::Main().SetString("lang", "en");
    EXPECT_TRUE(Engine::Platform::SaveNow());
    EXPECT_EQ(PreferenceStore(tmp / "data" / "prefs.json").GetString("lang"), "en");
    // The staging folder is the data folder's, not the folder served beside it.
    EXPECT_TRUE(FileSystem::IsDirectory(tmp / "data" / ".staging"));
    FileSystem::SetStagingDirectory({});
}

}  // namespace
