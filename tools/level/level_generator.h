// The level generator: proposes candidate level sources for a recipe (cars, a forklift with its
// Limit block, loose blocks, coins, board width). Cars start in a row at the bottom and their
// ends stand in a row at the top in a shuffled order; each road climbs its lane, crosses over
// at a row of its own and climbs to its end, so the roads cross and the draw order matters. A
// forklift comes in from the side along a row of its own, clearing a Limit block that stands on
// one car's last climb. The solver decides which candidates win and in which orders; people
// choose and tune the levels that ship.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tools/level/level_source.h"

namespace LevelTool {

struct Recipe {
    int cars = 2;           // normal cars, 1 to 4
    bool forklift = false;  // a forklift and the Limit block it clears
    int blocks = 0;         // Fixed blocks off the roads
    int coins = 2;          // coins on the roads
    double width = 10;      // how wide the lanes spread (at most 12)
};

/// "cars=3,fork=1,blocks=2,coins=3,width=10"; false with `error` set on a bad recipe.
inline bool ParseRecipe(const std::string& text, Recipe& r, std::string& error) {
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto eq = item.find('=');
        if (eq == std::string::npos) {
            error = "\"" + item + "\" is not key=value";
            return false;
        }
        const std::string key = item.substr(0, eq);
        double v = 0;
        try {
            v = std::stod(item.substr(eq + 1));
        } catch (const std::exception&) {
            error = "\"" + item + "\" has no number";
            return false;
        }
        if (key == "cars" && v >= 1 && v <= 4)
            r.cars = static_cast<int>(v);
        else if (key == "fork" && (v == 0 || v == 1))
            r.forklift = v == 1;
        else if (key == "blocks" && v >= 0 && v <= 8)
            r.blocks = static_cast<int>(v);
        else if (key == "coins" && v >= 0 && v <= 15)
            r.coins = static_cast<int>(v);
        else if (key == "width" && v >= 4 && v <= kMaxBoardWidth)
            r.width = v;
        else {
            error = "\"" + item +
                    "\" is not a recipe item (cars=1..4, fork=0|1, blocks=0..8, "
                    "coins=0..15, width=4..12)";
            return false;
        }
    }
    return true;
}

/// One candidate for a recipe from a seeded stream: its solution's roads in the cars' order
/// (the solver finds which orders win).
inline LevelSource Propose(const Recipe& recipe, std::mt19937& rng) {
    static const char* kColours[] = {"Red", "Bule", "Green", "Yellow"};
    LevelSource level;
    level.groundSize = {30, 34};
    const int n = recipe.cars;
    // A forklift starts at the side, so the lanes keep clear of it.
    const double half = std::min(recipe.width / 2, recipe.forklift ? 3.6 : 5.0);
    std::vector<double> lanes;
    for (int i = 0; i < n; ++i)
        lanes.push_back(n == 1 ? 0 : -half + 2 * half * i / (n - 1));
    std::vector<int> to(n);
    for (int i = 0; i < n; ++i)
        to[i] = i;
    std::shuffle(to.begin(), to.end(), rng);
    // Each road crosses over at a row of its own.
    std::vector<double> rows{-2.5, -0.7, 1.1, 2.9};
    std::shuffle(rows.begin(), rows.end(), rng);
    const double bottom = -5.5, top = 6.5;
    for (int i = 0; i < n; ++i) {
        const std::string id = kColours[i];
        level.cars.push_back({id, "Normal", kColours[i], {lanes[i], bottom}, 0});
        level.ends.push_back({kColours[i], {lanes[to[i]], top}, 0});
    }
    for (int i = 0; i < n; ++i) {
        const double x0 = lanes[i], x1 = lanes[to[i]], z = rows[i];
        std::vector<Vec2> pts{{x0, bottom}, {x0, (bottom + z) / 2}, {x0, z}};
        if (std::abs(x1 - x0) > 1e-9) pts.push_back({(x0 + x1) / 2, z});
        pts.push_back({x1, z});
        pts.push_back({x1, (z + top) / 2});
        pts.push_back({x1, top});
        // Points closer than a unit make no turn of their own.
        std::vector<Vec2> kept{pts.front()};
        for (std::size_t k = 1; k < pts.size(); ++k)
            if (std::hypot(pts[k].x - kept.back().x, pts[k].z - kept.back().z) >= 1.0 ||
                k + 1 == pts.size())
                kept.push_back(pts[k]);
        level.solution.push_back({kColours[i], kept});
    }
    if (recipe.forklift) {
        // The Limit block stands on one car's last climb; the forklift crosses the board along
        // that row from the side nearer the car, through the block, and parks on the far side.
        std::uniform_int_distribution<int> pick(0, n - 1);
        const int i = pick(rng);
        const double x = lanes[to[i]];
        const double zb = std::min(top - 2.2, std::max(rows[i], rows.back()) + 1.6);
        const double side = x >= 0 ? 5.1 : -5.1;
        level.obstacles.push_back({"Limit", {x, zb}});
        level.cars.push_back({"fork", "Forklift", "Fork", {side, zb}, side > 0 ? 270.0 : 90.0});
        level.solution.insert(level.solution.begin(), {"fork",
                                                       {{side, zb},
                                                        {x + (side > 0 ? 1.5 : -1.5), zb},
                                                        {x, zb},
                                                        {-side * 0.55, zb},
                                                        {-side, zb}}});
    }
    // Coins on the roads, blocks away from them.
    auto nearRoad = [&](Vec2 p, double d) {
        for (const PathSource& road : level.solution)
            for (std::size_t k = 0; k + 1 < road.points.size(); ++k)
                if (detail::SegmentDistance(p, road.points[k], road.points[k + 1]) < d) return true;
        return false;
    };
    std::uniform_real_distribution<double> ux(-5, 5), uz(-4, 5), ut(0.2, 0.8);
    for (int c = 0; c < recipe.coins; ++c) {
        const PathSource& road =
            level.solution[static_cast<std::size_t>(c) % level.solution.size()];
        std::uniform_int_distribution<std::size_t> seg(0, road.points.size() - 2);
        const std::size_t k = seg(rng);
        const double t = ut(rng);
        const Vec2 a = road.points[k], b = road.points[k + 1];
        level.props.push_back({"Coin",
                               {std::round((a.x + (b.x - a.x) * t) * 10) / 10,
                                std::round((a.z + (b.z - a.z) * t) * 10) / 10}});
    }
    for (int b = 0, tries = 0; b < recipe.blocks && tries < 200; ++tries) {
        const Vec2 p{std::round(ux(rng) * 2) / 2, std::round(uz(rng) * 2) / 2};
        if (nearRoad(p, 1.4)) continue;
        level.obstacles.push_back({"Fixed", p});
        ++b;
    }
    return level;
}

/// The source text of a level (the keys levels/README.md describes).
inline std::string SourceText(const LevelSource& level) {
    using detail::Num;
    auto pair = [](Vec2 p) { return "[" + Num(p.x) + ", " + Num(p.z) + "]"; };
    std::string s = "{\n" +
                    (level.ordered ? std::string("  \"ordered\": ") +
                                         (*level.ordered ? "true" : "false") + ",\n"
                                   : std::string()) +
                    "  \"camera\": {\"position\": " + pair(level.cameraPosition) +
                    ", \"height\": " + Num(level.cameraHeight) +
                    "},\n  \"ground\": {\"size\": " + pair(level.groundSize) + "},\n  \"cars\": [";
    for (std::size_t i = 0; i < level.cars.size(); ++i) {
        const CarSource& c = level.cars[i];
        s += std::string(i ? "," : "") + "\n    {\"id\": \"" + c.id + "\", " +
             (c.kind == "Normal" ? "" : "\"kind\": \"" + c.kind + "\", ") + "\"color\": \"" +
             c.color + "\", \"position\": " + pair(c.position) +
             (c.yaw != 0 ? ", \"yaw\": " + Num(c.yaw) : "") + "}";
    }
    s += "\n  ],\n  \"ends\": [";
    for (std::size_t i = 0; i < level.ends.size(); ++i)
        s += std::string(i ? "," : "") + "\n    {\"color\": \"" + level.ends[i].color +
             "\", \"position\": " + pair(level.ends[i].position) + "}";
    s += "\n  ]";
    if (!level.obstacles.empty()) {
        s += ",\n  \"obstacles\": [";
        for (std::size_t i = 0; i < level.obstacles.size(); ++i)
            s += std::string(i ? "," : "") + "\n    {\"type\": \"" + level.obstacles[i].type +
                 "\", \"position\": " + pair(level.obstacles[i].position) + "}";
        s += "\n  ]";
    }
    if (!level.props.empty()) {
        s += ",\n  \"props\": [";
        for (std::size_t i = 0; i < level.props.size(); ++i)
            s += std::string(i ? "," : "") + "\n    {\"type\": \"" + level.props[i].type +
                 "\", \"position\": " + pair(level.props[i].position) + "}";
        s += "\n  ]";
    }
    s += ",\n  \"solution\": [";
    for (std::size_t i = 0; i < level.solution.size(); ++i) {
        s += std::string(i ? "," : "") + "\n    {\"car\": \"" + level.solution[i].car +
             "\", \"path\": [";
        for (std::size_t k = 0; k < level.solution[i].points.size(); ++k)
            s += std::string(k ? ", " : "") + pair(level.solution[i].points[k]);
        s += "]}";
    }
    return s + "\n  ]\n}\n";
}

}  // namespace LevelTool
