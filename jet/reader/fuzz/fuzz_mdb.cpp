// libFuzzer target for the Access file decoder: the input is opened as an Access file from
// memory (mdb_open_buffer) and every table is decoded as velk-mdbread does, every column of
// every record, long text included, in small chunks whose consistency is checked. Crashes inside libmdb itself are expected on some inputs
// (that is why decoding runs in a child process); crashes or hangs in our code are not.
#include "MdbDecoder.h"

#include <cstdint>
#include <vector>

namespace {

// Checks every chunk as the receiving side would: a fault here would make the stream inconsistent.
class CheckedRows : public jet::wire::RowSink {
public:
    bool begin(const jet::wire::Table& table, std::uint64_t) override
    {
        columns_ = table.columns.size();
        return true;
    }
    bool takeRows(jet::wire::Table& table) override
    {
        if (table.columns.size() != columns_)
            __builtin_trap();
        for (const jet::wire::Column& column : table.columns)
            if (column.size() != table.rows() || column.offsets.back() != column.arena.size()
                || column.nulls.size() != jet::wire::nullWords(column.size()))
                __builtin_trap();
        rows_ += table.rows();
        table.clearRows();
        return true;
    }
    bool end(std::uint64_t totalRows) override
    {
        if (totalRows != rows_)
            __builtin_trap();
        return true;
    }

private:
    std::size_t columns_ = 0;
    std::uint64_t rows_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2048)  // smaller than one page: libmdb refuses it before reading anything
        return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    MdbHandle* mdb = mdb_open_buffer(bytes.data(), bytes.size(), MDB_NOFLAGS);
    if (!mdb)
        return 0;
    {
        jet::MdbDecoder decoder(mdb, bytes.data(), size);
        decoder.setChunkSize(7, 1024);  // many chunks, cut at odd places
        std::vector<std::string> names = decoder.tableNames();
        names.emplace_back("MSysObjects");
        names.emplace_back("no such table");
        for (const std::string& name : names) {
            CheckedRows rows;
            decoder.decode(name, rows);
        }
    }
    mdb_close(mdb);
    return 0;
}
