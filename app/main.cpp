// VELK: consults the inventory of a private library kept in an Access database.
//   velk [CARPETA]   (see helpText() in CommandLine.cpp)
#include "AppScreens.h"
#include "ProcessMemory.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const app::CommandLine line = app::readCommandLine(app::programArguments(app::systemCommandLine(argc, argv)));
    if (const std::optional<int> answered = app::answerOnTerminal(line, argc, argv))
        return *answered;
    core::keepFreedMemoryForReuse();
    QApplication application(argc, argv);
    app::prepareApplication(application);
    const app::StartDecision start = app::chooseInstallation(line);
    if (!start.goOn)
        return start.exitStatus;
    app::defineScreens();
    forms::showScreen(screens::kCover);
    return application.exec();
}
