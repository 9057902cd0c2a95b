/*
 * Declares the column lists of the books and periodicals result grids.
 */
#pragma once
#include "GridColumn.h"

#include <vector>

namespace catalog {

std::vector<data::GridColumn> booksGridColumns();
std::vector<data::GridColumn> periodicalsGridColumns();

}  // namespace catalog
