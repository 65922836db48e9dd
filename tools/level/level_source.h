// The compact level source (levels/<N>.json, described in levels/README.md): reading it, expanding
// it into an ordinary scene file, and the static checks a level must pass before it ships.
//
// Header only, so the level tool and the game's tests share one copy of the expansion.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "json/json_exception.h"
#include "json/jtoken.h"

namespace LevelTool {

namespace Json = ZPlugin::Data::Json;

struct Vec2 {
    double x = 0, z = 0;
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
};
struct PropSource {
    std::string type;
    Vec2 position;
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
    std::vector<PathSource> solution;
};

// Sizes the templates below give (world units, x by z).
inline constexpr Vec2 kCarSize{1.0, 1.6};
inline constexpr Vec2 kEndSize{1.2, 1.2};
inline constexpr double kPivotHeight = 0.5;  // cars and ends alike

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
inline const std::map<std::string, std::string>& PropTypes() {
    static const std::map<std::string, std::string> types{
        {"Coin", "Game.Props.PropsCoin"},
        {"Key", "Game.Props.PropsKey"},
        {"SpeedUp", "Game.Props.PropsSpeedUp"},
        {"Fly", "Game.Props.PropsFly"},
        {"ChangePark", "Game.Props.PropsChangePark"}};
    return types;
}
inline const std::set<std::string>& ObstacleTypes() {
    static const std::set<std::string> types{"Fixed", "Move", "Limit"};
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
           {"camera", "ground", "cars", "ends", "walls", "obstacles", "props", "solution"});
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
    auto boxes = [&](const char* key, std::vector<BoxSource>& out, bool typed) {
        r.List(root, key, [&](const Json::JTokenPtr& b, const std::string& w) {
            if (typed)
                r.Keys(b, w, {"type", "position", "yaw"});
            else
                r.Keys(b, w, {"position", "size", "yaw"});
            BoxSource box;
            if (typed) {
                box.type = r.Text(b, "type", w, "", true);
                if (!box.type.empty() && !ObstacleTypes().count(box.type))
                    problems.push_back(w + ".type: unknown obstacle \"" + box.type + "\"");
            } else {
                box.size = r.Pair(b, "size", w, {1, 1}, true);
            }
            box.position = r.Pair(b, "position", w, {}, true);
            box.yaw = r.Number(b, "yaw", w, 0);
            out.push_back(box);
        });
    };
    boxes("walls", level.walls, false);
    boxes("obstacles", level.obstacles, true);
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
    r.List(root, "solution", [&](const Json::JTokenPtr& s, const std::string& w) {
        r.Keys(s, w, {"car", "path"});
        PathSource path;
        path.car = r.Text(s, "car", w, "", true);
        if (!r.Has(s, "path") || !(*s)["path"]->IsArray() || (*s)["path"]->Count() < 2) {
            problems.push_back(w + ".path: expected at least two [x, z] points");
        } else {
            Json::JTokenPtr pts = (*s)["path"];
            for (int i = 0; i < pts->Count(); ++i)
                path.points.push_back(r.Pair((*pts)[i], w + ".path[" + std::to_string(i) + "]"));
        }
        level.solution.push_back(path);
    });
    return level;
}

// ---------------------------------------------------------------------------------------------
// Expansion

namespace detail {

inline std::string Num(double v) {
    if (v == 0) return "0";  // no "-0"
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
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

}  // namespace detail

/// The scene file for a level, from a source that Read() accepted. Objects come in the order
/// registration needs: the controller, then the camera, ground and roads (which register
/// nothing), then ends, cars, obstacles and props, and the walls last.
inline std::string Expand(const LevelSource& level) {
    using namespace detail;
    // Ids: 1 camera, 2 hint roads, 100+ roads and their lines, 200+ ends, 300+ car mounts.
    std::map<std::string, int> endIds;
    for (std::size_t i = 0; i < level.ends.size(); ++i)
        endIds[level.ends[i].color] = 200 + static_cast<int>(i);

    std::string s = "{\"schema\": 1, \"objects\": [\n";
    s += "  {\"name\": \"GameManager\", \"components\": [\n"
         "    {\"type\": \"Game.GameManager\", \"fields\": {\"gameCamera\": {\"ref\": 1}, "
         "\"RoadTips\": {\"ref\": 2}}}]},\n";
    s += "  {\"name\": \"Main Camera\", \"tag\": \"MainCamera\",\n   " +
         Pose(level.cameraPosition, level.cameraHeight, 0, 90) +
         ", \"components\": [\n"
         "    {\"id\": 1, \"type\": \"Engine.Camera\", \"fields\": {\"orthographic\": true}},\n"
         "    {\"type\": \"FX.CameraShake\"}]},\n";
    s += "  {\"name\": \"Plane\", \"tag\": \"VariableBG\", \"layer\": \"Plane\", " +
         Pose(level.cameraPosition, -0.5, 0) +
         ", \"components\": [\n"
         "    {\"type\": \"Engine.BoxCollider\", \"fields\": {\"size\": " +
         Vec3(level.groundSize.x, 1, level.groundSize.z) + "}}]},\n";

    // Hint roads: the solution's roads in draw order, shown by the tips button.
    s += "  {\"id\": 2, \"name\": \"RoadTips\", \"active\": false, \"children\": [";
    for (std::size_t i = 0; i < level.solution.size(); ++i) {
        s += std::string(i ? "," : "") + "\n    {\"name\": \"Tip" + std::to_string(i + 1) +
             "\", \"components\": [{\"type\": \"Engine.ThickLineRenderer\"}]}";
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

    s += "  {\"name\": \"Ends\", \"tag\": \"VariableEnd\", \"children\": [";
    for (std::size_t i = 0; i < level.ends.size(); ++i) {
        const EndSource& e = level.ends[i];
        s += std::string(i ? "," : "") + "\n    {\"name\": " + Quote(EndNames().at(e.color)) +
             ", \"layer\": \"End\", " + Pose(e.position, kPivotHeight, e.yaw) +
             ", \"components\": [\n"
             "      {\"type\": \"Engine.BoxCollider\", \"fields\": {\"isTrigger\": true, "
             "\"size\": " +
             Vec3(kEndSize.x, 1, kEndSize.z) +
             "}},\n      {\"id\": " + std::to_string(endIds.at(e.color)) +
             ", \"type\": \"Game.Road.RoadEndPoint\", \"fields\": {\"color\": " + Quote(e.color) +
             "}}],\n     \"children\": [{\"name\": \"Mark\", \"components\": [\n"
             "       {\"type\": \"Engine.SpriteRenderer\", \"fields\": {\"color\": " +
             EndTints().at(e.color) + "}}]}]}";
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
             std::to_string(mount) +
             "}}}],\n     \"children\": [\n       {\"name\": \"Body\"},\n"
             "       {\"name\": \"Mount\", \"components\": [\n         {\"id\": " +
             std::to_string(mount) +
             ", \"type\": \"FX.EffectMountPoint\", \"fields\": {\"mountEffect\": {\"path\": "
             "\".\"}}}]}]}";
    }
    s += "]}";

    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const BoxSource& o = level.obstacles[i];
        s += ",\n  {\"name\": " + Quote("Obstacle" + std::to_string(i + 1)) +
             ", \"layer\": \"Obstacle\", " + Pose(o.position, kPivotHeight, o.yaw) +
             ", \"components\": [\n    {\"type\": \"Engine.BoxCollider\"},\n"
             "    {\"type\": \"Game.Obstacle.ObstacleStab\", \"fields\": {\"type\": " +
             Quote(o.type) + "}}]}";
    }
    for (std::size_t i = 0; i < level.props.size(); ++i) {
        const PropSource& p = level.props[i];
        // Coins lie on their side at rest; keys and pads stand as authored.
        const double pitch = p.type == "Coin" ? 90 : 0;
        s += ",\n  {\"name\": " + Quote(p.type + std::to_string(i + 1)) +
             ", \"layer\": \"Prop\", " + Pose(p.position, kPivotHeight, p.yaw, pitch) +
             ", \"components\": [\n    {\"type\": \"Engine.BoxCollider\", \"fields\": "
             "{\"isTrigger\": true, \"size\": [1, 1, 1]}},\n    {\"type\": " +
             Quote(PropTypes().at(p.type)) + "}]}";
    }
    for (std::size_t i = 0; i < level.walls.size(); ++i) {
        const BoxSource& w = level.walls[i];
        s += ",\n  {\"name\": " + Quote("Wall" + std::to_string(i + 1)) +
             ", \"layer\": \"Wall\", " + Pose(w.position, kPivotHeight, w.yaw) +
             ", \"components\": [\n    {\"type\": \"Engine.BoxCollider\", \"fields\": {\"size\": " +
             Vec3(w.size.x, 1, w.size.z) + "}}]}";
    }
    s += "\n]}\n";
    return s;
}

// ---------------------------------------------------------------------------------------------
// Static checks

/// The view a level must fit: the portrait screen ratios (height / width) it is checked at, the
/// game's orthographic size for each, and the HUD bands of the 1080 x 1920 reference screen.
struct ViewRule {
    double ratio;
    double orthographicSize;
};
inline const std::array<ViewRule, 3>& CheckedViews() {
    // The game picks 12 for ratios in (4:3, 16:9] and 14 otherwise.
    static const std::array<ViewRule, 3> views{
        {{4.0 / 3.0, 14.0}, {16.0 / 9.0, 12.0}, {21.0 / 9.0, 14.0}}};
    return views;
}
inline constexpr double kMaxBoardWidth = 12.0;
inline constexpr double kHudTopPixels = 300, kHudBottomPixels = 360;
inline constexpr double kReferenceWidth = 1080, kReferenceHeight = 1920;
inline constexpr double kMaxCameraDistance = 100;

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

}  // namespace detail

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

    // A road starts on its car, and a normal car's road ends on its end.
    for (const PathSource& p : level.solution) {
        const auto car = std::find_if(level.cars.begin(), level.cars.end(),
                                      [&](const CarSource& c) { return c.id == p.car; });
        if (car == level.cars.end() || p.points.empty()) continue;
        if (!Rect{car->position, {kCarSize.x / 2, kCarSize.z / 2}, car->yaw}.Contains(
                p.points.front()))
            problems.push_back("solution path of \"" + p.car + "\" does not start on the car");
        const auto end = std::find_if(level.ends.begin(), level.ends.end(),
                                      [&](const EndSource& e) { return e.color == car->color; });
        if (car->kind == "Normal" && end != level.ends.end() &&
            !Rect{end->position, {kEndSize.x / 2, kEndSize.z / 2}, end->yaw}.Contains(
                p.points.back()))
            problems.push_back("solution path of \"" + p.car + "\" does not end on its end");
    }

    // Solid colliders at the start: cars, walls and obstacles.
    std::vector<std::pair<std::string, Rect>> solids;
    for (const CarSource& c : level.cars)
        solids.push_back(
            {"car \"" + c.id + "\"", {c.position, {kCarSize.x / 2, kCarSize.z / 2}, c.yaw}});
    for (std::size_t i = 0; i < level.walls.size(); ++i) {
        const BoxSource& w = level.walls[i];
        solids.push_back({"walls[" + std::to_string(i) + "]",
                          {w.position, {w.size.x / 2, w.size.z / 2}, w.yaw}});
    }
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const BoxSource& o = level.obstacles[i];
        solids.push_back({"obstacles[" + std::to_string(i) + "]", {o.position, {0.5, 0.5}, o.yaw}});
    }
    for (std::size_t i = 0; i < solids.size(); ++i)
        for (std::size_t j = i + 1; j < solids.size(); ++j)
            if (detail::Overlap(solids[i].second, solids[j].second))
                problems.push_back(solids[i].first + " overlaps " + solids[j].first);

    // The board's width, and what must stay off the HUD bands.
    const Vec2 cam = level.cameraPosition;
    double halfWidth = kMaxBoardWidth / 2, top = 1e300, bottom = 1e300;
    for (const ViewRule& v : CheckedViews()) {
        halfWidth = std::min(halfWidth, v.orthographicSize / v.ratio);
        // The HUD is laid out on the reference screen scaled to fit the real one.
        const double screenPixels = std::min(kReferenceHeight, kReferenceWidth * v.ratio);
        const double unitsPerPixel = 2 * v.orthographicSize / screenPixels;
        top = std::min(top, v.orthographicSize - kHudTopPixels * unitsPerPixel);
        bottom = std::min(bottom, v.orthographicSize - kHudBottomPixels * unitsPerPixel);
    }
    auto onBoard = [&](const std::string& what, Vec2 p) {
        const double dx = p.x - cam.x, dz = p.z - cam.z;
        if (std::abs(dx) > halfWidth + 1e-9)
            problems.push_back(what + " at x " + detail::Num(p.x) + " is off the board's " +
                               detail::Num(2 * halfWidth) + "-unit width");
        if (dz > top + 1e-9 || dz < -bottom - 1e-9)
            problems.push_back(what + " at z " + detail::Num(p.z) + " is inside a HUD band");
    };
    auto rectOnBoard = [&](const std::string& what, const Rect& r) {
        for (const Vec2& p : r.Corners())
            onBoard(what, p);
    };
    for (const auto& [what, r] : solids)
        rectOnBoard(what, r);
    for (const EndSource& e : level.ends)
        rectOnBoard(e.color + " end", {e.position, {kEndSize.x / 2, kEndSize.z / 2}, e.yaw});
    for (std::size_t i = 0; i < level.props.size(); ++i)
        rectOnBoard("props[" + std::to_string(i) + "]",
                    {level.props[i].position, {0.5, 0.5}, level.props[i].yaw});
    for (const PathSource& p : level.solution)
        for (const Vec2& v : p.points)
            onBoard("solution path of \"" + p.car + "\"", v);

    // The camera and the ground.
    if (level.cameraHeight <= 0 || level.cameraHeight > kMaxCameraDistance)
        problems.push_back("camera height " + detail::Num(level.cameraHeight) +
                           " is not within (0, 100] of the board");
    double viewHalfX = 0, viewHalfZ = 0;
    for (const ViewRule& v : CheckedViews()) {
        viewHalfX = std::max(viewHalfX, v.orthographicSize / v.ratio);
        viewHalfZ = std::max(viewHalfZ, v.orthographicSize);
    }
    if (level.groundSize.x < 2 * viewHalfX || level.groundSize.z < 2 * viewHalfZ)
        problems.push_back("ground " + detail::Num(level.groundSize.x) + " x " +
                           detail::Num(level.groundSize.z) + " does not cover the view (" +
                           detail::Num(2 * viewHalfX) + " x " + detail::Num(2 * viewHalfZ) + ")");
    return problems;
}

}  // namespace LevelTool
