// Patch entries and indexes: the download list, the repair list, the enciphered local file, the
// total size, and which entry names are taken at all.
#include "framework/update/patch_index.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "framework/crypto/des_util.h"
#include "framework/crypto/md5_util.h"
#include "framework/resources/res_manager.h"
#include "framework/update/update_manager.h"
#include "tests/framework/support/temp_dir.h"
#include "tests/framework/support/test_keys.h"

using namespace ZPlugin::Update;
using ZPlugin::Data::Json::JObject;

namespace {

// Entries go in one by one through Set, in the order of the braces. The tests below compare
// Names() as an ordered list, so that order is part of what they check.
PatchDic Dic(std::initializer_list<std::pair<std::string, Patch>> entries) {
    PatchDic dic;
    for (const auto& [name, patch] : entries)
        dic.Set(name, patch);
    return dic;
}

// Goes through SetNewPatches instead of assigning the Patches field, because the size test reads
// TotalPatchSize straight from the result and nothing else here would work it out.
PatchIndex IndexOf(PatchDic patches) {
    PatchIndex index;
    index.SetNewPatches(std::move(patches));
    return index;
}

class PatchIndexTest : public ::testing::Test {
protected:
    // The data path has to be set before the download folder is asked for, so that the folder
    // created here lies in this test's own temporary directory.
    void SetUp() override {
        Engine::DataPaths::SetPersistentDataPath(temp_.Path() / "data");
        Engine::FileSystem::CreateDirectories(ResManager::FullDownloadDir());
    }
    std::filesystem::path Folder() const { return ResManager::FullDownloadDir(); }
    void Put(const std::string& name, const std::string& bytes) {
        Engine::FileSystem::WriteAllText(Folder() / name, bytes);
    }

    // Members are destroyed in reverse order, so the temporary directory outlives the keys and the
    // runner.
    FrameworkTest::TempDir temp_;
    FrameworkTest::TestKeys keys_;
    Engine::HeadlessRunner runner_;
};

// Versions decide, not checksums: "changed" has version 3 on both sides and stays out although its
// MD5 differs, and "ahead" stays out because 4 is below the local 9. Deletions skip the version
// test: "gone" is taken with version 0 against a local 1, and "never" is taken although the local
// index has no such entry.
TEST(Patch, FilterUpdatePatchTakesNewDeletionsAndHigherVersionsInServerOrder) {
    const PatchIndex local = IndexOf(Dic({{"same", Patch(3, 1, "aa")},
                                          {"older", Patch(2, 1, "aa")},
                                          {"changed", Patch(3, 1, "aa")},
                                          {"gone", Patch(1, 1, "aa")},
                                          {"ahead", Patch(9, 1, "aa")}}));
    const PatchIndex server = IndexOf(Dic({{"new", Patch(1, 5, "bb")},
                                           {"gone", Patch(0, 0, "")},
                                           {"older", Patch(3, 1, "bb")},
                                           {"same", Patch(3, 1, "aa")},
                                           {"changed", Patch(3, 1, "cc")},
                                           {"ahead", Patch(4, 1, "dd")},
                                           {"never", Patch(0, 0, "")}}));
    EXPECT_EQ(PatchIndex::FilterUpdatePatch(local, server).Names(),
              (std::vector<std::string>{"new", "gone", "older", "never"}));
}

TEST_F(PatchIndexTest, VerifyPatchesListsMissingDamagedAndUndeletedFiles) {
    const std::string good = "good bytes";
    const std::string md5 = ZPlugin::Security::MD5Util::GetMD5(good);
    // The same checksum in capitals. "shouting" must stay off the repair list, so the comparison
    // has to ignore case.
    std::string upper = md5;
    // The cast to unsigned char matters because std::toupper is undefined for negative values
    // other than EOF, and char may be signed.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Put("intact", good);
    Put("shouting", good);
    Put("damaged", "other bytes");
    Put("undeleted", "left over");
    // The link's target holds exactly the right bytes, so "linked" can land on the repair list
    // only because it is a link, not because of its content.
    Engine::FileSystem::WriteAllText(temp_.Path() / "outside", good);
    std::filesystem::create_symlink(temp_.Path() / "outside", Folder() / "linked");
    // A directory that shares its name with a deletion entry does not count as an undeleted file,
    // so "folder" is expected to be absent from the list.
    std::filesystem::create_directory(Folder() / "folder");
    // Read after the whole layout is in place, so that the resource manager sees the same files as
    // the check.
    ResManager::Ins().ReadDownloadDir();

    const PatchIndex local = IndexOf(Dic({{"intact", Patch(1, 10, md5)},
                                          {"shouting", Patch(1, 10, upper)},
                                          {"missing", Patch(2, 10, md5)},
                                          {"damaged", Patch(3, 10, md5)},
                                          {"linked", Patch(1, 10, md5)},
                                          {"undeleted", Patch(1, 0, "")},
                                          {"deleted", Patch(1, 0, "")},
                                          {"folder", Patch(1, 0, "")}}));
    const PatchDic repair = local.VerifyPatches();
    EXPECT_EQ(repair.Names(),
              (std::vector<std::string>{"missing", "damaged", "linked", "undeleted"}));
    EXPECT_EQ(*repair.Find("damaged"), Patch(3, 10, md5)) << "the local values are kept";
}

TEST_F(PatchIndexTest, WrittenFileIsTheCompactJsonAndReadsBack) {
    PatchIndex index;
    index.Version = 12;
    index.PatchVersion = 4;
    index.PatchBaseURL = "https://cdn.test/{0}-{1}";
    index.SetNewPatches(Dic({{"UI_!_Shop", Patch(2, 1024, "abc")}, {"old", Patch(1, 0, "")}}));
    index.WriteToFile();

    // The text on disk is enciphered, so it must be decrypted before it can be compared. The
    // comparison then fixes field order, the missing spaces, sizes written with a decimal part
    // (1024.0), and the absence of the unset PatchInfo.
    const std::string text = Engine::FileSystem::ReadAllText(UpdateManager::Full_Index_File_Path());
    const std::string json = ZPlugin::Security::DESUtil::DefaultDecrypt(text);
    EXPECT_EQ(json, R"({"Version":12,"PatchVersion":4,"PatchBaseURL":"https://cdn.test/{0}-{1}",)"
                    R"("Patches":{"UI_!_Shop":{"Version":2,"Size":1024.0,"MD5":"abc"},)"
                    R"("old":{"Version":1,"Size":0.0,"MD5":""}}})");

    // The 99 passed in differs from the 12 in the JSON on purpose: a version found in the file
    // wins over the argument.
    const PatchIndex back(99, JObject::Parse(json));
    EXPECT_EQ(back.Version, 12);
    EXPECT_EQ(back.PatchVersion, 4);
    EXPECT_EQ(back.Patches.Names(), (std::vector<std::string>{"UI_!_Shop", "old"}));
    EXPECT_EQ(*back.Patches.Find("UI_!_Shop"), Patch(2, 1024, "abc"));
    // The base address is written to the file but not taken back from it, so a reader must not
    // expect it after loading.
    EXPECT_FALSE(back.PatchBaseURL.has_value());
    EXPECT_FALSE(back.PatchInfo.has_value());
}

// An empty MD5 marks a deletion, whose size is left out. The first index has two of them and
// totals 0 despite sizes 10 and 20; in the second, just "a" has a checksum, which gives 10.
TEST(Patch, TotalSizeCountsOnlyFilesToDownload) {
    EXPECT_EQ(IndexOf(Dic({{"a", Patch(1, 10, "")}, {"b", Patch(1, 20, "")}})).TotalPatchSize, 0);
    EXPECT_EQ(IndexOf(Dic({{"a", Patch(1, 10, "x")}, {"b", Patch(1, 20, "")}})).TotalPatchSize, 10);
}

TEST(Patch, OnlyPlainFileNamesAreTaken) {
    // The capture has to exist before the entries are read, since the warnings are counted at the
    // end.
    Engine::Log::Capture log;
    auto patches = JObject::Parse(
        R"({"../x":{"MD5":"a"},"a/b":{"MD5":"a"},"/abs":{"MD5":"a"},".patchIndex":{"MD5":"a"},)"
        R"("":{"MD5":"a"},"x\n":{"MD5":"a"},"UI_!_Shop":{"MD5":"a"},"language":7})");
    const PatchDic dic = Patch::CreateDicFromJObj(patches);
    EXPECT_EQ(dic.Names(), (std::vector<std::string>{"UI_!_Shop", "language"}));
    EXPECT_TRUE(dic.Find("language")->NeedDelete()) << "a non-object entry reads as a deletion";
    // One warning for each refused name: the parent path, the nested path, the absolute path, the
    // index file's own name, the empty name and the name with a line break.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 6u);
    // The raw string holds a backslash and an n, so the line break must appear escaped in the log
    // and cannot split the message into two lines.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, R"("x\n")"));
}

// A fractional size rounds up, so 1000.5 gives 1001, while zero and negative sizes fall back to
// 2^30 bytes. From 2^24 on, the limit moves to the next float: 16777216 gives 16777218, whereas
// 16777215 is still exact and stays as it is.
TEST(Patch, DownloadLimitIsTheDeclaredSizeOrAGigabyte) {
    struct Case {
        float size;
        std::uint64_t limit;
    };
    for (const Case& c : {Case{1000, 1000}, Case{1000.5f, 1001}, Case{0, 1u << 30},
                          Case{-5, 1u << 30}, Case{16777215, 16777215}, Case{16777216, 16777218}}) {
        EXPECT_EQ(Patch(1, c.size, "x").DownloadLimit(), c.limit) << c.size;
    }
    // Past 2^24 a float cannot hold every size: the stated one must still fit.
    const float stated = 16777217.0f;
    // 16777217 has no float of its own and is stored as 16777216. The limit for that value is
    // 16777218, so a body of the stated size is still accepted.
    EXPECT_GE(Patch(1, stated, "x").DownloadLimit(), 16777217u);
}

}  // namespace
