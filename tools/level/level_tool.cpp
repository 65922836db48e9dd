// level_tool: expands compact level sources into scene files, or checks them.
//
//   level_tool [--check] [--out <folder>] [--resources <folder>] <levels/N.json>...
//   level_tool --report [--plot <file.png>] [--resources <folder>] <levels/N.json>...
//   level_tool --explain [--resources <folder>] <levels/N.json>...
//   level_tool --sheet <file.png> <shots>...
//   level_tool --propose <recipe> [--count K] [--seed S] [--resources <folder>] --out <folder>
//
// --report plays each source through the game (the solver) and prints a line for it: its cars,
// mechanics, how many of the n! draw orders of its roads win, its roads' total length and the
// shortest winning one found, its difficulty score, and what needs an author's look (hints
// whose numbering disagrees with the draw orders, pieces a winning play leaves unused, plainer
// roads that also win); the exit status is 1 when a level has one of the first two. With --plot
// it also draws the difficulty scores and car counts of the reported levels over levels 1-200
// into a PNG (docs/levels.png).
//
// --explain plays each source's solution in its authored order and prints what every run did
// (the cars that crashed, whether it won or settled, the closest two cars came, whether the game
// kept the road as drawn): what an author reads when a level does not win.
//
// --sheet shrinks screenshots of boards into one numbered contact sheet, ten to a row, in the
// order given; each shot's level number is the last number in its file name ("level-81.png").
//
// --propose writes up to K candidate sources for a recipe ("cars=3,fork=1,blocks=2,coins=3,
// width=10") into the folder as candidate-<k>.json: each passes the checks, its solution is the
// first draw order that wins, and its report line follows. Candidates are proposals: a person
// looks at each board, lays it out and tunes it before it ships.
//
// Each source levels/<N>.json becomes <folder>/Level_<N>.json (the folder defaults to
// assets/Scenes), with the board-piece templates of the resource folder (default
// assets/Resources, "Prefabs/Board/<Piece>.json") inlined where they exist. With --check nothing is
// written: every problem is listed and the exit status is 1 when any level has one. A source with
// problems is never expanded, and an expansion with problems (a prop without its effect mount
// point) never written.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/level/level_generator.h"
#include "tools/level/level_plot.h"
#include "tools/level/level_solver.h"
#include "tools/level/level_source.h"

namespace {

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

int Usage() {
    std::cerr << "usage: level_tool [--check] [--out <folder>] [--resources <folder>] "
                 "<levels/N.json>...\n"
                 "       level_tool --report [--plot <file.png>] [--resources <folder>] "
                 "<levels/N.json>...\n"
                 "       level_tool --explain [--resources <folder>] <levels/N.json>...\n"
                 "       level_tool --sheet <file.png> <shots>...\n"
                 "       level_tool --propose <recipe> [--count K] [--seed S] "
                 "[--resources <folder>] --out <folder>\n";
    return 2;
}

std::string Fixed(double v, int digits = 1) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(digits);
    s << v;
    return s.str();
}

/// The solver's line for a level; whether it needs fixing.
bool ReportLevel(LevelTool::Solver& solver, const std::string& name,
                 const LevelTool::LevelSource& level, LevelTool::Report* out = nullptr) {
    const LevelTool::Report r = LevelTool::MakeReport(solver, level);
    if (out) *out = r;
    std::string mechanics;
    for (const std::string& m : r.mechanics)
        mechanics += (mechanics.empty() ? "" : ", ") + m;
    auto count = [](int n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    std::cout << name << ": " << count(r.normalCars, "car") << ", "
              << count(r.forklifts, "forklift") << "; "
              << (mechanics.empty() ? "no mechanics" : mechanics) << "; " << r.winningOrders
              << " of " << r.orders << " draw orders win; roads " << Fixed(r.authoredLength)
              << " (shortest winning " << Fixed(r.shortestLength) << "); difficulty "
              << Fixed(r.difficulty, 2) << "\n";
    bool bad = false;
    const bool numbered = level.ordered.value_or(LevelTool::DrawOrderMatters(level));
    if (r.winningOrders == 0) {
        std::cout << "  no draw order of the authored roads wins\n";
        bad = true;
    } else if (numbered != (r.winningOrders < r.orders)) {
        std::cout << "  the hints " << (numbered ? "are" : "are not") << " numbered, but "
                  << (numbered ? "every" : "not every")
                  << " draw order wins: set \"ordered\": " << (numbered ? "false" : "true") << "\n";
        bad = true;
    }
    for (const std::string& u : r.unused) {
        std::cout << "  " << u << " (re-lay it, or name it in \"decoy\")\n";
        bad = true;
    }
    for (const std::string& p : r.plainer)
        std::cout << "  also won with " << p << "\n";
    return bad;
}

/// The authored order's runs, one line each.
void ExplainLevel(LevelTool::Solver& solver, const std::string& name,
                  const LevelTool::LevelSource& level) {
    const LevelTool::Solver::Play play = solver.Run(level, level.solution);
    std::cout << name << ": " << (play.won ? "won" : "not won")
              << (play.error.empty() ? "" : " (" + play.error + ")") << "\n";
    for (const LevelTool::RoadRun& run : play.runs) {
        std::string crashed;
        for (const std::string& c : run.crashed)
            crashed += (crashed.empty() ? "" : ", ") + c;
        // The first drawn point the game did not keep where it was drawn.
        std::size_t lost = run.drawn.size();
        for (std::size_t k = 0; k < run.drawn.size() && lost == run.drawn.size(); ++k)
            if (k >= run.kept.size() ||
                std::hypot(run.drawn[k].x - run.kept[k].x, run.drawn[k].z - run.kept[k].z) >= 0.05)
                lost = k;
        std::cout << "  " << run.car << ": " << (run.won ? "won" : "no win")
                  << (crashed.empty() ? "" : ", crashed " + crashed)
                  << (run.settled ? "" : ", did not settle (" + run.states + ")") << ", closest "
                  << Fixed(run.closest, 2) << " (" << run.closestPair << ")"
                  << (run.kept.size() == run.drawn.size() && lost == run.drawn.size()
                          ? ""
                          : ", road kept " + std::to_string(run.kept.size()) + " of " +
                                std::to_string(run.drawn.size()) + " points, not as drawn from [" +
                                Fixed(run.drawn[lost].x) + ", " + Fixed(run.drawn[lost].z) + "]")
                  << "\n";
        for (const auto& [block, at] : run.moved)
            std::cout << "    " << block << " pushed to [" << Fixed(at.x) << ", " << Fixed(at.z)
                      << "]\n";
    }
}

/// The last run of digits in a file name's stem, or 0.
int LevelNumberOf(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    std::size_t end = stem.find_last_of("0123456789");
    if (end == std::string::npos) return 0;
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(stem[begin - 1])))
        --begin;
    return std::stoi(stem.substr(begin, end - begin + 1));
}

int Sheet(const std::filesystem::path& out, const std::vector<std::filesystem::path>& shots) {
    std::vector<LevelTool::SheetCell> cells;
    int failed = 0;
    for (const auto& file : shots) {
        LevelTool::SheetCell cell;
        cell.level = LevelNumberOf(file);
        std::string bytes;
        if (!ReadFile(file, bytes)) {
            std::cerr << file.string() << ": cannot be read\n";
            ++failed;
        } else {
            try {
                cell.shot = Engine::Texture2D::Decode(bytes);
            } catch (const Engine::TextureDecodeError& e) {
                std::cerr << file.string() << ": " << e.what() << "\n";
                ++failed;
            }
        }
        cells.push_back(std::move(cell));
    }
    std::ofstream f(out, std::ios::binary | std::ios::trunc);
    f << LevelTool::SheetPng(cells);
    if (!f.flush()) {
        std::cerr << out.string() << ": cannot be written\n";
        return 1;
    }
    std::cout << out.string() << ": " << cells.size() << " boards\n";
    return failed ? 1 : 0;
}

}  // namespace

/// Writes up to `count` winning candidates for the recipe into `out`.
int Propose(const std::string& recipeText, int count, unsigned seed,
            const std::filesystem::path& resources, const std::filesystem::path& out) {
    LevelTool::Recipe recipe;
    std::string error;
    if (!LevelTool::ParseRecipe(recipeText, recipe, error)) {
        std::cerr << "level_tool: " << error << "\n";
        return 2;
    }
    std::filesystem::create_directories(out);
    LevelTool::Solver solver(resources);
    std::mt19937 rng(seed);
    int made = 0;
    std::set<std::string> layouts;
    for (int tries = 0; made < count && tries < 50 * count; ++tries) {
        LevelTool::LevelSource level = LevelTool::Propose(recipe, rng);
        if (!LevelTool::Check(level).empty() ||
            !layouts.insert(LevelTool::NormalisedLayout(level)).second)
            continue;
        const LevelTool::Solver::Orders orders = solver.DrawOrders(level);
        if (orders.winning.empty()) continue;
        std::vector<LevelTool::PathSource> roads;
        for (std::size_t i : orders.winning.front())
            roads.push_back(level.solution[i]);
        level.solution = roads;
        level.ordered = orders.winning.size() < orders.tried;
        const std::filesystem::path file = out / ("candidate-" + std::to_string(++made) + ".json");
        std::ofstream(file, std::ios::binary) << LevelTool::SourceText(level);
        ReportLevel(solver, file.string(), level);
    }
    std::cout << made << " candidates in " << out.string() << "\n";
    return made ? 0 : 1;
}

int main(int argc, char** argv) {
    bool check = false, report = false, explain = false, outGiven = false;
    std::string recipe;
    int count = 5;
    unsigned seed = 1;
    std::filesystem::path out = "assets/Scenes";
    std::filesystem::path resources = "assets/Resources";
    std::filesystem::path plot, sheet;
    std::vector<std::filesystem::path> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--report") {
            report = true;
        } else if (a == "--explain") {
            explain = true;
        } else if (a == "--propose" || a == "--count" || a == "--seed") {
            if (++i >= argc) return Usage();
            try {
                if (a == "--propose") recipe = argv[i];
                if (a == "--count") count = std::stoi(argv[i]);
                if (a == "--seed") seed = static_cast<unsigned>(std::stoul(argv[i]));
            } catch (const std::exception&) {
                return Usage();
            }
        } else if (a == "--out") {
            if (++i >= argc) return Usage();
            out = argv[i];
            outGiven = true;
        } else if (a == "--plot") {
            if (++i >= argc) return Usage();
            plot = argv[i];
        } else if (a == "--sheet") {
            if (++i >= argc) return Usage();
            sheet = argv[i];
        } else if (a == "--resources") {
            if (++i >= argc) return Usage();
            resources = argv[i];
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            sources.emplace_back(a);
        }
    }
    if (!recipe.empty()) {
        if (!outGiven || !sources.empty() || count < 1) return Usage();
        return Propose(recipe, count, seed, resources, out);
    }
    if (!sheet.empty()) {
        if (sources.empty() || report || check || explain) return Usage();
        return Sheet(sheet, sources);
    }
    if (sources.empty() || (!plot.empty() && !report) || (explain && (report || check)))
        return Usage();
    std::vector<LevelTool::PlotPoint> points;

    const LevelTool::ExpandOptions options = LevelTool::ShippedOptions(resources);
    std::unique_ptr<LevelTool::Solver> solver;
    if (report || explain) solver = std::make_unique<LevelTool::Solver>(resources);
    int failed = 0;
    for (const auto& src : sources) {
        std::string text;
        if (!ReadFile(src, text)) {
            std::cerr << src.string() << ": cannot be read\n";
            ++failed;
            continue;
        }
        std::vector<std::string> problems;
        const LevelTool::LevelSource level = LevelTool::Read(text, problems);
        if (problems.empty()) problems = LevelTool::Check(level);
        if (problems.empty())
            for (const auto& twin : LevelTool::SameLayouts(src, level))
                problems.push_back("the same layout as " + twin.string() +
                                   " (shifted, mirrored or recoloured)");
        for (const std::string& p : problems)
            std::cerr << src.string() << ": " << p << "\n";
        if (!problems.empty()) {
            ++failed;
            continue;
        }
        std::string scene;
        try {
            scene = LevelTool::Expand(level, options);
        } catch (const LevelTool::TemplateError& e) {
            std::cerr << src.string() << ": " << e.what() << "\n";
            ++failed;
            continue;
        }
        // What only the expanded scene shows (the props' effect mount points).
        const std::vector<std::string> sceneProblems = LevelTool::CheckScene(scene);
        for (const std::string& p : sceneProblems)
            std::cerr << src.string() << ": " << p << "\n";
        if (!sceneProblems.empty()) {
            ++failed;
            continue;
        }
        if (explain) {
            ExplainLevel(*solver, src.string(), level);
            continue;
        }
        if (report) {
            LevelTool::Report r;
            if (ReportLevel(*solver, src.string(), level, &r)) ++failed;
            int number = 0;
            try {
                number = std::stoi(src.stem().string());
            } catch (const std::exception&) {
            }
            if (number > 0) points.push_back({number, r.difficulty, r.normalCars});
            continue;
        }
        if (check) {
            std::cout << src.string() << ": ok\n";
            continue;
        }
        const std::filesystem::path target = out / ("Level_" + src.stem().string() + ".json");
        const std::filesystem::path temp = target.string() + ".tmp";
        {
            std::ofstream f(temp, std::ios::binary | std::ios::trunc);
            f << scene;
            if (!f.flush()) {
                std::cerr << temp.string() << ": cannot be written\n";
                ++failed;
                continue;
            }
        }
        std::error_code ec;
        std::filesystem::rename(temp, target, ec);  // whole or not at all
        if (ec) {
            std::cerr << target.string() << ": " << ec.message() << "\n";
            ++failed;
            continue;
        }
        std::cout << src.string() << " -> " << target.string() << "\n";
    }
    if (!plot.empty()) {
        std::sort(points.begin(), points.end(),
                  [](const auto& a, const auto& b) { return a.level < b.level; });
        std::ofstream f(plot, std::ios::binary | std::ios::trunc);
        f << LevelTool::PlotPng(points, 200);
        if (!f.flush()) {
            std::cerr << plot.string() << ": cannot be written\n";
            return 1;
        }
        std::cout << plot.string() << ": " << points.size() << " levels\n";
    }
    return failed ? 1 : 0;
}
