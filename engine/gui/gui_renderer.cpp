/*
 * Turns the GUI's recorded commands into one camera pass of at most two draw items, a mesh of
 * button boxes and a mesh of glyphs, and has the graphics backend execute it. Install hooks this
 * into the GuiEnd slot; BuildPass converts the rects, collects quads in two Geometry buffers, and
 * passes them through Fill and AddItem. The meshes and materials are shared by all calls through
 * R(), so a built pass has to be executed before BuildPass runs again and refills them.
 */
#include "engine/gui/gui_renderer.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/platform/screen.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace Engine::GuiRenderer {
namespace {

constexpr const char* kSlotName = "GuiDraw";

struct Geometry {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    void Quad(const Rect& r, const Rect& uv, Color c) {
        // Read before the vertices are added, so the indices point at this quad's own corners: the
        // second quad has base 4 and uses 4, 5, 6 and 4, 6, 7.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {{r.xMin(), r.yMin(), 0},
                                         {r.xMin(), r.yMax(), 0},
                                         {r.xMax(), r.yMax(), 0},
                                         {r.xMax(), r.yMin(), 0}});
        uvs.insert(uvs.end(), {{uv.xMin(), uv.yMin()},
                               {uv.xMin(), uv.yMax()},
                               {uv.xMax(), uv.yMax()},
                               {uv.xMax(), uv.yMin()}});
        colors.insert(colors.end(), {c, c, c, c});
        // Clockwise seen from the viewer, like every front face here.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

struct Resources {
    std::shared_ptr<Mesh> boxes = std::make_shared<Mesh>();
    std::shared_ptr<Mesh> text = std::make_shared<Mesh>();
    std::shared_ptr<Material> boxMaterial, textMaterial;
};

// Built on the first call, which comes from BuildPass; the slot function in Install returns before
// that when the null backend is in use.
Resources& R() {
    // Never freed: GL objects must not be released after the context is gone at exit.
    static auto* r = [] {
        auto* res = new Resources();
        // One white texel gives the same sample everywhere on a box, leaving the colour to the
        // vertices.
        auto white = std::make_shared<Texture2D>(1, 1);
        white->SetPixel32(0, 0, Color32(255, 255, 255, 255));
        white->Apply();
        res->boxMaterial = std::make_shared<Material>(Shader::Find("UI/Default"));
        res->boxMaterial->SetName("GUI-Box");
        res->boxMaterial->SetMainTexture(white);
        res->textMaterial = std::make_shared<Material>(Shader::Find("UI/Default"));
        res->textMaterial->SetName("GUI-Text");
        return res;
    }();
    return *r;
}

Color BoxColor(const GuiDrawCommand& c) {
    // Tested before hover because Gui::Button sets `pressed` only together with `hover`; the other
    // way round the pressed colour would never show.
    if (c.pressed) return {0.12f, 0.12f, 0.12f, 0.9f};
    if (c.hover) return {0.35f, 0.35f, 0.35f, 0.85f};
    return {0.24f, 0.24f, 0.24f, 0.8f};
}

// Moves the arrays out of `g`, which must not be read afterwards; BuildPass therefore tests for
// emptiness before calling this.
void Fill(Mesh& mesh, Geometry& g) {
    mesh.Clear();
    mesh.SetVertices(std::move(g.vertices));
    mesh.SetUVs(std::move(g.uvs));
    mesh.SetColors(std::move(g.colors));
    mesh.SetTriangles(std::move(g.indices));
}

// Copies the material's colour, texture and queue as they are now, so changes to the material have
// to be made before this call.
void AddItem(CameraPass& pass, const std::shared_ptr<const Mesh>& mesh,
             const std::shared_ptr<const Material>& material, int order) {
    DrawItem& item = pass.items.emplace_back();
    item.mesh = mesh;
    item.material.material = material;
    item.material.shader = material->shader();
    item.material.color = material->color();
    item.material.mainTexture = material->mainTexture();
    item.material.renderQueue = material->renderQueue();
    item.sortingOrder = order;
}

}  // namespace

void BuildPass(const std::vector<GuiDrawCommand>& commands, int width, int height,
               CameraPass& out) {
    // At least 1 by 1, so the projection never gets an empty range when the window has no size.
    const int w = std::max(width, 1), h = std::max(height, 1);
    out = CameraPass{};
    out.projection = Matrix4x4::Ortho(0, float(w), 0, float(h), -10000, 10000);
    out.pixelRect = Rect(0, 0, float(w), float(h));
    out.targetWidth = w;
    out.targetHeight = h;
    // The GUI goes on top of the picture already rendered, so nothing may be cleared.
    out.clearFlags = CameraClearFlags::Nothing;

    Resources& res = R();
    const std::shared_ptr<const UI::Font> font = UI::Font::Current();
    Geometry boxes, glyphs;
    for (const GuiDrawCommand& c : commands) {
        // Top-left GUI pixels to the pass's bottom-left ones.
        const Rect r(c.rect.x, float(h) - c.rect.y - c.rect.height, c.rect.width, c.rect.height);
        const bool button = c.kind == GuiDrawCommand::Kind::Button;
        if (button) boxes.Quad(r, Rect(0, 0, 1, 1), BoxColor(c));
        // Comes after the box is added, so buttons without text or with the fixed font still show
        // their box.
        if (c.text.empty() || !font || font->isFixed()) continue;  // no glyph pixels to show
        UI::TextSettings settings;
        settings.fontSize = c.style.fontSize;
        settings.alignment = button ? UI::TextAnchor::MiddleCenter : UI::TextAnchor::UpperLeft;
        settings.horizontalOverflow = UI::HorizontalWrapMode::Overflow;
        settings.verticalOverflow = UI::VerticalWrapMode::Overflow;
        const auto layout = UI::TextLayout::Layout(c.text, *font, settings, r);
        for (const UI::PlacedGlyph& g : layout.glyphs) {
            // Glyphs with an empty atlas area have no pixels, so they get no quad.
            if (g.uv.width > 0 && g.uv.height > 0) glyphs.Quad(g.box, g.uv, c.style.textColor);
        }
    }
    if (!boxes.vertices.empty()) {
        Fill(*res.boxes, boxes);
        AddItem(out, res.boxes, res.boxMaterial, 0);
    }
    if (!glyphs.vertices.empty()) {
        // Laying the text out may have filled the atlas with new glyphs: take it afterwards.
        res.textMaterial->SetMainTexture(font->texture());
        Fill(*res.text, glyphs);
        AddItem(out, res.text, res.textMaterial, 1);
    }
}

void Install(Application& app) {
    // Comes first so that EndPass is added to GuiEnd ahead of the drawing; once the pass is
    // closed, DrawList returns the completed list.
    Gui::Install(app);
    const auto names = app.SlotNames(FrameSlot::GuiEnd);
    // Makes repeated calls harmless: the drawing is added to the slot once.
    if (std::find(names.begin(), names.end(), kSlotName) != names.end()) return;
    app.AddToSlot(FrameSlot::GuiEnd, kSlotName, [] {
        if (Graphics::nullBackend() != nullptr || Gui::DrawList().empty()) return;
        // Kept between frames and cut to one pass, which BuildPass resets before filling it.
        static DrawList list;
        list.passes.resize(1);
        BuildPass(Gui::DrawList(), Screen::Width(), Screen::Height(), list.passes[0]);
        Graphics::backend().Execute(list);
    });
}

}  // namespace Engine::GuiRenderer
