/*
 * Table tests for small helpers that need no running engine: layer masks, a float range, cached
 * integer texts and resource paths. They concentrate on the edges, where a wrong bound or a wrong
 * match would show.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "framework/util/fast_int_to_string.h"
#include "framework/util/layer_utility.h"
#include "framework/util/path_util.h"
#include "framework/util/range_float.h"

using namespace BraeUtility;

TEST(LayerUtility, IndexOfHighestBitAndMasks) {
    Engine::Log::Capture log;
    struct Case {
        std::int32_t mask;
        int index;
    };
    // The highest set bit decides, so 0b0110 gives 2. Zero and negative masks have no index: they
    // return -1 and log one error each, which makes the three counted below. Bit 31 is the sign
    // bit, so 30 is the highest usable index.
    const Case cases[] = {{1, 0},        {0b0110, 2}, {1 << 9, 9},
                          {1 << 30, 30}, {0, -1},     {std::int32_t(0x80000000u), -1},
                          {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(LayerUtility::GetLayerIndex(c.mask), c.index);
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "获取layermask的序号时出错"));
    EXPECT_EQ(LayerUtility::GetLayerMaskFromIndex(9), 1 << 9);
    // Only the low five bits of the index count: 41 - 32 = 9, and -1 becomes 31, the sign bit.
    EXPECT_EQ(LayerUtility::GetLayerMaskFromIndex(41), 1 << 9);
    EXPECT_EQ(LayerUtility::GetLayerMaskFromIndex(-1), std::int32_t(0x80000000u));
}

TEST(RangeFloatAndFastInt, EdgesOfRangesAndTheCache) {
    // The range includes its lower bound and excludes its upper one.
    const RangeFloat unit(0, 1);
    EXPECT_TRUE(unit.InsideRange(0));
    EXPECT_FALSE(unit.InsideRange(1));
    EXPECT_FALSE(unit.InsideRange(-0.01f));

    // The cache covers -100 to 100; values on both sides of its ends must read the same as
    // std::to_string.
    for (int i : {-101, -100, 0, 7, 100, 101, 123456}) {
        EXPECT_EQ(FastIntToString::ToStringFast(i), std::to_string(i));
    }
    EXPECT_TRUE(FastIntToString::IsCached(-100));
    EXPECT_FALSE(FastIntToString::IsCached(101));
    // Cached texts are the same object every time.
    EXPECT_EQ(&FastIntToString::ToStringFast(100), &FastIntToString::ToStringFast(100));
}

TEST(PathUtil, ResourcePathBelowNearestResourcesFolder) {
    using ZPlugin::UI::PathUtil;
    struct Case {
        std::string_view path;
        bool withExt;
        std::optional<std::string> result;
    };
    // The match is on the text "Resources/", so EditorResources counts as well. Backslashes come
    // back as slashes. A dot in a folder name such as v1.2 is not taken for an extension.
    const Case cases[] = {
        {"assets/Resources/UI/Shop.json", false, "UI/Shop"},
        {"assets/Resources/UI/Shop.json", true, "UI/Shop.json"},
        {"C:\\game\\Resources\\Audio\\getPoint.wav", false, "Audio/getPoint"},
        {"a/Resources/b/EditorResources/c.png", false, "c"},  // the nearest one wins
        {"a/Resources/v1.2/readme", false, std::nullopt},     // no extension in the name
        {"a/b/c.txt", false, std::nullopt},
        {"c.txt", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathUtil::GetResourcePath(c.path, c.withExt), c.result);
    }
}
