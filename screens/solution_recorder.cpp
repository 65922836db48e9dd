/*
 * Turns the roads held by the game manager into the text of a "solution" entry. The level source
 * is first parsed into a flat list of car ids and start positions; each drawn road is then matched
 * to the nearest of these by its first point, and its points are written out as x, z pairs. A JSON
 * error is swallowed and leaves the list empty, so the roads fall back to the names of their scene
 * objects.
 */
#include "screens/solution_recorder.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/thick_line_renderer.h"
#include "game/cars/car_base.h"
#include "game/game_manager.h"
#include "game/roads/road_base.h"
#include "json/json_exception.h"
#include "json/jtoken.h"

namespace Screens {

namespace {

struct SourceCar {
    std::string id;
    double x = 0, z = 0;
};

std::vector<SourceCar> SourceCars(std::string_view text) {
    using namespace ZPlugin::Data::Json;
    std::vector<SourceCar> cars;
    try {
        JObjectPtr level = JObject::Parse(text);
        if (!level) return cars;
        JTokenPtr list = level["cars"];
        if (!list) return cars;
        for (int32_t i = 0; i < list->Count(); ++i) {
            JTokenPtr car = list[i];
            JTokenPtr at = car["position"];
            // A car without an id, or whose position does not have exactly two entries (x, then
            // z), is skipped; the others still count.
            if (!car["id"] || !at || at->Count() != 2) continue;
            cars.push_back({car["id"]->AsString(), at[0]->AsDouble(), at[1]->AsDouble()});
        }
    } catch (const JsonException&) {
        // An error halfway through also drops the cars already read, so roads are not matched
        // against half a list.
        cars.clear();
    }
    return cars;
}

// %g drops trailing zeros: 1.239 gives "1.24" and 2.0 gives "2". -0.001 rounds to -0, which
// compares equal to 0 and is written as "0".
std::string Number(double v) {
    char buf[32];
    // Two decimals are finer than a finger; "-0" reads badly.
    const double rounded = std::round(v * 100) / 100;
    std::snprintf(buf, sizeof buf, "%g", rounded == 0 ? 0.0 : rounded);
    return buf;
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string SolutionJson(const Game::GameManager& gm, std::string_view sourceText) {
    const std::vector<SourceCar> cars = SourceCars(sourceText);
    std::string out = "\"solution\": [";
    bool firstRoad = true;
    for (const auto& ref : gm.drawRoadCars) {
        const Game::Car::CarBase* car = ref.Get();
        if (car == nullptr || !car->roadBase || !car->roadBase->lineRenderer) continue;
        const auto& points = car->roadBase->lineRenderer->points();
        if (points.empty()) continue;
        std::string id = car->sceneObject().name();
        // Both the limit and the best distance so far: with cars 0.5 and 0.2 away, the second
        // wins. The test is strict, so a car exactly 0.6 away does not match and a tie keeps the
        // earlier car.
        double best = 0.6;
        for (const SourceCar& c : cars) {
            const double d =
                std::hypot(points.front().position.x - c.x, points.front().position.z - c.z);
            if (d < best) {
                best = d;
                id = c.id;
            }
        }
        // The flag, not the loop index, decides the comma, because roads without a line or points
        // are skipped above.
        out += firstRoad ? "\n  " : ",\n  ";
        firstRoad = false;
        out += "{\"car\": " + Quote(id) + ", \"path\": [";
        for (std::size_t k = 0; k < points.size(); ++k) {
            if (k) out += ", ";
            out += "[" + Number(points[k].position.x) + ", " + Number(points[k].position.z) + "]";
        }
        out += "]}";
    }
    out += firstRoad ? "]" : "\n]";
    return out;
}

}  // namespace Screens
