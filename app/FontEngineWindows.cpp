#include "BundledFonts.h"

#include <QtGlobal>

namespace app {

void chooseFontEngine()
{
    // The command line's -platform wins over the variable, as Qt reads them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}

}  // namespace app
