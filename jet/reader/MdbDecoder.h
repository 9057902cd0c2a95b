#pragma once
// Decodes whole tables of an open Access file with libmdb: every column, every record in the
// file's own order, text as UTF-8, NULL apart from the empty text, long text whole. The records
// go out in chunks as they are decoded; no more than one chunk is held at a time.
//
// libmdb walks the pages and splits the records into fields; the values themselves are
// decoded here, from the raw bytes, so that nothing is cut at a bind size and the row's null
// flags are kept. Each loop over file data is bounded by the file's size, so a damaged file can
// make the decoding fail but not run forever in this code.
#include "WireFormat.h"

// Debian's libmdb is built with GLib, whose header mdbtools.h includes inside its extern "C": it
// must come first. The Windows SDK's libmdb has no GLib and brings a small stand-in of its own,
// C functions that mdbtools.h declares outside its extern "C".
#if __has_include(<glib.h>)
#include <glib.h>
#else
extern "C" {
#include <mdbfakeglib.h>
}
#endif
#include <mdbtools.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jet {

class CodePage;

// Stopped: the sink wanted no more rows.
enum class DecodeStatus { Ok, NoSuchTable, Damaged, Stopped };

class MdbDecoder {
public:
    // file, fileBytes: the bytes of the file behind mdb (opened with mdb_open_buffer), whose size
    // bounds every walk through it and from which long values are read in place.
    MdbDecoder(MdbHandle* mdb, const void* file, std::uint64_t fileBytes);

    // Takes from the system, once, what opening and decoding this file will need (the character
    // set converters of its Jet version), so that the reader can be confined before libmdb reads
    // a byte of it. Reads the version field of the file's header and nothing else.
    static void loadSystemData(const void* file, std::uint64_t fileBytes);
    ~MdbDecoder();
    MdbDecoder(const MdbDecoder&) = delete;
    MdbDecoder& operator=(const MdbDecoder&) = delete;

    // The user tables of the file, in catalogue order.
    std::vector<std::string> tableNames() const;

    // Finds the table by its exact name, else ignoring case, and decodes it into the sink: its
    // columns, then its records a chunk at a time, then the count of them all. A damaged table
    // may have sent some chunks before it fails; it never sends the end.
    DecodeStatus decode(std::string_view tableName, wire::RowSink& sink);

    // A chunk ends once it holds this many rows or this many bytes of text.
    void setChunkSize(std::uint64_t rows, std::uint64_t textBytes);

private:
    MdbCatalogEntry* findTable(std::string_view name) const;
    DecodeStatus decodeRows(MdbTableDef* table, wire::Table& chunk, wire::RowSink& sink);
    bool decodeField(MdbColumn* col, const MdbField& field, wire::Column& out);
    bool readLongValue(const unsigned char* header, std::size_t size, std::string& raw);
    bool findRecord(std::int32_t pageRow, const char*& record, std::size_t& size);
    void appendText(std::string_view bytes, std::string& out) const;

    MdbHandle* mdb_;
    const unsigned char* file_;  // null when pages must go through libmdb (encoded files)
    std::uint64_t fileBytes_;
    bool jet3_;
    GPtrArray* catalog_ = nullptr;  // owned by mdb
    std::unique_ptr<CodePage> codePage_;  // Jet 3 files only: their text is in a code page
    std::string scratch_;
    std::uint64_t chunkRows_ = 4096;
    std::uint64_t chunkBytes_ = 4 << 20;
};

}  // namespace jet
