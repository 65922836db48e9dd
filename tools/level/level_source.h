// The compact level source (levels/<N>.json, described in levels/README.md): reading it, expanding
// it into an ordinary scene file, and the static checks a level must pass before it ships.
//
// Header only, so the level tool and the game's tests share one copy of the expansion.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/math/rect.h"
#include "engine/reflect/type_registry.h"
#include "json/json_exception.h"
#include "json/jtoken.h"

namespace LevelTool {

namespace Json = ZPlugin::Data::Json;

struct Vec2 {
    double x = 0, z = 0;
    bool operator==(const Vec2&) const = default;
};

struct CarSource {
    std::string id, kind = "Normal", color;
    Vec2 position;
    double yaw = 0;
};
struct EndSource {
    std::string color;
    Vec2 position;
    double yaw = 0;
};
struct BoxSource {  // walls and obstacles
    std::string type;
    Vec2 position, size{1, 1};
    double yaw = 0;
    std::vector<Vec2> pieces;  // a column's pieces, where they stand once dropped
};
struct PropSource {
    std::string type;
    Vec2 position;
    double yaw = 0;
};
struct ButtonWallSource {  // a wall that is down while a forklift stands on its button
    Vec2 button;
    Vec2 position, size{1, 1};
    double yaw = 0;
};
struct PathSource {
    std::string car;
    std::vector<Vec2> points;
};

struct LevelSource {
    Vec2 cameraPosition;
    double cameraHeight = 40;
    Vec2 groundSize{30, 30};
    std::vector<CarSource> cars;
    std::vector<EndSource> ends;
    std::vector<BoxSource> walls, obstacles;
    std::vector<PropSource> props;
    std::vector<ButtonWallSource> buttonWalls;
    std::vector<PathSource> solution;
    bool tutorial = false;  // the pointing hand walks the first solution road
    // Whether the draw order matters (the hints are numbered); unset: the static rule of
    // DrawOrderMatters() decides.
    std::optional<bool> ordered;
    // Pieces meant as distractions, which a winning play may leave unused: forklifts by id,
    // props as "props[<i>]".
    std::vector<std::string> decoys;
};

// Sizes the templates below give (world units, x by z).
inline constexpr Vec2 kCarSize{1.0, 1.6};
inline constexpr Vec2 kEndSize{1.2, 1.2};
inline constexpr double kEndTriggerHeight = 0.2;  // an end's trigger lies flat on the ground
inline constexpr Vec2 kPieceSize{1.0, 1.0};       // obstacles, column pieces, props and buttons
// The ground's top lies just under the drawn roads (the game draws them 0.5 up, a hundredth
// higher for each later car), so a road reads as painted on the ground; the pieces stand on the
// ground, their one-unit boxes centred half a unit above it, so the car bodies hide the roads
// that run under them.
inline constexpr double kGroundTop = 0.46;
inline constexpr double kPivotHeight = kGroundTop + 0.5;  // cars, ends, obstacles and props
inline constexpr double kPieceTop = 1.0;      // how high the pieces rise above the ground
inline constexpr double kHintHeight = 0.485;  // hint roads lie just under the drawn ones
// The level camera: orthographic, tilted down towards +z by this pitch (degrees from the
// ground), so the pieces' shapes show.
inline constexpr double kCameraPitch = 60;
// Hint roads are a little wider and paler than a drawn road (0.2 wide, opaque white).
inline constexpr double kHintWidth = 0.3;
inline constexpr const char* kHintColor = "[1, 1, 1, 0.55]";
// An end's mark lies flat just above the ground (and its bay), under the end's pivot.
inline constexpr double kMarkHeight = kGroundTop + 0.015 - kPivotHeight;
// The tutorial's hand walks above everything on the board; its marker lies over the target.
inline constexpr double kHandHeight = 3.5, kMarkerHeight = 1.5;
// A run banks at most this many coins (each coin gives two): fifteen coins a level. Most levels
// carry five or fewer; a few coin-rich ones let a run bank more than the level-complete dialog's
// double-coin limit (20).
inline constexpr int kMaxCoinsPerRun = 30;
inline constexpr int kCoinValue = 2;

// The colours a normal car and its end may have, and the end's object name for each.
inline const std::map<std::string, std::string>& EndNames() {
    static const std::map<std::string, std::string> names{
        {"Red", "RedEnd"}, {"Bule", "BuleEnd"}, {"Green", "GreenEnd"}, {"Yellow", "YellowEnd"}};
    return names;
}
inline const std::map<std::string, std::string>& EndTints() {
    static const std::map<std::string, std::string> tints{{"Red", "[0.9, 0.2, 0.2, 1]"},
                                                          {"Bule", "[0.2, 0.4, 0.95, 1]"},
                                                          {"Green", "[0.2, 0.8, 0.3, 1]"},
                                                          {"Yellow", "[0.95, 0.8, 0.1, 1]"}};
    return tints;
}
/// The props that carry an effect mount point: those whose pick-up plays an effect, and keys,
/// whose pick-up effect shares its name with the coin's.
inline const std::set<std::string>& PropsWithEffects() {
    static const std::set<std::string> types{"Coin", "Key", "SpeedUp", "Fly"};
    return types;
}
/// The props that spin about the vertical while they wait, and the radius they sweep.
inline const std::set<std::string>& SpinningProps() {
    static const std::set<std::string> types{"Coin", "Key", "SpeedUp"};
    return types;
}
inline const double kSpinRadius = std::sqrt(2.0) / 2 * kPieceSize.x;
inline const std::map<std::string, std::string>& PropTypes() {
    static const std::map<std::string, std::string> types{
        {"Coin", "Game.Props.PropsCoin"},
        {"Key", "Game.Props.PropsKey"},
        {"SpeedUp", "Game.Props.PropsSpeedUp"},
        {"Fly", "Game.Props.PropsFly"},
        {"ChangePark", "Game.Props.PropsChangePark"}};
    return types;
}
/// Obstacle source types. "Fixed", "Move" and "Limit" are plain obstacles of that type (a
/// cleared Limit block stays gone for the scene); a "Stab" is a Limit block that comes back at
/// every reset, a "Column" a trigger whose pieces drop into place behind a car.
inline const std::set<std::string>& ObstacleTypes() {
    static const std::set<std::string> types{"Fixed", "Move", "Limit", "Stab", "Column"};
    return types;
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace detail {

using Json::JTokenPtr;

struct Reader {
    std::vector<std::string>& problems;

    bool Has(const JTokenPtr& obj, const char* key) const {
        return obj && obj->IsObject() && obj->AsObject()->ContainsKey(key);
    }
    void Keys(const JTokenPtr& obj, const std::string& where,
              std::initializer_list<const char*> allowed) const {
        if (!obj || !obj->IsObject()) {
            problems.push_back(where + ": expected an object");
            return;
        }
        for (const std::string& k : obj->AsObject()->Keys()) {
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
                problems.push_back(where + ": unknown key \"" + k + "\"");
        }
    }
    double Number(const JTokenPtr& obj, const char* key, const std::string& where, double def,
                  bool required = false) const {
        if (!Has(obj, key)) {
            if (required) problems.push_back(where + ": missing \"" + key + "\"");
            return def;
        }
        JTokenPtr v = (*obj)[key];
        if (!v->IsNumber() || !std::isfinite(v->AsDouble())) {
            problems.push_back(where + "." + key + ": expected a number");
            return def;
        }
        return v->AsDouble();
    }
    std::string Text(const JTokenPtr& obj, const char* key, const std::string& where,
                     const std::string& def, bool required = false) const {
        if (!Has(obj, key)) {
            if (required) problems.push_back(where + ": missing \"" + key + "\"");
            return def;
        }
        JTokenPtr v = (*obj)[key];
        if (!v->IsString()) {
            problems.push_back(where + "." + key + ": expected a string");
            return def;
        }
        return v->AsString();
    }
    Vec2 Pair(const JTokenPtr& v, const std::string& where) const {
        if (!v || !v->IsArray() || v->Count() != 2 || !(*v)[0]->IsNumber() ||
            !(*v)[1]->IsNumber() || !std::isfinite((*v)[0]->AsDouble()) ||
            !std::isfinite((*v)[1]->AsDouble())) {
            problems.push_back(where + ": expected [x, z]");
            return {};
        }
        return {(*v)[0]->AsDouble(), (*v)[1]->AsDouble()};
    }
    Vec2 Pair(const JTokenPtr& obj, const char* key, const std::string& where, Vec2 def,
              bool required = false) const {
        if (!Has(obj, key)) {
            if (required) problems.push_back(where + ": missing \"" + key + "\"");
            return def;
        }
        return Pair((*obj)[key], where + "." + key);
    }
    template <class F>
    void List(const JTokenPtr& root, const char* key, F each) const {
        if (!Has(root, key)) return;
        JTokenPtr list = (*root)[key];
        if (!list->IsArray()) {
            problems.push_back(std::string(key) + ": expected an array");
            return;
        }
        for (int i = 0; i < list->Count(); ++i)
            each((*list)[i], std::string(key) + "[" + std::to_string(i) + "]");
    }
};

}  // namespace detail

/// Reads a level source; every problem with its shape goes to `problems` (the result is then
/// incomplete and must not be expanded).
inline LevelSource Read(std::string_view text, std::vector<std::string>& problems) {
    LevelSource level;
    Json::JTokenPtr root;
    try {
        root = Json::JToken::Parse(text);
    } catch (const Json::JsonException& e) {
        problems.push_back(std::string("not valid JSON: ") + e.what());
        return level;
    }
    detail::Reader r{problems};
    if (!root || !root->IsObject()) {
        problems.push_back("the level must be a JSON object");
        return level;
    }
    r.Keys(root, "level",
           {"camera", "ground", "cars", "ends", "walls", "obstacles", "props", "buttonWalls",
            "solution", "tutorial", "ordered", "decoy"});
    for (const char* key : {"camera", "ground", "cars", "ends", "solution"})
        if (!r.Has(root, key)) problems.push_back(std::string("level: missing \"") + key + "\"");
    if (r.Has(root, "camera")) {
        Json::JTokenPtr cam = (*root)["camera"];
        r.Keys(cam, "camera", {"position", "height"});
        level.cameraPosition = r.Pair(cam, "position", "camera", {});
        level.cameraHeight = r.Number(cam, "height", "camera", 40);
    }
    if (r.Has(root, "ground")) {
        Json::JTokenPtr g = (*root)["ground"];
        r.Keys(g, "ground", {"size"});
        level.groundSize = r.Pair(g, "size", "ground", {30, 30}, true);
    }
    r.List(root, "cars", [&](const Json::JTokenPtr& c, const std::string& w) {
        r.Keys(c, w, {"id", "kind", "color", "position", "yaw"});
        CarSource car;
        car.id = r.Text(c, "id", w, "", true);
        car.kind = r.Text(c, "kind", w, "Normal");
        car.color = r.Text(c, "color", w, "", true);
        car.position = r.Pair(c, "position", w, {}, true);
        car.yaw = r.Number(c, "yaw", w, 0);
        if (car.kind != "Normal" && car.kind != "Forklift")
            problems.push_back(w + ".kind: \"" + car.kind + "\" is not Normal or Forklift");
        level.cars.push_back(car);
    });
    r.List(root, "ends", [&](const Json::JTokenPtr& e, const std::string& w) {
        r.Keys(e, w, {"color", "position", "yaw"});
        EndSource end;
        end.color = r.Text(e, "color", w, "", true);
        end.position = r.Pair(e, "position", w, {}, true);
        end.yaw = r.Number(e, "yaw", w, 0);
        level.ends.push_back(end);
    });
    auto points = [&](const Json::JTokenPtr& obj, const char* key, const std::string& w,
                      std::size_t least, std::vector<Vec2>& out) {
        if (!r.Has(obj, key) || !(*obj)[key]->IsArray() ||
            static_cast<std::size_t>((*obj)[key]->Count()) < least) {
            problems.push_back(w + "." + key + ": expected at least " +
                               (least == 1 ? "one [x, z] point" : "two [x, z] points"));
            return;
        }
        Json::JTokenPtr pts = (*obj)[key];
        for (int i = 0; i < pts->Count(); ++i)
            out.push_back(r.Pair((*pts)[i], w + "." + key + "[" + std::to_string(i) + "]"));
    };
    r.List(root, "walls", [&](const Json::JTokenPtr& b, const std::string& w) {
        r.Keys(b, w, {"position", "size", "yaw"});
        BoxSource box;
        box.size = r.Pair(b, "size", w, {1, 1}, true);
        box.position = r.Pair(b, "position", w, {}, true);
        box.yaw = r.Number(b, "yaw", w, 0);
        level.walls.push_back(box);
    });
    r.List(root, "obstacles", [&](const Json::JTokenPtr& b, const std::string& w) {
        r.Keys(b, w, {"type", "position", "yaw", "size", "pieces"});
        BoxSource box;
        box.type = r.Text(b, "type", w, "", true);
        if (!box.type.empty() && !ObstacleTypes().count(box.type))
            problems.push_back(w + ".type: unknown obstacle \"" + box.type + "\"");
        box.position = r.Pair(b, "position", w, {}, true);
        box.yaw = r.Number(b, "yaw", w, 0);
        if (box.type == "Column") {
            box.size = r.Pair(b, "size", w, {1, 1});
            points(b, "pieces", w, 1, box.pieces);
        } else {
            // Only a column's trigger has a size of its own; the other blocks are one unit.
            for (const char* key : {"size", "pieces"})
                if (r.Has(b, key))
                    problems.push_back(w + "." + key + ": only a Column has \"" + key + "\"");
        }
        level.obstacles.push_back(box);
    });
    r.List(root, "props", [&](const Json::JTokenPtr& p, const std::string& w) {
        r.Keys(p, w, {"type", "position", "yaw"});
        PropSource prop;
        prop.type = r.Text(p, "type", w, "", true);
        if (!prop.type.empty() && !PropTypes().count(prop.type))
            problems.push_back(w + ".type: unknown prop \"" + prop.type + "\"");
        prop.position = r.Pair(p, "position", w, {}, true);
        prop.yaw = r.Number(p, "yaw", w, 0);
        level.props.push_back(prop);
    });
    r.List(root, "buttonWalls", [&](const Json::JTokenPtr& b, const std::string& w) {
        r.Keys(b, w, {"button", "position", "size", "yaw"});
        ButtonWallSource bw;
        bw.button = r.Pair(b, "button", w, {}, true);
        bw.position = r.Pair(b, "position", w, {}, true);
        bw.size = r.Pair(b, "size", w, {1, 1}, true);
        bw.yaw = r.Number(b, "yaw", w, 0);
        level.buttonWalls.push_back(bw);
    });
    auto flag = [&](const char* key) -> std::optional<bool> {
        if (!r.Has(root, key)) return std::nullopt;
        if ((*root)[key]->IsBool()) return (*root)[key]->AsBool();
        problems.push_back(std::string(key) + ": expected true or false");
        return std::nullopt;
    };
    level.ordered = flag("ordered");
    level.tutorial = flag("tutorial").value_or(false);
    r.List(root, "decoy", [&](const Json::JTokenPtr& d, const std::string& w) {
        if (d->IsString())
            level.decoys.push_back(d->AsString());
        else
            problems.push_back(w + ": expected a piece's name");
    });
    r.List(root, "solution", [&](const Json::JTokenPtr& s, const std::string& w) {
        r.Keys(s, w, {"car", "path"});
        PathSource path;
        path.car = r.Text(s, "car", w, "", true);
        points(s, "path", w, 2, path.points);
        level.solution.push_back(path);
    });
    return level;
}

// ---------------------------------------------------------------------------------------------
// Board geometry

namespace detail {

struct Rect {  // an oriented rectangle on the board
    Vec2 centre, half;
    double yaw = 0;  // degrees, clockwise seen from above (a turn about +y)

    bool Contains(Vec2 p) const {
        const double r = yaw * 3.14159265358979323846 / 180.0;
        const double c = std::cos(r), s = std::sin(r);
        const double dx = p.x - centre.x, dz = p.z - centre.z;
        const double lx = dx * c - dz * s, lz = dx * s + dz * c;
        return std::abs(lx) <= half.x + 1e-9 && std::abs(lz) <= half.z + 1e-9;
    }

    std::array<Vec2, 4> Corners() const {
        const double r = yaw * 3.14159265358979323846 / 180.0;
        const double c = std::cos(r), s = std::sin(r);
        std::array<Vec2, 4> out;
        const double sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            const double lx = sx[i] * half.x, lz = sz[i] * half.z;
            out[i] = {centre.x + lx * c + lz * s, centre.z - lx * s + lz * c};
        }
        return out;
    }
};

// Separating axes: two rectangles overlap when no edge normal of either separates them.
// Touching edges do not count as an overlap.
inline bool Overlap(const Rect& a, const Rect& b) {
    const auto ca = a.Corners(), cb = b.Corners();
    for (const auto* corners : {&ca, &cb}) {
        for (int i = 0; i < 2; ++i) {
            const Vec2 e{(*corners)[i + 1].x - (*corners)[i].x,
                         (*corners)[i + 1].z - (*corners)[i].z};
            const Vec2 n{-e.z, e.x};
            double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
            for (const Vec2& p : ca) {
                const double d = p.x * n.x + p.z * n.z;
                amin = std::min(amin, d);
                amax = std::max(amax, d);
            }
            for (const Vec2& p : cb) {
                const double d = p.x * n.x + p.z * n.z;
                bmin = std::min(bmin, d);
                bmax = std::max(bmax, d);
            }
            const double eps = 1e-9 * std::max(1.0, std::abs(amax) + std::abs(bmax));
            if (amax <= bmin + eps || bmax <= amin + eps) return false;
        }
    }
    return true;
}

inline double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const double ex = b.x - a.x, ez = b.z - a.z, len2 = ex * ex + ez * ez;
    double t = len2 > 0 ? ((p.x - a.x) * ex + (p.z - a.z) * ez) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = p.x - (a.x + t * ex), dz = p.z - (a.z + t * ez);
    return std::sqrt(dx * dx + dz * dz);
}

/// The gap between two rectangles on the board (0 when they touch or overlap).
inline double Gap(const Rect& a, const Rect& b) {
    if (Overlap(a, b)) return 0;
    const auto ca = a.Corners(), cb = b.Corners();
    double best = 1e300;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) {
            best = std::min(best, SegmentDistance(ca[i], cb[k], cb[(k + 1) % 4]));
            best = std::min(best, SegmentDistance(cb[i], ca[k], ca[(k + 1) % 4]));
        }
    return best;
}

/// How far a point lies from a rectangle (0 inside it).
inline double Distance(const Rect& r, Vec2 p) {
    if (r.Contains(p)) return 0;
    const auto c = r.Corners();
    double best = 1e300;
    for (int k = 0; k < 4; ++k)
        best = std::min(best, SegmentDistance(p, c[k], c[(k + 1) % 4]));
    return best;
}

inline Rect CarRect(const CarSource& c) {
    return {c.position, {kCarSize.x / 2, kCarSize.z / 2}, c.yaw};
}

}  // namespace detail

/// Whether the order the roads are drawn in matters: some car's road sweeps over the place
/// where another car waits until its own road is drawn, or a normal car's road over a block or a
/// button wall that only a forklift clears, so drawing them the other way round crashes the
/// earlier run. The hint roads are then numbered in draw order.
inline bool DrawOrderMatters(const LevelSource& level) {
    for (const PathSource& p : level.solution) {
        const auto mover = std::find_if(level.cars.begin(), level.cars.end(),
                                        [&](const CarSource& c) { return c.id == p.car; });
        if (mover == level.cars.end()) continue;
        std::vector<detail::Rect> inTheWay;
        for (const CarSource& other : level.cars)
            if (other.id != mover->id) inTheWay.push_back(detail::CarRect(other));
        if (mover->kind == "Normal") {
            for (const BoxSource& o : level.obstacles)
                if (o.type == "Limit" || o.type == "Stab")
                    inTheWay.push_back({o.position, {kPieceSize.x / 2, kPieceSize.z / 2}, o.yaw});
            for (const ButtonWallSource& b : level.buttonWalls)
                inTheWay.push_back({b.position, {b.size.x / 2, b.size.z / 2}, b.yaw});
        }
        for (const detail::Rect& waiting : inTheWay) {
            // The moving car's box, facing along the road, every 0.1 units.
            for (std::size_t i = 0; i + 1 < p.points.size(); ++i) {
                const Vec2 a = p.points[i], b = p.points[i + 1];
                const double len = std::hypot(b.x - a.x, b.z - a.z);
                if (len <= 0) continue;
                const double yaw =
                    std::atan2(b.x - a.x, b.z - a.z) * 180.0 / 3.14159265358979323846;
                for (double t = 0; t <= len; t += 0.1) {
                    const Vec2 at{a.x + (b.x - a.x) * t / len, a.z + (b.z - a.z) * t / len};
                    // Where the car still stands on its own start it has not turned yet.
                    const bool onStart = detail::CarRect(*mover).Contains(at);
                    const detail::Rect box{
                        at, {kCarSize.x / 2, kCarSize.z / 2}, onStart ? mover->yaw : yaw};
                    if (detail::Overlap(box, waiting)) return true;
                }
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Expansion

/// The board-piece templates the expansion inlines as a piece's "Model" child: the text of the
/// template "Prefabs/Board/<piece>.json", or empty while the piece has none.
using PieceTemplates = std::function<std::string(const std::string& piece)>;

/// Any template of a resource folder by its resource path ("Prefabs/Cars/Forklift"), or empty
/// while there is none.
using ResourceTemplates = std::function<std::string(const std::string& path)>;

inline ResourceTemplates TemplatesIn(std::filesystem::path resources) {
    return [resources = std::move(resources)](const std::string& path) {
        std::ifstream in(resources / (path + ".json"), std::ios::binary);
        if (!in) return std::string();
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
}

/// The board-piece templates of a resource folder (assets/Resources).
inline PieceTemplates BoardTemplatesIn(std::filesystem::path resources) {
    return [all = TemplatesIn(std::move(resources))](const std::string& piece) {
        return all("Prefabs/Board/" + piece);
    };
}

/// Resource paths of the art the scenes name.
inline constexpr const char* kForkliftModel = "Prefabs/Cars/Forklift";
inline constexpr const char* kParkSprite = "Art/Parks/Park1";
inline constexpr const char* kHandSprite = "Art/Tutorial/Hand";
inline constexpr const char* kMarkerSprite = "Art/Tutorial/Point";

/// What the expansion may use beyond the source itself.
struct ExpandOptions {
    PieceTemplates templates;        // empty: no piece has a model (nor the board its light)
    ResourceTemplates resources;     // empty: forklifts have no model
    bool potSprite = false;          // the ground carries the background quad
    bool potScreenFit = false;       // ... fitted to the screen's aspect
    std::string potSpriteSizeField;  // the quad's size field, when it has one
    // Sprites by resource path; empty: the renderer shows none.
    std::string parkSprite, handSprite, markerSprite;
};

/// The options the shipped scenes are made with: the board pieces of `resources` and the
/// background quad once the game registers its type.
inline ExpandOptions ShippedOptions(const std::filesystem::path& resources) {
    ExpandOptions o;
    o.templates = BoardTemplatesIn(resources);
    o.resources = TemplatesIn(resources);
    auto sprite = [&](const char* path) {
        return std::filesystem::exists(resources / (std::string(path) + ".png")) ? std::string(path)
                                                                                 : std::string();
    };
    o.parkSprite = sprite(kParkSprite);
    o.handSprite = sprite(kHandSprite);
    o.markerSprite = sprite(kMarkerSprite);
    o.potSprite = Engine::TypeRegistry::Get().Find("ZPlugin.PotSprite") != nullptr;
    o.potScreenFit = Engine::TypeRegistry::Get().Find("Game.PotScreenFit") != nullptr;
    if (const Engine::TypeInfo* t = Engine::TypeRegistry::Get().Find("ZPlugin.PotSprite"))
        for (const char* name : {"_size", "Size"})
            if (t->FindField(name)) {
                o.potSpriteSizeField = name;
                break;
            }
    return o;
}

/// A board-piece template that cannot be inlined.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

inline std::string Num(double v) {
    if (v == 0) return "0";  // no "-0"
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}
inline std::string NumF(double v) {
    const float f = static_cast<float>(v);
    if (f == 0) return "0";
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}
inline std::string Vec3(double x, double y, double z) {
    return "[" + Num(x) + ", " + Num(y) + ", " + Num(z) + "]";
}
inline std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
inline std::string Pose(Vec2 p, double y, double yaw, double pitch = 0) {
    std::string t = "\"transform\": {\"position\": " + Vec3(p.x, y, p.z);
    if (yaw != 0 || pitch != 0) t += ", \"rotation\": " + Vec3(pitch, yaw, 0);
    return t + "}";
}

inline constexpr double kRadians = 3.14159265358979323846 / 180.0;

/// Where a point `height` up lies on the board so that the camera sees it over the ground point
/// `p`: moved towards the camera along its view.
inline Vec2 OnTheView(Vec2 p, double height) {
    return {p.x, p.z - (height - kGroundTop) / std::tan(kCameraPitch * kRadians)};
}

// Template ids are file-local: each inlined copy moves them into a block of its own.
inline constexpr std::int64_t kTemplateIdBase = 10000, kTemplateIdBlock = 1000;
inline constexpr int kPropIds = 1000;

inline void RemapRefs(const Json::JTokenPtr& t, std::int64_t base, const std::string& piece) {
    if (!t) return;
    if (t->IsArray()) {
        for (int i = 0; i < t->Count(); ++i)
            RemapRefs((*t)[i], base, piece);
        return;
    }
    if (!t->IsObject()) return;
    const auto keys = t->AsObject()->Keys();
    if (keys.size() == 1 && keys[0] == "ref" && (*t)["ref"]->IsNumber()) {
        t->Set("ref", static_cast<int64_t>(base + (*t)["ref"]->AsLong()));
        return;
    }
    for (const std::string& k : keys)
        RemapRefs((*t)[k], base, piece);
}

inline void RemapIds(const Json::JTokenPtr& obj, std::int64_t base, const std::string& piece) {
    auto remapId = [&](const Json::JTokenPtr& o) {
        if (!o->AsObject()->ContainsKey("id")) return;
        const Json::JTokenPtr id = (*o)["id"];
        if (!id->IsNumber() || id->AsLong() < 0 || id->AsLong() >= kTemplateIdBlock)
            throw TemplateError("board piece \"" + piece + "\": ids must be 0 to 999");
        o->Set("id", static_cast<int64_t>(base + id->AsLong()));
    };
    if (!obj || !obj->IsObject())
        throw TemplateError("board piece \"" + piece + "\": an object must be a JSON object");
    remapId(obj);
    const Json::JTokenPtr comps = (*obj)["components"];
    if (comps->IsArray())
        for (int i = 0; i < comps->Count(); ++i) {
            const Json::JTokenPtr c = (*comps)[i];
            if (!c->IsObject()) continue;
            remapId(c);
            RemapRefs((*c)["fields"], base, piece);
        }
    const Json::JTokenPtr kids = (*obj)["children"];
    if (kids->IsArray())
        for (int i = 0; i < kids->Count(); ++i)
            RemapIds((*kids)[i], base, piece);
}

/// Inlines templates: board pieces as "Model" children, and the board's light and the
/// forklift's model under their own names.
struct Models {
    const PieceTemplates& templates;
    const ResourceTemplates& resources;
    int copies = 0;

    /// ", <model>" for the piece, scaled by (sx, 1, sz), or nothing when it has no template.
    std::string Child(const std::string& piece, double sx = 1, double sz = 1) {
        return templates ? Entry(Inline(templates(piece), piece, "Model", sx, sz)) : "";
    }
    /// ", <template>" for a resource path, keeping its root's name, or nothing.
    std::string Resource(const std::string& path) {
        return resources ? Entry(Inline(resources(path), path, "", 1, 1)) : "";
    }
    /// "  <template>,\n": the board piece's template as a root object of the scene, keeping
    /// its name, or nothing.
    std::string Root(const std::string& piece) {
        const std::string text = templates ? Inline(templates(piece), piece, "", 1, 1) : "";
        return text.empty() ? text : "  " + text + ",\n";
    }
    static std::string Entry(const std::string& text) {
        return text.empty() ? text : ",\n       " + text;
    }

    /// `text`'s root parsed, its ids moved into a block of their own, renamed when `name` is
    /// given; empty when `text` is.
    std::string Inline(const std::string& text, const std::string& piece, const std::string& name,
                       double sx, double sz) {
        if (text.empty()) return "";
        Json::JTokenPtr doc;
        try {
            doc = Json::JToken::Parse(text);
        } catch (const Json::JsonException& e) {
            throw TemplateError("board piece \"" + piece + "\" is not valid JSON: " + e.what());
        }
        if (!doc || !doc->IsObject() || !(*doc)["root"]->IsObject())
            throw TemplateError("board piece \"" + piece + "\" has no \"root\" object");
        const Json::JTokenPtr root = (*doc)["root"];
        RemapIds(root, kTemplateIdBase + kTemplateIdBlock * copies++, piece);
        if (!name.empty()) root->Set("name", name);
        if (sx != 1 || sz != 1) {
            Json::JTokenPtr t = (*root)["transform"];
            if (!t->IsObject()) {
                t = Json::JToken::Parse("{}");
                root->Set("transform", t);
            }
            double s[3] = {1, 1, 1};
            const Json::JTokenPtr old = (*t)["scale"];
            if (old->IsArray() && old->Count() == 3)
                for (int i = 0; i < 3; ++i)
                    s[i] = (*old)[i]->OptDouble(1);
            // Scales are floats in the scene: written as such, they read back exactly.
            t->Set("scale", Json::JToken::Parse("[" + NumF(s[0] * sx) + ", " + NumF(s[1]) + ", " +
                                                NumF(s[2] * sz) + "]"));
        }
        return root->ToString();
    }
};

inline std::string Box(Vec2 size, bool trigger = false) {
    return "{\"type\": \"Engine.BoxCollider\", \"fields\": {" +
           std::string(trigger ? "\"isTrigger\": true, " : "") +
           "\"size\": " + Vec3(size.x, 1, size.z) + "}}";
}
/// An end's trigger: the bay, flat on the ground, so that the tilted camera's rays reach the
/// ground just behind it (a car standing on it still enters it).
inline std::string EndBox() {
    return "{\"type\": \"Engine.BoxCollider\", \"fields\": {\"isTrigger\": true, \"center\": " +
           Vec3(0, kEndTriggerHeight / 2 - 0.5, 0) +
           ", \"size\": " + Vec3(kEndSize.x, kEndTriggerHeight, kEndSize.z) + "}}";
}

}  // namespace detail

/// The scene file for a level, from a source that Read() accepted. Objects come in the order
/// registration needs: the controller, then the camera, ground and roads (which register
/// nothing), then ends, cars, obstacles and props, and the walls last. Raises TemplateError when
/// a board-piece template cannot be inlined.
inline std::string Expand(const LevelSource& level, const ExpandOptions& options = {}) {
    using namespace detail;
    Models models{options.templates, options.resources};
    // Ids: 1 camera, 2 hint roads, 100+ roads and their lines, 200+ ends, 300+ car mounts,
    // 1000+ props' mount points and effect anchors, 10000+ inlined templates.
    std::map<std::string, int> endIds;
    for (std::size_t i = 0; i < level.ends.size(); ++i)
        endIds[level.ends[i].color] = 200 + static_cast<int>(i);
    auto children = [](const std::string& first, const std::string& rest) {
        // `rest` is a list of ",\n ..." entries; a list may start with it when `first` is empty.
        if (first.empty() && rest.empty()) return std::string();
        return ", \"children\": [" + (first.empty() ? rest.substr(1) : first + rest) + "]";
    };

    std::string s = "{\"schema\": 1, \"objects\": [\n";
    s += "  {\"name\": \"GameManager\", \"components\": [\n"
         "    {\"type\": \"Game.GameManager\", \"fields\": {\"gameCamera\": {\"ref\": 1}, "
         "\"RoadTips\": {\"ref\": 2}}}]},\n";
    s += "  {\"name\": \"Main Camera\", \"tag\": \"MainCamera\",\n   " +
         Pose(OnTheView(level.cameraPosition, kGroundTop + level.cameraHeight),
              kGroundTop + level.cameraHeight, 0, kCameraPitch) +
         ", \"components\": [\n"
         "    {\"id\": 1, \"type\": \"Engine.Camera\", \"fields\": {\"orthographic\": true}},\n"
         "    {\"type\": \"FX.CameraShake\"}]},\n";
    // The board's one light, as the art tool made it.
    s += models.Root("Light");
    if (options.potSprite) {
        // The background quad lies flat, facing the camera; the ground's box turns with it.
        const Vec2 g = level.groundSize;
        // Fitted to the screen, the quad spans the view's height on the ground, which the tilt
        // stretches.
        const Vec2 px = options.potScreenFit
                            ? Vec2{1600, std::ceil(2800 / std::sin(kCameraPitch * kRadians))}
                            : Vec2{g.x * 100, g.z * 100};
        s += "  {\"name\": \"Plane\", \"tag\": \"VariableBG\", \"layer\": \"Plane\", " +
             Pose(level.cameraPosition, kGroundTop - 0.5, 0, 90) +
             ", \"components\": [\n"
             "    {\"type\": \"Engine.BoxCollider\", \"fields\": {\"size\": " +
             Vec3(g.x, g.z, 1) + "}},\n    {\"type\": \"ZPlugin.PotSprite\"" +
             (options.potSpriteSizeField.empty()
                  ? std::string()
                  : ", \"fields\": {" + Quote(options.potSpriteSizeField) + ": [" + Num(px.x) +
                        ", " + Num(px.z) + "]}") +
             "}" + (options.potScreenFit ? ",\n    {\"type\": \"Game.PotScreenFit\"}" : "") +
             "]},\n";
    } else {
        s += "  {\"name\": \"Plane\", \"tag\": \"VariableBG\", \"layer\": \"Plane\", " +
             Pose(level.cameraPosition, kGroundTop - 0.5, 0) +
             ", \"components\": [\n"
             "    {\"type\": \"Engine.BoxCollider\", \"fields\": {\"size\": " +
             Vec3(level.groundSize.x, 1, level.groundSize.z) + "}}]},\n";
    }

    // Hint roads: the solution's roads in draw order, shown by the tips button, drawn as lines
    // just under the drawn roads with round ends; when the order matters each is numbered at
    // its start.
    const bool numbered = level.ordered.value_or(DrawOrderMatters(level));
    s += "  {\"id\": 2, \"name\": \"RoadTips\", \"active\": false, \"children\": [";
    for (std::size_t i = 0; i < level.solution.size(); ++i) {
        const auto& pts = level.solution[i].points;
        s += std::string(i ? "," : "") + "\n    {\"name\": \"Tip" + std::to_string(i + 1) +
             "\", \"components\": [{\"type\": \"Engine.ThickLineRenderer\", \"fields\": "
             "{\"points\": [";
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const bool end = k == 0 || k + 1 == pts.size();
            s += std::string(k ? "," : "") +
                 "\n      {\"position\": " + Vec3(pts[k].x, kHintHeight, pts[k].z) +
                 ", \"width\": " + Num(kHintWidth) + ", \"color\": " + kHintColor +
                 (end ? ", \"rounded\": 10" : "") + "}";
        }
        s += "]}}]";
        if (numbered && !pts.empty())
            s += ", \"children\": [\n      {\"name\": \"Number" + std::to_string(i + 1) + "\", " +
                 Pose(pts.front(), kHintHeight, 0) + "}]";
        s += "}";
    }
    s += "]},\n";

    s += "  {\"name\": \"Roads\", \"children\": [";
    for (std::size_t i = 0; i < level.cars.size(); ++i) {
        const int id = 100 + 2 * static_cast<int>(i);
        s +=
            std::string(i ? "," : "") + "\n    {\"name\": " + Quote(level.cars[i].color + "Road") +
            ", \"components\": [\n      {\"id\": " + std::to_string(id) +
            ", \"type\": \"Engine.ThickLineRenderer\"},\n      {\"id\": " + std::to_string(id + 1) +
            ", \"type\": \"Game.Road.RoadBase\", \"fields\": {\"lineRenderer\": {\"ref\": " +
            std::to_string(id) + "}}}]}";
    }
    s += "]},\n";

    // An end's first child is its mark, whose tint keeps the end's colour across park skins.
    s += "  {\"name\": \"Ends\", \"tag\": \"VariableEnd\", \"children\": [";
    for (std::size_t i = 0; i < level.ends.size(); ++i) {
        const EndSource& e = level.ends[i];
        s += std::string(i ? "," : "") + "\n    {\"name\": " + Quote(EndNames().at(e.color)) +
             ", \"layer\": \"End\", " + Pose(e.position, kPivotHeight, e.yaw) +
             ", \"components\": [\n      " + EndBox() +
             ",\n      {\"id\": " + std::to_string(endIds.at(e.color)) +
             ", \"type\": \"Game.Road.RoadEndPoint\", \"fields\": {\"color\": " + Quote(e.color) +
             "}}],\n     \"children\": [{\"name\": \"Mark\", \"transform\": {\"position\": " +
             Vec3(0, kMarkHeight, 0) +
             ", \"rotation\": [90, 0, 0]}, \"components\": [\n"
             "       {\"type\": \"Engine.SpriteRenderer\", \"fields\": {" +
             (options.parkSprite.empty() ? std::string()
                                         : "\"sprite\": " + Quote(options.parkSprite) + ", ") +
             "\"color\": " + EndTints().at(e.color) + "}}]}" + models.Child("EndMark") + "]}";
    }
    s += "]},\n";

    s += "  {\"name\": \"Cars\", \"tag\": \"VariableCar\", \"children\": [";
    for (std::size_t i = 0; i < level.cars.size(); ++i) {
        const CarSource& c = level.cars[i];
        const bool fork = c.kind == "Forklift";
        const int road = 100 + 2 * static_cast<int>(i) + 1;
        const int mount = 300 + static_cast<int>(i);
        s += std::string(i ? "," : "") + "\n    {\"name\": " +
             Quote(fork ? "Forklift" + std::to_string(i + 1) : c.color + "Car") +
             ", \"layer\": \"Car\", " + Pose(c.position, kPivotHeight, c.yaw) +
             ", \"components\": [\n"
             "      {\"type\": \"Engine.Rigidbody\", \"fields\": {\"isKinematic\": true, "
             "\"useGravity\": false,\n        \"linearDamping\": 3, \"angularDamping\": 3, "
             "\"constraints\": {\"positionY\": true}}},\n"
             "      {\"type\": \"Engine.BoxCollider\", \"fields\": {\"size\": " +
             Vec3(kCarSize.x, 1, kCarSize.z) + "}},\n      {\"type\": " +
             Quote(fork ? "Game.Car.ForkliftCar" : "Game.Car.NormalCar") +
             ", \"fields\": {\"body\": {\"path\": \"Body\"}, \"carType\": " + Quote(c.kind) +
             ",\n        \"roadBase\": {\"ref\": " + std::to_string(road) + "}, ";
        if (!fork) s += "\"roadEndPoint\": {\"ref\": " + std::to_string(endIds.at(c.color)) + "}, ";
        s += "\"thisCarColor\": " + Quote(c.color) +
             ",\n        \"PrefabBase\": {\"path\": \"Body\"}, \"effectMountPoint\": {\"ref\": " +
             std::to_string(mount) + "}}}],\n     \"children\": [\n       {\"name\": \"Body\"" +
             // Forklifts keep the model of their scene object; normal cars load theirs.
             (fork ? children("", models.Resource(kForkliftModel)) : std::string()) +
             "},\n"
             "       {\"name\": \"Mount\", \"components\": [\n         {\"id\": " +
             std::to_string(mount) +
             ", \"type\": \"FX.EffectMountPoint\", \"fields\": {\"mountEffect\": {\"path\": "
             "\".\"}}}]}]}";
    }
    s += "]}";

    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const BoxSource& o = level.obstacles[i];
        const std::string name =
            (o.type == "Column" ? "Column" : "Obstacle") + std::to_string(i + 1);
        s += ",\n  {\"name\": " + Quote(name) + ", \"layer\": \"Obstacle\", " +
             Pose(o.position, kPivotHeight, o.yaw) + ", \"components\": [\n    ";
        if (o.type == "Column") {
            // The trigger where a car sets the pieces off, and the pieces under the board until
            // then: their frame maps the pieces' local heights -30 (away) and -2 (in place) onto
            // the board, keeping their world places whatever the trigger's turn.
            std::string refs, pieces;
            for (std::size_t k = 0; k < o.pieces.size(); ++k) {
                const std::string piece = "Piece" + std::to_string(k + 1);
                refs += std::string(k ? ", " : "") + "{\"path\": \"Pieces/" + piece + "\"}";
                const Vec2 d{o.pieces[k].x - o.position.x, o.pieces[k].z - o.position.z};
                pieces += std::string(k ? "," : "") + "\n       {\"name\": " + Quote(piece) +
                          ", \"layer\": \"Obstacle\", \"transform\": {\"position\": " +
                          Vec3(d.x, -30, d.z) + "}, \"components\": [" + Box(kPieceSize) + "]" +
                          children("", models.Child("Column")) + "}";
            }
            s += Box(o.size, true) +
                 ",\n    {\"type\": \"Game.Obstacle.ObstacleColumn\", \"fields\": {\"type\": "
                 "\"Fixed\", \"column\": [" +
                 refs + "]}}],\n   \"children\": [{\"name\": \"Pieces\", \"transform\": " +
                 "{\"position\": [0, 2, 0]" +
                 (o.yaw != 0 ? ", \"rotation\": " + Vec3(0, -o.yaw, 0) : "") +
                 "}, \"children\": [" + pieces + "]}]}";
            continue;
        }
        if (o.type == "Move") {
            // A block a forklift pushes aside; it slides on the board without turning.
            s += "{\"type\": \"Engine.Rigidbody\", \"fields\": {\"isKinematic\": false, "
                 "\"useGravity\": false, \"mass\": 1,\n      \"linearDamping\": 4, "
                 "\"angularDamping\": 4, \"constraints\": {\"positionY\": true, \"rotationX\": "
                 "true, \"rotationY\": true, \"rotationZ\": true}}},\n    ";
        }
        const bool stab = o.type == "Stab";
        s += Box(kPieceSize) + ",\n    {\"type\": " +
             Quote(stab ? "Game.Obstacle.ObstacleStab" : "Game.Obstacle.Obstacle") +
             ", \"fields\": {\"type\": " + Quote(stab ? "Limit" : o.type) + "}}]" +
             children("", models.Child(stab ? "Stab" : "Obstacle" + o.type)) + "}";
    }
    for (std::size_t i = 0; i < level.props.size(); ++i) {
        const PropSource& p = level.props[i];
        // Coins lie on their side at rest; keys and pads stand as authored.
        const double pitch = p.type == "Coin" ? 90 : 0;
        const std::string name = p.type + std::to_string(i + 1);
        // Props that play an effect get a mount point, a "Mount" child at their place. A coin,
        // a key and a speed-up pad hide themselves soon after a car takes them, which would cut
        // off an effect under them: theirs plays under an anchor object beside the prop, at its
        // place. A fly ramp stays, so its effect plays under the mount point.
        const bool mounted = PropsWithEffects().count(p.type) > 0;
        const bool anchored = mounted && p.type != "Fly";
        const int mount = kPropIds + 2 * static_cast<int>(i), anchor = mount + 1;
        s += ",\n  {\"name\": " + Quote(name) + ", \"layer\": \"Prop\", " +
             Pose(p.position, kPivotHeight, p.yaw, pitch) +
             ", \"components\": [\n    {\"type\": \"Engine.BoxCollider\", \"fields\": "
             "{\"isTrigger\": true, \"size\": [1, 1, 1]}},\n    {\"type\": " +
             Quote(PropTypes().at(p.type)) +
             (mounted
                  ? ", \"fields\": {\"effectMountPoint\": {\"ref\": " + std::to_string(mount) + "}}"
                  : std::string()) +
             "}]";
        const std::string mountChild =
            mounted ? ",\n       {\"name\": \"Mount\", \"components\": [{\"id\": " +
                          std::to_string(mount) +
                          ", \"type\": \"FX.EffectMountPoint\", \"fields\": {\"mountEffect\": " +
                          (anchored ? "{\"ref\": " + std::to_string(anchor) + "}"
                                    : std::string("{\"path\": \".\"}")) +
                          "}}]}"
                    : std::string();
        s += children("", models.Child(p.type) + mountChild) + "}";
        if (anchored)
            s += ",\n  {\"id\": " + std::to_string(anchor) +
                 ", \"name\": " + Quote(name + "Effects") + ", " +
                 Pose(p.position, kPivotHeight, 0) + "}";
    }
    for (std::size_t i = 0; i < level.buttonWalls.size(); ++i) {
        const ButtonWallSource& b = level.buttonWalls[i];
        const std::string n = std::to_string(i + 1);
        // The wall's frame maps its local heights 10 (up, on the board) and -13 (down, under
        // the board) that the button moves it between.
        s += ",\n  {\"name\": \"ButtonWall" + n + "\", " +
             Pose(b.position, kPivotHeight - 10, b.yaw) +
             ", \"children\": [\n    {\"name\": \"Wall\", \"layer\": \"Wall\", \"transform\": "
             "{\"position\": [0, 10, 0]}, \"components\": [" +
             Box(b.size) + "]" + children("", models.Child("ButtonWall", b.size.x, b.size.z)) +
             "}]}";
        s += ",\n  {\"name\": \"Button" + n + "\", \"layer\": \"Prop\", " +
             Pose(b.button, kPivotHeight, 0) + ", \"components\": [\n    " + Box(kPieceSize, true) +
             ",\n    {\"type\": \"Game.Props.PropsBtnWall\", \"fields\": {\"wall\": {\"path\": "
             "\"/ButtonWall" +
             n + "/Wall\"}}}]" + children("", models.Child("Button")) + "}";
    }
    for (std::size_t i = 0; i < level.walls.size(); ++i) {
        const BoxSource& w = level.walls[i];
        s += ",\n  {\"name\": " + Quote("Wall" + std::to_string(i + 1)) +
             ", \"layer\": \"Wall\", " + Pose(w.position, kPivotHeight, w.yaw) +
             ", \"components\": [\n    " + Box(w.size) + "]" +
             children("", models.Child("Wall", w.size.x, w.size.z)) + "}";
    }
    if (level.tutorial && !level.solution.empty()) {
        // The hand walks the first road to draw, stop by stop, and the marker shows where it
        // leads. Both face the camera, raised over the road's points along its view.
        const auto& pts = level.solution.front().points;
        auto sprite = [&](const std::string& path) {
            return "{\"type\": \"Engine.SpriteRenderer\"" +
                   (path.empty() ? std::string()
                                 : ", \"fields\": {\"sprite\": " + Quote(path) + "}") +
                   "}";
        };
        std::string refs, stops;
        for (std::size_t k = 0; k < pts.size(); ++k) {
            const std::string stop = "Point" + std::to_string(k + 1);
            refs += std::string(k ? ", " : "") + "{\"path\": \"Points/" + stop + "\"}";
            stops += std::string(k ? "," : "") + "\n      {\"name\": " + Quote(stop) + ", " +
                     Pose(OnTheView(pts[k], kHandHeight), kHandHeight, 0) + "}";
        }
        s +=
            ",\n  {\"name\": \"Tutorial\", \"components\": [\n    {\"type\": \"Game.Tutorial\", "
            "\"fields\": {\"Img\": {\"path\": \"Hand\"}, \"PointImg\": {\"path\": \"PointMark\"},\n"
            "      \"Points\": [" +
            refs + "]}}],\n   \"children\": [\n    {\"name\": \"Hand\", " +
            Pose(OnTheView(pts.front(), kHandHeight), kHandHeight, 0, kCameraPitch) +
            ", \"components\": [" + sprite(options.handSprite) +
            "]},\n    {\"name\": \"PointMark\", " +
            Pose(OnTheView(pts.back(), kMarkerHeight), kMarkerHeight, 0, kCameraPitch) +
            ", \"components\": [" + sprite(options.markerSprite) +
            "]},\n    {\"name\": \"Points\", \"children\": [" + stops + "]}]}";
    }
    s += "\n]}\n";
    return s;
}

// ---------------------------------------------------------------------------------------------
// Static checks

/// A screen a level must fit: drawable size in pixels and the insets of its safe area.
struct DeviceView {
    const char* name;
    int width, height;
    double insetTop = 0, insetBottom = 0;
};
/// Portrait screens from 4:3 to 21:9, with and without cut-outs and gesture bars.
inline const std::vector<DeviceView>& CheckedViews() {
    static const std::vector<DeviceView> views{
        {"4:3 tablet", 1536, 2048},
        {"16:9 phone", 1080, 1920},
        {"21:9 phone", 1080, 2520},
        {"19.5:9 phone with a cut-out", 1080, 2340, 130, 0},
        {"20:9 phone with a cut-out and a gesture bar", 1080, 2400, 100, 48},
        {"tablet with a home bar", 1668, 2388, 0, 40},
    };
    return views;
}
inline constexpr double kMaxBoardWidth = 12.0;
inline constexpr double kHudTopPixels = 300, kHudBottomPixels = 360;
inline constexpr double kReferenceWidth = 1080, kReferenceHeight = 1920;
// The game area's tallest and widest shapes (height / width) beyond which the UI shows bars.
inline constexpr double kTallestRatio = 2436.0 / 1125.0, kWidestRatio = 4.0 / 3.0;
inline constexpr double kMaxCameraDistance = 100;

/// The game's orthographic size on a screen of that shape (height / width, as a float).
inline double OrthographicSize(int width, int height) {
    const float r = static_cast<float>(height) / static_cast<float>(width);
    return (r > 1.3333334f && r <= 1.7777778f) ? 12.0 : 14.0;
}

/// What the camera shows on a screen, around the camera's position (world units): half the
/// view's width, and how far above and below the camera's z the board is off the HUD bands.
struct ViewLimits {
    double halfWidth, top, bottom;
};

/// The HUD sits in the safe area of the UI's game area (the screen fitted between its tallest
/// and widest shapes on the 1080 x 1920 reference); its bands are 300 reference pixels at the
/// top and 360 at the bottom, shrunk with the safe area when that is smaller than the reference.
/// The safe area is in pixels with its origin at the bottom left, as the platform reports it.
inline ViewLimits Limits(int width, int height, Engine::Rect safeArea) {
    const double w = width, h = height;
    const double ortho = OrthographicSize(width, height);
    // Canvas units per pixel, and the game area's size in canvas units.
    const bool taller = h / w > kReferenceHeight / kReferenceWidth;
    const double scale = taller ? kReferenceWidth / w : kReferenceHeight / h;
    double areaW = w * scale, areaH = h * scale;
    if (taller && h / w >= kTallestRatio) areaH = areaW * kTallestRatio;
    if (!taller && h / w < kWidestRatio) areaW = areaH / kWidestRatio;
    // The safe area in canvas units around the screen's centre, clipped to the game area.
    const double safeTop = std::min(areaH / 2, (safeArea.yMax() - h / 2) * scale);
    const double safeBottom = std::max(-areaH / 2, (safeArea.yMin() - h / 2) * scale);
    const double safeW = std::max(0.0, std::min(areaW / 2, (safeArea.xMax() - w / 2) * scale) -
                                           std::max(-areaW / 2, (safeArea.xMin() - w / 2) * scale));
    const double safeH = std::max(0.0, safeTop - safeBottom);
    const double shrink = (safeW >= kReferenceWidth && safeH >= kReferenceHeight)
                              ? 1.0
                              : std::min(safeW / kReferenceWidth, safeH / kReferenceHeight);
    const double unitsPerCanvas = (2 * ortho / h) / scale;
    return {ortho * w / h, (safeTop - kHudTopPixels * shrink) * unitsPerCanvas,
            -(safeBottom + kHudBottomPixels * shrink) * unitsPerCanvas};
}

/// The same for a checked screen.
inline ViewLimits Limits(const DeviceView& v) {
    return Limits(v.width, v.height,
                  Engine::Rect(0, static_cast<float>(v.insetBottom), static_cast<float>(v.width),
                               static_cast<float>(v.height - v.insetTop - v.insetBottom)));
}

/// Every problem with a level that Read() accepted (empty when it may ship).
inline std::vector<std::string> Check(const LevelSource& level) {
    using detail::Rect;
    std::vector<std::string> problems;

    // Ids, colours and pairing.
    std::map<std::string, int> carIds;
    std::map<std::string, int> endsPerColor, carsPerColor;
    for (const EndSource& e : level.ends) {
        if (!EndNames().count(e.color)) {
            problems.push_back("end colour \"" + e.color +
                               "\" is not one of Red, Bule, Green, Yellow");
            continue;
        }
        if (++endsPerColor[e.color] == 2) problems.push_back("more than one " + e.color + " end");
    }
    for (const CarSource& c : level.cars) {
        if (c.id.empty() || ++carIds[c.id] == 2)
            problems.push_back("car id \"" + c.id + "\" is empty or not unique");
        if (c.kind == "Forklift") {
            if (c.color != "Fork")
                problems.push_back("forklift \"" + c.id + "\" must be coloured Fork, not \"" +
                                   c.color + "\"");
            continue;
        }
        if (c.color == "Fork") {
            problems.push_back("car \"" + c.id + "\" is coloured Fork but is not a forklift");
            continue;
        }
        if (!EndNames().count(c.color)) {
            problems.push_back("car \"" + c.id + "\" has unknown colour \"" + c.color + "\"");
            continue;
        }
        if (!endsPerColor.count(c.color))
            problems.push_back("car \"" + c.id + "\" has no " + c.color + " end");
        if (++carsPerColor[c.color] == 2) problems.push_back("more than one " + c.color + " car");
    }
    for (const auto& [color, n] : endsPerColor)
        if (!carsPerColor.count(color)) problems.push_back("the " + color + " end has no car");
    std::map<std::string, int> drawn;
    for (const PathSource& p : level.solution) {
        if (!carIds.count(p.car))
            problems.push_back("solution path for unknown car \"" + p.car + "\"");
        else if (++drawn[p.car] == 2)
            problems.push_back("more than one solution path for car \"" + p.car + "\"");
    }
    for (const CarSource& c : level.cars)
        if (!c.id.empty() && !drawn.count(c.id))
            problems.push_back("car \"" + c.id + "\" has no solution path");

    // A decoy names a forklift or a prop of the level.
    for (const std::string& d : level.decoys) {
        const bool fork =
            std::any_of(level.cars.begin(), level.cars.end(),
                        [&](const CarSource& c) { return c.id == d && c.kind == "Forklift"; });
        bool prop = false;
        for (std::size_t i = 0; i < level.props.size(); ++i)
            prop = prop || d == "props[" + std::to_string(i) + "]";
        if (!fork && !prop)
            problems.push_back("decoy \"" + d + "\" names no forklift or prop of the level");
    }

    // A road starts on its car, and a normal car's road ends on its end.
    const bool changePark = std::any_of(level.props.begin(), level.props.end(),
                                        [](const PropSource& p) { return p.type == "ChangePark"; });
    for (const PathSource& p : level.solution) {
        const auto car = std::find_if(level.cars.begin(), level.cars.end(),
                                      [&](const CarSource& c) { return c.id == p.car; });
        if (car == level.cars.end() || p.points.empty()) continue;
        if (!detail::CarRect(*car).Contains(p.points.front()))
            problems.push_back("solution path of \"" + p.car + "\" does not start on the car");
        const auto end = std::find_if(level.ends.begin(), level.ends.end(),
                                      [&](const EndSource& e) { return e.color == car->color; });
        if (car->kind != "Normal" || end == level.ends.end()) continue;
        if (!changePark) {
            if (!Rect{end->position, {kEndSize.x / 2, kEndSize.z / 2}, end->yaw}.Contains(
                    p.points.back()))
                problems.push_back("solution path of \"" + p.car + "\" does not end on its end");
            continue;
        }
        // A change-park pad moves the ends through each other's places, and a road drawn there
        // stops short of any end but the car's own: the car, standing at the road's last point,
        // must reach one of those places.
        const Vec2 a = p.points.size() > 1 ? p.points[p.points.size() - 2] : car->position;
        const Vec2 b = p.points.back();
        const double heading = std::atan2(b.x - a.x, b.z - a.z) * 180.0 / 3.14159265358979323846;
        const Rect parked{b, {kCarSize.x / 2, kCarSize.z / 2}, heading};
        if (std::none_of(level.ends.begin(), level.ends.end(), [&](const EndSource& e) {
                return detail::Overlap(parked,
                                       {e.position, {kEndSize.x / 2, kEndSize.z / 2}, e.yaw});
            }))
            problems.push_back("solution path of \"" + p.car + "\" does not reach an end's place");
    }

    // Coins: a winning run may bank at most thirty.
    const auto coins = std::count_if(level.props.begin(), level.props.end(),
                                     [](const PropSource& p) { return p.type == "Coin"; });
    if (coins * kCoinValue > kMaxCoinsPerRun)
        problems.push_back(std::to_string(coins) + " coins would bank " +
                           std::to_string(coins * kCoinValue) + " in one run (at most " +
                           std::to_string(kMaxCoinsPerRun) + ")");

    // Solid colliders at the start: cars, walls, obstacles and raised button walls (a column's
    // pieces wait under the board).
    const Rect piece{{}, {kPieceSize.x / 2, kPieceSize.z / 2}};
    std::vector<std::pair<std::string, Rect>> solids;
    for (const CarSource& c : level.cars)
        solids.push_back({"car \"" + c.id + "\"", detail::CarRect(c)});
    for (std::size_t i = 0; i < level.walls.size(); ++i) {
        const BoxSource& w = level.walls[i];
        solids.push_back({"walls[" + std::to_string(i) + "]",
                          {w.position, {w.size.x / 2, w.size.z / 2}, w.yaw}});
    }
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const BoxSource& o = level.obstacles[i];
        if (o.type == "Column") continue;
        solids.push_back({"obstacles[" + std::to_string(i) + "]", {o.position, piece.half, o.yaw}});
    }
    for (std::size_t i = 0; i < level.buttonWalls.size(); ++i) {
        const ButtonWallSource& b = level.buttonWalls[i];
        solids.push_back({"buttonWalls[" + std::to_string(i) + "]",
                          {b.position, {b.size.x / 2, b.size.z / 2}, b.yaw}});
    }
    for (std::size_t i = 0; i < solids.size(); ++i)
        for (std::size_t j = i + 1; j < solids.size(); ++j)
            if (detail::Overlap(solids[i].second, solids[j].second))
                problems.push_back(solids[i].first + " overlaps " + solids[j].first);

    // Triggers (props, buttons, column triggers) must not start under a car: they would fire
    // as the level loads. Coins, keys and speed-up pads spin about the vertical at rest, so
    // theirs is the circle they sweep.
    std::vector<std::pair<std::string, Rect>> triggers;
    for (std::size_t i = 0; i < level.props.size(); ++i) {
        const PropSource& p = level.props[i];
        const std::string what = "props[" + std::to_string(i) + "]";
        if (!SpinningProps().count(p.type)) {
            triggers.push_back({what, {p.position, piece.half, p.yaw}});
            continue;
        }
        for (const CarSource& c : level.cars)
            if (detail::Distance(detail::CarRect(c), p.position) < kSpinRadius - 1e-9)
                problems.push_back(what + " sweeps under car \"" + c.id + "\" at the start");
    }
    for (std::size_t i = 0; i < level.buttonWalls.size(); ++i)
        triggers.push_back({"buttonWalls[" + std::to_string(i) + "] button",
                            {level.buttonWalls[i].button, piece.half}});
    for (std::size_t i = 0; i < level.obstacles.size(); ++i)
        if (level.obstacles[i].type == "Column")
            triggers.push_back({"obstacles[" + std::to_string(i) + "]",
                                {level.obstacles[i].position,
                                 {level.obstacles[i].size.x / 2, level.obstacles[i].size.z / 2},
                                 level.obstacles[i].yaw}});
    for (const CarSource& c : level.cars)
        for (const auto& [what, r] : triggers)
            if (detail::Overlap(detail::CarRect(c), r))
                problems.push_back(what + " lies under car \"" + c.id + "\" at the start");

    // The board's width, and what must stay off the HUD bands on every checked screen.
    const Vec2 cam = level.cameraPosition;
    double halfWidth = kMaxBoardWidth / 2, top = 1e300, bottom = 1e300;
    for (const DeviceView& v : CheckedViews()) {
        const ViewLimits l = Limits(v);
        halfWidth = std::min(halfWidth, l.halfWidth);
        top = std::min(top, l.top);
        bottom = std::min(bottom, l.bottom);
    }
    // The tilted camera sees a point `height` above the ground this far up the screen from the
    // view's centre (world units).
    const double pitch = kCameraPitch * detail::kRadians;
    auto up = [&](double dz, double height) {
        return dz * std::sin(pitch) + height * std::cos(pitch);
    };
    auto onBoard = [&](const std::string& what, Vec2 p, double height = 0) {
        const double dx = p.x - cam.x, dz = p.z - cam.z;
        if (std::abs(dx) > halfWidth + 1e-9)
            problems.push_back(what + " at x " + detail::Num(p.x) + " is off the board's " +
                               detail::Num(2 * halfWidth) + "-unit width");
        // Its foot and its top both stay off the bands.
        const double lo = std::min(up(dz, 0), up(dz, height)),
                     hi = std::max(up(dz, 0), up(dz, height));
        if (hi > top + 1e-9 || lo < -bottom - 1e-9)
            problems.push_back(what + " at z " + detail::Num(p.z) + " is inside a HUD band");
    };
    auto rectOnBoard = [&](const std::string& what, const Rect& r, double height = kPieceTop) {
        for (const Vec2& p : r.Corners())
            onBoard(what, p, height);
    };
    for (const auto& [what, r] : solids)
        rectOnBoard(what, r);
    for (const EndSource& e : level.ends)
        rectOnBoard(e.color + " end", {e.position, {kEndSize.x / 2, kEndSize.z / 2}, e.yaw}, 0);
    for (std::size_t i = 0; i < level.props.size(); ++i)
        rectOnBoard("props[" + std::to_string(i) + "]",
                    {level.props[i].position, piece.half, level.props[i].yaw});
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const BoxSource& o = level.obstacles[i];
        if (o.type != "Column") continue;
        const std::string what = "obstacles[" + std::to_string(i) + "]";
        rectOnBoard(what, {o.position, {o.size.x / 2, o.size.z / 2}, o.yaw});
        for (const Vec2& p : o.pieces)
            rectOnBoard(what + " piece", {p, piece.half});
    }
    for (std::size_t i = 0; i < level.buttonWalls.size(); ++i)
        rectOnBoard("buttonWalls[" + std::to_string(i) + "] button",
                    {level.buttonWalls[i].button, piece.half}, 0);
    for (const PathSource& p : level.solution)
        for (const Vec2& v : p.points)
            onBoard("solution path of \"" + p.car + "\"", v, kPieceTop);  // a car drives there

    // The camera and the ground.
    if (level.cameraHeight <= 0 || level.cameraHeight > kMaxCameraDistance)
        problems.push_back("camera height " + detail::Num(level.cameraHeight) +
                           " is not within (0, 100] of the board");
    double viewHalfX = 0, viewHalfZ = 0;
    for (const DeviceView& v : CheckedViews()) {
        viewHalfX = std::max(viewHalfX, Limits(v).halfWidth);
        viewHalfZ = std::max(viewHalfZ, OrthographicSize(v.width, v.height) / std::sin(pitch));
    }
    if (level.groundSize.x < 2 * viewHalfX || level.groundSize.z < 2 * viewHalfZ)
        problems.push_back("ground " + detail::Num(level.groundSize.x) + " x " +
                           detail::Num(level.groundSize.z) + " does not cover the view (" +
                           detail::Num(2 * viewHalfX) + " x " + detail::Num(2 * viewHalfZ) + ")");
    return problems;
}

/// The level's layout with what does not change the puzzle taken out: colours, coins and
/// keys, where on the board it stands (a shift) and which way round (a mirror left to right or
/// top to bottom). Two sources with equal layouts are the same level.
inline std::string NormalisedLayout(const LevelSource& level) {
    struct Piece {
        std::string kind;
        Vec2 at, size;
        double yaw;
    };
    std::vector<Piece> pieces;
    for (const CarSource& c : level.cars)
        pieces.push_back({c.kind, c.position, kCarSize, c.yaw});
    for (const EndSource& e : level.ends)
        pieces.push_back({"End", e.position, kEndSize, e.yaw});
    for (const BoxSource& w : level.walls)
        pieces.push_back({"Wall", w.position, w.size, w.yaw});
    for (const BoxSource& o : level.obstacles) {
        pieces.push_back({o.type, o.position, o.size, o.yaw});
        for (const Vec2& p : o.pieces)
            pieces.push_back({"ColumnPiece", p, kPieceSize, 0});
    }
    for (const PropSource& p : level.props)
        if (p.type != "Coin" && p.type != "Key")
            pieces.push_back({p.type, p.position, kPieceSize, p.yaw});
    for (const ButtonWallSource& b : level.buttonWalls) {
        pieces.push_back({"ButtonWall", b.position, b.size, b.yaw});
        pieces.push_back({"Button", b.button, kPieceSize, 0});
    }
    auto round = [](double v) { return std::lround(v * 20); };  // to 0.05 units
    auto turn = [](double yaw) { return std::fmod(std::fmod(yaw, 360) + 360, 360); };
    std::string best;
    for (int mirror = 0; mirror < 4; ++mirror) {
        const double sx = mirror & 1 ? -1 : 1, sz = mirror & 2 ? -1 : 1;
        std::vector<std::tuple<std::string, long, long, long, long, long>> keys;
        double minX = 1e300, minZ = 1e300;
        for (const Piece& p : pieces) {
            minX = std::min(minX, sx * p.at.x);
            minZ = std::min(minZ, sz * p.at.z);
        }
        for (const Piece& p : pieces) {
            // A mirror turns headings the other way round.
            double yaw = turn(sx * sz * p.yaw + (sz < 0 ? 180 : 0));
            Vec2 size = p.size;
            const bool car = p.kind == "Normal" || p.kind == "Forklift";
            if (!car) {  // a block looks the same turned half round, or a quarter with its sides
                         // swapped
                yaw = std::fmod(yaw, 180);
                if (std::abs(yaw - 90) < 1e-6) {
                    std::swap(size.x, size.z);
                    yaw = 0;
                }
            }
            keys.emplace_back(p.kind, round(sx * p.at.x - minX), round(sz * p.at.z - minZ),
                              round(yaw), round(size.x), round(size.z));
        }
        std::sort(keys.begin(), keys.end());
        std::ostringstream out;
        for (const auto& [kind, x, z, yaw, w, h] : keys)
            out << kind << " " << x << " " << z << " " << yaw << " " << w << " " << h << "; ";
        if (best.empty() || out.str() < best) best = out.str();
    }
    return best;
}

/// The other level sources (*.json) of `source`'s folder whose layout is the level's.
inline std::vector<std::filesystem::path> SameLayouts(const std::filesystem::path& source,
                                                      const LevelSource& level) {
    std::vector<std::filesystem::path> out;
    const std::string layout = NormalisedLayout(level);
    std::error_code ec;
    const std::filesystem::path folder =
        source.has_parent_path() ? source.parent_path() : std::filesystem::path(".");
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.path().extension() != ".json" || std::filesystem::equivalent(e.path(), source, ec))
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<std::string> problems;
        const LevelSource other = Read(text.str(), problems);
        if (problems.empty() && NormalisedLayout(other) == layout) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// Problems with an expanded scene that the source's checks cannot see: every coin, key,
/// speed-up pad and fly ramp names an effect mount point, the mount point names where its effects
/// go, and the props that hide themselves soon after a car takes them (coins, keys and pads) have
/// their effects play outside themselves, so hiding does not cut an effect off.
inline std::vector<std::string> CheckScene(const std::string& sceneText) {
    std::vector<std::string> problems;
    Json::JTokenPtr doc;
    try {
        doc = Json::JToken::Parse(sceneText);
    } catch (const Json::JsonException& e) {
        return {std::string("the scene is not valid JSON: ") + e.what()};
    }
    struct Object {
        std::string name;
        int parent = -1;
    };
    struct Component {
        int object;
        std::string type;
        Json::JTokenPtr fields;
    };
    std::vector<Object> objects;
    std::vector<Component> components;
    std::map<std::int64_t, int> objectIds, componentIds;
    std::function<void(const Json::JTokenPtr&, int)> walk = [&](const Json::JTokenPtr& list,
                                                                int parent) {
        if (!list || !list->IsArray()) return;
        for (int i = 0; i < list->Count(); ++i) {
            const Json::JTokenPtr o = (*list)[i];
            if (!o->IsObject()) continue;
            const int index = static_cast<int>(objects.size());
            objects.push_back({o["name"]->OptString(), parent});
            if ((*o)["id"]->IsNumber()) objectIds[(*o)["id"]->AsLong()] = index;
            const Json::JTokenPtr comps = (*o)["components"];
            if (comps->IsArray())
                for (int k = 0; k < comps->Count(); ++k) {
                    const Json::JTokenPtr c = (*comps)[k];
                    if (!c->IsObject()) continue;
                    if ((*c)["id"]->IsNumber())
                        componentIds[(*c)["id"]->AsLong()] = static_cast<int>(components.size());
                    components.push_back({index, c["type"]->OptString(), (*c)["fields"]});
                }
            walk((*o)["children"], index);
        }
    };
    if (!doc || !doc->IsObject()) return {"the scene must be a JSON object"};
    walk((*doc)["objects"], -1);

    auto ref = [](const Json::JTokenPtr& fields, const char* name, std::int64_t& id) {
        if (!fields || !fields->IsObject()) return false;
        const Json::JTokenPtr r = (*fields)[name];
        if (!r->IsObject() || !(*r)["ref"]->IsNumber()) return false;
        id = (*r)["ref"]->AsLong();
        return true;
    };
    auto isSelfPath = [](const Json::JTokenPtr& fields, const char* name) {
        return fields && fields->IsObject() && (*fields)[name]->IsObject() &&
               (*(*fields)[name])["path"]->OptString() == ".";
    };
    auto within = [&](int object, int ancestor) {
        for (int o = object; o >= 0; o = objects[o].parent)
            if (o == ancestor) return true;
        return false;
    };
    for (const auto& [source, type] : PropTypes()) {
        if (!PropsWithEffects().count(source)) continue;
        const bool hides = source != "Fly";
        for (const Component& c : components) {
            if (c.type != type) continue;
            const std::string what = objects[c.object].name;
            std::int64_t id = 0;
            if (!ref(c.fields, "effectMountPoint", id)) {
                problems.push_back(what + ": no effect mount point (its effect would not play)");
                continue;
            }
            const auto mount = componentIds.find(id);
            if (mount == componentIds.end() ||
                components[mount->second].type != "FX.EffectMountPoint") {
                problems.push_back(what + ": its effectMountPoint is not an FX.EffectMountPoint");
                continue;
            }
            const Component& m = components[mount->second];
            int target = -1;
            if (isSelfPath(m.fields, "mountEffect")) {
                target = m.object;
            } else if (std::int64_t to = 0; ref(m.fields, "mountEffect", to)) {
                if (const auto o = objectIds.find(to); o != objectIds.end()) target = o->second;
            }
            if (target < 0) {
                problems.push_back(what + ": its mount point has no mountEffect object");
                continue;
            }
            if (hides && within(target, c.object))
                problems.push_back(what +
                                   ": its effects play under the prop itself, which hides "
                                   "soon after a car takes it and would cut them off");
        }
    }
    return problems;
}

}  // namespace LevelTool
