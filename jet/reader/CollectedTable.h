#pragma once
// A small table of the file read whole into memory, row by row: the catalogue's own tables and
// the hidden tables that hold the values of multi-value and attachment columns.
#include "WireFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jet {

class CollectedTable : public wire::RowSink {
public:
    using Row = std::vector<std::optional<std::string>>;

    bool begin(const wire::Table& table, std::uint64_t announcedRows) override;
    bool takeRows(wire::Table& table) override;
    bool end(std::uint64_t totalRows) override;

    // The column's place, found by its exact name; -1 when there is none.
    int column(std::string_view name) const;
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<std::string> names_;
    std::vector<Row> rows_;
};

}  // namespace jet
