#pragma once
// Damaged copies of a small Access file, made as a test runs: the places to damage are found with
// libmdb in a scratch copy of the undamaged file (a table's definition, its usage map, its first
// page of records, the long values of a memo column), then the bytes there are overwritten in
// memory. Each function returns the damaged bytes, or empty bytes when the file has no such place.
#include "DataPage.h"
#include "MdbDecoder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace damaged {

using Handle = std::unique_ptr<MdbHandle, void (*)(MdbHandle*)>;
using TableDef = std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)>;

inline std::uint32_t load32(const QByteArray& bytes, qsizetype at)
{
    std::uint32_t value;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

inline void store32(QByteArray& bytes, qsizetype at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// libmdb's view of the file and of one of its tables, its columns read.
struct Opened {
    QTemporaryDir dir;
    Handle mdb{nullptr, mdb_close};
    TableDef table{nullptr, mdb_free_tabledef};
    jet::page::Layout layout;
};

inline bool open(const QByteArray& bytes, const char* tableName, Opened& out)
{
    const QString path = QDir(out.dir.path()).filePath(QStringLiteral("copia.mdb"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    out.mdb.reset(mdb_open(QDir::toNativeSeparators(path).toLocal8Bit().constData(), MDB_NOFLAGS));
    if (!out.mdb)
        return false;
    GPtrArray* catalog = mdb_read_catalog(out.mdb.get(), MDB_TABLE);
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (std::strcmp(entry->object_name, tableName) == 0)
            out.table.reset(mdb_read_table(entry));
    }
    if (!out.table || !mdb_read_columns(out.table.get()))
        return false;
    out.layout = {std::size_t(out.mdb->fmt->pg_size), out.mdb->fmt->row_count_offset};
    return true;
}

// Where record `row` of page `page` starts in the file; -1 when there is no such record.
inline qsizetype recordAt(const QByteArray& bytes, jet::page::Layout layout, std::uint32_t page, unsigned row,
                          std::size_t* size = nullptr)
{
    const qsizetype pageStart = qsizetype(page) * qsizetype(layout.pageSize);
    jet::page::Record record;
    if (pageStart + qsizetype(layout.pageSize) > bytes.size()
        || !jet::page::record(reinterpret_cast<const unsigned char*>(bytes.constData()) + pageStart, layout, row, record))
        return -1;
    if (size)
        *size = record.size;
    return pageStart + qsizetype(record.start);
}

// The table's usage map with every bit after its first page set: it claims every page it can name.
inline QByteArray usageMapAllOnes(QByteArray bytes, const char* table)
{
    Opened file;
    if (!open(bytes, table, file))
        return {};
    const qsizetype definition = qsizetype(file.table->entry->table_pg) * qsizetype(file.layout.pageSize);
    const std::uint32_t pageRow = load32(bytes, definition + file.mdb->fmt->tab_usage_map_offset);
    std::size_t size = 0;
    const qsizetype map = recordAt(bytes, file.layout, pageRow >> 8, pageRow & 0xff, &size);
    if (map < 0 || size <= 5)
        return {};
    std::memset(bytes.data() + map + 5, 0xFF, size - 5);
    return bytes;
}

// The first page of the table's records with its record count set.
inline QByteArray recordCountSet(QByteArray bytes, const char* table, unsigned count)
{
    Opened file;
    if (!open(bytes, table, file))
        return {};
    mdb_rewind_table(file.table.get());
    if (!mdb_fetch_row(file.table.get()))
        return {};
    const qsizetype at = qsizetype(file.table->cur_phys_pg) * qsizetype(file.layout.pageSize) + qsizetype(file.layout.rowCountOffset);
    bytes[at] = char(count & 0xff);
    bytes[at + 1] = char(count >> 8);
    return bytes;
}

// Where the long value header (12 bytes) of the first record's memo in the column lies whose
// flags are the ones asked for (0x40 a value on a page of its own, 0 a chain of pages).
inline qsizetype memoHeader(const QByteArray& bytes, Opened& file, const char* column, std::uint32_t flags)
{
    MdbTableDef* table = file.table.get();
    int wanted = -1;
    for (unsigned i = 0; i < table->num_cols; ++i)
        if (std::strcmp(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i))->name, column) == 0)
            wanted = int(i);
    if (wanted < 0)
        return -1;
    std::vector<MdbField> fields(table->num_cols);
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(file.mdb.get(), int(table->cur_row) - 1, &start, &size) != 0)
            return -1;
        mdb_crack_row(table, start & 0x1fff, size, fields.data());
        const MdbField& field = fields[std::size_t(wanted)];
        if (field.is_null || field.siz != 12)
            continue;
        const qsizetype at = qsizetype(table->cur_phys_pg) * qsizetype(file.layout.pageSize) + field.start;
        if ((load32(bytes, at) & 0xff000000u) == flags)
            return at;
    }
    return -1;
}

// The memo of the column's first value of a page of its own points at a record its page does not have.
inline QByteArray memoPointsPastItsPage(QByteArray bytes, const char* table, const char* column)
{
    Opened file;
    if (!open(bytes, table, file))
        return {};
    const qsizetype header = memoHeader(bytes, file, column, 0x40000000u);
    if (header < 0)
        return {};
    const std::uint32_t pageRow = load32(bytes, header + 4);
    const qsizetype page = qsizetype(pageRow >> 8) * qsizetype(file.layout.pageSize);
    const unsigned count = jet::page::recordCount(reinterpret_cast<const unsigned char*>(bytes.constData()) + page, file.layout);
    store32(bytes, header + 4, (pageRow & ~0xffu) | count);
    return bytes;
}

// The column's first memo of a chain of pages, changed by `damage` given the bytes, the offset of
// its header and that of its first record.
inline QByteArray chainedMemoChanged(QByteArray bytes, const char* table, const char* column,
                                     const std::function<void(QByteArray&, qsizetype header, qsizetype firstRecord)>& damage)
{
    Opened file;
    if (!open(bytes, table, file))
        return {};
    const qsizetype header = memoHeader(bytes, file, column, 0);
    if (header < 0)
        return {};
    const std::uint32_t pageRow = load32(bytes, header + 4);
    const qsizetype first = recordAt(bytes, file.layout, pageRow >> 8, pageRow & 0xff);
    if (first < 0 || load32(bytes, first) == 0)
        return {};
    damage(bytes, header, first);
    return bytes;
}

// The chain's first record leads back to itself.
inline QByteArray memoChainLoops(QByteArray bytes, const char* table, const char* column)
{
    return chainedMemoChanged(std::move(bytes), table, column, [](QByteArray& b, qsizetype header, qsizetype first) {
        store32(b, first, load32(b, header + 4));
    });
}

// The chain ends after its first record.
inline QByteArray memoChainCut(QByteArray bytes, const char* table, const char* column)
{
    return chainedMemoChanged(std::move(bytes), table, column,
                              [](QByteArray& b, qsizetype, qsizetype first) { store32(b, first, 0); });
}

// The memo declares a length of 16 MB, far beyond its chain.
inline QByteArray memoLongerThanItsChain(QByteArray bytes, const char* table, const char* column)
{
    return chainedMemoChanged(std::move(bytes), table, column,
                              [](QByteArray& b, qsizetype header, qsizetype) { store32(b, header, 0x00ffffffu); });
}

}  // namespace damaged
