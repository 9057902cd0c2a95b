#pragma once
#include "GridColumn.h"

#include <vector>

namespace catalog {

std::vector<data::GridColumn> librosGridColumns();
std::vector<data::GridColumn> revistasGridColumns();

}  // namespace catalog
