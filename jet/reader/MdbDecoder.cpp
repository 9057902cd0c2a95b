#include "MdbDecoder.h"

#include "JetNumber.h"
#include "JetText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace jet {

namespace {

constexpr std::size_t kLongValueHeader = 12;  // MDB_MEMO_OVERHEAD
constexpr std::uint32_t kLongValueInline = 0x80000000u;
constexpr std::uint32_t kLongValueSinglePage = 0x40000000u;
constexpr int kRowOffsetMask = 0x1fff;
constexpr std::string_view kCatalogueTable = "MSysObjects";
constexpr std::size_t kMostNameCharacters = 64;  // Access's own limit

template <class T>
T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

wire::CellType cellType(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL:
        return wire::CellType::Bool;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return wire::CellType::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return wire::CellType::Real;
    case MDB_DATETIME:
        return wire::CellType::DateTime;
    default:
        return wire::CellType::Text;
    }
}

void appendHex(std::string_view bytes, std::string& out)
{
    static constexpr char digits[] = "0123456789abcdef";
    for (char c : bytes) {
        out.push_back(digits[std::uint8_t(c) >> 4]);
        out.push_back(digits[std::uint8_t(c) & 15]);
    }
}

std::string casefold(std::string_view utf8)
{
    gchar* folded = g_utf8_casefold(utf8.data(), gssize(utf8.size()));
    std::string result(folded ? folded : "");
    g_free(folded);
    return result;
}

// Smallest stored size of each fixed-size type.
std::size_t fixedSize(int mdbType)
{
    switch (mdbType) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_COMPLEX:
    case MDB_FLOAT:
        return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    case MDB_REPID:
        return 16;
    case MDB_NUMERIC:
        return 17;
    default:
        return 0;
    }
}

// Takes rows only to see that a table can be read whole.
class DropRows : public wire::RowSink {
public:
    bool begin(const wire::Table&, std::uint64_t) override { return true; }
    bool takeRows(wire::Table& table) override
    {
        table.clearRows();
        return true;
    }
    bool end(std::uint64_t) override { return true; }
};

// A table definition damaged where it keeps its column names gives names no table can have:
// empty, holding control characters, longer than Access allows, or the same name twice (Access
// tells names apart without regard to case).
bool plausibleColumnNames(const std::vector<wire::Column>& columns)
{
    std::vector<std::string> seen;
    for (const wire::Column& column : columns) {
        std::size_t characters = 0;
        std::string folded;
        for (const char c : column.name) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F)
                return false;
            if ((byte & 0xC0) != 0x80)
                ++characters;
            folded += byte < 0x80 ? char(std::tolower(byte)) : c;
        }
        if (characters == 0 || characters > kMostNameCharacters
            || std::find(seen.begin(), seen.end(), folded) != seen.end())
            return false;
        seen.push_back(std::move(folded));
    }
    return true;
}

}  // namespace

MdbDecoder::MdbDecoder(MdbHandle* mdb, const void* file, std::uint64_t fileBytes)
    : mdb_(mdb),
      // An encoded file's pages are enciphered on disk; libmdb deciphers each as it reads it.
      file_(mdb->f->db_key == 0 ? static_cast<const unsigned char*>(file) : nullptr),
      fileBytes_(fileBytes),
      jet3_(IS_JET3(mdb))
{
    catalog_ = mdb_read_catalog(mdb, MDB_TABLE);
    if (jet3_) {
        codePage_ = std::make_unique<CodePage>();
        codePage_->load(mdb->f->code_page);
    }
}

MdbDecoder::~MdbDecoder() = default;

void MdbDecoder::loadSystemData(const void* file, std::uint64_t fileBytes)
{
    constexpr std::size_t kVersionField = 0x14;  // where libmdb reads it, as a 32-bit number
    const auto* header = static_cast<const unsigned char*>(file);
    const bool jet3 = fileBytes >= kVersionField + 4 && load<std::uint32_t>(header + kVersionField) == MDB_VER_JET3;
    CodePage::keepConvertersLoaded(jet3);
}

std::vector<std::string> MdbDecoder::tableNames() const
{
    std::vector<std::string> names;
    if (!catalog_)
        return names;
    for (guint i = 0; i < catalog_->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog_, i));
        if (entry && mdb_is_user_table(entry))
            names.emplace_back(entry->object_name);
    }
    return names;
}

MdbCatalogEntry* MdbDecoder::findTable(std::string_view name) const
{
    if (!catalog_)
        return nullptr;
    MdbCatalogEntry* caseless = nullptr;
    const std::string wanted = casefold(name);
    for (guint i = 0; i < catalog_->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog_, i));
        if (!entry || entry->object_type != MDB_TABLE)
            continue;
        const std::string_view entryName(entry->object_name, strnlen(entry->object_name, MDB_MAX_OBJ_NAME));
        if (entryName == name)
            return entry;
        if (!caseless && casefold(entryName) == wanted)
            caseless = entry;
    }
    return caseless;
}

void MdbDecoder::setChunkSize(std::uint64_t rows, std::uint64_t textBytes)
{
    chunkRows_ = rows;
    chunkBytes_ = textBytes;
}

DecodeStatus MdbDecoder::decode(std::string_view tableName, wire::RowSink& sink)
{
    // Access files are whole pages; anything else was cut short.
    if (fileBytes_ % std::uint64_t(mdb_->fmt->pg_size) != 0)
        return DecodeStatus::Damaged;
    MdbCatalogEntry* entry = findTable(tableName);
    if (!entry) {
        // A table missing from a catalogue that cannot be read whole says nothing.
        DropRows catalogue;
        if (tableName != kCatalogueTable && decode(kCatalogueTable, catalogue) != DecodeStatus::Ok)
            return DecodeStatus::Damaged;
        return DecodeStatus::NoSuchTable;
    }
    MdbTableDef* table = mdb_read_table(entry);
    if (!table)
        return DecodeStatus::Damaged;
    std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owner(table, mdb_free_tabledef);
    if (!mdb_read_columns(table) || table->num_cols == 0 || table->num_cols > MDB_MAX_COLS)
        return DecodeStatus::Damaged;
    wire::Table chunk;
    chunk.name.assign(entry->object_name, strnlen(entry->object_name, MDB_MAX_OBJ_NAME));
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        wire::Column column;
        column.name.assign(col->name, strnlen(col->name, MDB_MAX_OBJ_NAME));
        column.type = cellType(col->col_type);
        chunk.columns.push_back(std::move(column));
    }
    if (!plausibleColumnNames(chunk.columns))
        return DecodeStatus::Damaged;
    return decodeRows(table, chunk, sink);
}

DecodeStatus MdbDecoder::decodeRows(MdbTableDef* table, wire::Table& chunk, wire::RowSink& sink)
{
    const std::size_t pageSize = std::size_t(mdb_->fmt->pg_size);
    // A page holds at most a few hundred records: the file's size bounds the count.
    const std::uint64_t rowLimit = (fileBytes_ / pageSize + 1) * 256;
    if (table->num_rows > rowLimit)
        return DecodeStatus::Damaged;
    if (!sink.begin(chunk, table->num_rows))
        return DecodeStatus::Stopped;

    std::vector<MdbField> fields(table->num_cols);
    mdb_rewind_table(table);
    std::uint64_t rows = 0;
    while (mdb_fetch_row(table)) {
        if (++rows > rowLimit)
            return DecodeStatus::Damaged;
        int start = 0;
        size_t size = 0;
        if (table->cur_row == 0 || mdb_find_row(mdb_, int(table->cur_row) - 1, &start, &size) != 0)
            return DecodeStatus::Damaged;
        start &= kRowOffsetMask;
        if (size == 0 || std::size_t(start) + size > pageSize)
            return DecodeStatus::Damaged;
        if (mdb_crack_row(table, start, size, fields.data()) < 0)
            return DecodeStatus::Damaged;
        for (unsigned i = 0; i < table->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            if (!decodeField(col, fields[i], chunk.columns[i]))
                return DecodeStatus::Damaged;
        }
        if ((chunk.rows() >= chunkRows_ || chunk.textBytes() >= chunkBytes_) && !sink.takeRows(chunk))
            return DecodeStatus::Stopped;
    }
    // libmdb ends a table early, without failing, when a page cannot be read: fewer records
    // than the table's definition counts mean a damaged or cut file.
    if (rows < table->num_rows)
        return DecodeStatus::Damaged;
    if (!sink.takeRows(chunk) || !sink.end(rows))
        return DecodeStatus::Stopped;
    return DecodeStatus::Ok;
}

bool MdbDecoder::decodeField(MdbColumn* col, const MdbField& field, wire::Column& out)
{
    std::string& arena = out.arena;
    if (col->col_type == MDB_BOOL) {  // the value is the null flag itself
        arena.push_back(field.is_null ? '0' : '1');
        out.endCell();
        return true;
    }
    if (field.is_null) {
        out.endNullCell();
        return true;
    }
    const std::size_t pageSize = std::size_t(mdb_->fmt->pg_size);
    if (field.start < 0 || field.siz < 0 || std::size_t(field.start) + std::size_t(field.siz) > pageSize)
        return false;
    const unsigned char* p = mdb_->pg_buf + field.start;
    const std::size_t size = std::size_t(field.siz);
    if (size < fixedSize(col->col_type))
        return false;

    switch (col->col_type) {
    case MDB_BYTE:
        appendInteger(p[0], arena);
        break;
    case MDB_INT:
        appendInteger(load<std::int16_t>(p), arena);
        break;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        appendInteger(load<std::int32_t>(p), arena);
        break;
    case MDB_MONEY:
        appendCurrency(load<std::int64_t>(p), arena);
        break;
    case MDB_FLOAT:
        appendReal(load<float>(p), arena);
        break;
    case MDB_DOUBLE:
        appendReal(load<double>(p), arena);
        break;
    case MDB_DATETIME:
        appendDateTime(load<double>(p), arena);
        break;
    case MDB_NUMERIC: {
        char* text = mdb_numeric_to_string(mdb_, field.start, col->col_scale, col->col_prec);
        if (text)
            arena.append(text);
        g_free(text);
        break;
    }
    case MDB_REPID: {
        char* text = mdb_uuid_to_string(mdb_->pg_buf, field.start);
        if (text)
            arena.append(text);
        g_free(text);
        break;
    }
    case MDB_TEXT:
        appendText({reinterpret_cast<const char*>(p), size}, arena);
        break;
    case MDB_MEMO:
        if (!readLongValue(p, size, scratch_))
            return false;
        appendText(scratch_, arena);
        break;
    case MDB_OLE:
        if (!readLongValue(p, size, scratch_))
            return false;
        appendHex(scratch_, arena);
        break;
    default:
        appendHex({reinterpret_cast<const char*>(p), size}, arena);
        break;
    }
    out.endCell();
    return true;
}

// A long value (memo or OLE) is stored inline in the record, in one record of its own on
// another page, or as a chain of such records, each starting with the page and row of the next.
bool MdbDecoder::readLongValue(const unsigned char* header, std::size_t size, std::string& raw)
{
    raw.clear();
    if (size < kLongValueHeader)
        return true;  // no content: the empty value
    const std::uint32_t length = load<std::uint32_t>(header);
    if (length & kLongValueInline) {
        raw.assign(reinterpret_cast<const char*>(header) + kLongValueHeader, size - kLongValueHeader);
        return true;
    }
    std::int32_t pageRow = load<std::int32_t>(header + 4);
    const char* record = nullptr;
    std::size_t recordSize = 0;
    if (length & kLongValueSinglePage) {
        if (!findRecord(pageRow, record, recordSize))
            return false;
        raw.assign(record, recordSize);
        return true;
    }
    if (length & 0xff000000u)
        return false;  // flags this format does not have
    // Each step reads one record of the file: there are no more than 256 per page.
    const std::uint64_t stepLimit = (fileBytes_ / std::uint64_t(mdb_->fmt->pg_size) + 1) * 256;
    raw.reserve(length);
    for (std::uint64_t step = 0; pageRow != 0; ++step) {
        if (step > stepLimit)
            return false;
        if (!findRecord(pageRow, record, recordSize))
            return false;
        if (recordSize < 4 || raw.size() + recordSize - 4 > length)
            break;  // as libmdb: the chain ends at a record that would overrun the length
        raw.append(record + 4, recordSize - 4);
        pageRow = load<std::int32_t>(reinterpret_cast<const unsigned char*>(record));
    }
    return true;
}

// The record at pageRow (page number << 8 | record number on the page), with the checks of
// libmdb's mdb_find_pg_row; read in place from the file's bytes, without the three copies of a
// page libmdb makes for each record.
bool MdbDecoder::findRecord(std::int32_t pageRow, const char*& record, std::size_t& size)
{
    if (!file_) {
        void* buffer = nullptr;
        int start = 0;
        if (mdb_find_pg_row(mdb_, pageRow, &buffer, &start, &size) != 0)
            return false;
        record = static_cast<const char*>(buffer) + start;
        return true;
    }
    const std::uint64_t pageSize = std::uint64_t(mdb_->fmt->pg_size);
    const std::uint64_t pageNumber = std::uint32_t(pageRow) >> 8;
    const unsigned row = std::uint32_t(pageRow) & 0xff;
    if ((pageNumber + 1) * pageSize > fileBytes_)
        return false;
    const unsigned char* page = file_ + pageNumber * pageSize;
    const std::size_t table = mdb_->fmt->row_count_offset + 2;  // record starts, record 0 first
    const std::uint64_t start = load<std::uint16_t>(page + table + row * 2) & kRowOffsetMask;
    const std::uint64_t end = row == 0 ? pageSize : load<std::uint16_t>(page + table + (row - 1) * 2) & kRowOffsetMask;
    if (start >= pageSize || start > end || end > pageSize)
        return false;
    record = reinterpret_cast<const char*>(page + start);
    size = std::size_t(end - start);
    return true;
}

void MdbDecoder::appendText(std::string_view bytes, std::string& out) const
{
    if (jet3_)
        codePage_->append(bytes, out);
    else
        appendJet4Text(bytes, out);
}

}  // namespace jet
