#pragma once
// The layout tables of the three panels of the catalogue screens, each as the screen shows it.
#include "Layout.h"

namespace catalog {

forms::Layout panelFrames();  // Frame1, Frame2, Frame3: stacked at the same place

forms::Layout booksCriteriaPanel();
forms::Layout periodicalsCriteriaPanel();

forms::Layout booksResultPanel();
forms::Layout periodicalsResultPanel();

forms::Layout booksSheetPanel();
forms::Layout periodicalsSheetPanel();

}  // namespace catalog
