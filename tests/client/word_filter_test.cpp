/*
 * Checks the word filter, which masks listed words even when their letters are spread out by a few
 * other characters. The table and the option tests set the word list by hand and need no client.
 * The load test starts a client and polls the load queue, because the shipped list arrives later
 * and the filter has no list until then.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/word_filter_module.h"
#include "engine/core/world.h"
#include "engine/platform/load_queue.h"
#include "tests/client/support/client_fixture.h"

using GameClient::WordFilterModule;

TEST(WordFilterTest, FilterTable) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::string content;
        int deep;
        std::string mask;
        bool found;
        std::string result;
    };
    // `deep` is how many foreign characters may stand between two letters of a word. In "xAyBzC"
    // with "abc" and 1, the match runs from A to C and all five characters are masked, y and z
    // included, while the leading x stays. In "a--bc" the two dashes break the chain at 1 but not
    // at 2.
    const Case cases[] = {
        {"one gap per letter, case ignored", {"abc"}, "xAyBzC", 1, "*", true, "x*****"},
        {"two characters between letters", {"abc"}, "a--bc", 1, "*", false, "a--bc"},
        {"every occurrence, the space stays", {"ab"}, "ab ab", 1, "*", true, "** **"},
        {"text shorter than the word", {"abc"}, "ab", 1, "*", false, "ab"},
        {"a wider gap when asked", {"abc"}, "a--bc", 2, "*", true, "*****"},
        {"a broken chain starts again after its first letter",
         {"sex"},
         "s sex",
         1,
         "*",
         true,
         "s ***"},
        {"Chinese separators count once", {"赌博"}, "赌。博 赌博", 1, "*", true, "*** **"},
        {"a mask of another letter case cannot match again", {"XoX"}, "xox", 1, "x", true, "xxx"},
        {"a mask inside the word is removed from it", {"a*b"}, "ab", 1, "*", true, "**"},
        {"a word made of the mask alone is skipped", {"**"}, "**", 1, "*", false, "**"},
        {"empty lines are ignored", {"", "ab"}, "ab", 1, "#", true, "##"},
        {"no word", {"abc"}, "hello", 1, "*", false, "hello"},
        {"folding beyond ASCII", {"ÄÖ"}, "xäöy", 0, "*", true, "x**y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordFilterModule filter;
        filter.filterWords = c.words;
        std::string result;
        // The two flags are check only and trim, in that order; both are off here, so the result
        // keeps its outer spaces and is masked.
        EXPECT_EQ(filter.Filter(c.content, result, c.deep, false, false, c.mask), c.found);
        EXPECT_EQ(result, c.result);
    }
}

TEST(WordFilterTest, CheckOnlyTrimAndAbsentList) {
    WordFilterModule filter;
    std::string result;
    EXPECT_FALSE(filter.Filter("abc", result));  // not loaded yet: nothing changes
    EXPECT_EQ(result, "abc");

    filter.filterWords = std::vector<std::string>{"ab"};
    // In check-only mode the word is still reported, but the result is just the trimmed text: the
    // mask is not applied.
    EXPECT_TRUE(filter.Filter("  ab ab  ", result, 1, true, true));
    EXPECT_EQ(result, "ab ab");
    EXPECT_TRUE(filter.Filter("  ab  ", result, 1, false, true));
    EXPECT_EQ(result, "**");
    // The mask has to be a single character; two or none raise an error.
    EXPECT_THROW(filter.Filter("ab", result, 1, false, false, "**"), std::invalid_argument);
    EXPECT_THROW(filter.Filter("ab", result, 1, false, false, ""), std::invalid_argument);
}

TEST(WordFilterTest, WordListLinesLoseTheirCarriageReturns) {
    // A blank line stays in the list as an empty word, which is why Filter has to ignore empty
    // words.
    EXPECT_EQ(WordFilterModule::SplitWords("ab\r\ncd\n\r\nef"),
              (std::vector<std::string>{"ab", "cd", "", "ef"}));
}

class WordFilterLoadTest : public ClientTest::ClientFixture {};

TEST_F(WordFilterLoadTest, TheShippedListLoadsWhenTheClientIsReady) {
    GameClient::Client* client = StartClient();
    ASSERT_NE(client, nullptr);
    WordFilterModule* filter = client->WordFilter;
    // An absent list differs from an empty one: it means that the load has not finished. Poll
    // delivers the finished load.
    EXPECT_FALSE(filter->filterWords.has_value());
    Engine::LoadQueue::Main().Poll();
    ASSERT_TRUE(filter->filterWords.has_value());
    std::string result;
    EXPECT_TRUE(filter->Filter("s-e-x", result));
    EXPECT_EQ(result, "*****");

    // A load that completes after the client has gone finds nothing to fill.
    filter->Ready();
    // Ready has just started another load. The client, and the filter with it, is destroyed before
    // Poll delivers that load, so `filter` must not be used from here on.
    Engine::DestroyImmediate(&client->sceneObject());
    Engine::LoadQueue::Main().Poll();
}
