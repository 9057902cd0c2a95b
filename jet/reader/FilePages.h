#pragma once
// The pages of the open file: read in place from its bytes, or through libmdb for a Jet 4 file
// whose pages are encoded (libmdb deciphers each as it reads it). A page of long values is
// checked whole the first time it is asked for (DataPage.h).
#include "MdbDecoder.h"
#include "UsageMap.h"

#include <vector>

namespace jet {

class FilePages : public PageSource {
public:
    // file: the file's bytes, or null when its pages must go through libmdb.
    FilePages(MdbHandle* mdb, const unsigned char* file, std::uint64_t fileBytes);

    const unsigned char* page(std::uint32_t number) override;
    std::uint32_t pageCount() const override { return pageCount_; }
    page::Layout layout() const { return layout_; }

    // A page of long values that holds together; null for any other page.
    const unsigned char* longValuePage(std::uint32_t number);

private:
    MdbHandle* mdb_;
    const unsigned char* file_;
    page::Layout layout_;
    std::uint32_t pageCount_;
    std::uint32_t checkedLongValuePage_ = 0;  // page 0 is never one
    std::vector<unsigned char> buffer_;
};

}  // namespace jet
