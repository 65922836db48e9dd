// The scripts that localize texts, images and fonts when their object is created.
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/asset_loader_registry.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/file_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/localization/image_sprite_reassign.h"
#include "framework/localization/localization.h"
#include "framework/localization/localized_dict.h"
#include "framework/localization/text_font_reassign.h"
#include "framework/localization/text_helper.h"
#include "tests/framework/support/scoped_store.h"
#include "tests/framework/support/temp_dir.h"

using namespace ZPlugin::Localization;
using Engine::SceneObject;
using Engine::UI::Font;
using Engine::UI::Image;
using Engine::UI::Text;
using ZPlugin::UI::ImageSpriteReassign;
using ZPlugin::UI::TextFontFix;
using ZPlugin::UI::TextFontReassign;

namespace {

// Font files of this test: a fixed-metrics font named by the file's content, so the
// language-folder order of font loads shows without a real font file.
const bool kTestFontLoader = [] {
    // The lambda runs once during static initialization, so the ".testfont" loader is in place
    // before the first test starts. The bool exists only to trigger it.
    Engine::AssetLoaderRegistry::Main().Register<Font>(
        {"testfont"},
        [](const Engine::AssetSource& s) { return Font::CreateFixed(std::string(s.bytes)); });
    return true;
}();

// A built-in store with plain and German atlases, sprites and fonts; German chosen.
class UIHelpersTest : public ::testing::Test {
protected:
    // The files are on disk before the store is opened over "res". The dictionary, the language
    // and the store are shared state that the scripts read when an object is created, so all of it
    // must stand before a test calls Make.
    void SetUp() override {
        root_ = temp_.Path();
        Write("Tex/Icons.png", Engine::Texture2D(16, 16).EncodeToPNG());
        Write("UI/Icons.atlas",
              R"({"texture": "Tex/Icons", "sprites": [{"name": "Star", "rect": [0, 0, 4, 2]}]})");
        // The German rect is 6x3 where the plain one is 4x2, so the size of a loaded sprite tells
        // which atlas it came from.
        Write("de/UI/Icons.atlas",
              R"({"texture": "Tex/Icons", "sprites": [{"name": "Star", "rect": [0, 0, 6, 3]}]})");
        Write("Icons/Star.png", Engine::Texture2D(5, 5).EncodeToPNG());
        Write("Fonts/Main.testfont", "plain main");
        Write("de/Fonts/Main.testfont", "German main");
        Engine::DataPaths::SetPersistentDataPath(root_ / "data");
        store_ = std::make_unique<FrameworkTest::ScopedStore>(root_ / "res");
        LocalizedDict::UnLoad();
        // "$$$" marks a line break inside a dictionary value: "a$$$b" is expected on screen as
        // "a\r\nb".
        LocalizedDict::LoadText("ScriptText", R"({"hello": "Hallo", "two": "a$$$b"})");
        Localization::Init(LanguageEnum::de);
    }
    // Dictionary, language and font provider outlive the fixture, so they are put back by hand. A
    // provider left in place would be called by later tests, and the one that records requests
    // refers to a local variable of its test.
    void TearDown() override {
        LocalizedDict::UnLoad();
        Localization::Init(LanguageEnum::unkonwn);
        TextFontReassign::onFontReq = {};
        store_.reset();
    }
    void Write(const std::string& path, std::string_view bytes) {
        const auto file = root_ / "res" / path;
        Engine::FileSystem::CreateDirectories(file.parent_path());
        Engine::FileSystem::WriteAllText(file, bytes);
    }
    // An object whose components are set up before it wakes, as scene data does.
    template <class Setup>
    static SceneObject* Make(const std::string& name, Setup setup,
                             Engine::Transform* parent = nullptr) {
        SceneObject* o =
            parent ? SceneObject::Create(name, *parent, true) : SceneObject::Create(name, true);
        // Components added to an inactive object do not run their creation step yet. If the object
        // stayed active, a helper would run inside AddComponent, before its key or path is set.
        o->SetActive(false);
        setup(*o);
        o->SetActive(true);
        return o;
    }

    // Members are destroyed in reverse order, so the temporary folder is declared first to outlive
    // everything that works on files in it.
    FrameworkTest::TempDir temp_;
    Engine::HeadlessRunner runner_;
    std::filesystem::path root_;
    std::unique_ptr<FrameworkTest::ScopedStore> store_;
};

}  // namespace

TEST_F(UIHelpersTest, TextHelperLocalizesOnCreationAndItsDebugOperations) {
    struct Case {
        const char* key;
        const char* shown;
    };
    // The rows cover a plain hit, a value with a line break, a missing key and an empty key, which
    // leaves the authored text alone.
    const Case cases[] = {
        {"hello", "Hallo"},
        {"two", "a\r\nb"},
        {"nokey", "nokey"},  // a missing key shows the key
        {"", "as authored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Text* text = nullptr;
        ZLocalization::TextHelper* helper = nullptr;
        Make("Label", [&](SceneObject& o) {
            text = o.AddComponent<Text>();
            text->SetText("as authored");
            helper = o.AddComponent<ZLocalization::TextHelper>();
            helper->Key = c.key;
            // This differs from the authored text and from each expected text, so a restored
            // origin cannot be mistaken for a text that was never changed.
            helper->OriginStringValue = "origin";
        });
        EXPECT_EQ(text->text(), c.shown);

        helper->DebugRecover();  // only an empty text is put back
        EXPECT_EQ(text->text(), c.shown);
        text->SetFont(Font::CreateFixed());
        // Cleaning removes both text and font. With the text now empty, the next DebugRecover does
        // write the origin string, whatever the key was.
        helper->DebugClean();
        EXPECT_EQ(text->text(), "");
        EXPECT_EQ(text->font(), nullptr);
        helper->DebugRecover();
        EXPECT_EQ(text->text(), "origin");
    }
    // Without a text component nothing happens.
    Make("Bare",
         [](SceneObject& o) { o.AddComponent<ZLocalization::TextHelper>()->Key = "hello"; });
}

TEST_F(UIHelpersTest, ImageSpriteReassignTakesTheLanguageSpriteOrNone) {
    // With autoResize the expected size is the sprite's native size, which also identifies the
    // sprite; without it the size stays at the 50x50 set below.
    struct Case {
        const char* atlasPath;
        const char* spriteName;
        bool autoResize;
        bool hasSprite;
        Engine::Vector2 size;
    };
    const Case cases[] = {
        {"UI/Icons", "Star", true, true, {6, 3}},  // the German atlas first
        {"UI/Icons", "Star", false, true, {50, 50}},
        {"UI/Icons", "Moon", false, false, {50, 50}},
        {"UI/Missing", "Star", false, false, {50, 50}},
        {"", "Icons/Star", true, true, {5, 5}},  // a sprite asset; no German one: the plain path
        {"", "Icons/Moon", false, false, {50, 50}},
    };
    // Each image starts with this sprite, so a failed lookup must show as a cleared image and not
    // as the old picture left standing.
    auto old =
        Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(2, 2), Engine::Rect(0, 0, 2, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.atlasPath) + " " + c.spriteName);
        Image* image = nullptr;
        Make("Icon", [&](SceneObject& o) {
            o.rectTransform()->sizeDelta = {50, 50};
            image = o.AddComponent<Image>();
            image->SetSprite(old);
            auto* r = o.AddComponent<ImageSpriteReassign>();
            r->atlasPath = c.atlasPath;
            r->spriteName = c.spriteName;
            r->autoResize = c.autoResize;
        });
        // For "UI/Icons" and "Moon" the atlas exists but the name does not: the sprite ends null
        // and the size stays 50x50. "Star" with autoResize gives a sprite and 6x3.
        EXPECT_EQ(image->sprite() != nullptr, c.hasSprite);
        EXPECT_NE(image->sprite(), old);
        EXPECT_EQ(image->rectTransform().sizeDelta, c.size);
    }

    // An image named by reference on another object; no image at all does nothing.
    Image* other = SceneObject::Create("Other", true)->AddComponent<Image>();
    // This object has no Image of its own, so the script can only work through the reference set
    // here.
    Make("Pointer", [&](SceneObject& o) {
        auto* r = o.AddComponent<ImageSpriteReassign>();
        r->image = Engine::Ref<Image>(other);
        r->atlasPath = "UI/Icons";
        r->spriteName = "Star";
    });
    ASSERT_NE(other->sprite(), nullptr);
    EXPECT_EQ(other->sprite()->nativeSize(), Engine::Vector2(6, 3));
    Make("Nothing",
         [](SceneObject& o) { o.AddComponent<ImageSpriteReassign>()->atlasPath = "UI/Icons"; });
}

TEST_F(UIHelpersTest, TextFontReassignFromTheProviderOrTheLanguageFolder) {
    // The font is assigned when the object is created, so each call builds a new label to see the
    // current language and provider.
    auto reassigned = [&](const char* path) {
        Text* text = nullptr;
        Make("Label", [&](SceneObject& o) {
            text = o.AddComponent<Text>();
            o.AddComponent<TextFontReassign>()->fontPath = path;
        });
        return text->font();
    };
    ASSERT_NE(reassigned("Fonts/Main"), nullptr);
    // The expected name is the last part of the path, not the text "German main" from the file. It
    // cannot tell the two language versions apart, so the font objects are compared further down.
    EXPECT_EQ(reassigned("Fonts/Main")->Name(), "Main");
    EXPECT_EQ(reassigned("Fonts/Missing"), nullptr);
    Localization::Init(LanguageEnum::fr);  // no French folder: the plain font
    const auto plain = reassigned("Fonts/Main");
    Localization::Init(LanguageEnum::de);
    const auto german = reassigned("Fonts/Main");
    // Both must exist first: a null font compared with a loaded one would also count as different.
    ASSERT_TRUE(plain && german);
    EXPECT_NE(plain, german);

    const auto provided = Font::CreateFixed("Provided");
    std::vector<std::string> asked;
    TextFontReassign::onFontReq = [&](const std::string& path) {
        asked.push_back(path);
        return provided;
    };
    // The font comes from the provider although German is chosen and a German file exists, so a
    // set provider goes before the language folder.
    EXPECT_EQ(reassigned("Fonts/Main"), provided);
    // The provider is asked once and gets the path as written on the component, without a "de/"
    // prefix.
    EXPECT_EQ(asked, std::vector<std::string>{"Fonts/Main"});
}

TEST_F(UIHelpersTest, TextFontFixPassesRebuildsToActiveReassignsBelowIt) {
    const auto fontA = Font::CreateFixed("A"), fontB = Font::CreateFixed("B");
    SceneObject* root = SceneObject::Create("Root", true);
    // Texts switched off do not hear the rebuild themselves: only the fix reaches them.
    auto label = [&](const char* name, const std::shared_ptr<const Font>& font,
                     Engine::Transform& parent) {
        Text* text = nullptr;
        Make(
            name,
            [&](SceneObject& o) {
                text = o.AddComponent<Text>();
                text->SetFont(font);
                text->SetEnabled(false);
                // The provider is replaced for each label before it wakes, so the reassign script
                // keeps the label on its own font; the path is left unset and ignored. The font is
                // captured by value because the provider outlives this call.
                TextFontReassign::onFontReq = [font](const std::string&) { return font; };
                o.AddComponent<TextFontReassign>();
            },
            &parent);
        return text;
    };
    Text* usesA = label("UsesA", fontA, root->transform());
    Text* usesB = label("UsesB", fontB, root->transform());
    // This label hangs below one that uses the other font, so the search must go on past a text
    // that does not match.
    Text* deepA = label("DeepA", fontA, usesB->transform());
    Text* hiddenA = label("HiddenA", fontA, root->transform());
    // Switched off after creation, so its font is already assigned and only its inactive state can
    // keep the rebuild away.
    hiddenA->sceneObject().SetActive(false);
    root->AddComponent<TextFontFix>();

    auto rebuiltOnly = [&](const Font& font) {
        // Rebuilding first clears the dirty flags, so what is read afterwards comes from this one
        // event and not from setup or an earlier call.
        for (Text* t : {usesA, usesB, deepA, hiddenA})
            t->Rebuild();
        Font::textureRebuilt().Invoke(&font);
        return std::vector<bool>{usesA->verticesDirty(), usesB->verticesDirty(),
                                 deepA->verticesDirty(), hiddenA->verticesDirty()};
    };
    // For font A, usesA and deepA are marked; usesB has another font and hiddenA is inactive. For
    // font B only usesB is left.
    EXPECT_EQ(rebuiltOnly(*fontA), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(rebuiltOnly(*fontB), (std::vector<bool>{false, true, false, false}));

    // Destroyed, the fix no longer listens.
    Engine::DestroyImmediate(root->GetComponent<TextFontFix>());
    EXPECT_EQ(rebuiltOnly(*fontA), (std::vector<bool>{false, false, false, false}));
}
