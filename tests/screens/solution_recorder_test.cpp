// The drawn roads written back as a level source's solution: draw order, the source's car ids
// matched by where each road starts, and the object names when the source does not tell.
#include "screens/solution_recorder.h"

#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace Screens {
namespace {

using Game::Testing::Board;
using Game::Testing::Vector3;

TEST(SolutionRecorder, WritesTheDrawnRoadsInDrawOrderWithTheSourceIds) {
    Board b;
    Vector3 redEnd{-4, 0.5f, 8}, blueEnd{4, 0.5f, 8};
    b.AddCar("Red", {-4, 0.5f, -6}, &redEnd);
    b.AddCar("Blue", {4, 0.5f, -6}, &blueEnd, Game::Car::CarColor::Bule);
    // Blue first, then red.
    b.Drag({{4, 0.5f, -6}, {4, 0, -5}});
    b.Seconds(0.5);
    b.Drag({{-4, 0.5f, -6}, {-4, 0, -5}, {-4, 0, -4}});

    const std::string source = R"({"cars": [
        {"id": "left", "color": "Red", "position": [-4, -6]},
        {"id": "right", "color": "Bule", "position": [4, -6]}]})";
    const std::string json = SolutionJson(*b.gm, source);
    const auto right = json.find("\"car\": \"right\"");
    const auto left = json.find("\"car\": \"left\"");
    ASSERT_NE(right, std::string::npos) << json;
    ASSERT_NE(left, std::string::npos) << json;
    EXPECT_LT(right, left);
    EXPECT_NE(json.find("[[4, -6], [4, -5]]"), std::string::npos) << json;
    EXPECT_NE(json.find("[[-4, -6], [-4, -5], [-4, -4]]"), std::string::npos) << json;

    // The text is a source's "solution" key as it stands.
    auto parsed = ZPlugin::Data::Json::JObject::Parse("{" + json + "}");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed["solution"]->Count(), 2);

    // Without a usable source the roads carry their car objects' names.
    for (const std::string bad : {"", "{not json", R"({"cars": 3})"}) {
        const std::string named = SolutionJson(*b.gm, bad);
        EXPECT_NE(named.find("\"car\": \"Blue\""), std::string::npos) << named;
        EXPECT_NE(named.find("\"car\": \"Red\""), std::string::npos) << named;
    }
}

}  // namespace
}  // namespace Screens
