#pragma once
// Small in-memory tables for the evaluator's tests: columns by name and type, rows as texts
// where std::nullopt stands for no value.
#include "Table.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Cell = std::optional<std::string>;

inline std::shared_ptr<const jet::Table> makeTable(
    const QString& name, std::initializer_list<std::pair<QString, jet::ColumnType>> columns,
    std::initializer_list<std::vector<Cell>> rows)
{
    std::vector<jet::Column> cols;
    for (const auto& [columnName, type] : columns) {
        jet::Column c;
        c.name = columnName;
        c.type = type;
        cols.push_back(std::move(c));
    }
    for (const auto& row : rows)
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (row[i])
                cols[i].cells.append(*row[i]);
            else
                cols[i].cells.appendNull();
        }
    return std::make_shared<const jet::Table>(name, std::move(cols));
}
