/*
 * Turns catalogue table names into the reader's words and builds messages for failed reads. A
 * record source is reduced to its table: the table a parsed statement names, or else the trimmed
 * text itself. describeTable looks the name up in lowercase. cannotRead chooses its message by the
 * kind of fault the engine reports.
 */
#include "TableDescriptions.h"

#include "Faults.h"
#include "Installation.h"
#include "Statement.h"

#include <QDir>
#include <QHash>

namespace data {
namespace {

// The table a record source reads: the one its statement names, or the bare name itself.
QString tableOf(const QString& recordSource)
{
    const auto statement = jet::Statement::parse(recordSource);
    // A source that does not parse as a statement is taken as a bare name. For example, " Libros "
    // gives "Libros".
    return statement ? statement.value().table : recordSource.trimmed();
}

}  // namespace

QString describeTable(const QString& table)
{
    static const QHash<QString, QString> descriptions{
        {QStringLiteral("libros"), QStringLiteral("el catálogo de libros")},
        {QStringLiteral("revistas"), QStringLiteral("el catálogo de publicaciones periódicas")},
        {QStringLiteral("catlib_lugares"), QStringLiteral("la lista de lugares de los libros")},
        {QStringLiteral("catlib_disciplina"), QStringLiteral("la lista de materias de los libros")},
        {QStringLiteral("catlib_idioma"), QStringLiteral("la lista de idiomas de los libros")},
        {QStringLiteral("catrev_lugar"), QStringLiteral("la lista de lugares de las publicaciones periódicas")},
        {QStringLiteral("catrev_disciplina"), QStringLiteral("la lista de materias de las publicaciones periódicas")},
        {QStringLiteral("catrev_idioma"), QStringLiteral("la lista de idiomas de las publicaciones periódicas")},
        {QStringLiteral("siglas"), QStringLiteral("la lista de códigos de ubicación")},
    };
    // The lookup key is lowercased, so "CatLib_Lugares" matches. An unknown name is quoted as
    // given, with its case kept.
    return descriptions.value(table.toLower(), QStringLiteral("la tabla «%1»").arg(table));
}

QString describeRecordSource(const QString& recordSource)
{
    return describeTable(tableOf(recordSource));
}

QString cannotRead(const QString& databasePath, const QString& recordSource, const core::Error& failure)
{
    // Faults about the file itself return the missing-catalogue text or the engine's own message,
    // with no table named.
    switch (jet::faultOf(failure)) {
    case jet::Fault::MissingFile: return catalogueMissing(databasePath);
    case jet::Fault::Folder:
    case jet::Fault::NotAFile:
    case jet::Fault::UnreadableFile: return failure.message;
    default: break;
    }
    const QString table = tableOf(recordSource);
    QString reason = failure.message;
    // A missing table gets a reason naming the file and the table as written in the source. Any
    // other fault keeps the engine's message.
    if (jet::faultOf(failure) == jet::Fault::NoSuchTable)
        reason = QStringLiteral("El archivo «%1» no la tiene (%2): no es el catálogo de la biblioteca o está dañado.")
                     .arg(QDir::toNativeSeparators(databasePath), table);
    // For example, table "siglas" with reason R gives "No se puede leer la lista de códigos de
    // ubicación.", a blank line, then R.
    return QStringLiteral("No se puede leer %1.\n\n%2").arg(describeTable(table), reason);
}

}  // namespace data
