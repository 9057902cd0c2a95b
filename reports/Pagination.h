#pragma once
// Where each page of a report run starts, found page after page from the first, and whether the
// last page has been found. This is all that is kept of the pages: a few numbers each.
#include "PageFlow.h"

#include <vector>

namespace reports {

class Pagination {
public:
    // The pages found so far; the count is final once complete().
    int pageCount() const { return int(starts_.size()); }
    bool complete() const { return complete_; }
    FlowPosition start(int page) const { return starts_[std::size_t(page)]; }
    // The block at which the search has arrived, to tell how far it has got.
    int blocksDone() const { return complete_ ? -1 : starts_.back().block; }

    // Finds up to `pages` more pages. Returns how many it found.
    int findMore(PageFlow& flow, int pages);
    // Pages found elsewhere (on another thread), following those known here.
    void append(const std::vector<FlowPosition>& starts, bool complete);
    // The starts of the pages after the first `known`.
    std::vector<FlowPosition> startsAfter(int known) const;

private:
    std::vector<FlowPosition> starts_{FlowPosition{}};
    bool complete_ = false;
};

}  // namespace reports
