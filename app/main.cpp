// VELK: consults the inventory of a private library kept in an Access database.
//   velk [CARPETA]   (see helpText() in CommandLine.cpp)
#include "AppScreens.h"
#include "BundledFonts.h"
#include "ProcessMemory.h"
#include "RunningMark.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"
#include "Waiting.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = app::answerOnTerminal(argc, argv))
        return *answered;
    core::keepFreedMemoryForReuse();
    app::chooseFontEngine();
    const std::unique_ptr<QApplication> application = app::makeApplication(argc, argv);
    app::prepareApplication(*application);
    // A refusal is told on the terminal and in a message box.
    const app::StartDecision start = app::chooseInstallation(app::readCommandLine(app::programArguments(argc, argv)));
    if (!start.goOn)
        return start.exitStatus;
    app::removeLeftoversOfEarlierRuns();
    // Seen by VELK's installer, which may ask it to close (as "Terminar" does).
    const app::RunningMark running([] { forms::whenNotWaiting(forms::endProgram); });
    app::defineScreens();
    forms::showScreen(screens::kCover);
    return application->exec();
}
