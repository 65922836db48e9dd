/*
 * Checks the rule that a name from outside may only pick an entry directly inside a given folder.
 * The name alone is tested first, as text, and ResolveChild then also looks at the disk, so that a
 * link with a harmless name cannot lead out of the folder.
 */
#include "engine/platform/path_safety.h"

#include <gtest/gtest.h>

#include "engine/platform/file_system.h"
#include "tests/engine/platform/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
namespace PathSafety = Engine::PathSafety;

namespace {

TEST(PathSafety, RefusesEverythingButOnePlainComponent) {
    // The s suffix keeps the zero byte inside the string; a plain literal would end there and test
    // just "x".
    const std::string refused[] = {
        "",      "/",         "a/b",         "/etc/passwd", "..",
        ".",     "../x",      ".patchIndex", ".hidden",     "a\\b",
        "x\0y"s, "tab\there", "new\nline",   "del\x7f",     std::string(256, 'a'),
    };
    for (const std::string& name : refused) {
        EXPECT_FALSE(PathSafety::IsSafeFileName(name)) << "accepted: '" << name << "'";
        EXPECT_THROW(PathSafety::ResolveChild("/tmp", name), Engine::UnsafePathError) << name;
    }
    // Dots are refused only at the start, so "a..b" passes, and the limit lies between 255 and 256
    // bytes.
    const std::string accepted[] = {"UI_!_Shop", "language", "Effects_!_Boom",     "a..b",
                                    "1234",      "名字",     std::string(255, 'a')};
    for (const std::string& name : accepted)
        EXPECT_TRUE(PathSafety::IsSafeFileName(name)) << "refused: '" << name << "'";
}

TEST(PathSafety, ResolveChildStaysInItsFolderAlsoThroughLinks) {
    PlatformTest::TempFolder tmp;
    const fs::path dir = tmp / "Update";
    Engine::FileSystem::CreateDirectories(dir);
    EXPECT_EQ(PathSafety::ResolveChild(dir, "UI_!_Shop"), dir / "UI_!_Shop");

    // A link at the name that points out of the folder is not a child of it.
    fs::create_symlink(tmp.Path(), dir / "escape");
    EXPECT_THROW(PathSafety::ResolveChild(dir, "escape"), Engine::UnsafePathError);
    fs::create_directory(tmp / "other");
    // Nothing exists at other/f, so this link is dangling; it is refused all the same, since
    // writing through it would create a file outside the folder.
    fs::create_symlink(tmp / "other" / "f", dir / "out");
    EXPECT_THROW(PathSafety::ResolveChild(dir, "out"), Engine::UnsafePathError);
}

}  // namespace
