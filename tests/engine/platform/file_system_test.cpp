/*
 * Checks whole-file reads and writes, atomic replacement, deletion, listing, folder creation and
 * the clean-up of old staging files, on a real temporary folder. An atomic replace writes a
 * temporary file in the staging folder and then renames it onto the target, and the beforeRename
 * hook lets a test look or fail between the two steps. With no staging folder set, the files are
 * staged in ".staging" beside the target's folder, so the fixture clears that process-wide setting
 * before each test.
 */
#include "engine/platform/file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/engine/platform/temp_folder.h"

namespace fs = std::filesystem;
using Engine::AtomicWriteOptions;
using Engine::FileError;
namespace FileSystem = Engine::FileSystem;

namespace {

struct FileSystemTest : ::testing::Test {
    // Must stay declared before served, because members are initialised in order of declaration
    // and served is built from it.
    PlatformTest::TempFolder tmp;
    fs::path served = tmp / "Update";
    void SetUp() override {
        FileSystem::SetStagingDirectory({});
        FileSystem::CreateDirectories(served);
    }
};

TEST_F(FileSystemTest, WholeFileRoundTripsTextAndBytes) {
    const std::string text = "héllo\nwörld";
    FileSystem::WriteAllText(served / "a.txt", text);
    EXPECT_EQ(FileSystem::ReadAllText(served / "a.txt"), text);

    // The zero bytes and 0xFF show that the data is neither cut at a zero nor treated as text.
    const std::vector<std::uint8_t> bytes = {0, 1, 0xFF, 0, 7};
    FileSystem::WriteAllBytes(served / "b.bin", bytes);
    EXPECT_EQ(FileSystem::ReadAllBytes(served / "b.bin"), bytes);

    FileSystem::WriteAllText(served / "a.txt", "");  // shrinking truncates
    EXPECT_EQ(FileSystem::ReadAllText(served / "a.txt"), "");
}

TEST_F(FileSystemTest, MissingFileIsAFileErrorWithItsPath) {
    try {
        // FileError carries the errno value and the path apart from the message, so callers can
        // tell a missing file from other failures without reading text.
        FileSystem::ReadAllBytes(served / "nope");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.ErrorCode(), ENOENT);
        EXPECT_EQ(e.Path(), served / "nope");
        EXPECT_THAT(e.what(), ::testing::HasSubstr("nope"));
    }
    EXPECT_THROW(FileSystem::ReadAllText(served), FileError);  // a folder is not a file
}

TEST_F(FileSystemTest, AtomicReplaceReplacesWholeAndLeavesNothingBehind) {
    const fs::path target = served / "index";
    FileSystem::AtomicReplace(target, "old");
    // The second content is far longer than the first, so a partial write or a mix of both would
    // show in the comparison.
    FileSystem::AtomicReplace(target, std::string(100000, 'n'));
    EXPECT_EQ(FileSystem::ReadAllText(target), std::string(100000, 'n'));
    // A temporary file made beside the target would turn up in this list.
    EXPECT_EQ(FileSystem::ListFiles(served), std::vector<fs::path>{target});
    // The default staging folder sits beside the served folder, and is left empty.
    EXPECT_TRUE(fs::is_empty(tmp / ".staging"));
}

TEST_F(FileSystemTest, CrashBeforeRenameKeepsTheOldContentAndTheTempIsOutsideTheFolder) {
    const fs::path target = served / "index";
    FileSystem::AtomicReplace(target, "old content");

    fs::path seenTemp;
    AtomicWriteOptions crash;
    crash.beforeRename = [&](const fs::path& temp) {
        seenTemp = temp;
        // At the worst moment the new bytes are complete on disk, but only in the staging file,
        // and the served folder still lists just the old file.
        EXPECT_EQ(FileSystem::ReadAllText(temp), "new content, longer than the old");
        EXPECT_EQ(FileSystem::ListFiles(served), std::vector<fs::path>{target});
        // The exception stands for a crash between writing and renaming. Unlike a real one it
        // unwinds the stack, so the temporary file is expected to be gone afterwards.
        throw std::runtime_error("simulated crash");
    };
    EXPECT_THROW(FileSystem::AtomicReplace(target, "new content, longer than the old", crash),
                 std::runtime_error);
    EXPECT_EQ(FileSystem::ReadAllText(target), "old content");
    // Whoever lists or serves the folder must never meet a half-finished file, so the temporary
    // one has to live elsewhere.
    EXPECT_NE(seenTemp.parent_path(), served);
    EXPECT_FALSE(FileSystem::Exists(seenTemp));
}

TEST_F(FileSystemTest, AtomicReplaceHonoursStagingFolderAndMode) {
    // With a mask of 0 nothing is filtered out, so a file made with a common default such as 0666
    // would fail the check for 0600 below.
    const mode_t oldMask = ::umask(0);  // the mode must not depend on the umask
    AtomicWriteOptions options;
    options.stagingDirectory = tmp / "stage";
    options.mode = fs::perms::owner_read | fs::perms::owner_write;
    fs::path usedStage;
    // The hook is the one moment at which the temporary file can be seen, so the staging folder is
    // noted here.
    options.beforeRename = [&](const fs::path& temp) { usedStage = temp.parent_path(); };
    FileSystem::AtomicReplace(served / "prefs.json", "{}", options);
    ::umask(oldMask);

    EXPECT_EQ(usedStage, tmp / "stage");
    struct stat st {};
    ASSERT_EQ(::stat((served / "prefs.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileSystemTest, DeleteRemovesLinksNotTheirTargets) {
    const fs::path outside = tmp / "precious";
    FileSystem::WriteAllText(outside, "keep");
    // The link points out of the served folder; following it when deleting would destroy a file
    // that does not belong there.
    fs::create_symlink(outside, served / "link");
    EXPECT_TRUE(FileSystem::DeleteFile(served / "link"));
    EXPECT_EQ(FileSystem::ReadAllText(outside), "keep");
    // A missing file gives false and not an error, so deleting twice is allowed.
    EXPECT_FALSE(FileSystem::DeleteFile(served / "link"));  // already gone
    // A folder is refused with an error and is not emptied or removed.
    EXPECT_THROW(FileSystem::DeleteFile(served), FileError);
}

TEST_F(FileSystemTest, ListFilesGivesOnlyRegularFilesDirectlyInside) {
    FileSystem::WriteAllText(served / "b", "");
    FileSystem::WriteAllText(served / "a", "");
    FileSystem::CreateDirectories(served / "sub");
    FileSystem::WriteAllText(served / "sub" / "deep", "");
    // One link leads nowhere and the next leads to a regular file; both are left out, so a link is
    // judged as a link and not by its target.
    fs::create_symlink(tmp / "elsewhere", served / "dangling");
    fs::create_symlink(served / "a", served / "alias");
    // The file b was written before a, so the expected order is by name and not by time of
    // creation.
    EXPECT_EQ(FileSystem::ListFiles(served), (std::vector<fs::path>{served / "a", served / "b"}));
    EXPECT_THROW(FileSystem::ListFiles(tmp / "missing"), FileError);
}

TEST_F(FileSystemTest, CreateDirectoriesIsIdempotentAndRefusesAFileInTheWay) {
    FileSystem::CreateDirectories(served / "x" / "y");
    FileSystem::CreateDirectories(served / "x" / "y");
    EXPECT_TRUE(FileSystem::IsDirectory(served / "x" / "y"));
    FileSystem::WriteAllText(served / "f", "");
    EXPECT_THROW(FileSystem::CreateDirectories(served / "f"), FileError);
    // A file blocks the call both as the last part of the path and as a parent of it.
    EXPECT_THROW(FileSystem::CreateDirectories(served / "f" / "g"), FileError);
}

// Another local user must not be able to rename over the player's files or plant a patch.
TEST_F(FileSystemTest, FoldersMadeArePrivateWhateverTheUmask) {
    // The masks cover both directions: 0000 would leave a folder made with 0777 open to all, and
    // 0277 would turn a plain 0700 into 0500, in which the owner could not create the next level.
    for (const mode_t mask : {0000, 0022, 0077, 0277}) {
        SCOPED_TRACE(mask);
        const mode_t old = ::umask(mask);
        // The number is printed in decimal, so mask 0022 gives "data18" and 0277 gives "data191";
        // what matters is that each round gets a new folder.
        const fs::path top = tmp / ("data" + std::to_string(mask));
        FileSystem::CreateDirectories(top / "Update" / "deep");
        FileSystem::AtomicReplace(top / "prefs.json", "{}");  // makes the staging folder
        ::umask(old);
        for (const fs::path& folder :
             {top, top / "Update", top / "Update" / "deep", tmp / ".staging"}) {
            struct stat st {};
            ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
            // Masking with 07777 also covers the setuid, setgid and sticky bits, so none of those
            // may be set either.
            EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
        }
        // The rounds share this folder, so it is removed to make the next one create it again
        // under its own mask.
        fs::remove_all(tmp / ".staging");
    }
}

// A save killed mid-write leaves "<file>.<pid>.<n>.tmp" behind; at start those of dead processes
// that are older than this one go, and everything else stays.
TEST_F(FileSystemTest, StagingFilesOfDeadProcessesAreRemoved) {
    const fs::path staging = tmp / "staging";
    FileSystem::CreateDirectories(staging);
    // Gives a process id that was real and is now free: the child exits at once, and the wait
    // clears its entry, which an exited process otherwise keeps.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string d = std::to_string(dead);
    const auto started = FileSystem::ProcessStartTime();
    const auto before = started - std::chrono::hours(1);
    // The flag old sets the file's time to an hour before this process started, and stays is the
    // expected outcome. A file goes only if its name has the full pattern with a numeric counter,
    // its process is dead and it is older than this process; each later row breaks at least one of
    // these.
    const struct {
        std::string name;
        bool old;
        bool stays;
    } cases[] = {
        {"prefs.json." + d + ".0.tmp", true, false},
        {"prefs.json." + d + ".1.tmp", false, true},  // newer than this process
        {"prefs.json." + std::to_string(::getppid()) + ".0.tmp", true, true},  // alive
        {"prefs.json." + std::to_string(::getpid()) + ".0.tmp", true, true},   // ours
        {"prefs.json.tmp", true, true},
        {"notes." + d + ".x.tmp", true, true},
        {"notes.txt", true, true},
    };
    for (const auto& c : cases) {
        FileSystem::WriteAllText(staging / c.name, "staged");
        // The file clock and the system clock may count from different starting points, so the age
        // is measured on one and subtracted on the other. If this process started 10 seconds ago,
        // the age is 3610 seconds.
        if (c.old)
            fs::last_write_time(staging / c.name, fs::file_time_type::clock::now() -
                                                      (std::chrono::system_clock::now() - before));
    }
    EXPECT_EQ(FileSystem::RemoveStaleStagingFiles(staging), 1u);
    for (const auto& c : cases)
        EXPECT_EQ(FileSystem::Exists(staging / c.name), c.stays) << c.name;
    // A staging folder that does not exist means there is nothing to remove, not a failure, as on
    // a first start.
    EXPECT_EQ(FileSystem::RemoveStaleStagingFiles(tmp / "missing"), 0u);
}

}  // namespace
