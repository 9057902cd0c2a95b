#pragma once
// Decodes whole tables of an open Access file with libmdb: every column, every record in the
// file's own order, text as UTF-8, NULL apart from the empty text, long text whole.
//
// libmdb walks the pages and splits the records into fields; the values themselves are
// decoded here, from the raw bytes, so that nothing is cut at a bind size and the row's null
// flags are kept. Each loop over file data is bounded by the file's size, so a damaged file can
// make the decoding fail but not run forever in this code.
#include "WireFormat.h"

#include <glib.h>  // mdbtools.h needs it first
#include <mdbtools.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace jet {

class CodePage;

enum class DecodeStatus { Ok, NoSuchTable, Damaged };

class MdbDecoder {
public:
    // fileBytes: the size of the file behind mdb, which bounds every walk through it.
    MdbDecoder(MdbHandle* mdb, std::uint64_t fileBytes);
    ~MdbDecoder();
    MdbDecoder(const MdbDecoder&) = delete;
    MdbDecoder& operator=(const MdbDecoder&) = delete;

    // The user tables of the file, in catalogue order.
    std::vector<std::string> tableNames() const;

    // Finds the table by its exact name, else ignoring case, and decodes it into out.
    DecodeStatus decode(std::string_view tableName, wire::Table& out);

private:
    MdbCatalogEntry* findTable(std::string_view name) const;
    bool decodeRows(MdbTableDef* table, wire::Table& out);
    static void reserveText(wire::Table& out, std::uint64_t rowsSoFar, std::uint64_t rowsInAll);
    bool decodeField(MdbColumn* col, const MdbField& field, wire::Column& out);
    bool readLongValue(const unsigned char* header, std::size_t size, std::string& raw);
    void appendText(std::string_view bytes, std::string& out) const;

    MdbHandle* mdb_;
    std::uint64_t fileBytes_;
    bool jet3_;
    GPtrArray* catalog_ = nullptr;  // owned by mdb
    std::unique_ptr<CodePage> codePage_;  // Jet 3 files only: their text is in a code page
    std::string scratch_;
};

}  // namespace jet
