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
    const app::CommandLine line = app::readCommandLine(app::programArguments(app::systemCommandLine(argc, argv)));
    if (const std::optional<int> answered = app::answerOnTerminal(line, argc, argv))
        return *answered;
    // A refusal is known before any window exists; without a display it is told on the terminal alone.
    const app::StartDecision start = app::chooseInstallation(line, app::Telling::TerminalOnly);
    if (!start.goOn && !app::displayAvailable(argc, argv))
        return start.exitStatus;
    core::keepFreedMemoryForReuse();
    app::chooseFontEngine();
    QApplication application(argc, argv);
    app::prepareApplication(application);
    if (!start.goOn) {
        app::showRefusal(start);
        return start.exitStatus;
    }
    app::removeLeftoversOfEarlierRuns();
    // Seen by VELK's installer, which may ask it to close (as "Terminar" does).
    const app::RunningMark running([] { forms::whenNotWaiting(forms::endProgram); });
    app::defineScreens();
    forms::showScreen(screens::kCover);
    return application.exec();
}
