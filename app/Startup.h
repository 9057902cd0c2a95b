#pragma once
// The start of a run: questions answered on the terminal before any window exists, the look and
// language of the program, and the installation folder chosen from the command line.
#include "CommandLine.h"

#include <QString>
#include <QStringList>

#include <optional>

class QApplication;

namespace app {

// --help and --version, answered on standard output: the exit status when the command line asked
// one of them, nothing when the program is to go on. argc and argv serve the reader's look-up.
std::optional<int> answerOnTerminal(const CommandLine& line, int argc, char** argv);

// The program's look and language: the Fusion style and Qt's own texts in Spanish; its windows
// known to the desktop by the menu entry's name.
void prepareApplication(QApplication& application);

// Whether the run goes on to the cover screen, and if not, how it ends and what the reader was told.
struct StartDecision {
    bool goOn = true;
    int exitStatus = 0;
    QString message;
};

// The folder the command line names, if any, becomes the installation folder for this run; a
// refusal is written to standard error and shown in a message box.
StartDecision chooseInstallation(const CommandLine& line);

}  // namespace app
