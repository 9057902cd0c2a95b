#include "CommandLine.h"

#include "FolderLinks.h"
#include "Installation.h"
#include "ReaderProgram.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

namespace app {

namespace {

bool isHelp(const QString& argument)
{
    return argument == u"-h" || argument == u"--help";
}

bool isVersion(const QString& argument)
{
    return argument == u"-V" || argument == u"--version";
}

CommandLine refused(const QString& error)
{
    return {CommandLine::Request::Refused, {}, error};
}

// Qt's own command-line options, which the application object takes out of its arguments. Qt
// accepts them with one dash or two, and the valued ones as -name value or -name=value.
const QStringList kQtOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "display", "name", "title", "geometry", "style", "stylesheet"};
const QStringList kQtFlags{"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// 0 when the argument is not one of Qt's options, else how many arguments the option takes up.
int qtOptionLength(const QString& argument)
{
    if (!argument.startsWith(u'-'))
        return 0;
    QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    if (kQtFlags.contains(name))
        return 1;
    const qsizetype equals = name.indexOf(u'=');
    if (equals > 0)
        return kQtOptionsWithValue.contains(name.left(equals)) ? 1 : 0;
    return kQtOptionsWithValue.contains(name) ? 2 : 0;
}

}  // namespace

#ifdef Q_OS_WIN
QStringList systemCommandLine(int, char**)
{
    QStringList line;
    int count = 0;
    if (wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            line.append(QString::fromWCharArray(arguments[i]));
        ::LocalFree(arguments);
    }
    return line;
}
#else
QStringList systemCommandLine(int argc, char** argv)
{
    QStringList line;
    for (int i = 0; i < argc; ++i)
        line.append(i == 0 ? QFile::decodeName(argv[i]) : usableName(argv[i]));
    return line;
}
#endif

QStringList programArguments(const QStringList& commandLine)
{
    QStringList arguments;
    for (qsizetype i = 1; i < commandLine.size(); ++i) {
        const QString& argument = commandLine[i];
        if (argument == u"--") {
            arguments.append(commandLine.mid(i));
            break;
        }
        if (const int length = qtOptionLength(argument)) {
            i += length - 1;
            continue;
        }
        arguments.append(argument);
    }
    return arguments;
}

CommandLine readCommandLine(const QStringList& arguments)
{
    if (std::any_of(arguments.begin(), arguments.end(), isHelp))
        return {CommandLine::Request::Help, {}, {}};
    if (std::any_of(arguments.begin(), arguments.end(), isVersion))
        return {CommandLine::Request::Version, {}, {}};
    QStringList folders;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == u"--")
            optionsEnded = true;
        else if (!optionsEnded && argument.startsWith(u'-') && argument != u"-")
            return refused(QStringLiteral("la opción «%1» no existe.").arg(argument));
        else
            folders.append(argument);
    }
    if (folders.size() > 1)
        return refused(QStringLiteral("sobran argumentos: solo se puede nombrar una carpeta."));
    if (folders.size() == 1 && folders.first().isEmpty())
        return refused(QStringLiteral("el nombre de la carpeta está vacío."));
    return {CommandLine::Request::Run, folders.value(0), {}};
}

QString helpText()
{
    return QStringLiteral(
               "Uso: velk [CARPETA]\n"
               "Consulta el inventario de una biblioteca personal guardado en una base de datos de Access.\n"
               "\n"
               "  CARPETA        la carpeta de instalación para esta vez, la que guarda el catálogo %1,\n"
               "                 los informes y los documentos; sin ella, la fija: %2\n"
               "  -h, --help     muestra esta ayuda y termina\n"
               "  -V, --version  muestra la versión y dónde está el lector de archivos de Access, y termina\n"
               "\n"
               "Estado de salida: 0 si todo fue bien; 1 si no se puede usar el lector de archivos de Access;\n"
               "2 si la línea de órdenes es incorrecta o la carpeta no existe, no se puede leer o no contiene %1.\n")
        .arg(data::kDatabaseFileName, QDir::toNativeSeparators(data::fixedInstallationFolder()));
}

VersionAnswer versionText()
{
    const QString program = jet::readerProgram();
    const QString heading = QStringLiteral("VELK " VELK_VERSION "\n");
    const core::Result<QString> reader = jet::readerVersion(program);
    if (!reader)
        return {kExitFailure, heading + reader.error().message + u'\n'};
    return {kExitOk, heading + QStringLiteral("Lector de archivos de Access: %1 (%2)\n")
                                   .arg(QDir::toNativeSeparators(program), reader.value())};
}

}  // namespace app
