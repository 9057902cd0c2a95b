/*
 * Each search starts from the last start found; since starts_ begins with the first page's start,
 * back() always exists.
 */
#include "Pagination.h"

namespace reports {

int Pagination::findMore(PageFlow& flow, int pages)
{
    int found = 0;
    while (!complete_ && found < pages) {
        const std::optional<FlowPosition> next = flow.nextPage(starts_.back());
        if (!next) {
            complete_ = true;
            break;
        }
        starts_.push_back(*next);
        ++found;
    }
    return found;
}

void Pagination::append(const std::vector<FlowPosition>& starts, bool complete)
{
    starts_.insert(starts_.end(), starts.begin(), starts.end());
    complete_ = complete;
}

std::vector<FlowPosition> Pagination::startsAfter(int known) const
{
    // `known` is clamped to the pages found, so a count beyond them gives an empty list.
    return {starts_.begin() + std::min(known, pageCount()), starts_.end()};
}

}  // namespace reports
