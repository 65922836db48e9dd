// The game's particle effects as templates: a root (with the effect marker and the script that
// returns a finished effect to its pool) whose particle systems burst once and fade out. Every
// effect finishes within about a second and a half, so pooled instances come back quickly.
//
// Every effect draws at sorting order 500, so one played at a screen's position shows above the
// screens (the menu's items draw from order 0 in steps of 20) and below the tips (1000). The
// screens' own effects (a won level, doubled coins, an opened box) are drawn at the UI's scale,
// where a unit is a reference pixel of the 1080x1920 canvas; the board's are in board units.
#pragma once

#include <string>
#include <vector>

#include "tools/art/art_common.h"

namespace Art {

/// Where effects draw among the screens' canvases.
inline constexpr int kEffectSortingOrder = 500;
/// Reference pixels a board unit: the screens' effects are the board's shapes at this scale.
inline constexpr double kUiUnit = 100;

struct Emitter {
    std::string name;  // the child's name (unused for the root system)
    V3 rotation;       // Euler degrees; the cone points along the object's forward axis
    double duration = 1;
    double rate = 0;  // particles a second over the cycle
    int burst = 0;    // particles at the start of the cycle
    double life0 = 0.5, life1 = 0.8;
    double speed0 = 1, speed1 = 2;
    double size0 = 0.2, size1 = 0.3;
    Rgba colour0{1, 1, 1, 1}, colour1{1, 1, 1, 1};
    double gravity = 0;
    bool world = true;  // particles stay where they were born when the effect moves
    const char* shape = "Sphere";
    double radius = 0.2;
    double angle = 25;
    double endAlpha = 0;              // alpha reached at the end of a particle's life
    double sizeFrom = 1, sizeTo = 1;  // size over the particle's life
    int maxParticles = 64;
};

inline std::string EmitterJson(const Emitter& e) {
    auto range = [](double a, double b) {
        return "{\"min\": " + Num(a) + ", \"max\": " + Num(b) + "}";
    };
    std::string s = "{\"type\": \"Engine.ParticleSystem\", \"fields\": {";
    s += "\"duration\": " + Num(e.duration) + ", \"looping\": false";
    s += ", \"startLifetime\": " + range(e.life0, e.life1);
    s += ", \"startSpeed\": " + range(e.speed0, e.speed1);
    s += ", \"startSize\": " + range(e.size0, e.size1);
    s += ",\n      \"startColor\": {\"min\": " + ColourText(e.colour0) +
         ", \"max\": " + ColourText(e.colour1) + "}";
    s += ", \"gravityModifier\": " + Num(e.gravity);
    s += ", \"sortingOrder\": " + std::to_string(kEffectSortingOrder);
    s += ", \"simulationSpace\": " + Quote(e.world ? "World" : "Local");
    s += ", \"maxParticles\": " + std::to_string(e.maxParticles);
    s += ",\n      \"rateOverTime\": " + Num(e.rate);
    s += ", \"bursts\": [";
    if (e.burst > 0) s += "{\"time\": 0, \"count\": " + std::to_string(e.burst) + "}";
    s += "], \"shape\": " + Quote(e.shape) + ", \"radius\": " + Num(e.radius) +
         ", \"angle\": " + Num(e.angle);
    s += ",\n      \"colorOverLifetime\": [{\"time\": 0, \"color\": [1, 1, 1, 1]}, "
         "{\"time\": 0.6, \"color\": " +
         ColourText({1, 1, 1, 1 - (1 - e.endAlpha) * 0.4}) +
         "}, {\"time\": 1, \"color\": " + ColourText({1, 1, 1, e.endAlpha}) + "}]";
    const double slope = e.sizeTo - e.sizeFrom;
    s += ", \"sizeOverLifetime\": [" + Vec({0, e.sizeFrom, slope, slope}) + ", " +
         Vec({1, e.sizeTo, slope, slope}) + "]}}";
    return s;
}

struct Effect {
    std::string name;
    Emitter root;
    std::vector<Emitter> children;
};

/// The effect at the UI's scale: sizes, speeds, spread and gravity in reference pixels.
inline Effect AtUiScale(Effect fx) {
    auto scale = [](Emitter& e) {
        e.size0 *= kUiUnit, e.size1 *= kUiUnit;
        e.speed0 *= kUiUnit, e.speed1 *= kUiUnit;
        e.radius *= kUiUnit;
        e.gravity *= kUiUnit;
    };
    scale(fx.root);
    for (Emitter& c : fx.children)
        scale(c);
    return fx;
}

inline std::string EffectJson(const Effect& fx) {
    std::string s = "{\"schema\": 1, \"root\": {\"name\": " + Quote(fx.name) +
                    ", \"components\": [\n    " + EmitterJson(fx.root) +
                    ",\n    {\"type\": \"FX.EffectObject\"},\n    {\"type\": "
                    "\"FX.EffectAutoDespawn\", \"fields\": {\"UseMyPool\": true}}]";
    if (!fx.children.empty()) {
        s += ",\n  \"children\": [";
        for (size_t i = 0; i < fx.children.size(); ++i) {
            const Emitter& c = fx.children[i];
            s += i ? ",\n    " : "\n    ";
            s += "{\"name\": " + Quote(c.name) +
                 ", \"transform\": {\"rotation\": " + Vec(c.rotation) +
                 "}, \"components\": [\n      " + EmitterJson(c) + "]}";
        }
        s += "]";
    }
    return s + "}}\n";
}

/// Every effect the game plays by name.
inline std::vector<Effect> Effects() {
    std::vector<Effect> out;
    const V3 up{-90, 0, 0};  // turns the cone's forward axis to point up

    {  // a few grey puffs where a car sets off
        Emitter e;
        e.duration = 0.6, e.burst = 10, e.life0 = 0.6, e.life1 = 1.0;
        e.speed0 = 0.3, e.speed1 = 0.9, e.size0 = 0.42, e.size1 = 0.7;
        e.colour0 = {0.86, 0.86, 0.86, 0.75}, e.colour1 = {0.66, 0.66, 0.68, 0.6};
        e.gravity = -0.04, e.radius = 0.25, e.sizeFrom = 0.6, e.sizeTo = 1.8;
        out.push_back({"Effect_Smoke", e, {}});
    }
    {  // sparks, a flash and dark smoke where two cars meet
        Emitter sparks;
        sparks.duration = 0.6, sparks.burst = 24, sparks.life0 = 0.3, sparks.life1 = 0.6;
        sparks.speed0 = 3, sparks.speed1 = 6, sparks.size0 = 0.11, sparks.size1 = 0.22;
        sparks.colour0 = {1, 0.92, 0.45, 1}, sparks.colour1 = {1, 0.55, 0.1, 1};
        sparks.gravity = 1, sparks.radius = 0.1, sparks.sizeFrom = 1, sparks.sizeTo = 0.4;
        Emitter flash;
        flash.name = "Flash", flash.duration = 0.3, flash.burst = 1, flash.life0 = 0.18,
        flash.life1 = 0.18, flash.speed0 = 0, flash.speed1 = 0, flash.size0 = 1.6,
        flash.size1 = 1.6, flash.colour0 = {1, 1, 0.85, 0.9}, flash.colour1 = {1, 1, 0.85, 0.9},
        flash.shape = "Point", flash.sizeFrom = 0.6, flash.sizeTo = 1.2;
        Emitter smoke;
        smoke.name = "Smoke", smoke.duration = 0.8, smoke.burst = 8, smoke.life0 = 0.8,
        smoke.life1 = 1.2, smoke.speed0 = 0.4, smoke.speed1 = 1, smoke.size0 = 0.7,
        smoke.size1 = 1.12, smoke.colour0 = {0.36, 0.36, 0.38, 0.8},
        smoke.colour1 = {0.48, 0.48, 0.5, 0.7}, smoke.gravity = -0.05, smoke.radius = 0.3,
        smoke.sizeFrom = 0.7, smoke.sizeTo = 1.6;
        out.push_back({"Effect_CarCrash", sparks, {flash, smoke}});
    }
    {  // a streak of light trailing a car for the second it is fast
        Emitter e;
        e.duration = 1, e.rate = 36, e.life0 = 0.25, e.life1 = 0.45;
        e.speed0 = 0.2, e.speed1 = 0.6, e.size0 = 0.17, e.size1 = 0.31;
        e.colour0 = {0.3, 0.95, 1, 0.9}, e.colour1 = {0.9, 1, 1, 0.8};
        e.radius = 0.35, e.sizeFrom = 1, e.sizeTo = 0.3;
        out.push_back({"Effect_SpeedUp", e, {}});
    }
    {  // the speed-up pad goes off: a ring and a rising spray
        Emitter ring;
        ring.duration = 0.5, ring.burst = 20, ring.life0 = 0.3, ring.life1 = 0.5;
        ring.speed0 = 1.5, ring.speed1 = 2.5, ring.size0 = 0.17, ring.size1 = 0.28;
        ring.colour0 = {0.2, 0.9, 1, 1}, ring.colour1 = {0.7, 1, 1, 1};
        ring.radius = 0.4, ring.sizeFrom = 1, ring.sizeTo = 0.4;
        Emitter rise;
        rise.name = "Rise", rise.rotation = up, rise.duration = 0.5, rise.burst = 10,
        rise.life0 = 0.4, rise.life1 = 0.6, rise.speed0 = 2, rise.speed1 = 3.5, rise.size0 = 0.14,
        rise.size1 = 0.25, rise.colour0 = {1, 1, 1, 1}, rise.colour1 = {0.5, 0.95, 1, 1},
        rise.shape = "Cone", rise.radius = 0.3, rise.sizeFrom = 1, rise.sizeTo = 0.3;
        out.push_back({"Effect_SpeedUpProns", ring, {rise}});
    }
    {  // gold sparkle and a glow where a coin or key is taken
        Emitter e;
        e.duration = 0.6, e.burst = 16, e.life0 = 0.35, e.life1 = 0.6;
        e.speed0 = 1.5, e.speed1 = 3, e.size0 = 0.17, e.size1 = 0.31;
        e.colour0 = {1, 0.82, 0.2, 1}, e.colour1 = {1, 0.95, 0.6, 1};
        e.gravity = 0.6, e.radius = 0.15, e.sizeFrom = 1, e.sizeTo = 0.2;
        Emitter glow;
        glow.name = "Glow", glow.duration = 0.3, glow.burst = 1, glow.life0 = 0.22,
        glow.life1 = 0.22, glow.speed0 = 0, glow.speed1 = 0, glow.size0 = 1, glow.size1 = 1,
        glow.colour0 = {1, 0.95, 0.6, 0.8}, glow.colour1 = {1, 0.95, 0.6, 0.8},
        glow.shape = "Point", glow.sizeFrom = 0.5, glow.sizeTo = 1.3;
        out.push_back({"Effect_GetCoinandKey", e, {glow}});
    }
    {  // a car leaves the ramp: white puffs and violet sparks
        Emitter puff;
        puff.duration = 0.7, puff.burst = 14, puff.life0 = 0.4, puff.life1 = 0.7;
        puff.speed0 = 0.8, puff.speed1 = 1.6, puff.size0 = 0.35, puff.size1 = 0.56;
        puff.colour0 = {1, 1, 1, 0.85}, puff.colour1 = {0.9, 0.9, 0.95, 0.7};
        puff.radius = 0.3, puff.sizeFrom = 0.7, puff.sizeTo = 1.5;
        Emitter sparkle;
        sparkle.name = "Sparkle", sparkle.rotation = up, sparkle.duration = 0.5, sparkle.burst = 12,
        sparkle.life0 = 0.3, sparkle.life1 = 0.5, sparkle.speed0 = 2, sparkle.speed1 = 3,
        sparkle.size0 = 0.14, sparkle.size1 = 0.22, sparkle.colour0 = {0.7, 0.45, 1, 1},
        sparkle.colour1 = {0.9, 0.75, 1, 1}, sparkle.shape = "Cone", sparkle.angle = 35,
        sparkle.radius = 0.3, sparkle.sizeTo = 0.3;
        out.push_back({"Effect_CarFly", puff, {sparkle}});
    }
    // A car parks: a fountain in the end's colour, a ring and white stars.
    for (const CarColour& c : CarColours()) {
        const Rgba light = Mix(c.paint, {1, 1, 1, 1}, 0.45);
        Emitter ring;
        ring.duration = 0.6, ring.burst = 18, ring.life0 = 0.4, ring.life1 = 0.6;
        ring.speed0 = 0.6, ring.speed1 = 1.2, ring.size0 = 0.28, ring.size1 = 0.42;
        ring.colour0 = c.paint, ring.colour1 = light, ring.radius = 0.5, ring.sizeTo = 0.5;
        Emitter fountain;
        fountain.name = "Fountain", fountain.rotation = up, fountain.duration = 0.6,
        fountain.burst = 28, fountain.life0 = 0.5, fountain.life1 = 0.9, fountain.speed0 = 3,
        fountain.speed1 = 5, fountain.size0 = 0.17, fountain.size1 = 0.31,
        fountain.colour0 = c.paint, fountain.colour1 = light, fountain.gravity = 0.9,
        fountain.shape = "Cone", fountain.angle = 30, fountain.radius = 0.3, fountain.sizeTo = 0.4;
        Emitter stars;
        stars.name = "Stars", stars.duration = 0.6, stars.burst = 10, stars.life0 = 0.3,
        stars.life1 = 0.5, stars.speed0 = 2, stars.speed1 = 4, stars.size0 = 0.11,
        stars.size1 = 0.2, stars.radius = 0.2, stars.sizeTo = 0.2;
        out.push_back({std::string("Effect_Park") + c.letter, ring, {fountain, stars}});
    }
    {  // a box opens on a board: a gold burst with white stars
        Emitter e;
        e.duration = 0.8, e.burst = 24, e.life0 = 0.4, e.life1 = 0.8;
        e.speed0 = 2, e.speed1 = 4, e.size0 = 0.21, e.size1 = 0.42;
        e.colour0 = {1, 0.8, 0.2, 1}, e.colour1 = {1, 0.95, 0.55, 1};
        e.radius = 0.2, e.sizeTo = 0.2, e.world = false;
        Emitter stars;
        stars.name = "Stars", stars.duration = 0.6, stars.burst = 12, stars.life0 = 0.3,
        stars.life1 = 0.6, stars.speed0 = 3, stars.speed1 = 5, stars.size0 = 0.11,
        stars.size1 = 0.2, stars.radius = 0.1, stars.sizeTo = 0.2, stars.world = false;
        out.push_back(AtUiScale({"Effect_BoxOpen", e, {stars}}));
    }
    {  // a level is won: fireworks in the four parking colours around white sparkles
        Emitter sparkle;
        sparkle.duration = 1, sparkle.burst = 16, sparkle.life0 = 0.5, sparkle.life1 = 0.9;
        sparkle.speed0 = 1, sparkle.speed1 = 2.5, sparkle.size0 = 0.14, sparkle.size1 = 0.24;
        sparkle.radius = 0.3, sparkle.sizeTo = 0.2, sparkle.world = false;
        Effect win{"Effect_GameWin", sparkle, {}};
        for (const CarColour& c : CarColours()) {
            Emitter burst;
            burst.name = c.name, burst.duration = 1, burst.burst = 14, burst.life0 = 0.6,
            burst.life1 = 1, burst.speed0 = 3, burst.speed1 = 5, burst.size0 = 0.2,
            burst.size1 = 0.32, burst.colour0 = c.paint,
            burst.colour1 = Mix(c.paint, {1, 1, 1, 1}, 0.4), burst.gravity = 0.6,
            burst.radius = 0.2, burst.sizeTo = 0.3, burst.world = false;
            win.children.push_back(burst);
        }
        out.push_back(AtUiScale(win));
    }
    {  // doubled coins on a board: a gold shower thrown up and falling back
        Emitter e;
        e.duration = 0.8, e.burst = 30, e.life0 = 0.6, e.life1 = 1;
        e.speed0 = 3, e.speed1 = 5, e.size0 = 0.22, e.size1 = 0.36;
        e.colour0 = {1, 0.8, 0.2, 1}, e.colour1 = {1, 0.93, 0.5, 1};
        e.gravity = 1.2, e.radius = 0.3, e.sizeTo = 0.5, e.world = false;
        Emitter glow;
        glow.name = "Glow", glow.duration = 0.4, glow.burst = 1, glow.life0 = 0.3, glow.life1 = 0.3,
        glow.speed0 = 0, glow.speed1 = 0, glow.size0 = 1.6, glow.size1 = 1.6,
        glow.colour0 = {1, 0.95, 0.6, 0.8}, glow.colour1 = {1, 0.95, 0.6, 0.8},
        glow.shape = "Point", glow.sizeFrom = 0.5, glow.sizeTo = 1.3, glow.world = false;
        out.push_back(AtUiScale({"Effect_GetDoubleCoin", e, {glow}}));
    }
    return out;
}

}  // namespace Art
