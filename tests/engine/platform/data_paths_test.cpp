/*
 * Checks where the engine keeps its persistent data. The default path is worked out from three
 * plain strings, so that rule is tested without touching the environment, while the other tests
 * set the path to a temporary folder and look at the result on disk. Setting the path also moves
 * the staging folder, which is shared by the whole process, so those tests clear it before they
 * end.
 */
#include "engine/platform/data_paths.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "tests/engine/platform/temp_folder.h"

namespace fs = std::filesystem;
namespace DataPaths = Engine::DataPaths;

namespace {

TEST(DataPaths, DefaultFolderFollowsTheXdgRules) {
    struct Case {
        const char* overrideDir;
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // The override is taken exactly as given, while "/data" from xdg gets "parking" appended. A
    // null, empty or relative xdg falls back to home.
    const Case cases[] = {
        {nullptr, "/data", "/home/u", "/data/parking"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/parking"},
        {nullptr, "", "/home/u", "/home/u/.local/share/parking"},
        {nullptr, "relative", "/home/u", "/home/u/.local/share/parking"},  // ignored by XDG
        {"/tmp/mine", "/data", "/home/u", "/tmp/mine"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataPaths::DefaultPersistentDataPath(c.overrideDir, c.xdg, c.home), c.expected);
}

TEST(DataPaths, MovingTheDataFolderMovesTheStagingFolderWithIt) {
    PlatformTest::TempFolder tmp;
    DataPaths::SetPersistentDataPath(tmp / "data");
    EXPECT_EQ(DataPaths::PersistentDataPath(), tmp / "data");
    EXPECT_TRUE(Engine::FileSystem::IsDirectory(tmp / "data"));
    EXPECT_EQ(Engine::FileSystem::StagingDirectory(), tmp / "data" / ".staging");
    // Later tests in this process would otherwise stage their files under this test's temporary
    // folder.
    Engine::FileSystem::SetStagingDirectory({});
}

// The player may have chosen a shared folder: it is kept as it is, with a warning.
TEST(DataPaths, AFolderOthersCanWriteToIsKeptWithAWarning) {
    PlatformTest::TempFolder tmp;
    for (const auto mode :
         {fs::perms::owner_all, fs::perms::all, fs::perms::owner_all | fs::perms::group_write}) {
        Engine::FileSystem::CreateDirectories(tmp / "shared");
        // The mode is set explicitly because the umask would cut the one given at creation, and
        // from the second round on the folder already exists.
        fs::permissions(tmp / "shared", mode);
        Engine::Log::Capture log;
        DataPaths::SetPersistentDataPath(tmp / "shared");
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "can be written by other users"),
                  mode != fs::perms::owner_all);
        EXPECT_EQ(fs::status(tmp / "shared").permissions(), mode);
    }
    Engine::FileSystem::SetStagingDirectory({});
}

}  // namespace
