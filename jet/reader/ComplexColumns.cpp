/*
 * Joins Access's complex columns to their values. findComplexColumn locates a column's entry in a
 * collected MSysComplexColumns, complexKindOf reads the kind from its template table's name, and
 * joinComplexValues folds the column's flat table into one text per key. Cells arrive as text from
 * CollectedTable, so numbers are parsed from that text here.
 */
#include "ComplexColumns.h"

#include <charconv>

namespace jet {

namespace {

constexpr std::string_view kSeparator = "; ";

std::optional<std::int64_t> integerOf(const std::optional<std::string>& cell)
{
    if (!cell)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(cell->data(), cell->data() + cell->size(), value);
    // Only text that is wholly a number counts; "12x" or an out-of-range value gives none.
    if (ec != std::errc() || end != cell->data() + cell->size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<ComplexColumnLink> findComplexColumn(const CollectedTable& complexColumns, std::uint32_t tablePage,
                                                   std::string_view columnName)
{
    const int name = complexColumns.column("ColumnName");
    const int table = complexColumns.column("ConceptualTableID");
    const int flat = complexColumns.column("FlatTableID");
    const int kind = complexColumns.column("ComplexTypeObjectID");
    // If any of the four columns is missing, no entry can be read.
    if (name < 0 || table < 0 || flat < 0 || kind < 0)
        return std::nullopt;
    for (const CollectedTable::Row& row : complexColumns.rows()) {
        if (row[std::size_t(name)] != columnName || integerOf(row[std::size_t(table)]) != std::int64_t(tablePage))
            continue;
        const std::optional<std::int64_t> flatPage = integerOf(row[std::size_t(flat)]);
        const std::optional<std::int64_t> templatePage = integerOf(row[std::size_t(kind)]);
        // The first matching row decides: a bad or non-positive page gives none without looking at
        // later rows.
        if (!flatPage || !templatePage || *flatPage <= 0 || *templatePage <= 0)
            return std::nullopt;
        return ComplexColumnLink{std::uint32_t(*flatPage), std::uint32_t(*templatePage)};
    }
    return std::nullopt;
}

std::optional<ComplexKind> complexKindOf(std::string_view templateName)
{
    // The exact attachment name is tested first, since it also starts with the generic prefix
    // tested last.
    if (templateName == "MSysComplexType_Attachment")
        return ComplexKind::Attachments;
    if (templateName.starts_with("MSysComplexTypeVH_"))
        return ComplexKind::VersionHistory;
    if (templateName.starts_with("MSysComplexType_"))
        return ComplexKind::MultipleValues;
    return std::nullopt;
}

bool joinComplexValues(const CollectedTable& flatTable, std::string_view columnName, ComplexKind kind,
                       std::unordered_map<std::int64_t, std::string>& valuesByKey)
{
    const int key = flatTable.column(std::string("_").append(columnName));
    const int value = flatTable.column(kind == ComplexKind::Attachments ? "FileName" : "Value");
    if (key < 0 || value < 0)
        return false;
    for (const CollectedTable::Row& row : flatTable.rows()) {
        const std::optional<std::int64_t> owner = integerOf(row[std::size_t(key)]);
        const std::optional<std::string>& text = row[std::size_t(value)];
        // Rows with no key or no value are skipped.
        if (!owner || !text)
            continue;
        // The separator goes only before a second or later value, so key 7 with "a" and then "b"
        // gives "a; b". A key already in the map gets the separator before its first new value.
        const auto [joined, first] = valuesByKey.try_emplace(*owner);
        if (!first)
            joined->second += kSeparator;
        joined->second += *text;
    }
    return true;
}

}  // namespace jet
