#include "Assets.h"

#include <QtGlobal>

void registerScreenPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(assets);
        return true;
    }();
    Q_UNUSED(registered);
}
