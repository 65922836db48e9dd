// Low-poly meshes from a few solids: boxes, prisms with a smaller top (cabins, wedges, ramps),
// cylinders along any axis (wheels, barrels, coins) and flat polygons. Faces are flat (their own
// vertices and normal) except cylinder sides, which are smooth. Every vertex carries its part's
// colour darkened softly towards the ground, so models read as solid under one light.
//
// Winding: the engine draws clockwise triangles as front faces in its left-handed frame, which
// is a triangle (a, b, c) whose cross(b - a, c - a) points outwards. Each face is given with a
// point inside its solid and is turned to face away from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/art_common.h"

namespace Art {

enum class Axis { X, Y, Z };

/// An axis-aligned rectangle across x and z at some height.
struct Footprint {
    double x0, x1, z0, z1;
};

class MeshBuilder {
public:
    /// `subMeshes` triangle lists; vertex colours fall from 1 at `shadeTop` to `shadeLow` at
    /// `shadeBottom`.
    explicit MeshBuilder(int subMeshes = 1, double shadeBottom = -0.5, double shadeTop = 0.5,
                         double shadeLow = 0.72)
        : subs_(static_cast<size_t>(subMeshes)),
          shadeBottom_(shadeBottom),
          shadeTop_(shadeTop),
          shadeLow_(shadeLow) {}

    /// A flat convex polygon facing away from `inside`.
    void Face(int sub, std::vector<V3> pts, V3 inside, Rgba c) {
        if (pts.size() < 3) return;
        V3 n{0, 0, 0};
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            n = n + Cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
        if (Length(n) < 1e-9) return;  // collapsed (a wedge's ridge)
        V3 centre{0, 0, 0};
        for (V3 p : pts)
            centre = centre + p;
        centre = centre * (1.0 / static_cast<double>(pts.size()));
        if (Dot(n, centre - inside) < 0) {
            std::vector<V3> reversed(pts.rbegin(), pts.rend());
            pts = reversed;
            n = n * -1.0;
        }
        n = Normalized(n);
        const auto base = static_cast<std::uint32_t>(pos_.size());
        for (V3 p : pts)
            Vertex(p, n, c);
        for (std::uint32_t i = 1; i + 1 < pts.size(); ++i)
            Tri(sub, base, base + i, base + i + 1);
    }

    /// A solid between a bottom rectangle at `y0` and a top rectangle at `y1`.
    void Prism(int sub, Footprint b, double y0, Footprint t, double y1, Rgba c) {
        const V3 B[4] = {{b.x0, y0, b.z0}, {b.x0, y0, b.z1}, {b.x1, y0, b.z1}, {b.x1, y0, b.z0}};
        const V3 T[4] = {{t.x0, y1, t.z0}, {t.x0, y1, t.z1}, {t.x1, y1, t.z1}, {t.x1, y1, t.z0}};
        V3 inside{0, 0, 0};
        for (int i = 0; i < 4; ++i)
            inside = inside + B[i] + T[i];
        inside = inside * 0.125;
        Face(sub, {B[0], B[1], B[2], B[3]}, inside, c);
        Face(sub, {T[0], T[1], T[2], T[3]}, inside, c);
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            Face(sub, {B[i], B[j], T[j], T[i]}, inside, c);
        }
    }
    void Box(int sub, V3 lo, V3 hi, Rgba c) {
        const Footprint f{lo.x, hi.x, lo.z, hi.z};
        Prism(sub, f, lo.y, f, hi.y, c);
    }
    /// A box given by its centre and size.
    void BoxAt(int sub, V3 centre, V3 size, Rgba c) {
        Box(sub, centre - size * 0.5, centre + size * 0.5, c);
    }

    /// A cylinder of `segments` sides along `axis`, centred on `centre`. With `hubRadius` the
    /// caps are a rim of the side colour around a hub disc of the `cap` colour.
    void Cylinder(int sub, Axis axis, V3 centre, double radius, double length, int segments,
                  Rgba side, Rgba cap, double hubRadius = 0) {
        Frustum(sub, axis, centre, radius, radius, length, segments, side, cap, hubRadius);
    }

    /// A cylinder whose radius runs from `r0` at its low end to `r1` at its high end (a cone
    /// when `r1` is 0).
    void Frustum(int sub, Axis axis, V3 centre, double r0, double r1, double length, int segments,
                 Rgba side, Rgba cap, double hubRadius = 0) {
        auto at = [&](double angle, double r, double along) {
            const double u = std::cos(angle) * r, v = std::sin(angle) * r;
            switch (axis) {
                case Axis::X:
                    return centre + V3{along, v, u};
                case Axis::Y:
                    return centre + V3{u, along, v};
                default:
                    return centre + V3{u, v, along};
            }
        };
        const double h = length / 2;
        const double step = 6.283185307179586 / segments;
        const V3 axisDir = Normalized(at(0, 0, 1) - centre);
        // Smooth sides: one normal per ring position, leaning with the slope.
        auto normal = [&](double angle) {
            const V3 radial = Normalized(at(angle, 1, 0) - centre);
            return Normalized(radial * length + axisDir * (r0 - r1));
        };
        for (int i = 0; i < segments; ++i) {
            const double a0 = step * i, a1 = step * (i + 1);
            const V3 p[4] = {at(a0, r0, -h), at(a1, r0, -h), at(a1, r1, h), at(a0, r1, h)};
            const auto base = static_cast<std::uint32_t>(pos_.size());
            Vertex(p[0], normal(a0), side);
            Vertex(p[1], normal(a1), side);
            Vertex(p[2], normal(a1), side);
            Vertex(p[3], normal(a0), side);
            const V3 mid = at((a0 + a1) / 2, 1, 0) - centre;
            const bool outward = Dot(Cross(p[1] - p[0], p[3] - p[0]), mid) >= 0;
            if (r1 <= 0) {  // the tip is one point: one triangle a side
                if (outward) {
                    Tri(sub, base, base + 1, base + 3);
                } else {
                    Tri(sub, base, base + 3, base + 1);
                }
            } else if (outward) {
                Tri(sub, base, base + 1, base + 2);
                Tri(sub, base, base + 2, base + 3);
            } else {
                Tri(sub, base, base + 2, base + 1);
                Tri(sub, base, base + 3, base + 2);
            }
        }
        for (int e = 0; e < 2; ++e) {
            const double end = e == 0 ? -h : h;
            const double radius = e == 0 ? r0 : r1;
            if (radius <= 0) continue;
            if (hubRadius > 0 && hubRadius < radius) {
                for (int i = 0; i < segments; ++i) {
                    const double a0 = step * i, a1 = step * (i + 1);
                    Face(sub,
                         {at(a0, radius, end), at(a1, radius, end), at(a1, hubRadius, end),
                          at(a0, hubRadius, end)},
                         centre, side);
                }
                std::vector<V3> hub;
                for (int i = 0; i < segments; ++i)
                    hub.push_back(at(step * i, hubRadius, end));
                Face(sub, hub, centre, cap);
            } else {
                std::vector<V3> disc;
                for (int i = 0; i < segments; ++i)
                    disc.push_back(at(step * i, radius, end));
                Face(sub, disc, centre, cap);
            }
        }
    }

    int vertexCount() const { return static_cast<int>(pos_.size()); }
    const std::vector<V3>& positions() const { return pos_; }
    const std::vector<V3>& normals() const { return nrm_; }
    const std::vector<Rgba>& colours() const { return col_; }
    const std::vector<std::vector<std::uint32_t>>& subMeshes() const { return subs_; }

    /// The mesh file: vertices, normals, colours and one triangle list per sub-mesh.
    std::string Json() const {
        std::string s = "{\"vertices\": [";
        for (size_t i = 0; i < pos_.size(); ++i)
            s += (i ? ", " : "") + Vec(pos_[i]);
        s += "],\n \"normals\": [";
        for (size_t i = 0; i < nrm_.size(); ++i)
            s += (i ? ", " : "") + Vec({nrm_[i].x, nrm_[i].y, nrm_[i].z}, 3);
        s += "],\n \"colors\": [";
        for (size_t i = 0; i < col_.size(); ++i)
            s += (i ? ", " : "") + ColourText(col_[i]);
        s += "],\n \"subMeshes\": [";
        for (size_t k = 0; k < subs_.size(); ++k) {
            s += k ? ",\n  [" : "[";
            for (size_t i = 0; i < subs_[k].size(); ++i)
                s += (i ? ", " : "") + std::to_string(subs_[k][i]);
            s += "]";
        }
        return s + "]}\n";
    }

private:
    void Vertex(V3 p, V3 n, Rgba c) {
        double t = (p.y - shadeBottom_) / (shadeTop_ - shadeBottom_);
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        pos_.push_back(p);
        nrm_.push_back(n);
        col_.push_back(Scaled(c, shadeLow_ + (1 - shadeLow_) * std::sqrt(t)));
    }
    void Tri(int sub, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        auto& list = subs_.at(static_cast<size_t>(sub));
        list.push_back(a);
        list.push_back(b);
        list.push_back(c);
    }

    std::vector<V3> pos_, nrm_;
    std::vector<Rgba> col_;
    std::vector<std::vector<std::uint32_t>> subs_;
    double shadeBottom_, shadeTop_, shadeLow_;
};

}  // namespace Art
