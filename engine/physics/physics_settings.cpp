/*
 * Turns the JSON of the project settings into a PhysicsSettings value and throws on malformed
 * input instead of guessing. Parse checks the root and hands it to FromJson, which picks a layer
 * name resolver, then reads the scalars, the layer pairs and the body presets in that order,
 * because presets fall back to the default friction read before them. The layer pairs end up in a
 * matrix held as two bit masks per layer, one for solid and one for trigger meetings.
 */
#include "engine/physics/physics_settings.h"

#include <stdexcept>

#include "json/jtoken.h"

namespace Engine {

using ZPlugin::Data::Json::JToken;
using ZPlugin::Data::Json::JTokenPtr;

namespace {

// Set indexes arrays and shifts by the layer, so a number such as 32 has to stop here, before it
// overruns the arrays or the 32-bit shift.
void CheckLayer(int layer) {
    if (layer < 0 || layer >= CollisionMatrix::kLayerCount) {
        throw std::out_of_range("Layer " + std::to_string(layer) + " is outside 0-31.");
    }
}

[[noreturn]] void Bad(const std::string& what) {
    throw std::invalid_argument("ProjectSettings physics: " + what);
}

// An absent key is not an error: the caller passes the field's current value as def, so the
// defaults stay in the struct. A present value of the wrong type throws.
float ReadFloat(const JToken& token, const char* key, float def) {
    JTokenPtr v = token[key];
    if (v->IsNone()) return def;
    if (!v->IsNumber()) Bad(std::string("\"") + key + "\" is not a number.");
    return v->AsFloat();
}

bool ReadBool(const JToken& token, const char* key, bool def) {
    JTokenPtr v = token[key];
    if (v->IsNone()) return def;
    if (!v->IsBool()) Bad(std::string("\"") + key + "\" is not true or false.");
    return v->AsBool();
}

Vector3 ReadVector(const JToken& token, const char* key, Vector3 def) {
    JTokenPtr v = token[key];
    if (v->IsNone()) return def;
    if (!v->IsArray() || v->Count() != 3) Bad(std::string("\"") + key + "\" is not [x, y, z].");
    Vector3 out;
    for (int i = 0; i < 3; ++i) {
        if (!(*v)[i]->IsNumber()) Bad(std::string("\"") + key + "\" holds a non-number.");
        out[i] = (*v)[i]->AsFloat();
    }
    return out;
}

// Names switch single flags on, so their order and repetition do not matter, and an axis that is
// not listed stays free.
AxisLocks ReadLocks(const JToken& token) {
    AxisLocks l;
    JTokenPtr v = token["locks"];
    if (v->IsNone()) return l;
    if (!v->IsArray()) Bad("\"locks\" is not a list of axis names.");
    for (const JTokenPtr& item : *v->AsArray()) {
        std::string axis = item->OptString();
        if (axis == "positionX")
            l.positionX = true;
        else if (axis == "positionY")
            l.positionY = true;
        else if (axis == "positionZ")
            l.positionZ = true;
        else if (axis == "rotationX")
            l.rotationX = true;
        else if (axis == "rotationY")
            l.rotationY = true;
        else if (axis == "rotationZ")
            l.rotationZ = true;
        else
            Bad("unknown lock \"" + axis + "\".");
    }
    return l;
}

}  // namespace

void CollisionMatrix::Set(int a, int b, LayerInteraction interaction) {
    CheckLayer(a);
    CheckLayer(b);
    // Both bits are cleared before one is set, so a pair sits in at most one mask. Set(2, 5,
    // Trigger) after Solid moves bit 5 of row 2 from solid_ to trigger_, and the second call does
    // the same to bit 2 of row 5.
    auto apply = [&](int x, int y) {
        const std::uint32_t bit = 1u << y;
        solid_[x] &= ~bit;
        trigger_[x] &= ~bit;
        if (interaction == LayerInteraction::Solid) solid_[x] |= bit;
        if (interaction == LayerInteraction::Trigger) trigger_[x] |= bit;
    };
    apply(a, b);
    apply(b, a);
}

// Unlike Set, a query outside the range answers None instead of throwing.
LayerInteraction CollisionMatrix::Get(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return LayerInteraction::None;
    const std::uint32_t bit = 1u << b;
    if (solid_[a] & bit) return LayerInteraction::Solid;
    if (trigger_[a] & bit) return LayerInteraction::Trigger;
    return LayerInteraction::None;
}

std::uint32_t CollisionMatrix::MetLayers(int a) const {
    if (a < 0 || a >= kLayerCount) return 0;
    return solid_[a] | trigger_[a];
}

// With duplicate names the first preset wins. The pointer refers into bodyPresets and dangles once
// that vector reallocates or is destroyed.
const BodyPreset* PhysicsSettings::FindPreset(std::string_view name) const {
    for (const BodyPreset& p : bodyPresets) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

PhysicsSettings PhysicsSettings::FromJson(const JToken& root, const LayerLookup& lookup) {
    LayerLookup resolve = lookup;
    if (!resolve) {
        JTokenPtr layers = root["layers"];
        resolve = [layers](std::string_view name) {
            // An empty name is turned away first, as it could otherwise match an unnamed slot. The
            // lowest matching index wins, and names past the 32nd are not looked at.
            if (!layers->IsArray() || name.empty()) return -1;
            for (int i = 0; i < layers->Count() && i < CollisionMatrix::kLayerCount; ++i) {
                if ((*layers)[i]->OptString() == name) return i;
            }
            return -1;
        };
    }

    PhysicsSettings s;
    JTokenPtr section = root["physics"];
    if (section->IsNone()) return s;
    if (!section->IsObject()) Bad("the section is not an object.");
    const JToken& p = *section;

    s.fixedTimestep = ReadFloat(p, "fixedTimestep", s.fixedTimestep);
    // Written as a negated range test so that NaN fails as well: 0.02 passes, while 0 and 1.5
    // throw.
    if (!(s.fixedTimestep > 0.0f && s.fixedTimestep <= 1.0f))
        Bad("\"fixedTimestep\" must lie in (0, 1].");
    s.gravity = ReadVector(p, "gravity", s.gravity);
    s.defaultFriction = ReadFloat(p, "defaultFriction", s.defaultFriction);

    auto readPairs = [&](const char* key, LayerInteraction interaction) {
        JTokenPtr pairs = p[key];
        if (pairs->IsNone()) return;
        if (!pairs->IsArray()) Bad(std::string("\"") + key + "\" is not a list of pairs.");
        for (const JTokenPtr& pair : *pairs->AsArray()) {
            if (!pair->IsArray() || pair->Count() != 2 || !(*pair)[0]->IsString() ||
                !(*pair)[1]->IsString()) {
                Bad(std::string("an entry of \"") + key + "\" is not two layer names.");
            }
            const std::string a = (*pair)[0]->AsString(), b = (*pair)[1]->AsString();
            // The checks below catch negative results. A custom lookup that returns 32 or more
            // gets past them and makes Set throw std::out_of_range instead.
            const int la = resolve(a), lb = resolve(b);
            if (la < 0) Bad("unknown layer \"" + a + "\".");
            if (lb < 0) Bad("unknown layer \"" + b + "\".");
            s.matrix.Set(la, lb, interaction);
        }
    };
    // Trigger pairs first, so that a pair listed in both is solid.
    readPairs("triggerPairs", LayerInteraction::Trigger);
    readPairs("solidPairs", LayerInteraction::Solid);

    JTokenPtr presets = p["bodyPresets"];
    if (!presets->IsNone()) {
        if (!presets->IsObject()) Bad("\"bodyPresets\" is not an object.");
        for (auto it = presets->AsObject()->begin(); it != presets->AsObject()->end(); ++it) {
            const JToken& v = **it;
            if (!v.IsObject()) Bad("preset \"" + it.key() + "\" is not an object.");
            BodyPreset b;
            b.name = it.key();
            b.mass = ReadFloat(v, "mass", b.mass);
            // The negated comparison also rejects NaN.
            if (!(b.mass > 0.0f)) Bad("preset \"" + b.name + "\" needs a mass above 0.");
            b.linearDamping = ReadFloat(v, "linearDamping", b.linearDamping);
            b.angularDamping = ReadFloat(v, "angularDamping", b.angularDamping);
            if (b.linearDamping < 0.0f || b.angularDamping < 0.0f) {
                Bad("preset \"" + b.name + "\" has a negative damping.");
            }
            // The fallback is the project's friction, not the struct's initial value: with a
            // defaultFriction of 0.4, a preset without friction gets 0.4, not 0.6.
            b.friction = ReadFloat(v, "friction", s.defaultFriction);
            b.useGravity = ReadBool(v, "useGravity", b.useGravity);
            b.locks = ReadLocks(v);
            s.bodyPresets.push_back(std::move(b));
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::Parse(std::string_view json, const LayerLookup& lookup) {
    JTokenPtr root = JToken::Parse(json);
    // A null root has to be caught before FromJson receives it by reference.
    if (!root || !root->IsObject()) Bad("the document is not a JSON object.");
    return FromJson(*root, lookup);
}

}  // namespace Engine
