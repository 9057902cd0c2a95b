#pragma once
// Reads a table in the wire format of WireFormat.h (what velk-mdbread writes) into a Table,
// appending each chunk of rows to the columns as it arrives. The stream comes from another
// process and is trusted in nothing: every count and offset is checked before use, no more than
// byteLimit bytes are ever set aside for it, and only a stream that reaches its end marker makes
// a table. The rows are counted into a ReadControl, if one is given, as they arrive.
#include "ReadControl.h"
#include "Table.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace jet {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills exactly size bytes; false at the end of the stream or on failure.
    virtual bool read(char* data, std::size_t size) = 0;
};

// Where a linked table's records are, as the reader tells it in place of the table.
struct LinkNotice {
    QString database;  // empty for an external source
    QString foreignName;
};

// The table, or null when the stream is not a whole, well-formed table; when it is a link's
// notice instead, and link is given, the notice is put there.
std::shared_ptr<const Table> readWireTable(ByteSource& source, std::uint64_t byteLimit, ReadControl* progress = nullptr,
                                           std::optional<LinkNotice>* link = nullptr);

}  // namespace jet
