#pragma once
// What the command line asks of VELK:  velk [-h | --help | -V | --version | [--] CARPETA]
#include <QString>
#include <QStringList>

namespace app {

// How the program ends when it answers or refuses its command line.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailure = 1,  // the reader of Access files cannot be run
    kExitRefused = 2,  // the command line or the installation folder it names is wrong
};

struct CommandLine {
    enum class Request { Run, Help, Version, Refused };
    Request request = Request::Run;
    QString folder;  // Run: the installation folder named for this run; empty for the fixed one
    QString error;   // Refused: what is wrong, in the reader's terms
};

// The arguments after the program's name that Qt leaves, once the application object has taken
// its own options out of argc and argv (-platform offscreen, -style fusion, -reverse…): on Windows
// in UTF-16, which names any folder; elsewhere a folder whose name is not valid in the system's
// encoding is given by a name that reaches it (FolderLinks.h).
QStringList programArguments(int argc, char** argv);

// The arguments after the program's name, read with QCommandLineParser. A request for help or for
// the version wins over anything else on the line, so that it is answered even beside a mistake.
CommandLine readCommandLine(const QStringList& arguments);

QString helpText();

// The program's version and where its reader of Access files is, with the reader's own version;
// an error when the reader cannot be run.
struct VersionAnswer {
    int exitStatus = kExitOk;
    QString text;
};
VersionAnswer versionText();

}  // namespace app
