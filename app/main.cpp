// The desktop edition's entry point: a 540 x 960 portrait window (resizable) with an OpenGL 3.3
// core context, the mouse as the pointer, and the frame loop. It opens the start scene "Menu",
// whose boot starts the client, loads the stored level and shows the HUD.
//
//   parking [--headless] [--level N | --scene NAME] [--frames N] [--screenshot FILE] [--tv]
//
// --headless runs without a window (null renderer) for --frames frames (60 by default);
// --level (for developers) stores level N as the current one before the boot loads it (coins and
// keys stay); --scene opens any scene by name, without the game around it; --screenshot renders
// --frames frames (1 by default) in the window, each 1/60 s of game time, and saves the last one
// as a PNG.
// --tv (for developers) plays the TV edition: the build configuration's TVMode reads true.
// --record-solution (for level authors) prints, on every win, the roads drawn as the "solution"
// of the level's source file levels/<N>.json, N taken from the loaded scene's name. A second copy
// of the game on the same data folder logs "another copy of the game is using <folder>": the window
// quits, a headless run goes on without saving.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "client/client_config.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/gui/gui_renderer.h"
#include "engine/input/input.h"
#include "engine/native/desktop_native_side.h"
#include "engine/net/web_request_manager.h"
#include "engine/physics/physics.h"
#include "engine/platform/data_paths.h"
#include "engine/platform/device.h"
#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_module.h"
#include "game/game_manager.h"
#include "screens/boot/mod_menu.h"
#include "screens/solution_recorder.h"
#include "services/ads/desktop_ad_overlay.h"

namespace {

struct Options {
    bool headless = false;
    std::string scene;
    int level = 0;
    std::string screenshot;
    std::optional<int> frames;
    bool recordSolution = false;
    bool tv = false;
};

constexpr const char* kUsage =
    "usage: parking [--headless] [--level N | --scene NAME] [--frames N] [--screenshot FILE]\n"
    "               [--record-solution] [--tv]\n";

bool PositiveNumber(const char* text, int& out) {
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), out);
    return ec == std::errc() && *end == '\0' && out >= 1;
}

bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            const char* v = value("a scene name");
            if (!v) return false;
            o.scene = v;
        } else if (a == "--level") {
            const char* v = value("a level number");
            if (!v) return false;
            if (!PositiveNumber(v, o.level)) {
                error = "--level needs a positive number, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (a == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--frames") {
            const char* v = value("a number of frames");
            if (!v) return false;
            int n = 0;
            if (!PositiveNumber(v, n)) {
                error = "--frames needs a positive number, not \"" + std::string(v) + "\"";
                return false;
            }
            o.frames = n;
        } else if (a == "--record-solution") {
            o.recordSolution = true;
        } else if (a == "--tv") {
            o.tv = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            error = "unknown option \"" + std::string(a) + "\"";
            return false;
        }
    }
    if (o.level > 0 && !o.scene.empty()) {
        error = "--level and --scene exclude each other";
        return false;
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs the window: leave out --headless";
        return false;
    }
    return true;
}

// The level number of a loaded level scene ("Level_12" -> 12), or 0.
int LevelOfScene(const std::string& name) {
    constexpr std::string_view prefix = "Level_";
    if (name.rfind(prefix, 0) != 0) return 0;
    int level = 0;
    const char* digits = name.c_str() + prefix.size();
    return PositiveNumber(digits, level) ? level : 0;
}

// On every win, prints the drawn roads as the solution of the level's source file. Looked at once
// a frame: the win leaves the board as it is until the next level loads.
void RecordSolutions(Engine::Application& app) {
    // Frame steps run from copies: the board already reported lives outside the step.
    auto reported = std::make_shared<Engine::Ref<Game::GameManager>>();
    app.AddToSlot(Engine::FrameSlot::Poll, "RecordSolution", [reported] {
        Game::GameManager* gm = Game::GameManager::Ins();
        if (gm == nullptr || !gm->isWin || reported->Get() == gm) return;
        *reported = gm;
        const int level = LevelOfScene(Engine::SceneManager::GetActiveScene().name());
        const auto source = Engine::DataPaths::AssetsPath().parent_path() / "levels" /
                            (std::to_string(level) + ".json");
        std::string text;
        if (Engine::FileSystem::Exists(source)) text = Engine::FileSystem::ReadAllText(source);
        std::printf("Level %d, for %s:\n%s\n", level, source.string().c_str(),
                    Screens::SolutionJson(*gm, text).c_str());
        std::fflush(stdout);
    });
}

int Run(const Options& options) {
    using namespace Engine;
    // Two copies on one data folder would drop each other's saves. The second one logs it; the
    // window quits (there is no screen to say it on), a headless run goes on without saving.
    if (!Platform::Start() && !options.headless) return 1;
    ApplicationOptions appOptions;
    appOptions.projectSettingsPath = (DataPaths::AssetsPath() / "ProjectSettings.json").string();
    // A screenshot run steps its clock by 1/60 s a frame: frame N shows the game N/60 s in, however
    // fast the machine draws.
    std::unique_ptr<ManualFrameClock> steppedClock;
    if (!options.screenshot.empty()) steppedClock = std::make_unique<ManualFrameClock>();
    ManualFrameClock* stepped = steppedClock.get();
    Application app(std::move(steppedClock), appOptions);
    // The frame's modules, in slot order where they share one.
    Input::Install(app);
    Physics::Install(app);
    UI::Install(app);
    UI::InstallDefaultFonts();
    AudioSystem::Get().Install(app);
    Graphics::Install(app);
    GuiRenderer::Install(app);
    // Step 5: asynchronous loads, web requests and the app side's answers; step 11: the
    // preference store (the core also runs that slot on pause, resume and quit).
    app.AddToSlot(FrameSlot::Poll, "Platform", [] { Platform::Poll(); });
    auto web =
        std::make_shared<WebRequestManager>([] { return Time::realtimeSinceStartupAsDouble(); });
    WebRequestManager::Install(web);
    app.AddToSlot(FrameSlot::Poll, "WebRequests", [web] { web->Poll(); });
    auto native = std::make_shared<DesktopNativeSide>(
        std::string(DataPaths::kApplicationId),
        DesktopNativeSettings::Load(DataPaths::AssetsPath() / "Desktop" / "native_desktop.json"));
    native->SetQuitHandler([&app] { app.RequestQuit(); });
    native->SetOpenUrlHandler([](const std::string& url) { Device::OpenURL(url); });
    GameClient::DesktopAdOverlay::Install(*native);
    NativeSide::Install(native);
    app.AddToSlot(FrameSlot::Poll, "NativeSide", [side = native] { side->Tick(); });
    app.AddToSlot(FrameSlot::SavePrefs, "Preferences", [] { Platform::SaveIfDirty(); });

    std::unique_ptr<SdlWindow> window;
    if (!options.headless) {
        window = std::make_unique<SdlWindow>(SdlWindow::Options{});
        Graphics::SetBackend(std::make_unique<GlRenderBackend>());
        Input::SetSource(window->MakeInputSource());
        // Sound only with the window; headless runs keep the silent device.
        if (auto device = SdlAudioDevice::Open()) AudioSystem::Get().SetDevice(std::move(device));
    }

    auto& scenes = SceneManager::Get();
    scenes.SetSceneFolder(DataPaths::AssetsPath() / "Scenes");
    const std::string scene = options.scene.empty() ? "Menu" : options.scene;
    if (!scenes.CanLoad(scene)) {
        std::fprintf(stderr, "parking: no scene \"%s\"\n", scene.c_str());
        return 1;
    }
    if (options.level > 0) {
        const std::string level = "Level_" + std::to_string(options.level);
        if (!scenes.CanLoad(level)) {
            std::fprintf(stderr, "parking: level %d does not ship (no scene \"%s\")\n",
                         options.level, level.c_str());
            return 1;
        }
        ModMenu::developerLevel = options.level;
    }
    GameClient::ClientConfig::developerTVMode = options.tv;
    auto op = scenes.LoadScene(scene);
    if (!op->error().empty()) {
        std::fprintf(stderr, "parking: %s\n", op->error().c_str());
        return 1;
    }
    if (options.recordSolution) RecordSolutions(app);

    const int frames =
        options.frames.value_or(options.headless ? 60 : (options.screenshot.empty() ? 0 : 1));
    int done = 0;
    int status = 0;
    // Without vsync (virtual displays, some drivers) the loop paces itself to the target rate.
    using Clock = std::chrono::steady_clock;
    auto nextFrame = Clock::now();
    while (!app.quitRequested()) {
        if (stepped) stepped->AdvanceSeconds(1.0 / 60.0);
        app.RunFrame();
        ++done;
        if (!options.screenshot.empty() && done == frames) {
            auto shot = Graphics::CaptureScreen();
            if (!shot) {
                std::fputs("parking: the renderer keeps no pixels\n", stderr);
                status = 1;
            } else {
                FileSystem::WriteAllBytes(options.screenshot, shot->EncodeToPNG());
                std::printf("parking: saved %s (%dx%d)\n", options.screenshot.c_str(),
                            shot->width(), shot->height());
            }
        }
        if (window) window->SwapBuffers();
        if (frames > 0 && done >= frames) break;
        if (window && !window->vsync() && options.screenshot.empty()) {
            const int rate = Screen::TargetFrameRate() > 0 ? Screen::TargetFrameRate() : 60;
            nextFrame += std::chrono::microseconds(1000000 / rate);
            const auto now = Clock::now();
            if (nextFrame < now) nextFrame = now;
            std::this_thread::sleep_until(nextFrame);
        }
    }
    app.Shutdown();
    NativeSide::Install(nullptr);
    WebRequestManager::Install(nullptr);
    // The GL objects go before the context does.
    Graphics::SetBackend(nullptr);
    Input::SetSource(nullptr);
    AudioSystem::Get().SetDevice(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "parking: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "parking: %s\n", e.what());
        return 1;
    }
}
