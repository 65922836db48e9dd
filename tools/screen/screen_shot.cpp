/*
 * Turns expanded UI sources, or the sprites of the UI atlas, into half-size PNG files by running
 * the engine in a GL window. RenderOne and RenderAll expand the sources for a language and give
 * them to a Painter, which steps the scene, captures a frame and saves it through Halved and Png.
 * Templates are first set on a camera and canvas by Stage; scenes go in whole, and RenderKit
 * builds its own page. A Painter sets global engine state, so two must not overlap. Without a
 * display, RunUnderXvfb has to run before any drawing, since it restarts the program under a
 * virtual one.
 */
#include "tools/screen/screen_shot.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/asset_store.h"
#include "engine/platform/file_system.h"
#include "engine/reflect/field_codec.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/gl/sdl_window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_module.h"
#include "tools/screen/screen_source.h"

// POSIX leaves the declaration of this variable to the program. RunUnderXvfb copies it for the
// child.
extern char** environ;

namespace ScreenShot {

namespace {

namespace fs = std::filesystem;
namespace Json = ZPlugin::Data::Json;
using Json::JTokenPtr;

// Set in the environment of the restarted program. Finding it while there is still no display
// means the restart did not help, which keeps RunUnderXvfb from starting itself without end.
constexpr const char* kChildFlag = "PARKING_SCREEN_TOOL_XVFB";
// Frames stepped before the picture: the opening tweens (fades, pops, slides) are over by then.
constexpr int kSettleFrames = 120;

// --- PNG -----------------------------------------------------------------------------------

void PutBE32(std::string& s, std::uint32_t v) {
    // PNG numbers have their highest byte first: 1080 (0x438) is written as 00 00 04 38.
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(static_cast<char>((v >> shift) & 0xFF));
}
// `type` must have at least four characters, as exactly four are read from it.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum at the end covers the type and the
    // data. That is why the two are joined in `body` before the CRC is taken.
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    PutBE32(out, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

/// Reduces a picture to at most 256 colours by median cut (boxes of the colour histogram split
/// at their weighted median along their longest side), so it can be stored with a palette.
void Quantize(std::vector<std::uint8_t>& rgb) {
    // Colours are packed as 0xRRGGBB and counted by pixels. The loop reads three bytes at a time,
    // so the size of `rgb` must be a multiple of three.
    std::map<std::uint32_t, std::uint32_t> histogram;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        ++histogram[(std::uint32_t(rgb[i]) << 16) | (std::uint32_t(rgb[i + 1]) << 8) | rgb[i + 2]];
    // Few enough colours already: the pixels stay exactly as they are.
    if (histogram.size() <= 256) return;
    struct Entry {
        std::uint8_t c[3];
        std::uint32_t count;
    };
    // The boxes below are index ranges over this one array. Together they cover it without gaps or
    // overlaps, and a split reorders entries only inside its own box.
    std::vector<Entry> entries;
    for (const auto& [c, n] : histogram)
        entries.push_back({{std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)}, n});
    struct Span {
        std::size_t begin, end;
    };
    std::vector<Span> boxes{{0, entries.size()}};
    // Gives the length of the box's longest side and puts its channel into `axis`. On a tie the
    // earlier channel wins, as a later one has to be strictly longer.
    auto extent = [&](const Span& b, int& axis) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (std::size_t i = b.begin; i < b.end; ++i)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min<int>(lo[k], entries[i].c[k]);
                hi[k] = std::max<int>(hi[k], entries[i].c[k]);
            }
        axis = 0;
        for (int k = 1; k < 3; ++k)
            if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
        return hi[axis] - lo[axis];
    };
    // Each round splits one box in two, so the count grows by one until it reaches 256.
    while (boxes.size() < 256) {
        std::size_t pick = boxes.size();
        double bestScore = 0;
        int bestAxis = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            // A box with a single colour cannot be divided.
            if (boxes[b].end - boxes[b].begin < 2) continue;
            int axis = 0;
            const int range = extent(boxes[b], axis);
            double weight = 0;
            for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i)
                weight += entries[i].count;
            // Weighs colour spread against pixel count, with the root damping large flat areas. A
            // range of 10 over 400 pixels scores 200 and goes before a range of 40 over 9 pixels,
            // which scores 120.
            const double score = range * std::sqrt(weight);
            if (range > 0 && score > bestScore) {
                bestScore = score;
                pick = b;
                bestAxis = axis;
            }
        }
        if (pick == boxes.size()) break;
        // A copy, not a reference: `boxes[pick]` is overwritten before `b.end` is used for the
        // second half, and push_back may move the array.
        const Span b = boxes[pick];
        std::sort(entries.begin() + std::ptrdiff_t(b.begin),
                  entries.begin() + std::ptrdiff_t(b.end),
                  [&](const Entry& p, const Entry& q) { return p.c[bestAxis] < q.c[bestAxis]; });
        double total = 0, run = 0;
        for (std::size_t i = b.begin; i < b.end; ++i)
            total += entries[i].count;
        std::size_t cut = b.begin + 1;
        // Stops at the entry where half of the pixels are reached, and in any case before the last
        // one, so neither half is empty. Counts 5, 1, 2 (half is 4) cut after the first entry;
        // counts 1, 1, 6 never reach 4 in time and cut after the second, leaving the 6 alone.
        for (std::size_t i = b.begin; i + 1 < b.end; ++i) {
            run += entries[i].count;
            cut = i + 1;
            if (run >= total / 2) break;
        }
        boxes[pick] = {b.begin, cut};
        boxes.push_back({cut, b.end});
    }
    // From each original colour to the mean of its box.
    std::map<std::uint32_t, std::uint32_t> mapped;
    for (const Span& b : boxes) {
        // The mean is weighted by pixels: 10 on three pixels and 20 on one give 50 / 4 = 12.5,
        // rounded to 13. No box is empty, so `n` is above zero, and a mean of byte values still
        // fits a byte when rounded.
        double sum[3] = {0, 0, 0}, n = 0;
        for (std::size_t i = b.begin; i < b.end; ++i) {
            for (int k = 0; k < 3; ++k)
                sum[k] += double(entries[i].c[k]) * entries[i].count;
            n += entries[i].count;
        }
        std::uint32_t mean = 0;
        for (int k = 0; k < 3; ++k)
            mean = (mean << 8) | std::uint32_t(std::lround(sum[k] / n));
        for (std::size_t i = b.begin; i < b.end; ++i)
            mapped[(std::uint32_t(entries[i].c[0]) << 16) | (std::uint32_t(entries[i].c[1]) << 8) |
                   entries[i].c[2]] = mean;
    }
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        // The lookup cannot fail: the keys of `mapped` are the histogram's colours, which were
        // gathered from these same pixels.
        const std::uint32_t m = mapped.at((std::uint32_t(rgb[i]) << 16) |
                                          (std::uint32_t(rgb[i + 1]) << 8) | rgb[i + 2]);
        rgb[i] = std::uint8_t(m >> 16), rgb[i + 1] = std::uint8_t(m >> 8),
        rgb[i + 2] = std::uint8_t(m);
    }
}

/// An opaque RGB picture (rows top first) as a small PNG: reduced to a palette of 256 colours,
/// each row with its best filter, deflated at the highest level.
std::string Png(int w, int h, std::vector<std::uint8_t> rgb) {
    // Has to come first: the indices below are single bytes, which hold only because at most 256
    // colours are left. `rgb` is taken by value, so the caller's pixels are not changed.
    Quantize(rgb);
    // Gathers the distinct colours with a placeholder index. Boxes may share a mean, so there can
    // be fewer colours than boxes.
    std::map<std::uint32_t, int> colours;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        colours.emplace((rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2], 0);
    std::string raw, plte;
    int index = 0;
    // The map runs in colour order, so the index a colour gets is also the position of its three
    // bytes in `plte`. Numbering and appending have to stay in the same loop.
    for (auto& [c, i] : colours) {
        i = index++;
        plte += static_cast<char>(c >> 16);
        plte += static_cast<char>((c >> 8) & 0xFF);
        plte += static_cast<char>(c & 0xFF);
    }
    std::vector<std::uint8_t> indices(std::size_t(w) * h);
    for (std::size_t p = 0; p < indices.size(); ++p)
        indices[p] = static_cast<std::uint8_t>(
            colours.at((rgb[3 * p] << 16) | (rgb[3 * p + 1] << 8) | rgb[3 * p + 2]));
    // Palette rows compress best unfiltered or with "up".
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = &indices[std::size_t(y) * w];
        // The test for `y > 0` comes first because the top row has no row before it to compare
        // with.
        const bool same = y > 0 && std::equal(row, row + w, row - w);
        // Each row starts with its filter type: 0 stores the indices as they are, 2 ("up") stores
        // differences from the row above. "Up" is used only for a row equal to the one above,
        // where all differences are zero and pack to almost nothing.
        raw.push_back(static_cast<char>(same ? 2 : 0));
        for (int x = 0; x < w; ++x)
            raw.push_back(static_cast<char>(same ? 0 : row[x]));
    }
    // zlib reads `packedSize` as the room available and writes back the bytes used, so the buffer
    // starts at the worst case and is trimmed afterwards.
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9);
    packed.resize(packedSize);
    std::string out("\x89PNG\r\n\x1a\n", 8), ihdr;
    PutBE32(ihdr, static_cast<std::uint32_t>(w));
    PutBE32(ihdr, static_cast<std::uint32_t>(h));
    // Eight bits per index, then colour type 3, which is a palette picture and makes the PLTE
    // chunk compulsory ahead of IDAT.
    ihdr += static_cast<char>(8);
    ihdr += static_cast<char>(3);
    // Compression method, filter method and no interlacing. The explicit length is needed, as a
    // string built from the bare literal would end at its first zero byte.
    ihdr += std::string("\0\0\0", 3);
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "PLTE", plte);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", "");
    return out;
}

/// The frame at half size (each pixel the mean of four), rows top first.
std::vector<std::uint8_t> Halved(const Engine::Texture2D& shot, int& w, int& h) {
    // Whole-number division: 1080x1920 becomes 540x960, and an odd last column or row is dropped,
    // which keeps the 2x2 reads inside the picture.
    w = shot.width() / 2;
    h = shot.height() / 2;
    std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const Engine::Color32 c = shot.GetPixel32(2 * x + dx, 2 * y + dy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                }
            // Texture rows run from the bottom; the file's from the top.
            const std::size_t p = (std::size_t(h - 1 - y) * w + x) * 3;
            // Adding 2 rounds to the nearest value instead of down: a sum of 10 gives 12 / 4 = 3.
            // The largest sum, 1020, gives 255 and still fits.
            for (int k = 0; k < 3; ++k)
                rgb[p + std::size_t(k)] = static_cast<std::uint8_t>((sum[k] + 2) / 4);
        }
    }
    return rgb;
}

// --- the stage -----------------------------------------------------------------------------

/// The UI camera and canvas of the start scene (camera mode, 1080x1920 reference) and, for the
/// HUD and dialogs, the board background with two cars, so they show in context.
JTokenPtr Stage(const JTokenPtr& layout, bool backdrop, double refW, double refH,
                const std::string& background) {
    // The id 990001 ties the canvas to its camera, so both places must carry the same number. The
    // code below reaches camera, canvas and scaler by their positions in these arrays; a change of
    // order here has to be matched there.
    JTokenPtr scene = Json::JToken::Parse(R"({"schema": 1, "objects": [
      {"id": 990001, "name": "UICamera", "transform": {"position": [0, 10000, -1000]},
       "components": [{"type": "Engine.Camera", "fields": {"orthographic": true,
         "orthographicSize": 960, "nearClipPlane": 1, "farClipPlane": 2000, "depth": 10,
         "backgroundColor": [0, 0, 0, 1]}}]},
      {"name": "Canvas", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
       "components": [{"type": "Engine.UI.Canvas", "fields": {"renderMode": "ScreenSpaceCamera",
         "worldCamera": {"ref": 990001}, "planeDistance": 1000}},
        {"type": "Engine.UI.CanvasScaler"}],
       "children": []}]})");
    // An orthographic size is half the visible height, so a reference height of 1920 gives 960,
    // and the view is as tall as the reference page.
    JTokenPtr camera = (*(*(*(*scene)["objects"])[0])["components"])[0];
    (*camera)["fields"]->Set("orthographicSize", JTokenPtr(refH / 2));
    JTokenPtr canvas = (*(*scene)["objects"])[1];
    JTokenPtr scaler = (*(*canvas)["components"])[1];
    JTokenPtr sf = Json::JToken::Parse("{}");
    sf->Set("referenceResolution", ScreenTool::detail::Arr({refW, refH}));
    scaler->Set("fields", sf);
    JTokenPtr kids = (*canvas)["children"];
    JTokenPtr back = Json::JToken::Parse(R"({"name": "Backdrop",
      "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                        "sizeDelta": [0, 0]},
      "components": [{"type": "Engine.UI.Image", "fields": {"raycastTarget": false}}]})");
    JTokenPtr bf = (*(*(*back)["components"])[0])["fields"];
    // With the board shown, `background` is not used; otherwise a white sprite is tinted with that
    // colour.
    if (backdrop) {
        bf->Set("sprite", JTokenPtr(std::string("BG/Skin1")));
        // Two cars parked on the board, as a level shows them under its HUD.
        JTokenPtr cars = Json::JToken::Parse(R"([
          {"name": "Car1", "rectTransform": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "anchoredPosition": [-200, 140], "sizeDelta": [216, 288]},
           "components": [{"type": "Engine.UI.Image", "fields": {
             "sprite": {"atlas": "UI", "sprite": "Car1"}, "preserveAspect": true,
             "raycastTarget": false}}]},
          {"name": "Car2", "rectTransform": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "anchoredPosition": [230, -300], "sizeDelta": [216, 288]},
           "components": [{"type": "Engine.UI.Image", "fields": {
             "sprite": {"atlas": "UI", "sprite": "Car3"}, "preserveAspect": true,
             "raycastTarget": false}}]}])");
        back->Set("children", cars);
    } else {
        bf->Set("sprite", JTokenPtr(Json::JToken::Parse(R"({"atlas": "UI", "sprite": "White"})")));
        double c[4];
        ScreenTool::detail::Colour(background, c);
        bf->Set("color", ScreenTool::detail::Arr({c[0], c[1], c[2], c[3]}));
    }
    // The backdrop goes in ahead of the layout so that the layout shows over it.
    kids->AsArray()->Add(back);
    if (layout) kids->AsArray()->Add(layout);
    return scene;
}

/// One GL window for every picture of a run.
class Painter {
public:
    // The order matters: the UI module is installed on the runner's app, the window exists before
    // the GL backend that draws into it, and the resolver is set before the default fonts are
    // installed.
    Painter(const fs::path& assets, int width, int height) : store_(assets / "Resources") {
        Engine::UI::Install(runner_.app());
        Engine::SdlWindow::Options options;
        options.title = "screen_tool";
        options.width = width;
        options.height = height;
        options.resizable = false;
        options.vsync = false;
        window_ = std::make_unique<Engine::SdlWindow>(options);
        window_->RefreshSize();
        Engine::Graphics::SetBackend(std::make_unique<Engine::GlRenderBackend>());
        // The resolver keeps `this`, so the Painter must stay at its address until the destructor
        // clears the resolver.
        Engine::SetAssetResolver([this](const std::string& path, const Engine::AssetType& type) {
            return store_.Load(path, type);
        });
        Engine::UI::InstallDefaultFonts();
    }
    ~Painter() {
        // Runs while the members are still alive: the backend goes before the window it draws
        // into, and the resolver before the store it reads.
        Engine::Graphics::SetBackend(nullptr);
        Engine::SetAssetResolver(nullptr);
    }

    /// Draws the scene-data file `scene` and writes it at half size into `file`.
    bool Paint(const JTokenPtr& scene, const fs::path& file) {
        // Kept so that exactly the objects of this picture can be removed afterwards; the runner
        // is shared by all pictures of a Painter.
        std::vector<Engine::SceneObject*> roots;
        {
            // The layout loads on its own: what it binds to (screen code) is left out, and
            // those references are only warned about.
            Engine::Log::Capture quiet;
            roots = Engine::SceneLoader::BuildText(scene->ToFormatString(),
                                                   Engine::DataSource::Patched, file.string())
                        .roots;
            for (Engine::SceneObject* r : roots)
                Engine::SceneManager::GetActiveScene().AddRoot(*r);
            // 120 steps of 1/60 second make two seconds of game time. They run inside the block so
            // that warnings from these frames are captured as well.
            runner_.StepFrames(kSettleFrames);
        }
        Engine::Graphics::RenderFrame();
        auto shot = Engine::Graphics::CaptureScreen();
        // Removes this picture's objects and gives the engine one step to deal with it, so they do
        // not show up in the next picture. This comes before the check of `shot`, so a failed
        // capture is cleaned up too.
        for (Engine::SceneObject* r : roots)
            Engine::Destroy(r);
        runner_.Step();
        if (!shot) {
            std::fputs("screen_tool: the renderer keeps no pixels\n", stderr);
            return false;
        }
        int w = 0, h = 0;
        const std::vector<std::uint8_t> rgb = Halved(*shot, w, h);
        // A bare file name has an empty parent path, and then there is no folder to make.
        if (!file.parent_path().empty()) fs::create_directories(file.parent_path());
        Engine::FileSystem::WriteAllBytes(file, Png(w, h, rgb));
        std::printf("screen_tool: saved %s (%dx%d, %ju bytes)\n", file.string().c_str(), w, h,
                    static_cast<std::uintmax_t>(fs::file_size(file)));
        return true;
    }

private:
    // Members are destroyed in reverse order, so the runner, declared first, outlives the window
    // and the store. Its step is 1/60 second.
    Engine::HeadlessRunner runner_{1.0 / 60.0, Engine::ApplicationOptions{""}};
    std::unique_ptr<Engine::SdlWindow> window_;
    Engine::AssetStore store_;
};

/// The name a source's pictures take: the last part of its path ("GameBoard", "Menu").
std::string ShotName(const std::string& path) {
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is returned.
    return path.substr(path.rfind('/') + 1);
}

/// Screens are drawn over the board; the cells and the flying coin, which live inside boards,
/// on the boards' panel colour.
bool OverBoard(const ScreenTool::Expansion& e) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return e.output.rfind("Resources/UI/Item/", 0) != 0;
}

// For template outputs only: the layout is under "root". PaintSource sends scene outputs another
// way, as they are complete documents.
JTokenPtr LayoutOf(const ScreenTool::Expansion& e) {
    JTokenPtr doc = Json::JToken::Parse(e.text);
    return (*doc)["root"];
}

/// The expanded sources for pictures in `lang`; false (with the problems printed) when a source
/// has problems.
bool Expanded(const fs::path& src, const fs::path& assets, const std::string& lang,
              ScreenTool::Generated& g) {
    // The same font is handed to the expansion, so without it no source is expanded at all.
    const std::shared_ptr<const Engine::UI::Font> font = Engine::UI::LoadCjkFont();
    if (!font) {
        std::fputs("screen_tool: the font wqy-microhei is not installed\n", stderr);
        return false;
    }
    g = ScreenTool::GenerateAll(src, assets, font, lang);
    for (const std::string& p : g.problems)
        std::printf("problem: %s\n", p.c_str());
    return g.problems.empty();
}

// Chooses by the output path: anything under "Scenes/" is painted as it is, the rest is put on a
// 1080x1920 stage. The pale background colour shows only where OverBoard is false.
bool PaintSource(Painter& painter, const ScreenTool::Expansion& e, const fs::path& file) {
    // The start scene brings its own camera and canvas.
    if (e.output.rfind("Scenes/", 0) == 0) return painter.Paint(Json::JToken::Parse(e.text), file);
    return painter.Paint(Stage(LayoutOf(e), OverBoard(e), 1080, 1920, "#DCE6F3"), file);
}

}  // namespace

// Returns 0 when the picture was saved, 1 when something failed and 2 for an unknown language. The
// language is checked first, so a wrong one is refused even for "ui-kit", which does not use it.
int RenderOne(const fs::path& src, const fs::path& assets, const std::string& name,
              const std::string& lang, const fs::path& file) {
    if (lang != "zh" && lang != "zht" && lang != "en") {
        std::fprintf(stderr, "screen_tool: unknown language \"%s\" (zh, zht, en)\n", lang.c_str());
        return 2;
    }
    if (name == "ui-kit") return RenderKit(assets, file);
    ScreenTool::Generated g;
    if (!Expanded(src, assets, lang, g)) return 1;
    for (const auto& [source, e] : g.bySource) {
        // The match is on the full source path, so "Menu" finds "templates/Menu.json" or
        // "scenes/Menu.json" and nothing longer. The first match is painted and ends the search.
        if (source != "templates/" + name + ".json" && source != "scenes/" + name + ".json")
            continue;
        // Made only after a match, so that a mistyped name opens no window.
        Painter painter(assets, 1080, 1920);
        return PaintSource(painter, e, file) ? 0 : 1;
    }
    std::fprintf(stderr, "screen_tool: no source for \"%s\"\n", name.c_str());
    return 1;
}

// Expands every language before the window is opened, so a problem in either one stops the run
// with no picture written. A failure while painting also ends the run, but leaves the pictures
// saved before it.
int RenderAll(const fs::path& src, const fs::path& assets, const fs::path& dir) {
    std::vector<std::pair<std::string, ScreenTool::Generated>> langs;
    for (const char* lang : {"zh", "en"}) {
        ScreenTool::Generated g;
        if (!Expanded(src, assets, lang, g)) return 1;
        langs.emplace_back(lang, std::move(g));
    }
    Painter painter(assets, 1080, 1920);
    // The file name drops the output's last five characters (the length of ".json") and its
    // folders, then adds the language: "Resources/UI/Menu.json" becomes "Menu-zh.png". Outputs
    // therefore need different last parts, or one picture replaces another.
    for (const auto& [lang, g] : langs)
        for (const auto& [source, e] : g.bySource)
            if (!PaintSource(painter, e,
                             dir / (ShotName(e.output.substr(0, e.output.size() - 5)) + "-" + lang +
                                    ".png")))
                return 1;
    return 0;
}

int RenderKit(const fs::path& assets, const fs::path& file) {
    // Shelves of sprites, each at its size with its name and size under it; a sliced sprite is
    // shown again stretched twice as wide and twice as tall.
    JTokenPtr atlas = Json::JToken::OptParse(ScreenTool::ReadAll(assets / "Resources/UI.atlas"));
    const JTokenPtr sprites = ScreenTool::detail::IsObj(atlas) ? (*atlas)["sprites"] : JTokenPtr();
    if (!sprites || !sprites->IsArray()) {
        std::fputs("screen_tool: no atlas UI (run art_tool first)\n", stderr);
        return 1;
    }
    const double pageW = 2048, gap = 32, labelH = 44;
    // The top left corner of the next cell, with `y` growing downwards, and the height of the
    // tallest cell on the current shelf.
    double x = gap, y = gap, shelf = 0;
    JTokenPtr items = Json::JToken::Parse("[]");
    // Anchors and pivot are all at the top left, so positions count from the page's corner. `y0`
    // is negated because the UI's y axis points up: 32 down the page is stored as -32.
    auto node = [](const std::string& name, double x0, double y0, double w, double h) {
        JTokenPtr n = Json::JToken::Parse("{}");
        n->Set("name", JTokenPtr(name));
        JTokenPtr r =
            Json::JToken::Parse(R"({"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1]})");
        r->Set("anchoredPosition", ScreenTool::detail::Arr({x0, -y0}));
        r->Set("sizeDelta", ScreenTool::detail::Arr({w, h}));
        n->Set("rectTransform", r);
        n->Set("components", Json::JToken::Parse("[]"));
        return n;
    };
    auto image = [](const std::string& sprite, bool sliced) {
        JTokenPtr c = Json::JToken::Parse(R"({"type": "Engine.UI.Image", "fields": {}})");
        JTokenPtr s = Json::JToken::Parse("{}");
        s->Set("atlas", JTokenPtr(std::string("UI")));
        s->Set("sprite", JTokenPtr(sprite));
        (*c)["fields"]->Set("sprite", s);
        if (sliced) (*c)["fields"]->Set("type", JTokenPtr(std::string("Sliced")));
        (*c)["fields"]->Set("raycastTarget", JTokenPtr(false));
        return c;
    };
    auto label = [](const std::string& text) {
        JTokenPtr c = Json::JToken::Parse(
            R"({"type": "Engine.UI.Text", "fields": {"fontSize": 26, "color": [1, 1, 1, 1],
                "alignment": "UpperCenter", "raycastTarget": false}})");
        (*c)["fields"]->Set("text", JTokenPtr(text));
        return c;
    };
    for (int i = 0; i < sprites->Count(); ++i) {
        const JTokenPtr s = (*sprites)[i];
        const std::string name = (*s)["name"]->OptString();
        const JTokenPtr rect = (*s)["rect"];
        const double w = (*rect)[2]->AsDouble(), h = (*rect)[3]->AsDouble();
        // A sprite with a border is treated as sliced, and gets the two stretched copies below.
        const bool sliced = ScreenTool::detail::Has(s, "border");
        std::vector<std::pair<double, double>> sizes{{w, h}};
        if (sliced) sizes = {{w, h}, {w * 2, h}, {w, h * 2}};
        double cellW = 0, cellH = 0;
        for (const auto& [sw, sh] : sizes) {
            // Copies stand 16 apart. A sliced sprite 100 wide takes 100 + (16 + 200) + (16 + 100)
            // = 432.
            cellW += sw + (cellW > 0 ? 16 : 0);
            cellH = std::max(cellH, sh);
        }
        // Leaves room for the caption under narrow sprites.
        cellW = std::max(cellW, 260.0);
        // Starts a new shelf when the cell would pass the right margin at 2016. The step down
        // covers the tallest cell, the caption row and a gap, and `shelf` must start again from 0
        // for the new row.
        if (x + cellW > pageW - gap) {
            x = gap;
            y += shelf + labelH + gap;
            shelf = 0;
        }
        double at = x;
        // The copies get "_1" and "_2" after the name, while the first keeps the plain one.
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            JTokenPtr n = node(name + (k ? "_" + std::to_string(k) : ""), at, y, sizes[k].first,
                               sizes[k].second);
            (*n)["components"]->AsArray()->Add(image(name, sliced));
            items->AsArray()->Add(n);
            at += sizes[k].first + 16;
        }
        // Reaches 8 beyond the cell on both sides, and starts 4 below the tallest copy, so the
        // captions of equal cells line up.
        JTokenPtr caption = node(name + "_name", x - 8, y + cellH + 4, cellW + 16, labelH);
        (*caption)["components"]->AsArray()->Add(
            label(name + "  " + ScreenTool::detail::Num(w) + "x" + ScreenTool::detail::Num(h)));
        items->AsArray()->Add(caption);
        x += cellW + gap;
        shelf = std::max(shelf, cellH);
    }
    // The last shelf has not been added to `y` yet, so its height and caption are added here.
    // Rounding up to a multiple of 16 (1000 becomes 1008) also keeps the height even, so Halved
    // loses no row.
    double pageH = y + shelf + labelH + gap;
    pageH = std::ceil(pageH / 16) * 16;
    JTokenPtr page = node("Kit", 0, 0, 0, 0);
    // Replaces the empty rectangle from `node` with one that fills the canvas, so that the top
    // left anchors of the items refer to the corner of the page.
    page->Set("rectTransform", Json::JToken::Parse(R"({"anchorMin": [0, 0], "anchorMax": [1, 1],
                 "anchoredPosition": [0, 0], "sizeDelta": [0, 0]})"));
    page->Set("children", items);
    // Window and canvas reference have the same size, so a sprite is laid out at one unit per
    // pixel before the picture is halved.
    Painter painter(assets, static_cast<int>(pageW), static_cast<int>(pageH));
    return painter.Paint(Stage(page, false, pageW, pageH, "#3A4660"), file) ? 0 : 1;
}

// Returns -1 when a display is set and the caller can draw in this process. Any other result is an
// exit status: the restarted program has done the work, or could not be run.
int RunUnderXvfb(int argc, char** argv) {
    // An empty DISPLAY counts as none.
    if (const char* d = std::getenv("DISPLAY"); d && *d) return -1;
    if (std::getenv(kChildFlag)) {
        std::fputs("screen_tool: xvfb-run gave no display\n", stderr);
        return 1;
    }
    // readlink adds no closing zero. The zeroed buffer and the one byte held back supply it.
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
    // The screen holds the tallest page (the UI kit).
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 2048x4096x24", self};
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    std::vector<std::string> env = {std::string(kChildFlag) + "=1"};
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    // These arrays point into the strings of `args` and `env`. Both lists must be complete before
    // this point and stay untouched until the child is started, as a growing vector would move its
    // strings.
    std::vector<char*> av, ev;
    for (auto& a : args)
        av.push_back(a.data());
    for (auto& e : env)
        ev.push_back(e.data());
    // The spawn call finds the end of each array by its null pointer.
    av.push_back(nullptr);
    ev.push_back(nullptr);
    pid_t pid = 0;
    // Looks for xvfb-run on the PATH, and returns an error number directly instead of setting
    // errno.
    if (posix_spawnp(&pid, "xvfb-run", nullptr, nullptr, av.data(), ev.data()) != 0) {
        std::fputs("screen_tool: no display, and xvfb-run cannot be started\n", stderr);
        return 1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return 1;
    // Passes on the child's own exit status; a child ended by a signal has none and is reported as
    // 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace ScreenShot
