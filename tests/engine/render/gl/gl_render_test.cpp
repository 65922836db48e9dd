// The OpenGL back end draws a small scene into a real window: an unlit red quad, a lit box, a
// green thick line, and a quad that shows what a second camera drew into a render texture. The
// pixels at known places must match within a tolerance.
//
// Without a display the test runs itself again under `xvfb-run` (a virtual X server); leak
// checking is off in that child, since the GL driver keeps allocations until exit.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/thick_line_renderer.h"

extern char** environ;

namespace Engine {
namespace {

constexpr const char* kChildFlag = "PARKING_GL_TEST_CHILD";

// Runs this very test again under xvfb-run; returns the child's exit status.
int RunUnderXvfb() {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    std::vector<std::string> args = {
        "xvfb-run", "-a", "-s", "-screen 0 640x480x24", self, "--gtest_filter=GlRenderTest.*"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {std::string(kChildFlag) + "=1"};
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        if (kv.rfind("ASAN_OPTIONS=", 0) == 0 || kv.rfind(kChildFlag, 0) == 0) continue;
        env.push_back(kv);
    }
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

void ExpectPixel(const Texture2D& shot, int x, int y, Color32 want, int tolerance,
                 const char* what) {
    const Color32 got = shot.GetPixel32(x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

SceneObject* Quad(const char* name, Vector3 at, Vector2 size, std::shared_ptr<const Material> m) {
    auto* o = SceneObject::Create(name);
    o->transform().SetPosition(at);
    o->AddComponent<MeshFilter>()->sharedMesh = Primitives::Quad(size);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    return o;
}

TEST(GlRenderTest, SmallSceneMatchesKnownPixels) {
    if (!HaveDisplay()) {
        ASSERT_EQ(std::getenv(kChildFlag), nullptr) << "xvfb-run gave no display";
        ASSERT_EQ(RunUnderXvfb(), 0) << "the GL test failed under xvfb-run (is xvfb installed?)";
        return;
    }
    HeadlessRunner runner;
    SdlWindow::Options options;
    options.width = 160;
    options.height = 120;
    options.vsync = false;
    SdlWindow window(options);
    Graphics::SetBackend(std::make_unique<GlRenderBackend>());

    // 160 x 120 pixels over 16 x 12 units: ten pixels a unit, origin at the centre.
    auto* camObject = SceneObject::Create("cam");
    camObject->transform().SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 6;
    cam->backgroundColor = Color::Black();
    cam->cullingMask = ~(1 << 8);

    auto red = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    red->SetColor(Color::Red());
    Quad("red quad", {-5, 2, 0}, {4, 4}, red);

    auto* light = SceneObject::Create("sun")->AddComponent<Light>();
    light->intensity = 0.5f;  // shines along +Z, straight at the box's front face
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f, 1));
    auto* box = SceneObject::Create("box");
    box->transform().SetPosition({0, 2, 0});
    box->AddComponent<MeshFilter>()->sharedMesh = Primitives::Box({3, 3, 3});
    auto lit = std::make_shared<Material>(Shader::Find("Lit/Diffuse"));
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);

    auto* road = SceneObject::Create("road")->AddComponent<ThickLineRenderer>();
    road->planeNormal = {0, 0, -1};  // a line in the screen's plane
    road->SetPoints(
        {{{-6, -4, 0}, 1.0f, Color::Green(), 0}, {{6, -4, 0}, 1.0f, Color::Green(), 0}});
    road->SetDirty();

    // A second camera draws a blue quad on layer 8 into a texture that a quad on screen shows.
    auto target = std::make_shared<RenderTexture>(32, 32);
    auto* rtObject = SceneObject::Create("rt cam");
    rtObject->transform().SetPosition({100, 0, -10});
    auto* rtCam = rtObject->AddComponent<Camera>();
    rtCam->orthographic = true;
    rtCam->orthographicSize = 1;
    rtCam->depth = 5;  // deeper than the screen's camera: it still draws first
    rtCam->cullingMask = 1 << 8;
    rtCam->backgroundColor = Color::Black();
    Graphics::SetTargetTexture(*rtCam, target);
    auto blue = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    blue->SetColor(Color::Blue());
    Quad("blue quad", {100, 0, 0}, {4, 4}, blue)->SetLayer(8);
    auto shows = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    shows->SetMainTexture(target);
    Quad("screen", {5, 2, 0}, {4, 4}, shows);

    Graphics::RenderFrame();
    auto shot = Graphics::CaptureScreen();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width(), 160);
    ASSERT_EQ(shot->height(), 120);
    // World (x, y) is pixel (80 + 10x, 60 + 10y), row 0 at the bottom.
    ExpectPixel(*shot, 30, 80, Color32(255, 0, 0), 3, "red quad");
    ExpectPixel(*shot, 80, 80, Color32(179, 179, 179), 6, "lit box: ambient + light");
    ExpectPixel(*shot, 80, 20, Color32(0, 255, 0), 3, "thick line");
    ExpectPixel(*shot, 130, 80, Color32(0, 0, 255), 3, "render texture");
    ExpectPixel(*shot, 5, 5, Color32(0, 0, 0), 3, "background");
    ExpectPixel(*shot, 80, 110, Color32(0, 0, 0), 3, "above the box");

    // A moved box is drawn where it now is: the mesh stays uploaded, the matrix follows.
    box->transform().SetPosition({0, -10, 0});
    Graphics::RenderFrame();
    shot = Graphics::CaptureScreen();
    ExpectPixel(*shot, 80, 80, Color32(0, 0, 0), 3, "box moved away");

    Graphics::SetTargetTexture(*rtCam, nullptr);
    Graphics::SetBackend(nullptr);
}

}  // namespace
}  // namespace Engine
