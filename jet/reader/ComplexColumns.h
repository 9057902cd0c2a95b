#pragma once
// The columns of Access 2007 and later whose values live in hidden tables: multi-value columns
// (several values of one type), attachments (files, shown by their names) and the version
// history of a memo that only grows (the row itself keeps the memo's current text). A row holds
// only a key; the column's hidden "flat" table holds one row per value, the key in the column
// named "_" and the column's name. The table MSysComplexColumns ties each such column (by its
// table's definition page and its name) to its flat table and to the template table whose name
// says what kind of column it is.
#include "CollectedTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace jet {

enum class ComplexKind { MultipleValues, Attachments, VersionHistory };

// What MSysComplexColumns says of a column: the definition pages of its flat table and of its
// template table.
struct ComplexColumnLink {
    std::uint32_t flatTablePage = 0;
    std::uint32_t templateTablePage = 0;
};

// The column's entry in MSysComplexColumns; none when the file names no such column.
std::optional<ComplexColumnLink> findComplexColumn(const CollectedTable& complexColumns, std::uint32_t tablePage,
                                                   std::string_view columnName);

// The kind a template table's name says; none for a name of no known kind.
std::optional<ComplexKind> complexKindOf(std::string_view templateName);

// Each key's values as one text, joined by "; " in the flat table's order (for attachments, the
// files' names). False when the flat table lacks the columns its kind needs.
bool joinComplexValues(const CollectedTable& flatTable, std::string_view columnName, ComplexKind kind,
                       std::unordered_map<std::int64_t, std::string>& valuesByKey);

}  // namespace jet
