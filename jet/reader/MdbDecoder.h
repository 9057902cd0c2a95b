#pragma once
// Decodes whole tables of an open Access file with libmdb: every column, every record in the
// file's own order, text as UTF-8, NULL apart from the empty text, long text whole. The records
// go out in chunks as they are decoded; no more than one chunk is held at a time.
//
// libmdb walks the pages and splits the records into fields; the values themselves are
// decoded here, from the raw bytes, so that nothing is cut at a bind size and the row's null
// flags are kept. Each loop over file data is bounded by the file's size, so a damaged file can
// make the decoding fail but not run forever in this code. What libmdb would read of a damaged
// file without a word is checked here before it is used (DataPage.h, UsageMap.h, LongValues.h): a
// page whose table of records does not hold together, a usage map that claims pages it cannot, a
// long value whose pieces do not add up to its length. Any of them fails the table as damaged.
//
// Values newer versions of Access store are read as what they are (AccessValues.h): calculated
// columns by their result, "Date/Time Extended" as dates, replication IDs in Access's form;
// multi-value and attachment columns by their values, read from the hidden tables that hold them
// (ComplexColumns.h), and a memo's hidden version history left out (the memo shows its current
// text). Objects and data no text can show are named, not dumped.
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
class CollectedTable;
class FilePages;
class LongValues;

// Stopped: the sink wanted no more rows. LinkedTable: the name is that of a link to a table of
// another database (linkedTable() says which).
enum class DecodeStatus { Ok, NoSuchTable, Damaged, Stopped, LinkedTable };

// Where a linked table's records are: the other database's file and the table's name there. The
// file is empty for a link to an external (ODBC) source, whose connection string is not told: it
// may hold a password.
struct LinkedTable {
    std::string database;
    std::string foreignName;
};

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
    // libmdb could read the file's catalogue: it is an Access file, whatever else it is.
    bool catalogueRead() const { return catalog_ && catalog_->len > 0; }

    // Finds the table by its exact name, else ignoring case, and decodes it into the sink: its
    // columns, then its records a chunk at a time, then the count of them all. A damaged table
    // may have sent some chunks before it fails; it never sends the end.
    DecodeStatus decode(std::string_view tableName, wire::RowSink& sink);
    // After decode() said LinkedTable: where the link leads.
    const LinkedTable& linkedTable() const { return linked_; }

    // A chunk ends once it holds this many rows or this many bytes of text.
    void setChunkSize(std::uint64_t rows, std::uint64_t textBytes);

private:
    struct ColumnPlan;

    MdbCatalogEntry* findTable(std::string_view name) const;
    MdbCatalogEntry* findByPage(std::uint32_t tablePage) const;
    DecodeStatus decodeEntry(MdbCatalogEntry* entry, wire::RowSink& sink, bool withHiddenValues);
    DecodeStatus planComplexColumn(MdbCatalogEntry* entry, MdbColumn* col, ColumnPlan& plan);
    bool findLink(const CollectedTable& objects, std::string_view tableName);
    DecodeStatus decodeRows(MdbTableDef* table, const std::vector<ColumnPlan>& plans, wire::Table& chunk,
                            wire::RowSink& sink);
    bool decodeField(const ColumnPlan& plan, const MdbField& field, wire::Column& out);
    bool appendValue(int type, std::string_view bytes, int startInPage, const MdbColumn* col, std::string& out);
    void appendText(std::string_view bytes, std::string& out) const;

    MdbHandle* mdb_;
    const unsigned char* file_;  // null when pages must go through libmdb (encoded files)
    std::uint64_t fileBytes_;
    bool jet3_;
    GPtrArray* catalog_ = nullptr;  // owned by mdb
    std::unique_ptr<CodePage> codePage_;  // Jet 3 files only: their text is in a code page
    std::unique_ptr<FilePages> pages_;
    std::unique_ptr<LongValues> longValues_;
    std::unique_ptr<CollectedTable> complexColumns_;  // MSysComplexColumns, once a table needs it
    LinkedTable linked_;
    std::string scratch_;
    std::string calculated_;
    std::uint64_t chunkRows_ = 4096;
    std::uint64_t chunkBytes_ = 4 << 20;
};

}  // namespace jet
