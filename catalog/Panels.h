#pragma once
// The layout tables of the three panels of the catalogue screens, each as the screen shows it.
#include "Layout.h"

namespace catalog {

forms::Layout panelFrames();  // Frame1, Frame2, Frame3: stacked at the same place

forms::Layout librosCriteriaPanel();
forms::Layout revistasCriteriaPanel();

forms::Layout librosResultPanel();
forms::Layout revistasResultPanel();

forms::Layout librosSheetPanel();
forms::Layout revistasSheetPanel();

}  // namespace catalog
