// VELK: consults the inventory of a private library kept in an Access database.
#include "AppScreens.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    app::prepareApplication(application);
    app::defineScreens();
    forms::showScreen(screens::kCover);
    return application.exec();
}
