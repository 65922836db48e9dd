/*
 * Loads a small document of named tables into a JsonLiteDB and reads it back by cell, by row and
 * through a forward reader, then feeds the store malformed documents. Lookups that miss give null,
 * an empty token or -1 instead of throwing, whereas a bad document makes Load throw. After a
 * failed Load or a Reset the store holds no tables.
 */
#include "json/json_lite_db.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using ZPlugin::Data::Json::JInvalidTypeException;
using ZPlugin::Data::Json::JsonException;
using ZPlugin::Data::JsonLiteDB::JsonLiteDB;

// The second car has no speed, which exercises a row shorter than its column list.
constexpr const char* kCars =
    "{\"Cars\": {\"Columes\": [\"id\", \"name\", \"speed\"],"
    " \"Values\": [[1, \"red\", 5], [2, \"blue\"]]},"
    " \"Empty\": {\"Columes\": [], \"Values\": []}}";

TEST(JsonLiteDB, ReadsByColumnRowAndReader) {
    JsonLiteDB db;
    db.Load(kCars);
    ASSERT_TRUE(db.Loaded());
    const JsonLiteDB::Table* cars = db["Cars"];
    ASSERT_NE(cars, nullptr);
    EXPECT_EQ(db["Trucks"], nullptr);
    EXPECT_EQ(cars->RowsCount(), 2);
    EXPECT_EQ(cars->GetColumeOrdinal("name"), 1);
    EXPECT_EQ(cars->GetColumeOrdinal("colour"), -1);
    // Arguments are row, then column, both from zero. The misses below cover a row past the end, a
    // negative row and a column past the last.
    EXPECT_EQ(cars->GetValue(1, 1)->AsString(), "blue");
    EXPECT_FALSE(cars->GetValue(2, 0));
    EXPECT_FALSE(cars->GetValue(-1, 0));
    EXPECT_FALSE(cars->GetValue(0, 3));
    EXPECT_FALSE(cars->GetValue(1, 2));  // a short row has no value there
    EXPECT_EQ(cars->GetRow(0)->ToString(), "[1,\"red\",5]");
    EXPECT_FALSE(cars->GetRow(2));

    // The reader starts before the first row, so Read must succeed before a column can be fetched.
    // Two rows give two true results; further calls keep returning false and leave no current row.
    auto reader = cars->GetReader();
    EXPECT_EQ(reader.ToString(), "");  // no current row yet
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader["id"]->AsInt(), 1);
    EXPECT_FALSE(reader["colour"]);
    EXPECT_EQ(reader.ToString(), "[1,\"red\",5]");
    ASSERT_TRUE(reader.Read());
    EXPECT_FALSE(reader["speed"]);
    EXPECT_FALSE(reader.Read());
    EXPECT_FALSE(reader.Read());
    EXPECT_EQ(reader.ToString(), "");
    EXPECT_FALSE(reader["id"]);

    EXPECT_EQ(db["Empty"]->RowsCount(), 0);
    db.Reset();
    EXPECT_EQ(db["Cars"], nullptr);
    EXPECT_FALSE(JsonLiteDB()["Cars"]);
}

TEST(JsonLiteDB, BadDocumentsLeaveTheStoreNotLoaded) {
    struct Case {
        const char* text;
        const char* message;  // what() of the JsonException, or "" for another error type
    } cases[] = {
        {"{\"T\": ", "Input doesn't evaluate to proper JSON text"},
        {"[1, 2]", "JsonLiteDB document is not a JSON object"},
        {"", "JsonLiteDB document is not a JSON object"},
        {"{\"T\": []}", "Try to do AsObject() on Array token! (name=\"T\")"},
        {"{\"T\": {\"Values\": []}}", "Try to do AsArray() on None token! (name=\"Columes\")"},
        {"{\"T\": {\"Columes\": [1], \"Values\": []}}",
         "Try to do AsString() on Number token! (name=\"\")"},
        {"{\"T\": {\"Columes\": [], \"Values\": [5]}}",
         "Try to do AsArray() on Number token! (name=\"\")"},
        {"{\"T\": {\"Columes\": [\"a\", \"a\"], \"Values\": []}}", ""},
    };
    for (const auto& c : cases) {
        JsonLiteDB db;
        // A good load comes first, so the checks after the failure show that the earlier tables
        // are gone too, not merely that nothing new was added.
        db.Load(kCars);
        try {
            db.Load(c.text);
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const JsonException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        } catch (const std::invalid_argument&) {
            // Only the case with the repeated column name "a" expects this type; any other case
            // landing here fails, because its message is not empty.
            EXPECT_STREQ("", c.message) << c.text;
        }
        EXPECT_FALSE(db.Loaded()) << c.text;
        EXPECT_EQ(db["Cars"], nullptr) << c.text;
    }
}

}  // namespace
