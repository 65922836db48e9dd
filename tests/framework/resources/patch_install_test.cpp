// The download folder's one writer on its own: what it refuses, and that deletions and the wipe
// act on names directly in the folder only.
#include "framework/resources/patch_install.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "framework/crypto/md5_util.h"
#include "tests/framework/support/temp_dir.h"

using ZPlugin::Update::PatchInstall;
namespace fs = std::filesystem;

namespace {

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char can hold.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(PatchInstall, InstallsOnlyMatchingBytesUnderPlainNames) {
    FrameworkTest::TempDir temp;
    PatchInstall install(temp / "Update");
    const std::string md5 = ZPlugin::Security::MD5Util::GetMD5("bytes");
    struct Case {
        std::string name;
        std::string bytes;
        std::string md5;
        // The expected start of the returned message; empty means that the install must succeed.
        std::string failure;
    };
    const Case cases[] = {
        {"a", "bytes", Upper(md5), ""},
        {"b", "other", md5, "MD5 mismatch: b"},
        {"../c", "bytes", md5, "Cannot install patch ../c: "},
        {".patchIndex", "bytes", md5, "Cannot install patch .patchIndex: "},
    };
    for (const Case& c : cases) {
        const std::string failure = install.Install(c.name, c.bytes, c.md5);
        EXPECT_EQ(failure.substr(0, c.failure.size()), c.failure) << c.name;
        // Needed beside the prefix check: an empty expected prefix matches any message, so an
        // unexpected failure would otherwise pass.
        EXPECT_EQ(failure.empty(), c.failure.empty()) << c.name;
    }
    // Only "a" may be left, so a refused install must not leave a partial or temporary file behind
    // either.
    EXPECT_EQ(Engine::FileSystem::ListFiles(temp / "Update"),
              std::vector<fs::path>{temp / "Update" / "a"});
    // This is where "../c" would have landed, one level above the folder.
    EXPECT_FALSE(fs::exists(temp / "c"));
}

TEST(PatchInstall, DeletionsAndTheWipeStayDirectlyInTheFolder) {
    FrameworkTest::TempDir temp;
    const fs::path folder = temp / "Update";
    Engine::FileSystem::CreateDirectories(folder / "sub");
    Engine::FileSystem::WriteAllText(folder / "sub" / "inner", "x");
    Engine::FileSystem::WriteAllText(folder / "file", "x");
    Engine::FileSystem::WriteAllText(folder / ".patchIndex", "x");
    Engine::FileSystem::WriteAllText(temp / "target", "keep");
    // The link sits in the folder but points outside it: the wipe must delete the link and leave
    // the target's text alone.
    fs::create_symlink(temp / "target", folder / "link");
    PatchInstall install(folder);

    Engine::Log::Capture log;
    // A subfolder is not deleted, yet this counts as no failure: the result is empty and one
    // warning is logged.
    EXPECT_EQ(install.Remove("sub"), "");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(fs::exists(folder / "sub" / "inner"));
    // A name that is already gone counts as removed, so a deletion can be repeated.
    EXPECT_EQ(install.Remove("absent"), "");
    EXPECT_NE(install.Remove(".."), "");

    install.Wipe();
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    // The plain file, .patchIndex and the link are gone; the subfolder stays with its content.
    EXPECT_EQ(left, std::vector<std::string>{"sub"});
    EXPECT_TRUE(fs::exists(folder / "sub" / "inner"));
    EXPECT_EQ(Engine::FileSystem::ReadAllText(temp / "target"), "keep");
}

}  // namespace
