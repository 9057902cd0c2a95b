// VELK: consults the inventory of a private library kept in an Access database.
//   velk [CARPETA]   (see helpText() in CommandLine.cpp)
#include "AppScreens.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = app::answerOnTerminal(argc, argv))
        return *answered;
    QApplication application(argc, argv);
    app::prepareApplication(application);
    const app::StartDecision start = app::chooseInstallation(application.arguments().mid(1));
    if (!start.goOn)
        return start.exitStatus;
    app::defineScreens();
    forms::showScreen(screens::kCover);
    return application.exec();
}
