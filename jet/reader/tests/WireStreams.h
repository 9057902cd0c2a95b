#pragma once
// Streams in the wire format for the tests of the receiving side, played by stand-ins in the
// reader's place.
#include "WireFormat.h"

#include <QByteArray>
#include <QTemporaryFile>

namespace readerfixtures {

// A whole stream of a table "Siglas" of one text column, in three chunks of ten cells "AB":
// 40 bytes of header, chunks of 128 bytes (row count, text bytes, 11 offsets, 1 null word, 20
// bytes of text) from byte 40, 168 and 296, and the end from byte 424.
constexpr int kStreamBytes = 444;
constexpr int kFirstChunkEnd = 168;

inline QByteArray threeChunkStream()
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    {
        jet::wire::Table table;
        table.name = "Siglas";
        table.columns = {jet::wire::Column{"Sigla"}};
        jet::wire::StreamWriter out(file.handle());
        out.begin(table, 30);
        for (int chunk = 0; chunk < 3; ++chunk) {
            for (int row = 0; row < 10; ++row) {
                table.columns[0].arena += "AB";
                table.columns[0].endCell();
            }
            out.takeRows(table);
        }
        if (!out.end(30))
            return {};
    }
    file.seek(0);
    return file.readAll();
}

}  // namespace readerfixtures
