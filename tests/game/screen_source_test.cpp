// The screen sources: the shipped outputs are the checked sources expanded, each check refuses
// what it is for with its message, the text tables hold every key code looks up, and the atlas
// "UI" has every named sprite.
#include "tools/screen/screen_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/l_string.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/ui_module.h"
#include "framework/localization/localized_dict.h"

namespace {

namespace fs = std::filesystem;
// The build passes in the source directory, so the tests find the sources and assets whatever
// directory they run from.
const fs::path kRoot = PARKING_SOURCE_DIR;

// Loads the font on the first call and shares it with later ones. The result can be null, which is
// why tests that measure text assert it first.
std::shared_ptr<const Engine::UI::Font> Font() {
    static const std::shared_ptr<const Engine::UI::Font> font = Engine::UI::LoadCjkFont();
    return font;
}

// Expands the whole shipped source tree once and keeps the result for the tests that read it. The
// files in it are keyed by their path below assets, so they can be compared with the disk
// directly.
const ScreenTool::Generated& Shipped() {
    static const ScreenTool::Generated g =
        ScreenTool::GenerateAll(kRoot / "ui-src", kRoot / "assets", Font());
    return g;
}

// Compares in both directions: what the sources expand to must be on disk byte for byte, and a
// generated file on disk must still have a source behind it. The first catches an edited source or
// output, the second an output whose source was removed or renamed.
TEST(ScreenRegeneration, EveryOutputIsItsCheckedSourceExpanded) {
    ASSERT_TRUE(Font());
    const ScreenTool::Generated& g = Shipped();
    for (const std::string& p : g.problems)
        ADD_FAILURE() << p;
    std::set<std::string> made;
    for (const auto& [rel, bytes] : g.files) {
        made.insert(rel);
        const fs::path p = kRoot / "assets" / rel;
        ASSERT_TRUE(fs::exists(p)) << rel << " is not committed (run screen_tool)";
        EXPECT_EQ(ScreenTool::ReadAll(p), bytes) << rel << " differs from its source";
    }
    // The listed outputs count as known beside the files just made, so a path the generator lists
    // without giving its bytes is not reported as stale.
    const std::set<std::string> outputs(g.outputs.begin(), g.outputs.end());
    for (const char* dir : {"Resources", "Scenes"}) {
        for (const auto& e : fs::recursive_directory_iterator(kRoot / "assets" / dir)) {
            const std::string rel = fs::relative(e.path(), kRoot / "assets").generic_string();
            // Hand-made assets live in the same folders; IsGenerated keeps them out of the stale
            // check.
            if (e.is_regular_file() && ScreenTool::IsGenerated(rel)) {
                EXPECT_TRUE(made.count(rel) || outputs.count(rel)) << rel << " is stale";
            }
        }
    }
    // The sources whose classes land later wait, each with the first type it lacks.
    std::map<std::string, std::string> waiting(g.waiting.begin(), g.waiting.end());
    // The cells' bound clicks have their field: they ship.
    EXPECT_FALSE(waiting.count("templates/UI/Item/RewardItem.json"));
    EXPECT_FALSE(waiting.count("templates/UI/Item/PersonalItem.json"));
    EXPECT_FALSE(waiting.count("templates/UI/Wicket.json"));
    // A waiting source must have no output on disk, since that output would name a type the build
    // does not have.
    for (const auto& [source, type] : g.waiting)
        EXPECT_FALSE(fs::exists(kRoot / "assets" / g.bySource.at(source).output))
            << source << " waits for " << type << " but has an output";
}

// --- the checks, one fixture source a row --------------------------------------------------

ScreenTool::Inputs FixtureInputs() {
    // A small closed set of sprites, styles and texts, so the rows below depend on none of the
    // shipped art or tables. A name outside it, such as "Nope" or "NOKEY", is what makes a lookup
    // fail.
    ScreenTool::Inputs in;
    in.font = Font();
    in.sprites = {"Panel", "White", "Btn_Green", "Icon_Coin"};
    in.slicedSprites = {"Panel", "Btn_Green"};
    // The Green button names its label style itself, so a button label in the fixtures needs just
    // a key.
    in.styles = ScreenTool::Json::JToken::Parse(R"({
      "labels": {"Body": {"size": 40, "color": "#33415C"}, "Button": {"size": 48}},
      "buttons": {"Green": {"sprite": "Btn_Green", "label": "Button"}}})");
    // Fills the three indexes together: the tables of a key, the keys of a table and the texts of
    // a key. They must agree, since a key missing from one of them would look like a different
    // problem. The Chinese texts are one character each, so in the overflow row it is the English
    // text that is too wide.
    auto add = [&](const std::string& key, const std::string& table, const std::string& text) {
        in.keyTables[key].push_back(table);
        in.tableKeys[table].push_back(key);
        in.texts[key] = {table, {{"zh", "好"}, {"zht", "好"}, {"en", text}}};
    };
    add("K_OK", "T", "OK");
    add("K_LONG", "T", "A much longer English text than the button can hold");
    return in;
}

// Joins the pieces into one source document. `root` is a complete JSON object; `extra` goes
// between the path and the root, so it is either empty or ends with its own comma. With path UI/X,
// a root holding just the name R and no extra, the result is {"path": "UI/X", "root": {"name":
// "R"}}.
std::string Source(const std::string& path, const std::string& root,
                   const std::string& extra = "") {
    return R"({"path": ")" + path + "\", " + extra + R"("root": )" + root + "}";
}

// Each row breaks one rule and gives the message expected for it. A new check needs a row here
// whose source is otherwise correct, because the first problem reported is the one compared.
TEST(ScreenChecks, EachProblemIsRefusedWithItsMessage) {
    ASSERT_TRUE(Font());
    struct Row {
        const char* what;
        std::string path, root, extra;
        std::string message;  // the start of the one expected message
    };
    // The opening of a root that fills the screen, with its children array left open. A row that
    // uses it adds its children and closes both the array and the object.
    const std::string kid = R"({"name": "R", "rect": {"anchor": "stretch"}, "children": [)";
    // The path can matter to the result: a button in the middle of UI/GameBoard is refused for
    // leaving the HUD bands, while the focus test below accepts one in the middle of UI/X.
    const std::vector<Row> rows{
        {"unknown key", "UI/X", R"({"name": "R", "colour": 1})", "",
         "(root): unknown key \"colour\""},
        {"missing sprite", "UI/X", kid + R"({"name": "A", "image": {"sprite": "Nope"}}]})", "",
         "A: sprite \"Nope\" is not in the atlas \"UI\""},
        {"missing text key", "UI/X",
         kid +
             R"({"name": "A", "rect": {"size": [200, 80]}, "label": {"style": "Body", "key": "NOKEY"}}]})",
         "", "A: text key \"NOKEY\" is in no table"},
        {"en label overflowing its button", "UI/X",
         kid +
             R"({"name": "A", "rect": {"size": [300, 140]}, "button": {"style": "Green", "label": {"key": "K_LONG"}}}]})",
         "", "A/Face/Label: the en text \"A much longer"},
        {"outside the wide shape", "UI/X",
         kid +
             R"({"name": "A", "rect": {"anchor": [-0.5, 0.5, -0.5, 0.5], "pos": [600, 0], "size": [100, 100]}, "image": {"sprite": "Icon_Coin"}}]})",
         "", "A: outside the 1440x1920 screen"},
        {"HUD button outside the bands", "UI/GameBoard",
         kid + R"({"name": "btn", "rect": {"size": [200, 140]}, "button": {"style": "Green"}}]})",
         "", "btn: a control outside the HUD bands on the 1080x1920 screen"},
        {"spriteless image", "UI/X", kid + R"({"name": "A", "image": {"color": "#FF0000"}}]})", "",
         "A: an image without a sprite"},
        {"two siblings of one name", "UI/X", kid + R"({"name": "A"}, {"name": "A"}]})", "",
         "A: two siblings named \"A\""},
        {"declared widget missing", "UI/X", kid + "]}",
         R"("widgets": {"txtX": "Engine.UI.Text"}, )",
         "(root): declared widget \"txtX\" is missing"},
        {"declared widget of the wrong component", "UI/X",
         kid + R"({"name": "txtX", "image": {"sprite": "Icon_Coin"}}]})",
         R"("widgets": {"txtX": "Engine.UI.Text"}, )",
         "txtX: declared widget \"txtX\" has no Engine.UI.Text"},
        {"tween on a declared widget", "UI/X",
         kid +
             R"({"name": "img", "image": {"sprite": "Icon_Coin"}, "components": [{"type": "TweenScale"}]}]})",
         R"("widgets": {"img": "Engine.UI.Image"}, )",
         "img: declared widget \"img\" carries TweenScale (its code moves it)"},
        {"btnNotNow at scale 1", "UI/RewardBoard",
         kid +
             R"({"name": "btnNotNow", "rect": {"size": [300, 140]}, "button": {"style": "Green"}}]})",
         "", "btnNotNow: btnNotNow must start at scale 0"},
        {"path not the file's", "UI/Other", R"({"name": "R"})", "",
         "(root): \"path\" must be \"UI/X\""},
        {"unknown piece", "UI/X", kid + R"({"use": "Nope"}]})", "", "Nope: unknown piece \"Nope\""},
        {"toggle graphic not below it", "UI/X",
         kid + R"({"name": "T", "toggle": {"graphic": "Check"}}]})", "",
         "T: the toggle's graphic \"Check\" is not below it"},
        {"two widgets on one node", "UI/X",
         kid + R"({"name": "T", "toggle": {}, "input": {"style": "Body"}}]})", "",
         "T: more than one of \"button\", \"toggle\", \"input\""},
        {"focus item by hand on a button", "UI/X",
         kid +
             R"({"name": "B", "rect": {"size": [300, 140]}, "button": {"style": "Green"}, "components": [{"type": "ZPlugin.Focus.FocusItem"}]}]})",
         "", "B: a button gets its focus item from its kind"},
        {"button focus that is no focus item", "UI/X",
         kid +
             R"({"name": "B", "rect": {"size": [300, 140]}, "button": {"style": "Green", "focus": {"type": "ZPlugin.Focus.FocusRoot"}}}]})",
         "", "B: the focus type \"ZPlugin.Focus.FocusRoot\" is no focus item"},
        // Three 400-pixel cells a row do not fit the 1080 canvas: the grid's third column
        // leaves the screen, which only shows once the cells are placed as the layout places them.
        {"grid cell outside the screen", "UI/X",
         kid +
             R"({"name": "G", "rect": {"anchor": "stretch"}, "grid": {"cell": [400, 400], "columns": 3},)"
             R"( "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})",
         "", "G/C: outside the 1080x1920 screen"},
    };
    const ScreenTool::Inputs in = FixtureInputs();
    for (const Row& r : rows) {
        // The file name follows the row's path except for "UI/Other", which is expanded as
        // templates/UI/X.json. That mismatch between the file and the path it declares is what the
        // row tests.
        const std::string file =
            "templates/" + (r.path == "UI/Other" ? std::string("UI/X") : r.path) + ".json";
        const ScreenTool::Expansion e =
            ScreenTool::Expand(file, Source(r.path, r.root, r.extra), in);
        // Stops here when nothing was reported, because the next line reads the first problem.
        ASSERT_FALSE(e.problems.empty()) << r.what;
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test. The rows can therefore leave out the tail of a message, such as measured sizes.
        EXPECT_EQ(e.problems[0].rfind(file + ": " + r.message, 0), 0u)
            << r.what << ": " << e.problems[0];
        EXPECT_TRUE(e.text.empty()) << r.what << ": a source with a problem is never expanded";
    }
}

// Walks through the three outcomes of an expansion: problems, a type to wait for, or finished
// text. In the first two no output is wanted; the last also fixes where the output goes and what
// the tool adds by itself.
TEST(ScreenChecks, NotJsonUnregisteredTypesAndAGoodSource) {
    const ScreenTool::Inputs in = FixtureInputs();
    ScreenTool::Expansion bad = ScreenTool::Expand("templates/UI/X.json", "{\"path\": ", in);
    ASSERT_EQ(bad.problems.size(), 1u);
    // Just the start is compared, as the rest is the parser's own wording.
    EXPECT_EQ(bad.problems[0].rfind("templates/UI/X.json: not valid JSON: ", 0), 0u);

    // The same root serves the next two expansions, so the script type is the one difference
    // between the source that waits and the source that ships.
    const std::string root =
        R"({"name": "R", "rect": {"anchor": "stretch"}, "children": [{"name": "A", "rect": {"size": [400, 160]},)"
        R"( "button": {"style": "Green", "label": {"key": "K_OK"}}}]})";
    // A type that is not registered is no mistake in the source. The problems stay empty, the
    // type's name is returned in `waiting`, and the text is withheld.
    ScreenTool::Expansion waits = ScreenTool::Expand(
        "templates/UI/X.json",
        Source("UI/X", root, R"("scripts": [{"type": "Game.NotYetThere"}], )"), in);
    EXPECT_TRUE(waits.problems.empty());
    EXPECT_EQ(waits.waiting, "Game.NotYetThere");
    EXPECT_TRUE(waits.text.empty());

    ScreenTool::Expansion good =
        ScreenTool::Expand("templates/UI/X.json", Source("UI/X", root), in);
    ASSERT_TRUE(good.problems.empty()) << good.problems[0];
    // The output path is the source path with "templates" replaced by "Resources".
    EXPECT_EQ(good.output, "Resources/UI/X.json");
    // The button presses its face and the remote reaches it, keyed labels carry their
    // TextHelper, sliced sprites slice.
    for (const char* part : {"\"Engine.UI.Button\"", "\"AutoAudioBtn\"", "\"UIButtonScale\"",
                             "\"Face\"", "\"ZPlugin.Focus.FocusItem\"",
                             "\"ZLocalization.TextHelper\"", "\"K_OK\"", "\"Sliced\"", "0.92"})
        EXPECT_NE(good.text.find(part), std::string::npos) << part;
    // Expanding the same source twice must give identical text; the byte comparison with the
    // committed files depends on it.
    EXPECT_EQ(ScreenTool::Expand("templates/UI/X.json", Source("UI/X", root), in).text, good.text);
}

TEST(ScreenChecks, TogglesInputsAndGrids) {
    ScreenTool::Inputs in = FixtureInputs();
    // Every type counts as registered here, so the expansion cannot end up waiting for one and the
    // test sees the finished text.
    in.typeRegistered = [](const std::string&) { return true; };
    const std::string root = R"({"name": "R", "rect": {"anchor": "stretch"}, "children": [
      {"name": "tgl", "rect": {"pos": [0, 400], "size": [120, 120]}, "image": {"sprite": "Panel"},
       "toggle": {"graphic": "Check", "isOn": false},
       "children": [{"name": "Check", "image": {"sprite": "Icon_Coin"}}]},
      {"name": "inp", "rect": {"size": [720, 120]}, "image": {"sprite": "Panel"},
       "input": {"style": "Body", "placeholder": {"key": "K_OK"}, "contentType": "Password",
                 "characterLimit": 16, "sample": "abcdefghijklmnop"}},
      {"name": "cells", "rect": {"pos": [0, -500], "size": [840, 400]},
       "grid": {"cell": [200, 180], "spacing": [40, 40], "columns": 3, "align": "UpperCenter"},
       "children": [{"name": "A"}, {"name": "B"}, {"name": "Off", "active": false}, {"name": "C"},
                    {"name": "D"}]}]})";
    const ScreenTool::Expansion e =
        ScreenTool::Expand("templates/UI/X.json", Source("UI/X", root), in);
    ASSERT_TRUE(e.problems.empty()) << e.problems[0];
    const auto doc = ScreenTool::Json::JToken::Parse(e.text);
    // The children keep the order of the source: 0 is the toggle, 1 the input and 2 the grid.
    const auto kids = (*(*doc)["root"])["children"];
    // Returns the fields of the node's first component of the given type, or a null pointer when
    // it has none. Callers that read fields from the result assert it first.
    auto fields = [](const ScreenTool::JTokenPtr& node, const std::string& type) {
        const auto cs = (*node)["components"];
        for (int i = 0; i < cs->Count(); ++i)
            if ((*(*cs)[i])["type"]->AsString() == type) return (*(*cs)[i])["fields"];
        return ScreenTool::JTokenPtr();
    };
    const auto toggle = fields((*kids)[0], "Engine.UI.Toggle");
    ASSERT_TRUE(toggle);
    // References are written as paths from the node that holds them: "Check" is its child, and "."
    // further down is the toggle's own node.
    EXPECT_EQ((*toggle)["graphic"]->ToString(), R"({"path":"Check"})");
    // The fallback is true, so a missing isOn field fails the check instead of passing for false.
    EXPECT_FALSE((*toggle)["isOn"]->OptBool(true));
    EXPECT_EQ((*toggle)["targetGraphic"]->ToString(), R"({"path":"."})");
    EXPECT_TRUE(fields((*kids)[0], "AutoAudioBtn") != nullptr);

    // The input's hint is keyed, its text starts empty, and both are found by path.
    const auto input = fields((*kids)[1], "Engine.UI.InputField");
    ASSERT_TRUE(input);
    EXPECT_EQ((*input)["textComponent"]->ToString(), R"({"path":"Text"})");
    EXPECT_EQ((*input)["placeholder"]->ToString(), R"({"path":"Placeholder"})");
    EXPECT_EQ((*input)["contentType"]->AsString(), "Password");
    // The source names no child for the input; the tool makes the hint as its first child, under
    // the name the placeholder path refers to.
    const auto hint = (*(*(*kids)[1])["children"])[0];
    EXPECT_EQ((*hint)["name"]->AsString(), "Placeholder");
    EXPECT_EQ((*fields(hint, "ZLocalization.TextHelper"))["Key"]->AsString(), "K_OK");

    // Cells start where the layout puts them: three a row, the block centred, inactive ones
    // skipped (C is the third placed cell, D opens the second row).
    const auto grid = fields((*kids)[2], "Engine.UI.GridLayoutGroup");
    ASSERT_TRUE(grid);
    EXPECT_EQ((*grid)["constraint"]->AsString(), "FixedColumnCount");
    const auto cells = (*(*kids)[2])["children"];
    // The index counts the children as the source lists them, the inactive one included: 2 is
    // "Off", 3 is C and 4 is D.
    auto at = [&](int i) {
        return (*(*(*cells)[i])["rectTransform"])["anchoredPosition"]->ToString();
    };
    // Three cells of 200 with two gaps of 40 take 680 of the 840 width, leaving 80 on each side,
    // so the first centre is at 80 + 100 = 180 and half a cell height down, at -90. The third
    // column is two steps of 240 further, at 660. The second row is 180 + 40 lower, at -310.
    EXPECT_EQ(at(0), "[180,-90]");
    EXPECT_EQ(at(3), "[660,-90]");
    EXPECT_EQ(at(4), "[180,-310]");

    // An input too small for its longest sample is refused like any label.
    const std::string tight = R"({"name": "R", "rect": {"anchor": "stretch"}, "children": [
      {"name": "inp", "rect": {"size": [300, 120]}, "image": {"sprite": "Panel"},
       "input": {"style": "Body", "sample": "abcdefghijklmnop"}}]})";
    // The sample and style are those of the input above, which fits at a width of 720; here the
    // width is 300.
    const ScreenTool::Expansion t =
        ScreenTool::Expand("templates/UI/X.json", Source("UI/X", tight), in);
    ASSERT_FALSE(t.problems.empty());
    // The problem names the Text child the tool makes, not the input node the source declares.
    EXPECT_EQ(t.problems[0].rfind("templates/UI/X.json: inp/Text: the sample text", 0), 0u)
        << t.problems[0];
}

// Every button is reachable by the remote: one focus item each, a plain one or the variant its
// source names with its fields; the shipped outputs hold no button without one or with two.
TEST(ScreenChecks, EveryButtonCarriesOneFocusItem) {
    const ScreenTool::Inputs in = FixtureInputs();
    const std::string root = R"({"name": "R", "rect": {"anchor": "stretch"}, "children": [
      {"name": "A", "rect": {"pos": [0, 300], "size": [400, 160]}, "button": {"style": "Green"}},
      {"name": "B", "rect": {"size": [400, 160]}, "button": {"style": "Green",
       "focus": {"type": "ZPlugin.Focus.FocusItemPress", "fields": {"perSec": 10}}},
       "components": [{"type": "ZPlugin.Focus.FocusCancelItem"}]}]})";
    // A takes the default focus item. B names a variant with a field of its own and also carries a
    // cancel item by hand, which is allowed because it is not the button's focus item.
    const ScreenTool::Expansion e =
        ScreenTool::Expand("templates/UI/X.json", Source("UI/X", root), in);
    ASSERT_TRUE(e.problems.empty()) << e.problems[0];
    const auto kids = (*(*ScreenTool::Json::JToken::Parse(e.text))["root"])["children"];
    // Lists the component types of a node with repeats kept, so a focus item added twice shows up
    // as a count of 2.
    auto types = [](const ScreenTool::JTokenPtr& node) {
        std::vector<std::string> out;
        const auto cs = (*node)["components"];
        for (int i = 0; i < cs->Count(); ++i)
            out.push_back((*(*cs)[i])["type"]->AsString());
        return out;
    };
    const std::vector<std::string> a = types((*kids)[0]), b = types((*kids)[1]);
    EXPECT_EQ(std::count(a.begin(), a.end(), "ZPlugin.Focus.FocusItem"), 1);
    // The named variant replaces the plain item; having both would give the button two focus
    // items.
    EXPECT_EQ(std::count(b.begin(), b.end(), "ZPlugin.Focus.FocusItem"), 0);
    EXPECT_EQ(std::count(b.begin(), b.end(), "ZPlugin.Focus.FocusItemPress"), 1);
    EXPECT_EQ(std::count(b.begin(), b.end(), "ZPlugin.Focus.FocusCancelItem"), 1);
    EXPECT_NE(e.text.find(R"("perSec": 10)"), std::string::npos);

    // The second half checks the shipped outputs. It asks the registry whether a type is a
    // FocusItem, so derived variants count without being listed here.
    const Engine::TypeRegistry& reg = Engine::TypeRegistry::Get();
    const Engine::TypeInfo* focusItem = reg.Find("ZPlugin.Focus.FocusItem");
    ASSERT_TRUE(focusItem);
    // The walk takes documents and nodes alike: it enters a document through "root" or "objects"
    // and then follows "children". It is a std::function because it has to call itself by name.
    std::function<void(const std::string&, const ScreenTool::JTokenPtr&)> walk =
        [&](const std::string& file, const ScreenTool::JTokenPtr& node) {
            if (!node || !node->IsObject()) return;
            bool button = false;
            int focus = 0;
            if (const auto cs = (*node)["components"]; cs->IsArray())
                for (int i = 0; i < cs->Count(); ++i) {
                    const std::string t = (*(*cs)[i])["type"]->AsString();
                    button = button || t == "Engine.UI.Button";
                    // A type the registry does not know gives null and counts as no focus item.
                    const Engine::TypeInfo* ti = reg.Find(t);
                    focus += ti && ti->IsA(*focusItem) ? 1 : 0;
                }
            if (button) {
                // An expectation, not an assertion, so one run lists every button that is wrong,
                // with its file and name.
                EXPECT_EQ(focus, 1) << file << ": " << (*node)["name"]->OptString();
            }
            if (const auto ch = (*node)["children"]; ch->IsArray())
                for (int i = 0; i < ch->Count(); ++i)
                    walk(file, (*ch)[i]);
            if (const auto r = (*node)["root"]; r->IsObject()) walk(file, r);
            if (const auto objs = (*node)["objects"]; objs->IsArray())
                for (int i = 0; i < objs->Count(); ++i)
                    walk(file, (*objs)[i]);
        };
    // Outputs that are not JSON are skipped. The length is tested first because for a shorter name
    // the subtraction would wrap round and substr would throw.
    for (const auto& [rel, bytes] : Shipped().files)
        if (rel.size() > 5 && rel.substr(rel.size() - 5) == ".json")
            walk(rel, ScreenTool::Json::JToken::Parse(bytes));
}

// A screenshot shows the layout as a player sees it once it has opened: the language's texts,
// code-filled labels with their first sample, the "shot" overrides, and nothing of the screen
// code or of types the build lacks.
TEST(ScreenShots, TheLayoutInOneLanguageWithoutItsCode) {
    ScreenTool::Inputs in = FixtureInputs();
    // Types whose name starts with "Game." are treated as missing from the build, which covers
    // both the screen's script and the component on btnNotNow.
    in.typeRegistered = [](const std::string& t) { return t.rfind("Game.", 0) != 0; };
    // Setting a language is what turns the expansion into a screenshot; the end of the test clears
    // it to get the shipping behaviour back.
    in.shotLang = "en";
    // Each child shows one rule: a keyed label, a label with samples, a node that starts at scale
    // 0, and a node parked off screen at x -1200 that its own "shot" entry brings into view.
    const std::string root = R"({"name": "R", "rect": {"anchor": "stretch"}, "children": [
      {"name": "A", "rect": {"size": [400, 160]}, "button": {"style": "Green", "label": {"key": "K_OK"}}},
      {"name": "txtNum", "rect": {"pos": [0, 300], "size": [400, 100]},
       "label": {"style": "Body", "text": "0%", "sample": ["54%", "100%"]}},
      {"name": "btnNotNow", "scale": 0, "rect": {"pos": [0, -300], "size": [400, 100]},
       "image": {"sprite": "Panel"}, "components": [{"type": "Game.Later"}]},
      {"name": "imgSlide", "rect": {"pos": [-1200, 0], "size": [100, 100]}, "bleed": true,
       "image": {"sprite": "Panel"}, "shot": {"rect": {"pos": [0, -600], "size": [100, 100]}}}]})";
    // The "shot" override can also stand at the top of the source, keyed by node name; here it
    // shows btnNotNow at scale 1.
    const ScreenTool::Expansion e = ScreenTool::Expand(
        "templates/UI/X.json",
        Source("UI/X", root,
               R"("scripts": [{"type": "Game.Screen"}], "shot": {"btnNotNow": {"scale": 1}}, )"),
        in);
    ASSERT_TRUE(e.problems.empty()) << e.problems[0];
    // Nothing waits although two types are missing: a screenshot drops them instead.
    EXPECT_TRUE(e.waiting.empty());
    // The text helper goes as well, because the English text is already written into the label.
    for (const char* gone : {"Game.Screen", "Game.Later", "ZLocalization.TextHelper", "\"shot\""})
        EXPECT_EQ(e.text.find(gone), std::string::npos) << gone;
    for (const char* shown : {"\"OK\"", "\"54%\""})
        EXPECT_NE(e.text.find(shown), std::string::npos) << shown;
    const auto kids = (*(*ScreenTool::Json::JToken::Parse(e.text))["root"])["children"];
    // The override to scale 1 replaced the source's 0, and a scale of 1 is left out of the output,
    // so the key must be absent.
    EXPECT_FALSE((*(*(*kids)[2])["rectTransform"]).AsObject()->ContainsKey("scale"));
    EXPECT_EQ((*(*(*kids)[3])["rectTransform"])["anchoredPosition"]->ToString(), "[0,-600]");

    // Without a language the same source ships as it stands: it waits for the types it names.
    in.shotLang.clear();
    // Both the script's type and the component's type are missing, and just one is returned: the
    // one found on the node, not the one in "scripts".
    EXPECT_EQ(
        ScreenTool::Expand("templates/UI/X.json",
                           Source("UI/X", root, R"("scripts": [{"type": "Game.Screen"}], )"), in)
            .waiting,
        "Game.Later");
}

// Two sources whose names differ just in letter case must be refused, since on a file system that
// ignores case their outputs would be one file.
TEST(ScreenChecks, OutputsDistinctIgnoringCase) {
    const fs::path dir = fs::temp_directory_path() / "screen_case_test";
    // Clears what an interrupted earlier run may have left, as any extra source there would change
    // the number of problems.
    fs::remove_all(dir);
    fs::create_directories(dir / "src/templates/UI");
    for (const char* name : {"AlphaBG", "AlphaBg"}) {
        std::ofstream(dir / "src/templates/UI" / (std::string(name) + ".json"))
            << R"({"path": "UI/)" << name << R"(", "root": {"name": "R"}})";
    }
    // The tree holds the two templates and nothing else, no styles, texts or assets. The single
    // problem expected below shows that these gaps are not reported for such plain sources.
    const ScreenTool::Generated g = ScreenTool::GenerateAll(dir / "src", dir / "assets", Font());
    // Removed before the assertions, because a failed ASSERT leaves the test at once and would
    // leave the directory behind.
    fs::remove_all(dir);
    ASSERT_EQ(g.problems.size(), 1u);
    // The blame falls on the later name in byte order: "AlphaBG" sorts before "AlphaBg" because
    // capital G comes before small g.
    EXPECT_EQ(g.problems[0],
              "templates/UI/AlphaBg.json: its output Resources/UI/AlphaBg.json differs only in "
              "case from templates/UI/AlphaBG.json's");
}

// --- the text tables ----------------------------------------------------------------------

TEST(ScreenTables, EveryCodeKeyInOneTableWithThreeTexts) {
    const ScreenTool::Generated& g = Shipped();
    ASSERT_TRUE(g.problems.empty());
    // The tables are read again from their sources into one set of inputs, so a key found in two
    // files ends up with two entries in keyTables.
    ScreenTool::Inputs in;
    for (const fs::path& p : fs::directory_iterator(kRoot / "ui-src/texts")) {
        std::vector<std::string> problems;
        // The file name without its extension is the table's name, which is also the name of its
        // outputs further down.
        ScreenTool::ReadTable(p.stem().string(), ScreenTool::ReadAll(p), in, problems);
        EXPECT_TRUE(problems.empty());
    }
    for (int i = 0; i < GameClient::LString::COUNT; ++i) {
        const std::string key(GameClient::LString::All()[i]);
        // Looking up an unknown key adds an empty list, so a key that code uses but no table holds
        // fails here with its name and a size of 0. The assertion also stops the test before the
        // texts of such a key are read.
        ASSERT_EQ(in.keyTables[key].size(), 1u) << key;
        for (const std::string& lang : ScreenTool::Languages())
            EXPECT_FALSE(in.texts[key].byLang[lang].empty()) << key << " " << lang;
    }
    // Each language loads without a single complaint, and the plain table is the English one.
    for (const auto& [table, keys] : in.tableKeys) {
        const fs::path res = kRoot / "assets/Resources";
        EXPECT_EQ(ScreenTool::ReadAll(res / (table + ".json")),
                  ScreenTool::ReadAll(res / "en" / (table + ".json")));
        for (const std::string& lang : ScreenTool::Languages()) {
            // A new capture for each language, so a message is reported against the table and
            // language that caused it.
            Engine::Log::Capture log;
            ZPlugin::Localization::LocalizedDict::LoadText(
                table, ScreenTool::ReadAll(res / lang / (table + ".json")));
            EXPECT_EQ(log.Entries().size(), 0u) << table << " " << lang << "\n" << log.Text();
            // The dictionary is shared by the whole process. Emptying it keeps one language's keys
            // from being there when the next one loads.
            ZPlugin::Localization::LocalizedDict::Ins().Dict.clear();
        }
    }
}

// Table A has one correct entry, OK, whose placeholder stands at the end in Chinese and at the
// start in English: its position may differ. The other entries each break one rule, and TWICE is
// wrong just because table B holds it too.
TEST(ScreenTables, TheTableChecks) {
    ScreenTool::Inputs in;
    in.font = Font();
    std::vector<std::string> problems;
    ScreenTool::ReadTable("A", R"({
      "OK": {"zh": "金币{0}", "zht": "金幣{0}", "en": "{0} coins"},
      "EMPTY": {"zh": "好", "zht": "", "en": "Good"},
      "BLANK": {"zh": "好", "zht": "好", "en": "Good "},
      "PLACE": {"zh": "{0}%", "zht": "{0}%", "en": "{1}%"},
      "GLYPH": {"zh": "好", "zht": "好", "en": "Good 😀"},
      "TWICE": {"zh": "好", "zht": "好", "en": "Good"}})",
                          in, problems);
    ScreenTool::ReadTable("B", R"({"TWICE": {"zh": "好", "zht": "好", "en": "Good"}})", in,
                          problems);
    // Reading collects the texts without judging them; the faults above come out in CheckTables,
    // which needs all tables at once to find a repeated key.
    ASSERT_TRUE(problems.empty());
    const std::vector<std::string> found = ScreenTool::CheckTables(in);
    // The order is part of the check: sorted by key within a table, not as written in the source,
    // with the problem that spans tables last.
    const std::vector<std::string> expected{
        "texts/A.json: BLANK: the en text has outer blanks",
        "texts/A.json: EMPTY: no zht text",
        "texts/A.json: GLYPH: the en text has a character the font lacks (U+1F600)",
        "texts/A.json: PLACE: the en text has other placeholders than zh",
        "texts: TWICE: in more than one table (A, B)",
    };
    EXPECT_EQ(found, expected);
}

}  // namespace

// --- the art ------------------------------------------------------------------------------

#include "engine/render/texture.h"
#include "tools/art/art_assets.h"

namespace {

// Checks the drawn sprites, their names, packing and borders, and also the committed atlas image.
// A sprite that is redrawn or gets a new border has to pass the slicing rules at the end.
TEST(ScreenArt, EveryNamedSpriteInOneAtlasAndSlicingNeverBendsACorner) {
    const std::vector<Art::AtlasSprite> sprites = Art::UiSprites();
    std::set<std::string> names;
    // insert reports false for a name already in the set, so a repeated name is caught while the
    // set is being built.
    for (const Art::AtlasSprite& s : sprites)
        EXPECT_TRUE(names.insert(s.name).second) << s.name << " twice";
    // A lower bound, not the full list: a sprite missing from it is no failure, but removing or
    // renaming one of these is.
    std::vector<std::string> expected{
        "Panel",        "Panel_Inset",    "Ribbon",        "Pill",          "Toast",
        "Tab_On",       "Tab_Off",        "Bar_Track",     "Bar_Fill",      "Cell",
        "Cell_Back",    "White",          "Btn_Green",     "Btn_Orange",    "Btn_Blue",
        "Btn_Red",      "Btn_Grey",       "Round_Blue",    "Round_Green",   "Round_Orange",
        "Round_Purple", "Round_Red",      "Icon_Coin",     "Icon_Key",      "Icon_KeySlot",
        "Icon_Chest",   "Icon_ChestOpen", "Icon_Gift",     "Icon_Car",      "Icon_Park",
        "Icon_Skin",    "Icon_Video",     "Icon_SoundOn",  "Icon_SoundOff", "Icon_Undo",
        "Icon_Hint",    "Icon_Shop",      "Icon_Settings", "Icon_More",     "Icon_Social",
        "Icon_Lock",    "Icon_Check",     "Icon_Star",     "Icon_Trophy",   "Icon_Close",
        "Rays",         "Sparkle",        "Spinner",       "Emblem",        "Icon_Main_13"};
    // Adds 36 names, from "Icon_Park1", "Park1" and "Car1" up to number 12.
    for (int i = 1; i <= 12; ++i)
        for (const char* p : {"Icon_Park", "Park", "Car"})
            expected.push_back(p + std::to_string(i));
    for (int i = 1; i <= 5; ++i)
        expected.push_back("Skin" + std::to_string(i));
    for (const std::string& n : expected)
        EXPECT_TRUE(names.count(n)) << n << " is missing";
    // The sprites must fit a square of 2048 on each side; adding art that makes the packing taller
    // fails here.
    const Art::AtlasLayout layout = Art::PackShelves(sprites, 2048);
    EXPECT_LE(layout.width, 2048);
    EXPECT_LE(layout.height, 2048);

    // Around each sprite the atlas repeats its edge, so a stretched sprite samples no gap: the
    // flat "White" behind dims and the fader stays opaque to its sides.
    const auto atlas = Engine::Texture2D::Decode(
        ScreenTool::ReadAll(kRoot / "assets/Resources/Art/Textures/UIAtlas.png"));
    const auto doc =
        ScreenTool::Json::JToken::Parse(ScreenTool::ReadAll(kRoot / "assets/Resources/UI.atlas"));
    const auto list = (*doc)["sprites"];
    for (int i = 0; i < list->Count(); ++i) {
        const auto s = (*list)[i];
        if ((*s)["name"]->AsString() != "White") continue;
        const auto r = (*s)["rect"];
        // The rectangle is stored as x, y, width and height.
        const int x = (*r)[0]->OptInt(0), y = (*r)[1]->OptInt(0), w = (*r)[2]->OptInt(0),
                  h = (*r)[3]->OptInt(0);
        // One pixel beyond the middle of each side. For a rectangle at (10, 10) of 8 by 8 these
        // are (9, 14), (18, 14), (14, 9) and (14, 18).
        for (const auto& [px, py] : std::vector<std::pair<int, int>>{
                 {x - 1, y + h / 2}, {x + w, y + h / 2}, {x + w / 2, y - 1}, {x + w / 2, y + h}})
            EXPECT_EQ(atlas->GetPixel32(px, py).a, 255) << px << "," << py;
    }

    // A sliced sprite: its middle columns are all alike, and its middle rows have one shape (the
    // colour may grade from bottom to top), so stretching only repeats what the border leaves.
    for (const Art::AtlasSprite& s : sprites) {
        // A border of 0 marks a sprite that is not sliced, so it has no middle to check.
        if (s.border == 0) continue;
        const Art::Canvas& c = s.picture;
        const int b = s.border;
        // The two borders must leave at least one row and one column between them. With a width of
        // 64 and a border of 20 the middle columns are 20 to 43; without a middle, the loops below
        // would compare nothing and pass.
        ASSERT_LT(2 * b, std::min(c.width(), c.height())) << s.name;
        // Two pixels match when each compared channel differs by at most one and a half steps of
        // 255, which allows for rounding. Alpha is compared in either case, colour just on
        // request.
        auto same = [](const Art::Rgba& p, const Art::Rgba& q, bool colour) {
            const double e = 1.5 / 255;
            return std::fabs(p.a - q.a) <= e &&
                   (!colour || (std::fabs(p.r - q.r) <= e && std::fabs(p.g - q.g) <= e &&
                                std::fabs(p.b - q.b) <= e));
        };
        bool columns = true, rows = true;
        // Every row is compared with its own pixel at column b, the border rows included, because
        // the top and bottom edges are stretched sideways too.
        for (int y = 0; y < c.height(); ++y)
            for (int x = b; x < c.width() - b; ++x)
                columns = columns && same(c.at(x, y), c.at(b, y), true);
        // Every middle row is compared with row b over the full width, side borders included.
        // Colour is left out, so a vertical gradient passes while a change in outline does not.
        for (int y = b; y < c.height() - b; ++y)
            for (int x = 0; x < c.width(); ++x)
                rows = rows && same(c.at(x, y), c.at(x, b), false);
        EXPECT_TRUE(columns) << s.name << ": the middle columns differ";
        EXPECT_TRUE(rows) << s.name << ": the middle rows differ in shape";
    }
}

}  // namespace
