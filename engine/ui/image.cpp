/*
 * Builds the geometry for sprites and plain textures: one quad, a nine-part grid, a cut quad or a
 * triangle fan. Setters store a changed value and raise a dirty flag; the next `Rebuild` calls
 * `OnPopulateMesh`, which picks the builder from the image type. The builders share `outerUV` for
 * the sprite's texture region, and `DrawRect` or the plain rect for the area to cover.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace Engine::UI {

namespace {

constexpr float kReferencePixelsPerUnit = 100.0f;
constexpr float kPi = 3.14159265358979f;

// Carries a point from its relative place in `r` to the same place in `uv`. A side of zero length
// maps to the low edge of `uv` instead of dividing by zero.
Vector2 MapUV(const Rect& r, const Rect& uv, Vector2 p) {
    const float tx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
    const float ty = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
    return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

// Where the ray from `c` at `degrees` leaves the rect.
Vector2 Exit(const Rect& r, Vector2 c, float degrees) {
    // Angles start at the right and grow counter-clockwise. The nearest edge ahead wins: from (0,
    // 0) in a 10 by 20 rect at 45 degrees, the right edge is 14.1 away and the top 28.3, so the
    // ray leaves at (10, 10).
    const float a = degrees * kPi / 180.0f;
    const Vector2 d(std::cos(a), std::sin(a));
    float t = 1e30f;
    // The threshold ignores a component that is only rounding error, such as the cosine of 90
    // degrees. Without it, a ray running along an edge from a corner could stop at distance 0.
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (t > 1e29f) t = 0;
    return c + d * t;
}

}  // namespace

// --- image
// ----------------------------------------------------------------------------------------

void Image::SetSprite(std::shared_ptr<const Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    // The sprite supplies the texture as well as the coordinates and borders, so both flags are
    // raised.
    SetAllDirty();
}
void Image::SetOverrideSprite(std::shared_ptr<const Sprite> s) {
    if (s == override_) return;
    override_ = std::move(s);
    SetAllDirty();
}
void Image::SetType(ImageType t) {
    if (t != type_) type_ = t, SetVerticesDirty();
}
void Image::SetPreserveAspect(bool v) {
    if (v != preserveAspect_) preserveAspect_ = v, SetVerticesDirty();
}
void Image::SetFillCenter(bool v) {
    if (v != fillCenter_) fillCenter_ = v, SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    if (m != fillMethod_) fillMethod_ = m, SetVerticesDirty();
}
void Image::SetFillOrigin(int o) {
    // `Filled` uses the origin as an index into arrays of four, so it must stay within 0 to 3.
    o = std::clamp(o, 0, 3);
    if (o != fillOrigin_) fillOrigin_ = o, SetVerticesDirty();
}
void Image::SetFillAmount(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v != fillAmount_) fillAmount_ = v, SetVerticesDirty();
}
void Image::SetFillClockwise(bool v) {
    if (v != fillClockwise_) fillClockwise_ = v, SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float v) {
    // The lower limit keeps `unitsPerPixel` from dividing by zero.
    v = std::max(v, 0.01f);
    if (v != ppuMultiplier_) ppuMultiplier_ = v, SetVerticesDirty();
}

Rect Image::outerUV() const {
    const auto& s = activeSprite();
    if (!s) return Rect(0, 0, 1, 1);
    const auto& uv = s->uv();  // bottom left, top left, top right, bottom right
    return Rect::MinMax(uv[0].x, uv[0].y, uv[2].x, uv[2].y);
}

float Image::unitsPerPixel() const {
    const auto& s = activeSprite();
    const float ppu = s ? s->pixelsPerUnit() : kReferencePixelsPerUnit;
    // At multiplier 1, a sprite with 100 pixels per unit gives 1 and one with 200 gives 0.5; a
    // multiplier of 2 halves either result.
    return kReferencePixelsPerUnit / (ppu * ppuMultiplier_);
}

std::shared_ptr<const Texture> Image::mainTexture() const {
    const auto& s = activeSprite();
    return s ? s->texture() : nullptr;
}

void Image::SetNativeSize() {
    const auto& s = activeSprite();
    if (!s) return;
    RectTransform& rt = rectTransform();
    // With both anchors at one point, `sizeDelta` is the size itself and not an addition to a
    // stretched area.
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = s->nativeSize() * unitsPerPixel();
    SetVerticesDirty();
}

float Image::preferredWidth() {
    const auto& s = activeSprite();
    return s ? s->nativeSize().x * unitsPerPixel() : 0.0f;
}
float Image::preferredHeight() {
    const auto& s = activeSprite();
    return s ? s->nativeSize().y * unitsPerPixel() : 0.0f;
}

Rect Image::DrawRect() const {
    Rect r = rectTransform().rect();
    const auto& s = activeSprite();
    // A sprite or rect without height has no usable ratio, so the full rect is kept.
    if (!preserveAspect_ || !s || s->nativeSize().y <= 0 || r.height <= 0) return r;
    const float spriteRatio = s->nativeSize().x / s->nativeSize().y;
    const float rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio) {
        // A 200 by 100 sprite in a 100 by 100 rect gets height 50. The pivot shares out the 50
        // left over: 0 keeps the image at the bottom, 0.5 raises it by 25, 1 puts it at the top.
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * rectTransform().pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * rectTransform().pivot.x;
        r.width = w;
    }
    return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const bool hasBorder = activeSprite() && activeSprite()->border() != Vector4::Zero();
    switch (type_) {
        case ImageType::Simple:
            Simple(vh);
            break;
        case ImageType::Sliced:
        case ImageType::Tiled:
            // `Sliced` reads the active sprite without a null check, and `hasBorder` is what
            // guarantees there is one.
            if (hasBorder)
                Sliced(vh);
            else
                Simple(vh);
            break;
        case ImageType::Filled:
            Filled(vh);
            break;
    }
}

void Image::Simple(VertexHelper& vh) {
    AddRectQuad(vh, DrawRect(), color(), outerUV());
}

void Image::Sliced(VertexHelper& vh) {
    // Takes the plain rect and not `DrawRect`, so preserving the aspect has no effect on a sliced
    // image.
    const Rect r = rectTransform().rect();
    const auto& s = activeSprite();
    const Vector4 bpx = s->border();  // left, bottom, right, top (pixels)
    const float upp = unitsPerPixel();
    float l = bpx.x * upp, b = bpx.y * upp, rr = bpx.z * upp, t = bpx.w * upp;
    // Borders too large for the rect shrink in proportion until they just meet. Left 30 and right
    // 10 in a width of 20 become 15 and 5, which leaves the middle column empty.
    if (l + rr > r.width && l + rr > 0) {
        const float k = r.width / (l + rr);
        l *= k, rr *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k, t *= k;
    }
    const Rect uv = outerUV();
    // Border pixels are divided by the size of the whole texture, not of the sprite, because the
    // coordinates are normalised over the texture.
    const float tw = s->texture() ? float(s->texture()->width()) : 1.0f;
    const float th = s->texture() ? float(s->texture()->height()) : 1.0f;
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + bpx.x / tw, uv.xMax() - bpx.z / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + bpx.y / th, uv.yMax() - bpx.w / th, uv.yMax()};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            // Columns or rows without extent, from a zero border or shrunken borders, add no
            // vertices.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            AddRectQuad(vh, Rect::MinMax(xs[x], ys[y], xs[x + 1], ys[y + 1]), color(),
                        Rect::MinMax(us[x], vs[y], us[x + 1], vs[y + 1]));
        }
    }
}

void Image::Filled(VertexHelper& vh) {
    if (fillAmount_ <= 0.0f) return;
    const Rect r = DrawRect();
    const Rect uv = outerUV();
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        Rect part = r;
        const bool h = fillMethod_ == FillMethod::Horizontal;
        if (h) {
            // With width 100 and amount 0.25, origin 0 covers the left 25 and origin 1 the right
            // 25; any other origin acts like 0.
            part.width = r.width * fillAmount_;
            if (fillOrigin_ == 1) part.x = r.xMax() - part.width;
        } else {
            part.height = r.height * fillAmount_;
            if (fillOrigin_ == 1) part.y = r.yMax() - part.height;
        }
        // The coordinates are cut in the same proportion as the rect, so the sprite is uncovered
        // and not squeezed.
        const Vector2 a = MapUV(r, uv, part.min()), b = MapUV(r, uv, part.max());
        AddRectQuad(vh, part, color(), Rect::MinMax(a.x, a.y, b.x, b.y));
        return;
    }
    // Radial: a fan about a centre, from a start direction through the swept angle.
    Vector2 c;
    float start, span;
    const int k = fillOrigin_;
    switch (fillMethod_) {
        case FillMethod::Radial90: {
            const Vector2 corners[4] = {
                r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
            c = corners[k];
            // Each origin starts along the edge from which a clockwise quarter turn stays inside
            // the rect: bottom left (0) goes from up (90) to right (0), top left (1) from right
            // (0) to down (-90).
            start = 90.0f - 90.0f * float(k);
            span = 90.0f;
            break;
        }
        case FillMethod::Radial180: {
            const Vector2 mids[4] = {{r.center().x, r.yMin()},
                                     {r.xMin(), r.center().y},
                                     {r.center().x, r.yMax()},
                                     {r.xMax(), r.center().y}};
            c = mids[k];
            // Origin 0, the middle of the bottom edge, starts to the left (180) and turns
            // clockwise over the top to the right (0).
            start = 180.0f - 90.0f * float(k);
            span = 180.0f;
            break;
        }
        default:
            c = r.center();
            // Origins 0 to 3 start down, left, up and right.
            start = -90.0f - 90.0f * float(k);
            span = 360.0f;
            break;
    }
    // Clockwise sweeps turn negative; counter-clockwise ones start at the other end of the
    // whole sweep for 90 and 180 so that both fill from the same origin side.
    float dir = -1.0f;
    if (!fillClockwise_) {
        dir = 1.0f;
        // For the bottom left corner the start moves from 90 to 0, and the sweep then rises back
        // to 90. A full circle keeps its start in either direction.
        if (span < 360.0f) start -= span;
    }
    const float sweep = span * fillAmount_;
    struct P {
        float progress;
        Vector2 p;
    };
    std::vector<P> pts;
    // The outline is the start point, each corner the sweep passes, and the end point. Without the
    // corners, the straight edge between two exits would slice them off.
    pts.push_back({0.0f, Exit(r, c, start)});
    const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    for (const Vector2& q : corners) {
        const Vector2 d = q - c;
        // A quarter fill is centred on a corner, and that corner has no direction from itself.
        if (d.SqrMagnitude() < 1e-8f) continue;
        const float ang = std::atan2(d.y, d.x) * 180.0f / kPi;
        // Turns the corner's angle into degrees travelled from the start. Clockwise from 90, a
        // corner at 45 has progress 45: an amount of 0.75 sweeps 67.5 and includes it, 0.25 sweeps
        // 22.5 and does not.
        float prog = std::fmod((ang - start) * dir, 360.0f);
        if (prog < 0) prog += 360.0f;
        // A corner at either end of the sweep coincides with an exit point, and adding it again
        // would make a triangle without area.
        if (prog > 1e-4f && prog < sweep - 1e-4f) pts.push_back({prog, q});
    }
    pts.push_back({sweep, Exit(r, c, start + dir * sweep)});
    // Corners were gathered in rect order, but the fan joins neighbours, so they must follow the
    // sweep.
    std::sort(pts.begin(), pts.end(),
              [](const P& a, const P& b) { return a.progress < b.progress; });
    const int centre = vh.currentVertCount();
    vh.AddVert(Vector3(c.x, c.y, 0), color(), MapUV(r, uv, c));
    for (const P& p : pts)
        vh.AddVert(Vector3(p.p.x, p.p.y, 0), color(), MapUV(r, uv, p.p));
    // Each triangle joins the centre to two successive points. A full circle has 6 points, start
    // and end in the same place, and so 5 triangles.
    for (int i = 0; i + 1 < int(pts.size()); ++i)
        vh.AddTriangle(centre, centre + 1 + i, centre + 2 + i);
}

// --- raw image
// ------------------------------------------------------------------------------------

void RawImage::SetTexture(std::shared_ptr<const Texture> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    // The quad depends only on the rect, colour and `uvRect_`, so a new texture leaves the
    // vertices as they are.
    SetMaterialDirty();
}

void RawImage::SetUVRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    if (!texture_) return;
    RectTransform& rt = rectTransform();
    rt.anchorMax = rt.anchorMin;
    // The size follows the part shown: a texture 256 wide with a `uvRect_` width of 0.5 gives 128.
    rt.sizeDelta = Vector2(float(texture_->width()) * uvRect_.width,
                           float(texture_->height()) * uvRect_.height);
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    AddRectQuad(vh, rectTransform().rect(), color(), uvRect_);
}

}  // namespace Engine::UI
