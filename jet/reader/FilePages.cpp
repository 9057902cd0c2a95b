/*
 * Serves numbered pages in one of two ways: straight out of the mapped file bytes, or through
 * libmdb, which copies each page into a buffer that the next such read overwrites. A long-value
 * page passes its shape checks once, and the number of the last page that passed is cached.
 */
#include "FilePages.h"

#include <algorithm>
#include <limits>

namespace jet {

FilePages::FilePages(MdbHandle* mdb, const unsigned char* file, std::uint64_t fileBytes)
    : mdb_(mdb), file_(file), layout_{std::size_t(mdb->fmt->pg_size), mdb->fmt->row_count_offset},
      pageCount_(std::uint32_t(std::min<std::uint64_t>(fileBytes / layout_.pageSize, std::numeric_limits<std::uint32_t>::max())))
{
}

const unsigned char* FilePages::page(std::uint32_t number)
{
    if (number >= pageCount_)
        return nullptr;
    if (file_)
        return file_ + std::uint64_t(number) * layout_.pageSize;
    if (mdb_read_alt_pg(mdb_, number) != ssize_t(layout_.pageSize))
        return nullptr;
    // The pointer returned here lasts only until the next page read through libmdb, since each
    // such read reuses buffer_.
    buffer_.assign(mdb_->alt_pg_buf, mdb_->alt_pg_buf + layout_.pageSize);
    return buffer_.data();
}

const unsigned char* FilePages::longValuePage(std::uint32_t number)
{
    const unsigned char* bytes = page(number);
    if (!bytes)
        return nullptr;
    // Only the most recent page that passed is remembered, so moving back and forth between two
    // long-value pages checks each one again.
    if (number != checkedLongValuePage_) {
        if (!page::holdsLongValues(bytes) || !page::wellFormed(bytes, layout_))
            return nullptr;
        checkedLongValuePage_ = number;
    }
    return bytes;
}

}  // namespace jet
