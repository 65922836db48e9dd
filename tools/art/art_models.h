// The board's models: twelve car shapes (each in the four paint colours), the forklift, and the
// board pieces the level tool places (walls, obstacles, props, the end's ground mark).
//
// Frames: x to the right, y up, z forward (a car faces +z). A car or piece has its pivot at the
// centre of its one-unit cell, so the ground lies at y = -0.5 when the pivot stands at the board's
// pivot height. Cars and the forklift stay inside the car collider, 1 x 1 x 1.6 (x by y by z).
//
// A car's body mesh has two sub-meshes: 0 is painted (the material carries the car's colour)
// and 1 is trim (glass, lights, tyres), coloured by its vertices under a white material.
// Wheels are children named "Wheel" with a shared wheel mesh, so mesh combining can leave them
// out. Board pieces are one mesh of trim each.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/art/art_mesh.h"

namespace Art {

// --- palette ----------------------------------------------------------------------------------

namespace Palette {
inline constexpr Rgba kPaint{1, 1, 1, 1};
inline constexpr Rgba kPaintShade{0.62, 0.62, 0.62, 1};
inline constexpr Rgba kGlass{0.17, 0.23, 0.32, 1};
inline constexpr Rgba kTyre{0.13, 0.13, 0.14, 1};
inline constexpr Rgba kHub{0.78, 0.78, 0.8, 1};
inline constexpr Rgba kHeadlight{1, 0.96, 0.78, 1};
inline constexpr Rgba kTaillight{0.85, 0.12, 0.1, 1};
inline constexpr Rgba kBumper{0.28, 0.28, 0.3, 1};
inline constexpr Rgba kBlack{0.1, 0.1, 0.11, 1};
inline constexpr Rgba kWhite{0.95, 0.95, 0.95, 1};
inline constexpr Rgba kChrome{0.7, 0.72, 0.75, 1};
inline constexpr Rgba kSlate{0.4, 0.42, 0.46, 1};
inline constexpr Rgba kSlateTop{0.66, 0.68, 0.72, 1};
inline constexpr Rgba kConcreteTop{0.8, 0.78, 0.74, 1};
inline constexpr Rgba kHazardRed{0.86, 0.22, 0.18, 1};
inline constexpr Rgba kOrange{1, 0.5, 0.1, 1};
inline constexpr Rgba kGold{1, 0.78, 0.2, 1};
inline constexpr Rgba kGoldLight{1, 0.9, 0.45, 1};
inline constexpr Rgba kGoldDark{0.8, 0.55, 0.1, 1};
inline constexpr Rgba kWood{0.74, 0.54, 0.31, 1};
inline constexpr Rgba kWoodDark{0.52, 0.36, 0.2, 1};
inline constexpr Rgba kSteel{0.5, 0.55, 0.58, 1};
inline constexpr Rgba kSteelDark{0.3, 0.33, 0.36, 1};
inline constexpr Rgba kSpeed{0.2, 0.9, 1, 1};
inline constexpr Rgba kPadDark{0.2, 0.22, 0.25, 1};
inline constexpr Rgba kDrum{0.16, 0.42, 0.86, 1};
inline constexpr Rgba kDrumLid{0.3, 0.55, 0.95, 1};
inline constexpr Rgba kFly{0.62, 0.38, 0.9, 1};
inline constexpr Rgba kBay{0.27, 0.28, 0.3, 1};
/// The forklift's body: a safety orange that is none of the parking colours.
inline constexpr Rgba kForkPaint{0.98, 0.52, 0.12, 1};
}  // namespace Palette

// --- what a model file holds ------------------------------------------------------------------

struct WheelPlace {
    double x, y, z, radius, width;
};

struct ModelPart {
    std::string name;
    V3 position;
    std::string mesh;
    std::vector<std::string> materials;
};

struct Model {
    std::string path;  // template resource path
    std::string rootName;
    std::string mesh;  // the root's mesh
    std::vector<std::string> materials;
    std::vector<ModelPart> children;
};

inline constexpr const char* kMeshFolder = "Art/Meshes/";
inline constexpr const char* kMaterialFolder = "Art/Materials/";
inline std::string MaterialPath(const std::string& name) {
    return kMaterialFolder + name;
}
inline std::string PaintMaterial(const std::string& colourName) {
    return MaterialPath("Paint" + colourName);
}
inline std::string TrimMaterial() {
    return MaterialPath("Trim");
}

// --- car parts --------------------------------------------------------------------------------

namespace Parts {
using namespace Palette;
constexpr int kPaintSub = 0, kTrimSub = 1;

/// Head and tail lights as small blocks reaching out to `front` and `back`.
inline void Lights(MeshBuilder& m, double front, double back, double y, double x) {
    for (double s : {-1.0, 1.0}) {
        m.Box(kTrimSub, {s > 0 ? x - 0.12 : -x, y - 0.04, front - 0.03},
              {s > 0 ? x : -x + 0.12, y + 0.04, front}, kHeadlight);
        m.Box(kTrimSub, {s > 0 ? x - 0.1 : -x, y - 0.035, back},
              {s > 0 ? x : -x + 0.1, y + 0.035, back + 0.03}, kTaillight);
    }
}
/// Bumpers across the front and back.
inline void Bumpers(MeshBuilder& m, double front, double back, double x, double y0 = -0.44,
                    double y1 = -0.36) {
    m.Box(kTrimSub, {-x, y0, front - 0.03}, {x, y1, front}, kBumper);
    m.Box(kTrimSub, {-x, y0, back}, {x, y1, back + 0.03}, kBumper);
}
/// A glass cabin with a painted roof slab on top.
inline void Cabin(MeshBuilder& m, Footprint bottom, double y0, Footprint top, double y1,
                  double roof = 0.03, Rgba roofColour = kPaint, int roofSub = kPaintSub) {
    m.Prism(kTrimSub, bottom, y0, top, y1, kGlass);
    const double in = 0.006;
    m.Box(roofSub, {top.x0 + in, y1, top.z0 + in}, {top.x1 - in, y1 + roof, top.z1 - in},
          roofColour);
}
inline std::vector<WheelPlace> FourWheels(double x, double front, double back, double r, double w) {
    const double y = -0.5 + r;
    return {{-x, y, front, r, w}, {x, y, front, r, w}, {-x, y, back, r, w}, {x, y, back, r, w}};
}
}  // namespace Parts

struct CarShape {
    std::string name;
    std::vector<WheelPlace> wheels;
};

/// Builds car shape `index` (1 to 12) into `m` and answers its name and wheels.
inline CarShape BuildCar(int index, MeshBuilder& m) {
    using namespace Parts;
    switch (index) {
        case 1: {  // sedan: long three-box body, cabin in the middle
            m.Prism(kPaintSub, {-0.4, 0.4, -0.78, 0.78}, -0.42, {-0.4, 0.4, -0.76, 0.74}, -0.14,
                    kPaint);
            Cabin(m, {-0.37, 0.37, -0.44, 0.3}, -0.14, {-0.32, 0.32, -0.3, 0.1}, 0.1);
            Lights(m, 0.79, -0.79, -0.24, 0.34);
            Bumpers(m, 0.8, -0.8, 0.38);
            return {"Sedan", FourWheels(0.4, 0.5, -0.5, 0.16, 0.12)};
        }
        case 2: {  // hatchback: short, the cabin running to a steep tail
            m.Prism(kPaintSub, {-0.39, 0.39, -0.66, 0.7}, -0.42, {-0.39, 0.39, -0.64, 0.66}, -0.12,
                    kPaint);
            Cabin(m, {-0.36, 0.36, -0.62, 0.26}, -0.12, {-0.31, 0.31, -0.58, 0.0}, 0.14);
            m.Box(kTrimSub, {-0.3, 0.12, -0.64}, {0.3, 0.19, -0.56}, kBlack);  // roof spoiler
            Lights(m, 0.71, -0.67, -0.22, 0.33);
            Bumpers(m, 0.72, -0.68, 0.37);
            return {"Hatchback", FourWheels(0.39, 0.42, -0.42, 0.16, 0.12)};
        }
        case 3: {  // pickup: cab in front, open bed behind
            m.Prism(kPaintSub, {-0.4, 0.4, -0.78, 0.78}, -0.42, {-0.4, 0.4, -0.78, 0.74}, -0.16,
                    kPaint);
            Cabin(m, {-0.37, 0.37, -0.08, 0.36}, -0.16, {-0.32, 0.32, -0.06, 0.2}, 0.1);
            m.Box(kPaintSub, {-0.35, -0.16, -0.74}, {0.35, -0.14, -0.1}, kPaintShade);  // bed
            for (double s : {-1.0, 1.0})
                m.Box(kPaintSub, {s > 0 ? 0.34 : -0.4, -0.16, -0.78},
                      {s > 0 ? 0.4 : -0.34, 0.0, -0.1}, kPaint);
            m.Box(kPaintSub, {-0.34, -0.16, -0.78}, {0.34, 0.0, -0.72}, kPaint);   // tailgate
            m.Box(kPaintSub, {-0.34, -0.16, -0.14}, {0.34, 0.02, -0.08}, kPaint);  // cab wall
            Lights(m, 0.79, -0.79, -0.26, 0.34);
            Bumpers(m, 0.8, -0.8, 0.38);
            return {"Pickup", FourWheels(0.4, 0.5, -0.5, 0.17, 0.12)};
        }
        case 4: {  // van: one tall box with a short sloped nose
            m.Prism(kPaintSub, {-0.4, 0.4, -0.78, 0.78}, -0.42, {-0.4, 0.4, -0.78, 0.72}, -0.1,
                    kPaint);
            m.Prism(kPaintSub, {-0.4, 0.4, -0.78, 0.34}, -0.1, {-0.39, 0.39, -0.77, 0.3}, 0.26,
                    kPaint);
            m.Prism(kTrimSub, {-0.38, 0.38, 0.34, 0.62}, -0.1, {-0.36, 0.36, 0.3, 0.34}, 0.24,
                    kGlass);
            for (double s : {-1.0, 1.0})
                m.Box(kTrimSub, {s > 0 ? 0.395 : -0.405, 0.0, -0.1},
                      {s > 0 ? 0.405 : -0.395, 0.18, 0.3}, kGlass);
            m.Box(kTrimSub, {-0.3, -0.04, -0.79}, {0.3, 0.16, -0.775}, kGlass);  // rear window
            Lights(m, 0.73, -0.79, -0.24, 0.34);
            Bumpers(m, 0.75, -0.8, 0.38);
            return {"Van", FourWheels(0.4, 0.52, -0.52, 0.16, 0.12)};
        }
        case 5: {  // bus: full length, a window band all round, a roof unit
            m.Box(kPaintSub, {-0.42, -0.44, -0.78}, {0.42, -0.02, 0.78}, kPaint);
            m.Box(kTrimSub, {-0.415, -0.02, -0.785}, {0.415, 0.18, 0.785}, kGlass);
            m.Box(kPaintSub, {-0.42, 0.18, -0.78}, {0.42, 0.3, 0.78}, kPaint);
            for (double z : {-0.56, -0.28, 0.0, 0.28})
                m.Box(kPaintSub, {-0.42, -0.02, z - 0.02}, {0.42, 0.18, z + 0.02}, kPaint);
            m.Box(kTrimSub, {-0.22, 0.3, -0.36}, {0.22, 0.37, 0.1}, kWhite);      // air unit
            m.Box(kTrimSub, {-0.425, -0.22, -0.7}, {0.425, -0.16, 0.7}, kWhite);  // side stripe
            Lights(m, 0.8, -0.8, -0.32, 0.36);
            return {"Bus",
                    {{-0.42, -0.35, 0.56, 0.15, 0.12},
                     {0.42, -0.35, 0.56, 0.15, 0.12},
                     {-0.42, -0.35, -0.5, 0.15, 0.12},
                     {0.42, -0.35, -0.5, 0.15, 0.12}}};
        }
        case 6: {  // taxi: the sedan with a roof sign and a chequered band
            m.Prism(kPaintSub, {-0.4, 0.4, -0.78, 0.78}, -0.42, {-0.4, 0.4, -0.76, 0.74}, -0.14,
                    kPaint);
            Cabin(m, {-0.37, 0.37, -0.44, 0.3}, -0.14, {-0.32, 0.32, -0.3, 0.1}, 0.1);
            m.Prism(kTrimSub, {-0.15, 0.15, -0.18, 0.0}, 0.13, {-0.13, 0.13, -0.16, -0.02}, 0.24,
                    kWhite);
            m.Box(kTrimSub, {-0.135, 0.17, -0.185}, {0.135, 0.2, -0.175}, kBlack);
            for (int i = 0; i < 14; ++i) {
                const double z = -0.7 + 0.1 * i;
                for (int row = 0; row < 2; ++row) {
                    const Rgba c = (i + row) % 2 ? kBlack : kWhite;
                    const double y = -0.3 + 0.05 * row;
                    for (double x : {-0.404, 0.404})
                        m.Face(
                            kTrimSub,
                            {{x, y, z}, {x, y + 0.05, z}, {x, y + 0.05, z + 0.1}, {x, y, z + 0.1}},
                            {0, y, z}, c);
                }
            }
            Lights(m, 0.79, -0.79, -0.22, 0.34);
            Bumpers(m, 0.8, -0.8, 0.38);
            return {"Taxi", FourWheels(0.4, 0.5, -0.5, 0.16, 0.12)};
        }
        case 7: {  // jeep: high, open top with seats and a roll bar, spare tyre behind
            m.Box(kPaintSub, {-0.4, -0.38, -0.7}, {0.4, -0.06, 0.72}, kPaint);
            m.Box(kPaintSub, {-0.38, -0.06, 0.22}, {0.38, 0.0, 0.72}, kPaint);    // bonnet
            m.Box(kTrimSub, {-0.36, -0.06, -0.66}, {0.36, -0.04, 0.2}, kBumper);  // floor
            for (double s : {-1.0, 1.0}) {
                const double x0 = s > 0 ? 0.06 : -0.3, x1 = s > 0 ? 0.3 : -0.06;
                m.Box(kTrimSub, {x0, -0.04, -0.08}, {x1, 0.06, 0.14}, kBlack);
                m.Box(kTrimSub, {x0, -0.04, -0.12}, {x1, 0.2, -0.06}, kBlack);
                m.Box(kTrimSub, {s * 0.36 - 0.025, -0.06, -0.4}, {s * 0.36 + 0.025, 0.22, -0.35},
                      kBlack);
            }
            m.Box(kTrimSub, {-0.385, 0.2, -0.41}, {0.385, 0.25, -0.34}, kBlack);  // roll bar
            m.Box(kTrimSub, {-0.38, -0.02, 0.2}, {0.38, 0.18, 0.23}, kGlass);     // screen
            m.Box(kTrimSub, {-0.38, 0.18, 0.19}, {0.38, 0.21, 0.24}, kBlack);
            m.Cylinder(kTrimSub, Axis::Z, {0, -0.14, -0.74}, 0.15, 0.08, 10, kTyre, kHub, 0.07);
            Lights(m, 0.73, -0.71, -0.16, 0.34);
            Bumpers(m, 0.76, -0.7, 0.4, -0.4, -0.32);
            return {"Jeep", FourWheels(0.4, 0.46, -0.46, 0.2, 0.14)};
        }
        case 8: {  // sports car: low and wide, a small canopy and a rear wing
            m.Prism(kPaintSub, {-0.42, 0.42, -0.8, 0.8}, -0.44, {-0.4, 0.4, -0.76, 0.66}, -0.24,
                    kPaint);
            Cabin(m, {-0.34, 0.34, -0.4, 0.3}, -0.24, {-0.27, 0.27, -0.24, 0.04}, -0.05, 0.02);
            for (double s : {-1.0, 1.0}) {
                m.Box(kTrimSub, {s * 0.22 - 0.02, -0.24, -0.72}, {s * 0.22 + 0.02, -0.1, -0.68},
                      kBlack);
                m.Box(kTrimSub, {s > 0 ? 0.4 : -0.415, -0.38, -0.2},
                      {s > 0 ? 0.415 : -0.4, -0.3, 0.1}, kBlack);  // side intake
            }
            m.Box(kTrimSub, {-0.4, -0.1, -0.79}, {0.4, -0.06, -0.64}, kBlack);  // wing
            Lights(m, 0.77, -0.79, -0.3, 0.36);
            return {"Sports",
                    {{-0.41, -0.35, 0.5, 0.15, 0.13},
                     {0.41, -0.35, 0.5, 0.15, 0.13},
                     {-0.41, -0.34, -0.52, 0.16, 0.14},
                     {0.41, -0.34, -0.52, 0.16, 0.14}}};
        }
        case 9: {  // box truck: short cab in front of a tall cargo box
            m.Box(kTrimSub, {-0.34, -0.42, -0.78}, {0.34, -0.3, 0.3}, kBumper);  // chassis
            m.Box(kPaintSub, {-0.4, -0.42, 0.3}, {0.4, -0.12, 0.78}, kPaint);
            Cabin(m, {-0.39, 0.39, 0.3, 0.78}, -0.12, {-0.37, 0.37, 0.3, 0.66}, 0.12);
            m.Box(kPaintSub, {-0.43, -0.3, -0.78}, {0.43, 0.36, 0.26}, kPaint);
            m.Box(kTrimSub, {-0.435, 0.2, -0.76}, {0.435, 0.26, 0.24}, kWhite);
            m.Box(kTrimSub, {-0.01, -0.28, -0.785}, {0.01, 0.34, -0.78}, kBlack);  // doors
            Lights(m, 0.8, -0.8, -0.36, 0.36);
            Bumpers(m, 0.8, -0.8, 0.38);
            return {"BoxTruck",
                    {{-0.38, -0.35, 0.56, 0.15, 0.12},
                     {0.38, -0.35, 0.56, 0.15, 0.12},
                     {-0.38, -0.35, -0.3, 0.15, 0.12},
                     {0.38, -0.35, -0.3, 0.15, 0.12},
                     {-0.38, -0.35, -0.6, 0.15, 0.12},
                     {0.38, -0.35, -0.6, 0.15, 0.12}}};
        }
        case 10: {  // race car: open wheels, narrow tub, front and rear wings
            m.Prism(kPaintSub, {-0.16, 0.16, -0.6, 0.5}, -0.42, {-0.12, 0.12, -0.55, 0.45}, -0.22,
                    kPaint);
            m.Prism(kPaintSub, {-0.1, 0.1, 0.5, 0.76}, -0.42, {-0.05, 0.05, 0.5, 0.72}, -0.34,
                    kPaint);
            m.Box(kPaintSub, {-0.44, -0.47, 0.66}, {0.44, -0.43, 0.8}, kPaint);  // front wing
            m.Prism(kPaintSub, {-0.3, 0.3, -0.4, 0.15}, -0.44, {-0.27, 0.27, -0.34, 0.06}, -0.28,
                    kPaint);
            m.Prism(kPaintSub, {-0.12, 0.12, -0.6, -0.2}, -0.22, {-0.04, 0.04, -0.58, -0.24}, -0.06,
                    kPaint);  // air box
            m.Box(kTrimSub, {-0.085, -0.22, -0.2}, {0.085, -0.18, 0.14}, kBlack);
            m.Box(kTrimSub, {-0.06, -0.22, -0.13}, {0.06, -0.1, 0.0}, kWhite);  // helmet
            m.Box(kTrimSub, {-0.055, -0.16, 0.0}, {0.055, -0.12, 0.01}, kGlass);
            for (double s : {-1.0, 1.0}) {
                m.Box(kTrimSub, {s * 0.44 - 0.015, -0.47, 0.64}, {s * 0.44 + 0.015, -0.38, 0.8},
                      kBlack);
                m.Box(kTrimSub, {s * 0.06 - 0.015, -0.22, -0.74}, {s * 0.06 + 0.015, 0.0, -0.68},
                      kBlack);
                m.Box(kTrimSub, {s * 0.41 - 0.015, -0.22, -0.8}, {s * 0.41 + 0.015, 0.06, -0.66},
                      kBlack);
            }
            m.Box(kPaintSub, {-0.4, 0.0, -0.8}, {0.4, 0.05, -0.67}, kPaint);  // rear wing
            return {"Racer",
                    {{-0.38, -0.35, 0.44, 0.15, 0.14},
                     {0.38, -0.35, 0.44, 0.15, 0.14},
                     {-0.38, -0.32, -0.45, 0.18, 0.18},
                     {0.38, -0.32, -0.45, 0.18, 0.18}}};
        }
        case 11: {  // city mini: short and round, white roof, round headlamps
            m.Prism(kPaintSub, {-0.38, 0.38, -0.6, 0.6}, -0.42, {-0.4, 0.4, -0.64, 0.64}, -0.28,
                    kPaint);
            m.Prism(kPaintSub, {-0.4, 0.4, -0.64, 0.64}, -0.28, {-0.37, 0.37, -0.56, 0.54}, -0.14,
                    kPaint);
            m.Prism(kTrimSub, {-0.35, 0.35, -0.46, 0.34}, -0.14, {-0.29, 0.29, -0.33, 0.15}, 0.07,
                    kGlass);
            m.Prism(kTrimSub, {-0.29, 0.29, -0.33, 0.15}, 0.07, {-0.23, 0.23, -0.25, 0.07}, 0.12,
                    kWhite);
            for (double s : {-1.0, 1.0}) {
                m.Cylinder(kTrimSub, Axis::Z, {s * 0.25, -0.21, 0.6}, 0.065, 0.04, 10, kChrome,
                           kHeadlight, 0.05);
                m.Box(kTrimSub, {s * 0.27 - 0.05, -0.25, -0.645}, {s * 0.27 + 0.05, -0.19, -0.62},
                      kTaillight);
            }
            Bumpers(m, 0.66, -0.66, 0.36, -0.42, -0.35);
            return {"Mini", FourWheels(0.39, 0.4, -0.4, 0.14, 0.11)};
        }
        default: {  // farm tractor: big rear wheels under a tall cab, narrow bonnet, exhaust
            m.Box(kPaintSub, {-0.18, -0.36, 0.0}, {0.18, -0.02, 0.72}, kPaint);   // bonnet
            m.Box(kTrimSub, {-0.16, -0.34, 0.72}, {0.16, -0.04, 0.745}, kBlack);  // grille
            m.Box(kPaintSub, {-0.26, -0.36, -0.6}, {0.26, -0.1, 0.02}, kPaint);
            m.Box(kTrimSub, {-0.25, -0.1, -0.52}, {0.25, 0.26, -0.04}, kGlass);
            m.Box(kPaintSub, {-0.3, 0.26, -0.56}, {0.3, 0.31, 0.0}, kPaint);  // cab roof
            for (double s : {-1.0, 1.0})
                m.Box(kPaintSub, {s > 0 ? 0.27 : -0.46, 0.1, -0.68},
                      {s > 0 ? 0.46 : -0.27, 0.13, -0.04},
                      kPaint);  // mudguards
            m.Cylinder(kTrimSub, Axis::Y, {0.1, 0.06, 0.56}, 0.03, 0.3, 8, kBlack, kBlack);
            m.Box(kTrimSub, {-0.14, -0.1, 0.735}, {-0.06, -0.05, 0.75}, kHeadlight);
            m.Box(kTrimSub, {0.06, -0.1, 0.735}, {0.14, -0.05, 0.75}, kHeadlight);
            return {"Tractor",
                    {{-0.28, -0.34, 0.5, 0.16, 0.1},
                     {0.28, -0.34, 0.5, 0.16, 0.1},
                     {-0.36, -0.2, -0.36, 0.3, 0.16},
                     {0.36, -0.2, -0.36, 0.3, 0.16}}};
        }
    }
}

/// The forklift: a counterweighted body, an overhead guard, the mast and two forks in front.
inline CarShape BuildForklift(MeshBuilder& m) {
    using namespace Parts;
    m.Prism(kPaintSub, {-0.38, 0.38, -0.58, 0.3}, -0.42, {-0.36, 0.36, -0.56, 0.28}, -0.12, kPaint);
    m.Box(kTrimSub, {-0.38, -0.42, -0.74}, {0.38, -0.02, -0.56}, kBumper);  // counterweight
    m.Box(kTrimSub, {-0.16, -0.12, -0.4}, {0.16, -0.02, -0.16}, kBlack);    // seat
    m.Box(kTrimSub, {-0.16, -0.02, -0.42}, {0.16, 0.12, -0.36}, kBlack);
    for (double s : {-1.0, 1.0}) {
        for (double z : {-0.5, 0.2})
            m.Box(kTrimSub, {s * 0.33 - 0.02, -0.12, z - 0.02}, {s * 0.33 + 0.02, 0.34, z + 0.02},
                  kBlack);
        m.Box(kTrimSub, {s * 0.33 - 0.02, 0.34, -0.52}, {s * 0.33 + 0.02, 0.38, 0.22}, kBlack);
        m.Box(kTrimSub, {s * 0.2 - 0.035, -0.44, 0.32}, {s * 0.2 + 0.035, 0.44, 0.38},
              kSteelDark);  // mast
        m.Box(kTrimSub, {s * 0.16 - 0.04, -0.47, 0.42}, {s * 0.16 + 0.04, -0.43, 0.8},
              kChrome);  // fork
    }
    for (double z : {-0.5, -0.15, 0.2})
        m.Box(kTrimSub, {-0.31, 0.34, z - 0.02}, {0.31, 0.38, z + 0.02}, kBlack);
    m.Box(kTrimSub, {-0.24, 0.38, 0.32}, {0.24, 0.44, 0.38}, kSteelDark);
    m.Box(kTrimSub, {-0.28, -0.44, 0.38}, {0.28, -0.12, 0.42}, kSteelDark);           // carriage
    m.Cylinder(kTrimSub, Axis::Y, {0, 0.41, -0.3}, 0.04, 0.06, 8, kOrange, kOrange);  // beacon
    return {"Forklift",
            {{-0.38, -0.36, 0.16, 0.14, 0.12},
             {0.38, -0.36, 0.16, 0.14, 0.12},
             {-0.36, -0.38, -0.46, 0.12, 0.1},
             {0.36, -0.38, -0.46, 0.12, 0.1}}};
}

/// A wheel along the x axis: tyre with a light hub on both sides.
inline std::string WheelMeshName(double radius, double width) {
    return "Wheel_r" + std::to_string(static_cast<int>(radius * 100 + 0.5)) + "_w" +
           std::to_string(static_cast<int>(width * 100 + 0.5));
}
inline void BuildWheel(MeshBuilder& m, double radius, double width) {
    m.Cylinder(0, Axis::X, {0, 0, 0}, radius, width, 12, Palette::kTyre, Palette::kHub,
               radius * 0.55);
}

// --- board pieces -----------------------------------------------------------------------------

/// The board pieces by name, in a fixed order.
inline const std::vector<std::string>& BoardPieces() {
    static const std::vector<std::string> names{
        "Wall",       "ObstacleFixed", "ObstacleMove", "ObstacleLimit", "Column",
        "Stab",       "Coin",          "Key",          "SpeedUp",       "Fly",
        "ChangePark", "ButtonWall",    "Button",       "EndMark"};
    return names;
}

/// A flat quad lying on a slope or the ground, given by its four corners.
inline void Decal(MeshBuilder& m, std::vector<V3> pts, Rgba c) {
    V3 centre{0, 0, 0};
    for (V3 p : pts)
        centre = centre + p;
    m.Face(0, pts, centre * (1.0 / static_cast<double>(pts.size())) - V3{0, 1, 0}, c);
}
/// A chevron pointing +z on a surface of height `y(z)`: two slanted arms.
template <class Height>
void Chevron(MeshBuilder& m, double zTip, double half, double arm, double thick, Height y, Rgba c) {
    for (double s : {-1.0, 1.0}) {
        const V3 a{0, 0, zTip}, b{s * half, 0, zTip - arm};
        const V3 pts[4] = {a, b, {b.x, 0, b.z - thick}, {0, 0, zTip - thick}};
        std::vector<V3> q;
        for (V3 p : pts)
            q.push_back({p.x, y(p.z), p.z});
        Decal(m, q, c);
    }
}

inline void BuildPiece(const std::string& name, MeshBuilder& m) {
    using namespace Palette;
    if (name == "Wall") {  // a slate block with a lighter coping inset on top
        m.Box(0, {-0.5, -0.5, -0.5}, {0.5, 0.44, 0.5}, kSlate);
        m.Box(0, {-0.43, 0.44, -0.43}, {0.43, 0.5, 0.43}, kSlateTop);
    } else if (name == "ObstacleFixed") {  // a concrete block with a red and white top
        m.Prism(0, {-0.46, 0.46, -0.46, 0.46}, -0.5, {-0.34, 0.34, -0.34, 0.34}, 0.08,
                kConcreteTop);
        m.Box(0, {-0.34, 0.08, -0.34}, {0.34, 0.14, 0.34}, kHazardRed);
        for (double x : {-0.2, 0.0, 0.2})
            m.Box(0, {x - 0.045, 0.14, -0.34}, {x + 0.045, 0.15, 0.34}, kWhite);
    } else if (name == "ObstacleMove") {  // a blue oil drum with two steel hoops
        m.Cylinder(0, Axis::Y, {0, -0.08, 0}, 0.36, 0.84, 14, kDrum, kDrumLid, 0.3);
        for (double y : {-0.3, 0.14})
            m.Cylinder(0, Axis::Y, {0, y, 0}, 0.375, 0.05, 14, kSteel, kSteel);
    } else if (name == "ObstacleLimit") {  // a traffic cone on its square foot
        m.Box(0, {-0.36, -0.5, -0.36}, {0.36, -0.45, 0.36}, kBumper);
        m.Frustum(0, Axis::Y, {0, -0.3, 0}, 0.28, 0.19, 0.3, 14, kOrange, kOrange);
        m.Frustum(0, Axis::Y, {0, -0.07, 0}, 0.19, 0.13, 0.16, 14, kWhite, kWhite);
        m.Frustum(0, Axis::Y, {0, 0.13, 0}, 0.13, 0.0, 0.24, 14, kOrange, kOrange);
    } else if (name == "Column") {  // a red bollard with a white band and a red cap
        for (int i = 0; i < 4; ++i)
            m.Cylinder(0, Axis::Y, {0, -0.375 + 0.25 * i, 0}, 0.32, 0.25, 14,
                       i == 2 ? kWhite : kHazardRed, kHazardRed);
    } else if (name == "Stab") {  // a wooden crate on a pallet
        m.Box(0, {-0.44, -0.5, -0.44}, {0.44, -0.4, 0.44}, kWoodDark);
        m.Box(0, {-0.4, -0.4, -0.4}, {0.4, 0.36, 0.4}, kWood);
        for (double s : {-1.0, 1.0}) {
            m.Box(0, {-0.42, 0.3, s * 0.36 - 0.06}, {0.42, 0.4, s * 0.36 + 0.06}, kWoodDark);
            m.Box(0, {s * 0.36 - 0.06, 0.3, -0.42}, {s * 0.36 + 0.06, 0.4, 0.42}, kWoodDark);
        }
        m.Prism(0, {-0.06, 0.06, -0.3, 0.3}, 0.36, {-0.06, 0.06, -0.3, 0.3}, 0.39, kWoodDark);
    } else if (name == "Coin") {  // a disc facing along z, with a bar across its face
        m.Cylinder(0, Axis::Z, {0, 0, 0}, 0.3, 0.08, 16, kGold, kGoldLight, 0.22);
        m.Box(0, {-0.045, -0.14, -0.055}, {0.045, 0.14, 0.055}, kGoldDark);
    } else if (name == "Key") {  // lying flat: a bow with a hole, the shank and two teeth
        m.Cylinder(0, Axis::Y, {0, 0, 0.22}, 0.2, 0.08, 14, kGold, kGoldDark, 0.09);
        m.Box(0, {-0.05, -0.04, -0.46}, {0.05, 0.04, 0.04}, kGold);
        m.Box(0, {0.05, -0.04, -0.44}, {0.17, 0.04, -0.36}, kGold);
        m.Box(0, {0.05, -0.04, -0.3}, {0.13, 0.04, -0.23}, kGold);
    } else if (name == "SpeedUp") {  // a dark pad with two bright chevrons
        m.Box(0, {-0.45, -0.5, -0.45}, {0.45, -0.46, 0.45}, kPadDark);
        for (double tip : {0.38, 0.08})
            Chevron(
                m, tip, 0.3, 0.26, 0.12, [](double) { return -0.455; }, kSpeed);
    } else if (name == "Fly") {  // a ramp rising towards +z with arrows up its slope
        m.Prism(0, {-0.42, 0.42, -0.45, 0.45}, -0.5, {-0.42, 0.42, 0.33, 0.45}, -0.24, kFly);
        auto slope = [](double z) { return -0.5 + (z + 0.45) * (0.26 / 0.78) + 0.006; };
        for (double tip : {0.25, -0.05})
            Chevron(m, tip, 0.28, 0.22, 0.1, slope, kWhite);
    } else if (name == "ChangePark") {  // a round pad with the four colours around it
        m.Cylinder(0, Axis::Y, {0, -0.48, 0}, 0.45, 0.04, 20, kWhite, kWhite);
        const auto& colours = CarColours();
        const double at[4][2] = {{0, 0.27}, {0.27, 0}, {0, -0.27}, {-0.27, 0}};
        for (int i = 0; i < 4; ++i)
            m.BoxAt(0, {at[i][0], -0.455, at[i][1]}, {0.14, 0.01, 0.14}, colours[i].paint);
        // Arrows between the colours, turning one way.
        for (int i = 0; i < 4; ++i) {
            const double a = 0.785398 + 1.570796 * i;
            const double cx = std::sin(a) * 0.27, cz = std::cos(a) * 0.27;
            const double tx = std::cos(a), tz = -std::sin(a);  // along the turn
            const double nx = std::sin(a), nz = std::cos(a);   // outwards
            Decal(m,
                  {{cx + tx * 0.08, -0.455, cz + tz * 0.08},
                   {cx - tx * 0.05 + nx * 0.07, -0.455, cz - tz * 0.05 + nz * 0.07},
                   {cx - tx * 0.05 - nx * 0.07, -0.455, cz - tz * 0.05 - nz * 0.07}},
                  kBumper);
        }
    } else if (name == "ButtonWall") {  // a gate block: dark body, red top with white bars
        m.Box(0, {-0.5, -0.5, -0.5}, {0.5, 0.36, 0.5}, kSteelDark);
        m.Box(0, {-0.5, 0.36, -0.5}, {0.5, 0.5, 0.5}, kHazardRed);
        for (double z : {-0.3, 0.0, 0.3})
            m.Box(0, {-0.5, 0.5, z - 0.05}, {0.5, 0.51, z + 0.05}, kWhite);
    } else if (name == "Button") {  // a floor plate with a red push button
        m.Box(0, {-0.42, -0.5, -0.42}, {0.42, -0.46, 0.42}, kSteel);
        m.Cylinder(0, Axis::Y, {0, -0.445, 0}, 0.3, 0.03, 16, kSteelDark, kSteelDark);
        m.Cylinder(0, Axis::Y, {0, -0.395, 0}, 0.24, 0.07, 16, kHazardRed,
                   Mix(kHazardRed, kWhite, 0.3), 0.15);
    } else if (name == "EndMark") {  // a paved bay under the end's painted marking
        m.Box(0, {-0.72, -0.5, -0.96}, {0.72, -0.49, 0.96}, kBay);
    }
}

}  // namespace Art
