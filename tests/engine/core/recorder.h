// A behaviour that writes every callback it gets into one shared journal, for order tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace Engine::Testing {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

inline void Note(std::string s) {
    Journal().push_back(std::move(s));
}

/// Journal entries that start with `prefix`, in order.
inline std::vector<std::string> JournalOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : Journal()) {
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
}

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}

    /// Optional hooks run after the journal entry.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onFixed, onLate, onDisable,
        onDestroy;
    const std::string& id() const { return id_; }

protected:
    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Start() override { Run("Start", onStart); }
    void FixedUpdate() override { Run("FixedUpdate", onFixed); }
    void Update() override { Run("Update", onUpdate); }
    void LateUpdate() override { Run("LateUpdate", onLate); }
    void OnGUI() override { Note(id_ + ":OnGUI"); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }
    void OnApplicationPause(bool p) override { Note(id_ + (p ? ":Pause" : ":Resume")); }
    void OnApplicationQuit() override { Note(id_ + ":Quit"); }

private:
    void Run(const char* what, const std::function<void(Recorder&)>& hook) {
        Note(id_ + ":" + what);
        if (hook) hook(*this);
    }
    std::string id_;
};

/// A headless application with an empty journal.
struct Headless {
    Headless() { Journal().clear(); }
    ~Headless() { Journal().clear(); }
    HeadlessRunner runner{1.0 / 60.0,
                          {std::string(PARKING_SOURCE_DIR) + "/assets/ProjectSettings.json"}};
};

}  // namespace Engine::Testing
