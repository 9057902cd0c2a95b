#pragma once
// The records of a data page as Jet lays them out: the page's record count (at a place that depends
// on the format), then one 16-bit start for each record, flags in its top bits. Records fill the
// page from its end: the first ends at the page's end and each other ends where the one before it
// starts. A start that reaches into the table of starts, or past the record before it, or a count
// whose table runs past the page, is damage: the records such a page yields are not the file's.
#include <cstddef>
#include <cstdint>

namespace jet::page {

inline constexpr unsigned char kDataPage = 0x01;
inline constexpr unsigned char kUsageMapPage = 0x05;
inline constexpr std::uint16_t kDeletedRecord = 0x8000;
inline constexpr std::uint16_t kMovedRecord = 0x4000;  // the record holds where it now lives
inline constexpr std::uint16_t kStartMask = 0x1fff;

struct Layout {
    std::size_t pageSize = 0;
    std::size_t rowCountOffset = 0;
};

struct Record {
    std::size_t start = 0;
    std::size_t size = 0;
    bool deleted = false;
};

// The page's count of records.
unsigned recordCount(const unsigned char* page, Layout layout);

// True when the table of starts fits the page and every record lies between it and the record
// before it.
bool wellFormed(const unsigned char* page, Layout layout);

// Record `row` of a well-formed page; false when the page has no such record.
bool record(const unsigned char* page, Layout layout, unsigned row, Record& out);

// A data page of long values (memo and OLE contents): its owner is the mark "LVAL", not a table.
bool holdsLongValues(const unsigned char* page);

}  // namespace jet::page
