// The desktop edition's entry point: a 540 x 960 portrait window (resizable) with an OpenGL 3.3
// core context, the mouse as the pointer, and the frame loop. It opens the stored level (or
// --level N) with the client and the persistent managers made as the start scene will make them.
//
//   parking [--headless] [--level N | --scene NAME] [--frames N] [--screenshot FILE]
//
// --headless runs without a window (null renderer) for --frames frames (60 by default);
// --level plays a level; --scene opens any scene by name, without the game around it;
// --screenshot renders --frames frames (1 by default) in the window and saves the last one as a
// PNG. On the board: draw roads with the mouse, U undoes, Enter goes on after a win.
// --record-solution (for level authors) prints, on every win, the roads drawn as the "solution"
// of the level's source file levels/<N>.json. A second copy of the game on the same data folder
// logs "another copy of the game is using <folder>": the window quits, a headless run goes on
// without saving.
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

#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/application.h"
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
#include "game/game_seams.h"
#include "screens/game_boot.h"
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
};

constexpr const char* kUsage =
    "usage: parking [--headless] [--level N | --scene NAME] [--frames N] [--screenshot FILE]\n"
    "               [--record-solution]\n";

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

// On every win, prints the drawn roads as the solution of the level's source file.
void RecordSolutions() {
    auto win = Game::GameSeams::ShowGamePassDialog;
    Game::GameSeams::ShowGamePassDialog = [win] {
        if (win) win();
        const Screens::LevelKeys* keys = Screens::LevelKeys::Ins();
        const Game::GameManager* gm = Game::GameManager::Ins();
        if (keys == nullptr || gm == nullptr) return;
        const auto source = Engine::DataPaths::AssetsPath().parent_path() / "levels" /
                            (std::to_string(keys->level) + ".json");
        std::string text;
        if (Engine::FileSystem::Exists(source)) text = Engine::FileSystem::ReadAllText(source);
        std::printf("Level %d, for %s:\n%s\n", keys->level, source.string().c_str(),
                    Screens::SolutionJson(*gm, text).c_str());
        std::fflush(stdout);
    };
}

int Run(const Options& options) {
    using namespace Engine;
    // Two copies on one data folder would drop each other's saves. The second one logs it; the
    // window quits (there is no screen to say it on), a headless run goes on without saving.
    if (!Platform::Start() && !options.headless) return 1;
    ApplicationOptions appOptions;
    appOptions.projectSettingsPath = (DataPaths::AssetsPath() / "ProjectSettings.json").string();
    Application app(nullptr, appOptions);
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

    bool levelFailed = false;
    auto& scenes = SceneManager::Get();
    scenes.SetSceneFolder(DataPaths::AssetsPath() / "Scenes");
    if (!options.scene.empty()) {
        if (!scenes.CanLoad(options.scene)) {
            std::fprintf(stderr, "parking: no scene \"%s\"\n", options.scene.c_str());
            return 1;
        }
        auto op = scenes.LoadScene(options.scene);
        if (!op->error().empty()) {
            std::fprintf(stderr, "parking: %s\n", op->error().c_str());
            return 1;
        }
    } else {
        if (options.level > Screens::GameBoot::ShippedLevels()) {
            std::fprintf(stderr, "parking: level %d does not ship (levels 1 to %d do)\n",
                         options.level, Screens::GameBoot::ShippedLevels());
            return 1;
        }
        // The level loads once the client has started (after the app side's "init" answer).
        auto start = [&app, &levelFailed, level = options.level] {
            if (!Screens::GameBoot::LoadLevel(Screens::GameBoot::StartLevel(level))) {
                levelFailed = true;
                app.RequestQuit();
            }
        };
        if (Screens::GameBoot::CreatePersistent(start) == nullptr) {
            std::fputs("parking: the client could not start (see the log)\n", stderr);
            return 1;
        }
        if (options.recordSolution) RecordSolutions();
    }

    const int frames =
        options.frames.value_or(options.headless ? 60 : (options.screenshot.empty() ? 0 : 1));
    int done = 0;
    int status = 0;
    // Without vsync (virtual displays, some drivers) the loop paces itself to the target rate.
    using Clock = std::chrono::steady_clock;
    auto nextFrame = Clock::now();
    while (!app.quitRequested()) {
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
    if (levelFailed) status = 1;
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
