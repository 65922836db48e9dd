/*
 * Exercises the path from choosing a language to the text, assets and objects shown for it.
 * Localization::Init sets the language and number culture; LResources then tries the language's
 * folder before the plain one, and LocalizedDict loads its table the same way for LocalizedUtil to
 * look up and format. This state is shared by the whole process, so the fixture builds a small
 * store in a temporary folder and resets table, language and store around its tests. The tests
 * outside the fixture cover locale tags, text helpers and the component that shows or hides
 * objects by language.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_request.h"
#include "engine/platform/file_system.h"
#include "engine/platform/system_language.h"
#include "framework/localization/l_resources.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "framework/localization/localized_util.h"
#include "framework/localization/show_by_lang.h"
#include "framework/resources/res_manager.h"
#include "json/number_culture.h"
#include "tests/framework/support/temp_dir.h"

using namespace ZPlugin::Localization;
using Engine::LogLevel;

namespace {

// A built-in store with plain and German text tables, and a fresh table.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = temp_.Path();
        // Loads name these files without their extension. The German side lacks two of the three
        // keys and has no UI/Only, which is what makes the difference between falling back and
        // merging visible.
        Write("Text/ScriptText.json",
              R"({"hello":"Hello","lines":"one$$$two","coins":"{0} coins"})");
        Write("de/Text/ScriptText.json", R"({"hello":"Hallo"})");
        Write("UI/Board.txt", "plain board");
        Write("de/UI/Board.txt", "German board");
        Write("UI/Only.txt", "plain only");
        Engine::DataPaths::SetPersistentDataPath(root_ / "data");
        store_ = std::make_unique<Engine::AssetStore>(root_ / "res");
        // The manager gets a raw pointer while store_ keeps ownership, so TearDown has to withdraw
        // it before the store is destroyed.
        ZPlugin::Update::ResManager::UseBuiltInStore(store_.get());
        manager_ = &ZPlugin::Update::ResManager::Ins();
        LocalizedDict::UnLoad();
    }
    // Runs before the members are destroyed, so the store is still alive when the manager lets go
    // of it. Resetting the language keeps German folders or decimal commas from leaking into later
    // tests.
    void TearDown() override {
        LocalizedDict::UnLoad();
        Localization::Init(LanguageEnum::unkonwn);
        ZPlugin::Update::ResManager::UseBuiltInStore(nullptr);
    }
    void Write(const std::string& path, std::string_view text) {
        const auto file = root_ / "res" / path;
        Engine::FileSystem::CreateDirectories(file.parent_path());
        Engine::FileSystem::WriteAllText(file, text);
    }
    static std::string Text(const std::shared_ptr<const Engine::Asset>& a) {
        auto t = Engine::AssetCast<Engine::TextAsset>(a);
        return t ? t->Text() : "<none>";
    }

    // Declared first and so destroyed last: the folder's owner outlives the store that reads from
    // it.
    FrameworkTest::TempDir temp_;
    std::filesystem::path root_;
    std::unique_ptr<Engine::AssetStore> store_;
    Engine::HeadlessRunner runner_;
    ZPlugin::Update::ResManager* manager_ = nullptr;
};

}  // namespace

TEST_F(LocalizationTest, LookupTable) {
    LocalizedDict::Load("Text/ScriptText");
    // Capture starts after the load, so the count below covers lookups alone.
    Engine::Log::Capture log;
    struct Case {
        std::string found;
        std::string expected;
    };
    // The lookups run while this array is being built, so their errors are already logged before
    // the loop compares anything. A "$$$" in the table comes back as a CR LF line break.
    const Case cases[] = {
        {LocalizedUtil::T("hello"), "Hello"},
        {LocalizedUtil::T("lines"), "one\r\ntwo"},
        {LocalizedUtil::T("coins", 3), "3 coins"},
        {LocalizedUtil::T("coins"), "{0} coins"},            // no arguments: unformatted
        {LocalizedUtil::ToLocalized("missing"), "missing"},  // the key itself, logged
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.expected);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "没有找到相应的本地化字符串:missing"));
}

TEST_F(LocalizationTest, UncoveredPlaceholderAndEmptyText) {
    LocalizedDict::LoadText("Test", R"({"two":"{0} and {1}$$$end","empty":""})");
    Engine::Log::Capture log;
    // Two placeholders but one argument: the text is returned with neither filled in, yet with its
    // line break restored, and one error is logged.
    EXPECT_EQ(LocalizedUtil::T("two", 1), "{0} and {1}\r\nend");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // An entry whose text is empty counts as not found, so the key is shown and the miss is
    // logged.
    EXPECT_EQ(LocalizedUtil::T("empty"), "empty");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "没有找到相应的本地化字符串:empty"));
}

TEST_F(LocalizationTest, BadTablesAndMembersAreSkippedTheRestKept) {
    Engine::Log::Capture log;
    LocalizedDict::LoadText("Good", R"({"a":"A"})");
    LocalizedDict::LoadText("Broken", R"({"b":"B",)");
    LocalizedDict::LoadText("Array", R"(["c"])");
    LocalizedDict::LoadText("Mixed", R"({"d":"D","e":5,"f":"F"})");
    LocalizedDict::Load("Text/Nowhere");
    // "a" from the good table plus "d" and "f" from the mixed one. Broken JSON and a non-object
    // root add nothing, a non-string member is dropped alone, and no failure clears what was
    // loaded before.
    EXPECT_EQ(LocalizedDict::Ins().Dict.size(), 3u);
    EXPECT_EQ(LocalizedUtil::T("d"), "D");
    EXPECT_EQ(LocalizedUtil::T("f"), "F");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Array"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"e\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "没有找到当前语言对应的资源Text/Nowhere"));
}

TEST_F(LocalizationTest, DuplicateKeysReplaceAndLogOncePerKey) {
    LocalizedDict::Load("Text/ScriptText");
    Engine::Log::Capture log;
    // Loading the same table again makes all three of its keys duplicates: three errors, and still
    // three entries.
    LocalizedDict::Load("Text/ScriptText");
    EXPECT_EQ(LocalizedDict::Ins().Dict.size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "发现重复的keyhello,将替换该key对应的值"));
}

TEST_F(LocalizationTest, LanguageFolderFirstThenPlainPath) {
    Localization::Init(LanguageEnum::de);
    // Just the folder is put in front; the fallback to the plain path happens in LResources, not
    // here.
    EXPECT_EQ(Localization::ConvertAssetPath("UI/Board"), "de/UI/Board");
    EXPECT_EQ(Text(LResources::Load("UI/Board")), "German board");
    EXPECT_EQ(Text(LResources::Load("UI/Only")), "plain only");
    // With neither a German nor a plain asset the result is null, so callers have to check.
    EXPECT_EQ(LResources::Load("UI/None"), nullptr);
    LocalizedDict::Load("Text/ScriptText");  // the German table alone
    EXPECT_EQ(LocalizedUtil::T("hello"), "Hallo");
    // The fallback works on whole files. Since a German table exists, "lines" and "coins" from the
    // plain one are not merged in.
    EXPECT_EQ(LocalizedDict::Ins().Dict.size(), 1u);

    std::vector<std::string> got;
    LResources::LoadAsync("UI/Board", [&](auto a) { got.push_back(Text(a)); });
    LResources::LoadAsync("UI/Only", [&](auto a) { got.push_back(Text(a)); });
    // Async loads finish through polling the main queue. The second needs a fallback after its
    // German path fails, and a few polls leave room for that.
    for (int i = 0; i < 4; ++i)
        Engine::LoadQueue::Main().Poll();
    EXPECT_EQ(got, (std::vector<std::string>{"German board", "plain only"}));

    Localization::Init(LanguageEnum::unkonwn);
    EXPECT_EQ(Localization::ConvertAssetPath("UI/Board"), "UI/Board");
    EXPECT_EQ(Text(LResources::Load("UI/Board")), "plain board");
}

TEST_F(LocalizationTest, LanguageSetsTheNumberCulture) {
    LocalizedDict::LoadText("Test", R"({"price":"{0} / {1:F2}"})");
    struct Case {
        LanguageEnum lang;
        std::string_view culture;
        std::string text;
    };
    // The decimal sign follows the culture: 1234.5 with F2 gives "1234.50" for en-US and "1234,50"
    // for fr-FR, without digit grouping. Vietnamese shares the French culture, and the undefined
    // value 77 ends up with en-US.
    const Case cases[] = {
        {LanguageEnum::en, "en-US", "1.5 / 1234.50"},
        {LanguageEnum::fr, "fr-FR", "1,5 / 1234,50"},
        {LanguageEnum::vi, "fr-FR", "1,5 / 1234,50"},
        {LanguageEnum::de, "de-DE", "1,5 / 1234,50"},
        {LanguageEnum::zht, "zh-TW", "1.5 / 1234.50"},
        {LanguageEnum::unkonwn, "en-US", "1.5 / 1234.50"},
        {static_cast<LanguageEnum>(77), "en-US", "1.5 / 1234.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        int calls = 0;
        // The handler refers to the loop's local counter, so it is removed before that counter
        // goes out of scope.
        const auto token =
            Localization::OnLanguageChanged().Add([&](LanguageEnum, LanguageEnum) { ++calls; });
        Localization::Init(c.lang);
        Localization::OnLanguageChanged().Remove(token);
        // One call per Init, even in the last row, where the language is unkonwn both before and
        // after.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Engine::NumberCulture::Current().name, c.culture);
        EXPECT_EQ(LocalizedUtil::T("price", 1.5f, 1234.5), c.text);
    }
    EXPECT_EQ(Localization::Language(), LanguageEnum::unkonwn);  // an undefined value
    // Every language finds its culture (unkonwn: en-US).
    for (LanguageEnum lang : AllLanguages()) {
        Localization::Init(lang);
        const std::string_view expected =
            lang == LanguageEnum::unkonwn ? "en-US" : CultureName(lang);
        EXPECT_EQ(Engine::NumberCulture::Current().name, expected) << LanguageName(lang);
    }
}

TEST_F(LocalizationTest, SystemLangFromLanguageFileElseDevice) {
    Engine::DataPaths::SetAssetsPath(root_);
    // The device language differs from the ones in the files, so a result of de shows that the
    // fallback was taken.
    Engine::SetSystemLanguage(Engine::SystemLanguage::German);
    const auto streaming = root_ / "StreamingAssets" / "language.txt";
    const auto downloaded = ZPlugin::Update::ResManager::FullDownloadDir() / "language";
    struct Case {
        std::string_view what;
        std::optional<std::string_view> file, download;
        LanguageEnum lang;
        bool warned;
    };
    // A file that is absent falls back silently, but one whose text names no defined language also
    // logs a warning. In the last row both files exist, and the downloaded "jp" beats "fr".
    const Case cases[] = {
        {"no file: the device", std::nullopt, std::nullopt, LanguageEnum::de, false},
        {"a name", " fr\n", std::nullopt, LanguageEnum::fr, false},
        {"a number", "1001", std::nullopt, LanguageEnum::zht, false},
        {"names nothing", "klingon", std::nullopt, LanguageEnum::de, true},
        {"undefined number", "1234", std::nullopt, LanguageEnum::de, true},
        {"a download wins", "fr", "jp", LanguageEnum::jp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share the same two paths, so leftovers from the previous row have to go first.
        std::filesystem::remove(streaming);
        std::filesystem::remove(downloaded);
        if (c.file) {
            Engine::FileSystem::CreateDirectories(streaming.parent_path());
            Engine::FileSystem::WriteAllText(streaming, *c.file);
        }
        if (c.download) Engine::FileSystem::WriteAllText(downloaded, *c.download);
        // Comes after the files are changed, so that the manager's view of the download folder
        // matches this row.
        manager_->ReadDownloadDir();
        Engine::Log::Capture log;
        EXPECT_EQ(Localization::SystemLang(), c.lang);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1u : 0u);
    }
    // The device language and assets path are process-wide and not covered by TearDown, so they
    // are put back here.
    Engine::SetSystemLanguage(std::nullopt);
    Engine::DataPaths::SetAssetsPath("assets");
}

TEST_F(LocalizationTest, LocalizedStreamingAssetsFallBackToThePlainPath) {
    Engine::DataPaths::SetAssetsPath(root_);
    Engine::FileSystem::CreateDirectories(root_ / "StreamingAssets" / "de");
    Engine::FileSystem::WriteAllText(root_ / "StreamingAssets" / "de" / "a.txt", "German a");
    Engine::FileSystem::WriteAllText(root_ / "StreamingAssets" / "b.txt", "plain b");
    Localization::Init(LanguageEnum::de);
    EXPECT_EQ(LResources::LoadStreamingAsset("a.txt")->Text(), "German a");
    EXPECT_EQ(LResources::LoadStreamingAsset("b.txt")->Text(), "plain b");
    // A missing streaming asset still yields a request object; the failure is in its error text,
    // unlike LResources::Load, which returns null.
    EXPECT_NE(LResources::LoadStreamingAsset("c.txt")->Error(), "");
    std::string got;
    LResources::LoadStreamingAssetAsync("b.txt", [&](auto request) { got = request->Text(); });
    for (int i = 0; i < 3; ++i)
        Engine::LoadQueue::Main().Poll();
    EXPECT_EQ(got, "plain b");
    Engine::DataPaths::SetAssetsPath("assets");
}

TEST(LocalizationLocale, DeviceTagsToLanguages) {
    struct Case {
        std::string_view tag;
        LanguageEnum lang;
    };
    // Script or region splits Chinese: CN, SG and Hans give zh, while TW, HK and Hant give zht.
    // For the other languages the region does not matter, suffixes such as ".UTF-8" or "@euro" are
    // ignored, and an unsupported, "C" or empty tag gives unkonwn.
    const Case cases[] = {
        {"zh_CN.UTF-8", LanguageEnum::zh}, {"zh_SG", LanguageEnum::zh},
        {"zh-Hans-CN", LanguageEnum::zh},  {"zh_TW.UTF-8", LanguageEnum::zht},
        {"zh_HK", LanguageEnum::zht},      {"zh-Hant", LanguageEnum::zht},
        {"en_GB.UTF-8", LanguageEnum::en}, {"fr_CA", LanguageEnum::fr},
        {"vi_VN", LanguageEnum::vi},       {"ja_JP", LanguageEnum::jp},
        {"ko_KR", LanguageEnum::kr},       {"pt_BR", LanguageEnum::pt},
        {"nl_BE@euro", LanguageEnum::nl},  {"C", LanguageEnum::unkonwn},
        {"sv_SE", LanguageEnum::unkonwn},  {"", LanguageEnum::unkonwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Localization::FromSystemLanguage(Engine::SystemLanguageFromLocale(c.tag)),
                  c.lang);
    }
}

TEST(LocalizedUtilText, NewLinesAndScripts) {
    // CR LF has to be taken as one break; replacing the two characters separately would put two
    // markers between a and b.
    EXPECT_EQ(LocalizedUtil::ReplaceNewLine("a\r\nb\rc\nd"), "a$$$b$$$c$$$d");
    // Recovery writes CR LF whatever the break was before, so a lone CR or LF does not come back
    // in its old form.
    EXPECT_EQ(LocalizedUtil::RecoverNewLine("a$$$b"), "a\r\nb");
    EXPECT_TRUE(LocalizedUtil::ContainChinese("abc中"));
    // Kana and Hangul do not count as Chinese.
    EXPECT_FALSE(LocalizedUtil::ContainChinese("かな한"));
    EXPECT_TRUE(LocalizedUtil::ContainChineseOrEnglish("123x"));
    EXPECT_FALSE(LocalizedUtil::ContainChineseOrEnglish("123 !"));
}

TEST(ShowByLang, TargetsOrItsOwnObjectFollowTheLanguage) {
    Engine::HeadlessRunner runner;
    Localization::Init(LanguageEnum::de);
    struct Case {
        std::vector<LanguageEnum> langs;
        bool show, withTargets, active;
    };
    // The rule under German: a listed language sets the object's active state to show, an unlisted
    // one to the opposite. Row three lists en with show false, so the target becomes active; the
    // empty list with show true hides the owner.
    const Case cases[] = {
        {{LanguageEnum::de}, false, true, false},
        {{LanguageEnum::de}, true, true, true},
        {{LanguageEnum::en}, false, true, true},
        {{LanguageEnum::en, LanguageEnum::de}, false, false, false},
        {{}, true, false, false},
    };
    for (const Case& c : cases) {
        Engine::SceneObject* owner = Engine::SceneObject::Create("owner");
        Engine::SceneObject* target = Engine::SceneObject::Create("target");
        // The owner stays inactive while the script's fields are filled in, so that activating it
        // below applies the finished settings.
        owner->SetActive(false);
        auto* script = owner->AddComponent<ShowByLang>();
        script->langs = c.langs;
        script->show = c.show;
        if (c.withTargets) script->Targets = {target};
        owner->SetActive(true);
        Engine::SceneObject* shown = c.withTargets ? target : owner;
        EXPECT_EQ(shown->activeSelf(), c.active);
        if (c.withTargets) {
            EXPECT_TRUE(owner->activeSelf());  // its own object is left alone
        }
    }
    Localization::Init(LanguageEnum::unkonwn);
}
