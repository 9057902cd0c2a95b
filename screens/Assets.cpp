#include "Assets.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace: it cannot be used inside another.
static void initAssets()
{
    Q_INIT_RESOURCE(assets);
}

namespace screens {

void registerScreenPictures()
{
    static const bool registered = [] {
        initAssets();
        return true;
    }();
    Q_UNUSED(registered);
}

}  // namespace screens
