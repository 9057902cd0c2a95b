#pragma once
// A table's usage map: which pages hold its records. Either a bitmap of pages from a first page
// (kind 0), or a list of usage-map pages, each a bitmap of a fixed range of the file's pages
// (kind 1). libmdb walks the pages a map claims; a map of another kind, one that names map pages
// that are not such pages or names one twice, or that claims pages past the file's end, is damage:
// libmdb would then read every page of the file, stale copies of the table's pages among them,
// and the table would show records twice.
#include "DataPage.h"

#include <cstdint>
#include <string_view>

namespace jet {

class PageSource {
public:
    virtual ~PageSource() = default;
    // The page's bytes (the page size of the layout), or null past the file's end.
    virtual const unsigned char* page(std::uint32_t number) = 0;
    virtual std::uint32_t pageCount() const = 0;
};

bool usageMapSound(std::string_view map, PageSource& pages, page::Layout layout);

}  // namespace jet
