#pragma once
// A long value (memo or OLE) as a record holds it: a header of 12 bytes, its length and flags,
// then the value inline, or the page and row of one record of its own on a page of long values,
// or of the first of a chain of such records, each starting with the page and row of the next.
// The value is assembled to exactly the length its header declares, from records that exist and
// are not deleted; a chain that runs past the length (as one that loops does) or ends short of
// it, or a record of another kind of page, is damage.
#include "FilePages.h"

#include <cstddef>
#include <string>

namespace jet {

class LongValues {
public:
    explicit LongValues(FilePages& pages) : pages_(pages) {}

    // The value behind the header (an empty one for a header shorter than 12 bytes); false for
    // damage.
    bool read(const unsigned char* header, std::size_t size, std::string& value);

private:
    bool findRecord(std::int32_t pageRow, const char*& record, std::size_t& size);

    FilePages& pages_;
};

}  // namespace jet
