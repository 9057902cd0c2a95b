#include "BundledFonts.h"

namespace app {

// Qt draws text with FreeType here already.
void chooseFontEngine() {}

}  // namespace app
