// A screen stack under test: a UIModOf stack on an overlay canvas (with a raycaster and the event
// system), small templates made in code whose roots carry recorder behaviours, and a trace of
// every callback they get ("HUD.Show", "HUD.Pause(true)", "HUD.off" for a disable, ...).
//
// Hooks run after a recorder logged an event ("Dialog.Close"), once, so a row can open or close
// screens from inside a callback. `Shape()` writes the stack as pages of groups of items:
// "[+HUD@0][+Black@20 +Dialog@40] / [+Board@0]" (+ active, - inactive, x destroyed; @ the
// canvas order).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/stack/ui_mod.h"

namespace StackTests {

struct Trace {
    std::vector<std::string> lines;
    std::map<std::string, std::function<void()>> hooks;
    void Add(const std::string& line) {
        lines.push_back(line);
        auto it = hooks.find(line);
        if (it == hooks.end()) return;
        auto hook = std::move(it->second);
        hooks.erase(it);
        hook();
    }
};
inline Trace* gTrace = nullptr;

/// Logs its six callbacks and its enable steps as "<tag>.<event>".
class Recorder : public ZUI::UIBehaviour {
public:
    std::string tag;
    int shows = 0;

    void Log(const std::string& what) {
        if (gTrace) gTrace->Add((tag.empty() ? name() : tag) + "." + what);
    }
    void OnUIShow(const ZUI::UIArgs& args) override {
        ++shows;
        Log("Show");
        UIBehaviour::OnUIShow(args);
    }
    void OnUIClose() override { Log("Close"); }
    void OnUIPause(bool cover) override { Log(cover ? "Pause(true)" : "Pause(false)"); }
    void OnUIResume(bool fromCover) override { Log(fromCover ? "Resume(true)" : "Resume(false)"); }
    void OnUISpawned() override { Log("Spawned"); }
    void OnUIDespawn() override { Log("Despawn"); }

protected:
    void OnEnable() override { Log("on"); }
    void OnDisable() override { Log("off"); }
};

/// A recorder with a typed handler (int, string).
class ArgRecorder : public Recorder {
public:
    int score = 0;
    std::string text;
    void OnUIShowArgs(int s, std::string t) {
        score = s;
        text = std::move(t);
        Log("Args");
    }
};

class TestMod : public ZUI::UIModOf<TestMod> {};

/// The stack and its templates.
struct StackFixture : Engine::UI::UIFrame {
    Trace trace;
    TestMod* stack = nullptr;
    std::map<std::string, ZUI::UITemplate> templates;

    StackFixture() {
        gTrace = &trace;
        stack = canvas->sceneObject().AddComponent<TestMod>();
        Make("HUD", {"HUD"}, false);
        Make("Two", {"A1", "A2"}, true);
        Make("Black", {"Black"}, false);
        Make("Dialog", {"Dialog"}, false);
        Make("Board", {"Board"}, false);
        Step();
        trace.lines.clear();
    }
    ~StackFixture() { gTrace = nullptr; }

    /// A template: a full-screen image whose root carries one recorder per tag.
    ZUI::UITemplate Make(const std::string& name, const std::vector<std::string>& tags, bool typed,
                         Engine::Vector2 size = {1080, 1920}) {
        Engine::SceneObject* root = Engine::SceneObject::CreateDormant(name, true);
        Engine::RectTransform& rt = *root->rectTransform();
        rt.anchorMin = rt.anchorMax = Engine::Vector2(0.5f, 0.5f);
        rt.sizeDelta = size;
        root->AddComponent<Engine::UI::Image>();
        for (const std::string& tag : tags) {
            Recorder* r =
                typed ? root->AddComponent<ArgRecorder>() : root->AddComponent<Recorder>();
            r->tag = tag;
        }
        return templates[name] = Engine::SceneTemplate::Adopt(*root);
    }

    std::vector<ZUI::UITemplate> T(std::initializer_list<const char*> names) {
        std::vector<ZUI::UITemplate> out;
        for (const char* n : names)
            out.push_back(n ? templates.at(n) : nullptr);
        return out;
    }

    static std::string ItemText(const ZUI::UIItem& item) {
        Engine::SceneObject* ins = item.Instance.Get();
        if (!ins) return "x";
        std::string s = (ins->activeSelf() ? "+" : "-") + ins->name();
        if (Engine::UI::Canvas* c = item.InstanceCanvas.Get()) {
            s += "@" + std::to_string(c->sortingOrder);
        }
        return s;
    }
    std::string Shape() const {
        std::string out;
        for (const auto& page : stack->Pages) {
            if (!out.empty()) out += " / ";
            for (const auto& group : page->Groups) {
                out += "[";
                for (std::size_t i = 0; i < group->Items.size(); ++i)
                    out += (i ? " " : "") + ItemText(group->Items[i]);
                out += "]";
            }
        }
        return out;
    }
};

}  // namespace StackTests
