#pragma once
// The start of a run: questions answered on the terminal before any window exists, the application
// object (and the end of a run that cannot show a window), the look and language of the program,
// the installation folder chosen from the command line, and what earlier runs left behind.
#include "CommandLine.h"

#include <QString>

#include <memory>
#include <optional>

class QApplication;

namespace app {

// --help and --version, answered on standard output before the application object exists, so
// that they need no display: the exit status when the command line asked one of them, nothing
// when the program is to go on. Qt's own options are still on the line here; they ask neither.
std::optional<int> answerOnTerminal(int argc, char** argv);

// The application object, Qt's own options taken out of argc and argv. When Qt cannot make it
// because there is no display to show windows on, the run ends there in Spanish instead of in
// Qt's English: the refusal of the command line if it has one, else noDisplayMessage(), on
// standard error alone, and exit status 2. Qt's messages meanwhile come out only once it is made.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv);

QString noDisplayMessage();

// The program's look and language: the Fusion style, the faces that travel with VELK and Qt's own
// texts in Spanish; its windows known to the desktop by the menu entry's name.
void prepareApplication(QApplication& application);

// Whether the run goes on to the cover screen, and if not, how it ends and what the reader was told.
struct StartDecision {
    bool goOn = true;
    int exitStatus = 0;
    QString message;
};

// How a refusal of the command line is told: always on standard error, and in a message box when
// there are windows to show it in.
enum class Telling { TerminalAndWindow, TerminalOnly };

// The folder the command line names, if any, becomes the installation folder for this run; a
// refusal is written to standard error and, unless told otherwise, shown in a message box.
StartDecision chooseInstallation(const CommandLine& line, Telling telling = Telling::TerminalAndWindow);

// Removes what runs killed long ago left in the system's temporary folder: the parts and passing
// copies of saves, and the links to folders of odd names.
void removeLeftoversOfEarlierRuns();

}  // namespace app
