/*
 * Measures the frame rate over short windows in Update and shows the latest result in OnGUI. The
 * two meet only in fps, which keeps its value until the next window closes, so the label holds
 * still between measurements.
 */
#include "framework/util/show_fps.h"

#include "engine/core/format/composite_format.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/reflect/reflect.h"

namespace BraeUtility {

void ShowFPS::Start() {
    Behaviour::Start();
    style = Engine::GuiStyle{};
}

void ShowFPS::Update() {
    Behaviour::Update();
    ++frames;
    const float now = Engine::Time::realtimeSinceStartup();
    // The strict comparison keeps the divisor above zero for a non-negative updateInterval. With
    // 0.1, 6 frames over 0.12 seconds give 50.
    if (now > lastInterval + updateInterval) {
        fps = static_cast<float>(frames) / (now - lastInterval);
        frames = 0;
        lastInterval = now;
    }
}

void ShowFPS::OnGUI() {
    Behaviour::OnGUI();
    const float height = static_cast<float>(Engine::Screen::Height());
    // A height of 1280 gives s = 2, so a fontSize of 16 is drawn at 32.
    const float s = height / 640.0f;
    style.fontSize = static_cast<int>(static_cast<float>(fontSize) * s);
    style.textColor = fps < 30 ? Engine::Color::Red() : Engine::Color::Green();
    Engine::Gui::Label(Engine::Rect(100 * s, height - 100, 100 * s, 20 * s),
                       "fps " + Engine::ToText(fps, "F2"), style);
}

ENGINE_REFLECT(ShowFPS) {
    Engine::Class<ShowFPS, Engine::Behaviour>("BraeUtility.ShowFPS")
        .Field("fontSize", &ShowFPS::fontSize)
        .Field("updateInterval", &ShowFPS::updateInterval);
}

}  // namespace BraeUtility
