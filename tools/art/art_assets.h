// Every asset the art tool makes, as files below assets/Resources/:
//   Prefabs/Cars/Car{1..12}{R,B,G,Y}.json   car models (the chosen car index and colour letter)
//   Prefabs/Cars/Forklift.json             the forklift's model
//   Prefabs/Board/<Piece>.json             board pieces for the level tool, and its light
//   Effect_<Name>.json                     particle effects, by the names the game plays
//   UI.atlas, Art/Textures/UIAtlas.png     the atlas "UI": the screens' art (art_ui.h), park skins
//   "Park1".."Park12", shop
//                                          icons "Car1".."Car12" and "Skin1".."Skin5", the
//                                          coin prize "Icon_Main_13", and the demos' button,
//                                          close button and focus frame (art_ui_demo.h)
//   Art/Parks/Park1.png                    the default park skin as a sprite for scene data
//   Art/Tutorial/Hand.png, Point.png       the tutorial's pointing hand and target marker
//   BG/Skin{1..5}.png                      backgrounds
//   Art/Meshes/..., Art/Materials/...      what the templates draw with (and the hole overlay's
//                                          frame "Art/Meshes/DarkHole" and its dimming material)
// `GenerateAll` answers them sorted by path; `IsGenerated` tells which shipped files are ours.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tools/art/art_dark_hole.h"
#include "tools/art/art_effects.h"
#include "tools/art/art_icons.h"
#include "tools/art/art_models.h"
#include "tools/art/art_textures.h"
#include "tools/art/art_ui.h"
#include "tools/art/art_ui_demo.h"

namespace Art {

inline constexpr int kCarShapes = 12;

namespace detail {

inline std::string MaterialJson(Rgba colour) {
    return "{\"shader\": \"Lit/Diffuse\", \"color\": " + ColourText(colour) + "}\n";
}

inline std::string RendererJson(const std::string& mesh, const std::vector<std::string>& mats) {
    std::string s =
        "{\"type\": \"Engine.MeshFilter\", \"fields\": {\"sharedMesh\": " + Quote(mesh) +
        "}},\n    {\"type\": \"Engine.MeshRenderer\", \"fields\": "
        "{\"sharedMaterials\": [";
    for (size_t i = 0; i < mats.size(); ++i)
        s += (i ? ", " : "") + Quote(mats[i]);
    return s + "]}}";
}

inline std::string ModelJson(const Model& m) {
    std::string s = "{\"schema\": 1, \"root\": {\"name\": " + Quote(m.rootName) +
                    ", \"components\": [\n    " + RendererJson(m.mesh, m.materials) + "]";
    if (!m.children.empty()) {
        s += ",\n  \"children\": [";
        for (size_t i = 0; i < m.children.size(); ++i) {
            const ModelPart& c = m.children[i];
            s += (i ? ",\n    " : "\n    ");
            s += "{\"name\": " + Quote(c.name) +
                 ", \"transform\": {\"position\": " + Vec(c.position) +
                 "}, \"components\": [\n    " + RendererJson(c.mesh, c.materials) + "]}";
        }
        s += "]";
    }
    return s + "}}\n";
}

struct Collector {
    std::map<std::string, std::string> files;
    void Add(const std::string& path, std::string bytes) { files[path] = std::move(bytes); }
    /// A mesh file; answers its resource path.
    std::string Mesh(const std::string& name, const MeshBuilder& m) {
        const std::string path = kMeshFolder + name;
        Add(path + ".mesh", m.Json());
        return path;
    }
    /// The wheel children of a car, making each wheel mesh once.
    std::vector<ModelPart> Wheels(const std::vector<WheelPlace>& places) {
        std::vector<ModelPart> parts;
        for (const WheelPlace& w : places) {
            const std::string name = WheelMeshName(w.radius, w.width);
            if (!files.count(kMeshFolder + name + ".mesh")) {
                MeshBuilder m(1, -w.radius, w.radius, 0.8);
                BuildWheel(m, w.radius, w.width);
                Mesh(name, m);
            }
            parts.push_back({"Wheel", {w.x, w.y, w.z}, kMeshFolder + name, {TrimMaterial()}});
        }
        return parts;
    }
};

}  // namespace detail

/// The resource path of car shape `index` in a colour letter.
inline std::string CarModelPath(int index, const std::string& letter) {
    return "Prefabs/Cars/Car" + std::to_string(index) + letter;
}
inline constexpr const char* kForkliftPath = "Prefabs/Cars/Forklift";
inline std::string BoardPiecePath(const std::string& piece) {
    return "Prefabs/Board/" + piece;
}
inline std::string ParkSkinName(int index) {
    return "Park" + std::to_string(index);
}
inline std::string BackgroundPath(int index) {
    return "BG/Skin" + std::to_string(index);
}
inline constexpr const char* kAtlasTexture = "Art/Textures/UIAtlas";
/// The default park skin as a sprite of its own, for the ends' marks in scene data.
inline constexpr const char* kDefaultParkSprite = "Art/Parks/Park1";
/// The tutorial's hand (its fingertip at the centre) and the marker on its target.
inline constexpr const char* kTutorialHandSprite = "Art/Tutorial/Hand";
inline constexpr const char* kTutorialMarkerSprite = "Art/Tutorial/Point";
/// The board light's rotation (Euler degrees) and intensity.
inline constexpr V3 kSunRotation{55, -35, 0};
inline constexpr double kSunIntensity = 0.75;

/// Whether a file below assets/Resources/ (relative, '/' separated) is one the tool makes, so
/// a stale one can be found.
inline bool IsGenerated(const std::string& file) {
    auto starts = [&](const char* p) { return file.rfind(p, 0) == 0; };
    return starts("Art/") || starts("Prefabs/Cars/") || starts("Prefabs/Board/") || starts("BG/") ||
           file == "UI.atlas" || file == "UIDemo.atlas" /* folded into "UI": stale */ ||
           (starts("Effect_") && file.find('/') == std::string::npos);
}

/// The names of the car shapes, by index from 1.
inline std::vector<std::string> CarShapeNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= kCarShapes; ++i) {
        MeshBuilder m(2);
        names.push_back(BuildCar(i, m).name);
    }
    return names;
}

struct AtlasSprite {
    std::string name;
    Canvas picture;
    int border = 0;  // for sliced drawing, the same on every side; 0: none
};

/// The sprites of the atlas "UI", in file order: park skins, car icons, skin swatches and the
/// coin prize.
inline std::vector<AtlasSprite> UiSprites() {
    std::vector<AtlasSprite> sprites;
    for (int i = 1; i <= kParkCount; ++i)
        sprites.push_back({ParkSkinName(i), ParkSkin(i)});
    const auto& colours = CarColours();
    for (int i = 1; i <= kCarShapes; ++i)
        sprites.push_back({"Car" + std::to_string(i),
                           CarIcon(i, colours[static_cast<size_t>(i - 1) % colours.size()].paint)});
    for (int i = 1; i <= kBackgroundCount; ++i)
        sprites.push_back({"Skin" + std::to_string(i), SkinIcon(i)});
    sprites.push_back({"Icon_Main_13", CoinIcon()});
    std::vector<Canvas> skins;
    for (int i = 1; i <= kParkCount; ++i)
        skins.push_back(ParkSkin(i));
    for (UiSprite& u : ScreenSprites(skins))
        sprites.push_back({u.name, std::move(u.picture), u.border});
    for (DemoSprite& d : UiDemoSprites())
        sprites.push_back({d.name, std::move(d.picture), d.border});
    return sprites;
}

struct AtlasLayout {
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> at;  // bottom-left corner of each sprite, rows bottom up
};

/// The gap between sprites in an atlas.
inline constexpr int kAtlasGap = 4;

/// Shelves left to right, top down, in the given order, with a gap around every sprite.
inline AtlasLayout PackShelves(const std::vector<AtlasSprite>& sprites, int maxWidth = 1024,
                               int gap = kAtlasGap) {
    AtlasLayout l;
    std::vector<std::pair<int, int>> topDown;
    int x = 0, shelfTop = 0, shelfHeight = 0;
    for (const AtlasSprite& s : sprites) {
        const int w = s.picture.width() + gap, h = s.picture.height() + gap;
        if (x + w > maxWidth) {
            shelfTop += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        topDown.push_back({x + gap / 2, shelfTop + gap / 2});
        x += w;
        shelfHeight = std::max(shelfHeight, h);
        l.width = std::max(l.width, x);
    }
    l.height = shelfTop + shelfHeight;
    for (size_t i = 0; i < sprites.size(); ++i)
        l.at.push_back(
            {topDown[i].first, l.height - topDown[i].second - sprites[i].picture.height()});
    return l;
}

namespace detail {

/// An atlas description and its texture, the sprites packed on shelves in their order.
inline void AddAtlas(Collector& out, const std::vector<AtlasSprite>& sprites,
                     const std::string& file, const std::string& texture, int maxWidth) {
    const AtlasLayout layout = PackShelves(sprites, maxWidth);
    Engine::Texture2D tex(layout.width, layout.height);
    for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x)
            tex.SetPixel32(x, y, Engine::Color32(255, 255, 255, 0));
    std::string atlas =
        "{\"texture\": " + Quote(texture) + ", \"pixelsPerUnit\": 100, \"sprites\": [";
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto [x, y] = layout.at[i];
        const Canvas& pic = sprites[i].picture;
        pic.CopyTo(tex, x, y);
        // The edge pixels repeat into half the gap, so a sprite drawn stretched samples its own
        // edge there and not the clear gap (a stretched "White" would fade towards its sides).
        const int pad = kAtlasGap / 2;
        for (int dy = -pad; dy < pic.height() + pad; ++dy)
            for (int dx = -pad; dx < pic.width() + pad; ++dx)
                if (dx < 0 || dy < 0 || dx >= pic.width() || dy >= pic.height())
                    tex.SetPixel32(x + dx, y + dy,
                                   Canvas::To32(pic.at(std::clamp(dx, 0, pic.width() - 1),
                                                       std::clamp(dy, 0, pic.height() - 1))));
        const double b = sprites[i].border;
        atlas += std::string(i ? "," : "") + "\n  {\"name\": " + Quote(sprites[i].name) +
                 ", \"rect\": " +
                 Vec({double(x), double(y), double(sprites[i].picture.width()),
                      double(sprites[i].picture.height())}) +
                 (b > 0 ? ", \"border\": " + Vec({b, b, b, b}) : std::string()) + "}";
    }
    out.Add(file, atlas + "]}\n");
    out.Add(texture + ".png", tex.EncodeToPNG());
}

}  // namespace detail

inline std::vector<GeneratedFile> GenerateAll() {
    detail::Collector out;

    // Materials: one per paint colour, the forklift's paint and the shared trim.
    for (const CarColour& c : CarColours())
        out.Add(PaintMaterial(c.name) + ".mat", detail::MaterialJson(c.paint));
    out.Add(PaintMaterial("Fork") + ".mat", detail::MaterialJson(Palette::kForkPaint));
    out.Add(TrimMaterial() + ".mat", detail::MaterialJson({1, 1, 1, 1}));

    // Cars: one body mesh per shape, one template per shape and colour.
    for (int i = 1; i <= kCarShapes; ++i) {
        MeshBuilder m(2);
        const CarShape shape = BuildCar(i, m);
        const std::string mesh = out.Mesh("Car" + std::to_string(i), m);
        const std::vector<ModelPart> wheels = out.Wheels(shape.wheels);
        for (const CarColour& c : CarColours()) {
            const Model model{CarModelPath(i, c.letter),
                              "Car" + std::to_string(i) + c.letter,
                              mesh,
                              {PaintMaterial(c.name), TrimMaterial()},
                              wheels};
            out.Add(model.path + ".json", detail::ModelJson(model));
        }
    }
    {
        MeshBuilder m(2);
        const CarShape shape = BuildForklift(m);
        const Model model{kForkliftPath,
                          "Forklift",
                          out.Mesh("Forklift", m),
                          {PaintMaterial("Fork"), TrimMaterial()},
                          out.Wheels(shape.wheels)};
        out.Add(model.path + std::string(".json"), detail::ModelJson(model));
    }

    // Board pieces.
    for (const std::string& piece : BoardPieces()) {
        MeshBuilder m(1);
        BuildPiece(piece, m);
        const Model model{
            BoardPiecePath(piece), piece, out.Mesh("Board/" + piece, m), {TrimMaterial()}, {}};
        out.Add(model.path + ".json", detail::ModelJson(model));
    }

    // The board's one light: late morning sun from the front left, bright enough that the
    // ambient term (0.35 by default) and the light together bring the tops to about full colour.
    out.Add(BoardPiecePath("Light") + ".json",
            "{\"schema\": 1, \"root\": {\"name\": \"Light\", \"transform\": {\"rotation\": " +
                Vec(kSunRotation) +
                "},\n  \"components\": [{\"type\": \"Engine.Light\", \"fields\": {\"color\": " +
                ColourText({1, 0.98, 0.94, 1}) + ", \"intensity\": " + Num(kSunIntensity) +
                "}}]}}\n");

    // Effects.
    for (const Effect& fx : Effects())
        out.Add(fx.name + ".json", EffectJson(fx));

    // The atlas "UI".
    detail::AddAtlas(out, UiSprites(), "UI.atlas", kAtlasTexture, 2048);

    // The hole overlay's frame and its dimming material.
    out.Add(std::string(kDarkHoleMesh) + ".mesh", DarkHoleMeshJson());
    out.Add(std::string(kDarkHoleMaterial) + ".mat", DarkHoleMaterialJson());

    // The first park skin once more as a picture of its own: scene data can name a whole
    // picture as a sprite but not a sprite inside an atlas, and an end shows it until the player
    // picks another look.
    out.Add(std::string(kDefaultParkSprite) + ".png", ParkSkin(1).Png());

    // The tutorial's pointing hand and its target marker, as sprites for scene data.
    out.Add(std::string(kTutorialHandSprite) + ".png", TutorialHand().Png());
    out.Add(std::string(kTutorialMarkerSprite) + ".png", TutorialMarker().Png());

    // Backgrounds.
    for (int i = 1; i <= kBackgroundCount; ++i)
        out.Add(BackgroundPath(i) + ".png", Background(i).Png());

    std::vector<GeneratedFile> files;
    for (auto& [path, bytes] : out.files)
        files.push_back({path, std::move(bytes)});
    return files;
}

}  // namespace Art
