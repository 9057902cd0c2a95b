#include "CommandLine.h"

#include "Installation.h"
#include "ReaderProgram.h"

#include <QDir>

#include <algorithm>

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

}  // namespace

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
               "2 si la línea de órdenes es incorrecta o la carpeta no existe o no contiene %1.\n")
        .arg(data::kDatabaseFileName, QDir::toNativeSeparators(data::fixedInstallationFolder()));
}

VersionAnswer versionText()
{
    const QString program = jet::readerProgram();
    const QString heading = QStringLiteral("VELK " VELK_VERSION "\n");
    const core::Result<QString> reader = jet::readerVersion(program);
    if (!reader)
        return {kExitFailure, heading + reader.error() + u'\n'};
    return {kExitOk, heading + QStringLiteral("Lector de archivos de Access: %1 (%2)\n")
                                   .arg(QDir::toNativeSeparators(program), reader.value())};
}

}  // namespace app
