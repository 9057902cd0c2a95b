#include "MdbDecoder.h"

#include "AccessValues.h"
#include "CollectedTable.h"
#include "ComplexColumns.h"
#include "DataPage.h"
#include "FilePages.h"
#include "JetNumber.h"
#include "JetText.h"
#include "LongValues.h"
#include "UsageMap.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

namespace jet {

namespace {

constexpr std::string_view kCatalogueTable = "MSysObjects";
constexpr std::string_view kComplexColumnsTable = "MSysComplexColumns";
constexpr std::size_t kMostNameCharacters = 64;  // Access's own limit
constexpr int kExtendedDateTime = 0x14;          // "Date/Time Extended", Access 2019
constexpr int kLinkedAccessTable = 6;            // MSysObjects types
constexpr int kLinkedOdbcTable = 4;

// What a column whose values no text can show is shown as.
constexpr std::string_view kOleObject = "(objeto OLE)";
constexpr std::string_view kBinaryData = "(datos binarios)";
constexpr std::string_view kUnknownType = "(dato de un tipo que VELK no sabe mostrar)";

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
    case kExtendedDateTime:
        return wire::CellType::DateTime;
    default:
        return wire::CellType::Text;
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
    case MDB_BOOL:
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
        return kGuidBytes;
    case MDB_NUMERIC:
        return 17;
    default:
        return 0;
    }
}

// A table definition damaged where it keeps its column names gives names no table can have:
// empty, holding control characters, longer than Access allows, or the same name twice (Access
// tells names apart without regard to case).
bool plausibleColumnNames(const std::vector<std::string>& names)
{
    std::vector<std::string> seen;
    for (const std::string& name : names) {
        std::size_t characters = 0;
        std::string folded;
        for (const char c : name) {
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

std::string_view nameOf(const char* name)
{
    return {name, strnlen(name, MDB_MAX_OBJ_NAME)};
}

std::optional<std::int64_t> integerOf(const std::optional<std::string>& cell)
{
    std::int64_t value = 0;
    if (!cell || std::from_chars(cell->data(), cell->data() + cell->size(), value).ec != std::errc())
        return std::nullopt;
    return value;
}

}  // namespace

// How one column of a table is decoded.
struct MdbDecoder::ColumnPlan {
    MdbColumn* column = nullptr;
    int valueType = 0;        // the type of the values: a calculated column's result type
    bool calculated = false;  // the value sits behind a header (AccessValues.h)
    bool shown = true;        // a memo's version history is not
    // A multi-value or attachment column: each key's values, joined.
    std::shared_ptr<const std::unordered_map<std::int64_t, std::string>> hiddenValues;
};

MdbDecoder::MdbDecoder(MdbHandle* mdb, const void* file, std::uint64_t fileBytes)
    : mdb_(mdb),
      // An encoded file's pages are enciphered on disk; libmdb deciphers each as it reads it.
      file_(mdb->f->db_key == 0 ? static_cast<const unsigned char*>(file) : nullptr),
      fileBytes_(fileBytes),
      jet3_(IS_JET3(mdb)),
      pages_(std::make_unique<FilePages>(mdb, file_, fileBytes)),
      longValues_(std::make_unique<LongValues>(*pages_))
{
    catalog_ = mdb_read_catalog(mdb, MDB_ANY);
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
        if (entry && entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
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
        const std::string_view entryName = nameOf(entry->object_name);
        if (entryName == name)
            return entry;
        if (!caseless && casefold(entryName) == wanted)
            caseless = entry;
    }
    return caseless;
}

MdbCatalogEntry* MdbDecoder::findByPage(std::uint32_t tablePage) const
{
    for (guint i = 0; catalog_ && i < catalog_->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog_, i));
        if (entry && entry->object_type == MDB_TABLE && entry->table_pg == tablePage)
            return entry;
    }
    return nullptr;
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
    if (MdbCatalogEntry* entry = findTable(tableName))
        return decodeEntry(entry, sink, true);
    // A table missing from a catalogue that cannot be read whole says nothing; a link to a
    // table of another database is named in it.
    MdbCatalogEntry* catalogue = findTable(kCatalogueTable);
    CollectedTable objects;
    if (!catalogue || decodeEntry(catalogue, objects, false) != DecodeStatus::Ok)
        return DecodeStatus::Damaged;
    return findLink(objects, tableName) ? DecodeStatus::LinkedTable : DecodeStatus::NoSuchTable;
}

bool MdbDecoder::findLink(const CollectedTable& objects, std::string_view tableName)
{
    const int name = objects.column("Name"), type = objects.column("Type");
    const int database = objects.column("Database"), foreignName = objects.column("ForeignName");
    if (name < 0 || type < 0 || database < 0 || foreignName < 0)
        return false;
    const std::string wanted = casefold(tableName);
    const CollectedTable::Row* caseless = nullptr;
    for (const CollectedTable::Row& row : objects.rows()) {
        const std::optional<std::int64_t> kind = integerOf(row[std::size_t(type)]);
        const std::optional<std::string>& rowName = row[std::size_t(name)];
        if (!kind || (*kind != kLinkedAccessTable && *kind != kLinkedOdbcTable) || !rowName)
            continue;
        if (*rowName == tableName) {
            caseless = &row;
            break;
        }
        if (!caseless && casefold(*rowName) == wanted)
            caseless = &row;
    }
    if (!caseless)
        return false;
    const CollectedTable::Row& row = *caseless;
    const bool odbc = integerOf(row[std::size_t(type)]) == kLinkedOdbcTable;
    linked_.database = odbc ? std::string() : row[std::size_t(database)].value_or(std::string());
    linked_.foreignName = row[std::size_t(foreignName)].value_or(std::string());
    return true;
}

DecodeStatus MdbDecoder::decodeEntry(MdbCatalogEntry* entry, wire::RowSink& sink, bool withHiddenValues)
{
    MdbTableDef* table = mdb_read_table(entry);
    if (!table)
        return DecodeStatus::Damaged;
    std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owner(table, mdb_free_tabledef);
    if (!mdb_read_columns(table) || table->num_cols == 0 || table->num_cols > MDB_MAX_COLS)
        return DecodeStatus::Damaged;
    std::vector<std::string> names;
    for (unsigned i = 0; i < table->num_cols; ++i)
        names.emplace_back(nameOf(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->name));
    if (!plausibleColumnNames(names))
        return DecodeStatus::Damaged;

    std::vector<ColumnPlan> plans(table->num_cols);
    wire::Table chunk;
    chunk.name = nameOf(entry->object_name);
    for (unsigned i = 0; i < table->num_cols; ++i) {
        ColumnPlan& plan = plans[i];
        plan.column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        plan.valueType = plan.column->col_type;
        // A calculated column keeps its expression and the type of its result among its properties.
        if (const char* expression = mdb_col_get_prop(plan.column, "Expression"); expression && *expression) {
            plan.calculated = true;
            const char* result = mdb_col_get_prop(plan.column, "ResultType");
            if (result && std::atoi(result) > 0)
                plan.valueType = std::atoi(result);
        }
        if (plan.valueType == MDB_COMPLEX && withHiddenValues)
            if (const DecodeStatus planned = planComplexColumn(entry, plan.column, plan); planned != DecodeStatus::Ok)
                return planned;
        if (!plan.shown)
            continue;
        wire::Column column;
        column.name = names[i];
        column.type = plan.hiddenValues ? wire::CellType::Text : cellType(plan.valueType);
        chunk.columns.push_back(std::move(column));
    }
    return decodeRows(table, plans, chunk, sink);
}

// Finds where a multi-value, attachment or version-history column keeps its values and reads
// them; a column the file does not describe is damage.
DecodeStatus MdbDecoder::planComplexColumn(MdbCatalogEntry* entry, MdbColumn* col, ColumnPlan& plan)
{
    if (!complexColumns_) {
        MdbCatalogEntry* described = findTable(kComplexColumnsTable);
        auto read = std::make_unique<CollectedTable>();
        if (!described || decodeEntry(described, *read, false) != DecodeStatus::Ok)
            return DecodeStatus::Damaged;
        complexColumns_ = std::move(read);
    }
    const std::string_view columnName = nameOf(col->name);
    const std::optional<ComplexColumnLink> link = findComplexColumn(*complexColumns_, std::uint32_t(entry->table_pg), columnName);
    MdbCatalogEntry* flat = link ? findByPage(link->flatTablePage) : nullptr;
    MdbCatalogEntry* kindTable = link ? findByPage(link->templateTablePage) : nullptr;
    const std::optional<ComplexKind> kind = kindTable ? complexKindOf(nameOf(kindTable->object_name)) : std::nullopt;
    if (!flat || !kind)
        return DecodeStatus::Damaged;
    if (*kind == ComplexKind::VersionHistory) {
        plan.shown = false;
        return DecodeStatus::Ok;
    }
    CollectedTable values;
    if (const DecodeStatus read = decodeEntry(flat, values, false); read != DecodeStatus::Ok)
        return read == DecodeStatus::Stopped ? DecodeStatus::Damaged : read;
    auto joined = std::make_shared<std::unordered_map<std::int64_t, std::string>>();
    if (!joinComplexValues(values, columnName, *kind, *joined))
        return DecodeStatus::Damaged;
    plan.hiddenValues = std::move(joined);
    return DecodeStatus::Ok;
}

DecodeStatus MdbDecoder::decodeRows(MdbTableDef* table, const std::vector<ColumnPlan>& plans, wire::Table& chunk,
                                    wire::RowSink& sink)
{
    const page::Layout layout = pages_->layout();
    // A page holds at most a few hundred records: the file's size bounds the count.
    const std::uint64_t rowLimit = (fileBytes_ / layout.pageSize + 1) * 256;
    if (table->num_rows > rowLimit)
        return DecodeStatus::Damaged;
    const std::string_view usageMap(reinterpret_cast<const char*>(table->usage_map), table->usage_map ? table->map_sz : 0);
    if (!usageMapSound(usageMap, *pages_, layout))
        return DecodeStatus::Damaged;
    if (!sink.begin(chunk, table->num_rows))
        return DecodeStatus::Stopped;

    std::vector<MdbField> fields(table->num_cols);
    mdb_rewind_table(table);
    std::uint64_t rows = 0;
    std::uint32_t page = 0;
    while (mdb_fetch_row(table)) {
        if (++rows > rowLimit)
            return DecodeStatus::Damaged;
        // libmdb walks the pages the usage map claims, each once and in order; each page is
        // checked whole as it comes.
        if (table->cur_phys_pg != page) {
            if (table->cur_phys_pg < page || !page::wellFormed(mdb_->pg_buf, layout))
                return DecodeStatus::Damaged;
            page = table->cur_phys_pg;
        }
        page::Record record;
        if (table->cur_row == 0 || !page::record(mdb_->pg_buf, layout, table->cur_row - 1, record) || record.size == 0)
            return DecodeStatus::Damaged;
        if (mdb_crack_row(table, int(record.start), record.size, fields.data()) < 0)
            return DecodeStatus::Damaged;
        std::size_t out = 0;
        for (unsigned i = 0; i < table->num_cols; ++i) {
            if (!plans[i].shown)
                continue;
            if (!decodeField(plans[i], fields[i], chunk.columns[out++]))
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

bool MdbDecoder::decodeField(const ColumnPlan& plan, const MdbField& field, wire::Column& out)
{
    std::string& arena = out.arena;
    const MdbColumn* col = plan.column;
    if (col->col_type == MDB_BOOL && !plan.calculated) {  // the value is the null flag itself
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
    std::string_view bytes(reinterpret_cast<const char*>(mdb_->pg_buf) + field.start, std::size_t(field.siz));
    int startInPage = field.start;

    if (plan.hiddenValues) {
        if (bytes.size() < fixedSize(MDB_COMPLEX))
            return false;
        const auto found = plan.hiddenValues->find(load<std::int32_t>(reinterpret_cast<const unsigned char*>(bytes.data())));
        if (found == plan.hiddenValues->end()) {
            out.endNullCell();
            return true;
        }
        arena += found->second;
        out.endCell();
        return true;
    }
    if (plan.calculated) {
        // A memo's result is a long value whose content is the wrapped value.
        if (plan.valueType == MDB_MEMO) {
            if (!longValues_->read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), calculated_))
                return false;
            bytes = calculated_;
        }
        std::string_view value;
        if (!unwrapCalculated(bytes, value))
            return false;
        if (value.empty()) {  // Access stored no result
            out.endNullCell();
            return true;
        }
        bytes = value;
        startInPage = -1;
    }
    if (!appendValue(plan.calculated && plan.valueType == MDB_MEMO ? MDB_TEXT : plan.valueType, bytes, startInPage,
                     col, arena))
        return false;
    out.endCell();
    return true;
}

// One value of the type, from its stored bytes (at startInPage in libmdb's page, or -1 for a
// value that is not there as it is stored, a calculated one).
bool MdbDecoder::appendValue(int type, std::string_view bytes, int startInPage, const MdbColumn* col, std::string& arena)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (type == MDB_NUMERIC && startInPage < 0)  // a calculated decimal, in a form of its own
        return appendCalculatedDecimal(bytes, arena);
    if (size < fixedSize(type))
        return false;
    switch (type) {
    case MDB_BOOL:  // a calculated yes/no: a byte, not the null flag
        arena.push_back(p[0] != 0 ? '1' : '0');
        break;
    case MDB_BYTE:
        appendInteger(p[0], arena);
        break;
    case MDB_INT:
        appendInteger(load<std::int16_t>(p), arena);
        break;
    case MDB_LONGINT:
    case MDB_COMPLEX:  // the key of a hidden table's values, where they are not looked up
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
    case kExtendedDateTime:
        return appendExtendedDate(bytes, arena);
    case MDB_NUMERIC: {
        char* text = mdb_numeric_to_string(mdb_, startInPage, col->col_scale, col->col_prec);
        if (text)
            arena.append(text);
        g_free(text);
        break;
    }
    case MDB_REPID:
        appendGuid(p, arena);
        break;
    case MDB_TEXT:
        appendText(bytes, arena);
        break;
    case MDB_MEMO:
        if (!longValues_->read(p, size, scratch_))
            return false;
        appendText(scratch_, arena);
        break;
    case MDB_OLE:
        // Read whole all the same: a damaged one is damage.
        if (!longValues_->read(p, size, scratch_))
            return false;
        arena += kOleObject;
        break;
    case MDB_BINARY:
        arena += kBinaryData;
        break;
    default:
        arena += kUnknownType;
        break;
    }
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
