#pragma once
// The start of a run: questions answered on the terminal before any window exists, the look and
// language of the program, the installation folder chosen from the command line (a refusal told
// on the terminal alone when no window can be shown), and what earlier runs left behind.
#include "CommandLine.h"

#include <QString>
#include <QStringList>

#include <optional>

class QApplication;

namespace app {

// --help and --version, answered on standard output: the exit status when the command line asked
// one of them, nothing when the program is to go on. argc and argv serve the reader's look-up.
std::optional<int> answerOnTerminal(const CommandLine& line, int argc, char** argv);

// The program's look and language: the Fusion style, the faces that travel with VELK and Qt's own
// texts in Spanish; its windows known to the desktop by the menu entry's name.
void prepareApplication(QApplication& application);

// Whether the run goes on to the cover screen, and if not, how it ends and what the reader was told.
struct StartDecision {
    bool goOn = true;
    int exitStatus = 0;
    QString message;
};

// Whether this run can show a window at all: the platform asked for (-platform, or
// QT_QPA_PLATFORM), and for a window system's platform (the default on Linux) the display it
// names (DISPLAY, WAYLAND_DISPLAY). Asked before the application object exists, which cannot be
// made without one.
bool displayAvailable(int argc, char** argv);

// How a refusal of the command line is told: always on standard error, and in a message box when
// the application object exists.
enum class Telling { TerminalAndWindow, TerminalOnly };

// The folder the command line names, if any, becomes the installation folder for this run; a
// refusal is written to standard error and, unless told otherwise, shown in a message box.
StartDecision chooseInstallation(const CommandLine& line, Telling telling = Telling::TerminalAndWindow);

// Shows a refusal in a message box.
void showRefusal(const StartDecision& start);

// Removes what runs killed long ago left in the system's temporary folder: the parts and passing
// copies of saves, and the links to folders of odd names.
void removeLeftoversOfEarlierRuns();

}  // namespace app
