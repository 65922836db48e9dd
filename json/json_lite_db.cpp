/*
 * Loads a JSON object into named tables and reads them by row and column. Text is parsed and
 * passed to the object overload of Load, which builds one Table per member; a TableReader then
 * walks the rows, turning column names into ordinals on each lookup.
 */
#include "json/json_lite_db.h"

#include <stdexcept>

namespace ZPlugin::Data::JsonLiteDB {

using Json::JArrayPtr;
using Json::JObjectPtr;
using Json::JTokenPtr;

JsonLiteDB::Table::Table(const JObjectPtr& table) {
    JArrayPtr columes = (*table)["Columes"]->AsArray();
    int ordinal = 0;
    for (const JTokenPtr& c : *columes) {
        std::string name = c->AsString();
        // Names map to their position: "id", "name" become 0 and 1. emplace keeps the first entry,
        // so a repeat is detected here.
        if (!columes_.emplace(name, ordinal).second) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        name);
        }
        ++ordinal;
    }
    JArrayPtr values = (*table)["Values"]->AsArray();
    values_.reserve(static_cast<std::size_t>(values->Count()));
    for (const JTokenPtr& row : *values)
        values_.push_back(row->AsArray());
}

int JsonLiteDB::Table::GetColumeOrdinal(std::string_view columeName) const {
    auto it = columes_.find(columeName);
    return it == columes_.end() ? -1 : it->second;
}

JTokenPtr JsonLiteDB::Table::GetValue(int row, int colume) const {
    JArrayPtr r = GetRow(row);
    // Rows may be shorter than the column list; a missing trailing value gives null.
    if (!r || colume < 0 || colume >= r->Count()) return nullptr;
    return (*r)[colume];
}

JArrayPtr JsonLiteDB::Table::GetRow(int row) const {
    if (row < 0 || row >= RowsCount()) return nullptr;
    return values_[static_cast<std::size_t>(row)];
}

JsonLiteDB::TableReader JsonLiteDB::Table::GetReader() const {
    return TableReader(*this);
}

bool JsonLiteDB::TableReader::Read() {
    // The index stops at the row count: with 2 rows it goes from -1 to 0, 1 and 2, and stays
    // there. Further calls return false and lookups give null.
    if (index_ < table_->RowsCount()) ++index_;
    return index_ < table_->RowsCount();
}

JTokenPtr JsonLiteDB::TableReader::operator[](std::string_view columeName) const {
    int ordinal = table_->GetColumeOrdinal(columeName);
    if (ordinal < 0) return nullptr;
    return table_->GetValue(index_, ordinal);
}

std::string JsonLiteDB::TableReader::ToString() const {
    JArrayPtr row = table_->GetRow(index_);
    return row ? row->ToString() : std::string();
}

void JsonLiteDB::Load(std::string_view json) {
    // Clearing before the parse means that a failed load does not leave the old tables in place.
    Reset();
    JTokenPtr root = Json::JToken::Parse(json);
    JObjectPtr object = root ? root->GetObject() : nullptr;
    if (!object) throw Json::JsonException("JsonLiteDB document is not a JSON object");
    Load(object);
}

void JsonLiteDB::Load(const JObjectPtr& json) {
    Reset();
    for (auto it = json->begin(); it != json->end(); ++it) {
        tables_.insert_or_assign(it.key(), Table((*it)->AsObject()));
    }
    // Set last, so if building a table throws, the lookup by name hides the tables already added.
    inited_ = true;
}

void JsonLiteDB::Reset() {
    tables_.clear();
    inited_ = false;
}

const JsonLiteDB::Table* JsonLiteDB::operator[](std::string_view name) const {
    if (!inited_) return nullptr;
    auto it = tables_.find(name);
    // The pointer refers into the map, so it must not be used after the next Reset or Load.
    return it == tables_.end() ? nullptr : &it->second;
}

}  // namespace ZPlugin::Data::JsonLiteDB
