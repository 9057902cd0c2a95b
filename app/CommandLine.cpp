/*
 * Turns the arguments after the program's name into one request: help, version, a run with an
 * optional folder, or a refusal whose reason is in Spanish. readCommandLine checks help, then
 * version, then unknown options, then the positional folder, and stops at the first that applies.
 * helpText and versionText build the texts that are answered on the terminal.
 */
#include "CommandLine.h"

#include "Installation.h"
#include "ReaderProgram.h"

#include <QCommandLineParser>
#include <QDir>

namespace app {

namespace {

// A refusal carries only its message and no folder.
CommandLine refused(const QString& error)
{
    return {CommandLine::Request::Refused, {}, error};
}

// The first of the arguments that names an option the parser does not know, as it was typed.
QString firstUnknownOption(const QStringList& arguments, const QStringList& unknownNames)
{
    // Scans the raw arguments rather than the parser's names, so that the message quotes the
    // option as it was typed, with its dashes and any =value.
    for (const QString& argument : arguments) {
        // After -- every argument is positional, so nothing later can be an unknown option.
        if (argument == u"--")
            break;
        // A lone - is an argument, not an option.
        if (!argument.startsWith(u'-') || argument == u"-")
            continue;
        // Drops one or two leading dashes and any =value: --colour=red gives colour, and -x gives
        // x.
        const QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1).section(u'=', 0, 0);
        if (unknownNames.contains(name))
            return argument;
    }
    // When no typed argument matches, the parser's first name is quoted instead, or an empty text
    // if the list is empty.
    return unknownNames.value(0);
}

}  // namespace

CommandLine readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-help" is an option, not the letters h, e, l, p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("V"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    parser.parse(QStringList{QStringLiteral("velk")} + arguments);  // the parser skips the program's name
    // Help is tested before version, so "velk -V -h" prints the help.
    if (parser.isSet(help))
        return {CommandLine::Request::Help, {}, {}};
    if (parser.isSet(version))
        return {CommandLine::Request::Version, {}, {}};
    // The result of parse is not used; unknown options are found here through unknownOptionNames
    // instead.
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        return refused(QStringLiteral("la opción «%1» no existe.").arg(firstUnknownOption(arguments, unknown)));
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1)
        return refused(QStringLiteral("sobran argumentos: solo se puede nombrar una carpeta."));
    // An argument given as "" arrives as an empty positional name and is refused here.
    if (folders.size() == 1 && folders.first().isEmpty())
        return refused(QStringLiteral("el nombre de la carpeta está vacío."));
    // When no folder was named, value(0) gives an empty folder, which stands for the fixed
    // installation folder.
    return {CommandLine::Request::Run, folders.value(0), {}};
}

QString helpText()
{
    // %1, the catalogue's file name, appears twice and is replaced in both places; %2 is the fixed
    // folder in native separators.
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
               "2 si la línea de órdenes es incorrecta, si la carpeta no existe, no se puede leer o no contiene %1,\n"
               "o si no hay ninguna pantalla en la que abrir las ventanas.\n")
        .arg(data::kDatabaseFileName, QDir::toNativeSeparators(data::fixedInstallationFolder()));
}

VersionAnswer versionText()
{
    const QString program = jet::readerProgram();
    const QString heading = QStringLiteral("VELK " VELK_VERSION "\n");
    const core::Result<QString> reader = jet::readerVersion(program);
    // On failure the text is the heading followed by the reader's error, with status 1, which
    // answerOnTerminal writes to standard error.
    if (!reader)
        return {kExitFailure, heading + reader.error().message + u'\n'};
    return {kExitOk, heading + QStringLiteral("Lector de archivos de Access: %1 (%2)\n")
                                   .arg(QDir::toNativeSeparators(program), reader.value())};
}

}  // namespace app
