// JsonLiteDB: a small read-only table store kept in one JSON document.
//
// The document is an object whose members are the tables; each table is an object with
// "Columes" (the column names, in ordinal order) and "Values" (the rows, each an array holding
// the value of column n at position n):
//     {"Cars": {"Columes": ["id", "name"], "Values": [[1, "red"], [2, "blue"]]}}
// Lookups on a store that is not loaded, and lookups of anything missing, give null.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "json/jtoken.h"

namespace ZPlugin::Data::JsonLiteDB {

class JsonLiteDB {
public:
    class TableReader;

    /// One table: column ordinals by name, and the rows in document order.
    class Table {
    public:
        /// Reads "Columes" and "Values"; a wrong shape raises the token model's type error, and
        /// a repeated column name std::invalid_argument.
        explicit Table(const Json::JObjectPtr& table);

        int32_t RowsCount() const { return static_cast<int32_t>(values_.size()); }
        /// The column's ordinal, or -1.
        int GetColumeOrdinal(std::string_view columeName) const;
        /// The value at that row and ordinal, or null outside the rows or that row's values.
        Json::JTokenPtr GetValue(int row, int colume) const;
        /// The row's array, or null outside the rows.
        Json::JArrayPtr GetRow(int row) const;
        /// A reader before the first row.
        TableReader GetReader() const;

    private:
        std::map<std::string, int, std::less<>> columes_;
        std::vector<Json::JArrayPtr> values_;
    };

    /// Row-by-row reading of a table (the table must outlive the reader).
    class TableReader {
    public:
        explicit TableReader(const Table& table) : table_(&table) {}
        /// Moves to the next row; whether it exists.
        bool Read();
        /// The current row's value in that column, or null.
        Json::JTokenPtr operator[](std::string_view columeName) const;
        /// The current row as compact JSON; "" when there is no current row.
        std::string ToString() const;

    private:
        const Table* table_;
        int32_t index_ = -1;
    };

    JsonLiteDB() = default;

    /// Parses and loads `json`. Malformed text raises the reader's JsonException, and a text
    /// that is not an object a JsonException of its own; either way the store is not loaded.
    void Load(std::string_view json);
    /// Reset, then one table per member in member order; then the store counts as loaded.
    void Load(const Json::JObjectPtr& json);
    /// Removes every table; not loaded.
    void Reset();
    bool Loaded() const { return inited_; }

    /// The table of that name, or null (always null while not loaded).
    const Table* operator[](std::string_view name) const;

private:
    std::map<std::string, Table, std::less<>> tables_;
    bool inited_ = false;
};

}  // namespace ZPlugin::Data::JsonLiteDB
