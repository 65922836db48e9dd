// The screen sources (ui-src/, described in ui-src/README.md): reading a template or scene
// source, the checks every source passes before it ships, and its expansion into an ordinary
// scene-data file; the text tables and their four outputs.
//
// Header only, so the screen tool and the tests share one copy. The expansion depends on nothing
// but its inputs: the same sources give the same bytes on every run.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"
#include "json/json_exception.h"
#include "json/jtoken.h"
#include "tools/level/level_source.h"

namespace ScreenTool {

namespace Json = ZPlugin::Data::Json;
using Json::JTokenPtr;

// ---------------------------------------------------------------------------------------------
// Fixed numbers

/// The reference canvas and the safe area's three shapes every node must lie inside.
inline constexpr double kRefWidth = 1080, kRefHeight = 1920;
struct Shape {
    double width, height;
    const char* name;
};
// The second shape is taller at the same width and the third wider at the same height, so anchors
// matter in the place checks. A node anchored to the top with y -100 has its pivot at 1820 on the
// first shape and at 2238 on the second. A node placed by a fixed offset from the centre stays
// where it was relative to the middle.
inline constexpr Shape kShapes[] = {
    {1080, 1920, "1080x1920"}, {1080, 2338, "1080x2338"}, {1440, 1920, "1440x1920"}};
/// The languages of a text table, in table order, and their output folders.
inline const std::vector<std::string>& Languages() {
    // The order is relied on: CheckTables walks this list and takes the placeholders of "zh" as
    // the pattern for the languages after it, so "zh" has to stay first. TableOutputs writes one
    // folder for each entry.
    static const std::vector<std::string> langs{"zh", "zht", "en"};
    return langs;
}
/// The button's pressed scale (the face shrinks, the button itself stays free for code).
inline constexpr double kPressedScale = 0.92;

/// One text of a table, in the three languages.
struct TextEntry {
    // When a key stands in several tables this is the one read first, because ReadTable keeps the
    // first entry it stores.
    std::string table;
    // A language the table leaves out has no entry here, so readers test with count or find before
    // taking a text.
    std::map<std::string, std::string> byLang;
};

/// What a source is checked and expanded against.
struct Inputs {
    std::map<std::string, JTokenPtr> pieces;                    // ui-src/pieces/<name>.json
    JTokenPtr styles;                                           // ui-src/styles.json
    std::map<std::string, TextEntry> texts;                     // every key of every table
    std::map<std::string, std::vector<std::string>> tableKeys;  // table -> its keys in order
    std::map<std::string, std::vector<std::string>> keyTables;  // key -> tables naming it
    std::set<std::string> sprites;                              // the atlas "UI"
    std::set<std::string> slicedSprites;                        // those with borders
    // Left empty, it makes ImageFields report a "picture" as not found, so a caller that expands
    // sources with pictures has to set it.
    std::function<bool(const std::string&)> pictureExists;      // under assets/Resources
    // When null, both the fit check in Expand and the character check in CheckTables are skipped.
    std::shared_ptr<const Engine::UI::Font> font;               // the one font of the game
    // Expand asks this function whether a source must wait. Reader::BoundEvent and
    // Reader::IsFocusItem ask the registry directly, so replacing this function changes the
    // waiting and what LeaveOut drops, but not those two tests.
    std::function<bool(const std::string&)> typeRegistered = [](const std::string& t) {
        return Engine::TypeRegistry::Get().Find(t) != nullptr;
    };
    /// Set for a screenshot: the layout in this language ("zh", "zht", "en"), without the
    /// source's scripts and the types the build lacks, labels showing the language's text (or
    /// their first sample), and the `shot` overrides applied.
    std::string shotLang;
};

/// The result of one source.
struct Expansion {
    std::string output;  // relative to assets/, such as "Resources/UI/GameBoard.json"
    // GenerateAll adds it to the generated files when both `problems` and `waiting` are empty.
    std::string text;    // the scene-data file (empty when there were problems or it waits)
    std::vector<std::string> problems;
    // Filled in after the checks found nothing wrong, so a source with problems reports those and
    // leaves this empty. For a bound event it has the form "Engine.UI.Button.onClick".
    std::string waiting;  // the first type the build does not register
    std::string scriptClass;
    std::vector<std::pair<std::string, std::string>> widgets;  // name, path below the root
};

// ---------------------------------------------------------------------------------------------
// Small helpers

namespace detail {

inline std::string Num(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e9) return std::to_string(static_cast<long long>(v));
    std::ostringstream ss;
    ss.precision(6);
    ss << v;
    return ss.str();
}
inline JTokenPtr Parse(const std::string& text) {
    return Json::JToken::Parse(text);
}
// Builds the array as text and parses it, so each number takes the form Num gives it and the same
// input yields the same bytes.
inline JTokenPtr Arr(std::initializer_list<double> v) {
    std::string s = "[";
    bool first = true;
    for (double d : v) {
        s += (first ? "" : ", ") + Num(d);
        first = false;
    }
    return Parse(s + "]");
}
inline JTokenPtr Obj() {
    return Parse("{}");
}
inline JTokenPtr Str(const std::string& s) {
    return JTokenPtr(s);
}
inline bool IsObj(const JTokenPtr& t) {
    return t && t->IsObject();
}
// Gives an empty list for null or for a token that is not an object, so loops over optional parts
// of a source need no test of their own.
inline std::vector<std::string> KeysOf(const JTokenPtr& t) {
    return IsObj(t) ? t->AsObject()->Keys() : std::vector<std::string>{};
}
// Tests for the key, whatever its value, and is false for null and for tokens that are not
// objects. Callers still have to check the type of the value.
inline bool Has(const JTokenPtr& t, const std::string& k) {
    return IsObj(t) && t->AsObject()->ContainsKey(k);
}
inline std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 0x7F can be in a plain char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// "#RRGGBB" or "#RRGGBBAA" to [r, g, b, a]; false when malformed.
inline bool Colour(const std::string& hex, double out[4]) {
    // Takes the hex digits two at a time from index 1. "#FF8000" gives 255, 128 and 0, stored as
    // 1, 0.502 and 0, and the alpha stays 1; a nine-character string runs the loop once more and
    // overwrites the alpha. When it returns false, `out` may already be partly filled, so callers
    // must not use it.
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return false;
    out[3] = 1;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int v = 0;
        for (std::size_t k = 1; k <= 2; ++k) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[i + k])));
            v *= 16;
            if (c >= '0' && c <= '9')
                v += c - '0';
            else if (c >= 'a' && c <= 'f')
                v += c - 'a' + 10;
            else
                return false;
        }
        // Three decimals keep the output short and still tell the 256 levels apart: the rounding
        // error is at most 0.0005, which is about 0.13 of a level, so multiplying by 255 and
        // rounding gives the same byte back.
        out[i / 2] = std::round(v / 255.0 * 1000) / 1000;
    }
    return true;
}

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bottom-left origin, reference pixels
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
};

/// A node's rect in the terms of scene data.
struct RectData {
    // `size` is added to the span between the anchors rather than being the size itself, and `pos`
    // runs from the point at the pivot's share of that span to the pivot of the rect. The defaults
    // are a rect of zero size in the middle of its parent.
    double aMin[2]{0.5, 0.5}, aMax[2]{0.5, 0.5}, pivot[2]{0.5, 0.5}, pos[2]{0, 0}, size[2]{0, 0};
    double scale[3]{1, 1, 1};
    double rotation = 0;
};

/// Where a rect lies in its parent's box (scale about the pivot).
inline Box Place(const RectData& r, const Box& parent) {
    // Works out the box before scale; Scaled applies that separately, and rotation plays no part.
    // Example: in a parent 1080 wide with anchors 0 and 1, size -64, pivot 0.5 and pos 0, the
    // width is 1080 - 64 = 1016 and the pivot lies at 540, so the box runs from 32 to 1048.
    const double pw = parent.Width(), ph = parent.Height();
    const double ax0 = parent.x0 + pw * r.aMin[0], ax1 = parent.x0 + pw * r.aMax[0];
    const double ay0 = parent.y0 + ph * r.aMin[1], ay1 = parent.y0 + ph * r.aMax[1];
    const double w = (ax1 - ax0) + r.size[0], h = (ay1 - ay0) + r.size[1];
    const double px = ax0 + (ax1 - ax0) * r.pivot[0] + r.pos[0];
    const double py = ay0 + (ay1 - ay0) * r.pivot[1] + r.pos[1];
    Box b{px - w * r.pivot[0], py - h * r.pivot[1], px + w * (1 - r.pivot[0]),
          py + h * (1 - r.pivot[1])};
    return b;
}
// Moves the four edges towards or away from the pivot, which stays in place. A box from 0 to 100
// with pivot 0.5 and scale 0.92 becomes 4 to 96. At scale 0 it shrinks to the pivot point, so a
// hidden node is checked as that point.
inline Box Scaled(const Box& b, const RectData& r, double sx, double sy) {
    const double px = b.x0 + b.Width() * r.pivot[0], py = b.y0 + b.Height() * r.pivot[1];
    return {px + (b.x0 - px) * sx, py + (b.y0 - py) * sy, px + (b.x1 - px) * sx,
            py + (b.y1 - py) * sy};
}

/// A grid layout's settings, mirrored so the checks see the cells where the layout puts them.
struct GridData {
    double cell[2]{100, 100}, spacing[2]{0, 0};
    double padding[4]{0, 0, 0, 0};  // left, top, right, bottom
    int columns = 0, rows = 0;      // a fixed count (0: flexible, horizontal first)
    int align = 0;                  // a TextAnchor: UpperLeft 0 .. LowerRight 8
};

// The index in this list is the number kept in GridData::align. GridCell takes index % 3 as left,
// centre, right and index / 3 as upper, middle, lower, so the order of the names must not change.
inline const std::vector<std::string>& Alignments() {
    static const std::vector<std::string> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names;
}

/// Where the grid puts its `i`th of `n` cells in the grid's box, as the layout does (cells fill
/// rows from the upper left; the block of cells aligned in the padded box).
inline RectData GridCell(const GridData& g, RectData cell, int i, int n, const Box& box) {
    const double innerW = box.Width() - g.padding[0] - g.padding[2];
    const double innerH = box.Height() - g.padding[1] - g.padding[3];
    int cols = 1, rows = 1;
    if (g.columns > 0) {
        cols = g.columns;
        // Rounds up, so a partly filled last row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3
        // rows.
        rows = (n + cols - 1) / cols;
    } else if (g.rows > 0) {
        rows = g.rows;
        cols = (n + rows - 1) / rows;
    } else {
        // A row of c cells takes c cell widths and c - 1 gaps, so one more gap is added to the
        // width before dividing. With an inner width of 1000, cells of 300 and gaps of 20, 1020 /
        // 320 gives 3 columns. The 1e-3 above keeps an exact fit from being rounded down to one
        // column less, and the lower bound on the divisor avoids dividing by zero.
        cols = std::max(1, static_cast<int>(std::floor((innerW + g.spacing[0] + 1e-3) /
                                                       std::max(g.cell[0] + g.spacing[0], 1e-3))));
        // Limits the columns to the cells there are, so the block that gets aligned is as wide as
        // its real content: two cells in a row with room for five are centred as a block of two.
        cols = std::min(cols, std::max(n, 1));
        rows = (n + cols - 1) / cols;
    }
    const int perLine = cols;
    const double blockW = cols * g.cell[0] + std::max(cols - 1, 0) * g.spacing[0];
    const double blockH = rows * g.cell[1] + std::max(rows - 1, 0) * g.spacing[1];
    // The factor is 0, 0.5 or 1 of the free space. MiddleCenter is index 4, so 4 % 3 = 1 and 4 / 3
    // = 1 and half the free space goes before the block on both axes. If the block is larger than
    // the box, the free space is negative and the block starts outside it.
    const double ox = g.padding[0] + (innerW - blockW) * (g.align % 3) * 0.5;
    const double oy = g.padding[1] + (innerH - blockH) * (g.align / 3) * 0.5;
    const double x = ox + (i % perLine) * (g.cell[0] + g.spacing[0]);
    const double y = oy + static_cast<double>(i / perLine) * (g.cell[1] + g.spacing[1]);
    // Anchors the cell to the upper left corner of the grid and replaces its own anchors, size and
    // position; pivot, scale and rotation stay as the source gave them. y runs down in the grid
    // but up in a rect, hence the minus sign below. The first 100x100 cell with pivot 0.5 and no
    // padding gets position (50, -50).
    cell.aMin[0] = cell.aMax[0] = 0;
    cell.aMin[1] = cell.aMax[1] = 1;
    cell.size[0] = g.cell[0];
    cell.size[1] = g.cell[1];
    cell.pos[0] = x + g.cell[0] * cell.pivot[0];
    cell.pos[1] = -(y + g.cell[1] * (1 - cell.pivot[1]));
    return cell;
}

/// A node read from its source, with what the checks need beside its scene data.
struct Node {
    std::string name, path;  // path below the root ("" for the root)
    RectData rect;
    // `bleed` frees a node from the screen-edge check. `control` marks a button, toggle or input,
    // which the game board's band check looks for.
    bool active = true, bleed = false, control = false;
    JTokenPtr components;                                    // array
    // Filled by Read from the node's own components. Expand adds the types of the scripts to the
    // root later, so the widget checks see those as well.
    std::vector<std::string> types;                          // component types, in order
    std::vector<std::pair<std::string, std::string>> texts;  // label: (what, text) to fit
    std::string labelStyle;
    // The style merged with the label's own overrides. Null on a node without a usable label,
    // which is how the fit check knows to pass over it.
    JTokenPtr labelStyleData;
    std::shared_ptr<GridData> grid;  // children placed by a grid layout
    bool oneLine = false;            // an input's labels: their text never wraps
    JTokenPtr transform;  // a plain (non-UI) transform: the start scene's camera and managers
    std::vector<Node> children;
};

// Turns a source's tokens into a tree of Nodes. Mistakes are collected in `problems` instead of
// stopping the reading, so one run can report many of them. Both references must outlive the
// reader, and Expand fills the members by position, so their order matters.
struct Reader {
    const Inputs& in;
    std::vector<std::string>& problems;
    // Expand goes through this list to find what a source waits for, so the order in which types
    // are named decides which missing one is reported.
    std::vector<std::string> types;  // every type the source names, in order
    // The pieces being expanded at this moment, not those used so far: a name leaves the set once
    // its piece has been read.
    std::set<std::string> pieceStack;
    std::set<std::string> pendingFields;          // "Type.field": bound events the build lacks yet
    std::map<std::string, JTokenPtr> shotByName;  // the source's "shot": node name -> overrides

    void Problem(const std::string& where, const std::string& what) {
        problems.push_back((where.empty() ? std::string("(root)") : where) + ": " + what);
    }
    void NameType(const std::string& t) {
        if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
    }
    // Reports a misspelt key that would otherwise be ignored without a word. A token that is not
    // an object has no keys and passes, so callers check the type themselves where it matters.
    void Keys(const JTokenPtr& obj, const std::string& where, const std::string& what,
              std::initializer_list<const char*> allowed) {
        for (const std::string& k : KeysOf(obj))
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
                Problem(where, "unknown key \"" + k + "\"" + (what.empty() ? "" : " in " + what));
    }
    // Accepts an array of exactly n finite numbers. When a later element is wrong the earlier ones
    // are already written to `out`, so a false result has to be followed by a problem or by
    // leaving the values alone.
    bool Numbers(const JTokenPtr& v, std::size_t n, double* out) {
        if (!v || !v->IsArray() || v->Count() != static_cast<int>(n)) return false;
        for (std::size_t i = 0; i < n; ++i) {
            const JTokenPtr e = (*v)[static_cast<int>(i)];
            if (!e->IsNumber() || !std::isfinite(e->AsDouble())) return false;
            out[i] = e->AsDouble();
        }
        return true;
    }

    // Returns the token held in the shared styles, not a copy. A caller that wants to change it
    // copies it first, as Label does. Null means the problem has already been recorded.
    JTokenPtr Style(const char* group, const std::string& name, const std::string& where) {
        const JTokenPtr g = IsObj(in.styles) ? (*in.styles)[group] : JTokenPtr();
        if (!Has(g, name)) {
            Problem(where, std::string("unknown ") +
                               (std::string(group) == "labels" ? "label" : "button") + " style \"" +
                               name + "\"");
            return nullptr;
        }
        return (*g)[name];
    }

    bool Sprite(const std::string& sprite, const std::string& where) {
        if (in.sprites.count(sprite)) return true;
        Problem(where, "sprite \"" + sprite + "\" is not in the atlas \"UI\"");
        return false;
    }

    void Rect(const JTokenPtr& r, RectData& out, const std::string& where) {
        // A node without "rect" keeps the defaults of RectData, and so does each key left out
        // below.
        if (!r || r->IsNone()) return;
        if (!IsObj(r)) return Problem(where, "\"rect\" must be an object");
        Keys(r, where, "rect", {"anchor", "pivot", "pos", "size", "margin"});
        const JTokenPtr a = (*r)["anchor"];
        bool stretchX = false, stretchY = false;
        if (Has(r, "anchor") && a->IsString()) {
            // The four numbers are the smaller x and y and then the larger x and y, in the order a
            // source writes them by hand. "top-stretch" is 0, 1, 1, 1: full width on the upper
            // edge.
            static const std::map<std::string, std::array<double, 4>> presets{
                {"center", {0.5, 0.5, 0.5, 0.5}},     {"top", {0.5, 1, 0.5, 1}},
                {"bottom", {0.5, 0, 0.5, 0}},         {"left", {0, 0.5, 0, 0.5}},
                {"right", {1, 0.5, 1, 0.5}},          {"top-left", {0, 1, 0, 1}},
                {"top-right", {1, 1, 1, 1}},          {"bottom-left", {0, 0, 0, 0}},
                {"bottom-right", {1, 0, 1, 0}},       {"stretch", {0, 0, 1, 1}},
                {"top-stretch", {0, 1, 1, 1}},        {"bottom-stretch", {0, 0, 1, 0}},
                {"middle-stretch", {0, 0.5, 1, 0.5}}, {"left-stretch", {0, 0, 0, 1}},
                {"right-stretch", {1, 0, 1, 1}},      {"center-stretch", {0.5, 0, 0.5, 1}}};
            const auto it = presets.find(a->AsString());
            if (it == presets.end()) {
                Problem(where, "unknown anchor \"" + a->AsString() + "\"");
            } else {
                out.aMin[0] = it->second[0], out.aMin[1] = it->second[1];
                out.aMax[0] = it->second[2], out.aMax[1] = it->second[3];
            }
        } else if (Has(r, "anchor")) {
            double v[4];
            if (!Numbers(a, 4, v))
                return Problem(where, "\"anchor\" must be a preset or four numbers");
            out.aMin[0] = v[0], out.aMin[1] = v[1], out.aMax[0] = v[2], out.aMax[1] = v[3];
        }
        // An axis is stretched when its two anchors differ. This has to follow the reading of the
        // anchor, since the margin below acts on stretched axes and has no effect on the others.
        stretchX = out.aMin[0] != out.aMax[0];
        stretchY = out.aMin[1] != out.aMax[1];
        if (Has(r, "pivot") && !Numbers((*r)["pivot"], 2, out.pivot))
            Problem(where, "\"pivot\" must be [x, y]");
        if (Has(r, "pos") && !Numbers((*r)["pos"], 2, out.pos))
            Problem(where, "\"pos\" must be [x, y]");
        if (Has(r, "size") && !Numbers((*r)["size"], 2, out.size))
            Problem(where, "\"size\" must be [width, height]");
        if (Has(r, "margin")) {
            // [left, top, right, bottom] (or one number for all four), on the stretched axes.
            double m[4] = {0, 0, 0, 0};
            const JTokenPtr mv = (*r)["margin"];
            if (mv->IsNumber()) {
                m[0] = m[1] = m[2] = m[3] = mv->AsDouble();
            } else if (!Numbers(mv, 4, m)) {
                return Problem(where, "\"margin\" must be a number or [left, top, right, bottom]");
            }
            // Turns the insets into size and position, replacing "size" and "pos" on this axis.
            // The pivot must have been read before, as it weighs the two sides. For the vertical
            // part of [24, 8, 24, 16] with pivot 0.5, the size is -24 and the position 16 * 0.5 -
            // 8 * 0.5 = 4; in a parent 200 high the box runs from 16 to 192, that is 16 from the
            // bottom and 8 from the top.
            if (stretchX) {
                out.size[0] = -(m[0] + m[2]);
                out.pos[0] = m[0] * (1 - out.pivot[0]) - m[2] * out.pivot[0];
            }
            if (stretchY) {
                out.size[1] = -(m[1] + m[3]);
                out.pos[1] = m[3] * (1 - out.pivot[1]) - m[1] * out.pivot[1];
            }
        }
    }

    static JTokenPtr Component(const std::string& type, const JTokenPtr& fields = nullptr) {
        JTokenPtr c = Obj();
        c->Set("type", Str(type));
        if (fields) c->Set("fields", fields);
        return c;
    }
    // A sprite is written as an object naming atlas and sprite, while a picture under Resources is
    // written as a plain string in the same field.
    static JTokenPtr SpriteRef(const std::string& sprite) {
        JTokenPtr s = Obj();
        s->Set("atlas", Str("UI"));
        s->Set("sprite", Str(sprite));
        return s;
    }

    // Gives back the fields even after a mistake. That does no harm to the output, since a
    // recorded problem keeps Expand from writing the source at all.
    JTokenPtr ImageFields(const JTokenPtr& img, const std::string& where) {
        JTokenPtr f = Obj();
        if (!IsObj(img)) {
            Problem(where, "\"image\" must be an object");
            return f;
        }
        Keys(img, where, "image",
             {"sprite", "picture", "color", "raycast", "fill", "preserveAspect"});
        if (Has(img, "sprite")) {
            const std::string s = (*img)["sprite"]->OptString();
            if (Sprite(s, where)) {
                f->Set("sprite", SpriteRef(s));
                // A sprite with borders in the atlas becomes sliced without the source asking for
                // it. The "fill" step below comes later and replaces this type with "Filled".
                if (in.slicedSprites.count(s)) f->Set("type", Str("Sliced"));
            }
        } else if (Has(img, "picture")) {
            const std::string p = (*img)["picture"]->OptString();
            if (!in.pictureExists || !in.pictureExists(p))
                Problem(where, "picture \"" + p + "\" is not under assets/Resources");
            f->Set("sprite", Str(p));
        } else {
            // Flat colour goes through the "White" sprite: an image with no sprite is a debug box.
            Problem(where, "an image without a sprite (flat colour uses the \"White\" sprite)");
        }
        if (Has(img, "fill")) {
            const JTokenPtr fill = (*img)["fill"];
            if (!fill->IsNumber()) {
                Problem(where, "\"fill\" must be the fill amount");
            } else {
                f->Set("type", Str("Filled"));
                f->Set("fillMethod", Str("Radial360"));
                f->Set("fillAmount", JTokenPtr(fill->AsDouble()));
            }
        }
        if (Has(img, "preserveAspect"))
            f->Set("preserveAspect", JTokenPtr((*img)["preserveAspect"]->OptBool(false)));
        ColourField(img, f, where);
        // Written even when false, so whether the image takes touches does not hang on the
        // component's default.
        f->Set("raycastTarget",
               JTokenPtr(Has(img, "raycast") && (*img)["raycast"]->OptBool(false)));
        return f;
    }

    void ColourField(const JTokenPtr& from, const JTokenPtr& to, const std::string& where) {
        // Without a colour no field is written and the component keeps its own default.
        if (!Has(from, "color")) return;
        double c[4];
        if (!Colour((*from)["color"]->OptString(), c)) {
            Problem(where, "\"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
            return;
        }
        to->Set("color", Arr({c[0], c[1], c[2], c[3]}));
    }

    /// A label: its text component (plus a TextHelper when keyed) and the texts the fit check
    /// lays out.
    void Label(const JTokenPtr& lbl, Node& node, const std::string& where) {
        if (!IsObj(lbl)) return Problem(where, "\"label\" must be an object");
        Keys(lbl, where, "label", {"style", "key", "text", "sample", "color", "size", "align"});
        const std::string styleName = Has(lbl, "style") ? (*lbl)["style"]->OptString() : "";
        if (styleName.empty()) return Problem(where, "a label names its \"style\"");
        const JTokenPtr style = Style("labels", styleName, where);
        if (!style) return;
        node.labelStyle = styleName;
        // The style token is shared by the labels that name it, so the overrides go into a copy.
        // Colour, size and alignment can be set on a label; outline and shadow come from the
        // style.
        JTokenPtr merged = style->Copy();
        for (const char* k : {"color", "size", "align"})
            if (Has(lbl, k)) merged->Set(k, (*lbl)[k]->Copy());
        node.labelStyleData = merged;
        JTokenPtr f = Obj();
        std::string text;
        const bool keyed = Has(lbl, "key");
        // Equal means that both are given or that neither is, and both cases are refused.
        if (keyed == Has(lbl, "text"))
            return Problem(where, "a label has either \"key\" or \"text\"");
        if (keyed) {
            const std::string key = (*lbl)["key"]->OptString();
            const auto it = in.keyTables.find(key);
            if (it == in.keyTables.end()) {
                Problem(where, "text key \"" + key + "\" is in no table");
            } else if (it->second.size() > 1) {
                Problem(where, "text key \"" + key + "\" is in more than one table");
            } else {
                // ReadTable enters a key in `keyTables` and `texts` together, so at() finds it.
                // The text component carries the "zh" text, while the texts of the listed
                // languages go into the fit check.
                const TextEntry& e = in.texts.at(key);
                text = e.byLang.count("zh") ? e.byLang.at("zh") : "";
                for (const std::string& lang : Languages())
                    if (e.byLang.count(lang)) node.texts.emplace_back(lang, e.byLang.at(lang));
            }
        } else {
            text = (*lbl)["text"]->OptString();
            // A sample stands in for a text that code fills in later: the samples are laid out in
            // the fit check instead of the literal text. With "text": "0" and "sample": "99999",
            // the box is checked for 99999 and the data still starts with 0.
            const JTokenPtr s = (*lbl)["sample"];
            if (!Has(lbl, "sample")) {
                node.texts.emplace_back("text", text);
            } else if (s->IsString()) {
                node.texts.emplace_back("sample", s->AsString());
            } else if (s->IsArray()) {
                for (int i = 0; i < s->Count(); ++i)
                    node.texts.emplace_back("sample", (*s)[i]->OptString());
            } else {
                Problem(where, "\"sample\" must be text or a list of texts");
            }
        }
        if (!in.shotLang.empty()) {
            // The picture shows what a player sees: the language's text, or what code writes
            // first.
            if (keyed && in.texts.count((*lbl)["key"]->OptString())) {
                const auto& by = in.texts.at((*lbl)["key"]->OptString()).byLang;
                text = by.count(in.shotLang) ? by.at(in.shotLang) : text;
            } else if (!keyed && !node.texts.empty() && node.texts.front().first == "sample") {
                text = node.texts.front().second;
            }
            // In an ordinary expansion the marker "$$$" stays in the text. For a screenshot it
            // becomes a line feed here, because the helper component is left out and the text is
            // drawn as it stands.
            for (std::size_t p; (p = text.find("$$$")) != std::string::npos;)
                text.replace(p, 3, "\n");
        }
        f->Set("text", Str(text));
        // The fallback of 40 is repeated where Expand checks the fit. The two must stay equal, or
        // the check would measure another size than the one written here.
        const int size =
            static_cast<int>(Has(merged, "size") ? (*merged)["size"]->OptDouble(40) : 40);
        f->Set("fontSize", JTokenPtr(size));
        ColourField(merged, f, where);
        f->Set("alignment",
               Str(Has(merged, "align") ? (*merged)["align"]->OptString() : "MiddleCenter"));
        f->Set("raycastTarget", JTokenPtr(false));
        node.components->AsArray()->Add(Component("Engine.UI.Text", f));
        NameType("Engine.UI.Text");
        // The effects are added after the text component and the outline before the shadow, so the
        // component list comes out in the same order whatever the order of keys in the style.
        for (const char* effect : {"outline", "shadow"}) {
            if (!Has(merged, effect)) continue;
            const JTokenPtr e = (*merged)[effect];
            const std::string type =
                std::string(effect) == "outline" ? "Engine.UI.Outline" : "Engine.UI.Shadow";
            JTokenPtr ef = Obj();
            double c[4];
            if (Has(e, "color") && Colour((*e)["color"]->OptString(), c))
                ef->Set("effectColor", Arr({c[0], c[1], c[2], c[3]}));
            double d[2];
            if (Has(e, "distance") && Numbers((*e)["distance"], 2, d))
                ef->Set("effectDistance", Arr({d[0], d[1]}));
            node.components->AsArray()->Add(Component(type, ef));
            NameType(type);
        }
        // Left out for a screenshot, where the text of the wanted language has already been
        // written into the component.
        if (keyed && in.shotLang.empty()) {
            JTokenPtr h = Obj();
            h->Set("Key", Str((*lbl)["key"]->OptString()));
            node.components->AsArray()->Add(Component("ZLocalization.TextHelper", h));
            NameType("ZLocalization.TextHelper");
        }
    }

    // Replaces whole values and does not look inside them: if a piece has a "rect" with anchor and
    // size and the using node gives a "rect" with only "pos", the piece's anchor and size are
    // gone. The "use" of `over` is dropped but one in `base` stays, which lets a piece build on
    // another piece.
    static JTokenPtr Merge(const JTokenPtr& base, const JTokenPtr& over) {
        JTokenPtr m = base->Copy();
        for (const std::string& k : KeysOf(over))
            if (k != "use") m->Set(k, (*over)[k]->Copy());
        return m;
    }

    // Reads one node and then its children. The order is piece, screenshot overrides, own
    // components, generated children, source children; the steps after the first two work on the
    // merged source. `src` is taken by value because the overrides put a new token in its place.
    Node Read(JTokenPtr src, const std::string& parentPath, bool isRoot) {
        Node node;
        node.components = Parse("[]");
        // Made before the node is known to be valid, so that even a broken node is reported with a
        // place: its name, else the piece it uses, else "?".
        const std::string provisional = parentPath + (parentPath.empty() ? "" : "/") +
                                        (Has(src, "name")  ? (*src)["name"]->OptString()
                                         : Has(src, "use") ? (*src)["use"]->OptString()
                                                           : std::string("?"));
        if (!IsObj(src)) {
            Problem(provisional, "a node must be an object");
            return node;
        }
        if (Has(src, "use")) {
            const std::string piece = (*src)["use"]->OptString();
            const auto it = in.pieces.find(piece);
            if (it == in.pieces.end()) {
                Problem(provisional, "unknown piece \"" + piece + "\"");
                return node;
            }
            if (pieceStack.count(piece)) {
                Problem(provisional, "piece \"" + piece + "\" uses itself");
                return node;
            }
            // The piece's whole subtree is read between insert and erase, so a loop through
            // several pieces is found as well, while two siblings can use the same piece. Children
            // handed in by the using node are merged first and therefore read inside this span
            // too.
            pieceStack.insert(piece);
            Node n = Read(Merge(it->second, src), parentPath, isRoot);
            pieceStack.erase(piece);
            return n;
        }
        if (!in.shotLang.empty()) {
            JTokenPtr over = Has(src, "shot") ? (*src)["shot"] : JTokenPtr();
            // Overrides listed by node name at the top of the source win over the node's own
            // "shot", and they reach each node with that name. As Merge skips "use", an override
            // cannot swap the piece.
            const auto byName =
                shotByName.find(Has(src, "name") ? (*src)["name"]->OptString() : "");
            if (byName != shotByName.end())
                over = over ? Merge(over, byName->second) : byName->second;
            if (IsObj(over)) {
                src = Merge(src, over);
                src->AsObject()->Remove("shot");
            }
        }
        node.name = Has(src, "name") ? (*src)["name"]->OptString() : "";
        // The root has an empty path, so the paths of its children start with their own name, such
        // as "Top/LevelPill".
        node.path = isRoot ? "" : provisional;
        const std::string where = isRoot ? "" : node.path;
        if (node.name.empty()) Problem(where, "a node has a \"name\"");
        Keys(src, where, "",
             {"name", "rect", "transform", "active", "scale", "rotation", "bleed", "image", "label",
              "raw", "button", "toggle", "input", "grid", "mask", "group", "components", "children",
              "shot"});
        Rect((*src)["rect"], node.rect, where);
        if (Has(src, "transform")) {
            const JTokenPtr t = (*src)["transform"];
            // Only a place to put the numbers while their form is checked; the transform itself is
            // carried over as the source wrote it.
            double v[3];
            if (!IsObj(t)) {
                Problem(where, "\"transform\" must be an object");
            } else {
                Keys(t, where, "transform", {"position", "rotation"});
                for (const char* k : {"position", "rotation"})
                    if (Has(t, k) && !Numbers((*t)[k], 3, v))
                        Problem(where, std::string("\"") + k + "\" must be [x, y, z]");
            }
            if (Has(src, "rect")) Problem(where, "a node has \"rect\" or \"transform\"");
            node.transform = t;
            // Set before "bleed" is read, so a source that states "bleed" has the last word.
            node.bleed = true;  // not on the screen: no place checks
        }
        if (Has(src, "active")) node.active = (*src)["active"]->OptBool(true);
        if (Has(src, "bleed")) node.bleed = (*src)["bleed"]->OptBool(false);
        if (Has(src, "scale")) {
            const JTokenPtr s = (*src)["scale"];
            if (s->IsNumber()) {
                node.rect.scale[0] = node.rect.scale[1] = node.rect.scale[2] = s->AsDouble();
            } else if (!Numbers(s, 3, node.rect.scale)) {
                Problem(where, "\"scale\" must be a number or [x, y, z]");
            }
        }
        if (Has(src, "rotation")) node.rect.rotation = (*src)["rotation"]->OptDouble(0);
        int graphics = 0;
        for (const char* g : {"image", "label", "raw"})
            graphics += Has(src, g) ? 1 : 0;
        // A button draws through its "Face" child, so an image or label on the button node itself
        // counts twice here and is refused: 1 from the loop and 1 from this line.
        if (Has(src, "button")) graphics += Has(src, "image") || Has(src, "label") ? 1 : 0;
        if (graphics > 1) Problem(where, "more than one graphic");
        if (Has(src, "image")) {
            node.components->AsArray()->Add(
                Component("Engine.UI.Image", ImageFields((*src)["image"], where)));
            NameType("Engine.UI.Image");
        }
        if (Has(src, "raw")) {
            const JTokenPtr r = (*src)["raw"];
            Keys(r, where, "raw", {"texture", "color", "raycast"});
            JTokenPtr f = Obj();
            if (Has(r, "texture")) f->Set("texture", (*r)["texture"]->Copy());
            ColourField(r, f, where);
            f->Set("raycastTarget",
                   JTokenPtr(Has(r, "raycast") && (*r)["raycast"]->OptBool(false)));
            node.components->AsArray()->Add(Component("Engine.UI.RawImage", f));
            NameType("Engine.UI.RawImage");
        }
        if (Has(src, "label")) Label((*src)["label"], node, where);
        if (Has(src, "mask") && (*src)["mask"]->OptBool(false)) {
            node.components->AsArray()->Add(Component("Engine.UI.RectMask2D"));
            NameType("Engine.UI.RectMask2D");
        }
        if (Has(src, "group")) {
            const JTokenPtr g = (*src)["group"];
            Keys(g, where, "group", {"alpha", "interactable", "blocksRaycasts"});
            JTokenPtr f = Obj();
            for (const std::string& k : KeysOf(g))
                f->Set(k, (*g)[k]->Copy());
            node.components->AsArray()->Add(Component("Engine.UI.CanvasGroup", f));
            NameType("Engine.UI.CanvasGroup");
        }
        // Button and Input describe their child nodes as source tokens and put them here. They are
        // then read like hand-written children and pass the same checks of sprites, styles, keys
        // and fit.
        std::vector<JTokenPtr> extraChildren;
        int widgets = 0;
        for (const char* w : {"button", "toggle", "input"})
            widgets += Has(src, w) ? 1 : 0;
        if (widgets > 1) Problem(where, "more than one of \"button\", \"toggle\", \"input\"");
        if (Has(src, "button")) Button((*src)["button"], node, where, extraChildren);
        std::string toggleGraphic;
        if (Has(src, "toggle"))
            toggleGraphic = Toggle((*src)["toggle"], node, Has(src, "image"), where);
        if (Has(src, "input"))
            Input((*src)["input"], node, Has(src, "image"), where, extraChildren);
        if (Has(src, "grid")) Grid((*src)["grid"], node, where);
        if (Has(src, "components")) {
            const JTokenPtr cs = (*src)["components"];
            if (!cs->IsArray()) {
                Problem(where, "\"components\" must be a list");
            } else {
                for (int i = 0; i < cs->Count(); ++i) {
                    const JTokenPtr c = (*cs)[i];
                    const std::string t = Has(c, "type") ? (*c)["type"]->OptString() : "";
                    if (t.empty()) {
                        Problem(where, "a component without \"type\"");
                        continue;
                    }
                    // ButtonFocus adds one focus item to each button, so a second one among the
                    // free components would double it.
                    if (Has(src, "button") && IsFocusItem(t)) {
                        Problem(where, "a button gets its focus item from its kind: give \"" + t +
                                           "\" as \"button\": {\"focus\": ...}");
                        continue;
                    }
                    NameType(t);
                    node.components->AsArray()->Add(c->Copy());
                }
            }
        }
        // Collected when the node's own components are complete. The "type" is there on each of
        // them: Component sets it, and entries without one were passed over above.
        for (const JTokenPtr& c : *node.components->AsArray())
            node.types.push_back((*c)["type"]->AsString());
        // Generated children come before those of the source, so "Face" is the first child of a
        // button.
        std::vector<JTokenPtr> kids = extraChildren;
        if (Has(src, "children")) {
            const JTokenPtr ch = (*src)["children"];
            if (!ch->IsArray()) {
                Problem(where, "\"children\" must be a list");
            } else {
                for (int i = 0; i < ch->Count(); ++i)
                    kids.push_back((*ch)[i]);
            }
        }
        // Names must differ among siblings because references such as {"path": "Face"} and the
        // widget paths find a node by its names alone.
        std::set<std::string> names;
        for (const JTokenPtr& k : kids) {
            Node c = Read(k, node.path, false);
            if (!c.name.empty() && !names.insert(c.name).second)
                Problem(c.path, "two siblings named \"" + c.name + "\"");
            node.children.push_back(std::move(c));
        }
        // Input gives its two labels exactly these names, and the flag makes Fits refuse a text
        // that would wrap. Renaming them in Input means renaming them here.
        if (Has(src, "input"))
            for (Node& c : node.children)
                c.oneLine = c.oneLine || c.name == "Text" || c.name == "Placeholder";
        // Can be tested only now, because the graphic may be any depth below the node and the
        // children have just been read.
        if (!toggleGraphic.empty() && !Below(node, toggleGraphic))
            Problem(where, "the toggle's graphic \"" + toggleGraphic + "\" is not below it");
        return node;
    }

    /// Whether `rel` ("Check" or "Box/Check") names a node below `n`.
    static bool Below(const Node& n, const std::string& rel) {
        // Follows one name at a time. For "Box/Check" it finds the child "Box" and then looks for
        // "Check" below it; with no slash left, finding the name is enough. The first child with
        // the right name decides, which fits the rule that siblings have different names.
        const std::size_t slash = rel.find('/');
        const std::string first = rel.substr(0, slash);
        for (const Node& c : n.children)
            if (c.name == first)
                return slash == std::string::npos || Below(c, rel.substr(slash + 1));
        return false;
    }

    /// A call bound in data on a widget event waits until the widget's type has the field.
    void BoundEvent(const std::string& type, const std::string& field) {
        // An unregistered type makes the source wait by itself, so only a registered type without
        // the field matters here. The name "Type.field" goes into both lists: `types` makes Expand
        // wait for it, and `pendingFields` lets LeaveOut take the field out for a screenshot.
        const Engine::TypeInfo* t = Engine::TypeRegistry::Get().Find(type);
        if (t && !t->FindField(field)) {
            NameType(type + "." + field);
            pendingFields.insert(type + "." + field);
        }
    }

    /// A toggle: Engine.UI.Toggle and AutoAudioBtn on the node, its own image (if any) the target
    /// graphic, `graphic` the node below it shown while the toggle is on (returned, to be found
    /// once the children are read).
    std::string Toggle(const JTokenPtr& t, Node& node, bool hasImage, const std::string& where) {
        std::string graphic;
        if (!IsObj(t)) {
            Problem(where, "\"toggle\" must be an object");
            return graphic;
        }
        Keys(t, where, "toggle", {"graphic", "isOn", "onValueChanged"});
        node.control = true;
        JTokenPtr f = Obj();
        // The path "." names the node itself, so the toggle tints its own image. Without an image
        // the field is left out.
        if (hasImage) f->Set("targetGraphic", Parse(R"({"path": "."})"));
        if (Has(t, "graphic")) {
            graphic = (*t)["graphic"]->OptString();
            JTokenPtr ref = Obj();
            ref->Set("path", Str(graphic));
            f->Set("graphic", ref);
        }
        // A toggle starts switched on unless the source says otherwise, and the value is written
        // either way.
        f->Set("isOn", JTokenPtr(Has(t, "isOn") ? (*t)["isOn"]->OptBool(true) : true));
        if (Has(t, "onValueChanged")) {
            f->Set("onValueChanged", (*t)["onValueChanged"]->Copy());
            BoundEvent("Engine.UI.Toggle", "onValueChanged");
        }
        node.components->AsArray()->Add(Component("Engine.UI.Toggle", f));
        node.components->AsArray()->Add(Component("AutoAudioBtn"));
        NameType("Engine.UI.Toggle");
        NameType("AutoAudioBtn");
        return graphic;
    }

    /// A text input: Engine.UI.InputField on the node (its own image the target graphic) with
    /// two labels below it, "Placeholder" (a keyed hint shown while empty) and "Text" (what the
    /// player types, checked for fit with `sample`).
    void Input(const JTokenPtr& in_, Node& node, bool hasImage, const std::string& where,
               std::vector<JTokenPtr>& extraChildren) {
        if (!IsObj(in_)) return Problem(where, "\"input\" must be an object");
        Keys(in_, where, "input",
             {"style", "placeholder", "sample", "contentType", "characterLimit", "lineType",
              "margin"});
        node.control = true;
        const std::string style = Has(in_, "style") ? (*in_)["style"]->OptString() : "";
        // The style is required because the "Text" label uses it and the placeholder falls back to
        // it.
        if (style.empty()) return Problem(where, "an input names its \"style\"");
        JTokenPtr rect = Parse(R"({"anchor": "stretch", "margin": [32, 0, 32, 0]})");
        if (Has(in_, "margin")) rect->Set("margin", (*in_)["margin"]->Copy());
        JTokenPtr hint = Obj();
        hint->Set("name", Str("Placeholder"));
        // The hint gets its own copy of the rect and the text takes the original, so the two
        // labels lie in the same box without sharing a token.
        hint->Set("rect", rect->Copy());
        JTokenPtr hintLabel = Has(in_, "placeholder") ? (*in_)["placeholder"]->Copy() : Obj();
        if (!IsObj(hintLabel)) return Problem(where, "\"placeholder\" must be a label");
        if (!Has(hintLabel, "style")) hintLabel->Set("style", Str(style));
        // Label insists on "key" or "text", so an input without a hint gets an empty text to
        // satisfy it.
        if (!Has(hintLabel, "key") && !Has(hintLabel, "text")) hintLabel->Set("text", Str(""));
        hint->Set("label", hintLabel);
        JTokenPtr text = Obj();
        text->Set("name", Str("Text"));
        text->Set("rect", rect);
        JTokenPtr textLabel = Obj();
        textLabel->Set("style", Str(style));
        textLabel->Set("text", Str(""));
        // The text starts empty in the data; without a sample the fit check would have nothing but
        // the empty string to lay out.
        if (Has(in_, "sample")) textLabel->Set("sample", (*in_)["sample"]->Copy());
        text->Set("label", textLabel);
        extraChildren.push_back(hint);
        extraChildren.push_back(text);
        JTokenPtr f = Obj();
        if (hasImage) f->Set("targetGraphic", Parse(R"({"path": "."})"));
        f->Set("textComponent", Parse(R"({"path": "Text"})"));
        f->Set("placeholder", Parse(R"({"path": "Placeholder"})"));
        for (const char* k : {"contentType", "characterLimit", "lineType"})
            if (Has(in_, k)) f->Set(k, (*in_)[k]->Copy());
        node.components->AsArray()->Add(Component("Engine.UI.InputField", f));
        NameType("Engine.UI.InputField");
    }

    /// A grid of cells: Engine.UI.GridLayoutGroup; the tool places the cells as the layout will.
    void Grid(const JTokenPtr& g, Node& node, const std::string& where) {
        if (!IsObj(g)) return Problem(where, "\"grid\" must be an object");
        Keys(g, where, "grid", {"cell", "spacing", "columns", "rows", "align", "padding"});
        auto grid = std::make_shared<GridData>();
        // The cell size is the one setting without a fallback. On failure no component is added
        // and `node.grid` stays null, so the children keep their own rects.
        if (!Numbers((*g)["cell"], 2, grid->cell))
            return Problem(where, "a grid's \"cell\" must be [width, height]");
        if (Has(g, "spacing") && !Numbers((*g)["spacing"], 2, grid->spacing))
            Problem(where, "a grid's \"spacing\" must be [x, y]");
        if (Has(g, "padding") && !Numbers((*g)["padding"], 4, grid->padding))
            Problem(where, "a grid's \"padding\" must be [left, top, right, bottom]");
        if (Has(g, "columns") && Has(g, "rows"))
            Problem(where, "a grid fixes \"columns\" or \"rows\", not both");
        grid->columns = Has(g, "columns") ? (*g)["columns"]->OptInt(0) : 0;
        grid->rows = Has(g, "rows") ? (*g)["rows"]->OptInt(0) : 0;
        // A count of 0 means "flexible" inside GridData, so a source that writes 0 is refused
        // instead of quietly getting another layout.
        if ((Has(g, "columns") && grid->columns < 1) || (Has(g, "rows") && grid->rows < 1))
            Problem(where, "a grid's count must be at least 1");
        const std::string align = Has(g, "align") ? (*g)["align"]->OptString() : "UpperLeft";
        const auto it = std::find(Alignments().begin(), Alignments().end(), align);
        if (it == Alignments().end()) Problem(where, "unknown alignment \"" + align + "\"");
        grid->align = static_cast<int>(it == Alignments().end() ? 0 : it - Alignments().begin());
        JTokenPtr f = Obj();
        f->Set("cellSize", Arr({grid->cell[0], grid->cell[1]}));
        f->Set("spacing", Arr({grid->spacing[0], grid->spacing[1]}));
        JTokenPtr pad = Obj();
        // The source lists the padding as left, top, right, bottom, so the indexes here run 0, 2,
        // 1, 3.
        pad->Set("left", JTokenPtr(static_cast<int>(grid->padding[0])));
        pad->Set("right", JTokenPtr(static_cast<int>(grid->padding[2])));
        pad->Set("top", JTokenPtr(static_cast<int>(grid->padding[1])));
        pad->Set("bottom", JTokenPtr(static_cast<int>(grid->padding[3])));
        f->Set("padding", pad);
        f->Set("childAlignment", Str(align));
        if (grid->columns > 0 || grid->rows > 0) {
            f->Set("constraint", Str(grid->columns > 0 ? "FixedColumnCount" : "FixedRowCount"));
            f->Set("constraintCount", JTokenPtr(grid->columns > 0 ? grid->columns : grid->rows));
        }
        node.components->AsArray()->Add(Component("Engine.UI.GridLayoutGroup", f));
        NameType("Engine.UI.GridLayoutGroup");
        // From here on GridCell decides the places of the active children, both in the checks and
        // in the rects that are written out.
        node.grid = grid;
    }

    /// A button: Button + AutoAudioBtn + UIButtonScale on the node, aimed at its child "Face"
    /// (the style's image, with the icon and the label under it).
    void Button(const JTokenPtr& b, Node& node, const std::string& where,
                std::vector<JTokenPtr>& extraChildren) {
        if (!IsObj(b)) return Problem(where, "\"button\" must be an object");
        Keys(b, where, "button",
             {"style", "icon", "iconSize", "label", "onClick", "focus", "interactable"});
        node.control = true;
        const std::string styleName = Has(b, "style") ? (*b)["style"]->OptString() : "";
        // With an unknown style the problem is recorded and the face is built without an image.
        // Reading goes on so that mistakes in the icon, the label and the focus are reported in
        // the same run.
        const JTokenPtr style = Style("buttons", styleName, where);
        JTokenPtr face = Parse(R"({"name": "Face", "rect": {"anchor": "stretch"}})");
        if (style) {
            JTokenPtr img = Obj();
            img->Set("sprite", Has(style, "sprite") ? (*style)["sprite"]->Copy() : Str(""));
            if (Has(style, "color")) img->Set("color", (*style)["color"]->Copy());
            // The button node has no graphic of its own, so its face is the one that must take the
            // touches; ImageFields would otherwise write false.
            img->Set("raycast", JTokenPtr(true));
            face->Set("image", img);
        }
        JTokenPtr faceKids = Parse("[]");
        if (Has(b, "icon")) {
            JTokenPtr icon = Parse(R"({"name": "Icon"})");
            JTokenPtr img = Obj();
            img->Set("sprite", (*b)["icon"]->Copy());
            img->Set("preserveAspect", JTokenPtr(true));
            icon->Set("image", img);
            JTokenPtr rect = Obj();
            rect->Set("anchor", Str("center"));
            rect->Set("size", Has(b, "iconSize") ? (*b)["iconSize"]->Copy() : Arr({96, 96}));
            icon->Set("rect", rect);
            faceKids->AsArray()->Add(icon);
        }
        if (Has(b, "label")) {
            JTokenPtr lbl = (*b)["label"]->Copy();
            // The label's own rect is optional: it fills the face by default.
            JTokenPtr n = Parse(
                R"({"name": "Label", "rect": {"anchor": "stretch", "margin": [24, 8, 24, 16]}})");
            if (Has(lbl, "name")) n->Set("name", (*lbl)["name"]->Copy());
            if (Has(lbl, "rect")) n->Set("rect", (*lbl)["rect"]->Copy());
            JTokenPtr label = Obj();
            // "name" and "rect" belong to the node around the label, and the label reader would
            // refuse them as unknown keys, so they are split off here.
            for (const std::string& k : KeysOf(lbl))
                if (k != "name" && k != "rect") label->Set(k, (*lbl)[k]->Copy());
            // A label without a style takes the one its button style names. If there is neither,
            // Label reports it when the child is read.
            if (!Has(label, "style") && style && Has(style, "label"))
                label->Set("style", (*style)["label"]->Copy());
            n->Set("label", label);
            faceKids->AsArray()->Add(n);
        }
        face->Set("children", faceKids);
        extraChildren.push_back(face);
        JTokenPtr bf = Obj();
        // "Face" has to match the name given to the child above; the tween target below uses it
        // too.
        bf->Set("targetGraphic", Parse(R"({"path": "Face"})"));
        if (Has(b, "interactable")) bf->Set("interactable", (*b)["interactable"]->Copy());
        if (style && Has(style, "colors")) ButtonColours((*style)["colors"], bf, where);
        if (Has(b, "onClick")) {
            bf->Set("onClick", (*b)["onClick"]->Copy());
            BoundEvent("Engine.UI.Button", "onClick");
        }
        node.components->AsArray()->Add(Component("Engine.UI.Button", bf));
        node.components->AsArray()->Add(Component("AutoAudioBtn"));
        JTokenPtr sf = Obj();
        sf->Set("tweenTarget", Parse(R"({"path": "Face"})"));
        sf->Set("hover", Arr({1, 1, 1}));
        sf->Set("pressed", Arr({kPressedScale, kPressedScale, kPressedScale}));
        node.components->AsArray()->Add(Component("UIButtonScale", sf));
        for (const char* t : {"Engine.UI.Button", "AutoAudioBtn", "UIButtonScale"})
            NameType(t);
        ButtonFocus(Has(b, "focus") ? (*b)["focus"] : JTokenPtr(), node, where);
    }

    /// A style's tints of the face by state ("normal", "highlighted", "pressed", "selected",
    /// "disabled"; the engine's defaults for the ones it leaves out).
    void ButtonColours(const JTokenPtr& colours, const JTokenPtr& to, const std::string& where) {
        if (!IsObj(colours)) return Problem(where, "the style's \"colors\" must be an object");
        Keys(colours, where, "colors", {"normal", "highlighted", "pressed", "selected", "disabled"});
        JTokenPtr block = Obj();
        for (const std::string& k : KeysOf(colours)) {
            double c[4];
            if (!Colour((*colours)[k]->OptString(), c)) {
                Problem(where, "colour \"" + k + "\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
                continue;
            }
            // The state name plus "Color" is the field name, so "normal" becomes "normalColor".
            // States the style leaves out are not written.
            block->Set(k + "Color", Arr({c[0], c[1], c[2], c[3]}));
        }
        to->Set("colors", block);
    }

    /// Every button is reachable by the remote: its focus item, a plain `FocusItem` unless
    /// `focus` names a variant (`{"type": ..., "fields": {...}}`, as a component in scene data).
    void ButtonFocus(const JTokenPtr& focus, Node& node, const std::string& where) {
        std::string type = kFocusItem;
        JTokenPtr fields;
        if (focus) {
            if (!IsObj(focus)) return Problem(where, "\"focus\" must be an object");
            Keys(focus, where, "focus", {"type", "fields"});
            if (Has(focus, "type")) type = (*focus)["type"]->OptString();
            if (Has(focus, "fields")) {
                fields = (*focus)["fields"]->Copy();
                if (!IsObj(fields)) Problem(where, "the focus \"fields\" must be an object");
            }
            // Whether a type is a focus item can be told only for a registered one. An
            // unregistered type is let through and named below, which makes the source wait for
            // it.
            if (Engine::TypeRegistry::Get().Find(type) && !IsFocusItem(type))
                Problem(where, "the focus type \"" + type + "\" is no focus item");
        }
        node.components->AsArray()->Add(Component(type, fields));
        NameType(type);
    }

    static constexpr const char* kFocusItem = "ZPlugin.Focus.FocusItem";

    /// Whether a registered type is a focus item or one of its variants (a type the build does
    /// not register yet makes the source wait instead).
    static bool IsFocusItem(const std::string& type) {
        const Engine::TypeRegistry& reg = Engine::TypeRegistry::Get();
        const Engine::TypeInfo* t = reg.Find(type);
        const Engine::TypeInfo* base = reg.Find(kFocusItem);
        // False as well when the base type or the type itself is not registered, so callers that
        // treat false as a mistake first test that the type exists.
        return t && base && t->IsA(*base);
    }
};

// Writes the keys in a fixed order and leaves out what equals the default: an active node, a pivot
// of 0.5, no rotation and a scale of 1. A node with a plain transform gets no "rectTransform".
inline JTokenPtr ToScene(const Node& n) {
    JTokenPtr o = Obj();
    o->Set("name", Str(n.name));
    if (!n.active) o->Set("active", JTokenPtr(false));
    if (n.transform) {
        o->Set("transform", n.transform->Copy());
    } else {
        JTokenPtr r = Obj();
        const RectData& d = n.rect;
        r->Set("anchorMin", Arr({d.aMin[0], d.aMin[1]}));
        r->Set("anchorMax", Arr({d.aMax[0], d.aMax[1]}));
        if (d.pivot[0] != 0.5 || d.pivot[1] != 0.5) r->Set("pivot", Arr({d.pivot[0], d.pivot[1]}));
        r->Set("anchoredPosition", Arr({d.pos[0], d.pos[1]}));
        r->Set("sizeDelta", Arr({d.size[0], d.size[1]}));
        if (d.rotation != 0) r->Set("rotation", Arr({0, 0, d.rotation}));
        if (d.scale[0] != 1 || d.scale[1] != 1 || d.scale[2] != 1)
            r->Set("scale", Arr({d.scale[0], d.scale[1], d.scale[2]}));
        o->Set("rectTransform", r);
    }
    if (n.components->Count() > 0) o->Set("components", n.components->Copy());
    if (!n.children.empty()) {
        JTokenPtr kids = Parse("[]");
        for (const Node& c : n.children)
            kids->AsArray()->Add(ToScene(c));
        o->Set("children", kids);
    }
    return o;
}

// Visits a node before its children and the children in source order.
template <class F>
void Walk(const Node& n, const F& f) {
    f(n);
    for (const Node& c : n.children)
        Walk(c, f);
}

/// Every node's box on one screen shape, scale applied, with its parent chain's scale.
template <class F>
void Boxes(const Node& n, const Box& parent, double sx, double sy, const F& f) {
    const Box local = Place(n.rect, parent);
    const double nsx = sx * n.rect.scale[0], nsy = sy * n.rect.scale[1];
    // The callback gets the box before and after the node's own scale. The text check uses the
    // first, so a dialog that starts at scale 0 still has its texts measured at full size; the
    // edge checks use the second. The children are placed in the unscaled box.
    f(n, local, Scaled(local, n.rect, n.rect.scale[0], n.rect.scale[1]));
    // Inactive children take no cell, so they are left out of the count and keep their own rect.
    // The count must match the cells handed out below, or the alignment of the block would shift.
    const int cells = n.grid
                          ? static_cast<int>(std::count_if(n.children.begin(), n.children.end(),
                                                           [](const Node& c) { return c.active; }))
                          : 0;
    int i = 0;
    for (const Node& c : n.children) {
        if (n.grid && c.active) {
            // The tree is const here, and the grid's box differs from one screen shape to the
            // next, so the cell's rect goes into a copy. PlaceGrids is the one that writes it into
            // the tree.
            Node placed = c;
            placed.rect = GridCell(*n.grid, c.rect, i++, cells, local);
            Boxes(placed, local, nsx, nsy, f);
        } else {
            Boxes(c, local, nsx, nsy, f);
        }
    }
}

/// For a screenshot: drops the components of types the build lacks, bound events whose field it
/// lacks and calls bound to a class it lacks, so the layout loads on its own.
inline void LeaveOut(Node& n, const std::set<std::string>& pendingFields,
                     const std::function<bool(const std::string&)>& registered) {
    JTokenPtr kept = Parse("[]");
    for (const JTokenPtr& c : *n.components->AsArray()) {
        const std::string type = (*c)["type"]->AsString();
        if (!registered(type)) continue;
        JTokenPtr copy = c->Copy();
        // Loops over a separate list of the names, which is why fields can be removed from the
        // object on the way.
        for (const std::string& f : KeysOf((*copy)["fields"])) {
            if (pendingFields.count(type + "." + f)) {
                (*copy)["fields"]->AsObject()->Remove(f);
                continue;
            }
            // Calls bound to a class the build lacks go with it.
            const JTokenPtr v = (*(*copy)["fields"])[f];
            // An array field is rebuilt entry by entry. An entry is dropped when it has both
            // "method" and "type" and that type is not registered; other arrays, such as a colour
            // of four numbers, come out with the same content.
            if (!v->IsArray()) continue;
            JTokenPtr calls = Parse("[]");
            for (int i = 0; i < v->Count(); ++i) {
                const JTokenPtr b = (*v)[i];
                if (!(Has(b, "method") && Has(b, "type") && !registered((*b)["type"]->OptString())))
                    calls->AsArray()->Add(b);
            }
            (*copy)["fields"]->Set(f, calls);
        }
        kept->AsArray()->Add(copy);
    }
    n.components = kept;
    for (Node& c : n.children)
        LeaveOut(c, pendingFields, registered);
}

/// Writes the grid cells' places on the reference canvas into their rects (the layout moves them
/// again on every rebuild; this is where they start).
inline void PlaceGrids(Node& n, const Box& parent) {
    // Follows the same rules as Boxes. The child's rect is changed before going down into it, so a
    // grid inside a cell is laid out in the cell's final box.
    const Box local = Place(n.rect, parent);
    const int cells = n.grid
                          ? static_cast<int>(std::count_if(n.children.begin(), n.children.end(),
                                                           [](const Node& c) { return c.active; }))
                          : 0;
    int i = 0;
    for (Node& c : n.children) {
        if (n.grid && c.active) c.rect = GridCell(*n.grid, c.rect, i++, cells, local);
        PlaceGrids(c, local);
    }
}

/// The initial values the screen code expects of its templates (checked on every source).
struct InitialValue {
    std::string output;  // "" for every output
    // Expand applies the rule to each node with this name and passes over the rule when there is
    // none; whether the widget must exist is settled by the source's "widgets".
    std::string widget;
    std::string what;
    std::function<bool(const Node&)> holds;
};
inline const std::vector<InitialValue>& InitialValues() {
    // Looks at x and y alone, so the z scale may have any value.
    auto scale0 = [](const Node& n) { return n.rect.scale[0] == 0 && n.rect.scale[1] == 0; };
    static const std::vector<InitialValue> table{
        {"UI/RewardBoard", "btnNotNow", "at scale 0", scale0},
        {"UI/BigRewardBoard", "btnNotNow", "at scale 0", scale0},
        {"UI/DoubleCoinBoard", "btnNotNow", "at scale 0", scale0},
        {"UI/NewParkBoard", "btnNotNow", "at scale 0", scale0},
        {"UI/RewardBoard", "imgShadow", "at scale 0", scale0},
        {"UI/NewParkBoard", "btnGetReward", "at a scale below 1",
         [](const Node& n) { return n.rect.scale[0] < 1 && n.rect.scale[1] < 1; }},
        {"UI/GameBoard", "imgFrame1", "at local (0, -500, 0)",
         [](const Node& n) { return n.rect.pos[0] == 0 && n.rect.pos[1] == -500; }},
        {"UI/GamePassDialog", "imgWinFlag", "below local y 750",
         [](const Node& n) { return n.rect.pos[1] < 750; }},
        {"UI/GamePassDialog", "imgMainIcon", "off local x 0",
         [](const Node& n) { return n.rect.pos[0] != 0; }},
        {"UI/GamePassDialog", "imgCarIconback", "filled", [](const Node& n) {
             // The image counts as filled when its fields say "Filled", which ImageFields writes
             // when the source gives "fill".
             for (const JTokenPtr& c : *n.components->AsArray())
                 if ((*c)["type"]->AsString() == "Engine.UI.Image" && Has((*c)["fields"], "type") &&
                     (*(*c)["fields"])["type"]->AsString() == "Filled")
                     return true;
             return false;
         }}};
    return table;
}

/// Text fits its box: laid out with the real font in its style, no line cut off and none wider.
inline bool Fits(const std::string& text, const Engine::UI::Font& font, int size, double w,
                 double h, bool oneLine = false) {
    // Puts in the line feeds that the marker stands for, so the lines are counted as they will be
    // shown.
    std::string t = text;
    for (std::size_t p; (p = t.find("$$$")) != std::string::npos;)
        t.replace(p, 3, "\n");
    Engine::UI::TextSettings s;
    s.fontSize = size;
    s.alignment = Engine::UI::TextAnchor::MiddleCenter;
    s.verticalOverflow = Engine::UI::VerticalWrapMode::Overflow;  // every line, to count them
    const auto r = Engine::UI::TextLayout::Layout(
        t, font, s, Engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
    // The text may be half a pixel taller than its box to allow for rounding. With a line height
    // of 50, two lines need 100 and pass in a box 99.5 high but not in one 99 high.
    if (static_cast<double>(r.lines.size()) * font.LineHeight(size) > h + 0.5) return false;
    if (oneLine && r.lines.size() > 1) return false;
    // Wrapping alone does not settle the width, as a line can still come out wider than the box;
    // the same half pixel is allowed.
    for (const auto& line : r.lines)
        if (line.width > w + 0.5) return false;
    return true;
}

}  // namespace detail

/// The source's output name ("Resources/UI/GameBoard.json" or "Scenes/Menu.json").
inline std::string OutputOf(const std::string& path, bool scene) {
    return (scene ? "Scenes/" : "Resources/") + path + ".json";
}

/// Reads, checks and (when nothing is wrong and every type is registered) expands one source.
/// `name` is the source's file below ui-src/ ("templates/UI/GameBoard.json").
inline Expansion Expand(const std::string& name, std::string_view text, const Inputs& in) {
    Expansion out;
    // Puts the source's name before a problem. The reader's problems gather in a separate list and
    // get the name in one go near the end.
    auto problem = [&](const std::string& p) { out.problems.push_back(name + ": " + p); };
    JTokenPtr doc;
    try {
        doc = Json::JToken::Parse(text);
    } catch (const Json::JsonException& e) {
        problem(std::string("not valid JSON: ") + e.what());
        return out;
    }
    if (!detail::IsObj(doc)) {
        problem("a source must be a JSON object");
        return out;
    }
    std::vector<std::string> problems;
    // The reader writes into the vector above, so whatever it reports, here or in the checks
    // further down, ends up there until it is copied to `out`.
    detail::Reader r{in, problems, {}, {}, {}, {}};
    r.Keys(doc, "", "", {"path", "scripts", "widgets", "root", "shot"});
    const JTokenPtr shot = (*doc)["shot"];
    if (detail::Has(doc, "shot") && !detail::IsObj(shot))
        r.Problem("", "\"shot\" must be an object of node names");
    for (const std::string& k : detail::KeysOf(shot))
        r.shotByName[k] = (*shot)[k];
    // rfind with position 0 tests for a prefix only, without searching the rest of the name.
    const bool scene = name.rfind("scenes/", 0) == 0;
    const std::string path = detail::Has(doc, "path") ? (*doc)["path"]->OptString() : "";
    // Takes off the first folder and the extension: "templates/UI/GameBoard.json" gives
    // "UI/GameBoard". The source has to state the same path, which ties the output to the place of
    // the file.
    const std::string expected =
        std::filesystem::path(name.substr(name.find('/') + 1)).replace_extension().generic_string();
    if (path != expected) r.Problem("", "\"path\" must be \"" + expected + "\"");
    // Set before the first check that can end the function early for a parsed object, so
    // GenerateAll can list the output and compare its case even when the source has problems.
    out.output = OutputOf(path.empty() ? expected : path, scene);
    if (!detail::Has(doc, "root")) {
        r.Problem("", "no \"root\"");
        for (const std::string& p : problems)
            problem(p);
        return out;
    }
    detail::Node root = r.Read((*doc)["root"], "", true);
    // Runs before the checks and before the output, so the rules on initial positions see the
    // cells where the grid puts them, and the file is written with those places.
    detail::PlaceGrids(root, detail::Box{0, 0, kRefWidth, kRefHeight});
    if (detail::Has(doc, "scripts")) {
        const JTokenPtr s = (*doc)["scripts"];
        for (int i = 0; s->IsArray() && i < s->Count(); ++i) {
            const JTokenPtr c = (*s)[i];
            const std::string t = detail::Has(c, "type") ? (*c)["type"]->OptString() : "";
            if (t.empty()) {
                r.Problem("", "a script without \"type\"");
                continue;
            }
            // The first script names the class, without its namespace: "Game.Menu" gives "Menu".
            // This stands before the screenshot test, so the class is known in both modes.
            if (out.scriptClass.empty()) {
                const std::size_t dot = t.rfind('.');
                out.scriptClass = dot == std::string::npos ? t : t.substr(dot + 1);
            }
            if (!in.shotLang.empty()) continue;  // screen code draws nothing
            // Scripts are named after the types of the nodes, so when both are missing the source
            // is reported as waiting for the node's type.
            r.NameType(t);
            root.components->AsArray()->Add(c->Copy());
            root.types.push_back(t);
        }
    }

    // Declared widgets: named once, carrying their component, never moved by a tween.
    std::map<std::string, std::vector<const detail::Node*>> byName;
    // Holds pointers into the tree, so no node may be added, removed or moved while the map is in
    // use.
    detail::Walk(root, [&](const detail::Node& n) { byName[n.name].push_back(&n); });
    const JTokenPtr widgets = (*doc)["widgets"];
    for (const std::string& w : detail::KeysOf(widgets)) {
        const std::string type = (*widgets)[w]->OptString();
        const auto it = byName.find(w);
        if (it == byName.end()) {
            r.Problem("", "declared widget \"" + w + "\" is missing");
            continue;
        }
        if (it->second.size() > 1) {
            r.Problem(it->second[1]->path, "declared widget \"" + w + "\" is named twice");
            continue;
        }
        const detail::Node& n = *it->second.front();
        out.widgets.emplace_back(w, n.path);
        // A transform is not among a node's components, so a widget declared as one is accepted
        // without looking for the type in the list.
        const bool transform = type == "Engine.RectTransform" || type == "Engine.Transform";
        if (!transform && std::find(n.types.begin(), n.types.end(), type) == n.types.end())
            r.Problem(n.path, "declared widget \"" + w + "\" has no " + type);
        // Refuses component types whose name starts with "Tween", with "TweenOnUIShow" as the one
        // exception, because such a component and the screen code would both move the widget.
        for (const std::string& t : n.types)
            if (t.rfind("Tween", 0) == 0 && t != "TweenOnUIShow")
                r.Problem(n.path,
                          "declared widget \"" + w + "\" carries " + t + " (its code moves it)");
    }
    for (const detail::InitialValue& iv : detail::InitialValues()) {
        if (iv.output != path) continue;
        const auto it = byName.find(iv.widget);
        if (it == byName.end()) continue;
        for (const detail::Node* n : it->second)
            if (!iv.holds(*n)) r.Problem(n->path, iv.widget + " must start " + iv.what);
    }

    // Places: inside every screen shape, the HUD's controls in its bands, text that fits.
    for (const Shape& shape : kShapes) {
        const detail::Box screen{0, 0, shape.width, shape.height};
        // Paths found free of the edge check on this shape. Boxes visits parents first, so a
        // parent is already in the set when its children come, and the freedom passes down the
        // tree.
        std::set<std::string> bleeding;
        detail::Boxes(root, screen, 1, 1,
                      [&](const detail::Node& n, const detail::Box&, const detail::Box& b) {
                          // For "Top/Pill" the parent is "Top". A path without a slash gives
                          // itself, so "bleed" on the root frees the root alone and the nodes
                          // directly below it are still checked.
                          const std::string parent = n.path.substr(0, n.path.rfind('/'));
                          if (n.bleed || bleeding.count(parent) ||
                              (n.path.find('/') != std::string::npos && bleeding.count(parent)))
                              bleeding.insert(n.path);
                          if (bleeding.count(n.path)) return;
                          // Half a pixel is allowed on each side for rounding. The box is the
                          // scaled one, so a node that starts at scale 0 is measured as a point.
                          if (b.x0 < -0.5 || b.y0 < -0.5 || b.x1 > shape.width + 0.5 ||
                              b.y1 > shape.height + 0.5)
                              r.Problem(n.path,
                                        std::string("outside the ") + shape.name + " screen");
                      });
        if (path != "UI/GameBoard") continue;
        detail::Boxes(root, screen, 1, 1,
                      [&](const detail::Node& n, const detail::Box&, const detail::Box& b) {
                          if (!n.control) return;
                          // The node "imgFrame1" and what lies below it may be anywhere on the
                          // screen, wherever in the tree that node stands; the bands apply to the
                          // other controls.
                          if (n.path == "imgFrame1" ||
                              n.path.find("/imgFrame1/") != std::string::npos ||
                              n.path.rfind("imgFrame1/", 0) == 0 ||
                              n.path.find("/imgFrame1") != std::string::npos)
                              return;
                          // y grows upwards, so a control is in the upper band when its lower edge
                          // is above the band's lower limit, and in the lower band when its upper
                          // edge is below that band's upper limit. It must lie wholly in one of
                          // them.
                          const bool top = b.y0 >= shape.height - LevelTool::kHudTopPixels - 0.5;
                          const bool bottom = b.y1 <= LevelTool::kHudBottomPixels + 0.5;
                          if (!top && !bottom)
                              r.Problem(n.path, std::string("a control outside the HUD bands on "
                                                            "the ") +
                                                    shape.name + " screen");
                      });
    }
    if (in.font) {
        // Texts are measured on the reference canvas only, not on the other shapes, and in the box
        // before the node's own scale.
        detail::Boxes(
            root, detail::Box{0, 0, kRefWidth, kRefHeight}, 1, 1,
            [&](const detail::Node& n, const detail::Box& b, const detail::Box&) {
                if (!n.labelStyleData) return;
                // Has to give the same size as Label, including the fallback of 40.
                const int size = static_cast<int>(detail::Has(n.labelStyleData, "size")
                                                      ? (*n.labelStyleData)["size"]->OptDouble(40)
                                                      : 40);
                for (const auto& [what, t] : n.texts)
                    if (!detail::Fits(t, *in.font, size, b.Width(), b.Height(), n.oneLine))
                        r.Problem(n.path, "the " + what + " text \"" + t + "\" does not fit its " +
                                              detail::Num(b.Width()) + "x" +
                                              detail::Num(b.Height()) + " box");
            });
    }
    for (const std::string& p : problems)
        problem(p);
    // Problems end the work before the question of waiting comes up, so a source is reported
    // either as wrong or as waiting, not as both.
    if (!out.problems.empty()) return out;
    // Comes after the checks, so a screenshot is refused for the same layout mistakes as the
    // shipped file, and before ToScene, which then writes only what can be loaded.
    if (!in.shotLang.empty()) detail::LeaveOut(root, r.pendingFields, in.typeRegistered);
    for (const std::string& t : r.types) {
        // A screenshot does not wait: LeaveOut has just removed what the build lacks.
        if (!in.shotLang.empty()) break;
        if (r.pendingFields.count(t) || !in.typeRegistered(t)) {
            out.waiting = t;
            return out;
        }
    }
    JTokenPtr file = detail::Obj();
    file->Set("schema", JTokenPtr(1));
    if (scene) {
        // A scene is a list of root objects; a template has one root.
        JTokenPtr objects = detail::Parse("[]");
        objects->AsArray()->Add(detail::ToScene(root));
        file->Set("objects", objects);
    } else {
        file->Set("root", detail::ToScene(root));
    }
    out.text = file->ToFormatString() + "\n";
    return out;
}

/// `--widgets` lines: `.Add("txtLevel", &GameBoard::txtLevel, "Top/LevelPill/txtLevel")`.
inline std::string WidgetLines(const Expansion& e) {
    std::string s;
    for (const auto& [name, path] : e.widgets)
        s += ".Add(\"" + name + "\", &" + e.scriptClass + "::" + name + ", \"" + path + "\")\n";
    return s;
}

// ---------------------------------------------------------------------------------------------
// Text tables

/// Reads ui-src/texts/<table>.json into `in` (keys to the tables naming them, and the texts).
inline void ReadTable(const std::string& table, std::string_view text, Inputs& in,
                      std::vector<std::string>& problems) {
    const std::string where = "texts/" + table + ".json";
    JTokenPtr doc;
    try {
        doc = Json::JToken::Parse(text);
    } catch (const Json::JsonException& e) {
        problems.push_back(where + ": not valid JSON: " + e.what());
        return;
    }
    if (!detail::IsObj(doc)) {
        problems.push_back(where + ": a table must be a JSON object");
        return;
    }
    for (const std::string& key : detail::KeysOf(doc)) {
        // Each table with the key is recorded, which is what lets CheckTables and Label report a
        // key that stands in two of them.
        in.keyTables[key].push_back(table);
        in.tableKeys[table].push_back(key);
        const JTokenPtr e = (*doc)[key];
        TextEntry entry;
        entry.table = table;
        // An entry that is not an object has no keys and is stored without texts; CheckTables then
        // reports the languages as missing.
        for (const std::string& k : detail::KeysOf(e)) {
            if (std::find(Languages().begin(), Languages().end(), k) == Languages().end()) {
                problems.push_back(where + ": " + key + ": unknown key \"" + k + "\"");
                continue;
            }
            entry.byLang[k] = (*e)[k]->OptString();
        }
        // The first table read keeps the key. As GenerateAll reads the tables in sorted order, the
        // same one wins on each run.
        if (!in.texts.count(key)) in.texts[key] = entry;
    }
}

/// The placeholders of a text ("{0}", "{1}", ...), in order of first use, as a sorted set.
inline std::set<std::string> Placeholders(const std::string& t) {
    std::set<std::string> out;
    // Collects whatever stands between a brace and the next closing one. "{1} of {0}" and
    // "{0}/{1}" both give the set {0}, {1}, so a translation may change the order or repeat a
    // placeholder. An opening brace without a closing one ends the search.
    for (std::size_t p = t.find('{'); p != std::string::npos; p = t.find('{', p + 1)) {
        const std::size_t q = t.find('}', p);
        if (q == std::string::npos) break;
        out.insert(t.substr(p, q - p + 1));
    }
    return out;
}

/// The table checks: every key in exactly one table, three non-empty texts without outer blanks,
/// the same placeholders in all three, every character in the font.
inline std::vector<std::string> CheckTables(const Inputs& in) {
    std::vector<std::string> problems;
    for (const auto& [key, tables] : in.keyTables) {
        if (tables.size() > 1) {
            std::string list;
            for (const std::string& t : tables)
                list += (list.empty() ? "" : ", ") + t;
            problems.push_back("texts: " + key + ": in more than one table (" + list + ")");
        }
        const TextEntry& e = in.texts.at(key);
        const std::string where = "texts/" + e.table + ".json: " + key;
        // Filled when the loop meets "zh", its first language. If the "zh" text is missing the set
        // stays empty, and another language with placeholders is then reported too.
        std::set<std::string> zhPlaceholders;
        for (const std::string& lang : Languages()) {
            const auto it = e.byLang.find(lang);
            if (it == e.byLang.end() || it->second.empty()) {
                problems.push_back(where + ": no " + lang + " text");
                // Goes on to the next language, so front() and back() below are called on a text
                // with at least one character.
                continue;
            }
            const std::string& t = it->second;
            if (std::isspace(static_cast<unsigned char>(t.front())) ||
                std::isspace(static_cast<unsigned char>(t.back())))
                problems.push_back(where + ": the " + lang + " text has outer blanks");
            if (t.find('\n') != std::string::npos)
                problems.push_back(where + ": the " + lang +
                                   " text breaks lines with \"$$$\", not a line feed");
            const std::set<std::string> ph = Placeholders(t);
            if (lang == "zh")
                zhPlaceholders = ph;
            else if (ph != zhPlaceholders)
                problems.push_back(where + ": the " + lang +
                                   " text has other placeholders than zh");
            if (in.font) {
                // Stops at the first missing character, so a text in the wrong script gives one
                // line and not one for each character. A blank is accepted without asking the
                // font.
                for (char32_t c : Engine::UI::DecodeUtf8(t)) {
                    if (c == ' ' || in.font->HasCharacter(c)) continue;
                    problems.push_back(
                        where + ": the " + lang + " text has a character the font lacks (U+" +
                        [&] {
                            char buf[16];
                            // At least four hexadecimal digits, more when needed: 0xE9 prints as
                            // 00E9 and 0x1F600 as 1F600.
                            std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
                            return std::string(buf);
                        }() +
                        ")");
                    break;
                }
            }
        }
    }
    return problems;
}

/// The four outputs of a table: Resources/<lang>/<table>.json for each language and the plain
/// Resources/<table>.json in English (shown for a stored language without a folder).
inline std::vector<std::pair<std::string, std::string>> TableOutputs(const std::string& table,
                                                                     const Inputs& in) {
    std::vector<std::pair<std::string, std::string>> out;
    static const std::vector<std::string> none;
    // A table without keys has no entry in the map and gives an object with nothing in it.
    const auto keys = in.tableKeys.count(table) ? in.tableKeys.at(table) : none;
    // One key a line, the texts as they stand (UTF-8), so a reviewer can read the file.
    auto quote = [](const std::string& t) {
        std::string q = "\"";
        for (const char c : t) {
            if (c == '"' || c == '\\') {
                q += '\\';
                q += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
                q += buf;
            } else {
                q += c;
            }
        }
        return q + "\"";
    };
    // Keeps the key order of the source table, and the comma goes before each entry but the first.
    // A missing language is written as an empty string; CheckTables has reported it by then.
    auto write = [&](const std::string& lang) {
        std::string s = "{";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto& by = in.texts.at(keys[i]).byLang;
            s += std::string(i ? "," : "") + "\n  " + quote(keys[i]) + ": " +
                 quote(by.count(lang) ? by.at(lang) : "");
        }
        return s + "\n}\n";
    };
    for (const std::string& lang : Languages())
        out.emplace_back("Resources/" + lang + "/" + table + ".json", write(lang));
    out.emplace_back("Resources/" + table + ".json", write("en"));
    return out;
}

// ---------------------------------------------------------------------------------------------
// The whole of ui-src/

struct Generated {
    // Table files are added whether or not there are problems, so a filled list does not mean
    // success; `problems` has to be looked at as well.
    std::vector<std::pair<std::string, std::string>> files;  // output (below assets/), bytes
    std::vector<std::string> problems;
    std::vector<std::pair<std::string, std::string>> waiting;  // source, first missing type
    // Includes sources with problems and those that wait, for which `files` has no entry.
    std::vector<std::string> outputs;                          // every source's output
    std::map<std::string, Expansion> bySource;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error of its own.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

/// Reads the atlas "UI" (its sprite names and which are sliced).
inline void ReadAtlas(const std::filesystem::path& atlas, Inputs& in) {
    // If the atlas does not read as an object the sprite set stays empty, and the sprites the
    // sources name are then reported as not in the atlas.
    JTokenPtr doc = Json::JToken::OptParse(ReadAll(atlas));
    const JTokenPtr sprites = detail::IsObj(doc) ? (*doc)["sprites"] : JTokenPtr();
    for (int i = 0; sprites && sprites->IsArray() && i < sprites->Count(); ++i) {
        const JTokenPtr s = (*sprites)[i];
        const std::string name = (*s)["name"]->OptString();
        in.sprites.insert(name);
        // The presence of "border" is enough; its values are not looked at.
        if (detail::Has(s, "border")) in.slicedSprites.insert(name);
    }
}

/// Reads everything under `src` (ui-src/) against the assets under `assets` and expands it.
/// With `shotLang`, every source is expanded for a screenshot in that language (see Inputs).
inline Generated GenerateAll(const std::filesystem::path& src, const std::filesystem::path& assets,
                             std::shared_ptr<const Engine::UI::Font> font,
                             const std::string& shotLang = "") {
    namespace fs = std::filesystem;
    Generated g;
    Inputs in;
    in.shotLang = shotLang;
    in.font = std::move(font);
    ReadAtlas(assets / "Resources" / "UI.atlas", in);
    const fs::path resources = assets / "Resources";
    in.pictureExists = [resources](const std::string& p) {
        // The extension is added here, so a source writes "UI/Back" for the file UI/Back.png.
        return fs::exists(resources / (p + ".png"));
    };
    auto sorted = [](const fs::path& dir) {
        std::vector<fs::path> files;
        if (fs::exists(dir))
            for (const auto& e : fs::recursive_directory_iterator(dir))
                if (e.is_regular_file() && e.path().extension() == ".json")
                    files.push_back(e.path());
        // Directory iteration has no fixed order. Sorting gives the same order of problems and
        // files on each run and settles which table comes first for a doubled key.
        std::sort(files.begin(), files.end());
        return files;
    };
    for (const fs::path& p : sorted(src / "pieces")) {
        JTokenPtr piece = Json::JToken::OptParse(ReadAll(p));
        if (!detail::IsObj(piece)) {
            g.problems.push_back("pieces/" + p.filename().string() + ": not a JSON object");
            continue;
        }
        // Named by the file name alone, without its folder, so files of the same name in different
        // subfolders would share one entry, and the later one would replace the earlier.
        in.pieces[p.stem().string()] = piece;
    }
    if (fs::exists(src / "styles.json")) {
        in.styles = Json::JToken::OptParse(ReadAll(src / "styles.json"));
        if (!detail::IsObj(in.styles)) g.problems.push_back("styles.json: not a JSON object");
    }
    std::vector<std::string> tables;
    // The tables have to be read before a source is expanded, because a label looks its key up
    // across all of them; the pieces and styles above are loaded first for the same reason.
    for (const fs::path& p : sorted(src / "texts")) {
        tables.push_back(p.stem().string());
        ReadTable(tables.back(), ReadAll(p), in, g.problems);
    }
    for (const std::string& p : CheckTables(in))
        g.problems.push_back(p);
    for (const std::string& t : tables)
        for (auto& f : TableOutputs(t, in))
            g.files.push_back(std::move(f));
    // Two outputs that differ only in case would be one file on a file system that ignores case,
    // so they are compared in lower case.
    std::map<std::string, std::string> folded;  // lower-case output -> source
    for (const char* dir : {"templates", "scenes"}) {
        for (const fs::path& p : sorted(src / dir)) {
            // Relative to the source folder and with forward slashes on each platform, since
            // Expand looks for "scenes/" at the front and cuts at the first slash.
            const std::string name = fs::relative(p, src).generic_string();
            Expansion e = Expand(name, ReadAll(p), in);
            // emplace leaves an existing entry alone, so the later source is the one reported and
            // `it` points at the source that was there first.
            const auto [it, added] = folded.emplace(detail::Lower(e.output), name);
            if (!added)
                e.problems.push_back(name + ": its output " + e.output +
                                     " differs only in case from " + it->second + "'s");
            for (const std::string& pr : e.problems)
                g.problems.push_back(pr);
            g.outputs.push_back(e.output);
            if (e.problems.empty() && !e.waiting.empty()) g.waiting.emplace_back(name, e.waiting);
            if (e.problems.empty() && e.waiting.empty()) g.files.emplace_back(e.output, e.text);
            // Comes last because it moves the expansion away, and the lines above still read it.
            g.bySource.emplace(name, std::move(e));
        }
    }
    return g;
}

/// Whether a file below assets/ is one the screen tool makes (so one without a source is stale).
inline bool IsGenerated(const std::string& rel) {
    // The length is tested first because size() - 5 would wrap around for a shorter name and
    // substr would throw.
    if (rel.size() < 5 || rel.substr(rel.size() - 5) != ".json") return false;
    if (rel.rfind("Resources/UI/", 0) == 0 || rel == "Scenes/Menu.json") return true;
    // The slash after the language keeps "zh" from matching the folder "zht".
    for (const std::string& lang : Languages())
        if (rel.rfind("Resources/" + lang + "/", 0) == 0) return true;
    return false;
}

}  // namespace ScreenTool
