#pragma once
// Everything in which the books screen and the periodicals screen differ. The two screens are one
// kind of screen built from one of the two profiles.
#include "Layout.h"
#include "GridColumn.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace catalog {

// One selection criterion: its check box, caption, input control and the field of the screen's
// table it searches.
struct CriterionRow {
    QString checkBox;
    QString caption;
    QString input;
    QString field;
};

struct CatalogProfile {
    QString screen;
    QString caption;
    QString table;
    QString statementHead;
    QString statementTail;
    std::vector<CriterionRow> criteria;

    QString listReport;    // report files, in the installation folder
    QString recordReport;
    QString recordFilterPrefix;
    QString reportTitle;

    forms::Layout layout;  // the three panels and everything on them
    std::vector<data::GridColumn> gridColumns;
    data::GridSettings gridSettings;
};

const CatalogProfile& booksProfile();
const CatalogProfile& periodicalsProfile();

}  // namespace catalog
