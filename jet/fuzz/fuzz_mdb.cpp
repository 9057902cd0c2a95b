// libFuzzer target for the Access file decoder: the input is opened as an Access file from
// memory (mdb_open_buffer) and every table is decoded as velk-mdbread does, every column of
// every record, long text included. Crashes inside libmdb itself are expected on some inputs
// (that is why decoding runs in a child process); crashes or hangs in our code are not.
#include "MdbDecoder.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2048)  // smaller than one page: libmdb refuses it before reading anything
        return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    MdbHandle* mdb = mdb_open_buffer(bytes.data(), bytes.size(), MDB_NOFLAGS);
    if (!mdb)
        return 0;
    {
        jet::MdbDecoder decoder(mdb, size);
        std::vector<std::string> names = decoder.tableNames();
        names.emplace_back("MSysObjects");
        names.emplace_back("no such table");
        for (const std::string& name : names) {
            jet::wire::Table table;
            if (decoder.decode(name, table) == jet::DecodeStatus::Ok) {
                for (const jet::wire::Column& column : table.columns)
                    if (column.size() != table.rowCount || column.offsets.back() != column.arena.size())
                        __builtin_trap();  // the wire format would be inconsistent
            }
        }
    }
    mdb_close(mdb);
    return 0;
}
